#include "platform/qt/KeyboardWatch.h"

#include "platform/qt/X11Application.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

std::unique_ptr<KeyboardWatch> KeyboardWatch::Watch() {
#if QT_CONFIG(xcb)
    auto* x11 = X11Application();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    return std::unique_ptr<KeyboardWatch>(new KeyboardWatch(connection));
#else
    return nullptr;
#endif
}

KeyboardWatch::KeyboardWatch(xcb_connection_t* connection) : connection_(connection) {
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyboardWatch::~KeyboardWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
}

bool KeyboardWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_FOCUS_IN) return false;
    // Qt ignores a FocusIn that only follows the pointer.
    if (reinterpret_cast<const xcb_focus_in_event_t*>(event)->detail != XCB_NOTIFY_DETAIL_POINTER) Queue();
    return false;
}

bool KeyboardWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget->isWindow() && widget->isModal()) Queue();
    return false;
}

void KeyboardWatch::Queue() {
    if (queued_) return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        Recover();
    });
}

void KeyboardWatch::Recover() {
    if (xcb_connection_has_error(connection_) != 0) return;
    // Another modal window has the keyboard's due: Qt passes it on there.
    if (QGuiApplication::modalWindow()) return;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible()) {
        FollowFocusWindow();
        return;
    }
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    const xcb_window_t keyboard = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    if (keyboard == XCB_WINDOW_NONE) return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || !window->handle() || xcb_window_t(window->winId()) != keyboard) continue;
        // The FocusIn the server would have sent: unlike a client message,
        // it also ends Qt's wait for one after the closed box's focus went.
        xcb_focus_in_event_t focusIn{};
        focusIn.response_type = XCB_FOCUS_IN;
        focusIn.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        focusIn.event = keyboard;
        focusIn.mode = XCB_NOTIFY_MODE_NORMAL;
        // The server sends every event as 32 bytes.
        char event[32] = {};
        std::memcpy(event, &focusIn, sizeof focusIn);
        // To the window itself, seen by no other client.
        xcb_send_event(connection_, 0, keyboard, XCB_EVENT_MASK_NO_EVENT, event);
        xcb_flush(connection_);
        return;
    }
}

void KeyboardWatch::FollowFocusWindow() {
    // An open popup or another active window: Qt keeps them in step itself.
    if (QApplication::activeWindow() || QApplication::activePopupWidget()) return;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus || !focus->isVisible()) return;
    QWidget* widget = QWidget::find(focus->winId());
    if (!widget || !widget->isWindow() || !widget->isVisible()) return;
    QApplication::setActiveWindow(widget);
}
