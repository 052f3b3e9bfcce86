#pragma once
// The canvas on a QPainter: screen widgets, images, printers and PDF. The
// painter stays owned by the caller and must be active while the canvas draws.
//
// QPainter draws both end points of a line, so lines are shortened here by
// their last pixel; rectangles map exactly (QRect's width is right - left).
// Dotted lines set every other pixel, starting at the first.

#include "platform/Canvas.h"

#include <QFont>
#include <QRegion>
#include <vector>

class QPainter;
class QPaintDevice;

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter, bool printer = false);
    ~QtCanvas() override;

    int DpiX() const override;
    int DpiY() const override;
    bool IsPrinter() const override { return printer_; }
    // A paged device (printer, PDF) from its page layout, a system printer
    // from its paper and page rectangles; any other device is one sheet, all
    // printable. A grey-scale printer counts two colours.
    PageGeometry GetPageGeometry() const override;
    // The same for a device that is not being painted on.
    static PageGeometry DeviceGeometry(QPaintDevice* device);
    // At most this many colours from now on (a PDF written for a grey-scale set-up).
    void LimitColours(int colours) { colourLimit_ = colours; }
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override;

    void PushClip(const PixelRect& rect) override;
    void PopClip() override;
    void FillRect(const PixelRect& rect, Colour colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) override;
    void DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font, Colour colour,
                        const TextFormat& format) override;
    void InvertRect(const PixelRect& rect) override;
    // Qt's own layout of DrawTextInRect, measured.
    int MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width) override;
    // The same for a Qt font measured on a device (null: the screen).
    static int MeasureWrapped(std::u16string_view text, const QFont& font, const QPaintDevice* device, int width);

private:
    struct Realised {
        FontRequest request;
        QFont font;
        int ascent = 0;
    };
    // The QFont to draw a font with, and its ascent on this device.
    const QFont& QFontOf(const Font& font, int& ascent);
    void ApplyClip();

    QPainter& painter_;
    bool printer_;
    int colourLimit_ = 0;
    bool hadClip_;
    QRegion originalClip_;
    std::vector<PixelRect> clips_;
    std::vector<Realised> realised_;
};
