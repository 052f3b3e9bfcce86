// The status bar's lock indicators follow the X server's keyboard: Caps Lock
// pressed on the keyboard lights "CAP" and pressed again greys it; a lock
// changed where the window sees no key (another program) shows as well. The
// server keeps its keyboard state only while a client is connected, which
// the test program is throughout.
#include "AppWindowFixture.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

class LockIndicatorsTest : public AppWindowFixture {
protected:
    static Display* XDisplay() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->display() : nullptr;
    }
    // The status bar's indicator showing text; null when there is none.
    QLabel* Indicator(const char* text) const {
        for (QLabel* label : Frame().statusBar()->findChildren<QLabel*>())
            if (label->text() == QLatin1String(text)) return label;
        return nullptr;
    }
    static void PressAndRelease(KeySym key) {
        Display* display = XDisplay();
        const KeyCode code = XKeysymToKeycode(display, key);
        ASSERT_NE(code, 0);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }
};

TEST_F(LockIndicatorsTest, CapsLockOnTheKeyboardLightsAndGreysCap) {
    ASSERT_NE(XDisplay(), nullptr);
    Start();
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    QLabel* caps = Indicator("CAP");
    QLabel* num = Indicator("NUM");
    QLabel* scroll = Indicator("SCRL");
    ASSERT_NE(caps, nullptr);
    ASSERT_NE(num, nullptr);
    ASSERT_NE(scroll, nullptr);
    for (QLabel* shown : {caps, num, scroll})
        EXPECT_TRUE(shown->isVisible()) << shown->text().toStdString();
    // A new server starts with every lock off: all greyed.
    ASSERT_FALSE(caps->isEnabled());
    EXPECT_FALSE(num->isEnabled());
    EXPECT_FALSE(scroll->isEnabled());

    ASSERT_NO_FATAL_FAILURE(PressAndRelease(XK_Caps_Lock));
    EXPECT_TRUE(QTest::qWaitFor([caps] { return caps->isEnabled(); }, 10000));
    EXPECT_FALSE(num->isEnabled());

    ASSERT_NO_FATAL_FAILURE(PressAndRelease(XK_Caps_Lock));
    EXPECT_TRUE(QTest::qWaitFor([caps] { return !caps->isEnabled(); }, 10000));

    // Locked and unlocked without a key reaching the window, as another
    // program or the desktop's keyboard settings do.
    Display* display = XDisplay();
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
    XFlush(display);
    EXPECT_TRUE(QTest::qWaitFor([caps] { return caps->isEnabled(); }, 10000));
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
    XFlush(display);
    EXPECT_TRUE(QTest::qWaitFor([caps] { return !caps->isEnabled(); }, 10000));
}

} // namespace
