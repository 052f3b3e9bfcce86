// Rows travel as delimited text: ListaContCampo::ToText writes what
// ListaContCampo::ParseLines reads back exactly, whatever the values hold.
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = std::vector<std::pair<int, std::u16string>>;

ContCampo BagOf(const Row& row) {
    ContCampo bag;
    for (const auto& [key, value] : row)
        bag.SetText(key, CStringW(value.c_str()));
    return bag;
}

std::u16string Str(const CStringWBase& text) {
    return std::u16string(text.Units());
}

std::u16string Field(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return Str(text);
}

std::vector<ContCampo> Parsed(const std::u16string& text, char16_t separator) {
    ListaContCampo lines;
    CStringW whole;
    whole.SetText(text.data(), unsigned(text.size()));
    lines.ParseLines(whole, separator, true);
    std::vector<ContCampo> rows;
    ContCampo row;
    for (int i = 0; lines.GetAt(i, row); ++i)
        rows.push_back(row);
    return rows;
}

std::string Shown(const std::u16string& text) {
    return TextToUtf8(CStringW(text.c_str()));
}

TEST(RowsText, EveryValueReadsBackExactlyWithEachSeparator) {
    const std::vector<std::u16string> values = {
        u"plain",        u"a\tb",       u"a,b",
        u"a;b",          u"say \"hi\"", u"\\\"",
        u"ends\\",       u"a,b\\",      u"a;b\\\\",
        u"\\\\",         u"\\",         u"x\ty\\",
        u"cr\rhere",     u"lf\nhere",   u"crlf\r\nhere",
        u"\r\n",         u"\"",         u"\"a,b\"",
        u"a,\"",         u"\"\\",       u"z\u00fcrich \u20ac \U0001F600",
        u"\"\t,;\r\n\\", u" blank ",    u"12\" screen",
    };
    for (char16_t separator : {u'\t', u',', u';'}) {
        ListaContCampo rows;
        // Each value alone, then beside others, in the middle and at the end.
        for (const auto& value : values) {
            rows.Add(BagOf({{1, value}}));
            rows.Add(BagOf({{1, u"x"}, {2, value}, {4, u"y"}}));
            rows.Add(BagOf({{2, value}, {3, value}}));
        }
        rows.Add(ContCampo());
        rows.Add(BagOf({{1, u"last"}, {3, u"gap"}}));
        CStringW text;
        rows.ToText(text, separator, true);
        const auto back = Parsed(Str(text), separator);
        ASSERT_EQ(int(back.size()), rows.GetCount()) << Shown(Str(text));
        ContCampo original;
        for (int i = 0; rows.GetAt(i, original); ++i) {
            EXPECT_TRUE(back[size_t(i)].Equals(original))
                << "separator " << int(separator) << " row " << i << ": " << Shown(Field(original, 1))
                << Shown(Field(original, 2));
        }
    }
}

TEST(RowsText, WriterQuotesOnlyWhatTheReaderNeeds) {
    const struct {
        Row row;
        std::u16string written;
    } cases[] = {
        {{{1, u"plain"}, {2, u"x y"}}, u"plain,x y"},
        {{{1, u"a,b"}}, u"\"a,b\""},
        {{{1, u"a\tb"}}, u"a\tb"},
        {{{1, u"say \"hi\""}}, u"say \\\"hi\\\""},
        {{{1, u"a,b\\"}}, u"\"a,b\"\\"},
        {{{1, u"a\\b"}}, u"a\\b"},
        {{{1, u"two\nlines"}}, u"\"two\nlines\""},
        {{{1, u"a"}, {3, u"c"}}, u"a,,c"},
        // Trailing empty cells write no trailing separators.
        {{{1, u"a"}, {2, u"b"}}, u"a,b"},
        {{}, u""},
    };
    for (const auto& c : cases) {
        CStringW text;
        BagOf(c.row).JoinValues(text, u',', true);
        EXPECT_EQ(Str(text), c.written);
    }
}

TEST(RowsText, QuotesOpenOnlyWhereAFieldStarts) {
    // Pasted from another program: the inch mark is a character, the lines rows.
    const auto rows = Parsed(u"12\" screen\t100\r\none\ntwo\r\nthree", u'\t');
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Field(rows[0], 1), u"12\" screen");
    EXPECT_EQ(Field(rows[0], 2), u"100");
    EXPECT_EQ(Field(rows[1], 1), u"one");
    EXPECT_EQ(Field(rows[2], 1), u"two");
    EXPECT_EQ(Field(rows[3], 1), u"three");

    // A field-start quote carries line ends; one that never closes does not
    // swallow the lines after it.
    const struct {
        std::u16string text;
        std::vector<std::vector<std::u16string>> rows;
    } cases[] = {
        {u"a;\"b\r\nc\";d\r\ne", {{u"a", u"b\r\nc", u"d"}, {u"e"}}},
        {u"a;\"open\r\nb;c\r\nd", {{u"a", u"open"}, {u"b", u"c"}, {u"d"}}},
        {u"x\r\n\"open;x\r\nb", {{u"x"}, {u"open;x"}, {u"b"}}},
        {u"\"a\"\"b\";c", {{u"a\"b\"", u"c"}}},
        {u"a\\b;\\\"q", {{u"a\\b", u"\"q"}}},
        {u"\r\n\r\n", {{}, {}}},
        {std::u16string(u"a\0b;\0\r\n\0", 8), {{u"ab"}}},
    };
    for (const auto& c : cases) {
        const auto got = Parsed(c.text, u';');
        ASSERT_EQ(got.size(), c.rows.size()) << Shown(c.text);
        for (size_t r = 0; r < got.size(); ++r) {
            EXPECT_EQ(got[r].MaxKey(), int(c.rows[r].size())) << Shown(c.text) << " row " << r;
            for (size_t f = 0; f < c.rows[r].size(); ++f)
                EXPECT_EQ(Field(got[r], int(f) + 1), c.rows[r][f]) << Shown(c.text);
        }
    }
}

TEST(RowsText, FieldsPastTheLastKeyAreIgnoredAndTheLineStillEnds) {
    std::u16string text;
    for (int i = 0; i < ContCampo::kMaxKey + 10; ++i)
        text += u"v;";
    text += u"\"q\r\nq\"\r\nnext";
    const auto rows = Parsed(text, u';');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MaxKey(), ContCampo::kMaxKey);
    EXPECT_EQ(Field(rows[1], 1), u"next");
}

TEST(RowsText, CommandStringsStillGroupAnywhere) {
    ContCampo bag;
    bag.SplitText(CStringW(u"cmd_file=\"a b.qv2\" x"), u' ', true, ContCampo::kQuoteAnywhere);
    EXPECT_EQ(Field(bag, 1), u"cmd_file=a b.qv2");
    EXPECT_EQ(Field(bag, 2), u"x");
}

} // namespace
