#pragma once
// The running application's X11 side: null offscreen, on Wayland, or without
// a GUI application.

#include <QGuiApplication>

#if QT_CONFIG(xcb)
QNativeInterface::QX11Application* X11Application();
#endif
