/*
 * Tests the totals helpers by building small row lists in memory and checking what each helper
 * returns for ordinary, empty, null and boundary input. The helpers cover sign prefixes on codes,
 * colon-separated key parts, key lookup and counting, walking group chains, column minimum and
 * maximum, range filtering, amount arithmetic and percentage text. CodeRows builds most lists: it
 * puts one code in column kCode and one totals-into code in kInto. The fixture tests at the end
 * build tables through DocumentFixture and check the difference columns and the column listing.
 */
#include "../document/DocumentFixture.h"

#include "accounting/TotalsHelpers.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Column ids for these tests only: kCode holds the row code, kInto the code of the group that the
// row totals into, and kA, kB and kResult are the operands and result of the difference columns.
constexpr int kCode = 1010;
constexpr int kInto = 1014;
constexpr int kA = 1020;
constexpr int kB = 1021;
constexpr int kResult = 1022;

// Turns UTF-8 literals into the document's text type, so the case tables can stay plain char
// strings.
CStringW T(const char* text) {
    return Utf8ToText(text);
}

// Turns text back into UTF-8, so EXPECT_EQ can compare it with literals and print it when a check
// fails.
std::string U(const CStringW& text) {
    return TextToUtf8(text);
}

// One row per code (column kCode), with an optional totals-into code.
RigaList CodeRows(const std::vector<std::pair<const char*, const char*>>& codes) {
    // Each row is appended with the flag set to true; an empty into text still writes the kInto
    // cell as empty text.
    RigaList rows;
    for (const auto& [code, into] : codes) {
        RowRecord row;
        row.SetCellText(kCode, T(code));
        row.SetCellText(kInto, T(into));
        rows.Append(row, true);
    }
    return rows;
}

TEST(TotalsHelpersTest, TakeSignPrefix) {
    struct Case {
        const char* code;
        char16_t prefix;
        const char* cleaned;
        bool minus;
    };
    // A leading minus is stripped and reported, whether it stands before the brackets or inside
    // them, and the brackets go too. A given prefix character is put in front of the cleaned code,
    // but never in front of an empty one. A minus inside the code ("G-1") is left alone and
    // reports false.
    const Case cases[] = {
        {"-[G1]", 0, "G1", true},   {"[-G1]", 0, "G1", true},   {"G1", 0, "G1", false},
        {"G1", u'+', "+G1", false}, {"-G1", u'+', "+G1", true}, {"", u'+', "", false},
        {"G-1", 0, "G-1", false},
    };
    for (const Case& c : cases) {
        CStringW code = T(c.code);
        EXPECT_EQ(TakeSignPrefix(code, c.prefix), c.minus) << c.code;
        EXPECT_EQ(U(code), c.cleaned) << c.code;
    }
}

TEST(TotalsHelpersTest, KeyParts) {
    // Parts are split at colons and counted from 0; an index past the last part, or a negative
    // one, gives empty text.
    EXPECT_EQ(U(GetKeyPart(T("1000:Bank:x"), 0)), "1000");
    EXPECT_EQ(U(GetKeyPart(T("1000:Bank:x"), 1)), "Bank");
    EXPECT_EQ(U(GetKeyPart(T("1000"), 1)), "");
    EXPECT_EQ(U(GetKeyPart(T("1000"), -1)), "");

    RowRecord row;
    row.SetCellText(kCode, T("G1:Liquidity"));
    EXPECT_EQ(U(GetKeyPartOfCell(row, kCode, 1)), "Liquidity");
    CStringW out, first, second;
    // With a colon, out takes the part before it and second the part after it.
    SplitCellAtColon(out, row, kCode, first, second);
    EXPECT_EQ(U(out), "G1");
    EXPECT_EQ(U(second), "Liquidity");
    row.SetCellText(kCode, T("G2"));
    first = second = T("kept");
    // Without a colon, out takes the whole cell and first keeps its earlier value.
    SplitCellAtColon(out, row, kCode, first, second);
    EXPECT_EQ(U(out), "G2");
    EXPECT_EQ(U(first), "kept");
}

TEST(TotalsHelpersTest, FindingAndCountingKeys) {
    const RigaList rows =
        CodeRows({{"A:x", ""}, {"B", "A"}, {"A", "B"}, {"C", "B"}, {"D", "Z"}, {"A:y", ""}});
    // The first row whose part 0 equals the key wins, so "A" finds row 0 ("A:x") and not row 2.
    EXPECT_EQ(FindRowByKeyPart(&rows, kCode, T("A"), 0), 0);
    EXPECT_EQ(FindRowByKeyPart(&rows, kCode, T("y"), 1), 5);
    // An empty key, like a null list, gives -1 and no match.
    EXPECT_EQ(FindRowByKeyPart(&rows, kCode, T(""), 0), -1);
    EXPECT_EQ(FindRowByKeyPart(nullptr, kCode, T("A"), 0), -1);
    // "A:x", "A" and "A:y" all have "A" as part 0, which makes 3.
    EXPECT_EQ(CountRowsWithKey(&rows, kCode, T("A"), 0), 3);
    EXPECT_EQ(CountRowsWithKey(&rows, kCode, T("A"), 2), 2);
    EXPECT_EQ(CountRowsWithKey(&rows, kCode, T(""), 0), 0);

    // C -> B -> A; D's group is missing; an empty group finds nothing.
    EXPECT_EQ(FindGroupAncestor(&rows, 3, T("A"), kCode, kInto), 0);
    // The start row counts, so searching for its own code returns the start row itself.
    EXPECT_EQ(FindGroupAncestor(&rows, 3, T("C"), kCode, kInto), 3);
    // D totals into Z, and no row has the code Z, so the walk stops with -1.
    EXPECT_EQ(FindGroupAncestor(&rows, 4, T("A"), kCode, kInto), -1);
    EXPECT_EQ(FindGroupAncestor(&rows, 3, T(""), kCode, kInto), -1);
    EXPECT_EQ(FindGroupAncestor(&rows, 99, T("A"), kCode, kInto), -1);
    // A cycle ends after its steps run out.
    const RigaList cycle = CodeRows({{"P", "Q"}, {"Q", "P"}});
    // P and Q total into each other; without a step limit this walk would never end.
    EXPECT_EQ(FindGroupAncestor(&cycle, 0, T("R"), kCode, kInto), -1);
}

TEST(TotalsHelpersTest, ColumnMinimumMaximumAndMaxInt) {
    RigaList rows = CodeRows({{"20240301", ""}, {"20231231", ""}, {"", ""}, {"20250101", ""}});
    // Row 2 holds data in another column: its empty code counts with withEmpty.
    rows.SetCellText(2, kA, T("5"));
    CStringW out;
    GetColumnMinimum(out, &rows, kCode, false);
    EXPECT_EQ(U(out), "20231231");
    // With withEmpty the empty code of row 2 counts and sorts below every date, so the minimum is
    // empty.
    GetColumnMinimum(out, &rows, kCode, true);
    EXPECT_EQ(U(out), "");
    GetColumnMaximum(out, &rows, kCode);
    EXPECT_EQ(U(out), "20250101");
    GetColumnMinimum(out, nullptr, kCode, true);
    EXPECT_EQ(U(out), "");

    // A row with only system columns is passed over even with withEmpty.
    RigaList systemOnly = CodeRows({{"7", ""}});
    RowRecord bare;
    bare.SetCellText(2, T("sys"));
    systemOnly.Append(bare, true);
    GetColumnMinimum(out, &systemOnly, kCode, true);
    // The row that has only column 2 set is skipped, so "7" stays the minimum.
    EXPECT_EQ(U(out), "7");
    // Nothing below the start value.
    RigaList high = CodeRows({{"999999999", ""}});
    // The search starts from a set value and takes only codes below it; this code is not below it,
    // so the result is empty.
    GetColumnMinimum(out, &high, kCode, false);
    EXPECT_EQ(U(out), "");

    RigaList numbers = CodeRows({{"-4", ""}, {"-2", ""}, {"", ""}});
    // The empty cell is skipped rather than read as 0, otherwise the maximum would be 0 and not
    // -2.
    EXPECT_EQ(GetColumnMaxInt(&numbers, kCode), -2);
    // A column with no values gives 0, and a null table gives 0 too.
    EXPECT_EQ(GetColumnMaxInt(&numbers, kA), 0);
    EXPECT_EQ(GetTableColumnMaxInt(nullptr, kCode), 0);
}

TEST(TotalsHelpersTest, RowWithoutData) {
    RowRecord row;
    EXPECT_TRUE(IsRowWithoutData(row));
    row.SetCellText(998, T("x"));
    // A cell in column 998 still leaves the row without data, while a cell in column 999 counts as
    // data.
    EXPECT_TRUE(IsRowWithoutData(row));
    row.SetCellText(999, T("x"));
    EXPECT_FALSE(IsRowWithoutData(row));
}

TEST(TotalsHelpersTest, RemoveRowsOutsideRange) {
    RigaList rows = CodeRows({{"1", ""}, {"3", ""}, {"5", ""}, {"7", ""}});
    // Both bounds are kept: of 1, 3, 5 and 7 only 3 and 5 stay.
    EXPECT_TRUE(RemoveRowsOutsideRange(&rows, T("3"), T("5"), kCode));
    ASSERT_EQ(rows.GetCount(), 2);
    CStringW cell;
    rows.GetCellText(0, kCode, cell);
    EXPECT_EQ(U(cell), "3");
    // Empty bounds on both sides remove nothing.
    EXPECT_TRUE(RemoveRowsOutsideRange(&rows, T(""), T(""), kCode));
    EXPECT_EQ(rows.GetCount(), 2);
    // An empty lower bound sets no lower limit; the upper bound 4 removes "5", so only "3" is
    // left.
    EXPECT_TRUE(RemoveRowsOutsideRange(&rows, T(""), T("4"), kCode));
    EXPECT_EQ(rows.GetCount(), 1);
}

TEST(TotalsHelpersTest, AmountTexts) {
    struct Case {
        const char* total;
        const char* amount;
        bool add;
        const char* result;
    };
    // Results use two decimals. A zero result ("10" - "10") gives empty text, an empty total
    // counts as zero, 0.125 rounds up to 0.13, and 0.1 + 0.2 gives exactly 0.30.
    const Case cases[] = {
        {"10.00", "2.5", true, "12.50"}, {"10", "10", false, ""},      {"", "0.125", true, "0.13"},
        {"1", "3", false, "-2.00"},      {"0.1", "0.2", true, "0.30"},
    };
    for (const Case& c : cases) {
        CStringW total = T(c.total);
        AddOrSubtractAmount(total, T(c.amount), c.add, AmountFormat(2, 1));
        EXPECT_EQ(U(total), c.result) << c.total << (c.add ? " + " : " - ") << c.amount;
        total = T(c.total);
        // SubtractOrAddAmount with the flag flipped must give the same text as
        // AddOrSubtractAmount.
        SubtractOrAddAmount(total, T(c.amount), !c.add, AmountFormat(2, 1));
        EXPECT_EQ(U(total), c.result);
    }
}

TEST(TotalsHelpersTest, FormatPercentage) {
    struct Case {
        const char* value;
        const char* base;
        int decimals;
        int limit;
        const char* result;
    };
    // The result is value / base * 100 with the given decimals, for example 25 / 200 gives 12.50.
    // An empty value, an empty base or a zero base gives empty text. With a limit, a positive
    // result whose integer part reaches the limit becomes "****"; negative results are never
    // starred.
    const Case cases[] = {
        {"25", "200", 2, 0, "12.50"},
        {"1", "3", 1, 0, "33.3"},
        {"2", "3", 0, 0, "67"},
        {"", "3", 2, 0, ""},
        {"5", "", 2, 0, ""},
        {"5", "0", 2, 0, ""},
        {"500", "100", 0, 500, "****"},
        {"499.99", "100", 2, 500, "499.99"},
        {"-600", "100", 0, 500, "-600"},
        // Near the limit the integer part is taken after rounding to six places.
        {"498.5", "100", 2, 500, "498.50"},
        {"499.9999994", "100", 2, 500, "500.00"},
        {"499.9999996", "100", 2, 500, "****"},
        {"-499.9999996", "100", 2, 500, "-500.00"},
    };
    for (const Case& c : cases) {
        // Starting from "stale" shows that every case overwrites the output, including the ones
        // that give empty text.
        CStringW out = T("stale");
        FormatPercentage(out, T(c.value), T(c.base), c.decimals, c.limit);
        EXPECT_EQ(U(out), c.result) << c.value << " / " << c.base;
    }
}

class TableHelpersTest : public DocumentFixture {};

TEST_F(TableHelpersTest, DifferenceColumnOnlyWhenTheSecondColumnIsUsed) {
    ODTabDati* table = MakeTable(3);
    RigaList& rows = table->GetRows();
    rows.SetCellText(0, kA, T("10"));
    rows.SetCellText(1, kA, T("4"));
    rows.SetCellText(1, kResult, T("old"));
    rows.SetCellText(2, kA, T("3"));
    // kB is empty in every row, so the result column is cleared, "old" included, and nothing is
    // written.
    ComputeDifferenceColumn(table, kA, kB, kResult, AmountFormat(2, 1));
    EXPECT_FALSE(rows.AnyRowHasColumns(kResult, 0, 0));

    rows.SetCellText(0, kB, T("2.5"));
    rows.SetCellText(2, kB, T("3"));
    ComputeDifferenceColumn(table, kA, kB, kResult, AmountFormat(2, 1));
    // 10 - 2.5 gives 7.50; row 1 has no kB and gives 4.00; 3 - 3 is zero and so gives empty text.
    EXPECT_EQ(Cell(table, 0, kResult), u"7.50");
    EXPECT_EQ(Cell(table, 1, kResult), u"4.00");
    EXPECT_EQ(Cell(table, 2, kResult), u"");

    rows.SetCellText(0, kResult, T("kept"));
    // A second column of 0 makes the call do nothing, so "kept" survives. The null-table call
    // below must return without touching anything.
    ComputeDifferenceColumn(table, kA, 0, kResult, AmountFormat(2, 1));
    EXPECT_EQ(Cell(table, 0, kResult), u"kept");
    ComputeDifferenceColumn(nullptr, kA, kB, kResult, AmountFormat(2, 1));
}

TEST_F(TableHelpersTest, DifferenceColumnsAtOnceEqualOneAfterTheOther) {
    // Two results from one first column, as the balance against budget and prior year.
    constexpr int kB2 = 1023;
    constexpr int kResult2 = 1024;
    struct Case {
        const char* name;
        // Per row: A, B, B2, stale result, stale result 2.
        std::vector<std::vector<const char*>> rows;
    };
    const Case cases[] = {
        {"neither second column", {{"10", "", "", "old", "old"}, {"4", "", "", "", "old"}}},
        {"only the first in a later row", {{"10", "", "", "old", "old"}, {"4", "1", "", "", "old"}}},
        {"only the second in a later row", {{"10", "", "", "old", ""}, {"4", "", "2.5", "old", "old"}}},
        {"both", {{"10", "3", "", "old", "old"}, {"", "", "7", "", ""}, {"1.005", "1", "1", "", ""}}},
    };
    // The third entry has second column 0, so it must do nothing; if it ran, it would overwrite
    // kB, which the other two entries read.
    const DifferenceColumns differences[] = {{kA, kB, kResult}, {kA, kB2, kResult2}, {kA, 0, kB}};
    const int columns[] = {kA, kB, kB2, kResult, kResult2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each table gets its own number (100 and 101) so both can live in the fixture's document
        // at the same time.
        ODTabDati* together = MakeTable(int(c.rows.size()), 100);
        ODTabDati* inTurn = MakeTable(int(c.rows.size()), 101);
        for (ODTabDati* table : {together, inTurn})
            for (size_t r = 0; r < c.rows.size(); ++r)
                for (size_t k = 0; k < std::size(columns); ++k)
                    table->GetRows().SetCellText(int(r), columns[k], T(c.rows[r][k]));
        ComputeDifferenceColumns(together, differences, AmountFormat(2, 1));
        ComputeDifferenceColumn(inTurn, kA, kB, kResult, AmountFormat(2, 1));
        ComputeDifferenceColumn(inTurn, kA, kB2, kResult2, AmountFormat(2, 1));
        for (int r = 0; r < int(c.rows.size()); ++r)
            for (int column : columns)
                EXPECT_EQ(Cell(together, r, column), Cell(inTurn, r, column))
                    << "row " << r << " column " << column;
    }
    ComputeDifferenceColumns(nullptr, differences, AmountFormat(2, 1));
}

TEST_F(TableHelpersTest, ListTableColumnsSortedByName) {
    ODTabDati* table = MakeTable(0);
    ListaContCampo list;
    ListTableColumns(table, list, true);
    // One empty entry comes first, then one entry for each of the three columns.
    ASSERT_EQ(list.GetCount(), 4);
    ContCampo first;
    list.GetAt(0, first);
    EXPECT_TRUE(first.IsEmpty());
    std::vector<std::string> names;
    std::vector<int> ids;
    for (int i = 1; i < list.GetCount(); ++i) {
        ContCampo bag;
        list.GetAt(i, bag);
        CStringW name;
        // Each entry keeps the column name in field 3 and the column id in field 1, in name order.
        bag.GetText(3, name);
        names.push_back(U(name));
        ids.push_back(bag.GetInt(1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Amount", "Key", "Text"}));
    EXPECT_EQ(ids, (std::vector<int>{kAmountColumn, kKeyColumn, kTextColumn}));
    // A null table empties the list, even though it held four entries before.
    ListTableColumns(nullptr, list, false);
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
