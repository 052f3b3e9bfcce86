#pragma once
// Keeps a window of its own (a dialog, the help window) inside the free area
// of the screen its owner is on, the window manager's frame included. Placed
// once the window shows, then kept there whenever its size, its layout or its
// frame changes: moved back in, and when it is larger than the screen has
// room for, limited to the screen (its content then getting less than it
// asks). The frame is the one the window system gives the window; until it
// has given one, it is estimated from the owner's and corrected when the
// window's own comes, watched on the window's own X events.
//
// The window hands its events over after handling them itself.

#include <QMargins>
#include <QPoint>
#include <vector>

class QByteArray;
class QMoveEvent;
class QScreen;
class QWidget;

class ScreenPlacement {
public:
    explicit ScreenPlacement(QWidget& window);

    // The window has just shown, where Qt or its owner put it: kept inside
    // the free area from now on, once Keep has placed it.
    void Shown();
    // Moves the window to a place of its own choosing: a move the window
    // manager carries out late is then looked at again.
    void Move(const QPoint& to);
    // Sizes and moves the shown window inside the free area: after it was
    // shown, and each time its layout has sized it for what it shows now.
    void Keep();

    void Resized();
    void Moved(const QMoveEvent& event);
    void NativeEvent(const QByteArray& eventType, const void* message);

private:
    // The screen whose free area holds the window.
    QScreen* ScreenForPlacing() const;
    // The frame the window manager draws (or, before it did, will draw)
    // around the window.
    QMargins FrameMargins() const;
    // Limits the window's size to the free area of its screen when its
    // content asks for more; hands the size back to the layout otherwise.
    void FitSizeToScreen();
    // Moves the window, frame included, inside the free area of its screen.
    void KeepOnScreen();
    // Kept again when the window manager's frame differs from the one (or
    // the estimate) it was kept in, or always.
    void KeepOnScreenInNewFrame(bool always);
    bool Watching() const;

    QWidget& window_;
    bool placed_ = false;
    bool keeping_ = false;
    bool kept_ = false;
    bool limited_ = false;
    bool frameCheckPending_ = false;
    // The frame the window was last kept in, estimated or real.
    QMargins keptMargins_;
    // The places the window itself asked for since it was last shown.
    std::vector<QPoint> asked_;
};
