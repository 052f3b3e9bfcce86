// File > Print preview with the mouse, then the preview's Print, several
// times over: the preview hides the main window (its menu bar is rebuilt
// meanwhile), its Print prints through the "Printing" dialog, which lets
// events through, and the window comes back as it was: the active window of
// the desktop, the document that was active active again, its menus, its
// title, the keyboard in its table. Hiding the main window deactivates its
// child only under a real window system, and who has the keyboard afterwards
// is the window manager's decision: hence here, with one. Under the
// sanitizer build a bar deleted under its own click ends the test program.
#include "ManagedDesktop.h"
#include "PrintPreviewFromTheMenuFixture.h"

#include "app/frame/AppStartPage.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include <QPointer>

namespace {

class PrintPreviewActivationTest : public PrintPreviewFromTheMenuFixture {
protected:
    void SetUp() override {
        PrintPreviewFromTheMenuFixture::SetUp();
        ASSERT_TRUE(desktop_.Start());
    }
    // The main window shown, the window manager's active window and the
    // program's, the document active in it.
    ::testing::AssertionResult BackActive(Pr2MDIChild& document) {
        const auto back = [&] {
            return Frame().isVisible() && desktop_.Active(Frame()) &&
                   QApplication::activeWindow() == &Frame() && Client().activeSubWindow() == &document;
        };
        if (QTest::qWaitFor(back, kWindowActiveMs)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "visible " << Frame().isVisible() << ", active for the window manager "
               << desktop_.Active(Frame()) << ", keyboard at it " << desktop_.HasInputFocus(Frame())
               << ", Qt's focus window " << (QGuiApplication::focusWindow() == Frame().windowHandle())
               << ", active for the program " << (QApplication::activeWindow() == &Frame())
               << ", the document active " << (Client().activeSubWindow() == &document);
    }
    ManagedDesktop desktop_;
};

TEST_F(PrintPreviewActivationTest, PrintFromThePreviewEndsNormallyAndTheDocumentIsActiveAgain) {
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

        // The window comes back as it was: the desktop's active window, the
        // document active in it, its menus, its title, the keyboard in its
        // table. The window manager activates the window in its own time.
        EXPECT_TRUE(BackActive(*document));
        EXPECT_EQ(MenuTitles(), tableMenus);
        EXPECT_EQ(Frame().windowTitle(), title);
        EXPECT_EQ(Frame().focusWidget(), &window->GetGridHost());
        // And keeps it.
        ASSERT_TRUE(ManagedDesktop::PastQtsWaitForAFocusIn());
        EXPECT_EQ(QApplication::activeWindow(), &Frame());
        EXPECT_EQ(QApplication::focusWidget(), &window->GetGridHost());
    }
}

} // namespace
