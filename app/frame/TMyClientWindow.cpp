/*
 * Keeps the preview page inside a scrolled inner area whose size comes from the model's layout
 * size at the current zoom. SetPage, any zoom change the model accepts and every resize all run
 * Resize. Resize reads the scroll position from the bars in units, lets the model lay out again
 * for the viewport, and writes the kept position back to the bars. A left click zooms in and then
 * calls the zoom callback.
 */
#include "app/frame/TMyClientWindow.h"

#include "app/frame/TMyPreviewPage.h"
#include "reports/PrintPreviewModel.h"

#include <QMouseEvent>
#include <QScrollBar>

TMyClientWindow::TMyClientWindow(QWidget* parent, PrintPreviewModel& model)
    : QScrollArea(parent), model_(model), inner_(new QWidget) {
    setObjectName(QStringLiteral("previewClient"));
    setFrameShape(QFrame::NoFrame);
    // Not resizable: the inner area takes the model's layout size, not the viewport's.
    setWidgetResizable(false);
    inner_->setObjectName(QStringLiteral("previewLayout"));
    setWidget(inner_);
    horizontalScrollBar()->setSingleStep(PrintPreviewModel::kScrollUnit);
    verticalScrollBar()->setSingleStep(PrintPreviewModel::kScrollUnit);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TMyClientWindow::SetPage(TMyPreviewPage* page, int widthPercent) {
    page_ = page;
    widthPercent_ = widthPercent;
    Resize();
}

void TMyClientWindow::ZoomIn() {
    if (model_.ZoomIn()) Resize();
}

void TMyClientWindow::ZoomOut() {
    if (model_.ZoomOut()) Resize();
}

void TMyClientWindow::Resize() {
    // The bars stand only while the page is enlarged, so that the size they
    // leave does not change with the page's own size.
    const Qt::ScrollBarPolicy bars = model_.GetZoom() > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(bars);
    setVerticalScrollBarPolicy(bars);
    const QSize client = viewport()->size();
    // The position in units, as the scroll bars held it before.
    model_.SetScrollPosition({horizontalScrollBar()->value() / PrintPreviewModel::kScrollUnit,
                              verticalScrollBar()->value() / PrintPreviewModel::kScrollUnit});
    // Saved around the model's Resize so the position read from the bars is set again after the
    // new layout.
    const PrintPreviewModel::Units kept = model_.GetScrollPosition();
    model_.Resize(client.width(), client.height());
    model_.SetScrollPosition(kept);
    const PrintPreviewModel::Units size = model_.GetLayoutSize();
    inner_->hide();
    inner_->setGeometry(0, 0, size.x, size.y);
    if (page_) {
        // The page's size comes from the layout height and the width percentage, and the page sits
        // kPageMargin in from the top-left corner.
        const PrintPreviewModel::Units page = PrintPreviewModel::PageSize(size.y, widthPercent_);
        page_->setGeometry(PrintPreviewModel::kPageMargin, PrintPreviewModel::kPageMargin, page.x, page.y);
    }
    // Shown first: a hidden window's new size reaches the scroll bars only
    // when it is shown.
    inner_->show();
    const PrintPreviewModel::Units position = model_.GetScrollPosition();
    horizontalScrollBar()->setValue(position.x * PrintPreviewModel::kScrollUnit);
    verticalScrollBar()->setValue(position.y * PrintPreviewModel::kScrollUnit);
    inner_->update();
}

void TMyClientWindow::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    Resize();
}

void TMyClientWindow::mousePressEvent(QMouseEvent* event) {
    // Other buttons keep the scroll area's own handling.
    if (event->button() != Qt::LeftButton) {
        QScrollArea::mousePressEvent(event);
        return;
    }
    ZoomIn();
    if (onZoom_) onZoom_();
}
