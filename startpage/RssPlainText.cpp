#include "startpage/RssPlainText.h"

#include "startpage/HtmlFragmentReader.h"
#include "startpage/PlainTextCollector.h"
#include "startpage/Rss2Item.h"

#include <cstdint>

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

bool LookupEntity(std::u16string_view name, char16_t& out) {
    for (const Entity& e : kBasicEntities)
        if (name == e.name) return out = e.value, true;
    for (size_t i = 0; i < 95; ++i)
        if (name == kLatin1Names[i]) return out = char16_t(161 + i), true;
    return false;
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
        if (c == '&' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '<') break;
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
    void Text(std::u16string_view text) override { collector_.Text(text); }
    const std::u16string& Result() const { return collector_.Result(); }

private:
    const std::u16string_view* ownLink_;
    PlainTextCollector collector_;
};

CStringW Render(const CStringW& html, const std::u16string_view* ownLink) {
    DescriptionVisitor visitor(ownLink);
    HtmlFragmentReader(html.Units()).Visit(visitor);
    CStringW text;
    text.SetText(visitor.Result().data(), static_cast<unsigned>(visitor.Result().size()));
    return DecodeHtmlEntities(text);
}

} // namespace

CStringW DecodeHtmlEntities(const CStringW& text) {
    const std::u16string_view in = text.Units();
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const size_t end = in[i] == u'&' ? ReferenceEnd(in, i) : std::u16string_view::npos;
        if (end == std::u16string_view::npos) {
            out += in[i];
            continue;
        }
        const std::u16string_view body = in.substr(i + 1, end - i - 1);
        char16_t named = 0;
        if (body[0] == u'#') {
            const uint32_t c = NumberReference(body);
            if (c == 0) {
                out += in[i];
                continue;
            }
            if (c > 0xFFFF) {
                out += char16_t(0xD800 + ((c - 0x10000) >> 10));
                out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out += char16_t(c);
            }
        } else if (LookupEntity(body, named)) {
            out += named;
        } else {
            out += in.substr(i, end - i + 1);
        }
        i = end;
    }
    while (!out.empty() && (out.back() == u' ' || out.back() == u'\n'))
        out.pop_back();
    CStringW result;
    result.SetText(out.data(), static_cast<unsigned>(out.size()));
    return result;
}

std::string DecodeXmlReferences(std::string_view text) {
    static const std::pair<std::string_view, char> kXml[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t end = text[i] == '&' ? ReferenceEnd(text, i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view body = text.substr(i + 1, end - i - 1);
        bool done = false;
        if (body[0] == '#') {
            if (const uint32_t c = NumberReference(body)) {
                AppendUtf8(out, c);
                done = true;
            }
        } else {
            for (const auto& [name, c] : kXml)
                if (body == name) {
                    out += c;
                    done = true;
                }
        }
        if (!done) out += text.substr(i, end - i + 1);
        i = end;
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
