/*
 * Keeps a window manager process and a view of the X server together, so callers can ask which
 * window is active or has the keyboard, hand the keyboard over, and pause or resume the manager.
 * Start must succeed before the other calls have anything to report.
 */
#include "ManagedDesktop.h"

#include "WindowManager.h"

#include <QTimer>

#include <chrono>
#include <thread>

namespace {

// Longer than Qt waits for a FocusIn after its focus window went.
constexpr int kPastQtsWaitMs = 1000;
constexpr int kWaitMs = 20000;

} // namespace

struct ManagedDesktop::Parts {
    WindowManagerView view;
    WindowManagerProcess manager;
};

ManagedDesktop::ManagedDesktop() : parts_(std::make_unique<Parts>()) {}

ManagedDesktop::~ManagedDesktop() = default;

::testing::AssertionResult ManagedDesktop::Start() {
    // Without a connection the manager is never started.
    if (!parts_->view.Connected()) return ::testing::AssertionFailure() << "no connection to the X server";
    return parts_->manager.Start(parts_->view);
}

bool ManagedDesktop::Active(QWidget& window) {
    return parts_->view.Active() == static_cast<Window>(window.winId());
}

bool ManagedDesktop::HasInputFocus(QWidget& window) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(parts_->view.Connection(), &focus, &revert);
    return focus == static_cast<Window>(window.winId());
}

::testing::AssertionResult ManagedDesktop::HandedTheKeyboardTo(QWidget& window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // Polls every 10 ms and sleeps the thread, so Qt handles none of its events; fails once 20000
    // ms have passed.
    while (!(Active(window) && HasInputFocus(window))) {
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "the window manager did not give the window the keyboard";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ::testing::AssertionSuccess();
}

void ManagedDesktop::GiveInputFocus(QWidget& window) {
    XSetInputFocus(parts_->view.Connection(), static_cast<Window>(window.winId()), RevertToParent, CurrentTime);
    // The sync makes the server apply the focus change before the caller goes on.
    XSync(parts_->view.Connection(), False);
}

void ManagedDesktop::Pause() {
    // Syncing first lets requests already sent reach the server before the manager stops.
    XSync(parts_->view.Connection(), False);
    parts_->manager.Pause();
}

void ManagedDesktop::Resume() {
    parts_->manager.Resume();
}

::testing::AssertionResult ManagedDesktop::PastQtsWaitForAFocusIn() {
    bool past = false;
    QTimer::singleShot(kPastQtsWaitMs, [&past] { past = true; });
    // The wait handles events, which lets the one-second timer fire.
    if (!QTest::qWaitFor([&past] { return past; }, kWaitMs))
        return ::testing::AssertionFailure() << "the timer did not fire";
    return ::testing::AssertionSuccess();
}
