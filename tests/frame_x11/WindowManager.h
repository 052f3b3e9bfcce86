#pragma once
// A window manager on the test program's X server, as on the user's desktop
// (the window tests run without one unless they start it), and what it says
// through the windows' properties, read on a connection of the test's own.

#include <QRect>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

class WindowManagerView {
public:
    WindowManagerView() : display_(XOpenDisplay(nullptr)) {}
    ~WindowManagerView() {
        if (display_) XCloseDisplay(display_);
    }
    WindowManagerView(const WindowManagerView&) = delete;
    WindowManagerView& operator=(const WindowManagerView&) = delete;

    bool Connected() const { return display_ != nullptr; }
    Display* Connection() const { return display_; }
    // Whether a window manager that follows the desktop conventions runs.
    bool ManagerRuns() { return !Windows("_NET_SUPPORTING_WM_CHECK").empty(); }
    Window Active() {
        const std::vector<Window> active = Windows("_NET_ACTIVE_WINDOW");
        return active.empty() ? 0 : active.front();
    }
    // The managed windows, the lowest first.
    std::vector<Window> Stacking() { return Windows("_NET_CLIENT_LIST_STACKING"); }
    // Whether `upper` is stacked above `lower`; false when either is missing.
    bool StackedAbove(Window upper, Window lower) {
        const std::vector<Window> stack = Stacking();
        const auto up = std::find(stack.begin(), stack.end(), upper);
        const auto low = std::find(stack.begin(), stack.end(), lower);
        return up != stack.end() && low != stack.end() && up > low;
    }

    // Whether the window manager keeps the window minimised (iconic).
    bool Minimised(Window window) {
        const std::vector<long> state = Numbers(window, "WM_STATE", "WM_STATE");
        return !state.empty() && state.front() == IconicState;
    }

    // The part of the screen the window manager leaves to windows (the
    // screen less the panels); empty while it says none.
    QRect WorkArea() {
        const std::vector<long> area = Numbers(DefaultRootWindow(display_), "_NET_WORKAREA", nullptr);
        return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
    }
    // The window's place on the screen as the X server has it, with the
    // frame the window manager drew around it; empty while it has none.
    QRect FrameOf(Window window) {
        const QRect client = ClientOf(window);
        const std::vector<long> extents = Numbers(window, "_NET_FRAME_EXTENTS", nullptr);
        if (client.isEmpty() || extents.size() < 4) return QRect();
        return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    // The window's own area on the screen as the X server has it.
    QRect ClientOf(Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes)) return QRect();
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return QRect(x, y, attributes.width, attributes.height);
    }

private:
    std::vector<Window> Windows(const char* property) {
        std::vector<Window> windows;
        for (long id : Numbers(DefaultRootWindow(display_), property, "WINDOW"))
            windows.push_back(static_cast<Window>(id));
        return windows;
    }
    // A property of 32-bit items; `type` null takes it of any type.
    std::vector<long> Numbers(Window window, const char* property, const char* type) {
        std::vector<long> numbers;
        const Atom name = XInternAtom(display_, property, False);
        const Atom wanted = type ? XInternAtom(display_, type, False) : AnyPropertyType;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, name, 0, 4096, False, wanted, &actual, &format, &count,
                               &after, &data) == Success &&
            data) {
            if (format == 32) {
                const auto* items = reinterpret_cast<const long*>(data);
                numbers.assign(items, items + count);
            }
            XFree(data);
        }
        return numbers;
    }

    Display* display_;
};

// Openbox (scripts/setup installs it) on the server the test program runs
// on, from Start until the object goes.
class WindowManagerProcess {
public:
    static constexpr int kStartMs = 20000;

    WindowManagerProcess() = default;
    ~WindowManagerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // A paused manager ends too.
        kill(pid_, SIGCONT);
        int status = 0;
        waitpid(pid_, &status, 0);
        // No longer announced either: the next test on this server starts its own.
        if (Display* display = XOpenDisplay(nullptr)) {
            XDeleteProperty(display, DefaultRootWindow(display),
                            XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
            XCloseDisplay(display);
        }
    }
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

    // Started and announced on the root window.
    ::testing::AssertionResult Start(WindowManagerView& view) {
        if (view.ManagerRuns())
            return ::testing::AssertionFailure() << "the X server has a window manager already";
        pid_ = fork();
        if (pid_ < 0) return ::testing::AssertionFailure() << "no fork";
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (!QTest::qWaitFor([&view] { return view.ManagerRuns(); }, kStartMs))
            return ::testing::AssertionFailure() << "openbox did not start (scripts/setup installs it)";
        return ::testing::AssertionSuccess();
    }
    // Stops and continues the window manager: what it is asked meanwhile
    // waits, as on a busy desktop.
    void Pause() {
        if (pid_ > 0) kill(pid_, SIGSTOP);
    }
    void Resume() {
        if (pid_ > 0) kill(pid_, SIGCONT);
    }

private:
    pid_t pid_ = -1;
};
