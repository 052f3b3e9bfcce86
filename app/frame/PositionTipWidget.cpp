/*
 * Is the window behind a WindowPosizione, which calls back here to measure, map, place, show and
 * repaint. Construction makes the tip the program's current one and remembers the previous one.
 * Destruction restores that previous one only if this tip is still current.
 */
#include "app/frame/PositionTipWidget.h"

#include "app/frame/QtText.h"
#include "platform/GridHost.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

PositionTipWidget::PositionTipWidget(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      tip_(std::make_unique<WindowPosizione>()),
      font_(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    setObjectName(QStringLiteral("positionTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Being disabled and shown without activation, the tip does not take input from the window
    // under it.
    setEnabled(false);
    resize(40, 40);
    tip_->SetDisplay(this);
    previous_ = SetPositionTip(tip_.get());
}

PositionTipWidget::~PositionTipWidget() {
    // The tip is detached first, so it calls no display while this widget is being destroyed.
    tip_->SetDisplay(nullptr);
    if (GetPositionTip() == tip_.get()) SetPositionTip(previous_);
}

void PositionTipWidget::MeasureText(const CStringW& text, int& width, int& height) {
    const QFontMetrics metrics(font_);
    width = metrics.horizontalAdvance(QtText::ToQString(text));
    height = metrics.height();
}

bool PositionTipWidget::OwnerToScreen(GridHost& owner, int& x, int& y, int& clientWidth) {
    auto* widget = dynamic_cast<QWidget*>(&owner);
    // An owner that is not a widget cannot be mapped, and false leaves x, y and the width
    // untouched.
    if (!widget) return false;
    const QPoint global = widget->mapToGlobal(QPoint(x, y));
    x = global.x();
    y = global.y();
    clientWidth = widget->width();
    return true;
}

void PositionTipWidget::Place(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
}

void PositionTipWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().toolTipBase());
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font_);
    // The text starts inside the one-pixel frame that drawRect paints along the edges.
    painter.drawText(rect().adjusted(FrameSize(), FrameSize(), 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QtText::ToQString(tip_->GetText()));
}
