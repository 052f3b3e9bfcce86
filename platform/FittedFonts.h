#pragma once
// Smaller sizes of fonts, for a figure or a title that must be shown whole in
// a fixed rectangle: drawn a little smaller rather than cut. A size is made on
// the device on first use and kept, so repainting a row of wide totals makes
// no new font.

#include "platform/Font.h"

#include <memory>
#include <string_view>
#include <vector>

class Canvas;

class FittedFonts {
public:
    FittedFonts() = default;
    FittedFonts(const FittedFonts&) = delete;
    FittedFonts& operator=(const FittedFonts&) = delete;

    // font itself when the text is at most width wide; else the largest
    // smaller size of it (whole pixels of character height, down to one)
    // that fits.
    const Font& ForWidth(Canvas& device, const Font& font, std::u16string_view text, int width);
    // font itself when every blank-separated word of the text fits width and
    // its lines (broken at blanks and line feeds) fit height; else the largest
    // smaller size of it that does, but never below leastHeight pixels of
    // character height (the size at leastHeight when even that does not fit).
    const Font& ForWrapped(Canvas& device, const Font& font, std::u16string_view text, int width, int height,
                           int leastHeight = 1);
    // font at another character height (pixels, at least one); font itself
    // when the device cannot make it.
    const Font& AtHeight(Canvas& device, const Font& font, int characterHeight);
    // font's character height in pixels (its request's, or its measures').
    static int CharacterHeight(const Font& font);
    void Clear() { fonts_.clear(); }

private:
    std::vector<std::unique_ptr<Font>> fonts_;
};

// The widest blank-separated word of the text (line feeds separate too).
int WidestWord(std::u16string_view text, const Font& font);
// The text with every blank-separated word wider than width cut at its end
// until it fits (its first character always stays); separators unchanged.
std::u16string CutWordsToWidth(std::u16string_view text, const Font& font, int width);
// The least character height a text of font may be drawn at and still be
// read: three quarters of the font's own.
int ReadableHeight(const Font& font);
