#pragma once
// A printer's device as a preview shows it: the page geometry, resolution
// and fonts of the printer's next job, without starting one. Fonts are made
// and measured on the printer's device, so a printout paginates as on paper;
// drawing goes to a painter on the screen while one is attached (with a scale
// transform from device pixels) and is dropped otherwise.

#include "platform/Canvas.h"

#include <memory>

class QPainter;
class QPaintDevice;
class QtCanvas;

class PreviewCanvas : public Canvas {
public:
    // fontDevice: the device fonts are measured on; owned when owned is set.
    PreviewCanvas(const PageGeometry& page, QPaintDevice* fontDevice, std::unique_ptr<QPaintDevice> owned);
    ~PreviewCanvas() override;

    // Drawing goes to painter from now on; null drops it again.
    void Attach(QPainter* painter);

    int DpiX() const override { return page_.dpiX; }
    int DpiY() const override { return page_.dpiY; }
    bool IsPrinter() const override { return true; }
    PageGeometry GetPageGeometry() const override { return page_; }
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override;

    void PushClip(const PixelRect& rect) override;
    void PopClip() override;
    void FillRect(const PixelRect& rect, Colour colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) override;
    void DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font, Colour colour,
                        const TextFormat& format) override;
    void InvertRect(const PixelRect& rect) override;
    int MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width) override;

private:
    PageGeometry page_;
    QPaintDevice* fontDevice_;
    std::unique_ptr<QPaintDevice> owned_;
    std::unique_ptr<QtCanvas> drawing_;
};
