#pragma once
// Gives the program back the keyboard where Qt lost track of it under X11.
// Qt loses it in two orders:
//
// Behind a modal window: when the X server hands the keyboard to a window a
// modal window blocks (the window manager activating the main window while
// the "Printing" box of a print shows), Qt asks for the modal window to be
// activated instead and does not mark the blocked window active. If the
// modal window closes before the window manager acted on that, the keyboard
// stays where the server put it and no focus event follows.
//
// A window hidden and shown again: hiding a window takes the widgets' active
// window away at once, while Qt keeps the window as its focus window until
// the server moves the keyboard elsewhere. When the window is shown again
// and has the keyboard before that (the print preview ending as soon as it
// shows), Qt sees no change of focus window and the widgets never get their
// active window back.
//
// The watch looks after every FocusIn from the server and after every modal
// window that closes, once Qt handled them. When Qt has a shown focus window
// and the widgets have no active window, they are given that window. When
// Qt has none, the watch asks the server where the keyboard is; when it is
// at a shown window of the program, Qt is told, by the FocusIn the server
// would have sent. Nothing else will do: when the closed window had Qt's
// focus, Qt drops the keyboard a moment later unless a FocusIn came
// meanwhile.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

struct xcb_connection_t;

class KeyboardWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // Watching the application's X11 connection; null on any other platform
    // (offscreen, Wayland).
    static std::unique_ptr<KeyboardWatch> Watch();
    ~KeyboardWatch() override;
    KeyboardWatch(const KeyboardWatch&) = delete;
    KeyboardWatch& operator=(const KeyboardWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardWatch(xcb_connection_t* connection);
    // Once the events in hand are handled, with what the server sent meanwhile.
    void Queue();
    // Tells Qt where the server has the keyboard, where Qt lost track.
    void Recover();
    // The widgets' active window is Qt's focus window.
    static void FollowFocusWindow();

    xcb_connection_t* connection_;
    bool queued_ = false;
};
