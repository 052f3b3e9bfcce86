/*
 * Tests RigaList, a list of RowRecord rows, through its public calls: row keys issued from a
 * counter, row identity across moves and copies, cell and column edits, counting and lookups, the
 * key index, filtering, multi-key sorting with progress reporting and a chained digest. Rows are
 * built from column number and text pairs, and column 1 serves as an id so that orders read back
 * as short strings. Each test builds its own lists, so none depends on another; the progress hook
 * is installed statically and is removed again before its test ends.
 */
#include "document/RigaList.h"

#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "document/RigaListProgress.h"
#include "document/RowKeyIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// Wraps a UTF-16 literal as the CStringW the list takes.
CStringW W(const char16_t* text) {
    return CStringW(text);
}

// Only the given columns get a cell; every other column stays absent, which several tests rely on.
RowRecord MakeRow(std::initializer_list<std::pair<int, const char16_t*>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        row.SetCellText(column, W(text));
    return row;
}

// Text of one cell; a missing row reads as the empty string, since GetCellText clears its output
// when it fails.
std::u16string Cell(const RigaList& list, int index, int column) {
    CStringW out;
    list.GetCellText(index, column, out);
    return std::u16string(out.Units());
}

// One column from top to bottom, the form in which orders are checked.
std::vector<std::u16string> Column(const RigaList& list, int column) {
    std::vector<std::u16string> values;
    for (int i = 0; i < list.GetCount(); ++i)
        values.push_back(Cell(list, i, column));
    return values;
}

// Row keys in list order; keys travel with their rows, so this shows where each row went.
std::vector<int> Keys(const RigaList& list) {
    std::vector<int> keys;
    for (int i = 0; i < list.GetCount(); ++i)
        keys.push_back(list.RowAt(i)->GetRowKey());
    return keys;
}

// Three rows with keys 1..3: column 1 an id, column 2 a text, column 3 an amount.
RigaList ThreeRows() {
    RigaList list;
    // Appending with newKey true into a fresh list gives the keys 1, 2 and 3 in order.
    list.Append(MakeRow({{1, u"A"}, {2, u"rent"}, {3, u"10.00"}}), true);
    list.Append(MakeRow({{1, u"B"}, {2, u"fuel"}, {3, u"-2.50"}}), true);
    list.Append(MakeRow({{1, u"C"}, {2, u"rent"}, {3, u"7.25"}}), true);
    return list;
}

// Records every Begin total and the sum of the Step counts; depth goes up on Begin and down on
// End, so 0 at the end means every Begin was closed.
class CountingProgress : public RigaListProgress {
public:
    void Begin(int total) override {
        totals.push_back(total);
        ++depth;
    }
    void Step(int n) override { steps += n; }
    void End() override { --depth; }
    std::vector<int> totals;
    int steps = 0;
    int depth = 0;
};

} // namespace

TEST(RigaList, KeysAreIssuedOnceAndSurviveInsertDeleteAndSort) {
    RigaList list = ThreeRows();
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.GetLastRowKey(), 3);

    // Inserted at 1 with a new key, D gets 4; deleting A then leaves D first, and E appended gets
    // 5.
    list.InsertAt(1, MakeRow({{1, u"D"}}), true);
    list.DeleteAt(0);
    list.Append(MakeRow({{1, u"E"}}), true);
    EXPECT_EQ(Keys(list), (std::vector<int>{4, 2, 3, 5}));

    // A deleted key is not issued again.
    list.DeleteAt(3);
    // Key 5 went with the deleted E, but the counter stays at 5, so F gets 6.
    list.Append(MakeRow({{1, u"F"}}), true);
    EXPECT_EQ(Keys(list), (std::vector<int>{4, 2, 3, 6}));

    StruCampiChiaviSort request;
    request.key[0] = 1;
    request.ascending[0] = false;
    // Descending on column 1 reorders the rows and each key goes with its row: F keeps 6, D keeps
    // 4.
    list.Sort(request);
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"F", u"D", u"C", u"B"}));
    EXPECT_EQ(Keys(list), (std::vector<int>{6, 4, 3, 2}));

    // Without newKey the copy keeps the key it has (rows back from undo).
    RowRecord row = MakeRow({{1, u"G"}});
    row.SetRowKey(4);
    // With newKey false the row keeps key 4 although D already has it; the duplicate is accepted
    // and the last key issued stays 6.
    list.Append(row, false);
    EXPECT_EQ(list.RowAt(4)->GetRowKey(), 4);
    EXPECT_EQ(list.GetLastRowKey(), 6);
}

// A row in the making is followed by its identity: a row replaced in place
// (an edit, its undo) stays the same row, moved by rows inserted, deleted or
// sorted above it it is found elsewhere, and a copy (a row pasted, a row
// put back by undo) is another row, even one equal to it.
TEST(RigaList, ARowKeepsItsIdentityWhereverItMovesAndACopyHasItsOwn) {
    RigaList list = ThreeRows();
    const std::uint64_t b = list.RowAt(1)->GetIdentity();
    list.ReplaceAt(1, MakeRow({{1, u"B2"}}));
    EXPECT_EQ(list.RowAt(1)->GetIdentity(), b) << "replaced in place";
    // The source is a row of the same list passed by reference; the inserted copy gets its own
    // identity and key while B moves down to index 2.
    list.InsertAt(0, *list.RowAt(1), true);
    EXPECT_EQ(list.RowAt(2)->GetIdentity(), b) << "moved down by a row inserted above";
    EXPECT_NE(list.RowAt(0)->GetIdentity(), b) << "its copy";
    // Two deletes at 0 remove the copy and A, bringing B2 to the top.
    list.DeleteAt(0);
    list.DeleteAt(0);
    EXPECT_EQ(list.RowAt(0)->GetIdentity(), b) << "moved up";
    StruCampiChiaviSort request;
    request.key[0] = 1;
    request.ascending[0] = false;
    list.Sort(request);
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"C", u"B2"}));
    EXPECT_EQ(list.RowAt(1)->GetIdentity(), b) << "sorted";
    // Copying the whole list makes rows with new identities, even though their values are equal.
    RigaList copy(list);
    EXPECT_NE(copy.RowAt(1)->GetIdentity(), b);
}

TEST(RigaList, ClearStartsKeysAgainAndAssignKeepsThem) {
    RigaList list = ThreeRows();
    // Deleting C leaves keys 1 and 2 but the counter at 3.
    list.DeleteAt(2);

    RigaList copy;
    copy.Append(MakeRow({{1, u"old"}}), true);
    copy.SetKind(RigaList::kKindSecondRows);
    list.SetKind(RigaList::kKindRows);
    // Assign drops copy's own row and kind and takes list's rows, keys, counter and kind.
    copy.Assign(list);
    EXPECT_EQ(Keys(copy), (std::vector<int>{1, 2}));
    EXPECT_EQ(copy.GetLastRowKey(), 3);
    EXPECT_EQ(copy.GetKind(), RigaList::kKindRows);
    copy.Append(RowRecord(), true);
    // The counter came over at 3, so the next key is 4, not 3.
    EXPECT_EQ(copy.RowAt(2)->GetRowKey(), 4);

    const RigaList constructed(list);
    EXPECT_EQ(Keys(constructed), (std::vector<int>{1, 2}));
    EXPECT_EQ(constructed.GetLastRowKey(), 3);

    // Clear empties the list and resets the counter, so keys start at 1 again.
    EXPECT_TRUE(list.Clear());
    EXPECT_EQ(list.GetCount(), 0);
    list.Append(RowRecord(), true);
    EXPECT_EQ(list.RowAt(0)->GetRowKey(), 1);
}

TEST(RigaList, CopiesDropTheIndexTag) {
    RigaList list;
    RowRecord row = MakeRow({{1, u"x"}});
    row.SetIndexTag(9);
    list.Append(row, true);
    // Appended into a list the tag stays 9; copying a list is what clears it.
    EXPECT_EQ(list.RowAt(0)->GetIndexTag(), 9);
    const RigaList copy(list);
    EXPECT_EQ(copy.RowAt(0)->GetIndexTag(), 0);
    RigaList appended;
    // AppendAll with newKey false keeps the key 1 but, like the copy constructor, clears the tag.
    appended.AppendAll(list, false);
    EXPECT_EQ(appended.RowAt(0)->GetIndexTag(), 0);
    EXPECT_EQ(appended.RowAt(0)->GetRowKey(), 1);
}

TEST(RigaList, AppendAllWithNewKeysAndOntoItself) {
    RigaList list = ThreeRows();
    // Appending the list to itself stops after the three rows it had at the start, and the new
    // rows get keys 4 to 6.
    list.AppendAll(list, true);
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"A", u"B", u"C", u"A", u"B", u"C"}));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(RigaList, InsertPositions) {
    struct Case {
        int at;
        std::vector<std::u16string> order;
    } cases[] = {
        {0, {u"N", u"A", u"B", u"C"}},  {2, {u"A", u"B", u"N", u"C"}},  {3, {u"A", u"B", u"C", u"N"}},
        {99, {u"A", u"B", u"C", u"N"}}, {-5, {u"N", u"A", u"B", u"C"}},
    };
    // Each case starts from fresh rows; an index past the end appends and a negative one inserts
    // at the front.
    for (const Case& c : cases) {
        RigaList list = ThreeRows();
        list.InsertAt(c.at, MakeRow({{1, u"N"}}), true);
        EXPECT_EQ(Column(list, 1), c.order) << c.at;
    }
}

TEST(RigaList, MissingRowsAreAnsweredNotCreated) {
    RigaList list = ThreeRows();
    const RowRecord marker = MakeRow({{1, u"untouched"}});
    // Indexes just outside the list and at the int limits; none of them may grow or change it.
    for (int index : {-1, 3, 1000, INT_MIN, INT_MAX}) {
        RowRecord out = marker;
        EXPECT_FALSE(list.GetRow(index, out)) << index;
        // A failed GetRow leaves its output as it was.
        EXPECT_EQ(out.Values().Units(), marker.Values().Units());
        CStringW text = W(u"stale");
        EXPECT_FALSE(list.GetCellText(index, 1, text));
        // GetCellText, unlike GetRow, clears its output when the row is missing.
        EXPECT_FALSE(text.HasText());
        EXPECT_EQ(list.SetCellText(index, 1, W(u"x")), RigaList::kMissingRow);
        EXPECT_EQ(list.SetInputText(index, 1, W(u"x")), RigaList::kMissingRow);
        EXPECT_EQ(list.ApplyAmount(index, 3, W(u"1"), 2, 1, 1), RigaList::kMissingRow);
        EXPECT_FALSE(list.RemoveCell(index, 1));
        EXPECT_FALSE(list.DeleteAt(index));
        EXPECT_FALSE(list.ReplaceAt(index, marker));
        EXPECT_FALSE(list.SetRowState(index, 2));
        // A missing row counts as protected.
        EXPECT_TRUE(list.IsRowProtected(index));
        EXPECT_EQ(list.RowAt(index), nullptr);
    }
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(RigaList, CellOperationsThroughTheList) {
    RigaList list = ThreeRows();
    // 0 is the setters' success value, kMissingRow their answer for a missing row.
    EXPECT_EQ(list.SetCellText(0, 2, W(u"Rent")), 0);
    EXPECT_EQ(Cell(list, 0, 2), u"Rent");
    EXPECT_EQ(list.ApplyAmount(1, 3, W(u"2.5"), 2, 1, 1), 0);
    EXPECT_EQ(Cell(list, 1, 3), u"");
    // Input text is stored apart from the cell text, exactly as typed, here with a comma.
    EXPECT_EQ(list.SetInputText(2, 3, W(u"7,25")), 0);
    CStringW typed;
    list.RowAt(2)->GetInputText(3, typed);
    EXPECT_EQ(typed, W(u"7,25"));
    EXPECT_TRUE(list.RemoveCell(2, 3));
    EXPECT_FALSE(list.RowAt(2)->HasAnyColumn(3, 0, 0));

    EXPECT_TRUE(list.SetRowState(0, RowRecord::kStateError));
    // Setting the state the row already has reports false: nothing changed.
    EXPECT_FALSE(list.SetRowState(0, RowRecord::kStateError));

    // ReplaceAt takes the key with the row.
    RowRecord replacement = MakeRow({{1, u"R"}});
    replacement.SetRowKey(77);
    EXPECT_TRUE(list.ReplaceAt(1, replacement));
    EXPECT_EQ(list.RowAt(1)->GetRowKey(), 77);
    RowRecord out;
    EXPECT_TRUE(list.GetRow(1, out));
    EXPECT_EQ(out.GetRowKey(), 77);
}

TEST(RigaList, ColumnsAcrossAllRows) {
    RigaList list = ThreeRows();
    // Every row's column 2 moves to column 4100, after which no row has column 2.
    list.RenameColumn(2, 4100);
    EXPECT_EQ(Column(list, 4100), (std::vector<std::u16string>{u"rent", u"fuel", u"rent"}));
    EXPECT_FALSE(list.AnyRowHasColumns(2, 0, 0));
    EXPECT_TRUE(list.AnyRowHasColumns(2, 4100, 0));
    // Clears column 4100 in every row.
    EXPECT_TRUE(list.RemoveColumnFromAll(4100));
    EXPECT_FALSE(list.AnyRowHasColumns(4100, 0, 0));
}

TEST(RigaList, ReformatColumnRoundsEveryValue) {
    struct Case {
        int decimals;
        int rounding;
        bool keepZero;
        std::vector<std::u16string> after;
    } cases[] = {
        {2, 1, false, {u"10.13", u"", u"-2.50", u"", u"0.01"}},
        {0, 1, false, {u"10", u"", u"-3", u"", u""}},
        {0, 1, true, {u"10", u"", u"-3", u"0", u"0"}},
        {1, 3, false, {u"10.1", u"", u"-2.5", u"", u""}},
    };
    // Worked: with 2 decimals 10.125 becomes 10.13 and 0.005 becomes 0.01; with 0 decimals -2.5
    // becomes -3, and 0 and 0.005 both come out as zero, which is left empty unless keepZero asks
    // for "0". Empty cells stay empty.
    for (const Case& c : cases) {
        RigaList list;
        for (const char16_t* amount : {u"10.125", u"", u"-2.5", u"0", u"0.005"})
            list.Append(MakeRow({{3, amount}, {1, u"id"}}), true);
        EXPECT_TRUE(list.ReformatColumn(3, c.decimals, c.rounding, c.keepZero));
        EXPECT_EQ(Column(list, 3), c.after) << c.decimals << "/" << c.rounding << "/" << c.keepZero;
        // Only column 3 changes; column 1 of every row keeps its id.
        EXPECT_EQ(Column(list, 1), std::vector<std::u16string>(5, u"id"));
    }
}

TEST(RigaList, CountingAndFinding) {
    RigaList list = ThreeRows();
    list.RowAt(0)->SetProtection(RowRecord::kProtected);
    list.RowAt(1)->SetProtection(RowRecord::kLocked);
    list.RowAt(2)->SetState(RowRecord::kStateError);
    list.RowAt(1)->SetState(RowRecord::kStateMessage);
    // Row 2 gets column 9 as input text only, with no cell text.
    list.RowAt(2)->SetInputText(9, W(u"typed only"));
    list.RowAt(1)->SetSourceRow(14);
    list.RowAt(2)->SetSourceRow(14);

    EXPECT_EQ(list.CountRows(RigaList::kCountErrors, 0), 1);
    EXPECT_EQ(list.CountRows(RigaList::kCountMessages, 0), 1);
    EXPECT_EQ(list.CountRows(RigaList::kCountProtected, 0), 1);
    EXPECT_EQ(list.CountRows(RigaList::kCountLocked, 0), 1);
    EXPECT_EQ(list.CountRows(RigaList::kCountInColumn, 2), 3);
    // kCountInColumn counts row 2 through its input text in column 9.
    EXPECT_EQ(list.CountRows(RigaList::kCountInColumn, 9), 1);
    // An unknown count kind gives 0.
    EXPECT_EQ(list.CountRows(17, 2), 0);
    EXPECT_TRUE(list.IsRowProtected(0));
    // Both kProtected and kLocked count as protected.
    EXPECT_TRUE(list.IsRowProtected(1));
    EXPECT_FALSE(list.IsRowProtected(2));

    EXPECT_EQ(list.CountRowsWithText(2, W(u"rent"), 0), 2);
    // With 1 as the last argument only one of the two rent rows is counted.
    EXPECT_EQ(list.CountRowsWithText(2, W(u"rent"), 1), 1);
    // Text matching is case-sensitive.
    EXPECT_EQ(list.CountRowsWithText(2, W(u"Rent"), 0), 0);
    // Column 0 is never matched, even against the empty text.
    EXPECT_EQ(list.CountRowsWithText(0, CStringW(), 0), 0);
    // Row 2's input text in column 9 is not cell text, so its cell reads as empty here as well.
    EXPECT_EQ(list.CountRowsWithText(9, CStringW(), 0), 3) << "absent cells equal the empty text";

    int found = 99;
    // FindRowByText gives the first match, row 0, not row 2.
    EXPECT_TRUE(list.FindRowByText(2, W(u"rent"), found));
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(list.FindRowByText(1, W(u"C"), found));
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(list.FindRowByText(1, W(u"c"), found));
    // A failed search sets the index to -1 rather than leaving it at its old value.
    EXPECT_EQ(found, -1);

    // Two rows have source row 14; the first of them, index 1, is returned.
    EXPECT_EQ(list.FindByOriginalRow(14), 1);
    EXPECT_EQ(list.FindByOriginalRow(-1), -1) << "new rows have source row -1";
    EXPECT_EQ(list.FindByOriginalRow(3), -1);
}

TEST(RigaList, KeyIndexPointsAtTheFirstRowOfEachKey) {
    RigaList list;
    // The empty key and the second 1000 are left out of the index.
    for (const char16_t* key : {u"1000", u"", u"2000", u"1000", u"3000"})
        list.Append(MakeRow({{1, key}, {2, u"x"}}), true);

    RowKeyIndex index;
    // A leftover entry that BuildKeyIndex has to clear before filling.
    index.AddIfAbsent(W(u"stale"), 7);
    EXPECT_TRUE(list.BuildKeyIndex(&index, 1));
    // Three keys, 1000, 2000 and 3000; the duplicate 1000 keeps the first row, 0.
    EXPECT_EQ(index.GetCount(), 3);
    EXPECT_EQ(index.Find(W(u"1000")), 0);
    EXPECT_EQ(index.Find(W(u"2000")), 2);
    EXPECT_EQ(index.Find(W(u"3000")), 4);
    EXPECT_EQ(index.Find(W(u"stale")), -1);
    EXPECT_EQ(index.Find(CStringW()), -1);

    EXPECT_FALSE(list.BuildKeyIndex(nullptr, 1));
    // Column 0 is refused and leaves the index empty, as the count of 0 after it shows.
    EXPECT_FALSE(list.BuildKeyIndex(&index, 0));
    EXPECT_EQ(index.GetCount(), 0);
}

TEST(RigaList, KeyIndexGrowsAndTellsLongKeysApart) {
    // Keys of every length around the slot's own room, many sharing long
    // prefixes, in a table large enough to grow the index several times.
    RigaList list;
    std::vector<std::u16string> keys;
    for (int i = 0; i < 3000; ++i) {
        const std::string digits = std::to_string(i);
        std::u16string key(digits.begin(), digits.end());
        // Every key with i % 3 == 1 shares the 15-unit prefix "Account number ".
        if (i % 3 == 1) key = u"Account number " + key;
        // Keys with i % 3 == 2 are padded with x to 8 or 9 units: i = 2 gives 7 x's and "2", i = 5
        // gives 8 x's and "5", i = 2999 gives 5 x's and "2999".
        if (i % 3 == 2) key = std::u16string(8 + size_t(i % 2) - std::min<size_t>(key.size(), 7), u'x') + key;
        keys.push_back(key);
        CStringW text;
        text.SetText(key.data(), unsigned(key.size()));
        RowRecord row;
        row.SetCellText(1, text);
        list.Append(row, true);
    }
    RowKeyIndex index;
    EXPECT_TRUE(list.BuildKeyIndex(&index, 1));
    EXPECT_EQ(index.GetCount(), 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(index.Find(keys[size_t(i)]), i) << i;
    // Near misses are not found: a bare shared prefix, that prefix with a wrong last unit, and
    // seven x's alone.
    EXPECT_EQ(index.Find(std::u16string_view(u"Account number ")), -1);
    EXPECT_EQ(index.Find(std::u16string_view(u"Account number 1x")), -1);
    EXPECT_EQ(index.Find(std::u16string_view(u"xxxxxxx")), -1);

    // Filled one key at a time, without a reserve.
    RowKeyIndex grown;
    // Without a reserve the index has to grow again and again over 3000 adds.
    for (int i = 0; i < 3000; ++i)
        EXPECT_TRUE(grown.AddIfAbsent(keys[size_t(i)], i));
    // A key already present is refused and keeps its row, 5.
    EXPECT_FALSE(grown.AddIfAbsent(keys[5], 99));
    // A row of -1 is refused.
    EXPECT_FALSE(grown.AddIfAbsent(std::u16string_view(u"no row"), -1));
    EXPECT_EQ(grown.Find(keys[5]), 5);
    EXPECT_EQ(grown.Find(keys[2999]), 2999);
    grown.Clear();
    EXPECT_EQ(grown.Find(keys[5]), -1);
    EXPECT_EQ(grown.GetCount(), 0);
}

TEST(RigaList, RemoveRowsNotMatchingKeepsOrder) {
    RigaList list = ThreeRows();
    // D's "Rent" differs in case, so it does not match "rent".
    list.Append(MakeRow({{1, u"D"}, {2, u"Rent"}}), true);
    ExtractionCondition condition;
    condition.SetColumn(2);
    condition.SetCondition(ExtractionCondition::kEqual);
    condition.SetComparisonText(W(u"rent"));

    // With SetAllRows(true) nothing is removed and the call reports false.
    condition.SetAllRows(true);
    EXPECT_FALSE(list.RemoveRowsNotMatching(condition));
    EXPECT_EQ(list.GetCount(), 4);

    condition.SetAllRows(false);
    // True when rows were removed; the rows left keep their order and keys.
    EXPECT_TRUE(list.RemoveRowsNotMatching(condition));
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3}));
    // Nothing left to remove, so false.
    EXPECT_FALSE(list.RemoveRowsNotMatching(condition));
}

TEST(RigaList, SortBySeveralKeys) {
    // Column 1 id, 2 account, 3 amount, 4 date.
    const std::vector<std::vector<const char16_t*>> data = {
        {u"a", u"1020", u"10.5", u"20240301"}, {u"b", u"1000", u"-3", u"20240302"},
        {u"c", u"1020", u"9", u"20240301"},    {u"d", u"1000", u"100", u"20240301"},
        {u"e", u"1020", u"10.5", u"20240228"}, {u"f", u"", u"1", u"20240101"},
    };
    struct Case {
        const char* name;
        int keys[3];
        bool ascending[3];
        int decimal[3];
        bool number[3];
        std::u16string order;
    } cases[] = {
        {"account then amount as decimal",
         {2, 3, 0},
         {true, true, true},
         {0, 1, 0},
         {true, true, true},
         u"fbdcae"},
        {"account descending then amount as plain text",
         {2, 3, 0},
         {false, true, true},
         {0, 0, 0},
         {true, false, true},
         u"aecbdf"},
        {"account descending then amount as natural text",
         {2, 3, 0},
         {false, true, true},
         {0, 0, 0},
         {true, true, true},
         u"caebdf"},
        {"date then amount descending",
         {4, 3, 0},
         {true, false, true},
         {0, 1, 0},
         {true, true, true},
         u"fedacb"},
        {"gap before the last key: ties keep their order",
         {0, 4, 0},
         {true, true, true},
         {0, 0, 0},
         {true, true, true},
         u"feacdb"},
        {"no key: order unchanged", {0, 0, 0}, {true, true, true}, {0, 0, 0}, {true, true, true}, u"abcdef"},
    };
    // Worked for the first case: f's empty account sorts first, then 1000 with b (-3) before d
    // (100), then 1020 with c (9) before a and e, which are both 10.5 and keep their given order.
    for (const Case& c : cases) {
        RigaList list;
        for (const auto& cells : data)
            list.Append(MakeRow({{1, cells[0]}, {2, cells[1]}, {3, cells[2]}, {4, cells[3]}}), true);
        // decimal 1 compares as a number; number false compares plain text, so "10.5" comes before
        // "9" and the 1020 rows read a, e, c, while number true with decimal 0 compares digit runs
        // by value and gives c, a, e.
        StruCampiChiaviSort request;
        for (int i = 0; i < 3; ++i) {
            request.key[i] = c.keys[i];
            request.ascending[i] = c.ascending[i];
            request.decimal[i] = c.decimal[i];
            request.number[i] = c.number[i];
        }
        // A 0 key in the first slot is skipped and the date in the second slot still sorts, ties
        // keeping their order; with no key at all nothing moves.
        list.Sort(request);
        std::u16string order;
        std::set<int> keys;
        for (int i = 0; i < list.GetCount(); ++i) {
            order += Cell(list, i, 1);
            keys.insert(list.RowAt(i)->GetRowKey());
            // Each row keeps the key it was given on append (a=1 .. f=6).
            EXPECT_EQ(list.RowAt(i)->GetRowKey(), Cell(list, i, 1)[0] - u'a' + 1) << c.name;
        }
        EXPECT_EQ(order, c.order) << c.name;
        // Six distinct keys: the sort moved keys but neither lost nor doubled any.
        EXPECT_EQ(keys.size(), 6u);
    }
}

TEST(RigaList, SortOfSelectedRowsOnly) {
    RigaList list;
    for (const char16_t* id : {u"e", u"d", u"c", u"b", u"a"})
        list.Append(MakeRow({{1, id}}), true);
    StruCampiChiaviSort request;
    request.key[0] = 1;
    request.selectedRowsOnly = true;
    // Only rows 1 to 3 (d, c, b) are sorted; e and a stay where they are.
    request.firstRow = 1;
    request.lastRow = 3;
    list.Sort(request);
    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"e", u"b", u"c", u"d", u"a"}));
    // Keys went with their rows: b keeps 4, d keeps 2.
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 4, 3, 2, 5}));
}

TEST(RigaList, SortReportsProgressThroughTheHook) {
    RigaList list = ThreeRows();
    CountingProgress progress;
    // The hook is installed statically and removed right after the sort, so it never points at
    // this local object once it is gone.
    RigaListProgress::Install(&progress);
    StruCampiChiaviSort request;
    request.key[0] = 3;
    // Amounts compared as decimals, -2.50, 7.25 and 10.00, giving B, C, A.
    request.decimal[0] = 1;
    list.Sort(request);
    RigaListProgress::Install(nullptr);

    EXPECT_EQ(Column(list, 1), (std::vector<std::u16string>{u"B", u"C", u"A"}));
    // Two Begin calls of total 3 each and 6 steps in all for three rows; depth back at 0 shows
    // both were ended.
    EXPECT_EQ(progress.totals, (std::vector<int>{3, 3}));
    EXPECT_EQ(progress.steps, 6);
    EXPECT_EQ(progress.depth, 0);
}

TEST(RigaList, RowsInPlaceStayValidAcrossASort) {
    RigaList list = ThreeRows();
    const RowRecord* rowA = list.RowAt(0);
    StruCampiChiaviSort request;
    request.key[0] = 1;
    request.ascending[0] = false;
    list.Sort(request);
    // The same RowRecord object is now at index 2: the sort reorders rows without moving or
    // copying them.
    EXPECT_EQ(list.RowAt(2), rowA);
    EXPECT_EQ(rowA->GetRowKey(), 1);
}

TEST(RigaList, ChainHashIsTheMd5OfEachRowChainedToThePrevious) {
    // Expected digests computed apart from this code, as
    // hashlib.md5(text.encode("utf-16-le")).hexdigest().
    RigaList list;
    list.Append(MakeRow({{5, u"20240131"}, {3, u"Miete \u20ac"}, {9, u"not hashed"}}), true);
    list.Append(MakeRow({{5, u"x"}}), true);
    list.RowAt(1)->SetProtection(RowRecord::kLocked);

    // Key 2 is missing: it reads as column 0 and adds nothing.
    ContCampo columns;
    // The bag maps slot keys to column numbers given as text: slot 1 is column 5, slot 3 is column
    // 3.
    columns.SetText(1, W(u"5"));
    columns.SetText(3, W(u"3"));

    CStringW out = W(u"stale");
    // An empty list clears the output rather than leaving stale text.
    RigaList().ChainHash(out, columns, false);
    EXPECT_FALSE(out.HasText());

    RigaList first;
    // A one-row list gives the first link of the chain; the two-row digest differs because the
    // second row is chained onto this one.
    first.Append(*list.RowAt(0), true);
    first.ChainHash(out, columns, false);
    EXPECT_EQ(out, W(u"016a3fb0e90acfe6e3346813e38a21c6"));

    list.ChainHash(out, columns, false);
    EXPECT_EQ(out, W(u"b55992968b4c4dab5644d29ca2dd6600"));

    list.ChainHash(out, columns, true);
    // The true flag gives a different digest for the same rows.
    EXPECT_EQ(out, W(u"50be5485f84a58d460ffa25ebf1012c7"));

    // The digest does not depend on keys, attributes or other columns.
    RigaList other;
    // Keys from 501 on, an unlisted column changed and a style set, and still the same digest as
    // the original list.
    other.SetLastRowKey(500);
    other.AppendAll(list, true);
    other.RowAt(0)->SetCellText(9, W(u"changed"));
    other.RowAt(0)->SetStyle(4);
    other.ChainHash(out, columns, false);
    EXPECT_EQ(out, W(u"b55992968b4c4dab5644d29ca2dd6600"));
}

TEST(RigaList, KeysStayUniqueWhenTheStoredLastKeyIsAtTheLimit) {
    // A damaged file may give a last key that cannot be counted up.
    RigaList list;
    RowRecord row;
    // Rows keep keys 1, 2 and INT_MAX as given.
    for (int key : {1, 2, INT_MAX}) {
        row.SetRowKey(key);
        list.Append(row, false);
    }
    // With the counter at INT_MAX it cannot be counted up without overflow.
    list.SetLastRowKey(INT_MAX);
    list.Append(RowRecord(), true);
    list.Append(RowRecord(), true);
    std::set<int> keys;
    for (int key : Keys(list))
        keys.insert(key);
    EXPECT_EQ(keys.size(), 5u);
    // The first new row gets 3, the lowest key not yet in use, and all five keys differ.
    EXPECT_EQ(list.RowAt(3)->GetRowKey(), 3);
}
