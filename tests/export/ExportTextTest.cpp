// The text helpers the writers share: addresses of style sheets, names,
// escaping, style classes and links.
#include "core/Utf8.h"
#include "document/FontStyle.h"
#include "export/ConvertTabellaTo.h"
#include "export/ConvertTabellaToHtml.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportTextTest, FileUrlsAreQuotedAndCarryNothingAnAddressCannot) {
    const struct {
        const char* path;
        const char* url;
    } kCases[] = {
        {"C:\\s\\t.xsl", "\"file:///C:/s/t.xsl\""},
        {"s/t.xsl", "\"s/t.xsl\""},
        {"http://host/s.css", "\"http://host/s.css\""},
        {"/home/u/my style.css", "\"/home/u/my%20style.css\""},
        {"/a/\"q\"&<b>%.css", "\"/a/%22q%22%26%3Cb%3E%25.css\""},
        {"/a/\xC3\xA9t\xC3\xA9.css", "\"/a/%C3%A9t%C3%A9.css\""},
        {"", "\"\""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(TextToUtf8(MakeFileUrl(Utf8ToText(c.path))), c.url) << c.path;
}

// Characters an XML name cannot hold become underscores. A name starting with a digit or '-' gets
// a leading underscore, while a leading space is just replaced ("_x", not "__x"). Non-ASCII
// letters, '.', '-' and '_' are kept, and an empty name yields the fallback argument.
TEST(ExportTextTest, NamesBecomeValidXmlNames) {
    const struct {
        const char* name;
        const char* xml;
    } kCases[] = {{"Amount", "Amount"},
                  {"1st", "_1st"},
                  {"a b", "a_b"},
                  {"x:y&z", "x_y_z"},
                  {"", "F9"},
                  {"-x", "_-x"},
                  {" x", "_x"},
                  {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
                  {"a.b-c_d", "a.b-c_d"}};
    for (const auto& c : kCases)
        EXPECT_EQ(TextToUtf8(MakeXmlName(Utf8ToText(c.name), CStringW(u"F9"))), c.xml) << c.name;
}

// The five XML specials become entities. Control characters other than tab, LF and CR are dropped,
// as are lone surrogates, U+FFFE, U+FFFF and the trailing unpaired high surrogate, while the valid
// pair is kept.
TEST(ExportTextTest, EscapingDropsWhatXmlCannotCarry) {
    ExportText out;
    const char16_t text[] = {u'"',  u'&',   u'\'', u'<',   u'>',   0x01,   0x0B,   u'\t',  u'\n',
                             u'\r', 0xD800, u'x',  0xDC00, 0xFFFE, 0xFFFF, 0xD83D, 0xDE00, 0xD83D};
    ConvertTabellaTo::AppendEscaped(out, std::u16string_view(text, sizeof text / sizeof text[0]));
    EXPECT_EQ(out, std::u16string(u"&quot;&amp;&apos;&lt;&gt;\t\n\rx") + char16_t(0xD83D) + char16_t(0xDE00));

    out.clear();
    // With empty text, true writes a self-closing element and false writes nothing. An int element
    // of 0 is written only with true, a nonzero one always, and each element written ends with
    // CRLF.
    ConvertTabellaTo::AppendElement(out, u"A", u"", true);
    ConvertTabellaTo::AppendElement(out, u"B", u"", false);
    ConvertTabellaTo::AppendIntElement(out, u"C", 0, false);
    ConvertTabellaTo::AppendIntElement(out, u"D", 0, true);
    ConvertTabellaTo::AppendIntElement(out, u"E", -12, false);
    EXPECT_EQ(out, u"<A/>\r\n<D>0</D>\r\n<E>-12</E>\r\n");
}

// A nonzero size adds Style<size> in front; style 0 and the bold-only style start with a space
// instead. SDefault is dropped for italic styles, and SBold and SItalic follow in that order.
TEST(ExportTextTest, StyleClassesAndLinks) {
    const struct {
        int style;
        const char* classes;
    } kCases[] = {{0, " SDefault"},
                  {MakeFontStyle(80, false, false), "Style80 SDefault"},
                  {MakeFontStyle(100, true, false), "Style100 SDefault SBold"},
                  {MakeFontStyle(120, false, true), "Style120 SItalic"},
                  {MakeFontStyle(140, true, true), "Style140 SBold SItalic"},
                  {BoldFontStyle(), " SDefault SBold"}};
    for (const auto& c : kCases)
        EXPECT_EQ(TextToUtf8(HtmlStyleClasses(c.style)), c.classes) << c.style;

    // The anchor is trimmed, the text escaped, and a page name goes before the '#'.
    EXPECT_EQ(TextToUtf8(MakeHtmlLink(CStringW(u"^"), CStringW(u" gototop "), CStringW())),
              "<a href=\"#gototop\">^</a>");
    EXPECT_EQ(TextToUtf8(MakeHtmlLink(CStringW(u"A & B"), CStringW(u"x"), CStringW(u"p.html"))),
              "<a href=\"p.html#x\">A &amp; B</a>");
    // An anchor of only spaces gives the plain text with no link.
    EXPECT_EQ(TextToUtf8(MakeHtmlLink(CStringW(u"plain"), CStringW(u"  "), CStringW())), "plain");
}

} // namespace
