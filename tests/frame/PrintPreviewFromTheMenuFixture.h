#pragma once
// The print preview started from the menu bar with the mouse, as a user
// does, and printed from the preview's own Print once it shows: what the
// preview tests in the offscreen window and under a real window system share.
#include "PdfTools.h"
#include "WindowCommandFixture.h"

#include "app/frame/TApxPreviewWin.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

constexpr int kCmdPreviewPrint = 24337;

// Prints from the first preview that shows, and remembers what it saw.
class PrintFromPreview {
public:
    explicit PrintFromPreview(QWidget& main) : main_(main) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* frame = dynamic_cast<TApxPreviewWin*>(widget);
                if (!frame || !frame->isVisible()) continue;
                poll_.stop();
                shown = true;
                mainHidden = !main_.isVisible();
                frame->RunCommand(kCmdPreviewPrint);
                return;
            }
        });
        poll_.start();
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] {
            timedOut = true;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (dynamic_cast<TApxPreviewWin*>(widget)) widget->close();
        });
        deadline_.start(60000);
    }
    bool shown = false;
    bool mainHidden = false;
    bool timedOut = false;

private:
    QWidget& main_;
    QTimer poll_;
    QTimer deadline_;
};

class PrintPreviewFromTheMenuFixture : public WindowCommandFixture {
protected:
    // Opens the bar's popup holding command and clicks the item with the mouse.
    void ClickMenuItem(int command) {
        QMenu* menu = Frame().FindMenuHolding(command);
        ASSERT_NE(menu, nullptr) << command;
        Frame().menuBar()->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) << command;
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command) item = action;
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        // The command runs inside the click; the menu may be gone afterwards.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    }
    // What the main loop does with deletions once a command returned.
    static void BackInTheMainLoop() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::filesystem::path PdfFor(const std::string& name) {
        const std::filesystem::path pdf = folder_ / name;
        // Every print to a PDF asks for its file.
        pdfFiles_.ScriptFile(pdf.u16string());
        return pdf;
    }
    static int Pages(const std::filesystem::path& pdf) {
        const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf.string())});
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    }
};
