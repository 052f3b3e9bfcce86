#pragma once
// Whether the display a window would open on answers at all. The window
// system's library ends the process when its display cannot be reached, so
// the program knocks first: it connects to the display's socket (X11: the
// local socket of the display number, or TCP port 6000 + number on a host;
// Wayland: the compositor's socket) and closes the connection at once.

#include <string>

class DisplayProbe {
public:
    // The X11 display named like $DISPLAY ("[host]:number[.screen]").
    static bool CanReachX11(const std::string& display, int timeoutMs = 2000);
    // The Wayland display named like $WAYLAND_DISPLAY (a name in
    // runtimeFolder, or an absolute path).
    static bool CanReachWayland(const std::string& display, const std::string& runtimeFolder);
};
