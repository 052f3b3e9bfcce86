// The keyboard handed to the main window while one of the program's modal
// boxes is up (the window manager activating the window the print preview
// gave back while the "Printing" box of its print shows) belongs to the
// program once the box closes: Qt passes that keyboard on to the box, and
// when the box is gone before the window manager acted on it, nothing
// tells Qt where the keyboard is. Under a window manager, held still while
// the box closes, as a busy desktop may be. The keyboard stays there once
// Qt stopped waiting for a FocusIn after the box, which had its focus, went.
// The same once the main window was hidden and shown again while Qt kept it
// as its focus window (the print preview ending as soon as it shows).
#include "ManagedDesktop.h"
#include "WindowCommandFixture.h"

#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "platform/qt/QtGridHost.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;

class KeyboardBackFromABoxTest : public WindowCommandFixture {
protected:
    void SetUp() override {
        WindowCommandFixture::SetUp();
        ASSERT_TRUE(desktop_.Start());
    }
    void TearDown() override {
        desktop_.Resume();
        WindowCommandFixture::TearDown();
    }
    // Every event the X server sent the program so far has been handled.
    static void HandleWhatTheServerSent() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        QApplication::processEvents();
    }
    // The company sample, its main window active for the window manager
    // and for the program.
    void StartActive() {
        ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
        QtDataWindow* window = Client().GetActiveDataWindow();
        ASSERT_NE(window, nullptr);
        grid_ = &window->GetGridHost();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return desktop_.Active(Frame()) && QApplication::activeWindow() == &Frame(); }, kWaitMs));
    }
    // The main window is the program's active window with the keyboard in
    // its table, and still is once Qt stopped waiting for a FocusIn.
    void ExpectTheKeyboardBackAndKept() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &Frame(); }, kWaitMs));
        EXPECT_TRUE(desktop_.HasInputFocus(Frame()));
        EXPECT_EQ(QApplication::focusWidget(), grid_);

        ASSERT_TRUE(ManagedDesktop::PastQtsWaitForAFocusIn());
        EXPECT_TRUE(desktop_.HasInputFocus(Frame()));
        EXPECT_EQ(QApplication::activeWindow(), &Frame());
        EXPECT_EQ(QApplication::focusWidget(), grid_);
    }
    ManagedDesktop desktop_;
    QWidget* grid_ = nullptr;
};

TEST_F(KeyboardBackFromABoxTest, TheMainWindowHasTheKeyboardOnceTheBoxIsGone) {
    ASSERT_NO_FATAL_FAILURE(StartActive());

    auto box = std::make_unique<TPrinterAbortDlgN>(&Frame(), CStringW(u"Journal"), CStringW(u"PDF"),
                                                   CStringW(u"journal.pdf"));
    box->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return desktop_.Active(*box) && QApplication::activeWindow() == box.get(); }, kWaitMs));

    // The window manager gives the main window the keyboard, then is busy
    // while the box closes.
    desktop_.Pause();
    desktop_.GiveInputFocus(Frame());
    ASSERT_NO_FATAL_FAILURE(HandleWhatTheServerSent());
    box.reset();
    desktop_.Resume();

    ExpectTheKeyboardBackAndKept();
}

// The main window hidden and shown again before Qt moved its focus away (the
// print preview ending as soon as it shows): the widgets lost their active
// window with the hide, and the window manager's FocusIn for the window Qt
// still has as its focus brings them nothing.
TEST_F(KeyboardBackFromABoxTest, AWindowHiddenAndShownAgainIsActiveOnceItHasTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartActive());

    Frame().hide();
    Frame().show();
    Frame().activateWindow();
    // The window manager maps it and gives it the keyboard before the
    // program handles any of it.
    ASSERT_TRUE(desktop_.HandedTheKeyboardTo(Frame()));

    ExpectTheKeyboardBackAndKept();
}

} // namespace
