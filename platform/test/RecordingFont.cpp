/*
 * Derives a font's metrics from its requested height alone and measures text as one fixed width
 * per code point.
 */
#include "platform/test/RecordingFont.h"

#include <algorithm>

namespace {

// A negative height is taken as the character height. A positive one is the cell height, and 4/5
// of it is the character height, at least 1. Zero gives 13.
int CharacterHeight(int height) {
    if (height < 0) return -height;
    if (height > 0) return std::max(1, height * 4 / 5);
    return 13;
}

} // namespace

RecordingFont::RecordingFont(const FontRequest& request) : Font(request) {
    // For height 20, c is 16: internal leading 4, height 20, descent 4, ascent 16, external
    // leading 2, and width 8, or 9 at weight 600 and up.
    const int c = CharacterHeight(request.height);
    TextMetrics m;
    m.internalLeading = c / 4;
    m.height = c + m.internalLeading;
    m.descent = m.height / 5;
    m.ascent = m.height - m.descent;
    m.externalLeading = c / 8;
    charWidth_ = std::max(1, c / 2 + (request.weight >= 600 ? 1 : 0));
    m.averageCharWidth = charWidth_;
    m.maxCharWidth = charWidth_;
    SetMetrics(m);
}

int RecordingFont::TextWidth(std::u16string_view text) const {
    return CountCodePoints(text) * charWidth_;
}

int CountCodePoints(std::u16string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate followed by a low one counts once, and a lone surrogate counts as one.
        // A letter followed by a surrogate pair has 2 code points, so at width 8 it measures 16.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        ++count;
    }
    return count;
}
