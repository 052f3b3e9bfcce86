// Print preview started from the menu bar with the mouse, as a user does:
// the preview hides the main window (its menu bar is rebuilt meanwhile), its
// Print prints through the "Printing" dialog, which lets events through, and
// the program goes on normally, several times over, with the document that
// was active active again. The same road from the enhanced balance sheet's
// options. Under the sanitizer build a bar deleted under its own click ends
// the test program.
#include "PdfTools.h"
#include "WindowCommandFixture.h"

#include "accounting/ContDoppia.h"
#include "app/frame/AppStartPage.h"
#include "app/frame/DeferredDeletion.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "core/Utf8.h"
#include "grid/ODTView.h"
#include "platform/qt/PrinterN.h"
#include "platform/qt/QtGridHost.h"

#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <filesystem>

namespace {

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

class PrintPreviewFromTheMenuTest : public WindowCommandFixture {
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

TEST_F(PrintPreviewFromTheMenuTest, PrintFromThePreviewEndsNormallyAndTheDocumentIsActiveAgain) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    Pr2MDIChild* document = window->GetChild();
    // The start page is open beside the document, which is the active one.
    AppStartPage* startPage = window_->GetStartPage();
    ASSERT_TRUE(startPage && startPage->Exists());
    startPage->Show(false);
    Client().setActiveSubWindow(document);
    BackInTheMainLoop();
    ASSERT_EQ(Client().GetActiveChild(), document);
    const std::vector<std::string> tableMenus = MenuTitles();
    ASSERT_NE(std::find(tableMenus.begin(), tableMenus.end(), "&Edit"), tableMenus.end());
    const QString title = Frame().windowTitle();

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path pdf = PdfFor("round" + std::to_string(round) + ".pdf");
        const QPointer<QMenuBar> barBefore = Frame().menuBar();
        {
            PrintFromPreview driver(Frame());
            ASSERT_NO_FATAL_FAILURE(ClickMenuItem(ODTView::kCmdPrintPreview));
            EXPECT_TRUE(driver.shown);
            EXPECT_TRUE(driver.mainHidden);
            EXPECT_FALSE(driver.timedOut);
        }
        EXPECT_GE(Pages(pdf), 1);
        // The bar the click came from lived to the end of its command.
        EXPECT_FALSE(barBefore.isNull());
        BackInTheMainLoop();
        EXPECT_TRUE(barBefore.isNull());

        // The window comes back as it was: the document active, its menus,
        // its title, the keyboard in its table.
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(Client().GetActiveChild(), document);
        EXPECT_EQ(MenuTitles(), tableMenus);
        EXPECT_EQ(Frame().windowTitle(), title);
        EXPECT_EQ(Frame().focusWidget(), &window->GetGridHost());
    }
}

// The "Printing" dialog lets events through while the job runs; input meant
// for the main window waits: it is modal to the whole program.
TEST_F(PrintPreviewFromTheMenuTest, ThePrintingDialogKeepsTheWindowsInputOut) {
    TPrinterAbortDlgN dialog(nullptr, CStringW(u"Title"), CStringW(u"PDF"), CStringW(u"/tmp/x.pdf"));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

// A bar replaced while a command runs stays until the command is over; one
// replaced outside any command goes with the next turn of the main loop.
TEST_F(PrintPreviewFromTheMenuTest, AReplacedMenuBarWaitsForTheRunningCommand) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    QPointer<QMenuBar> first = Frame().menuBar();
    {
        DeferredDeletion::Scope running;
        Frame().RebuildFrameMenu();
        QPointer<QMenuBar> second = Frame().menuBar();
        Frame().RebuildFrameMenu();
        // A loop that lets events through inside the command, as the
        // printing dialog's does.
        BackInTheMainLoop();
        EXPECT_FALSE(first.isNull());
        EXPECT_FALSE(second.isNull());
        EXPECT_FALSE(first->isVisible());
        EXPECT_EQ(DeferredDeletion::PendingCount(), 2);
    }
    BackInTheMainLoop();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(DeferredDeletion::PendingCount(), 0);

    QPointer<QMenuBar> current = Frame().menuBar();
    Frame().RebuildFrameMenu();
    BackInTheMainLoop();
    EXPECT_TRUE(current.isNull());
    EXPECT_NE(Frame().menuBar(), nullptr);
}

// The enhanced balance sheet's options, Preview, then the preview's Print:
// the same road from Account1's menu.
TEST_F(PrintPreviewFromTheMenuTest, TheEnhancedBalanceSheetPrintsFromItsPreview) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    Pr2MDIChild* document = Client().GetActiveChild();
    ASSERT_NE(document, nullptr);
    const std::filesystem::path pdf = PdfFor("balance.pdf");
    bool sheetSeen = false;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<TLPropertySheet*>(QApplication::activeModalWidget());
        if (!sheet || sheetSeen) return;
        sheetSeen = true;
        QTest::mouseClick(sheet->Button(OrvDialogWindow::kIdOk), Qt::LeftButton);
    });
    answer.start();
    {
        PrintFromPreview driver(Frame());
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(ContDoppia::kCmdEnhancedBalanceSheet));
        EXPECT_TRUE(driver.shown);
        EXPECT_FALSE(driver.timedOut);
    }
    answer.stop();
    EXPECT_TRUE(sheetSeen);
    EXPECT_GE(Pages(pdf), 1);
    BackInTheMainLoop();
    EXPECT_EQ(Client().GetActiveChild(), document);
}

} // namespace
