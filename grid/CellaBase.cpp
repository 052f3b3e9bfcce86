#include "grid/CellaBase.h"

#include "core/CharClass.h"
#include "platform/Canvas.h"
#include "platform/FittedFonts.h"

#include <algorithm>

#include <string_view>

namespace {

const char16_t kEllipsis[] = u"...";

CStringW FromView(std::u16string_view s) {
    CStringW out;
    out.SetText(s.data(), unsigned(s.size()));
    return out;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Units of the character starting at i: a surrogate pair is one character.
size_t CharLength(std::u16string_view s, size_t i) {
    return IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1]) ? 2 : 1;
}

// Units of the character ending at end (exclusive).
size_t LastCharLength(std::u16string_view s, size_t end) {
    return end >= 2 && IsLowSurrogate(s[end - 1]) && IsHighSurrogate(s[end - 2]) ? 2 : 1;
}

} // namespace

int CellaBase::CountWrappedLines(Canvas& /*dc*/) {
    const unsigned savedStart = wrapStart_;
    wrapStart_ = 0;
    int count = 0;
    CStringW line;
    while (NextWrappedLine(line))
        ++count;
    wrapStart_ = savedStart;
    return count >= 2 ? count : 0;
}

void CellaBase::Paint(Canvas& dc) {
    if (border) DrawBorder(dc);
    DrawContent(dc);
}

void CellaBase::DrawBorder(Canvas& /*dc*/) {}

void CellaBase::DrawContent(Canvas& /*dc*/) {}

// The remaining text gives up its front line:
// - nothing when it is empty or the usable width (width - 2) is 0 or less;
// - all of it when it holds no line feed and its width fits the usable width;
// - otherwise characters are taken while their total width stays below the
//   usable width (none fitting: no line); a line feed ends the line and is
//   dropped; when a character no longer fits the line ends after the last
//   character that is no letter or digit (a blank, punctuation, a hyphen)
//   or, without one, before the character that did not fit.
bool CellaBase::NextWrappedLine(CStringW& line) {
    line.Clear();
    const std::u16string_view all = text_.Units();
    if (!font_ || wrapStart_ >= all.size()) return false;
    const int usable = rect.Width() - 2;
    if (usable <= 0) return false;
    const std::u16string_view s = all.substr(wrapStart_);

    if (s.find(u'\n') == std::u16string_view::npos && font_->TextWidth(s) <= usable) {
        line = FromView(s);
        wrapStart_ = unsigned(all.size());
        return true;
    }

    int width = 0;
    size_t i = 0;
    size_t breakAfter = 0; // 0: no break point yet
    while (i < s.size()) {
        if (s[i] == u'\n') {
            line = FromView(s.substr(0, i));
            wrapStart_ += unsigned(i + 1);
            return true;
        }
        const size_t n = CharLength(s, i);
        const int w = font_->TextWidth(s.substr(i, n));
        if (width + w >= usable) {
            if (wholeWords && breakAfter == 0) {
                // A word wider than the cell stays whole on its own line.
                size_t end = i;
                while (end < s.size() && s[end] != u' ' && s[end] != u'\n')
                    ++end;
                line = FromView(s.substr(0, end));
                wrapStart_ += unsigned(end < s.size() ? end + 1 : end);
                return true;
            }
            if (i == 0) return false;
            break;
        }
        width += w;
        if (n == 1 && (wholeWords ? s[i] == u' ' : !IsLetterOrDigitW(s[i]))) breakAfter = i + 1;
        i += n;
    }
    const size_t end = i >= s.size() ? s.size() : (breakAfter > 0 ? breakAfter : i);
    line = FromView(s.substr(0, end));
    wrapStart_ += unsigned(end);
    return true;
}

CStringW CellaBase::FitWithEllipsis(const CStringW& text, int left, int right) const {
    const std::u16string_view s = text.Units();
    const int space = right - left;
    if (!font_ || s.empty() || font_->TextWidth(s) <= space) return text;

    // Estimate the longest front that fits from the characters' widths, then
    // check whole texts from there down (long texts stay linear).
    const int ellipsis = font_->TextWidth(kEllipsis);
    size_t n = 0;
    int width = 0;
    while (n < s.size()) {
        const size_t len = CharLength(s, n);
        width += font_->TextWidth(s.substr(n, len));
        if (width + ellipsis > space) break;
        n += len;
    }
    if (n < s.size()) n += CharLength(s, n);
    if (n >= s.size()) n = s.size() - LastCharLength(s, s.size());
    while (n > 0) {
        std::u16string candidate(s.substr(0, n));
        candidate += kEllipsis;
        if (font_->TextWidth(candidate) <= space) return CStringW(candidate.c_str());
        n -= LastCharLength(s, n);
    }
    return CStringW(kEllipsis);
}

const Font& CellaBase::FontForLine(std::u16string_view line, int space, Canvas& dc) const {
    FittedFonts* fitted = FittingFonts();
    if (!fitted || line.empty()) return *font_;
    const Font& smaller = fitted->ForWidth(dc, *font_, line, space);
    const bool figure = dataType.Type == FieldTypeInfo::kNumber || dataType.Type == FieldTypeInfo::kAmount ||
                        dataType.Type == FieldTypeInfo::kDate || dataType.Type == FieldTypeInfo::kTime;
    if (figure || &smaller == font_) return smaller;
    const int own = FittedFonts::CharacterHeight(*font_);
    const int least = own - own / 4;
    return FittedFonts::CharacterHeight(smaller) >= least ? smaller : fitted->AtHeight(dc, *font_, least);
}

int CellaBase::SelectWholeWordsFont(Canvas& dc, int maxLines) {
    FittedFonts* fitted = FittingFonts();
    const Font* own = font_;
    if (!fitted || !own || !text_.HasText()) return lineHeight;
    const int usable = rect.Width() - 2;
    const int ownHeight = FittedFonts::CharacterHeight(*own);
    // A title is never drawn below a readable size; a word still too wide is
    // cut at its end when its line is drawn.
    const int least = ReadableHeight(*own);
    int height = ownHeight;
    for (;;) {
        const int widest = WidestWord(text_.Units(), *font_);
        const unsigned savedStart = wrapStart_;
        wrapStart_ = 0;
        int count = 0;
        CStringW line;
        while (count <= maxLines && NextWrappedLine(line))
            ++count;
        wrapStart_ = savedStart;
        if ((widest < usable && count <= maxLines) || height <= least || usable <= 1)
            return std::max(1, lineHeight * height / std::max(ownHeight, 1));
        // Too wide a word shrinks in proportion; too many lines in tenths.
        int next = height - std::max(1, height / 10);
        if (widest >= usable) next = std::min(next, int(int64_t(height) * (usable - 1) / widest));
        height = std::max(least, std::min(height - 1, next));
        font_ = &fitted->AtHeight(dc, *own, height);
    }
}

void CellaBase::DrawTextLine(const CStringW& line, int y, Canvas& dc) const {
    if (!font_ || !line.HasText()) return;
    const Font& font = FontForLine(line.Units(), rect.Width() - 3, dc);
    // A smaller size keeps the line's baseline.
    y += font_->Metrics().ascent - font.Metrics().ascent;
    const int width = font.TextWidth(line.Units());
    int x;
    switch (alignment) {
    case kRight:
        // A text still wider than the cell shows its start, not its end.
        x = width > rect.Width() - 3 ? rect.left + 2 : rect.right - width - 2;
        break;
    case kCentre:
        x = (rect.left + rect.right) / 2 - width / 2;
        break;
    default:
        x = rect.left + 2;
        break;
    }
    dc.PushClip(rect);
    dc.DrawText(x, y, line.Units(), font, textColour_);
    dc.PopClip();
}

// The line must fit between a 2-pixel left margin and the frame's right line.
void CellaBase::DrawTextLineFitted(const CStringW& line, int y, Canvas& dc) const {
    if (!font_ || rect.Width() <= 0) return;
    const int space = rect.Width() - 3;
    std::u16string_view s = line.Units();
    // A title's size was chosen for all its lines at once: a line it still
    // does not fit is cut at its end.
    const Font& font = wholeWords ? *font_ : FontForLine(s, space, dc);
    y += font_->Metrics().ascent - font.Metrics().ascent;
    // Cut with a running estimate, then exactly: long texts stay linear.
    int estimate = font.TextWidth(s);
    // A text keeps its start; a figure fits whole by now.
    bool cutEnd = true;
    while (!s.empty() && estimate > space) {
        if (cutEnd) {
            const size_t n = LastCharLength(s, s.size());
            estimate -= font.TextWidth(s.substr(s.size() - n));
            s.remove_suffix(n);
        } else {
            const size_t n = CharLength(s, 0);
            estimate -= font.TextWidth(s.substr(0, n));
            s.remove_prefix(n);
        }
        if (alignment == kCentre && !wholeWords) cutEnd = !cutEnd;
        if (estimate <= space) estimate = font.TextWidth(s);
    }
    if (s.empty()) return;
    const int width = font.TextWidth(s);
    int x;
    switch (alignment) {
    case kRight:
        x = rect.right - width - 1;
        break;
    case kCentre:
        x = (rect.left + rect.right) / 2 - width / 2 - 1;
        break;
    default:
        x = rect.left + 2;
        break;
    }
    dc.DrawText(x, y, s, font, textColour_);
}

void CellaBase::ConvertTextToDisplay(int language) {
    CStringW shown = text_;
    if (dataType.FormatForDisplay(shown, format, language)) SetText(shown);
}

bool CellaBase::IsNegativeNumber() const {
    if (dataType.Type != FieldTypeInfo::kNumber && dataType.Type != FieldTypeInfo::kAmount) return false;
    return text_.HasText() && text_.GetAt(0) == u'-';
}
