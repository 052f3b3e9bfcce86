#pragma once
// The print preview started from the menu bar with the mouse, as a user
// does, and printed from the preview's own Print once it shows: what the
// preview tests in the offscreen window and under a real window system share.
#include "PdfTools.h"
#include "PreviewDriver.h"
#include "WindowCommandFixture.h"

#include "app/frame/TApxPreviewWin.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

constexpr int kCmdPreviewPrint = 24337;

// Prints from the first preview that shows, and remembers whether the main
// window was hidden meanwhile.
class PrintFromPreview : public PreviewDriver {
public:
    explicit PrintFromPreview(QWidget& main)
        : PreviewDriver(
              [this, &main](TApxPreviewWin& frame) {
                  mainHidden = !main.isVisible();
                  frame.RunCommand(kCmdPreviewPrint);
              },
              60000, false) {}
    bool mainHidden = false;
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
