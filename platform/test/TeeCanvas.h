#pragma once
// A canvas that hands every drawing operation to two canvases, so one paint
// both renders and records. Device questions and fonts are answered by the
// first canvas alone, so the painter measures as it would on it.

#include "platform/Canvas.h"

class TeeCanvas : public Canvas {
public:
    TeeCanvas(Canvas& first, Canvas& second) : first_(first), second_(second) {}

    int DpiX() const override { return first_.DpiX(); }
    int DpiY() const override { return first_.DpiY(); }
    bool IsPrinter() const override { return first_.IsPrinter(); }
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override { return first_.CreateFont(request); }
    PageGeometry GetPageGeometry() const override { return first_.GetPageGeometry(); }
    int MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width) override {
        return first_.MeasureWrappedTextHeight(text, font, width);
    }

    void PushClip(const PixelRect& rect) override;
    void PopClip() override;
    void FillRect(const PixelRect& rect, Colour colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) override;
    void DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font, Colour colour,
                        const TextFormat& format) override;
    void InvertRect(const PixelRect& rect) override;

private:
    Canvas& first_;
    Canvas& second_;
};
