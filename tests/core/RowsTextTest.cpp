// Rows travel as delimited text: ListaContCampo::ToText writes what
// ListaContCampo::ParseLines reads back exactly, whatever the values hold.
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::pair<int, std::u16string>>;

// Builds a ContCampo holding one text per listed key; keys left out of the row are never set.
ContCampo BagOf(const Row& row) {
    ContCampo bag;
    for (const auto& [key, value] : row)
        bag.SetText(key, CStringW(value.c_str()));
    return bag;
}

// Copies the units out as a std::u16string so that expectations compare against plain literals.
std::u16string Str(const CStringWBase& text) {
    return std::u16string(text.Units());
}

// Reads the text at key into a std::u16string for comparison with a literal.
std::u16string Field(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return Str(text);
}

// Parses text into rows with ParseLines and the given separator, then collects rows by index until
// GetAt reports none at index i.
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

struct Reading {
    std::vector<ContCampo> rows;
    std::vector<ListaContCampo::QuoteAsCharacter> reported;
};

// Parses like Parsed, but asks for field-start quoting explicitly and passes reading.reported,
// which receives one QuoteAsCharacter entry for each line whose quote was read as a plain
// character.
Reading ReadWithReport(const std::u16string& text, char16_t separator) {
    ListaContCampo lines;
    CStringW whole;
    whole.SetText(text.data(), unsigned(text.size()));
    Reading reading;
    lines.ParseLines(whole, separator, true, ContCampo::kQuoteAtFieldStart, nullptr, &reading.reported);
    ContCampo row;
    for (int i = 0; lines.GetAt(i, row); ++i)
        reading.rows.push_back(row);
    return reading;
}

// Line ends inside a row's values, CR LF and LF CR counted once.
int LineEndsIn(const ContCampo& row) {
    int count = 0;
    for (const CStringW& value : row.ValuesByKey()) {
        const std::u16string_view units = value.Units();
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] != u'\r' && units[i] != u'\n') continue;
            ++count;
            // A CR followed by LF, or LF followed by CR, counts once because the pair must differ:
            // a\r\nb counts 1, while \n\n counts 2.
            if (i + 1 < units.size() && (units[i + 1] == u'\r' || units[i + 1] == u'\n') &&
                units[i + 1] != units[i])
                ++i;
        }
    }
    return count;
}

// The UTF-8 form of a text, for failure messages.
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
            // Keys 1, 2 and 4 leave key 3 empty, so the value stands between two fields and before
            // a gap.
            rows.Add(BagOf({{1, u"x"}, {2, value}, {4, u"y"}}));
            rows.Add(BagOf({{2, value}, {3, value}}));
        }
        // An empty row and a row with a gap at key 2 close the list, so empty lines and empty
        // middle fields are written and read too.
        rows.Add(ContCampo());
        rows.Add(BagOf({{1, u"last"}, {3, u"gap"}}));
        CStringW text;
        rows.ToText(text, separator, true);
        const auto back = Parsed(Str(text), separator);
        // The counts must match before the loop below indexes back by the original's row number.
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
    // A quote in the middle of a field is a plain character, and CR LF, a lone LF and CR LF each
    // end a row, giving four rows.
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
        {u"a;\"open\r\nb;c\r\nd", {{u"a", u"\"open"}, {u"b", u"c"}, {u"d"}}},
        {u"x\r\n\"open;x\r\nb", {{u"x"}, {u"\"open", u"x"}, {u"b"}}},
        {u"\"a\"\"b\";c", {{u"a\"b", u"c"}}},
        {u"a\\b;\\\"q", {{u"a\\b", u"\"q"}}},
        {u"\r\n\r\n", {{}, {}}},
        {std::u16string(u"a\0b;\0\r\n\0", 8), {{u"ab"}}},
    };
    // As the cases show, a quote that never closes stays in its value and its line still ends the
    // row, a doubled quote in a group is one quote, and zero units are dropped, so a field or a
    // line made only of zeros adds nothing.
    for (const auto& c : cases) {
        const auto got = Parsed(c.text, u';');
        ASSERT_EQ(got.size(), c.rows.size()) << Shown(c.text);
        for (size_t r = 0; r < got.size(); ++r) {
            // MaxKey must equal the expected field count, so an extra empty field at the end of a
            // row would fail the case.
            EXPECT_EQ(got[r].MaxKey(), int(c.rows[r].size())) << Shown(c.text) << " row " << r;
            for (size_t f = 0; f < c.rows[r].size(); ++f)
                EXPECT_EQ(Field(got[r], int(f) + 1), c.rows[r][f]) << Shown(c.text);
        }
    }
}

TEST(RowsText, AGroupThatDoesNotCloseProperlyIsNoGroupAndItsLineIsReported) {
    struct Report {
        int row;
        int line;
        std::u16string text;
    };
    const struct {
        std::u16string text;
        std::vector<std::vector<std::u16string>> rows;
        std::vector<Report> reported;
    } cases[] = {
        // A stray quote in a description no longer takes the next two lines.
        {u"101\t20240102\t\"Invoice 7\t1000\t12.50\n102\t20240103\tRent\t1020\t800.00\n"
         u"103\t20240104\t\"Paper\"\t1000\t4.20\n",
         {{u"101", u"20240102", u"\"Invoice 7", u"1000", u"12.50"},
          {u"102", u"20240103", u"Rent", u"1020", u"800.00"},
          {u"103", u"20240104", u"Paper", u"1000", u"4.20"}},
         {{0, 1, u"101\t20240102\t\"Invoice 7\t1000\t12.50"}}},
        // Closed mid-field on its own line: grouped as before, nothing lost.
        {u"a\t\"b\"c\td", {{u"a", u"bc", u"d"}}, {}},
        // Closed mid-field on a later line: the lines stay lines.
        {u"a\t\"b\nc\"d\te", {{u"a", u"\"b"}, {u"c\"d", u"e"}}, {{0, 1, u"a\t\"b"}}},
        // At the end of the text, closed or not, with or without a line end.
        {u"a\t\"b\"", {{u"a", u"b"}}, {}},
        {u"a\t\"b", {{u"a", u"\"b"}}, {{0, 1, u"a\t\"b"}}},
        {u"a\t\"b\r\n", {{u"a", u"\"b"}}, {{0, 1, u"a\t\"b"}}},
        {u"a\t\"", {{u"a", u"\""}}, {{0, 1, u"a\t\""}}},
        // A doubled quote inside a group is one quote, also before a line end.
        {u"\"a\"\"b\"\tc", {{u"a\"b", u"c"}}, {}},
        {u"\"x\"\"\r\ny\"\tz", {{u"x\"\r\ny", u"z"}}, {}},
        // Properly closed groups still carry line ends, and the backslashes
        // the writer puts after a group.
        {u"\"x\r\ny\"\tz\r\nw", {{u"x\r\ny", u"z"}, {u"w"}}, {}},
        {u"\"a\nb\"\\\tc", {{u"a\nb\\", u"c"}}, {}},
        // Reported by the line each starts on, empty lines counted.
        {u"ok\r\n\"q\r\nr\r\n\"s", {{u"ok"}, {u"\"q"}, {u"r"}, {u"\"s"}},
         {{1, 2, u"\"q"}, {3, 4, u"\"s"}}},
        {u"\n\n\"a\nb", {{}, {}, {u"\"a"}, {u"b"}}, {{2, 3, u"\"a"}}},
    };
    for (const auto& c : cases) {
        const Reading got = ReadWithReport(c.text, u'\t');
        ASSERT_EQ(got.rows.size(), c.rows.size()) << Shown(c.text);
        for (size_t r = 0; r < got.rows.size(); ++r) {
            EXPECT_EQ(got.rows[r].MaxKey(), int(c.rows[r].size())) << Shown(c.text) << " row " << r;
            for (size_t f = 0; f < c.rows[r].size(); ++f)
                EXPECT_EQ(Field(got.rows[r], int(f) + 1), c.rows[r][f]) << Shown(c.text) << " row " << r;
        }
        ASSERT_EQ(got.reported.size(), c.reported.size()) << Shown(c.text);
        for (size_t i = 0; i < got.reported.size(); ++i) {
            EXPECT_EQ(got.reported[i].row, c.reported[i].row) << Shown(c.text);
            EXPECT_EQ(got.reported[i].line, c.reported[i].line) << Shown(c.text);
            EXPECT_EQ(Str(got.reported[i].text), c.reported[i].text) << Shown(c.text);
        }
    }
}

TEST(RowsText, RandomLinesWithStrayQuotesAreNeitherLostNorJoined) {
    // Every line of the text is in exactly one row: a row that holds k line
    // ends in its values took k + 1 lines. A row that is one line alone reads
    // as that line read by itself unless it is reported, and a reported row
    // names its own line.
    std::mt19937 random(4412);
    // The quote appears twice in the alphabet, making it twice as likely as any other character.
    const std::u16string alphabet = u"ab \"\"\\;,\t";
    for (int round = 0; round < 3000; ++round) {
        const char16_t separator = u"\t;,"[round % 3];
        // Between one and eight lines, each up to eleven characters long and ended by CR LF or LF.
        std::vector<std::u16string> lines(1 + random() % 8);
        std::u16string text;
        for (auto& line : lines) {
            const size_t length = random() % 12;
            for (size_t i = 0; i < length; ++i)
                line.push_back(alphabet[random() % alphabet.size()]);
            text += line;
            text += random() % 2 ? u"\r\n" : u"\n";
        }
        const Reading got = ReadWithReport(text, separator);
        size_t line = 0;
        size_t reported = 0;
        for (size_t r = 0; r < got.rows.size(); ++r) {
            // Reports arrive in row order, so one index walks through them alongside the rows.
            const bool isReported = reported < got.reported.size() && got.reported[reported].row == int(r);
            if (isReported) {
                // line counts from 0, while a report's line counts from 1.
                EXPECT_EQ(got.reported[reported].line, int(line) + 1) << Shown(text);
                ++reported;
            }
            // A row whose values hold k line ends consumed k + 1 lines of the text.
            const int spans = 1 + LineEndsIn(got.rows[r]);
            // The bound check keeps the comparison from reading past lines when earlier rows have
            // already taken too many lines.
            if (spans == 1 && line < lines.size()) {
                if (isReported) {
                    EXPECT_EQ(Str(got.reported[reported - 1].text), lines[line]) << Shown(text);
                } else {
                    ContCampo alone;
                    // SplitText reads the single line on its own, giving the row it must match.
                    alone.SplitText(CStringW(lines[line].c_str()), separator, true);
                    EXPECT_TRUE(got.rows[r].Equals(alone)) << Shown(text) << " row " << r;
                }
            }
            line += size_t(spans);
        }
        // The spans of all rows must add up to the number of lines: none lost, none read twice.
        EXPECT_EQ(line, lines.size()) << Shown(text);
        EXPECT_EQ(reported, got.reported.size()) << Shown(text);
    }
}

TEST(RowsText, RandomValuesReadBackExactlyAndNothingIsReported) {
    std::mt19937 random(4413);
    // CR and LF in values force the writer to quote groups that reach across lines.
    const std::u16string alphabet = u"ab \"\\;,\t\r\n";
    for (int round = 0; round < 2000; ++round) {
        const char16_t separator = u"\t;,"[round % 3];
        ListaContCampo rows;
        const int count = 1 + int(random() % 6);
        for (int r = 0; r < count; ++r) {
            ContCampo row;
            // Each row gets four keys, any of them possibly empty, so empty fields appear in every
            // position.
            for (int key = 1; key <= 4; ++key) {
                std::u16string value;
                const size_t length = random() % 8;
                for (size_t i = 0; i < length; ++i)
                    value.push_back(alphabet[random() % alphabet.size()]);
                row.SetText(key, CStringW(value.c_str()));
            }
            rows.Add(row);
        }
        CStringW text;
        rows.ToText(text, separator, true);
        const Reading got = ReadWithReport(Str(text), separator);
        ASSERT_EQ(int(got.rows.size()), rows.GetCount()) << Shown(Str(text));
        ContCampo original;
        for (int i = 0; rows.GetAt(i, original); ++i)
            EXPECT_TRUE(got.rows[size_t(i)].Equals(original)) << Shown(Str(text)) << " row " << i;
        // Text the writer produced must never hold a quote the reader has to report.
        EXPECT_TRUE(got.reported.empty()) << Shown(Str(text));
    }
}

TEST(RowsText, FieldsPastTheLastKeyAreIgnoredAndTheLineStillEnds) {
    std::u16string text;
    // Ten fields more than kMaxKey, each followed by the separator.
    for (int i = 0; i < ContCampo::kMaxKey + 10; ++i)
        text += u"v;";
    // The quoted group holding CR LF lies past the last key; it must still be read as a group so
    // its inner line end starts no row, and the row ends at the CR LF after it.
    text += u"\"q\r\nq\"\r\nnext";
    const auto rows = Parsed(text, u';');
    ASSERT_EQ(rows.size(), 2u);
    // Fields past kMaxKey are dropped rather than stored under larger keys.
    EXPECT_EQ(rows[0].MaxKey(), ContCampo::kMaxKey);
    EXPECT_EQ(Field(rows[1], 1), u"next");
}

TEST(RowsText, CommandStringsStillGroupAnywhere) {
    ContCampo bag;
    // With kQuoteAnywhere a quote opens a group in mid-field; the quotes are removed and the space
    // inside is kept.
    bag.SplitText(CStringW(u"cmd_file=\"a b.qv2\" x"), u' ', true, ContCampo::kQuoteAnywhere);
    EXPECT_EQ(Field(bag, 1), u"cmd_file=a b.qv2");
    EXPECT_EQ(Field(bag, 2), u"x");
}

} // namespace
