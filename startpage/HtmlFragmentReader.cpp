/*
 * Walks an HTML fragment in one forward pass over a borrowed view. Visit alternates between the
 * text up to the next "<" and the markup there, handing condensed texts and element entries to the
 * visitor. ReadMarkup reads one tag or passes over a comment-like construct, advancing pos_.
 * Attribute parses the span saved in attributes_, so it answers only inside EnterElement.
 * SkipContent passes a refused element's content by counting same-named tags, and depth counts
 * only entered elements, capped at kMaxDepth.
 */
#include "startpage/HtmlFragmentReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsNameStart(char16_t c) {
    // Every unit from 0x80 up counts, so non-ASCII names are taken whole.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
}

bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Elements that never hold content: their entry opens no level.
bool IsVoid(std::u16string_view name) {
    static constexpr std::u16string_view kVoid[] = {u"br",  u"hr",   u"img",  u"meta", u"link",  u"input",
                                                    u"col", u"area", u"base", u"wbr",  u"param", u"source"};
    // Names of other lengths, most of them, are no void element.
    if (name.size() < 2 || name.size() > 6) return false;
    for (const std::u16string_view v : kVoid)
        if (name == v) return true;
    return false;
}

} // namespace

// Drops leading and trailing blanks and joins the words with single spaces, so "\n  a\t b "
// becomes "a b".
void HtmlFragmentReader::EmitText(Visitor& visitor, std::u16string_view raw) {
    std::u16string& text = text_;
    text.clear();
    size_t i = 0;
    while (i < raw.size()) {
        while (i < raw.size() && IsBlank(raw[i]))
            ++i;
        if (i == raw.size()) break;
        if (!text.empty()) text += u' ';
        const size_t word = i;
        while (i < raw.size() && !IsBlank(raw[i]))
            ++i;
        text.append(raw.substr(word, i - word));
    }
    if (!text.empty()) visitor.Text(text);
}

// Inlined into the reader's loop: a call costs about as much as a tag.
[[gnu::always_inline]] inline bool HtmlFragmentReader::ReadMarkup(Tag& tag, bool& isTag) {
    // rest starts at the "<", so scanning begins at index 1.
    const std::u16string_view rest = html_.substr(pos_);
    isTag = false;
    // Comments, declarations and processing instructions are passed over.
    if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) {
        static constexpr std::pair<std::u16string_view, std::u16string_view> kPassedOver[] = {
            {u"<!--", u"-->"}, {u"<![CDATA[", u"]]>"}, {u"<?", u"?>"}, {u"<!", u">"}};
        // "<!--" and "<![CDATA[" must be tried before the catch-all "<!", or a comment holding ">"
        // would end too early.
        for (const auto& [open, close] : kPassedOver) {
            if (rest.substr(0, open.size()) != open) continue;
            const size_t end = rest.find(close, open.size());
            // An unterminated comment or declaration is unreadable and stops the whole visit.
            if (end == std::u16string_view::npos) return false;
            // end is relative to rest, so pos_ lands just past the closing delimiter. isTag stays
            // false, so the caller reports nothing.
            pos_ += end + close.size();
            return true;
        }
    }
    size_t i = 1;
    tag = Tag();
    if (i < rest.size() && rest[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    // A "<" not followed by a name, as in "a < b", is unreadable markup.
    if (i >= rest.size() || !IsNameStart(rest[i])) return false;
    const size_t nameStart = i;
    while (i < rest.size() && IsNameChar(rest[i]))
        ++i;
    tag.name = rest.substr(nameStart, i - nameStart);
    const size_t attributesStart = i;
    // Attributes: name, optionally "=" and a quoted or bare value.
    while (true) {
        while (i < rest.size() && IsBlank(rest[i]))
            ++i;
        // A tag cut off by the end of the fragment is not read.
        if (i >= rest.size()) return false;
        if (rest[i] == u'>') break;
        // For "/>", pos_ moves past both units and the slash is kept out of the attribute span.
        if (rest[i] == u'/' && i + 1 < rest.size() && rest[i + 1] == u'>') {
            tag.selfClosing = true;
            tag.attributes = rest.substr(attributesStart, i - attributesStart);
            pos_ += i + 2;
            isTag = true;
            return true;
        }
        // A closing tag takes no attributes, and each attribute must start with a name: "</p
        // class=x>" fails.
        if (tag.closing || !IsNameStart(rest[i])) return false;
        while (i < rest.size() && IsNameChar(rest[i]))
            ++i;
        while (i < rest.size() && IsBlank(rest[i]))
            ++i;
        if (i < rest.size() && rest[i] == u'=') {
            ++i;
            while (i < rest.size() && IsBlank(rest[i]))
                ++i;
            if (i >= rest.size()) return false;
            if (rest[i] == u'"' || rest[i] == u'\'') {
                // A value runs to its matching quote, so a ">" inside quotes does not end the tag.
                const size_t end = rest.find(rest[i], i + 1);
                if (end == std::u16string_view::npos) return false;
                i = end + 1;
            } else {
                // A bare value ends at a blank or ">", leaving the ">" for the outer loop.
                while (i < rest.size() && !IsBlank(rest[i]) && rest[i] != u'>')
                    ++i;
            }
        }
    }
    // For "<a href=x>" the span is " href=x", leading blank included, and pos_ moves 10 units to
    // just past ">".
    tag.attributes = rest.substr(attributesStart, i - attributesStart);
    pos_ += i + 1;
    isTag = true;
    return true;
}

// The first attribute with exactly this name wins, case included. One written without "=" gives an
// empty value. Quotes need no check here, since ReadMarkup read this span only with each quote
// closed.
bool HtmlFragmentReader::Attribute(std::u16string_view name, std::u16string& value) const {
    std::u16string_view rest = attributes_;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && IsBlank(rest[i]))
            ++i;
        const size_t start = i;
        while (i < rest.size() && IsNameChar(rest[i]))
            ++i;
        if (i == start) return false;
        const std::u16string_view found = rest.substr(start, i - start);
        while (i < rest.size() && IsBlank(rest[i]))
            ++i;
        std::u16string_view found_value;
        if (i < rest.size() && rest[i] == u'=') {
            ++i;
            while (i < rest.size() && IsBlank(rest[i]))
                ++i;
            if (i < rest.size() && (rest[i] == u'"' || rest[i] == u'\'')) {
                const size_t end = rest.find(rest[i], i + 1);
                found_value = rest.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const size_t valueStart = i;
                while (i < rest.size() && !IsBlank(rest[i]))
                    ++i;
                found_value = rest.substr(valueStart, i - valueStart);
            }
        }
        if (found == name) {
            value.assign(found_value);
            return true;
        }
    }
    return false;
}

bool HtmlFragmentReader::SkipContent(std::u16string_view name) {
    // Starts with the refused element counted as open. In "x<b>y</b>z</b>", the count goes 1, 2,
    // 1, 0, and the skip ends after the last "</b>".
    int open = 1;
    while (open > 0) {
        const size_t lt = html_.find(u'<', pos_);
        // An element left open to the end swallows the rest of the fragment without failing.
        if (lt == std::u16string_view::npos) {
            pos_ = html_.size();
            return true;
        }
        pos_ = lt;
        Tag tag;
        bool isTag = false;
        if (!ReadMarkup(tag, isTag)) return false;
        if (!isTag || tag.name != name || tag.selfClosing) continue;
        open += tag.closing ? -1 : 1;
    }
    return true;
}

size_t HtmlFragmentReader::TextEnd() const {
    const char16_t* units = html_.data();
    size_t i = pos_;
#if defined(__SSE2__)
    // Eight units at a time: texts run long between tags.
    const __m128i open = _mm_set1_epi16(u'<');
    // The movemask yields two bits per 16-bit unit, so the lowest set bit halved is the unit's
    // index: bits 6 and 7 give unit 3.
    for (; i + 8 <= html_.size(); i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, open)));
        if (found != 0) return i + size_t(__builtin_ctz(found)) / 2;
    }
#endif
    for (; i < html_.size(); ++i)
        if (units[i] == u'<') return i;
    return html_.size();
}

// Returns a view into html_ when the text already has the form EmitText would build, saving a
// copy. An empty result means the text was all blanks or needs condensing, and the caller then
// runs EmitText.
std::u16string_view HtmlFragmentReader::CondensedInPlace(size_t end) const {
    // A blank that makes a text need condensing: not a space, or after another.
    const auto extra = [this](size_t i) {
        return IsBlank(html_[i]) && (html_[i] != u' ' || (i > pos_ && IsBlank(html_[i - 1])));
    };
    // Blanks at either end are dropped anyway: the text needs condensing
    // only when some lie between its words.
    size_t first = pos_;
    while (first < end && IsBlank(html_[first]))
        ++first;
    size_t last = end;
    while (last > first && IsBlank(html_[last - 1]))
        --last;
    for (size_t i = first; i < last; ++i)
        if (html_[i] <= u' ' && extra(i)) return {};
    return html_.substr(first, last - first);
}

bool HtmlFragmentReader::Visit(Visitor& visitor) {
    int depth = 0;
    while (pos_ < html_.size()) {
        const size_t end = TextEnd();
        const std::u16string_view raw = html_.substr(pos_, end - pos_);
        if (!raw.empty() && !visitor.RawText(raw)) {
            const std::u16string_view condensed = CondensedInPlace(end);
            if (!condensed.empty())
                visitor.Text(condensed);
            else
                EmitText(visitor, raw);
        }
        if (end == html_.size()) break;
        pos_ = end;
        Tag tag;
        bool isTag = false;
        if (!ReadMarkup(tag, isTag)) return false;
        if (!isTag) continue;
        // Closing tags never have to match: a stray "</p>" at depth zero changes nothing.
        if (tag.closing) {
            if (depth > 0) --depth;
            continue;
        }
        // The span is visible to Attribute only while EnterElement runs.
        attributes_ = tag.attributes;
        const bool enter = visitor.EnterElement(tag.name, *this);
        attributes_ = {};
        // Void and self-closing elements open no level and have no content to skip, whatever the
        // visitor answered.
        if (tag.selfClosing || IsVoid(tag.name)) continue;
        if (!enter) {
            if (!SkipContent(tag.name)) return false;
            continue;
        }
        // The 257th nested open element stops the visit.
        if (++depth > kMaxDepth) return false;
    }
    return true;
}
