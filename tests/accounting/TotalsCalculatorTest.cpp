/*
 * Checks TotalsCalculator, where a row's totals-into column names another row's group code and
 * each group row receives the sum of its members, so chains such as A into B into C add up level
 * by level. Parameterised cases cover sign prefixes, codes with a colon, zero totals, repeated
 * codes, non-numbers and rounding per member. Other tests cover extra amount slots and the mark
 * column, working columns that must be gone after a run, font styles by level, the tree sort,
 * group paths, null input, and, through a document fixture, the messages for cycles and missing
 * groups.
 */
#include "../document/DocumentFixture.h"

#include "accounting/TotalsCalculator.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "document/FontStyle.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Columns of the test rows: the group code, the group a row totals into, two amount slots, and the
// mark the calculator sets on groups it has totalled into.
constexpr int kGroup = 1010;
constexpr int kInto = 1014;
constexpr int kAmount = 1020;
constexpr int kSecondAmount = 1021;
constexpr int kMark = 1030;

struct RowSpec {
    const char* group;
    const char* into;
    const char* amount;
};

CStringW T(const char* text) {
    return Utf8ToText(text);
}

// An empty cell reads as an empty string.
std::string CellOf(const RigaList& rows, int row, int column) {
    CStringW out;
    rows.GetCellText(row, column, out);
    return TextToUtf8(out);
}

// Rows are appended in spec order, so the row indexes in the cases match the spec positions.
RigaList MakeRows(const std::vector<RowSpec>& specs) {
    RigaList rows;
    for (const RowSpec& spec : specs) {
        RowRecord row;
        row.SetCellText(kGroup, T(spec.group));
        row.SetCellText(kInto, T(spec.into));
        row.SetCellText(kAmount, T(spec.amount));
        rows.Append(row, true);
    }
    return rows;
}

// Only slot 0 is configured; the cases show its totals written with two decimals, such as 10.50 +
// 5 = "15.50".
TotalsCalculator MakeCalculator() {
    TotalsCalculator calculator;
    calculator.groupColumn = kGroup;
    calculator.totalsIntoColumn = kInto;
    calculator.amountColumns[0] = kAmount;
    calculator.amountFormats[0] = AmountFormat(2, 1);
    return calculator;
}

struct TotalsCase {
    const char* name;
    bool signPrefix;
    std::vector<RowSpec> rows;
    // The amount column of every row after the run.
    std::vector<const char*> expected;
};

// Chain trace: A gets its member 10.50 as "10.50"; B gets 5 + 10.50 = "15.50" in place of its own
// 99; C gets B's 15.50 in place of 1. Member cells keep their texts as typed. Later cases: 100 -
// 30 - 5 = 65.00, a run of members after the group row still counts (-10 - 5 + 1 + 2 + 0.5 =
// -11.50), 1.005 rounds to 1.01 twice for 2.02, and three 0.004 round to nothing.
const TotalsCase kTotalsCases[] = {
    {"ChainAIntoBIntoC",
     false,
     {{"", "A", "10.50"}, {"", "B", "5"}, {"A", "B", ""}, {"B", "C", "99"}, {"C", "", "1"}},
     {"10.50", "5", "10.50", "15.50", "15.50"}},
    {"GroupCodeIsTheTextBeforeTheColon",
     false,
     {{"", "G", "2.25"}, {"G:Liquidity", "", ""}},
     {"2.25", "2.25"}},
    {"MinusPrefixSubtractsWhateverTheOrder",
     true,
     {{"", "-G", "30"}, {"", "[G]", "100"}, {"G", "", ""}, {"", "-[G]", "5"}},
     {"30", "100", "65.00", "5"}},
    {"WithoutSignPrefixAMinusCodeNamesNoGroup",
     false,
     {{"", "-G", "30"}, {"", "G", "100"}, {"G", "", ""}},
     {"30", "100", "100.00"}},
    {"TotalsOfZeroLeaveTheCellEmpty",
     false,
     {{"", "G", "50"}, {"", "G", "-50"}, {"G", "", "12"}},
     {"50", "-50", ""}},
    {"SecondRowOfAGroupCodeEndsEmpty",
     false,
     {{"", "G", "20"}, {"G", "", ""}, {"G", "H", "7"}, {"H", "", ""}},
     {"20", "20.00", "", ""}},
    {"NoTotalsIntoCodeEmptiesGroupRows", false, {{"", "", "3"}, {"G", "", "8"}}, {"3", ""}},
    {"ANonNumberAddsNothing", false, {{"", "G", "4"}, {"", "G", "abc"}, {"G", "", ""}}, {"4", "abc", "4.00"}},
    {"ARunOfMembersKeepsEachSign",
     true,
     {{"", "-G", "10"}, {"", "-G", "5"}, {"", "G", "1"}, {"", "G", "2"}, {"G", "", ""}, {"", "G", "0.5"}},
     {"10", "5", "1", "2", "-11.50", "0.5"}},
    // The running total is rounded after each member, not once at the end.
    {"EachMemberIsRoundedIntoTheRunningTotal",
     false,
     {{"", "G", "1.005"}, {"", "G", "1.005"}, {"G", "", ""}},
     {"1.005", "1.005", "2.02"}},
    {"MembersBelowTheLastDecimalAddUpToNothing",
     false,
     {{"", "G", "0.004"}, {"", "G", "0.004"}, {"", "G", "0.004"}, {"G", "", ""}},
     {"0.004", "0.004", "0.004", ""}},
};

class TotalsCaseTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsCaseTest, GroupRowsReceiveTheirMembers) {
    const TotalsCase& c = GetParam();
    RigaList rows = MakeRows(c.rows);
    TotalsCalculator calculator = MakeCalculator();
    calculator.signPrefix = c.signPrefix;
    // A null table means no messages; the run returns true when it finds no cycle.
    EXPECT_TRUE(calculator.RecalculateGroupTotals(&rows, nullptr));
    ASSERT_EQ(rows.GetCount(), int(c.expected.size()));
    for (int i = 0; i < rows.GetCount(); ++i)
        EXPECT_EQ(CellOf(rows, i, kAmount), c.expected[size_t(i)]) << "row " << i;
    // The level and sort-key working columns the run writes are gone afterwards.
    EXPECT_FALSE(rows.AnyRowHasColumns(TotalsCalculator::kLevelColumn, TotalsCalculator::kSortKeyColumn, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, TotalsCaseTest, ::testing::ValuesIn(kTotalsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Working columns a row brings along (a value or an input text) are gone
// after the run like those the run writes.
TEST(TotalsCalculatorTest, WorkingColumnsBroughtByRowsAreRemoved) {
    // Each of the three rows in turn carries a sort-key value and a level input text into the run.
    for (int holder : {0, 1, 2}) {
        RigaList rows = MakeRows({{"", "G", "4"}, {"G", "", ""}, {"", "", "1"}});
        RowRecord& row = *rows.RowAt(holder);
        row.SetCellText(TotalsCalculator::kSortKeyColumn, T("x"));
        row.SetInputText(TotalsCalculator::kLevelColumn, T("3"));
        TotalsCalculator calculator = MakeCalculator();
        EXPECT_TRUE(calculator.RecalculateGroupTotals(&rows, nullptr));
        for (int i = 0; i < rows.GetCount(); ++i)
            EXPECT_FALSE(rows.RowAt(i)->HasAnyColumn(TotalsCalculator::kLevelColumn,
                                                     TotalsCalculator::kSortKeyColumn, 0))
                << "holder " << holder << ", row " << i;
        EXPECT_EQ(CellOf(rows, 1, kAmount), "4.00");
    }
}

TEST(TotalsCalculatorTest, EverySlotIsTotalledWithItsOwnFormatAndTheMarkIsSet) {
    RigaList rows = MakeRows({{"", "G", "1.005"}, {"", "G", "2"}, {"G", "", ""}, {"H", "", ""}});
    rows.SetCellText(0, kSecondAmount, T("0.5"));
    TotalsCalculator calculator = MakeCalculator();
    // Slot 7 holds the second amount with zero decimals, so 0.5 totals to "1"; slot 0 rounds each
    // member, 1.005 to 1.01, so 1.01 + 2 = "3.01".
    calculator.amountColumns[7] = kSecondAmount;
    calculator.amountFormats[7] = AmountFormat(0, 1);
    calculator.markColumn = kMark;
    calculator.RecalculateGroupTotals(&rows, nullptr);
    EXPECT_EQ(CellOf(rows, 2, kAmount), "3.01");
    EXPECT_EQ(CellOf(rows, 2, kSecondAmount), "1");
    EXPECT_EQ(CellOf(rows, 2, kMark), "1");
    // A group nothing is totalled into is not marked.
    EXPECT_EQ(CellOf(rows, 3, kMark), "");
}

// A group row's cells are stored in the order they were last written, as
// each member wrote them: the file keeps that order.
TEST(TotalsCalculatorTest, AGroupRowsCellsStandInTheOrderTheyWereLastWritten) {
    RigaList rows = MakeRows({{"", "G", "1"}, {"", "G", "3"}, {"G", "", ""}});
    rows.SetCellText(0, kSecondAmount, T("2"));
    rows.SetCellText(2, kMark, T("old"));
    TotalsCalculator calculator = MakeCalculator();
    calculator.amountColumns[1] = kSecondAmount;
    calculator.amountFormats[1] = AmountFormat(2, 1);
    calculator.markColumn = kMark;
    calculator.RecalculateGroupTotals(&rows, nullptr);
    const ContCampo& values = rows.RowAt(2)->Values();
    std::vector<int> keys;
    // Walks the row's stored items from kNoItem onwards and collects the column each item holds,
    // in storage order.
    for (unsigned pos = values.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem;
         pos = values.NextItem(pos))
        keys.push_back(values.GetData()[pos]);
    // The group code written by MakeRows comes first, then the second amount written by the first
    // member, then the amount last written by the second member, then the mark written after both,
    // even though the row already held "old"; kInto and the empty amount do not appear as items.
    EXPECT_EQ(keys, (std::vector<int>{kGroup, kSecondAmount, kAmount, kMark}));
    EXPECT_EQ(CellOf(rows, 2, kAmount), "4.00");
    EXPECT_EQ(CellOf(rows, 2, kSecondAmount), "2.00");
    EXPECT_EQ(CellOf(rows, 2, kMark), "1");
}

TEST(TotalsCalculatorTest, WorkingColumnsARowBroughtAreGoneAfterTheRun) {
    RigaList rows = MakeRows({{"", "G", "4"}, {"G", "", ""}, {"", "G", "6"}});
    // The working columns arrive as a cell value, an input text, and a sort key shaped like the
    // tree sort's own "1.ZZZZ"; none of them changes the total 4 + 6 = 10.00, and all are removed.
    rows.SetCellText(0, TotalsCalculator::kLevelColumn, T("3"));
    rows.SetInputText(1, TotalsCalculator::kSortKeyColumn, T("x"));
    rows.SetCellText(2, TotalsCalculator::kSortKeyColumn, T("1.ZZZZ"));
    TotalsCalculator calculator = MakeCalculator();
    EXPECT_TRUE(calculator.RecalculateGroupTotals(&rows, nullptr));
    EXPECT_EQ(CellOf(rows, 1, kAmount), "10.00");
    for (int i = 0; i < rows.GetCount(); ++i)
        EXPECT_FALSE(
            rows.RowAt(i)->HasAnyColumn(TotalsCalculator::kLevelColumn, TotalsCalculator::kSortKeyColumn, 0))
            << "row " << i;
}

TEST(TotalsCalculatorTest, LevelFontStyles) {
    struct StyleCase {
        int level;
        int levelCount;
        int size;
        bool bold;
        bool italic;
    };
    // With a single level or at level 0 the style stays plain at 100; higher levels become bold,
    // size 120 at levels 3 and 4 and 140 at levels 5 and 9, with italic at levels 2, 4 and 9 in
    // these cases.
    const StyleCase cases[] = {
        {0, 1, 100, false, false}, {3, 1, 100, false, false}, {0, 4, 100, false, false},
        {1, 4, 100, true, false},  {2, 4, 100, true, true},   {3, 4, 120, true, false},
        {4, 5, 120, true, true},   {5, 6, 140, true, false},  {9, 10, 140, true, true},
    };
    for (const StyleCase& c : cases)
        EXPECT_EQ(TotalsCalculator::LevelFontStyle(c.level, c.levelCount),
                  MakeFontStyle(c.size, c.bold, c.italic))
            << "level " << c.level << " of " << c.levelCount;
}

TEST(TotalsCalculatorTest, StyleByLevelFollowsTheTree) {
    // Levels: leaf 0, A 1, B 2, C 3; the group D receives nothing (level 0).
    RigaList rows = MakeRows({{"", "A", "1"}, {"A", "B", ""}, {"B", "C", ""}, {"C", "", ""}, {"D", "", ""}});
    TotalsCalculator calculator = MakeCalculator();
    calculator.styleByLevel = true;
    calculator.RecalculateGroupTotals(&rows, nullptr);
    EXPECT_EQ(rows.RowAt(0)->GetStyle(), MakeFontStyle(100, false, false));
    EXPECT_EQ(rows.RowAt(1)->GetStyle(), MakeFontStyle(100, true, false));
    EXPECT_EQ(rows.RowAt(2)->GetStyle(), MakeFontStyle(100, true, true));
    EXPECT_EQ(rows.RowAt(3)->GetStyle(), MakeFontStyle(120, true, false));
    // Group row D gets the same bold style as A even though nothing is totalled into it.
    EXPECT_EQ(rows.RowAt(4)->GetStyle(), MakeFontStyle(100, true, false));
    EXPECT_EQ(CellOf(rows, 3, kAmount), "1.00");

    // When no row totals into another, a group row that was bold is reset to plain.
    RigaList flat = MakeRows({{"", "", "1"}, {"G", "", ""}});
    flat.RowAt(1)->SetStyle(BoldFontStyle());
    calculator.RecalculateGroupTotals(&flat, nullptr);
    EXPECT_EQ(flat.RowAt(0)->GetStyle(), MakeFontStyle(100, false, false));
    EXPECT_EQ(flat.RowAt(1)->GetStyle(), MakeFontStyle(100, false, false));
}

TEST(TotalsCalculatorTest, TreeSortPutsMembersBeforeTheirGroupInSequenceOrder) {
    RigaList rows = MakeRows({{"", "", "x"},
                              {"T", "", ""},
                              {"", "T", "m10"},
                              {"", "T", "m3"},
                              {"S", "-T", ""},
                              {"", "S", "s1"},
                              {"", "", "y"}});
    // Sequence values order members within a group, with 3 before 5 before 10; S's member gets its
    // key from S's sequence 5 followed by its own 1.
    rows.SetCellText(2, TotalsCalculator::kSequenceColumn, T("10"));
    rows.SetCellText(3, TotalsCalculator::kSequenceColumn, T("3"));
    rows.SetCellText(4, TotalsCalculator::kSequenceColumn, T("5"));
    rows.SetCellText(5, TotalsCalculator::kSequenceColumn, T("1"));
    for (int i = 0; i < rows.GetCount(); ++i)
        rows.SetCellText(i, kMark, T(std::to_string(i).c_str()));
    TotalsCalculator calculator = MakeCalculator();
    calculator.signPrefix = true;
    calculator.SortRowsByGroupTree(&rows);
    // Keys: T "1.ZZZZ", m10 "1.10.", m3 "1.3.", S "1.5.", its member "1.5.1.".
    std::vector<std::string> order;
    for (int i = 0; i < rows.GetCount(); ++i)
        order.push_back(CellOf(rows, i, kMark));
    // Rows without codes come first (x, y); then, by key with members before their group: m3, S's
    // member s1, S, m10, and T last.
    EXPECT_EQ(order, (std::vector<std::string>{"0", "6", "3", "5", "4", "2", "1"}));
    EXPECT_FALSE(rows.AnyRowHasColumns(TotalsCalculator::kSortKeyColumn, 0, 0));
    // The sequence cell moves with its row and survives the sort; only the sort-key column is
    // removed.
    EXPECT_EQ(CellOf(rows, 2, TotalsCalculator::kSequenceColumn), "3");
}

TEST(TotalsCalculatorTest, GroupPathRunsFromTheTopDown) {
    RigaList rows = MakeRows({{"T", "", ""}, {"S", "T", ""}, {"R", "S", ""}, {"U", "Nowhere", ""}});
    rows.SetCellText(1, TotalsCalculator::kSequenceColumn, T("7"));
    const TotalsCalculator calculator = MakeCalculator();
    // R's path is T's row index 0, S's sequence 7 and R's own row index 2; a row's sequence is
    // used where it has one, otherwise its index.
    EXPECT_EQ(TextToUtf8(calculator.BuildGroupPath(rows, T("R"))), "0.7.2");
    EXPECT_EQ(TextToUtf8(calculator.BuildGroupPath(rows, T("T"))), "0");
    // A code no row holds gives the empty path.
    EXPECT_EQ(TextToUtf8(calculator.BuildGroupPath(rows, T("Missing"))), "");
    // A group whose own code names no row: the empty path, ".", its sequence.
    EXPECT_EQ(TextToUtf8(calculator.BuildGroupPath(rows, T("U"))), ".3");
}

TEST(TotalsCalculatorTest, NullRowsAndTablesDoNothing) {
    TotalsCalculator calculator = MakeCalculator();
    // Every entry point accepts null; RecalculateGroupTotals answers false.
    EXPECT_FALSE(calculator.RecalculateGroupTotals(nullptr, nullptr));
    calculator.RecalculateTable(nullptr);
    calculator.ClearGroupRowAmounts(nullptr);
    calculator.SortRowsByGroupTree(nullptr);
}

class TotalsMessagesTest : public DocumentFixture {
protected:
    // A table in the fixture's document holding the specs as rows, so messages can name its unit.
    ODTabDati* MakeGroupTable(const std::vector<RowSpec>& specs) {
        ODTabDati* table = MakeTable(0);
        table->GetRows().Assign(MakeRows(specs));
        return table;
    }
    // Counts the messages whose text equals the language string of textId.
    int CountMessages(int textId) const {
        int count = 0;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->text == LoadLangString(textId)) ++count;
        return count;
    }
};

TEST_F(TotalsMessagesTest, ACycleIsReportedOnceAndNoGroupGetsATotal) {
    // A group that totals into itself, and a loop of A into B into A next to an unrelated group C.
    const std::vector<std::vector<RowSpec>> cycles = {
        {{"", "A", "10"}, {"A", "A", "3"}},
        {{"", "A", "10"}, {"A", "B", ""}, {"B", "A", "4"}, {"C", "", "9"}, {"", "C", "1"}},
    };
    for (const auto& specs : cycles) {
        messages.Clear(true);
        ODTabDati* table = MakeGroupTable(specs);
        TotalsCalculator calculator = MakeCalculator();
        calculator.sortAsTree = true;
        // With a cycle the run fails, reports one infinite-loop message for the table's unit, and
        // leaves every group row's amount empty, including that of C, which is outside the cycle.
        EXPECT_FALSE(calculator.RecalculateGroupTotals(&table->GetRows(), table));
        EXPECT_EQ(CountMessages(TotalsCalculator::kInfiniteLoopText), 1);
        ASSERT_NE(LastMessage(), nullptr);
        EXPECT_EQ(LastMessage()->unit, table->GetUnitRef());
        for (int i = 0; i < table->GetRowCount(); ++i) {
            if (Cell(table, i, kGroup).empty()) continue;
            EXPECT_EQ(Cell(table, i, kAmount), u"") << "row " << i;
        }
        EXPECT_FALSE(table->GetRows().AnyRowHasColumns(TotalsCalculator::kLevelColumn, 0, 0));
        // The rows keep their order: the tree sort does not run after a cycle.
        EXPECT_EQ(Cell(table, 0, kAmount), u"10");
        // Removes this case's table before the next case builds its own.
        document->DeleteUnit(table->GetUnitId());
    }
}

TEST_F(TotalsMessagesTest, MissingGroupsAreReportedOnlyWhenAsked) {
    ODTabDati* table = MakeGroupTable({{"", "G", "1"}, {"", "Nowhere", "2"}, {"G", "", ""}});
    TotalsCalculator calculator = MakeCalculator();
    // reportMissingGroups is off, so the unknown "Nowhere" stays silent.
    calculator.RecalculateTable(table);
    EXPECT_EQ(messages.GetCount(), 0);

    calculator.reportMissingGroups = true;
    // Even when asked, a run with no table reports nothing; RecalculateTable, which has a table to
    // name, does.
    calculator.RecalculateGroupTotals(&table->GetRows(), nullptr);
    EXPECT_EQ(messages.GetCount(), 0);

    calculator.RecalculateTable(table);
    ASSERT_EQ(messages.GetCount(), 1);
    const MessageRecord& message = *LastMessage();
    EXPECT_EQ(message.text, LoadLangString(TotalsCalculator::kGroupNotFoundText));
    EXPECT_EQ(TextToUtf8(message.subject), "Nowhere");
    // The message points at row 1, the member naming "Nowhere", with column 0.
    EXPECT_EQ(message.row, 1);
    EXPECT_EQ(message.column, 0);
    EXPECT_EQ(Cell(table, 2, kAmount), u"1.00");
}

TEST_F(TotalsMessagesTest, AGroupSummingIntoAMissingOneIsReportedOnce) {
    // G rises to level 2 through its members and is visited in three passes.
    ODTabDati* table = MakeGroupTable({{"", "S", "1"}, {"S", "G", ""}, {"G", "Nowhere", ""}});
    TotalsCalculator calculator = MakeCalculator();
    calculator.reportMissingGroups = true;
    calculator.RecalculateTable(table);
    ASSERT_EQ(messages.GetCount(), 1);
    EXPECT_EQ(TextToUtf8(LastMessage()->subject), "Nowhere");
    // Reported once, at G's row 2.
    EXPECT_EQ(LastMessage()->row, 2);
}

TEST_F(TotalsMessagesTest, TreeSortOfATableKeepsItsKeyLookupsRight) {
    // Rows without codes move to the top, so the first row holding "dup" is no
    // longer the group row the key index had.
    ODTabDati* table = MakeGroupTable({{"Q", "", ""}, {"G", "", ""}, {"", "", "1"}, {"", "", "2"}});
    const char* keys[] = {"other", "dup", "dup", "dup"};
    for (int i = 0; i < table->GetRowCount(); ++i)
        table->GetRows().SetCellText(i, kKeyColumn, T(keys[i]));
    // The index is built before the sort, while row 1 (G) is the first row holding "dup".
    table->RebuildKeyIndex(true);
    TotalsCalculator calculator = MakeCalculator();
    calculator.sortAsTree = true;
    // After the sort the codeless row with amount 1 is on top, and the lookup finds it at row 0,
    // so key lookups follow the rows' new order.
    calculator.RecalculateTable(table);
    ASSERT_EQ(Cell(table, 0, kAmount), u"1");
    int found = -1;
    ASSERT_TRUE(table->FindRowByKey(kKeyColumn, T("dup"), found));
    EXPECT_EQ(found, 0);
}

} // namespace
