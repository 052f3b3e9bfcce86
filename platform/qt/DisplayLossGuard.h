#pragma once
// The program's last words when its X display goes away. Qt's X11 layer ends
// the process with exit() as soon as it finds the connection broken, from
// whatever code is handling events then; a handler of exit would run too
// late (objects made after it was registered are destroyed before it). Qt
// logs a warning on the GUI thread just before that exit, so the guard
// watches Qt's log: at any line while the application's X connection is in
// error, on the thread that armed it, it calls back, once. A line of a
// working connection only passes on. The callback may use no widget: the
// window system is gone, and handling events would end the process at once.

#include <functional>
#include <memory>

struct xcb_connection_t;

class DisplayLossGuard {
public:
    // Armed on the application's X11 connection; null on any other platform
    // (offscreen, Wayland), which Qt does not end this way, or while another
    // guard is armed.
    static std::unique_ptr<DisplayLossGuard> Arm(std::function<void()> onLoss);
    ~DisplayLossGuard();
    DisplayLossGuard(const DisplayLossGuard&) = delete;
    DisplayLossGuard& operator=(const DisplayLossGuard&) = delete;

    struct Armed;

private:
    explicit DisplayLossGuard(xcb_connection_t* connection, std::function<void()> onLoss);

    std::unique_ptr<Armed> armed_;
};
