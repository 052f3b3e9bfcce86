#pragma once
// Gives Qt back the keyboard it lost track of behind a modal window. When the
// X server hands the keyboard to a window a modal window blocks (the window
// manager activating the main window while the "Printing" box of a print
// shows), Qt asks for the modal window to be activated instead and does not
// mark the blocked window active. If the modal window closes before the
// window manager acted on that, the keyboard stays where the server put it,
// no focus event follows, and the program has no active window and no
// widget with the keyboard focus until the user clicks. After every modal
// window that closes, the watch asks the server where the keyboard is; when
// it is at a shown window of the program that Qt does not have as its focus
// window, Qt is told, by the FocusIn the server would have sent. Nothing
// else will do: when the closed window had Qt's focus, Qt drops the keyboard
// a moment later unless a FocusIn came meanwhile.

#include <QObject>

#include <memory>

struct xcb_connection_t;

class KeyboardAfterModal : public QObject {
public:
    // Watching the application's X11 connection; null on any other platform
    // (offscreen, Wayland).
    static std::unique_ptr<KeyboardAfterModal> Watch();
    ~KeyboardAfterModal() override;
    KeyboardAfterModal(const KeyboardAfterModal&) = delete;
    KeyboardAfterModal& operator=(const KeyboardAfterModal&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardAfterModal(xcb_connection_t* connection);
    // Tells Qt where the server has the keyboard, where Qt lost track.
    void Recover();

    xcb_connection_t* connection_;
    bool queued_ = false;
};
