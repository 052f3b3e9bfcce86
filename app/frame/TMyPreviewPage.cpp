/*
 * Paints one page of a printout, scaled from the canvas's printable area onto this widget;
 * SetPageNumber repaints only when the number changes.
 */
#include "app/frame/TMyPreviewPage.h"

#include "platform/Printout.h"
#include "platform/qt/PreviewCanvas.h"

#include <QPainter>

TMyPreviewPage::TMyPreviewPage(QWidget* parent, Printout& printout, PreviewCanvas* canvas, int pageNumber)
    : QWidget(parent), printout_(printout), canvas_(canvas), pageNumber_(pageNumber) {
    setObjectName(QStringLiteral("previewPage"));
}

void TMyPreviewPage::SetPageNumber(int page) {
    if (page == pageNumber_) return;
    pageNumber_ = page;
    update();
}

void TMyPreviewPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!canvas_) return;
    const PageGeometry page = canvas_->GetPageGeometry();
    // An empty printable area or an empty widget would make the scale below divide by zero or
    // vanish, so the page stays white.
    if (page.printableWidth <= 0 || page.printableHeight <= 0 || width() <= 0 || height() <= 0) return;
    painter.setClipRect(rect());
    painter.scale(double(width()) / page.printableWidth, double(height()) / page.printableHeight);
    // The canvas draws through this painter only during the paint; it is detached again at the
    // end.
    canvas_->Attach(&painter);
    printout_.SetPrintParams(canvas_);
    // A page the printout does not have is left white, with no printing calls.
    if (printout_.HasPage(pageNumber_)) {
        printout_.BeginPrinting();
        printout_.BeginDocument(pageNumber_, pageNumber_);
        printout_.PrintPage(pageNumber_, *canvas_);
        printout_.EndDocument();
        printout_.EndPrinting();
        // The device stays the printout's while the preview lasts, so that
        // its page questions are answered for this device.
        printout_.SetPrintParams(canvas_);
    }
    canvas_->Attach(nullptr);
}
