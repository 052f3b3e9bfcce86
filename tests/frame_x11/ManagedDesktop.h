#pragma once
// Openbox on the test program's X server and what it says of the windows,
// for tests whose program headers cannot sit beside Xlib's (both name a
// `Font`): the X side lives in ManagedDesktop.cpp.

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class ManagedDesktop {
public:
    ManagedDesktop();
    ~ManagedDesktop();
    ManagedDesktop(const ManagedDesktop&) = delete;
    ManagedDesktop& operator=(const ManagedDesktop&) = delete;

    // The window manager started and announced on the root window.
    ::testing::AssertionResult Start();
    // Whether the window manager has the window as its active one.
    bool Active(QWidget& window);
    // Whether the X server has the keyboard at the window.
    bool HasInputFocus(QWidget& window);
    // Until the window manager has the window active and the X server the
    // keyboard at it, handling none of the program's events meanwhile.
    ::testing::AssertionResult HandedTheKeyboardTo(QWidget& window);
    // Gives the window the keyboard at the X server, as a window manager does.
    void GiveInputFocus(QWidget& window);
    // Stops and continues the window manager.
    void Pause();
    void Resume();
    // Once Qt stopped waiting for a FocusIn after its focus window went (it
    // drops the keyboard when none came): Qt's wait is a timer, and one
    // started after it with a longer delay fires after it, however busy the
    // machine.
    static ::testing::AssertionResult PastQtsWaitForAFocusIn();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
