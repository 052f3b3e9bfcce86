#include "platform/qt/KeyboardAfterModal.h"

#include "platform/qt/X11Application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

std::unique_ptr<KeyboardAfterModal> KeyboardAfterModal::Watch() {
#if QT_CONFIG(xcb)
    auto* x11 = X11Application();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    return std::unique_ptr<KeyboardAfterModal>(new KeyboardAfterModal(connection));
#else
    return nullptr;
#endif
}

KeyboardAfterModal::KeyboardAfterModal(xcb_connection_t* connection) : connection_(connection) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardAfterModal::~KeyboardAfterModal() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyboardAfterModal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || queued_ || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (!widget->isWindow() || !widget->isModal()) return false;
    // Once the window is gone, with what the server sent meanwhile.
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        Recover();
    });
    return false;
}

void KeyboardAfterModal::Recover() {
    if (xcb_connection_has_error(connection_) != 0) return;
    // Another modal window has the keyboard's due: Qt passes it on there.
    if (QGuiApplication::modalWindow()) return;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible()) return;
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
