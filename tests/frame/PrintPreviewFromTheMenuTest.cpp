// Print preview started from the menu bar with the mouse, as a user does:
// a bar replaced while the command runs stays until it is over, and the
// enhanced balance sheet's options print from their preview. (The road of
// File > Print preview > Print with the document active again afterwards
// runs under a real window system: tests/frame_x11.)
#include "PrintPreviewFromTheMenuFixture.h"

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

class PrintPreviewFromTheMenuTest : public PrintPreviewFromTheMenuFixture {};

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
