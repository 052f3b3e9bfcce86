#pragma once
// What the tests of the grid's commands in the real window share: the program
// offscreen with the program's own dialogs at hand, the menus worked as a user
// works them, and modal dialogs answered as they appear. The dialog tests that
// need no window share the scripted prompts with a message manager that asks.

#include "AppWindowFixture.h"

#include "app/frame/QtPromptService.h"
#include "app/frame/ShBaseClient.h"
#include "document/PromptService.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

// The longest wait for a window to become active.
constexpr int kWindowActiveMs = 20000;

// Answers the first modal dialog that appears with the handler.
class AnswerModal {
public:
    explicit AnswerModal(std::function<void(QWidget&)> handler) : handler_(std::move(handler)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || answered) return;
            answered = true;
            handler_(*modal);
        });
        timer_.start();
    }
    bool answered = false;

private:
    std::function<void(QWidget&)> handler_;
    QTimer timer_;
};

// A test may swap in the program's own dialogs (`dialogs_`); the scripted
// prompt service is put back before the window goes.
class WindowCommandFixture : public AppWindowFixture {
protected:
    void TearDown() override {
        SetPromptService(&prompts_);
        AppWindowFixture::TearDown();
    }
    // The program on a copy of the sample books, its window active and the
    // start-up work done.
    void StartOnSampleBooks() { StartOnSample("books.qv2"); }
    // The same on a copy of another sample.
    void StartOnSample(const char* name) {
        const std::filesystem::path copy = folder_ / name;
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / name, copy);
        Start({copy.string()});
        Frame().showNormal();
        Frame().setGeometry(0, 0, 1000, 700);
        Frame().activateWindow();
        // Under a window manager the window is active in the manager's own
        // time, which a busy machine stretches.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame(), kWindowActiveMs));
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
    }
    bool MenuItemEnabled(int command) {
        QMenu* menu = Frame().FindMenuHolding(command);
        if (!menu) return false;
        Frame().PrepareMenu(menu);
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command) return action->isEnabled();
        return false;
    }
    void RunMenuCommand(int command) {
        QMenu* menu = Frame().FindMenuHolding(command);
        ASSERT_NE(menu, nullptr) << command;
        Frame().PrepareMenu(menu);
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() != command) continue;
            ASSERT_TRUE(action->isEnabled()) << command;
            action->trigger();
            return;
        }
        FAIL() << command;
    }
    QtPromptService dialogs_;
};

// A scripted prompt service that can be asked: the manager has a window.
class AskablePrompts : public ::testing::Test {
protected:
    class Listening : public MessageWindow {
    public:
        void AddLine(const CStringW&) override {}
        void DeleteLine(int) override {}
        void ClearLines() override {}
        void ForgetManager() override {}
        int ShowWarningDialog(const MessageRecord&, bool&) override { return 0; }
        void OpenUnitAt(const DataUnitRef&, int, int) override {}
        void OpenHelpTopic(int) override {}
    };
    AskablePrompts() {
        messages.SetWindow(&listening_);
        previousMessages_ = SetMsgMgr(&messages);
        previousPrompts_ = SetPromptService(&prompts);
    }
    ~AskablePrompts() override {
        SetPromptService(previousPrompts_);
        SetMsgMgr(previousMessages_);
        messages.SetWindow(nullptr);
    }
    MsgMgr messages;
    PromptService prompts;

private:
    Listening listening_;
    MsgMgr* previousMessages_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
};
