#include "startpage/TSharedStaticLine.h"

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Pen.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A single line wider than the width ends in "..." where it is cut, as much
// of the text kept as fits (never half a surrogate pair).
std::u16string FitLine(const Font& font, std::u16string_view text, int width) {
    if (font.TextWidth(text) <= width) return std::u16string(text);
    const std::u16string_view ellipsis = u"...";
    size_t low = 0;
    size_t high = text.size();
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        std::u16string candidate(text.substr(0, mid));
        candidate += ellipsis;
        if (font.TextWidth(candidate) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && text[low - 1] >= 0xD800 && text[low - 1] < 0xDC00) --low;
    return std::u16string(text.substr(0, low)) + std::u16string(ellipsis);
}

} // namespace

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
    if (font) {
        const Colour colour = usesColour_ ? colour_ : defaultColour;
        if (format_.wordBreak)
            canvas.DrawTextInRect(rect, text, *font, colour, format_);
        else
            canvas.DrawTextInRect(rect, FitLine(*font, text, rect.Width()), *font, colour, format_);
    }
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
