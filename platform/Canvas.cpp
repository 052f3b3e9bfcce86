/*
 * Helpers for a Canvas and for text layout. DrawFocusRect draws a dotted outline,
 * FitLineWithEllipsis shortens a line to fit a width, and MeasureWrappedTextHeight counts wrapped
 * lines and multiplies them by the font's line height. GetPageGeometry fills in only the two
 * resolutions. One process-wide screen Canvas pointer is read by CurrentScreenCanvas and replaced
 * by InstallScreenCanvas, which hands back the previous pointer so a caller can put it back.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// Null until InstallScreenCanvas is called, so CurrentScreenCanvas can return null.
Canvas* g_screenCanvas = nullptr;

bool IsLineFeed(char16_t c) {
    return c == u'\n' || c == u'\r';
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Lines of one paragraph (no line feed in it) broken greedily at blanks; a
// word wider than the width stands alone and is not split. Widths add up
// word by word, so a long text costs one pass.
int64_t CountParagraphLines(std::u16string_view paragraph, const Font& font, int width) {
    // Starts at one, so an empty or all-blank paragraph still takes one line.
    int64_t lines = 1;
    int64_t used = 0;
    bool lineHasWord = false;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t blankEnd = i;
        while (blankEnd < paragraph.size() && IsBlank(paragraph[blankEnd]))
            ++blankEnd;
        size_t wordEnd = blankEnd;
        while (wordEnd < paragraph.size() && !IsBlank(paragraph[wordEnd]))
            ++wordEnd;
        if (wordEnd == blankEnd) break; // trailing blanks take no line
        // Blanks before a line's first word take no width, whether at the paragraph start or
        // before a word that moved down.
        const int64_t blanks = lineHasWord ? font.TextWidth(paragraph.substr(i, blankEnd - i)) : 0;
        const int64_t word = font.TextWidth(paragraph.substr(blankEnd, wordEnd - blankEnd));
        // With a width of zero or less, every word after the first starts a new line. Example:
        // width 100, words of 60 and 50 with a blank of 5: 60+5+50=115 > 100, so there are 2 lines
        // and used becomes 50.
        if (lineHasWord && (width <= 0 || used + blanks + word > width)) {
            ++lines;
            used = word;
        } else {
            used += blanks + word;
        }
        lineHasWord = true;
        i = wordEnd;
    }
    return lines;
}

} // namespace

void Canvas::DrawFocusRect(const PixelRect& rect, Colour colour) {
    if (rect.IsEmpty()) return;
    const Pen pen(colour, Pen::kDotted);
    // right and bottom are exclusive, so the outline runs on the last pixel inside the rectangle.
    const int r = rect.right - 1;
    const int b = rect.bottom - 1;
    DrawLine(rect.left, rect.top, r, rect.top, pen);
    DrawLine(r, rect.top, r, b, pen);
    DrawLine(r, b, rect.left, b, pen);
    DrawLine(rect.left, b, rect.left, rect.top, pen);
}

std::u16string FitLineWithEllipsis(std::u16string_view text, const Font& font, int width) {
    // When even "..." is wider than the width, the search ends at 0 and the result is "..." alone.
    if (font.TextWidth(text) <= width) return std::u16string(text);
    const std::u16string_view ellipsis = u"...";
    // The longest start of the text that fits with the ellipsis, found by halving.
    size_t low = 0;
    size_t high = text.size();
    std::u16string candidate;
    while (low < high) {
        // Rounding up makes low = mid always move forward; with 10 characters the first try is 5.
        const size_t mid = (low + high + 1) / 2;
        candidate.assign(text.substr(0, mid));
        candidate += ellipsis;
        if (font.TextWidth(candidate) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // A high surrogate left at the end would split a pair, so it is dropped too.
    if (low > 0 && text[low - 1] >= 0xD800 && text[low - 1] < 0xDC00) --low;
    return std::u16string(text.substr(0, low)) + std::u16string(ellipsis);
}

PageGeometry Canvas::GetPageGeometry() const {
    PageGeometry page;
    page.dpiX = DpiX();
    page.dpiY = DpiY();
    return page;
}

int Canvas::MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width) {
    if (text.empty()) return 0;
    int64_t lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsLineFeed(text[end]))
            ++end;
        lines += CountParagraphLines(text.substr(start, end - start), font, width);
        if (end >= text.size()) break;
        // CR LF and LF CR end one line.
        size_t next = end + 1;
        // A line feed after a different one is part of the same break, but two equal ones are two
        // breaks: "a\r\nb" gives 2 lines and "a\n\nb" gives 3.
        if (next < text.size() && IsLineFeed(text[next]) && text[next] != text[end]) ++next;
        start = next;
        // A text ending in a line feed adds no empty last line, so "a\n" is one line.
        if (start == text.size()) break;
    }
    // A negative font height counts as 0, and the product is clamped to INT_MAX.
    const int64_t height = lines * std::max(0, font.Metrics().height);
    return int(std::min<int64_t>(height, INT_MAX));
}

Canvas* CurrentScreenCanvas() {
    return g_screenCanvas;
}

// The caller keeps the previous canvas to reinstall it later.
Canvas* InstallScreenCanvas(Canvas* canvas) {
    Canvas* previous = g_screenCanvas;
    g_screenCanvas = canvas;
    return previous;
}
