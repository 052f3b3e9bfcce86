#pragma once
// A canvas on an image of its own: the screen's measuring device (fonts made
// at the screen's resolution outside any paint event), offscreen painting and
// test renders. The image starts filled with the background colour.

#include "platform/Colour.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <memory>

class QtImageCanvas {
public:
    QtImageCanvas(int width, int height, int dpi, Colour background = Colour(255, 255, 255),
                  bool printer = false);
    QtImageCanvas(const QtImageCanvas&) = delete;
    QtImageCanvas& operator=(const QtImageCanvas&) = delete;
    ~QtImageCanvas();

    // Valid until Finish.
    Canvas& GetCanvas() { return *canvas_; }
    // Ends painting and answers the image; the canvas is gone afterwards.
    QImage Finish();

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
};
