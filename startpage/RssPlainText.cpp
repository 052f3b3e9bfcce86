#include "startpage/RssPlainText.h"

#include "startpage/HtmlFragmentReader.h"
#include "startpage/PlainTextCollector.h"
#include "startpage/Rss2Item.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The entity names in an open-addressed table keyed by the name's letters
// packed into a number, so that a text dense with references costs one probe
// or two per reference.
class EntityTable {
public:
    // No name in the table is longer.
    static constexpr size_t kLongestName = 6;

    EntityTable() {
        for (const Entity& e : kBasicEntities)
            Add(e.name, e.value);
        for (size_t i = 0; i < 95; ++i)
            Add(kLatin1Names[i], char16_t(161 + i));
    }
    // The key of a name of 1 to kLongestName ASCII characters; 0 when
    // it is no such name (and so in no table).
    static uint64_t Key(std::u16string_view name) {
        if (name.empty() || name.size() > kLongestName) return 0;
        uint64_t key = 0;
        for (size_t i = 0; i < name.size(); ++i) {
            const auto c = static_cast<uint32_t>(name[i]);
            if (c == 0 || c >= 0x80) return 0;
            key |= uint64_t(c) << (8 * i);
        }
        return key;
    }
    bool Find(uint64_t key, char16_t& out) const {
        if (key == 0) return false;
        for (size_t slot = Slot(key);; slot = (slot + 1) % kSlots) {
            if (slots_[slot].key == key) {
                out = slots_[slot].value;
                return true;
            }
            if (slots_[slot].key == 0) return false;
        }
    }

private:
    static constexpr size_t kSlots = 512;
    struct Entry {
        uint64_t key = 0;
        char16_t value = 0;
    };
    static size_t Slot(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 55); }
    void Add(std::u16string_view name, char16_t value) {
        const uint64_t key = Key(name);
        size_t slot = Slot(key);
        while (slots_[slot].key != 0)
            slot = (slot + 1) % kSlots;
        slots_[slot] = {key, value};
    }
    Entry slots_[kSlots];
};

// The code point of the number reference at text[at] ("&#65;" or "&#x41;",
// its ";" at most kMaxReference units after the "&"), end set to its ";";
// 0 when none that names a character begins there.
template <typename Char>
uint32_t NumberReferenceAt(std::basic_string_view<Char> text, size_t at, size_t& end) {
    const size_t last = std::min(text.size(), at + kMaxReference + 1);
    size_t i = at + 2;
    uint32_t base = 10;
    if (i < last && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    const size_t digits = i;
    uint32_t value = 0;
    for (; i < last; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        uint32_t digit;
        if (c - '0' < 10)
            digit = c - '0';
        else if (base == 16 && (c | 0x20) - 'a' < 6)
            digit = (c | 0x20) - 'a' + 10;
        else
            break;
        value = value * base + digit;
        if (value > 0x10FFFF) return 0;
    }
    if (i == digits || i == last || text[i] != ';') return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    end = i;
    return value;
}

// The character of the entity named at text[at] ("&eacute;"), end set to
// its ";"; false when no name of the table and ";" begin there. The name is
// read as the key it is looked up by, in one pass. Inlined into the loop
// of every text, as are DecodeHtmlReference and XmlReference: a call there
// costs as much as a reference.
[[gnu::always_inline]] inline bool NamedReferenceAt(std::u16string_view text, size_t at, size_t& end, char16_t& out) {
    static const EntityTable table;
    const size_t last = std::min(text.size(), at + 2 + EntityTable::kLongestName);
    uint64_t key = 0;
    size_t i = at + 1;
    for (; i < last && text[i] != u';'; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        if (c == 0 || c >= 0x80) return false;
        key |= uint64_t(c) << (8 * (i - at - 1));
    }
    if (i == at + 1 || i == last || !table.Find(key, out)) return false;
    end = i;
    return true;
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

// The HTML reference at in[i] ("&") decoded to q, or the "&" when none
// begins there; i and q move past what was read and written. What follows
// an "&" that names nothing is read on as text, so an unknown name stays.
[[gnu::always_inline]] inline void DecodeHtmlReference(std::u16string_view in, size_t& i, char16_t*& q) {
    size_t end = 0;
    if (i + 1 < in.size() && in[i + 1] == u'#') {
        if (const uint32_t c = NumberReferenceAt(in, i, end)) {
            q += PutUnits(q, c);
            i = end + 1;
            return;
        }
    } else if (char16_t named = 0; NamedReferenceAt(in, i, end, named)) {
        *q++ = named;
        i = end + 1;
        return;
    }
    *q++ = u'&';
    ++i;
}

// White space as the markup reader condenses it.
bool IsMarkupBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A text of markup written to out (room for text.size() units) as the
// markup reader condenses it (white space at the ends dropped, each run
// inside one blank) with its references decoded as by DecodeHtmlEntitiesTo,
// in one pass: no reference spans a blank. How many units it wrote.
size_t MarkupTextTo(char16_t* out, std::u16string_view text) {
    const size_t n = text.size();
    char16_t* q = out;
    size_t i = 0;
    while (i < n && IsMarkupBlank(text[i]))
        ++i;
    while (i < n) {
        const char16_t c = text[i];
        if (c > u'&' || (c > u' ' && c != u'&')) {
            *q++ = c;
            ++i;
        } else if (c == u'&') {
            DecodeHtmlReference(text, i, q);
        } else if (IsMarkupBlank(c)) {
            while (++i < n && IsMarkupBlank(text[i])) {
            }
            if (i < n) *q++ = u' ';
        } else {
            *q++ = c;
            ++i;
        }
    }
    return size_t(q - out);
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
        if (ownLink_ && name == u"a") {
            std::u16string href;
            if (reader.Attribute(u"href", href) && href == *ownLink_) {
                collector_.Ellipsis();
                return false;
            }
        }
        return true;
    }
    // Texts are decoded as they come: the pieces are joined by blanks and
    // line breaks, which end any reference, so no reference spans two.
    void Text(std::u16string_view text) override {
        collector_.TextFrom(text.size(), [text](char16_t* out) { return DecodeHtmlEntitiesTo(out, text); });
    }
    // A text is condensed and decoded in one pass.
    bool RawText(std::u16string_view raw) override {
        collector_.TextFrom(raw.size(), [raw](char16_t* out) { return MarkupTextTo(out, raw); });
        return true;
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
// there (next is then untouched). The five names are matched as they stand.
[[gnu::always_inline]] inline uint32_t XmlReference(std::string_view text, size_t at, size_t& next) {
    const char* p = text.data() + at + 1;
    const size_t left = text.size() - at - 1;
    // Whether the name and ";" follow the "&"; then next is past them.
    const auto named = [&](std::string_view name, uint32_t c) -> uint32_t {
        if (left < name.size()) return 0;
        for (size_t k = 1; k < name.size(); ++k)
            if (p[k] != name[k]) return 0;
        next = at + 1 + name.size();
        return c;
    };
    switch (left == 0 ? '\0' : p[0]) {
    case 'l':
        return named("lt;", '<');
    case 'g':
        return named("gt;", '>');
    case 'q':
        return named("quot;", '"');
    case 'a':
        if (left >= 2 && p[1] == 'm') return named("amp;", '&');
        return named("apos;", '\'');
    case '#': {
        size_t end = 0;
        const uint32_t c = NumberReferenceAt(text, at, end);
        if (c != 0) next = end + 1;
        return c;
    }
    default:
        return 0;
    }
}

// What a byte of a text node asks of XmlTextToUnits.
enum XmlByteKind : unsigned char { kPlainByte, kBlankByte, kAmpersandByte, kMultiByte };

struct XmlByteKinds {
    constexpr XmlByteKinds() {
        for (int b = 0x80; b < 0x100; ++b)
            kind[b] = kMultiByte;
        // White space as the XML reader collapses it.
        for (const char c : {' ', '\t', '\n', '\r', '\v', '\f'})
            kind[static_cast<unsigned char>(c)] = kBlankByte;
        kind['&'] = kAmpersandByte;
    }
    XmlByteKind kind[256] = {};
};
constexpr XmlByteKinds kXmlByteKinds;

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

// The bytes of text[at, at + 64) that XmlTextToUnits must look at more
// closely, one bit each: below 0x20 or above 0x7F, "&", and a space before
// another byte up to 0x20 or before the end. The rest are copied as they are.
uint64_t SpecialBytes(const char* text, size_t available) {
    constexpr size_t kBlock = 64;
#if defined(__SSE2__)
    // Each sixteen bytes compared with the sixteen after their first.
    const auto mask16 = [](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        // Signed: bytes above 0x7F compare below 0x20.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('&'))),
            _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmplt_epi8(next, _mm_set1_epi8(0x21))));
        return uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(special)));
    };
    const auto mask64 = [&mask16](const char* at) {
        return mask16(at) | mask16(at + 16) << 16 | mask16(at + 32) << 32 | mask16(at + 48) << 48;
    };
    if (available > kBlock) return mask64(text);
    // The last bytes, blanks after them: a space at the end is one to drop.
    char padded[kBlock + 16];
    std::memcpy(padded, text, available);
    std::memset(padded + available, ' ', sizeof padded - available);
    const uint64_t special = mask64(padded);
    return available == kBlock ? special : special & ((uint64_t(1) << available) - 1);
#else
    uint64_t special = 0;
    for (size_t k = 0; k < kBlock && k < available; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        const auto next = k + 1 < available ? static_cast<unsigned char>(text[k + 1]) : ' ';
        if (b < 0x20 || b > 0x7F || b == '&' || (b == ' ' && (next <= 0x20 || next > 0x7F)))
            special |= uint64_t(1) << k;
    }
    return special;
#endif
}

// The length bytes at from written to q as units, and q moved past them.
// readable bytes may be read at from, and as many units stored at q: the
// copy goes sixteen at a time while sixteen may be.
void WidenTo(char16_t*& q, const char* from, size_t length, size_t readable) {
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k < length && k + 16 <= readable; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + k), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + k + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; k < length; ++k)
        q[k] = static_cast<unsigned char>(from[k]);
    q += length;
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
    const auto kind = [text](size_t i) { return kXmlByteKinds.kind[static_cast<unsigned char>(text[i])]; };
    const size_t n = text.size();
    char16_t* q = out;
    size_t i = 0;
    // White space at the ends is dropped, a run of it inside is one blank.
    while (i < n && kind(i) == kBlankByte)
        ++i;
    // The bytes that need a closer look are found 64 at a time; the plain
    // ones between them (ASCII, single spaces between words) are copied in
    // runs. Each byte is at most one unit, so the units written never
    // outrun the bytes read, and a run may be stored sixteen units at a time.
    size_t plain = i;
    for (size_t block = i - i % 64; block < n; block += 64) {
        if (plain >= block + 64) continue;
        uint64_t special = SpecialBytes(text.data() + block, n - block);
        if (plain > block) special &= ~uint64_t(0) << (plain - block);
        while (special != 0) {
            i = block + size_t(__builtin_ctzll(special));
            WidenTo(q, text.data() + plain, i - plain, n - plain);
            switch (kind(i)) {
            case kBlankByte:
                while (i < n && kind(i) == kBlankByte)
                    ++i;
                if (i < n) *q++ = u' ';
                break;
            case kAmpersandByte:
                if (const uint32_t c = XmlReference(text, i, i)) {
                    q += PutUnits(q, c);
                } else {
                    *q++ = u'&';
                    ++i;
                }
                break;
            case kMultiByte:
                q += PutUnits(q, DecodeSequence(text, i));
                break;
            default:
                *q++ = static_cast<unsigned char>(text[i++]);
                break;
            }
            plain = i;
            if (plain >= block + 64) break;
            special &= ~uint64_t(0) << (plain - block);
        }
    }
    WidenTo(q, text.data() + plain, n - plain, n - plain);
    return size_t(q - out);
}

size_t DecodeHtmlEntitiesTo(char16_t* out, std::u16string_view in) {
    char16_t* q = out;
    size_t i = 0;
    while (i < in.size()) {
        while (i < in.size() && in[i] != u'&')
            *q++ = in[i++];
        if (i == in.size()) break;
        DecodeHtmlReference(in, i, q);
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
