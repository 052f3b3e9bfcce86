#include "startpage/TSharedStaticLine.h"

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Pen.h"

#include <algorithm>
#include <memory>

TSharedStaticLine::TSharedStaticLine(const FontRequest& font) {
    CreateFonts(font);
}

TSharedStaticLine::TSharedStaticLine(const FontRequest& font, const TextFormat& format) : format_(format) {
    CreateFonts(font);
}

TSharedStaticLine::TSharedStaticLine(const FontRequest& font, Colour colour, const TextFormat& format,
                                     int spacing)
    : usesColour_(true), colour_(colour), format_(format), spacing_(spacing) {
    CreateFonts(font);
}

void TSharedStaticLine::CreateFonts(const FontRequest& font) {
    hasFonts_ = true;
    font_ = font;
    hoverFont_ = font;
    hoverFont_.underline = true;
}

TextSize TSharedStaticLine::MeasureText(Canvas& canvas, std::u16string_view text, int width) const {
    const std::unique_ptr<Font> font = canvas.CreateFont(font_);
    if (!font) return {};
    if (format_.wordBreak) return {std::max(width, 0), canvas.MeasureWrappedTextHeight(text, *font, width)};
    return {std::clamp(font->TextWidth(text), 0, std::max(width, 0)), font->Metrics().height};
}

int TSharedStaticLine::MeasureHeight(Canvas& canvas, std::u16string_view text, int width) const {
    return MeasureText(canvas, text, width).height;
}

void TSharedStaticLine::Draw(Canvas& canvas, const PixelRect& rect, std::u16string_view text, int state,
                             Colour defaultColour) const {
    const std::unique_ptr<Font> font = canvas.CreateFont((state & kStateHover) ? hoverFont_ : font_);
    if (font) canvas.DrawTextInRect(rect, text, *font, usesColour_ ? colour_ : defaultColour, format_);
    if (state & kStateFocus) {
        const Pen pen(usesColour_ ? colour_ : defaultColour, Pen::kDotted);
        const int r = rect.right - 1;
        const int b = rect.bottom - 1;
        canvas.DrawLine(rect.left, rect.top, r, rect.top, pen);
        canvas.DrawLine(r, rect.top, r, b, pen);
        canvas.DrawLine(r, b, rect.left, b, pen);
        canvas.DrawLine(rect.left, b, rect.left, rect.top, pen);
    }
}
