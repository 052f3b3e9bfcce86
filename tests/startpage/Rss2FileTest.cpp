/*
 * Tests RSS reading and plain-text rendering. Rss2File parses bytes or a tinyxml2 document into a
 * channel with items, Rss2Date reads RFC 822 dates, and DescriptionToPlainText and
 * ItemDescriptionToPlainText turn HTML descriptions into plain text. The HtmlFragmentReader,
 * PlainTextCollector and entity decoding they rest on are tested too. Most expectations come from
 * an independent route: a slow reference decoder, a piece-by-piece visitor, or tinyxml2 with
 * collapsed white space. These are compared on fixed cases and on random inputs from seeded
 * std::mt19937 generators, so failures repeat.
 */
#include "startpage/HtmlFragmentReader.h"
#include "startpage/PlainTextCollector.h"
#include "startpage/Rss2File.h"
#include "startpage/RssPlainText.h"
#include "startpage/RssTextVisitor.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <random>
#include <string>

namespace {

// Converts to UTF-8 so that mismatches print as readable std::string values.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

// Wraps items in a channel titled "T". The root argument replaces the opening tag and must still
// pair with the closing "</rss>" for the result to be well-formed.
std::string Rss(const std::string& items, const std::string& root = "<rss version=\"2.0\">") {
    return root + "<channel><title>T</title>" + items + "</channel></rss>";
}

TEST(Rss2File, FileRules) {
    struct Case {
        std::string bytes;
        bool xml;   // well-formed: the old contents are replaced
        bool valid;
    };
    // Every case first loads a feed with one item, so the item count shows whether the new parse
    // replaced the contents. Well-formed XML always clears it, valid feed or not. Bytes that fail
    // to parse leave the old item and the valid state in place. A valid feed needs an rss root
    // with a version attribute, 0.9 as well as 2.0, and a channel element.
    const Case cases[] = {
        {Rss(""), true, true},
        {Rss("", "<rss version=\"0.9\" xml:base=\"http://b/\">"), true, true},
        {"<feed version=\"2.0\"><channel/></feed>", true, false},
        {"<rss><channel/></rss>", true, false},
        {"<rss version=\"2.0\"><item/></rss>", true, false},
        {"<rss version=\"2.0\"><channel>", false, false},
        {"", false, false},
        {"garbage", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Rss2File file;
        ASSERT_TRUE(file.ParseBytes(Rss("<item><title>old</title></item>")));
        EXPECT_EQ(file.ParseBytes(c.bytes), c.valid);
        EXPECT_EQ(file.IsValid(), c.xml ? c.valid : true);
        EXPECT_EQ(file.channel.items.size(), c.xml ? (c.valid ? 0u : 0u) : 1u);
    }
    Rss2File based;
    // Attribute values are decoded: "&amp;" in xml:base reads back as "&".
    ASSERT_TRUE(based.ParseBytes(Rss("", "<rss version=\"0.9\" xml:base=\"http://b/?a&amp;b\">")));
    EXPECT_EQ(U8(based.version), "0.9");
    EXPECT_EQ(U8(based.xmlBase), "http://b/?a&b");
}

TEST(Rss2File, ItemsInDocumentOrder) {
    Rss2File file;
    // The channel description is decoded one level only, so "D &amp;amp; E" becomes "D &amp; E".
    // The first item is empty. The second has two titles, three enclosures and an unknown element,
    // which is ignored.
    ASSERT_TRUE(file.ParseBytes(Rss(
        "<link>http://c/</link><language>de</language><description>D &amp;amp; E</description>"
        "<item/>"
        "<item><title>A &amp; <br/>B</title><link>http://h/1</link><guid>g1</guid>"
        "<category>x</category><category>y</category>"
        "<enclosure url=\"http://h/f\" type=\"audio/x\" length=\"123abc\"/>"
        "<enclosure url=\"http://h/g\" type=\"t\"/>"
        "<enclosure url=\"u\" type=\"t\" length=\"99999999999999\"/>"
        "<title><![CDATA[x&lt;&eacute;y]]></title><unknown>z</unknown></item>")));
    const Rss2Channel& channel = file.channel;
    EXPECT_EQ(U8(channel.link), "http://c/");
    EXPECT_EQ(U8(channel.language), "de");
    EXPECT_EQ(U8(channel.description), "D &amp; E");
    ASSERT_EQ(channel.items.size(), 2u);
    const Rss2Item& empty = channel.items[0];
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(U8(empty.title), "");
    // An item without a date reports zeros: eight digits for the date and six for the time.
    EXPECT_EQ(U8(empty.DateText()), "00000000");
    EXPECT_EQ(U8(empty.TimeText()), "000000");
    const Rss2Item& item = channel.items[1];
    // A later element of the same name replaces the earlier; CDATA stays as written.
    EXPECT_EQ(U8(item.title), "x&lt;&eacute;y");
    EXPECT_EQ(U8(item.link), "http://h/1");
    EXPECT_EQ(U8(item.guid), "g1");
    // Category lookup is case-sensitive: "y" is found, but "X" is not among "x" and "y".
    EXPECT_TRUE(item.HasCategory(u"y"));
    EXPECT_FALSE(item.HasCategory(u"X"));
    ASSERT_EQ(item.enclosures.size(), 3u);
    EXPECT_TRUE(item.enclosures[0].IsValid());
    // Only the leading digits of length count, so "123abc" gives 123. The enclosure without a
    // length is invalid, while the one whose length does not fit is valid with length 0.
    EXPECT_EQ(item.enclosures[0].length, 123);
    EXPECT_EQ(U8(item.enclosures[0].type), "audio/x");
    EXPECT_FALSE(item.enclosures[1].IsValid());
    EXPECT_TRUE(item.enclosures[2].IsValid());
    EXPECT_EQ(item.enclosures[2].length, 0);

    Rss2File titled;
    ASSERT_TRUE(titled.ParseBytes(Rss("<item><title>A &amp;  <br/> B\n\n C</title></item>")));
    // A <br/> becomes a line break with the blanks around it dropped. Other runs of white space,
    // the two newlines included, collapse to one space, so "A &amp;  <br/> B\n\n C" reads "A &\nB
    // C".
    EXPECT_EQ(U8(titled.channel.items[0].title), "A &\nB C");
}

TEST(Rss2Date, ParsesRfc822) {
    struct Case {
        const char* text;
        int year, month, day, weekday, hour, minute, second;
    };
    // Named zones and numeric offsets are turned to GMT by adding to hour and minute without
    // carrying. CDT adds 5, so 10:00 gives hour 15, and EST turns 23:30 into hour 28. +0130 takes
    // 1 from the hour and 30 from the minute, so 10:20 becomes 9 and -10. A time without seconds
    // zeroes all three time fields. An unknown month name gives 0, a two-digit year stays 99, a
    // missing or unknown weekday gives 0, and Sunday is 7.
    const Case cases[] = {
        {"Sat, 07 Sep 2002 10:00:00 CDT", 2002, 9, 7, 6, 15, 0, 0},
        {"Mon, 01 Dec 2025 23:30:00 EST", 2025, 12, 1, 1, 28, 30, 0},
        {"Tue, 02 Dec 2025 10:20:30 +0130", 2025, 12, 2, 2, 9, -10, 30},
        {"Wed, 03 Dec 2025 00:20:30 -0100", 2025, 12, 3, 3, 1, 20, 30},
        {"Thu, 04 Dec 2025 10:20 GMT", 2025, 12, 4, 4, 0, 0, 0},
        {"Fri, 05 Dez 2025 10:20:30 UT", 2025, 0, 5, 5, 10, 20, 30},
        {"5 Jan 99 01:02:03 PDT", 99, 1, 5, 0, 8, 2, 3},
        {"Xyz, 6 Feb 2026", 2026, 2, 6, 0, 0, 0, 0},
        // A number that is no int stops every later read.
        {"Sun, 99999999999 Jan 2026 10:00:00 GMT", 0, 0, 0, 7, 0, 0, 0},
        {"Sun, 7 Jan 99999999999 10:00:00 GMT", 0, 1, 7, 7, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rss2Date d;
        d.ParseRssDate(c.text);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.weekday, c.weekday);
        EXPECT_EQ(d.hour, c.hour);
        EXPECT_EQ(d.minute, c.minute);
        EXPECT_EQ(d.second, c.second);
    }
    Rss2Date none;
    // A null text is accepted and leaves the date at zero.
    none.ParseRssDate(nullptr);
    EXPECT_EQ(U8(none.DateText()), "00000000");
    Rss2Date d;
    d.ParseRssDate("Sat, 07 Sep 2002 10:05:09 GMT");
    // DateText is YYYYMMDD and TimeText HHMMSS, zero-padded, so 10:05:09 gives "100509".
    EXPECT_EQ(U8(d.DateText()), "20020907");
    EXPECT_EQ(U8(d.TimeText()), "100509");
}

TEST(RssPlainText, RendersDescriptions) {
    struct Case {
        const char* html;
        const char* plain;
    };
    // References decode only when complete with ";". Known names and numbers in range become
    // characters. "&#0;", a surrogate code, a value above the Unicode range, a miscapitalised
    // name, and a name with extra or missing letters all stay as written, as does a bare "&".
    // Paragraphs are joined by a space, other tags are dropped with their text kept, trailing
    // blanks and line breaks are trimmed, and a "<" that opens no complete tag ends the text
    // there.
    const Case cases[] = {
        {"one<br/>two", "one\ntwo"},
        {"one<br>two", "one\ntwo"},
        {"<p>first</p><p>second</p>", "first second"},
        {"<p>a &amp; b</p>", "a & b"},
        {"caf&eacute;&nbsp;x", "caf\xC3\xA9 x"},
        {"&#65;&#x41;&#X42;", "AAB"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"&#0;&#xD800;&#1114112;", "&#0;&#xD800;&#1114112;"},
        {"Q&A caf&eacute;", "Q&A caf\xC3\xA9"},
        {"a & b &lt;", "a & b <"},
        {"&amp;eacute;", "&eacute;"},
        {"&unknown; &Eacute; &yuml;", "&unknown; \xC3\x89 \xC3\xBF"},
        {"&iexcl;&frac14;&sup2;&AElig;&iquest;&nbsp;&quot;&apos;&gt;",
         "\xC2\xA1\xC2\xBC\xC2\xB2\xC3\x86\xC2\xBF \"'>"},
        {"&Frac14; &frac15; &eacutee; &eacut; &aelig2; &Amp; &#x; &#;", "&Frac14; &frac15; &eacutee; &eacut; &aelig2; &Amp; &#x; &#;"},
        {"text  \n<br/> \n", "text"},
        {"<b>bold</b> <i>stray</p> tail", "bold stray tail"},
        {"kept <p class=\"x\" broken", "kept"},
        {"kept < not a tag", "kept"},
        {"<!-- note -->after", "after"},
        {"<a href=\"http://h/1\">read</a>", "read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(U8(DescriptionToPlainText(Utf8ToText(c.html))), c.plain);
    }
    // Many texts: the plain text grows as they come and keeps each in order.
    std::string html, plain;
    // Builds a long output from many separate texts. The tags between them become single spaces,
    // so every word after the first reads " w&" followed by its number.
    for (int i = 0; i < 3000; ++i) {
        html += "<b>w&amp;" + std::to_string(i) + "</b>";
        plain += (i ? " w&" : "w&") + std::to_string(i);
    }
    EXPECT_EQ(U8(DescriptionToPlainText(Utf8ToText(html))), plain);
}

// References as plainly as they are described: a name or number and ";"
// within 12 units of the "&", nothing that ends a reference between; a name
// is looked up alone.
std::u16string DecodeReferencesPlainly(std::u16string_view in) {
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        // end stays npos unless a ";" is found close enough with a non-empty body before it.
        size_t end = std::u16string_view::npos;
        if (in[i] == u'&') {
            // The window reaches 12 units past "&", so the body holds at most 11. "&#0000000065;"
            // has its ";" at offset 12 and decodes to "A", while "&#00000000065;" puts it at 13
            // and is copied unchanged.
            for (size_t k = i + 1; k < in.size() && k <= i + 12; ++k) {
                if (in[k] == u';') {
                    if (k > i + 1) end = k;
                    break;
                }
                // A second "&", a "<" or any white space ends the search, so "&a b;" and "&#65 ;"
                // are not references.
                if (std::u16string_view(u"&< \t\n\r\v\f").find(in[k]) != std::u16string_view::npos) break;
            }
        }
        if (end == std::u16string_view::npos) {
            out += in[i++];
            continue;
        }
        const std::u16string_view body = in.substr(i + 1, end - i - 1);
        std::u16string decoded;
        // A numeric body is "#" then decimal digits, or "x" or "X" then hex digits. No digits
        // leaves value at 0, which decodes to nothing.
        if (body[0] == u'#') {
            const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
            const std::u16string_view digits = body.substr(hex ? 2 : 1);
            uint64_t value = digits.empty() ? 0 : 1;
            if (value) {
                value = 0;
                for (const char16_t c : digits) {
                    const int digit = c >= u'0' && c <= u'9'                ? c - u'0'
                                      : hex && c >= u'a' && c <= u'f'       ? c - u'a' + 10
                                      : hex && c >= u'A' && c <= u'F'       ? c - u'A' + 10
                                                                            : -1;
                    // Once a bad digit appears or the value passes 0x10FFFF, it is pinned at
                    // 0x110000 for the rest. Long or malformed numbers therefore cannot overflow,
                    // and the range check below rejects them.
                    value = digit < 0 || value > 0x10FFFF ? 0x110000 : value * (hex ? 16 : 10) + digit;
                }
            }
            if (value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                // Code points above 0xFFFF become a surrogate pair. For 0x1F600, subtracting
                // 0x10000 gives 0xF600, whose top ten bits yield 0xD83D and whose low ten yield
                // 0xDE00.
                if (value > 0xFFFF) {
                    decoded += char16_t(0xD800 + ((value - 0x10000) >> 10));
                    decoded += char16_t(0xDC00 + ((value - 0x10000) & 0x3FF));
                } else {
                    decoded += char16_t(value);
                }
            }
        } else {
            // A name counts as known when decoding "&name;" alone changes it; the decoder gets
            // room equal to that text's length and returns how much it wrote.
            const std::u16string alone = u"&" + std::u16string(body) + u";";
            std::u16string looked(alone.size(), u'\0');
            looked.resize(DecodeHtmlEntitiesTo(looked.data(), alone));
            if (looked != alone) decoded = looked;
        }
        // An unmatched "&" is copied alone and scanning resumes at the next unit. In "&lt&gt;" the
        // first "&" is copied as text, and "&gt;" still decodes.
        if (decoded.empty()) {
            out += in[i++];
            continue;
        }
        out += decoded;
        i = end + 1;
    }
    return out;
}

// Descriptions as the reader's own condensing and Text pass them, decoded
// piece by piece: what the rendering's one pass must match.
class PlainDescription : public HtmlFragmentReader::Visitor {
public:
    // Only br affects the output, as a line break. Every element is entered, so the texts inside
    // it are visited too.
    bool EnterElement(std::u16string_view name, const HtmlFragmentReader&) override {
        if (name == u"br") collector.LineBreak();
        return true;
    }
    void Text(std::u16string_view text) override {
        // The collector lends room for text.size() units. The decoder writes into it and returns
        // how many units it used, with each text decoded on its own.
        collector.TextFrom(text.size(), [text](char16_t* out) { return DecodeHtmlEntitiesTo(out, text); });
    }
    PlainTextCollector collector;
};

TEST(RssPlainText, DecodesInOnePassAsPieceByPiece) {
    // Edge cases on the window length, leading zeros, hex letter case, overflow, a missing ";" and
    // empty bodies, compared between the library decoder and the reference one.
    const char* cases[] = {"&#0000000065;", "&#00000000065;", "&#x00000041;", "&#x000000041;", "&lt&gt;",
                           "&a b;", "&#65 ;", "&#6a5;", "&#xFFFFFFFFF;", "&#x1F600;&#X41;", "&eacute",
                           "&frac14;&frac14", "&;&&#;&#x;"};
    for (const char* c : cases) {
        const std::u16string text(Utf8ToText(c).Units());
        std::u16string decoded(text.size(), u'\0');
        decoded.resize(DecodeHtmlEntitiesTo(decoded.data(), text));
        EXPECT_EQ(U8(CStringW(decoded.c_str())), U8(CStringW(DecodeReferencesPlainly(text).c_str()))) << c;
    }
    const char* pieces[] = {"&", "&", ";", "#", "x", "X", "0", "4", "1", "9999999", "F", "amp", "lt", "eacute",
                            "nbsp", "a", "\xC3\xA9", " ", "  ", "\t", "\n", "\r", "\v", "<br>", "<b>", "</b>", "<p>"};
    // The fixed seed makes a failing fragment recur on every run. Each fragment joins up to 15
    // pieces, mixing tags, blanks and partial references.
    std::mt19937 random(13);
    for (int i = 0; i < 5000; ++i) {
        std::string html;
        for (int n = int(random() % 16); n > 0; --n)
            html += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(::testing::PrintToString(html));
        const CStringW text = Utf8ToText(html);
        PlainDescription plain;
        HtmlFragmentReader(text.Units()).Visit(plain);
        // DescriptionToPlainText drops trailing blanks and line breaks, so the piece-by-piece
        // result is trimmed the same way before comparing.
        plain.collector.TrimTrailing(u" \n");
        ASSERT_EQ(U8(DescriptionToPlainText(text)), U8(plain.collector.TakeResult()));
        // With tags present, the reader splits the text at them, and decoding the whole text would
        // not match. Only tag-free fragments are checked against the reference decoder.
        if (html.find('<') != std::string::npos) continue;
        std::u16string decoded(text.GetLength(), u'\0');
        decoded.resize(DecodeHtmlEntitiesTo(decoded.data(), text.Units()));
        ASSERT_EQ(U8(CStringW(decoded.c_str())), U8(CStringW(DecodeReferencesPlainly(text.Units()).c_str())));
    }
}

TEST(PlainTextCollector, KeepsWhatItCollectedWhileItsRoomGrows) {
    PlainTextCollector collector;
    // Two rounds run on one collector. TakeResult must hand over everything and leave the
    // collector empty, and the second round shows it can be reused after its room grew.
    for (int round = 0; round < 2; ++round) {
        std::string expected;
        for (int i = 0; i < 2000; ++i) {
            // Every seventh step, starting at step 3, is a line break. A word after a line break
            // gets no space; otherwise a space separates it from the word before.
            if (i % 7 == 3) {
                collector.LineBreak();
                expected += "\n";
                continue;
            }
            const std::string word = "w" + std::to_string(i);
            collector.Text(Utf8ToText(word).Units());
            if (!expected.empty() && expected.back() != '\n') expected += " ";
            expected += word;
        }
        collector.TrimTrailing(u"\n");
        EXPECT_EQ(U8(collector.TakeResult()), expected);
        // A second TakeResult right away yields an empty text.
        EXPECT_EQ(collector.TakeResult().GetLength(), 0u);
    }
}

TEST(RssPlainText, OwnLinkBecomesEllipsis) {
    Rss2Item item;
    item.link = u"http://h/1";
    struct Case {
        const char* description;
        const char* plain;
    };
    // An anchor whose href equals the item's link exactly, in either quote style, is replaced with
    // its whole content by "...". Another address, or the same one in other letter case, keeps its
    // text. With a nested anchor, everything up to the outer close is dropped, giving "...after".
    const Case cases[] = {
        {"News text <a href=\"http://h/1\">more <b>here</b></a>", "News text ..."},
        {"<a href='http://h/1'>x</a>", "..."},
        {"News <a href=\"http://h/2\">other</a>", "News other"},
        {"A <a href=\"http://H/1\">case</a>", "A case"},
        {"<a href=\"http://h/1\"><a>in</a>ner</a> after", "...after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        item.description = Utf8ToText(c.description);
        EXPECT_EQ(U8(ItemDescriptionToPlainText(item)), c.plain);
    }
}

// What tinyxml2 visits in a fragment, the way the reader reports it.
class TinyXmlLog : public tinyxml2::XMLVisitor {
public:
    // Logs elements as "<name>" and texts as "[text]", the format ReaderLog also uses, so the two
    // logs compare as plain strings.
    bool VisitEnter(const tinyxml2::XMLElement& e, const tinyxml2::XMLAttribute*) override {
        log += std::string("<") + e.Name() + ">";
        return true;
    }
    bool Visit(const tinyxml2::XMLText& t) override {
        log += std::string("[") + t.Value() + "]";
        return true;
    }
    std::string log;
};

class ReaderLog : public HtmlFragmentReader::Visitor {
public:
    // Converts the reader's UTF-16 views to UTF-8 so its log can equal tinyxml2's.
    bool EnterElement(std::u16string_view name, const HtmlFragmentReader&) override {
        log += "<" + U8(CStringW(std::u16string(name).c_str())) + ">";
        return true;
    }
    void Text(std::u16string_view text) override {
        log += "[" + U8(CStringW(std::u16string(text).c_str())) + "]";
    }
    std::string log;
};

// What tinyxml2 with collapsed white space and our reader visit in fragment.
void ExpectVisitedAlike(const std::string& fragment) {
    SCOPED_TRACE(::testing::PrintToString(fragment));
    // The fragment is wrapped in a root so that it may hold several top-level nodes.
    tinyxml2::XMLDocument document(false, tinyxml2::COLLAPSE_WHITESPACE);
    const std::string xml = "<root>" + fragment + "</root>";
    ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    TinyXmlLog expected;
    // Each child of the root is visited in turn, so the root element itself never appears in the
    // log.
    for (const tinyxml2::XMLNode* n = document.RootElement()->FirstChild(); n; n = n->NextSibling())
        n->Accept(&expected);
    ReaderLog seen;
    // Visit must report success for well-formed input.
    EXPECT_TRUE(HtmlFragmentReader(Utf8ToText(fragment).Units()).Visit(seen));
    ASSERT_EQ(seen.log, expected.log);
}

TEST(HtmlFragmentReader, VisitsWellFormedFragmentsAsTinyXml) {
    const char* fragments[] = {
        "plain",
        "a <b>bold</b> c",
        "<p>one</p>\n  <p> two   words </p>",
        "x<br/>y<br />z",
        "<div a=\"1\" b='2'><span>deep <i>er</i></span> tail</div>",
        "<ul><li>1</li><li>2</li></ul>",
        "&amp;lt; stays",
    };
    for (const char* fragment : fragments)
        ExpectVisitedAlike(fragment);
    // Random runs of blanks, words and tags: texts that need no condensing
    // are passed on as they stand, the others condensed, as tinyxml2 does.
    const char* pieces[] = {" ", " ", "  ", "\n", "\t", "\r\n", "a", "bc", "&amp;", "<br/>", "<b>", "</b>"};
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        std::string fragment;
        int open = 0;
        for (int n = int(random() % 12); n > 0; --n) {
            std::string piece = pieces[random() % std::size(pieces)];
            // A "</b>" with no "<b>" open becomes "<b/>", and any tags still open are closed after
            // the loop, so tinyxml2 always gets well-formed input.
            if (piece == "</b>" && open == 0) piece = "<b/>";
            open += piece == "<b>" ? 1 : piece == "</b>" ? -1 : 0;
            fragment += piece;
        }
        for (; open > 0; --open)
            fragment += "</b>";
        ExpectVisitedAlike(fragment);
        // An ASSERT inside ExpectVisitedAlike leaves only that helper, so the loop checks
        // HasFatalFailure to stop at the first failing fragment.
        if (HasFatalFailure()) return;
    }
}

// A title as the XML reader with collapsed white space gives it, references
// and UTF-8 decoded the plain way.
std::string CollapsedTitle(const std::string& content) {
    // References are decoded after tinyxml2 collapses white space, and a missing text gives an
    // empty string. An unparsable title yields "(not XML)", the same marker ReadTitle returns, so
    // both sides agree when the input is refused.
    tinyxml2::XMLDocument document(false, tinyxml2::COLLAPSE_WHITESPACE);
    const std::string xml = "<t>" + content + "</t>";
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return "(not XML)";
    const char* text = document.RootElement()->GetText();
    return text ? U8(Utf8ToText(DecodeXmlReferences(text))) : std::string();
}

std::string ReadTitle(const std::string& content) {
    Rss2File file;
    // Returns "(no item)" when parsing succeeds but gives no item.
    if (!file.ParseBytes(Rss("<item><title>" + content + "</title></item>"))) return "(not XML)";
    return file.channel.items.empty() ? "(no item)" : U8(file.channel.items[0].title);
}

TEST(RssTextVisitor, ReadsTextsAsTheCollapsingReaderDoes) {
    // Fixed cases cover the kinds of white space, CR and CRLF, references with and without ";",
    // out-of-range numbers, and byte sequences that are not all valid UTF-8, the last ending
    // mid-sequence.
    const char* contents[] = {
        "  a \t\n b  ",
        "a\r\nb\rc",
        "a\v\fb",
        "&amp;  &lt;\n&#x41;&#65;",
        "&#32;&#32;x&#10;",
        "a&b c&amp d; &amp",
        "&#0; &#x110000; &#xD800; &#x10FFFF;",
        "caf\xC3\xA9 \xF0\x9F\x98\x80",
        "\xE2\x82 &amp;\xE2\x82",
        "\xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80 \xE0\x80\xFF",
        "tail \xE2\x82",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        EXPECT_EQ(ReadTitle(content), CollapsedTitle(content));
    }
    // Random texts of blanks, references, ASCII and broken or whole UTF-8.
    const char* pieces[] = {" ", "\t", "\n", "\r", "\v", "&", ";", "#", "x", "4", "1", "amp", "lt",
                            "a", "\x80", "\xBF", "\xC2", "\xE0", "\xED", "\xA0", "\xF0", "\xF4", "\x90", "\xFF"};
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::string content;
        for (int n = int(random() % 10); n > 0; --n)
            content += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(content);
        ASSERT_EQ(ReadTitle(content), CollapsedTitle(content));
    }
    // Long texts, read 64 bytes at a time: runs, blanks, references and
    // UTF-8 sequences across those blocks and up to the end.
    const char* longPieces[] = {" ", " ", "  ", "\t", "\r\n", "&amp;", "&lt;", "&quot;", "&apos;", "&#x41;",
                                "&#128512;", "&amp", "&", "abcdefghijklmnopqrstuvwxyz0123456789", "word", "x",
                                "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82", "\xFF", "\x01"};
    // This loop draws from the same generator as the loop above, so its texts depend on those
    // earlier draws. Up to 119 pieces go into each text.
    for (int i = 0; i < 400; ++i) {
        std::string content;
        for (int n = int(random() % 120); n > 0; --n)
            content += longPieces[random() % std::size(longPieces)];
        SCOPED_TRACE(::testing::PrintToString(content));
        ASSERT_EQ(ReadTitle(content), CollapsedTitle(content));
    }
}

// Texts are read where the document holds them, before tinyxml2 makes them
// C strings; one it already made so, and CDATA, whose line ends count, are
// read as tinyxml2 gives them.
TEST(RssTextVisitor, ReadsTextsAlikeWhetherOrNotAlreadyAskedFor) {
    const std::string bytes =
        Rss("<item><title>a\r\n  b\r</title><description>x\r\ny<![CDATA[c\r\nd]]></description></item>");
    for (const bool askedBefore : {false, true}) {
        SCOPED_TRACE(askedBefore);
        // PRESERVE_WHITESPACE leaves white space handling to Rss2File. As the asserted strings
        // show, GetText already turns CRLF and a lone CR into "\n".
        tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
        ASSERT_TRUE(Rss2File::ReadDocument(bytes, document));
        if (askedBefore) {
            const tinyxml2::XMLElement* item =
                document.RootElement()->FirstChildElement("channel")->FirstChildElement("item");
            ASSERT_STREQ(item->FirstChildElement("title")->GetText(), "a\n  b\n");
            ASSERT_STREQ(item->FirstChildElement("description")->GetText(), "x\ny");
        }
        Rss2File file;
        ASSERT_TRUE(file.Parse(document));
        ASSERT_EQ(file.channel.items.size(), 1u);
        // Either way the title collapses to "a b". The description's text becomes "x y", then a
        // space, then the CDATA with its line end kept as "\n".
        EXPECT_EQ(U8(file.channel.items[0].title), "a b");
        EXPECT_EQ(U8(file.channel.items[0].description), "x y c\nd");
    }
}

TEST(RssTextVisitor, DecodesUtf8AsUtf8ToText) {
    const unsigned char bytes[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF,
                                   0xF0, 0xF1, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90, 0x8F};
    std::mt19937 random(11);
    // Each random string holds one to seven bytes from the table. Utf8ToUnits decodes it into room
    // of one unit per byte, and the result must equal Utf8ToText.
    for (int i = 0; i < 20000; ++i) {
        std::string utf8;
        for (int n = int(random() % 7) + 1; n > 0; --n)
            utf8 += char(bytes[random() % std::size(bytes)]);
        std::u16string units(utf8.size(), u'\0');
        units.resize(Utf8ToUnits(units.data(), utf8));
        ASSERT_EQ(units, std::u16string(Utf8ToText(utf8).Units())) << ::testing::PrintToString(utf8);
    }
}

TEST(RssPlainText, HostileInputStaysBoundedAndSafe) {
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<x>t";
    // 300 unclosed elements nested one in another are still read, and their texts come out
    // separated by spaces.
    EXPECT_EQ(U8(DescriptionToPlainText(Utf8ToText(deep))).substr(0, 5), "t t t");
    // 1,048,576 lone "&" pass through unchanged. So does a 100,000-letter name, whose length stays
    // 100,002 with its "&" and ";".
    const std::string amps(1 << 20, '&');
    EXPECT_EQ(DescriptionToPlainText(Utf8ToText(amps)).GetLength(), amps.size());
    const std::string longName = "&" + std::string(100000, 'a') + ";";
    EXPECT_EQ(DecodeHtmlEntities(Utf8ToText(longName)).GetLength(), longName.size());

    // 150 levels deep, Latin-1 bytes and invalid UTF-8: no crash, no valid channel
    // from a document the XML reader refuses.
    std::string nested = "<rss version=\"2.0\"><channel>";
    for (int i = 0; i < 150; ++i)
        nested += "<x>";
    Rss2File file;
    // 150 unclosed elements make the bytes ill-formed, so ParseBytes fails and the fresh Rss2File
    // stays invalid.
    EXPECT_FALSE(file.ParseBytes(nested));
    EXPECT_FALSE(file.IsValid());
    // The stray bytes in the title do not stop parsing: the feed is accepted with its one item.
    EXPECT_TRUE(file.ParseBytes(Rss("<item><title>caf\xE9 \xFF\xC3(</title></item>")));
    EXPECT_EQ(file.channel.items.size(), 1u);
}

} // namespace
