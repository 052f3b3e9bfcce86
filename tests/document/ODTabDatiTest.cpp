/*
 * Exercises ODTabDati through DocumentFixture, which shares one document, a FakeLogic, a view list
 * and a message list. The FakeLogic records each hook call and can be told to refuse, and the view
 * list records notifications. The central path is SetCellText. After its checks it calls
 * NormalizeCellText, ValidateCellText and CellChanging on the logic in that order, then stores the
 * text. It then clears the row's input text, marks the table and the document modified, notifies
 * the views and ends with CellChanged. Other tests cover amount arithmetic, the key index, row
 * insertion, row identifiers, importing and renumbering columns, sorting, copies and progress
 * reporting.
 */
#include "DocumentFixture.h"

#include "services/ProgressIndicator.h"
#include "core/StruCampiChiaviSort.h"
#include "document/IndicatorRigaListProgress.h"
#include "document/RowKeyIndex.h"

namespace {

class ODTabDatiTest : public DocumentFixture {
protected:
    // Clean slate after building: no recorded calls, notifications or messages, nothing modified.
    ODTabDati* Table(int rows) {
        // MakeTable fills row i with the text r<i> in kTextColumn and the key k<i> in kKeyColumn,
        // which are the values the tests below compare against. The resets that follow let a test
        // see only what its own calls caused.
        ODTabDati* table = MakeTable(rows);
        document->SetModified(false);
        logic->Clear();
        views.notes.clear();
        messages.Clear(true);
        return table;
    }
};

} // namespace

TEST_F(ODTabDatiTest, EditRoadCallsTheLogicInOrderStoresAndNotifies) {
    ODTabDati* table = Table(3);
    // Pending input text on the edited cell; a successful store must clear it.
    table->GetRows().SetInputText(1, kTextColumn, CStringW(u"typed"));
    logic->normalizeTo = CStringW(u"normalised");
    CStringW text(u"raw");
    bool stored = false;
    // The raw text is passed in, but the logic's normalised form is what gets stored.
    EXPECT_TRUE(table->SetCellText(1, kTextColumn, text, &stored));
    EXPECT_TRUE(stored);

    std::vector<std::string> order;
    for (const auto& call : logic->calls)
        order.push_back(call.name);
    EXPECT_EQ(order, (std::vector<std::string>{"NormalizeCellText", "ValidateCellText", "CellChanging",
                                               "CellChanged"}));
    // CellChanging receives the table, row and column but no text.
    EXPECT_EQ(logic->calls[2], (FakeLogic::Call{"CellChanging", kTableId, 1, kTextColumn, CStringW()}));
    EXPECT_EQ(Cell(table, 1, kTextColumn), u"normalised");
    CStringW input;
    table->GetRows().RowAt(1)->GetInputText(kTextColumn, input);
    EXPECT_FALSE(input.HasText());
    EXPECT_TRUE(table->IsModified());
    EXPECT_TRUE(document->IsModified());
    // One note of kind 1 for the table, carrying the row and column of the edited cell.
    EXPECT_EQ(views.NotesOf(kTableId), (std::vector<RecordingViewList::Note>{{kTableId, 1, 1, kTextColumn}}));
}

// An unknown column is reported before any logic hook runs. The message has help id 3029, the
// column number as its subject text, and the row, column and unit of the edit.
TEST_F(ODTabDatiTest, MissingColumnReports3029AndChangesNothing) {
    ODTabDati* table = Table(3);
    CStringW text(u"x");
    EXPECT_FALSE(table->SetCellText(2, 4711, text));
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->helpId, 3029);
    EXPECT_EQ(LastMessage()->subject, CStringW(u"4711"));
    EXPECT_EQ(LastMessage()->row, 2);
    EXPECT_EQ(LastMessage()->column, 4711);
    EXPECT_EQ(LastMessage()->unit, table->GetUnitRef());
    EXPECT_EQ(Cell(table, 2, 4711), u"");
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_FALSE(table->IsModified());
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(views.notes.empty());
}

// Refusals before the store: the cell, its input text, the flags and the
// views stay as they were, and CellChanged never runs.
TEST_F(ODTabDatiTest, RefusedEditsLeaveEverythingUnchanged) {
    struct Case {
        const char* name;
        int row;
        const char16_t* text;
        bool refuseChanging;
        bool validate;
        int expectedMessage; // 0: none
        bool changingCalled;
    };
    // Only the first case reaches CellChanging, which then refuses; a validation refusal and a bad
    // row stop earlier. None of these cases adds a message, unlike an unknown column.
    const Case cases[] = {
        {"CellChanging refuses", 1, u"new", true, true, 0, true},
        {"logic validation refuses", 1, u"new", false, false, 0, false},
        {"missing row", 7, u"new", false, true, 0, false},
        {"negative row", -1, u"new", false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ODTabDati* table = Table(3);
        table->GetRows().SetInputText(1, kTextColumn, CStringW(u"typed"));
        logic->refuseChanging = c.refuseChanging;
        logic->validateResult = c.validate;
        CStringW text(c.text);
        // Starts as true so the test sees SetCellText clear it on refusal.
        bool stored = true;
        EXPECT_FALSE(table->SetCellText(c.row, kTextColumn, text, &stored));
        EXPECT_FALSE(stored);
        // Row 1 is checked even when another row was targeted, because it holds the pending input
        // text.
        EXPECT_EQ(Cell(table, 1, kTextColumn), u"r1");
        CStringW input;
        table->GetRows().RowAt(1)->GetInputText(kTextColumn, input);
        EXPECT_EQ(input, CStringW(u"typed"));
        EXPECT_EQ(logic->Count("CellChanging"), c.changingCalled ? 1 : 0);
        EXPECT_EQ(logic->Count("CellChanged"), 0);
        EXPECT_FALSE(table->IsModified());
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(views.notes.empty());
        EXPECT_EQ(messages.GetCount(), 0);
        logic->refuseChanging = false;
        logic->validateResult = true;
        // Removes the table so that the next case's Table(3) builds a fresh one under the same id.
        document->DeleteUnit(kTableId);
    }
}

TEST_F(ODTabDatiTest, TypeCheckRefusalReportsTheTextAtTheCell) {
    ODTabDati* table = Table(2);
    ColonnaList view;
    table->GetViews().GetView(view, 1);
    // Adds a date-typed column 1040 to view 1 so the field type check has something to reject.
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), 1040, FieldTypeInfo(FieldTypeInfo::kDate), 100), -1);
    table->GetViews().SetView(view);
    // The date type refuses this text before CellChanging runs, and the message carries the text
    // itself as its subject.
    CStringW text(u"20231340");
    EXPECT_FALSE(table->SetCellText(0, 1040, text));
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->helpId, ValidationMessageId(kValidBadDate));
    EXPECT_EQ(LastMessage()->subject, CStringW(u"20231340"));
    EXPECT_EQ(LastMessage()->row, 0);
    EXPECT_EQ(LastMessage()->column, 1040);
    EXPECT_EQ(logic->Count("CellChanging"), 0);
    EXPECT_EQ(Cell(table, 0, 1040), u"");
}

TEST_F(ODTabDatiTest, FalseFromCellChangedStillKeepsTheStoredValueVisible) {
    ODTabDati* table = Table(3);
    table->GetRows().SetInputText(2, kTextColumn, CStringW(u"typed"));
    // CellChanged reports failure, but the store has already happened, so only the return value
    // changes.
    logic->changedResult = false;
    CStringW text(u"kept");
    bool stored = false;
    EXPECT_FALSE(table->SetCellText(2, kTextColumn, text, &stored));
    EXPECT_TRUE(stored);
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"kept");
    CStringW input;
    table->GetRows().RowAt(2)->GetInputText(kTextColumn, input);
    EXPECT_FALSE(input.HasText());
    EXPECT_TRUE(table->IsModified());
    EXPECT_TRUE(document->IsModified());
    // The note is the same as for a successful edit: a false result from CellChanged undoes
    // nothing.
    EXPECT_EQ(views.NotesOf(kTableId), (std::vector<RecordingViewList::Note>{{kTableId, 1, 2, kTextColumn}}));
}

// Once CellChanging let a change through, CellChanged follows even when the
// store fails (here the hook itself removed the row), so the logic can put
// back what it took out.
TEST_F(ODTabDatiTest, CellChangedFollowsAFailedStore) {
    // Logic that deletes the edited row during CellChanging, so the store that follows has no row
    // to write to.
    class RowEatingLogic : public FakeLogic {
    public:
        using FakeLogic::FakeLogic;
        bool CellChanging(int tableId, int row, int column) override {
            FakeLogic::CellChanging(tableId, row, column);
            GetDocument()->GetTable(tableId)->RemoveRowAt(row);
            return true;
        }
    };
    ODTabDati* table = Table(1);
    // The document takes ownership through SetAction, and the fixture's logic pointer moves to the
    // new object so that Count reads its calls.
    auto eating = std::make_unique<RowEatingLogic>(document.get());
    logic = eating.get();
    document->SetAction(std::move(eating));
    CStringW text(u"lost");
    bool stored = true;
    EXPECT_FALSE(table->SetCellText(0, kTextColumn, text, &stored));
    EXPECT_FALSE(stored);
    EXPECT_EQ(logic->Count("CellChanging"), 1);
    EXPECT_EQ(logic->Count("CellChanged"), 1);
    EXPECT_TRUE(views.notes.empty());
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(ODTabDatiTest, AmountsWithAndWithoutHooks) {
    ODTabDati* table = Table(2);
    // Applies an amount through the logic hooks; the result is written with two decimals, so 10.5
    // becomes 10.50.
    EXPECT_TRUE(table->ApplyCellAmount(0, kAmountColumn, CStringW(u"10.5"), 2, 1, 0));
    EXPECT_EQ(logic->Count("CellChanging"), 1);
    EXPECT_EQ(logic->Count("CellChanged"), 1);
    EXPECT_EQ(Cell(table, 0, kAmountColumn), u"10.50");

    logic->Clear();
    document->SetModified(false);
    views.notes.clear();
    // The last argument chooses the operation: here 2.25 is added to 10.50, giving 12.75. There
    // are no hook calls, but the modified flag is still set and a view note is still sent.
    EXPECT_TRUE(table->ApplyCellAmountNoHooks(0, kAmountColumn, CStringW(u"2.25"), 2, 1, 1));
    EXPECT_TRUE(logic->calls.empty());
    EXPECT_EQ(Cell(table, 0, kAmountColumn), u"12.75");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(views.NotesOf(kTableId),
              (std::vector<RecordingViewList::Note>{{kTableId, 1, 0, kAmountColumn}}));

    // Subtracting down to zero removes the cell; a refusing CellChanging stops both forms of hooks only.
    EXPECT_TRUE(table->ApplyCellAmountNoHooks(0, kAmountColumn, CStringW(u"12.75"), 2, 1, 2));
    EXPECT_EQ(Cell(table, 0, kAmountColumn), u"");
    logic->refuseChanging = true;
    EXPECT_FALSE(table->ApplyCellAmount(1, kAmountColumn, CStringW(u"1"), 2, 1, 0));
    EXPECT_EQ(Cell(table, 1, kAmountColumn), u"");
    // The NoHooks form ignores the refusing logic and writes 1.00.
    EXPECT_TRUE(table->ApplyCellAmountNoHooks(1, kAmountColumn, CStringW(u"1"), 2, 1, 0));
    EXPECT_EQ(Cell(table, 1, kAmountColumn), u"1.00");
    // A row that does not exist fails even without hooks.
    EXPECT_FALSE(table->ApplyCellAmountNoHooks(9, kAmountColumn, CStringW(u"1"), 2, 1, 0));
}

TEST_F(ODTabDatiTest, KeyIndexFollowsEditsOfTheKeyColumn) {
    ODTabDati* table = Table(5);
    int row = -1;
    // The index is never built by a lookup.
    EXPECT_TRUE(table->FindRowByKey(kKeyColumn, CStringW(u"k3"), row));
    EXPECT_EQ(row, 3);
    EXPECT_FALSE(table->HasKeyIndex());

    // Builds the index; a later key-column edit marks it dirty.
    ASSERT_TRUE(table->RebuildKeyIndex(true));
    EXPECT_FALSE(table->IsKeyIndexDirty());
    CStringW text(u"new");
    ASSERT_TRUE(table->SetCellText(3, kKeyColumn, text));
    EXPECT_TRUE(table->IsKeyIndexDirty());
    // A dirty index still answers correctly: the new key is found, the old key fails and sets row
    // to -1, and an empty key is never found.
    EXPECT_TRUE(table->FindRowByKey(kKeyColumn, CStringW(u"new"), row));
    EXPECT_EQ(row, 3);
    EXPECT_FALSE(table->FindRowByKey(kKeyColumn, CStringW(u"k3"), row));
    EXPECT_EQ(row, -1);
    EXPECT_FALSE(table->FindRowByKey(kKeyColumn, CStringW(), row));

    // An edit of another column leaves the index as it is.
    CStringW other(u"x");
    ASSERT_TRUE(table->SetCellText(1, kTextColumn, other));
    // After the lookups above the flag is clear, and an edit outside the key column does not set
    // it again.
    EXPECT_FALSE(table->IsKeyIndexDirty());

    // Rows moved through the bare list: a stale hit is not believed.
    table->GetRows().DeleteAt(0);
    // After row 0 is deleted, k4 sits at row 3 while the index may still say 4; the lookup checks
    // the row's key and returns 3.
    EXPECT_TRUE(table->FindRowByKey(kKeyColumn, CStringW(u"k4"), row));
    EXPECT_EQ(row, 3);
}

TEST_F(ODTabDatiTest, RowInsertionsGiveNewKeysAndNotify) {
    ODTabDati* table = Table(10);
    const int lastKey = table->GetRows().GetLastRowKey();
    // Inserts five empty rows at index 3, so 10 rows become 15. The new rows take, in order, the
    // keys following GetLastRowKey, and the former row 3 moves to 8.
    ASSERT_TRUE(table->InsertEmptyRows(3, 5));
    EXPECT_EQ(table->GetRowCount(), 15);
    std::vector<int> keys;
    for (int i = 3; i <= 7; ++i) {
        EXPECT_TRUE(table->GetRows().RowAt(i)->IsEmpty());
        keys.push_back(table->GetRows().RowAt(i)->GetRowKey());
    }
    EXPECT_EQ(keys, (std::vector<int>{lastKey + 1, lastKey + 2, lastKey + 3, lastKey + 4, lastKey + 5}));
    EXPECT_EQ(Cell(table, 8, kTextColumn), u"r3");
    EXPECT_TRUE(table->AppendEmptyRow());
    EXPECT_EQ(views.NotesOf(kTableId),
              (std::vector<RecordingViewList::Note>{{kTableId, 4, 3, 5}, {kTableId, 4, 15, 1}}));
    EXPECT_TRUE(document->IsModified());

    // Nothing is told while the unit's notifications are off.
    views.notes.clear();
    table->SetNotifyViews(false);
    table->InsertRow(0, RowRecord(), true);
    EXPECT_TRUE(views.notes.empty());
}

TEST_F(ODTabDatiTest, RowIdentifiersAreUniqueInStepsOfTwo) {
    ODTabDati* table = Table(0);
    // Three rows share the key 1000; a fourth row has no key but holds a stale text in the
    // identifier column.
    for (int i = 0; i < 3; ++i) {
        RowRecord row;
        row.SetCellText(kKeyColumn, CStringW(u"1000"));
        table->GetRows().Append(row, true);
    }
    table->GetRows().Append(RowRecord(), true);
    table->GetRows().SetCellText(3, ODTabDati::kIdentifierColumn, CStringW(u"stale"));
    // Each identifier is the prefix, the fill character and the key, made into an identifier.
    // Later rows with the same base get the fill character and 2, then 4.
    table->FillRowIdentifiers(CStringW(u"acc"));
    const char16_t fill = GetIdentifierFillChar();
    CStringW identifier;
    (CStringW(u"acc") + CStringW(std::u16string(1, fill).c_str()) + CStringW(u"1000"))
        .ToIdentifier(identifier, false);
    const std::u16string base(identifier.Characters());
    EXPECT_EQ(Cell(table, 0, 1), base);
    EXPECT_EQ(Cell(table, 1, 1), base + fill + u"2");
    EXPECT_EQ(Cell(table, 2, 1), base + fill + u"4");
    EXPECT_EQ(Cell(table, 3, 1), u""); // no key: no identifier

    // The same texts are told without being given (the rows as they were).
    table->ClearRowIdentifiers();
    std::vector<std::u16string> told;
    // Reports each row's identifier with its row index in order, including the empty one for the
    // keyless row, without writing any cell.
    table->ForEachRowIdentifier(CStringW(u"acc"), [&](int index, const CStringW& text) {
        EXPECT_EQ(index, int(told.size()));
        told.emplace_back(text.Characters());
    });
    EXPECT_EQ(told, (std::vector<std::u16string>{base, base + fill + u"2", base + fill + u"4", u""}));
    EXPECT_EQ(Cell(table, 0, 1), u"");

    // A visit stops where it is told to; a count skips the uniqueness work
    // but still leaves out the row without a key.
    int visited = 0;
    // The callback returns false at index 1, so two rows are visited and the call gives 1; letting
    // the visit run through gives 4, one per row.
    EXPECT_EQ(table->VisitRowIdentifiers(CStringW(u"acc"), [&](int index, const CStringW&) {
        ++visited;
        return index < 1;
    }), 1);
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(table->VisitRowIdentifiers(CStringW(u"acc"), [](int, const CStringW&) { return true; }), 4);
    // From row 0 to 3 the count is 3, because the keyless row has no identifier; from 2 to 3 it is
    // 1. A range starting at the keyless row and running past the end gives 0.
    EXPECT_EQ(table->CountRowIdentifiers(CStringW(u"acc"), 0, 3), 3);
    EXPECT_EQ(table->CountRowIdentifiers(CStringW(u"acc"), 2, 3), 1);
    EXPECT_EQ(table->CountRowIdentifiers(CStringW(u"acc"), 3, 9), 0);

    // Without prefix and XML name the identifiers are removed.
    ODTabDati nameless(document.get(), 77);
    nameless.GetRows().Append(RowRecord(), true);
    nameless.GetRows().SetCellText(0, 1, CStringW(u"old"));
    nameless.FillRowIdentifiers(CStringW());
    EXPECT_EQ(Cell(&nameless, 0, 1), u"");
}

TEST_F(ODTabDatiTest, MergingColumnsRenumbersWithoutMixingTheOthersCells) {
    ODTabDati* table = Table(1);
    ColonnaList mine;
    table->GetViews().GetView(mine, 1);
    mine.InsertColumn(ColumnRecord(CStringW(u"Notes"), 4096, FieldTypeInfo(FieldTypeInfo::kString), 100), -1);
    table->GetViews().SetView(mine);

    ODTabDati other(document.get(), 200);
    ColonnaList theirs;
    theirs.SetViewNumber(1);
    // 4096 clashes by type: it must move. 4097 is a column the other has too:
    // moving 4096 there would overwrite it.
    theirs.InsertColumn(ColumnRecord(CStringW(u"Price"), 4096, AmountType(), 100), -1);
    theirs.InsertColumn(ColumnRecord(CStringW(u"Colour"), 4097, FieldTypeInfo(FieldTypeInfo::kString), 100),
                        -1);
    other.GetViews().SetView(theirs);
    RowRecord row;
    row.SetCellText(4096, CStringW(u"12.50"));
    row.SetCellText(4097, CStringW(u"red"));
    other.GetRows().Append(row, true);

    // Price is renumbered to 4098, the first number free in both tables, and its cell follows it.
    EXPECT_TRUE(table->ImportFrom(other, 0));
    // The other table is untouched.
    EXPECT_EQ(Cell(&other, 0, 4096), u"12.50");
    // This table: Notes 4096 kept, Colour 4097 taken by number, Price at the next free number.
    int priceColumn = 0;
    ASSERT_TRUE(table->GetBaseColumns().FindColumnByName(CStringW(u"Price"), priceColumn, true));
    EXPECT_EQ(priceColumn, 4098);
    FieldTypeInfo type;
    ASSERT_TRUE(table->GetColumnType(4096, type));
    EXPECT_EQ(type.Type, FieldTypeInfo::kString);
    // The table had one row before the import, so the imported row is the last one.
    const int imported = table->GetRowCount() - 1;
    EXPECT_EQ(Cell(table, imported, 4098), u"12.50");
    EXPECT_EQ(Cell(table, imported, 4097), u"red");
    EXPECT_EQ(Cell(table, imported, 4096), u"");
}

TEST_F(ODTabDatiTest, ImportIntoALoneEmptyRowTakesEveryRow) {
    ODTabDati* table = Table(0);
    // The table's only row is empty, and the import replaces it instead of appending after it.
    table->GetRows().Append(RowRecord(), true);
    ODTabDati* source = MakeTable(3, 300);
    // Set to refuse, yet all three rows arrive, because in this case no row is offered to
    // PrepareNewRow.
    logic->prepareNewRowResult = false;
    EXPECT_TRUE(table->ImportFrom(*source, 0));
    ASSERT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"r2");
    EXPECT_EQ(logic->Count("PrepareNewRow"), 0);

    // Otherwise each row is offered to the logic; refused rows stay out and
    // empty rows left at the end beyond the former rows go.
    ODTabDati* target = MakeTable(2, 400);
    target->GetRows().Append(RowRecord(), true);
    ODTabDati* withEmpty = MakeTable(2, 500);
    withEmpty->GetRows().Append(RowRecord(), true);
    logic->prepareNewRowResult = true;
    EXPECT_TRUE(target->AppendRowsFrom(withEmpty));
    // The target has 2 rows plus an empty one, and 2 rows and an empty one are appended. That
    // makes 6; dropping the new trailing empty row gives 5, while the target's own empty row
    // stays.
    EXPECT_EQ(target->GetRowCount(), 5);
    logic->prepareNewRowResult = false;
    EXPECT_TRUE(target->AppendRowsFrom(withEmpty));
    // Every row is refused, so the count stays at 5.
    EXPECT_EQ(target->GetRowCount(), 5);
}

TEST_F(ODTabDatiTest, RenumberingAColumnMovesCellsAndTheKeyColumn) {
    ODTabDati* table = Table(2);
    // A used number is refused and the key column stays.
    EXPECT_FALSE(table->RenumberColumn(kKeyColumn, kTextColumn));
    EXPECT_EQ(table->GetKeyColumn(), kKeyColumn);
    EXPECT_EQ(Cell(table, 1, kKeyColumn), u"k1");

    EXPECT_TRUE(table->RenumberColumn(kKeyColumn, 2000));
    EXPECT_EQ(table->GetKeyColumn(), 2000);
    EXPECT_EQ(Cell(table, 1, 2000), u"k1");
    EXPECT_TRUE(table->GetBaseColumns().HasColumn(2000));
    EXPECT_FALSE(table->GetBaseColumns().HasColumn(kKeyColumn));
    // ViewAt returns null past the last view, which ends the loop; every view must carry the new
    // number.
    for (int i = 0; const ColonnaList* view = table->GetViews().ViewAt(i); ++i) {
        EXPECT_TRUE(view->HasColumn(2000));
        EXPECT_FALSE(view->HasColumn(kKeyColumn));
    }
    int row = -1;
    EXPECT_TRUE(table->FindRowByKey(2000, CStringW(u"k1"), row));
    EXPECT_EQ(row, 1);
}

TEST_F(ODTabDatiTest, CheckAndSetRowCellReportsAtRowMinusOne) {
    ODTabDati* table = Table(1);
    RowRecord row;
    CStringW text(u"five");
    // Checks the text and stores it into a row that is not part of the table.
    EXPECT_TRUE(table->CheckAndSetRowCell(row, kTextColumn, text));
    CStringW value;
    row.GetCellText(kTextColumn, value);
    EXPECT_EQ(value, CStringW(u"five"));
    CStringW bad(u"x");
    EXPECT_FALSE(table->CheckAndSetRowCell(row, 999, bad));
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->helpId, 3029);
    // The row is not in the table, so the message carries row -1.
    EXPECT_EQ(LastMessage()->row, -1);
    EXPECT_EQ(LastMessage()->column, 999);
    // The logic's refusal gives no message.
    logic->validateResult = false;
    const int count = messages.GetCount();
    EXPECT_FALSE(table->CheckAndSetRowCell(row, kTextColumn, text));
    EXPECT_EQ(messages.GetCount(), count);
}

TEST_F(ODTabDatiTest, SortReadsAmountColumnsAsNumbers) {
    ODTabDati* table = Table(0);
    // As plain text these would sort -2, 10, 100, 9; the amount column makes them compare as
    // numbers.
    for (const char16_t* amount : {u"10", u"9", u"-2", u"100"}) {
        RowRecord row;
        row.SetCellText(kAmountColumn, CStringW(amount));
        table->GetRows().Append(row, true);
    }
    StruCampiChiaviSort request;
    request.key[0] = kAmountColumn;
    request.ascending[0] = true;
    table->Sort(request);
    std::vector<std::u16string> sorted;
    for (int i = 0; i < 4; ++i)
        sorted.push_back(Cell(table, i, kAmountColumn));
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"-2", u"9", u"10", u"100"}));
    // The sort ends with a kind 10 note whose row and column are 0.
    EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 10, 0, 0}));
}

TEST_F(ODTabDatiTest, CopiesKeepKeysAndDropTheIndex) {
    ODTabDati* table = Table(3);
    table->SetProtectedTable(true);
    table->SetCaption(CStringW(u"caption"));
    table->RebuildKeyIndex(true);
    // The copy keeps the rows with their keys, the protected flag and the key column, but it
    // builds no index and gets its own instance id.
    ODTabDati copy(*table);
    EXPECT_EQ(copy.GetRows().RowAt(2)->GetRowKey(), table->GetRows().RowAt(2)->GetRowKey());
    EXPECT_TRUE(copy.IsProtectedTable());
    EXPECT_FALSE(copy.HasKeyIndex());
    EXPECT_EQ(copy.GetKeyColumn(), kKeyColumn);
    EXPECT_EQ(copy.GetCaption(), copy.GetName()); // the caption is not copied
    EXPECT_NE(copy.GetInstanceId(), table->GetInstanceId());

    ODTabDati target(document.get(), 9);
    // CopyFrom fills an existing table, columns included.
    EXPECT_TRUE(target.CopyFrom(*table));
    EXPECT_EQ(target.GetRowCount(), 3);
    EXPECT_TRUE(target.IsProtectedTable());
    EXPECT_TRUE(target.GetBaseColumns().HasColumn(kAmountColumn));
}

TEST_F(ODTabDatiTest, RowListProgressReachesTheIndicator) {
    ProgressIndicator indicator;
    ProgressIndicator* previous = SetProgressIndicator(&indicator);
    IndicatorRigaListProgress hook;
    // Routes row-list progress phases to the global indicator.
    RigaListProgress::Install(&hook);
    {
        // Each scope opens a phase with its total, and Step moves the position by one.
        RigaListProgressScope outer(30);
        EXPECT_EQ(indicator.GetDepth(), 1);
        EXPECT_EQ(indicator.GetTotal(), 30);
        outer.Step();
        outer.Step();
        EXPECT_EQ(indicator.GetPosition(), 2);
        // A phase begun while an indicator was there ends on it even when it has gone.
        SetProgressIndicator(nullptr);
        RigaListProgressScope inner(5);
        inner.Step();
        SetProgressIndicator(&indicator);
    }
    // Both phases have ended, the inner one included.
    EXPECT_EQ(indicator.GetDepth(), 0);
    EXPECT_EQ(indicator.GetTotal(), 0);

    ODTabDati* table = Table(40);
    StruCampiChiaviSort request;
    request.key[0] = kTextColumn;
    // Sorting 40 rows runs with the hook installed, and any phases it opens are closed again.
    table->Sort(request);
    EXPECT_EQ(indicator.GetDepth(), 0);
    RigaListProgress::Install(nullptr);
    // Restores the global hook and indicator for the tests that follow.
    SetProgressIndicator(previous);
}

TEST_F(ODTabDatiTest, CountedRowIdentifiersAreTheRowsThatGetOne) {
    // Keys and prefixes that leave no identifier (only punctuation and blanks)
    // next to ones that keep a letter; the count must agree with the visit.
    ODTabDati* table = Table(0);
    for (const char16_t* key : {u"1000", u"--", u"\u00E9", u" ", u"", u"a-b", u"?!"}) {
        RowRecord row;
        row.SetCellText(kKeyColumn, CStringW(key));
        table->GetRows().Append(row, true);
    }
    const int last = table->GetRowCount() - 1;
    const char16_t* prefixes[] = {u"acc", u"---", u"\u00E9t\u00E9", u"\u00E9"};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const char16_t* prefix = prefixes[p];
        std::vector<int> given;
        table->ForEachRowIdentifier(CStringW(prefix), [&](int index, const CStringW& text) {
            if (text.HasText()) given.push_back(index);
        });
        // For each prefix, the count must match the number of rows whose visited text is not
        // empty.
        EXPECT_EQ(table->CountRowIdentifiers(CStringW(prefix), 0, last), int(given.size()));
        const int fromThird = int(std::count_if(given.begin(), given.end(), [](int i) { return i >= 2; }));
        // The same check starting from the third row, counting only visited indices of 2 and
        // above.
        EXPECT_EQ(table->CountRowIdentifiers(CStringW(prefix), 2, last), fromThird);
    }
}
