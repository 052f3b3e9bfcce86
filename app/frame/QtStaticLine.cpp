/*
 * Puts a TStaticLine on the screen as a widget. The line paints itself on a white background
 * through the Qt canvas, and the widget's size, mouse moves, left clicks, Enter and focus changes
 * are passed to it through its Ev calls.
 */
#include "app/frame/QtStaticLine.h"

#include "platform/qt/QtCanvas.h"
#include "startpage/ItemListBox.h"
#include "startpage/TStaticLine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QtStaticLine::QtStaticLine(TStaticLine& line, QWidget* parent) : QWidget(parent), line_(line) {
    // Tab reaches the link, but a click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    // Mouse moves arrive even with no button held, so the cursor can turn into a hand over the
    // link.
    setMouseTracking(true);
    line_.SetInvalidator([this] { update(); });
    TextChanged();
}

QtStaticLine::~QtStaticLine() {
    // Stops the line from calling update on a widget that is being destroyed.
    line_.SetInvalidator({});
}

void QtStaticLine::TextChanged() {
    setAccessibleName(QString::fromStdU16String(line_.Text()));
    update();
}

void QtStaticLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter);
    canvas.FillRect({0, 0, width(), height()}, Colour(255, 255, 255));
    line_.Paint(canvas, Colour(0, 0, 0));
}

void QtStaticLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    line_.EvSize(width(), height());
}

void QtStaticLine::UpdateCursor() {
    setCursor(line_.HandCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QtStaticLine::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    line_.EvMouseMove(at.x(), at.y());
    UpdateCursor();
}

void QtStaticLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    line_.EvLButtonDown(at.x(), at.y());
}

void QtStaticLine::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    line_.EvMouseLeave();
    UpdateCursor();
}

void QtStaticLine::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        line_.EvKeyDown(ItemListBox::kKeyEnter);
        return;
    }
    // Other keys go to QWidget, so they reach the parent as usual.
    QWidget::keyPressEvent(event);
}

void QtStaticLine::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    line_.EvSetFocus();
}

void QtStaticLine::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    line_.EvKillFocus();
}
