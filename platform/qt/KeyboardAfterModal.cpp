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

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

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
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = keyboard;
        message.type = InternAtom(connection_, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 1; // from an application
        message.data.data32[1] = XCB_CURRENT_TIME;
        // To the window itself, seen by no other client.
        xcb_send_event(connection_, 0, keyboard, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        return;
    }
}
