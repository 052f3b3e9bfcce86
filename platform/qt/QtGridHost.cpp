/*
 * Turns the widget's Qt events into GridHostClient calls and carries out the GridHost requests on
 * the widget and its two scroll bars. Invalidate and ScrollPixels add to pending_, and paintEvent
 * removes what it paints, so UpdateNow repaints only what is still outstanding. Scroll bar signals
 * go through OnBarAction and the sliderMoved lambda, and an event filter on both bars adds
 * kEndScroll after the mouse is let go. The tool areas in tools_ answer tool-tip events with the
 * client's HintText. Each forwarding step is skipped while no client is set.
 */
#include "platform/qt/QtGridHost.h"

#include "platform/GridHostClient.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtImageCanvas.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

namespace {

QRect ToQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Builds the client's flag set from the buttons held and the keys held; several flags can be set
// at once.
int ModifiersOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    int m = 0;
    if (buttons & Qt::LeftButton) m |= GridHostClient::kLeftDown;
    if (buttons & Qt::RightButton) m |= GridHostClient::kRightDown;
    if (buttons & Qt::MiddleButton) m |= GridHostClient::kMiddleDown;
    if (keys & Qt::ShiftModifier) m |= GridHostClient::kShift;
    if (keys & Qt::ControlModifier) m |= GridHostClient::kControl;
    if (keys & Qt::AltModifier) m |= GridHostClient::kAlt;
    return m;
}

// Only the left, right and middle buttons reach the client; for any other button the caller drops
// the event.
bool ButtonOf(Qt::MouseButton qt, GridHostClient::MouseButton& out) {
    switch (qt) {
    case Qt::LeftButton:
        out = GridHostClient::kLeftButton;
        return true;
    case Qt::RightButton:
        out = GridHostClient::kRightButton;
        return true;
    case Qt::MiddleButton:
        out = GridHostClient::kMiddleButton;
        return true;
    default:
        return false;
    }
}

} // namespace

QtGridHost::QtGridHost(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Every pixel is drawn by the client; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Index 0 is the horizontal bar and index 1 the vertical one, the same mapping ScrollBarWidget
    // and eventFilter use.
    for (int i = 0; i < 2; ++i) {
        const ScrollBar which = i == 0 ? kHorizontal : kVertical;
        auto* bar = new QScrollBar(i == 0 ? Qt::Horizontal : Qt::Vertical, this);
        bar->setFocusPolicy(Qt::NoFocus);
        // Bars start empty and hidden until the view sets a range and shows them. Without
        // tracking, the value does not follow a drag, so the client alone moves the thumb.
        bar->setTracking(false);
        bar->setRange(0, 0);
        bar->hide();
        // The filter lets this widget see each bar's mouse release for kEndScroll.
        bar->installEventFilter(this);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, which](int action) { OnBarAction(which, action); });
        // Without tracking the thumb's moves arrive only here.
        connect(bar, &QAbstractSlider::sliderMoved, this, [this, which](int position) {
            if (client_) client_->Scroll(which, GridHostClient::kThumbTrack, position);
        });
        bars_[i] = bar;
    }
}

QtGridHost::~QtGridHost() = default;

QScrollBar* QtGridHost::ScrollBarWidget(ScrollBar bar) const {
    return bars_[bar == kVertical ? 1 : 0];
}

void QtGridHost::Invalidate(const PixelRect& rect) {
    if (rect.IsEmpty()) return;
    // Kept alongside update() because Qt does not say what is still unpainted, and UpdateNow needs
    // it.
    pending_ += ToQRect(rect);
    update(ToQRect(rect));
}

void QtGridHost::UpdateNow() {
    if (pending_.isEmpty()) return;
    // repaint paints at once and paintEvent shrinks pending_ while it runs, so a copy is passed.
    const QRegion region = pending_;
    repaint(region);
}

void QtGridHost::ScrollPixels(int dx, int dy, const PixelRect& clip) {
    if (clip.IsEmpty() || (dx == 0 && dy == 0)) return;
    scroll(dx, dy, ToQRect(clip));
    // Qt repaints what the move uncovers on its own; UpdateNow must know it too.
    for (const PixelRect& r : ScrollUncoveredRects(dx, dy, clip))
        pending_ += ToQRect(r);
}

int QtGridHost::ScrollBarWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Both bars use the style's single scroll bar extent, so width and height are equal.
int QtGridHost::ScrollBarHeight() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void QtGridHost::SetScrollRange(ScrollBar bar, int minimum, int maximum) {
    // A maximum below the minimum gives an empty range: 5 and 3 become 5 to 5.
    ScrollBarWidget(bar)->setRange(minimum, std::max(minimum, maximum));
}

void QtGridHost::GetScrollRange(ScrollBar bar, int& minimum, int& maximum) const {
    minimum = ScrollBarWidget(bar)->minimum();
    maximum = ScrollBarWidget(bar)->maximum();
}

void QtGridHost::SetScrollPos(ScrollBar bar, int position) {
    ScrollBarWidget(bar)->setValue(position);
}

int QtGridHost::GetScrollPos(ScrollBar bar) const {
    return ScrollBarWidget(bar)->value();
}

void QtGridHost::ShowScrollBar(ScrollBar bar, bool show) {
    ScrollBarWidget(bar)->setVisible(show);
}

void QtGridHost::PlaceScrollBar(ScrollBar bar, const PixelRect& rect) {
    ScrollBarWidget(bar)->setGeometry(ToQRect(rect));
}

int QtGridHost::WheelScrollLines() const {
    return QApplication::wheelScrollLines();
}

void QtGridHost::SetCursorShape(CursorShape shape) {
    switch (shape) {
    case CursorShape::kArrow:
        setCursor(Qt::ArrowCursor);
        break;
    case CursorShape::kIBeam:
        setCursor(Qt::IBeamCursor);
        break;
    case CursorShape::kWait:
        setCursor(Qt::WaitCursor);
        break;
    case CursorShape::kColumnResize:
        setCursor(Qt::SplitHCursor);
        break;
    }
}

void QtGridHost::SetCapture() {
    grabMouse();
}

void QtGridHost::ReleaseCapture() {
    // Releasing only our own grab avoids ending some other widget's.
    if (HasCapture()) releaseMouse();
}

bool QtGridHost::HasCapture() const {
    return QWidget::mouseGrabber() == this;
}

void QtGridHost::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

bool QtGridHost::HasFocus() const {
    return hasFocus();
}

Canvas& QtGridHost::MeasureCanvas() {
    // Made once, on first use, as a 1 by 1 image at this widget's logical vertical DPI, and kept
    // for the widget's life so fonts measured outside paint events match the screen.
    if (!measure_) measure_ = std::make_unique<QtImageCanvas>(1, 1, logicalDpiY());
    return measure_->GetCanvas();
}

int QtGridHost::ToolAt(int x, int y) const {
    // The map runs in ascending id order, so where areas overlap the lowest id wins.
    for (const auto& [id, rect] : tools_)
        if (rect.Contains(x, y)) return id;
    return -1;
}

void QtGridHost::OnBarAction(ScrollBar which, int action) {
    QScrollBar* bar = ScrollBarWidget(which);
    GridHostClient::ScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = GridHostClient::kLineDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = GridHostClient::kLineUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = GridHostClient::kPageDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = GridHostClient::kPageUp;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = GridHostClient::kTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = GridHostClient::kBottom;
        break;
    // Without tracking, SliderMove arrives from a drag only when the thumb is let go away from the
    // value; while the button is still down the sliderMoved lambda reports it instead.
    case QAbstractSlider::SliderMove:
        // Released away from the value: the final position. Qt moves the
        // value there afterwards unless the client set another one.
        if (client_ && !bar->isSliderDown())
            client_->Scroll(which, GridHostClient::kThumbPosition, bar->sliderPosition());
        return;
    default:
        return;
    }
    // Qt has already stepped the thumb; the client decides where it goes.
    bar->setSliderPosition(bar->value());
    if (client_) client_->Scroll(which, code, bar->value());
}

bool QtGridHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i) {
            if (watched != bars_[i]) continue;
            const ScrollBar which = i == 0 ? kHorizontal : kVertical;
            // After the bar has handled the release (and reported a final thumb position).
            QTimer::singleShot(0, this, [this, which] {
                if (client_) client_->Scroll(which, GridHostClient::kEndScroll, GetScrollPos(which));
            });
        }
    }
    // The release is only observed; the bar still receives it.
    return QWidget::eventFilter(watched, event);
}

bool QtGridHost::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int id = ToolAt(help->pos().x(), help->pos().y());
        const std::u16string text = (id >= 0 && client_) ? client_->HintText(id) : std::u16string();
        if (text.empty()) {
            QToolTip::hideText();
            // Ignoring the event with no text lets the tool tip go to a parent; returning true
            // still stops QWidget from showing one of its own.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromStdU16String(text), this, ToQRect(tools_[id]));
        }
        return true;
    }
    return QWidget::event(event);
}

void QtGridHost::paintEvent(QPaintEvent* event) {
    // Removed even without a client, so pending_ never holds areas that have already been painted.
    pending_ -= event->region();
    if (!client_) return;
    QPainter painter(this);
    QtCanvas canvas(painter);
    const QRect r = event->rect();
    // PixelRect's right and bottom are one past the last pixel: a rect at 10 with width 5 ends at
    // 15.
    const PixelRect update{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    // The client paints the bounding rect of the update region and no more.
    canvas.PushClip(update);
    client_->Paint(canvas, update);
    canvas.PopClip();
}

void QtGridHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (client_) client_->Size(width(), height());
}

void QtGridHost::mousePressEvent(QMouseEvent* event) {
    GridHostClient::MouseButton button;
    if (!client_ || !ButtonOf(event->button(), button)) return;
    const QPoint p = event->position().toPoint();
    client_->MouseDown(button, ModifiersOf(event->buttons(), event->modifiers()), p.x(), p.y());
}

void QtGridHost::mouseReleaseEvent(QMouseEvent* event) {
    GridHostClient::MouseButton button;
    if (!client_ || !ButtonOf(event->button(), button)) return;
    const QPoint p = event->position().toPoint();
    // Qt reports buttons as held after the event, so the released button is no longer among them.
    client_->MouseUp(button, ModifiersOf(event->buttons(), event->modifiers()), p.x(), p.y());
}

void QtGridHost::mouseDoubleClickEvent(QMouseEvent* event) {
    GridHostClient::MouseButton button;
    if (!client_ || !ButtonOf(event->button(), button)) return;
    const QPoint p = event->position().toPoint();
    client_->MouseDoubleClick(button, ModifiersOf(event->buttons(), event->modifiers()), p.x(), p.y());
}

void QtGridHost::mouseMoveEvent(QMouseEvent* event) {
    if (!client_) return;
    const QPoint p = event->position().toPoint();
    client_->MouseMove(ModifiersOf(event->buttons(), event->modifiers()), p.x(), p.y());
}

void QtGridHost::wheelEvent(QWheelEvent* event) {
    // Only vertical wheel turns are passed on, in Qt's angle delta units of 120 per notch. An
    // ignored event goes to the parent widget.
    const int delta = event->angleDelta().y();
    if (!client_ || delta == 0) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    client_->Wheel(ModifiersOf(event->buttons(), event->modifiers()), delta, p.x(), p.y());
}

void QtGridHost::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (client_) {
        const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier) &&
                                   (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
        // Keypad period and comma both become the client's decimal key, whatever the keyboard
        // layout types. Key events carry no mouse buttons, so those come from the application.
        client_->KeyDown(keypadDecimal ? GridHostClient::kKeyDecimal : event->key(),
                         ModifiersOf(QGuiApplication::mouseButtons(), event->modifiers()));
    }
    // Control characters belong to the keys the window's accelerators handle.
    if (!client_ || text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) {
        // The base handler ignores the key, so the window and its accelerators get it; KeyDown has
        // already been sent.
        QWidget::keyPressEvent(event);
        return;
    }
    for (QChar c : text)
        client_->Char(char16_t(c.unicode()), 1);
}

void QtGridHost::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (client_) client_->FocusChanged(true);
}

void QtGridHost::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (client_) client_->FocusChanged(false);
}
