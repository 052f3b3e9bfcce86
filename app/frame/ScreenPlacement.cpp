#include "app/frame/ScreenPlacement.h"

#include <QByteArray>
#include <QLayout>
#include <QMoveEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include <xcb/xcb.h>

namespace {

// The frame as the window system has it now (the widget keeps the first one
// it read); null while there is none.
QMargins MarginsOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// A frame read while the window manager is still putting it together (the
// window reparented into a frame not sized yet) has negative sides.
bool Framed(const QMargins& margins) {
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

} // namespace

ScreenPlacement::ScreenPlacement(QWidget& window) : window_(window) {}

void ScreenPlacement::Shown() {
    placed_ = true;
    asked_.assign(1, window_.geometry().topLeft());
}

void ScreenPlacement::Move(const QPoint& to) {
    window_.move(to);
    asked_.push_back(window_.geometry().topLeft());
}

bool ScreenPlacement::Watching() const {
    return placed_ && window_.isVisible();
}

QScreen* ScreenPlacement::ScreenForPlacing() const {
    // First on its owner's screen; later on the one the user may have moved
    // it to.
    if (!kept_ && window_.parentWidget()) return window_.parentWidget()->window()->screen();
    return window_.screen();
}

QMargins ScreenPlacement::FrameMargins() const {
    const QMargins own = MarginsOf(window_);
    if (Framed(own)) return own;
    // Not framed yet: the window manager will frame it about as it framed its
    // owner (a maximised owner has no border), corrected when the frame comes.
    const QMargins owner = window_.parentWidget() ? MarginsOf(*window_.parentWidget()->window()) : QMargins();
    return Framed(owner) ? owner : QMargins();
}

void ScreenPlacement::FitSizeToScreen() {
    QLayout* box = window_.layout();
    const QScreen* screen = ScreenForPlacing();
    if (!box || !screen) return;
    const QSize room = screen->availableGeometry().size().shrunkBy(FrameMargins());
    // While not limited, the minimum is the layout's or the window's own.
    const QSize needed =
        limited_ ? box->totalMinimumSize() : box->totalMinimumSize().expandedTo(window_.minimumSize());
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        if (limited_) {
            // The content fits again: the layout sizes the window as before.
            limited_ = false;
            window_.setMinimumSize(0, 0);
            box->invalidate();
            box->activate();
        }
    } else {
        // A minimum of our own, which the layout keeps; the content shares
        // what there is, the largest part giving first, so the row of buttons
        // stays.
        limited_ = true;
        window_.setMinimumSize(needed.boundedTo(room));
    }
    // A window given more than the room (by its owner or its layout) gets the room.
    if (window_.width() > room.width() || window_.height() > room.height())
        window_.resize(window_.size().boundedTo(room));
}

void ScreenPlacement::KeepOnScreen() {
    const QScreen* screen = ScreenForPlacing();
    if (!screen || keeping_) return;
    keeping_ = true;
    const QRect area = screen->availableGeometry();
    const QMargins margins = FrameMargins();
    const QRect frame = window_.geometry().marginsAdded(margins);
    QPoint shift;
    if (frame.right() > area.right()) shift.setX(area.right() - frame.right());
    if (frame.left() + shift.x() < area.left()) shift.setX(area.left() - frame.left());
    if (frame.bottom() > area.bottom()) shift.setY(area.bottom() - frame.bottom());
    if (frame.top() + shift.y() < area.top()) shift.setY(area.top() - frame.top());
    if (!shift.isNull()) Move(window_.pos() + shift);
    keptMargins_ = margins;
    kept_ = true;
    keeping_ = false;
}

void ScreenPlacement::Keep() {
    if (!Watching()) return;
    FitSizeToScreen();
    KeepOnScreen();
}

void ScreenPlacement::Resized() {
    if (Watching()) KeepOnScreen();
}

void ScreenPlacement::Moved(const QMoveEvent& event) {
    // The window manager may carry out a move the window asked for after
    // framing it elsewhere: a place of the window's own is looked at again.
    const bool asked =
        event.spontaneous() && std::find(asked_.begin(), asked_.end(), event.pos()) != asked_.end();
    KeepOnScreenInNewFrame(asked);
}

void ScreenPlacement::KeepOnScreenInNewFrame(bool always) {
    // Never against a move of the user's: only a frame other than the one
    // the window was kept in calls for it.
    if (Watching() && (always || FrameMargins() != keptMargins_)) {
        FitSizeToScreen();
        KeepOnScreen();
    }
}

void ScreenPlacement::NativeEvent(const QByteArray& eventType, const void* message) {
    // The window manager gives the frame (its extents, the window moved into
    // it) without a move of the window itself, before or after mapping it.
    // Checked once Qt has taken the news in.
    if (eventType != "xcb_generic_event_t" || frameCheckPending_) return;
    const uint8_t type = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
    if (type != XCB_PROPERTY_NOTIFY && type != XCB_CONFIGURE_NOTIFY && type != XCB_REPARENT_NOTIFY) return;
    frameCheckPending_ = true;
    QMetaObject::invokeMethod(
        &window_,
        [this] {
            frameCheckPending_ = false;
            KeepOnScreenInNewFrame(false);
        },
        Qt::QueuedConnection);
}
