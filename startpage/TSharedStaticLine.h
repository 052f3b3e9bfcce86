#pragma once
// A text style shared by many start-page entries and labels: font, the same
// font underlined for hover, an optional colour, the layout and the space
// left below the text in a list entry. Fonts are kept as requests and made on
// the canvas that measures or draws, so one style serves every device.

#include "platform/Colour.h"
#include "platform/FontRequest.h"
#include "platform/PixelRect.h"
#include "platform/TextFormat.h"

#include <string_view>

class Canvas;
class Font;

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize& o) const { return width == o.width && height == o.height; }
};

class TSharedStaticLine {
public:
    // Entry state bits: the focus rectangle and the hover underline.
    static constexpr int kStateFocus = 0x01;
    static constexpr int kStateHover = 0x40;

    TSharedStaticLine() = default;
    explicit TSharedStaticLine(const FontRequest& font);
    TSharedStaticLine(const FontRequest& font, const TextFormat& format);
    TSharedStaticLine(const FontRequest& font, Colour colour, const TextFormat& format, int spacing);
    TSharedStaticLine(const TSharedStaticLine&) = delete;
    TSharedStaticLine& operator=(const TSharedStaticLine&) = delete;
    virtual ~TSharedStaticLine() = default;

    void CreateFonts(const FontRequest& font);

    // The size of the text laid out at the given width: one line is as wide
    // as its text (at most the width), wrapped text as wide as the width.
    TextSize MeasureText(Canvas& canvas, std::u16string_view text, int width) const;
    int MeasureHeight(Canvas& canvas, std::u16string_view text, int width) const;
    // Draws the text in the rectangle (a single line that does not fit ends
    // in "..." where it is cut); the state's hover bit underlines it,
    // its focus bit draws a dotted rectangle around it. Without a colour the
    // given default colour is used.
    void Draw(Canvas& canvas, const PixelRect& rect, std::u16string_view text, int state,
              Colour defaultColour = Colour()) const;

    int Spacing() const { return spacing_; }
    bool HasFonts() const { return hasFonts_; }
    const FontRequest& FontOf() const { return font_; }
    const FontRequest& HoverFont() const { return hoverFont_; }
    const TextFormat& Format() const { return format_; }

private:
    bool hasFonts_ = false;
    FontRequest font_;
    FontRequest hoverFont_;
    bool usesColour_ = false;
    Colour colour_;
    // Single line with the end cut when it does not fit, unless word break.
    TextFormat format_;
    int spacing_ = 4;
};
