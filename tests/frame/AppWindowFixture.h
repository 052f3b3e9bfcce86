#pragma once
// The program with its window, offscreen, for a test: the application object
// (the test program made the core objects), its window half with timers that
// fire only when the test says so, the settings in a store of the test's own,
// a scripted prompt service, and a private folder for files.

#include "app/Pr2App.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/ShBaseClient.h"
#include "app/frame/ShBaseFrame.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "document/DocumentList.h"
#include "document/DocumentSaver.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "platform/SettingsStore.h"
#include "platform/test/ScriptedSaveFileAsker.h"
#include "services/ManualTimerScheduler.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-frame-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previousStore_ = InstallSettingsStore(&store_);
        previousPrompts_ = SetPromptService(&prompts_);
    }
    void TearDown() override {
        Stop();
        SetPromptService(previousPrompts_);
        InstallSettingsStore(previousStore_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Starts the program with the arguments after the program's name.
    void Start(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> texts = {"orvane"};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<const char*> argv;
        for (const std::string& text : texts)
            argv.push_back(text.c_str());
        app_ = std::make_unique<Pr2App>(int(argv.size()), argv.data(), false);
        window_ = std::make_unique<Pr2AppWindow>(*app_, &timers_);
        // The PDF file of every print is asked here; a test scripts the answers.
        window_->SetSaveFileAsker(&pdfFiles_);
        window_->SetHandlesTerminationSignals(handleSignals_);
        ASSERT_TRUE(window_->InitInstance());
        QApplication::processEvents();
    }
    // The end of the program after its window closed; the exit code.
    int Stop() {
        if (!window_) return 0;
        const int code = window_->TermInstance();
        window_.reset();
        app_.reset();
        return code;
    }

    // The help topic of each warning dialog shown (asked through the prompt
    // service; unscripted, each is cancelled), oldest first.
    std::vector<int> Warnings() const {
        std::vector<int> topics;
        for (const PromptService::Question& question : prompts_.Asked())
            if (question.kind == PromptService::Kind::kMessageWarning) topics.push_back(question.helpTopic);
        return topics;
    }

    // How many messages of the text are listed.
    static int CountMessages(int textId) {
        const MsgMgr* messages = GetMsgMgr();
        int n = 0;
        for (int i = 0; messages && i < messages->GetCount(); ++i)
            if (messages->GetMessage(i)->helpId == textId) ++n;
        return n;
    }

    ShBaseFrame& Frame() const { return *window_->GetFrame(); }
    ShBaseClient& Client() const { return *window_->GetClient(); }

    std::vector<std::string> MenuTitles() const {
        std::vector<std::string> titles;
        for (const QAction* action : Frame().menuBar()->actions())
            titles.push_back(action->text().toStdString());
        return titles;
    }

    // A double-entry file in the test's folder: the sample company when the
    // build wrote it, else a new one made through the file kinds.
    std::string DoubleEntryFile() {
        const std::filesystem::path target = folder_ / "company.qv2";
        const std::filesystem::path sample = std::filesystem::path(ORV_SAMPLES) / "company.qv2";
        std::error_code error;
        if (std::filesystem::exists(sample) && std::filesystem::copy_file(sample, target, error))
            return target.string();
        return NewFileInFolder("company.qv2", NewFileDescriptor(100, 100, 100));
    }
    // A new file of the kind, filled by `fill`, saved in the test's folder
    // under the name; made by a program object of its own, before the test
    // starts the program.
    std::string NewFileInFolder(const char* name, const NewFileDescriptor& kind,
                                const std::function<void(OrvCartella&)>& fill = {}) {
        const std::filesystem::path target = folder_ / name;
        const char* argv[] = {"orvane"};
        Pr2App maker(1, argv, false);
        EXPECT_TRUE(maker.InitInstance());
        OrvCartella* document = GetDocumentList()->NewDocument(kind, false);
        EXPECT_NE(document, nullptr);
        if (!document) return std::string();
        if (fill) fill(*document);
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(target.string())));
        GetDocumentList()->Close(document, false);
        return target.string();
    }

    // An enabled item of the menu bar and its path of menu texts.
    struct EnabledItem {
        int command;
        std::string path;
    };
    // The enabled items of the menu bar, each menu prepared as before it opens.
    std::vector<EnabledItem> EnabledItems() {
        std::vector<EnabledItem> items;
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu()) WalkMenu(top->menu(), top->text().toStdString(), items);
        return items;
    }

    // The settings as the next start reads them from the store.
    static ProgramSettings StoredSettings() {
        ProgramSettings settings;
        settings.SetBaseKey(GetProductConstant(5));
        settings.LoadSettings();
        return settings;
    }

    std::filesystem::path folder_;
    MemorySettingsStore store_;
    SettingsStore* previousStore_ = nullptr;
    PromptService prompts_;
    ScriptedSaveFileAsker pdfFiles_;
    PromptService* previousPrompts_ = nullptr;
    ManualTimerScheduler timers_;
    std::unique_ptr<Pr2App> app_;
    std::unique_ptr<Pr2AppWindow> window_;
    // Whether the next Start lets SIGTERM and SIGINT end the window run.
    bool handleSignals_ = false;

private:
    void WalkMenu(QMenu* menu, const std::string& path, std::vector<EnabledItem>& items) {
        Frame().PrepareMenu(menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const std::string here = path + " > " + action->text().toStdString();
            if (action->menu()) {
                WalkMenu(action->menu(), here, items);
                continue;
            }
            const int command = action->data().isValid() ? action->data().toInt() : 0;
            if (command > 0 && action->isEnabled()) items.push_back({command, here});
        }
    }
};
