/*
 * Finds the running GUI application, if any, and asks Qt for its X11 interface.
 */
#include "platform/qt/X11Application.h"

#if QT_CONFIG(xcb)
QNativeInterface::QX11Application* X11Application() {
    auto* guiApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return guiApp ? guiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}
#endif
