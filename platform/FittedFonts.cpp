/*
 * FittedFonts finds a smaller size of a font so that a text fits a width (ForWidth) or a wrapped
 * rectangle (ForWrapped). Both make a first guess in proportion to the overflow and then step
 * down, asking AtHeight for each size. AtHeight keeps every font it makes in fonts_, found again
 * by its whole request. A returned reference stays valid only until fonts_ is cleared, either by
 * Clear or when a new size would go past kMaxFonts. The free helpers measure or cut single words
 * and give a readable lower bound for the height.
 */
#include "platform/FittedFonts.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace {

// A handful of sizes serve a view or a printout; more are made again.
constexpr size_t kMaxFonts = 64;

// Only these four ASCII blanks separate words, so other Unicode spaces stay inside a word.
bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

// Skips each run of separators, then measures the run of non-separators after it on its own. Empty
// or all-blank text gives 0.
int WidestWord(std::u16string_view text, const Font& font) {
    int widest = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSeparator(text[i]))
            ++i;
        size_t end = i;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        // Each word is measured alone, so the spacing around the blanks never adds to the result.
        if (end > i) widest = std::max(widest, font.TextWidth(text.substr(i, end - i)));
        i = end;
    }
    return widest;
}

// Separators are copied one by one. Each word loses its last unit, or its last surrogate pair, and
// is measured again until it fits or one unit is left.
std::u16string CutWordsToWidth(std::u16string_view text, const Font& font, int width) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        std::u16string_view word = text.substr(i, end - i);
        // Example: with width 10, "abc" measures 15, so "c" goes; "ab" measures 10 and is kept.
        while (word.size() > 1 && font.TextWidth(word) > width) {
            // A surrogate pair goes as one character.
            const bool pair = word.size() >= 2 && word.back() >= 0xDC00 && word.back() <= 0xDFFF &&
                              word[word.size() - 2] >= 0xD800 && word[word.size() - 2] <= 0xDBFF;
            // Removes two units when a surrogate pair ends the word and more than two units
            // remain; otherwise removes one.
            word.remove_suffix(pair && word.size() > 2 ? 2 : 1);
        }
        out += word;
        i = end;
    }
    return out;
}

// Integer three quarters, rounded up: a height of 13 gives 13 - 3 = 10, and the result is never
// below 1.
int ReadableHeight(const Font& font) {
    const int own = FittedFonts::CharacterHeight(font);
    return std::max(1, own - own / 4);
}

// A negative requested height already is the character height. A zero or positive one is read from
// the measures as the cell height less the internal leading.
int FittedFonts::CharacterHeight(const Font& font) {
    const int height = font.Request().height;
    if (height < 0) return -height;
    const TextMetrics& m = font.Metrics();
    return std::max(1, m.height - m.internalLeading);
}

// The copied request gets a negative height so that it asks for a character height, and its
// equality then finds the size again. A device that fails to make the font gets the caller's own
// font back, which is not cached.
const Font& FittedFonts::AtHeight(Canvas& device, const Font& font, int characterHeight) {
    FontRequest request = font.Request();
    request.height = -std::max(1, characterHeight);
    for (const auto& made : fonts_)
        if (made->Request() == request) return *made;
    std::unique_ptr<Font> made = device.CreateFont(request);
    if (!made) return font;
    // Clearing everything, rather than one entry, leaves any reference handed out earlier
    // dangling.
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    fonts_.push_back(std::move(made));
    return *fonts_.back();
}

const Font& FittedFonts::ForWidth(Canvas& device, const Font& font, std::u16string_view text, int width) {
    int needed = font.TextWidth(text);
    // Empty text or a width of zero or less cannot be helped by shrinking, so the font is returned
    // as it is.
    if (needed <= width || text.empty() || width <= 0) return font;
    int height = CharacterHeight(font);
    // Widths grow with the size: start from the proportional size, then step
    // down until the rounding of the smaller glyphs lets it fit.
    height = std::min(height - 1, int(int64_t(height) * width / needed));
    // Example: height 20, text 300 wide, width 200 gives min(19, 20*200/300) = 13. If 13 still
    // measures 210, the next size is min(12, 13*200/210) = 12. The products are taken in 64 bits.
    for (;;) {
        height = std::max(height, 1);
        const Font& smaller = AtHeight(device, font, height);
        needed = smaller.TextWidth(text);
        // The loop also ends at height 1, or when AtHeight fell back to the original font, because
        // neither can get smaller.
        if (needed <= width || height == 1 || &smaller == &font) return smaller;
        height = std::min(height - 1, int(int64_t(height) * width / needed));
    }
}

// A font fits when its widest word fits the width and the device's wrapped height fits the height.
// The floor is leastHeight clamped to 1 to the font's own size, so a floor at or above that size
// returns the font unchanged.
const Font& FittedFonts::ForWrapped(Canvas& device, const Font& font, std::u16string_view text, int width,
                                    int height, int leastHeight) {
    if (text.empty() || width <= 0 || height <= 0) return font;
    const auto fits = [&](const Font& candidate) {
        return WidestWord(text, candidate) <= width &&
               device.MeasureWrappedTextHeight(text, candidate, width) <= height;
    };
    if (fits(font)) return font;
    int size = CharacterHeight(font);
    const int least = std::clamp(leastHeight, 1, size);
    if (least == size) return font;
    const int widest = WidestWord(text, font);
    // The first guess is proportional only when a word is too wide; otherwise it is one pixel
    // less.
    size = std::min(size - 1, widest > width ? int(int64_t(size) * width / widest) : size);
    for (;;) {
        size = std::max(size, least);
        const Font& smaller = AtHeight(device, font, size);
        // At the floor, the smaller font is returned even when it does not fit.
        if (size == least || &smaller == &font || fits(smaller)) return smaller;
        // Lines that do not fit shrink in tenths; a word too wide in proportion.
        const int word = WidestWord(text, smaller);
        // Example: at size 30 with words that fit, the next size is 27. When the widest word is
        // 400 for a width of 300, it is min(27, 22) = 22.
        size =
            std::min(size - std::max(1, size / 10), word > width ? int(int64_t(size) * width / word) : size);
    }
}
