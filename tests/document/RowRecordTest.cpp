/*
 * Tests RowRecord, a row whose cells are texts keyed by column number in a ContCampo bag,
 * alongside input texts, two extra bags and plain fields such as key, state, style and index tag.
 * Helpers build a row with every field set and compare two rows field by field, which lets the
 * copy tests detect a dropped field. The tests cover the accepted column range, item order,
 * integer and amount cells, renaming and removing columns, reading a damaged bag, and checking
 * that the in-passing reads agree with the usual ones.
 */
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ASCII view of a test text, for failure messages.
std::string A(const char16_t* text) {
    // Each UTF-16 unit is narrowed to one char, so only ASCII test texts print as written.
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

// Wraps a literal so the char16_t tables in the cases can feed setters that take CStringW.
CStringW W(const char16_t* text) {
    return CStringW(text);
}

// The cell is read into a fresh, empty CStringW, so an absent or ignored column compares equal to
// u"".
std::u16string Cell(const RowRecord& row, int column) {
    CStringW out;
    row.GetCellText(column, out);
    return std::u16string(out.Units());
}

// Keys of a bag in item order, which is the order written to the file.
std::vector<int> ItemKeys(const ContCampo& bag) {
    // NextItem(kNoItem) starts the walk and kNoItem ends it; the unit at each item's position is
    // read as that item's key.
    std::vector<int> keys;
    for (unsigned pos = bag.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem; pos = bag.NextItem(pos))
        keys.push_back(bag.GetData()[pos]);
    return keys;
}

// Sets every field to a value that differs from the new-row defaults, including a column above
// 4096 and index tag 5, so a copy that drops any field fails the comparison.
RowRecord FullRow() {
    RowRecord row;
    row.SetCellText(1, W(u"A-1"));
    row.SetCellText(4100, W(u"user column"));
    row.SetInputText(1, W(u"a1"));
    ContCampo extra1, extra2;
    extra1.SetText(7, W(u"seven"));
    extra2.SetText(8, W(u"eight"));
    row.SetExtraBag1(extra1);
    row.SetExtraBag2(extra2);
    row.SetRowKey(17);
    row.SetReservedA(3);
    row.SetReservedB(4);
    row.SetWrappedLines(2);
    row.SetProtection(RowRecord::kLocked);
    row.SetState(RowRecord::kStateError);
    row.SetPageBreak(true);
    row.SetStyle(9);
    row.SetSourceRow(42);
    row.SetIndexTag(5);
    row.SetWorkText(W(u"work"));
    return row;
}

// The index tag is left out because the two-argument constructor replaces it.
void ExpectSameExceptTag(const RowRecord& a, const RowRecord& b) {
    EXPECT_EQ(a.Values().Units(), b.Values().Units());
    EXPECT_EQ(a.InputTexts().Units(), b.InputTexts().Units());
    EXPECT_EQ(a.ExtraBag1().Units(), b.ExtraBag1().Units());
    EXPECT_EQ(a.ExtraBag2().Units(), b.ExtraBag2().Units());
    EXPECT_EQ(a.GetRowKey(), b.GetRowKey());
    EXPECT_EQ(a.GetReservedA(), b.GetReservedA());
    EXPECT_EQ(a.GetReservedB(), b.GetReservedB());
    EXPECT_EQ(a.GetWrappedLines(), b.GetWrappedLines());
    EXPECT_EQ(a.GetProtection(), b.GetProtection());
    EXPECT_EQ(a.GetState(), b.GetState());
    EXPECT_EQ(a.GetPageBreak(), b.GetPageBreak());
    EXPECT_EQ(a.GetStyle(), b.GetStyle());
    EXPECT_EQ(a.GetSourceRow(), b.GetSourceRow());
    EXPECT_EQ(a.GetWorkText(), b.GetWorkText());
}

} // namespace

// A new row has zero in every field except the source row, which is -1.
TEST(RowRecord, NewRowIsEmptyWithNoSourceRow) {
    const RowRecord row;
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(row.GetRowKey(), 0);
    EXPECT_EQ(row.GetProtection(), 0);
    EXPECT_EQ(row.GetState(), 0);
    EXPECT_FALSE(row.GetPageBreak());
    EXPECT_EQ(row.GetSourceRow(), -1);
    EXPECT_EQ(row.GetIndexTag(), 0);
}

// The copy constructor and Assign keep the source's tag of 5, while RowRecord(source, 11) takes 11
// in its place.
TEST(RowRecord, CopiesCarryEveryFieldAndTheTagAsAsked) {
    const RowRecord source = FullRow();

    const RowRecord copy(source);
    ExpectSameExceptTag(copy, source);
    EXPECT_EQ(copy.GetIndexTag(), 5);

    const RowRecord tagged(source, 11);
    ExpectSameExceptTag(tagged, source);
    EXPECT_EQ(tagged.GetIndexTag(), 11);

    RowRecord assigned;
    assigned.Assign(source);
    ExpectSameExceptTag(assigned, source);
    EXPECT_EQ(assigned.GetIndexTag(), 5);

    // A copy is independent of its source.
    assigned.SetCellText(1, W(u"changed"));
    // After the copy's cell 1 is changed, the source's cell must still read its old value.
    EXPECT_EQ(Cell(source, 1), u"A-1");
}

// Columns 1 to 32700 are stored; 0, negative numbers and numbers past 32700 are dropped, yet
// SetCellText still returns 0 for them, and storing an empty text leaves nothing.
TEST(RowRecord, CellsByColumnNumber) {
    struct Case {
        int column;
        const char16_t* text;
        const char16_t* readBack;
    } cases[] = {
        {1, u"first", u"first"}, {32700, u"last", u"last"},     {4096, u"user", u"user"},  {0, u"zero", u""},
        {-1, u"negative", u""},  {32701, u"past the end", u""}, {70000, u"far past", u""}, {5, u"", u""},
    };
    for (const Case& c : cases) {
        RowRecord row;
        EXPECT_EQ(row.SetCellText(c.column, W(c.text)), 0) << c.column;
        EXPECT_EQ(Cell(row, c.column), c.readBack) << c.column;
        // An ignored column leaves no item behind.
        EXPECT_EQ(row.IsEmpty(), std::u16string(c.readBack).empty()) << c.column;
    }
}

// Setting column 5 again moves it behind 3 and 9, so the keys come out as 3, 9, 5 and not in
// column order.
TEST(RowRecord, ItemOrderIsTheOrderOfLastSet) {
    RowRecord row;
    row.SetCellText(5, W(u"e"));
    row.SetCellText(3, W(u"c"));
    row.SetCellText(9, W(u"i"));
    row.SetCellText(5, W(u"E"));
    EXPECT_EQ(ItemKeys(row.Values()), (std::vector<int>{3, 9, 5}));
    // Storing the empty text removes the cell.
    row.SetCellText(3, CStringW());
    EXPECT_EQ(ItemKeys(row.Values()), (std::vector<int>{9, 5}));
    EXPECT_EQ(Cell(row, 5), u"E");
}

// Storing 0 removes the cell, so the row is empty. GetCellInt reads leading digits, so "12abc"
// gives 12 and "abc" gives 0.
TEST(RowRecord, IntegerCells) {
    RowRecord row;
    row.SetCellInt(2, 1234);
    EXPECT_EQ(Cell(row, 2), u"1234");
    EXPECT_EQ(row.GetCellInt(2), 1234);
    row.SetCellInt(2, -7);
    EXPECT_EQ(row.GetCellInt(2), -7);
    row.SetCellInt(2, 0);
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(row.GetCellInt(2), 0);
    row.SetCellText(3, W(u"12abc"));
    EXPECT_EQ(row.GetCellInt(3), 12);
    row.SetCellText(3, W(u"abc"));
    EXPECT_EQ(row.GetCellInt(3), 0);
}

// An absent cell equals the empty text, and the comparison is case-sensitive. SetCellTextIfChanged
// returns true only when the stored text changes, and false for columns 0 and 40000.
TEST(RowRecord, CompareAndChangeOnlyWhenDifferent) {
    RowRecord row;
    EXPECT_TRUE(row.CellEquals(4, CStringW()));
    EXPECT_TRUE(row.SetCellTextIfChanged(4, W(u"Bank")));
    EXPECT_FALSE(row.SetCellTextIfChanged(4, W(u"Bank")));
    EXPECT_TRUE(row.CellEquals(4, W(u"Bank")));
    EXPECT_FALSE(row.CellEquals(4, W(u"bank")));
    EXPECT_FALSE(row.CellEquals(4, CStringW()));
    EXPECT_TRUE(row.SetCellTextIfChanged(4, W(u"bank")));
    EXPECT_FALSE(row.SetCellTextIfChanged(0, W(u"x")));
    EXPECT_FALSE(row.SetCellTextIfChanged(40000, W(u"x")));
}

TEST(RowRecord, CopyCellTakesOrRemovesTheValue) {
    RowRecord source;
    source.SetCellText(6, W(u"six"));
    RowRecord row;
    row.SetCellText(7, W(u"seven"));
    EXPECT_TRUE(row.CopyCell(6, source));
    EXPECT_EQ(Cell(row, 6), u"six");
    // Copying a column that the source lacks removes it from this row and still returns true.
    EXPECT_TRUE(row.CopyCell(7, source)); // absent in the source
    EXPECT_EQ(Cell(row, 7), u"");
    EXPECT_FALSE(row.CopyCell(0, source));
    EXPECT_FALSE(row.CopyCell(32701, source));
    // Only column 6 is left, because column 7 was removed and the rejected numbers added nothing.
    EXPECT_EQ(ItemKeys(row.Values()), (std::vector<int>{6}));
}

TEST(RowRecord, ApplyAmountOperations) {
    struct Case {
        const char16_t* before;
        const char16_t* amount;
        int op;
        const char16_t* after;
    } cases[] = {
        {u"", u"1234.567", 0, u"1234.57"}, {u"99", u"-0.004", 0, u""},      {u"10.50", u"2.25", 1, u"12.75"},
        {u"", u"3", 1, u"3.00"},           {u"10.50", u"0.5", 2, u"10.00"}, {u"10.50", u"10.5", 2, u""},
        {u"10.50", u"1", 3, u""},
    };
    for (const Case& c : cases) {
        RowRecord row;
        row.SetCellText(20, W(c.before));
        row.SetInputText(20, W(u"typed"));
        EXPECT_EQ(row.ApplyAmount(20, W(c.amount), 2, 1, c.op), 0);
        EXPECT_EQ(Cell(row, 20), c.after) << A(c.before) << " op " << c.op;
        CStringW input;
        row.GetInputText(20, input);
        EXPECT_FALSE(input.HasText()) << "the typed text goes with every amount operation";
    }
    RowRecord row;
    // Column 0 is rejected but still returns 0, and nothing is stored.
    EXPECT_EQ(row.ApplyAmount(0, W(u"5"), 2, 1, 0), 0);
    EXPECT_TRUE(row.IsEmpty());
}

TEST(RowRecord, RemoveAndRenameColumns) {
    RowRecord row;
    row.SetCellText(10, W(u"ten"));
    row.SetInputText(10, W(u"typed ten"));
    row.SetCellText(11, W(u"eleven"));

    // Renaming moves the input text together with the value.
    row.RenameColumn(10, 12);
    EXPECT_EQ(Cell(row, 12), u"ten");
    EXPECT_EQ(Cell(row, 10), u"");
    CStringW input;
    row.GetInputText(12, input);
    EXPECT_EQ(input, W(u"typed ten"));

    // Renaming onto a used number leaves one item, holding the renamed value.
    row.RenameColumn(12, 11);
    EXPECT_EQ(Cell(row, 11), u"ten");
    EXPECT_EQ(row.Values().CountItems(), 1);

    // Invalid numbers and an absent source change nothing.
    const ContCampo before = row.GetValues();
    row.RenameColumn(11, 0);
    row.RenameColumn(11, 32701);
    row.RenameColumn(99, 11);
    EXPECT_EQ(row.Values().Units(), before.Units());

    row.RemoveColumn(11);
    EXPECT_TRUE(row.IsEmpty());
}

TEST(RowRecord, HasAnyColumnLooksAtValuesAndInputTexts) {
    RowRecord row;
    row.SetCellText(3, W(u"v"));
    row.SetInputText(8, W(u"i"));
    // Takes three column numbers and is true when any of them holds a value or an input text; 0,
    // negative numbers and 40000 never match.
    EXPECT_TRUE(row.HasAnyColumn(3, 0, 0));
    EXPECT_TRUE(row.HasAnyColumn(1, 2, 8));
    EXPECT_FALSE(row.HasAnyColumn(1, 2, 4));
    EXPECT_FALSE(row.HasAnyColumn(0, -3, 40000));
    EXPECT_FALSE(row.IsEmpty());
}

TEST(RowRecord, StateReportsChange) {
    RowRecord row;
    // SetState returns whether the state changed, so setting the current value returns false.
    EXPECT_FALSE(row.SetState(0));
    EXPECT_TRUE(row.SetState(RowRecord::kStateMessage));
    EXPECT_FALSE(row.SetState(RowRecord::kStateMessage));
    EXPECT_EQ(row.GetState(), 1);
}

TEST(RowRecord, DamagedStoredBagReadsSafelyAndStaysWritable) {
    // An item whose length points far past the end, as a damaged file may hold.
    const char16_t damaged[] = {5, 2, 0, u'o', u'k', 6, 0xFFFF, 0x7FFF, u'x'};
    ContCampo bag;
    // Storing the raw units through the base class skips the bag's own item handling, which lets a
    // malformed bag reach the row.
    static_cast<CStringWBase&>(bag).SetText(damaged, sizeof damaged / sizeof damaged[0]);
    RowRecord row;
    row.SetValues(bag);
    EXPECT_EQ(Cell(row, 5), u"ok");
    // The item with the bad length reads as empty instead of running past the end of the data.
    EXPECT_EQ(Cell(row, 6), u"");
    EXPECT_EQ(row.SetCellText(7, W(u"new")), 0);
    EXPECT_EQ(Cell(row, 7), u"new");
    EXPECT_EQ(Cell(row, 5), u"ok");
    // After one write on top of the damaged data, the stored bag passes IsWellFormed.
    EXPECT_TRUE(row.Values().IsWellFormed());
}

// Reads in passing walk the row without indexing it; they must answer what the
// usual reads answer, a value holding a zero unit (a damaged file) included.
TEST(RowRecord, ReadsInPassingAnswerAsTheUsualReads) {
    // Column 1013 holds A, a zero unit, then B, so the checks include "AB" and "A" as well as
    // "100", a prefix of the value "1000".
    RowRecord row;
    row.SetCellText(1011, CStringW(u"1000"));
    row.SetCellText(1012, CStringW(u"Cash"));
    const char16_t damaged[] = {u'A', u'\0', u'B'};
    CStringW withZero;
    withZero.SetText(damaged, 3);
    row.SetCellText(1013, withZero);
    for (int column : {1011, 1012, 1013, 1014, 0, -5, 40000}) {
        // The in-passing result starts as "left over", so an absent or rejected column shows
        // whether the old text gets cleared.
        CStringW usual, inPassing(u"left over");
        row.GetCellText(column, usual);
        row.GetCellTextInPassing(column, inPassing);
        EXPECT_EQ(inPassing.Characters(), usual.Characters()) << column;
        for (const char16_t* text : {u"1000", u"Cash", u"AB", u"A", u"", u"100"})
            EXPECT_EQ(row.CellEqualsInPassing(column, CStringW(text)), row.CellEquals(column, CStringW(text)))
                << column << " " << std::u16string(text).size();
    }
}
