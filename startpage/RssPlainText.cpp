#include "startpage/RssPlainText.h"

#include "startpage/HtmlFragmentReader.h"
#include "startpage/PlainTextCollector.h"
#include "startpage/Rss2Item.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct Entity {
    const char16_t* name;
    char16_t value;
};

const char16_t* const kLatin1Names[] = {
    u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",   u"uml",    u"copy",   u"ordf",
    u"laquo",  u"not",    u"shy",    u"reg",    u"macr",   u"deg",    u"plusmn", u"sup2",   u"sup3",   u"acute",
    u"micro",  u"para",   u"middot", u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34",
    u"iquest", u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil", u"Egrave",
    u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",   u"ETH",    u"Ntilde", u"Ograve",
    u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",  u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",
    u"Yacute", u"THORN",  u"szlig",  u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",
    u"ccedil", u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",   u"eth",
    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide", u"oslash", u"ugrave", u"uacute",
    u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml"};
static_assert(sizeof kLatin1Names / sizeof kLatin1Names[0] == 95);

const Entity kBasicEntities[] = {{u"quot", 34}, {u"apos", 39}, {u"amp", 38},
                                 {u"lt", 60},   {u"gt", 62},   {u"nbsp", 32}};

// Longest reference looked at: a name or number up to ";" never runs longer,
// so a text of many "&" stays one linear pass.
constexpr size_t kMaxReference = 12;

// The entity names, sorted once, so that a text dense with references is not
// one scan of the whole table per reference.
bool LookupEntity(std::u16string_view name, char16_t& out) {
    using Named = std::pair<std::u16string_view, char16_t>;
    static const std::vector<Named> sorted = [] {
        std::vector<Named> all;
        for (const Entity& e : kBasicEntities)
            all.emplace_back(e.name, e.value);
        for (size_t i = 0; i < 95; ++i)
            all.emplace_back(kLatin1Names[i], char16_t(161 + i));
        std::sort(all.begin(), all.end());
        return all;
    }();
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                                     [](const Named& e, std::u16string_view n) { return e.first < n; });
    if (it == sorted.end() || it->first != name) return false;
    out = it->second;
    return true;
}

// The code point of "#65" or "#x41"; 0 when it names no character.
template <typename Char>
uint32_t NumberReference(std::basic_string_view<Char> body) {
    if (body.size() < 2 || body[0] != '#') return 0;
    size_t i = 1;
    int base = 10;
    if (body[1] == 'x' || body[1] == 'X') {
        base = 16;
        ++i;
    }
    if (i >= body.size()) return 0;
    uint32_t value = 0;
    for (; i < body.size(); ++i) {
        const Char c = body[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value * base + digit;
        if (value > 0x10FFFF) return 0;
    }
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    return value;
}

// Where the reference that begins at text[at] ("&") ends (its ";"), or npos
// when none begins there.
template <typename Char>
size_t ReferenceEnd(std::basic_string_view<Char> text, size_t at) {
    for (size_t i = at + 1; i < text.size() && i <= at + kMaxReference; ++i) {
        const Char c = text[i];
        if (c == ';') return i > at + 1 ? i : std::basic_string_view<Char>::npos;
        if (c == '&' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '<') break;
    }
    return std::basic_string_view<Char>::npos;
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Writes c as UTF-16 at out; how many units.
size_t PutUnits(char16_t* out, uint32_t c) {
    if (c <= 0xFFFF) {
        out[0] = char16_t(c);
        return 1;
    }
    out[0] = char16_t(0xD800 + ((c - 0x10000) >> 10));
    out[1] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}

class DescriptionVisitor : public HtmlFragmentReader::Visitor {
public:
    // ownLink: the item's address, whose anchor becomes "..."; none when null.
    explicit DescriptionVisitor(const std::u16string_view* ownLink) : ownLink_(ownLink) {}

    bool EnterElement(std::u16string_view name, const HtmlFragmentReader& reader) override {
        if (name == u"br") {
            collector_.LineBreak();
            return true;
        }
        std::u16string href;
        if (ownLink_ && name == u"a" && reader.Attribute(u"href", href) && href == *ownLink_) {
            collector_.Ellipsis();
            return false;
        }
        return true;
    }
    // Texts are decoded as they come: the pieces are joined by blanks and
    // line breaks, which end any reference, so no reference spans two.
    void Text(std::u16string_view text) override {
        collector_.TextFrom(text.size(), [text](char16_t* out) { return DecodeHtmlEntitiesTo(out, text); });
    }
    PlainTextCollector& Collector() { return collector_; }

private:
    const std::u16string_view* ownLink_;
    PlainTextCollector collector_;
};

size_t TrimmedLength(const char16_t* text, size_t n) {
    while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\n'))
        --n;
    return n;
}

CStringW Render(const CStringW& html, const std::u16string_view* ownLink) {
    DescriptionVisitor visitor(ownLink);
    HtmlFragmentReader(html.Units()).Visit(visitor);
    PlainTextCollector& collector = visitor.Collector();
    collector.TrimTrailing(u" \n");
    return collector.TakeResult();
}

// The XML reference at text[at] ("&") as one code point; 0 when none begins
// there (next is then untouched).
uint32_t XmlReference(std::string_view text, size_t at, size_t& next) {
    const size_t end = ReferenceEnd(text, at);
    if (end == std::string_view::npos) return 0;
    const std::string_view body = text.substr(at + 1, end - at - 1);
    uint32_t c = 0;
    if (body[0] == '#')
        c = NumberReference(body);
    else if (body == "lt")
        c = '<';
    else if (body == "gt")
        c = '>';
    else if (body == "amp")
        c = '&';
    else if (body == "quot")
        c = '"';
    else if (body == "apos")
        c = '\'';
    if (c != 0) next = end + 1;
    return c;
}

// White space as the XML reader collapses it.
bool IsXmlBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool InRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// One UTF-8 sequence at text[i] decoded; a broken one gives U+FFFD for its
// longest well-formed start (at least one byte), as the converters do.
uint32_t DecodeSequence(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80) return b0;
    int more;
    unsigned char low = 0x80, high = 0xBF;
    uint32_t c;
    if (InRange(b0, 0xC2, 0xDF)) {
        more = 1;
        c = b0 & 0x1F;
    } else if (InRange(b0, 0xE0, 0xEF)) {
        more = 2;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (InRange(b0, 0xF0, 0xF4)) {
        more = 3;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0xFFFD;
    }
    for (; more > 0; --more) {
        if (i >= text.size()) return 0xFFFD;
        const auto b = static_cast<unsigned char>(text[i]);
        if (!InRange(b, low, high)) return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
        ++i;
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

} // namespace

size_t Utf8ToUnits(char16_t* out, std::string_view utf8) {
    char16_t* q = out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            *q++ = b;
            ++i;
        } else {
            q += PutUnits(q, DecodeSequence(utf8, i));
        }
    }
    return size_t(q - out);
}

size_t XmlTextToUnits(char16_t* out, std::string_view text) {
    char16_t* q = out;
    bool blank = false;
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (IsXmlBlank(b)) {
            blank = q != out;
            ++i;
            continue;
        }
        if (blank) *q++ = u' ';
        blank = false;
        // Plain ASCII, the bulk of a channel, goes through the short loop.
        while (b < 0x80 && b != '&' && !IsXmlBlank(b)) {
            *q++ = b;
            if (++i == text.size()) break;
            b = static_cast<unsigned char>(text[i]);
        }
        if (i == text.size() || IsXmlBlank(b)) continue;
        if (b != '&') {
            q += PutUnits(q, DecodeSequence(text, i));
        } else if (const uint32_t c = XmlReference(text, i, i)) {
            q += PutUnits(q, c);
        } else {
            *q++ = u'&';
            ++i;
        }
    }
    return size_t(q - out);
}

size_t DecodeHtmlEntitiesTo(char16_t* out, std::u16string_view in) {
    char16_t* q = out;
    size_t i = 0;
    while (i < in.size()) {
        while (i < in.size() && in[i] != u'&')
            *q++ = in[i++];
        if (i == in.size()) break;
        const size_t end = ReferenceEnd(in, i);
        if (end == std::u16string_view::npos) {
            *q++ = u'&';
            ++i;
            continue;
        }
        const std::u16string_view body = in.substr(i + 1, end - i - 1);
        char16_t named = 0;
        if (body[0] == u'#') {
            const uint32_t c = NumberReference(body);
            if (c == 0) {
                *q++ = u'&';
                ++i;
                continue;
            }
            q += PutUnits(q, c);
        } else if (LookupEntity(body, named)) {
            *q++ = named;
        } else {
            q = std::copy(in.begin() + i, in.begin() + end + 1, q);
        }
        i = end + 1;
    }
    return size_t(q - out);
}

CStringW DecodeHtmlEntities(const CStringW& text) {
    std::u16string out(text.GetLength(), u'\0');
    const size_t n = TrimmedLength(out.data(), DecodeHtmlEntitiesTo(out.data(), text.Units()));
    CStringW result;
    result.SetText(out.data(), static_cast<unsigned>(n));
    return result;
}

std::string DecodeXmlReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        out.append(text.substr(i, amp == std::string_view::npos ? amp : amp - i));
        if (amp == std::string_view::npos) break;
        i = amp + 1;
        if (const uint32_t c = XmlReference(text, amp, i))
            AppendUtf8(out, c);
        else
            out += '&';
    }
    return out;
}

CStringW DescriptionToPlainText(const CStringW& html) {
    return Render(html, nullptr);
}

CStringW ItemDescriptionToPlainText(const Rss2Item& item) {
    const std::u16string_view link = item.link.Units();
    return Render(item.description, &link);
}
