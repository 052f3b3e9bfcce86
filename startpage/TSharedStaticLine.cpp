/*
 * Keeps a style's font requests and makes the actual font on the given canvas for each measure or
 * draw call. The constructors differ only in whether colour, layout and spacing are set; each one
 * sets both fonts through CreateFonts.
 */
#include "startpage/TSharedStaticLine.h"

#include "platform/Canvas.h"
#include "platform/Font.h"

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

// The hover font is the same request with underline set; a later call replaces both.
void TSharedStaticLine::CreateFonts(const FontRequest& font) {
    hasFonts_ = true;
    font_ = font;
    hoverFont_ = font;
    hoverFont_.underline = true;
}

// With word break the width is the given one (negative taken as 0) and the height what the canvas
// wraps into it; otherwise the text's width clamped to 0..width, so 300 of text in 200 gives 200,
// with one font line's height. No font gives 0 by 0.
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
    // The hover bit picks the underlined request; when no font can be made only the focus
    // rectangle can still be drawn.
    const std::unique_ptr<Font> font = canvas.CreateFont((state & kStateHover) ? hoverFont_ : font_);
    if (font) {
        const Colour colour = usesColour_ ? colour_ : defaultColour;
        // Wrapped text is drawn as it is; a single line is first cut with an ellipsis to the
        // rectangle's width.
        if (format_.wordBreak)
            canvas.DrawTextInRect(rect, text, *font, colour, format_);
        else
            canvas.DrawTextInRect(rect, FitLineWithEllipsis(text, *font, rect.Width()), *font, colour, format_);
    }
    if (state & kStateFocus) canvas.DrawFocusRect(rect, usesColour_ ? colour_ : defaultColour);
}
