/*
 * Builds an RGB32 image of at least 1 by 1 pixel with a painter and QtCanvas on it, and ends
 * painting in Finish or at destruction.
 */
#include "platform/qt/QtImageCanvas.h"

#include <QColor>
#include <algorithm>
#include <cmath>

QtImageCanvas::QtImageCanvas(int width, int height, int dpi, Colour background, bool printer)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    if (dpi > 0) {
        // Qt keeps resolution per metre: 96 dpi divided by 0.0254 gives 3779.5, rounded to 3780.
        const int dotsPerMeter = int(std::lround(dpi / 0.0254));
        image_.setDotsPerMeterX(dotsPerMeter);
        image_.setDotsPerMeterY(dotsPerMeter);
    }
    image_.fill(QColor(background.red, background.green, background.blue));
    painter_ = std::make_unique<QPainter>(&image_);
    canvas_ = std::make_unique<QtCanvas>(*painter_, printer);
}

QtImageCanvas::~QtImageCanvas() {
    // The canvas goes before the painter it refers to, and the painter before the image it paints
    // on.
    canvas_.reset();
    painter_.reset();
}

QImage QtImageCanvas::Finish() {
    canvas_.reset();
    // Ending the painter makes sure all painting has reached the image before it is handed out.
    if (painter_) painter_->end();
    painter_.reset();
    return image_;
}
