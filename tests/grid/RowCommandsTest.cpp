// The grid's row commands: insert, add and Ctrl+Enter, delete, copy and
// paste rows, duplicate, protect and unprotect, page break, the
// memorized-text table and the jump to an extracted row's original row.
#include "GridCommandFixture.h"

#include "core/LangString.h"
#include "document/DerivedTables.h"
#include "document/OrvDataUnit.h"

namespace {

// Adds only the Texts helper; views, Run and Query, the undo history and the recorded prompts,
// messages, clipboard and opened windows all come from GridCommandFixture.
class RowCommandsTest : public GridCommandFixture {
protected:
    // The ledger's texts, "" for an empty cell.
    std::vector<std::u16string> Texts(ODTabDati* table) { return Column(table, kText); }
};

// Three whole rows selected at indices 2..4 set the count to three: insert places the empty rows
// before index 2, add places them after index 4, and neither command asks for a number.
TEST_F(RowCommandsTest, WholeRowsAreInsertedBeforeAndAddedAfterTheSelectionUnasked) {
    ODTView* view = Show(8);
    ODTabDati* table = view->GetTable();
    SelectRows(view, 2, 4);
    ASSERT_TRUE(Run(view, ODTView::kCmdInsertRows));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"", u"", u"", u"Row 3",
                                                         u"Row 4", u"Row 5", u"Row 6", u"Row 7", u"Row 8"}));
    EXPECT_EQ(TopUndoName(), ODTView::kTextInsertRows);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(table->GetRowCount(), 8);

    SelectRows(view, 2, 4);
    ASSERT_TRUE(Run(view, ODTView::kCmdAddRows));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"Row 3", u"Row 4", u"Row 5",
                                                         u"", u"", u"", u"Row 6", u"Row 7", u"Row 8"}));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kNumber), 0);
    // The undone insert no longer counts, so the add is the only undo step.
    ASSERT_EQ(History().GetUndoCount(), 1);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Texts(table).back(), u"Row 8");
    EXPECT_EQ(table->GetRowCount(), 8);
}

// Opened at row 1; the new empty row lands at index 2, the cursor moves to its column 0, and no
// count is asked.
TEST_F(RowCommandsTest, CtrlEnterAddsOneRowAfterTheCellAndMovesToItsFirstColumn) {
    ODTView* view = Show(4, 1, 2);
    ODTabDati* table = view->GetTable();
    const CommandState state = Query(view, ODTView::kCmdAddRow);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.text, LoadLangString(ODTView::kTextAddRow));
    EXPECT_EQ(state.text, CStringW(u"Add row"));
    ASSERT_TRUE(Run(view, ODTView::kCmdAddRow));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"", u"Row 3", u"Row 4"}));
    EXPECT_EQ(view->GetCursorPosition(), Posizione(2, 0));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kNumber), 0);
}

// With a single cell at row 2 of five rows, the count is asked every time. Zero, a negative
// number, text, 100001 or Cancel change nothing. Deleting 4 also changes nothing, since only three
// rows run from the cursor to the end, while a 3 padded with blanks is accepted and deletes them.
TEST_F(RowCommandsTest, TheCountBoxIsBoundedAndZeroCancelOrNonsenseDoNothing) {
    const struct {
        int command;
        const char16_t* typed; // null: Cancel
        int rowsAfter;
    } kCases[] = {
        {ODTView::kCmdInsertRows, u"2", 7},   {ODTView::kCmdInsertRows, u"-5", 5},
        {ODTView::kCmdInsertRows, u"0", 5},   {ODTView::kCmdInsertRows, nullptr, 5},
        {ODTView::kCmdAddRows, u"abc", 5},    {ODTView::kCmdAddRows, u"100001", 5},
        {ODTView::kCmdDeleteRows, u"2", 3},   {ODTView::kCmdDeleteRows, u"4", 5},
        {ODTView::kCmdDeleteRows, u" 3 ", 2}, {ODTView::kCmdDeleteRows, u"-5", 5},
    };
    // Each case makes a new ledger with its own unit id, from 301 onwards.
    int id = 300;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed ? TextToUtf8(CStringW(c.typed)) : std::string("cancel"));
        ODTView* view = ShowTable(grid.MakeLedger(5, -1, ++id), 2, 0);
        if (c.typed)
            prompts.ScriptText(CStringW(c.typed));
        else
            prompts.ScriptTextCancel();
        prompts.ClearAsked();
        Run(view, c.command);
        EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kNumber), 1);
        EXPECT_EQ(view->GetTable()->GetRowCount(), c.rowsAfter);
        // An undo step appears exactly when the row count changed; clearing the history lets the
        // next case count from zero.
        EXPECT_EQ(History().GetUndoCount(), c.rowsAfter == 5 ? 0 : 1);
        History().Clear();
    }
}

// Copies of rows 1 and 2 go right after the selection at indices 3 and 4. The copy of the
// protected row is unprotected, the copied column 2 is blank, and each copy gets a new row key.
TEST_F(RowCommandsTest, DuplicatedRowsFollowTheSelectionUnprotectedAndWithoutTheProgramsMark) {
    ODTView* view = Show(5);
    ODTabDati* table = view->GetTable();
    table->GetRows().RowAt(1)->SetProtection(RowRecord::kProtected);
    table->GetRows().RowAt(2)->SetCellText(2, CStringW(u"P"));
    SelectRows(view, 1, 2);
    ASSERT_TRUE(Run(view, ODTView::kCmdDuplicateRows));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"Row 3", u"Row 2", u"Row 3",
                                                         u"Row 4", u"Row 5"}));
    EXPECT_EQ(table->GetRows().RowAt(3)->GetProtection(), RowRecord::kNotProtected);
    EXPECT_EQ(table->GetRows().RowAt(1)->GetProtection(), RowRecord::kProtected);
    EXPECT_EQ(Cell(table, 4, 2), CStringW());
    EXPECT_EQ(Cell(table, 2, 2), CStringW(u"P"));
    EXPECT_NE(table->GetRows().RowAt(3)->GetRowKey(), table->GetRows().RowAt(1)->GetRowKey());
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(TopUndoName(), ODTView::kTextDuplicate);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"Row 3", u"Row 4", u"Row 5"}));
}

// Transactions are unit 100 and the memorized texts name 100 as their source table, so rows move
// only between those two; the accounts table, 200, takes none although its paste query is enabled.
TEST_F(RowCommandsTest, RowsPasteOnlyIntoTheirTableAndBetweenItAndItsMemorizedTexts) {
    ODTabDati* transactions = grid.MakeLedger(3, -1, 100);
    ODTabDati* accounts = grid.MakeLedger(2, -1, 200);
    ODTabDati* memorized = grid.MakeLedger(1, -1, OrvDataUnit::kMemorizedTextTableId);
    memorized->SetSourceTable(100);
    ODTView* from = ShowTable(transactions);
    SelectRows(from, 0, 1);
    ASSERT_TRUE(Run(from, ODTView::kCmdCopyRows));
    EXPECT_EQ(History().GetUndoCount(), 0);
    // Copying rows uses a buffer of its own: it makes no undo step and puts nothing on the text
    // clipboard.
    EXPECT_FALSE(clipboard.text.has_value());

    ODTView* other = ShowTable(accounts);
    EXPECT_TRUE(Query(other, ODTView::kCmdPasteRows).enabled);
    // This fails only if the paste reports success and also changes the row count, so a refusal of
    // either kind passes.
    EXPECT_FALSE(Run(other, ODTView::kCmdPasteRows) && accounts->GetRowCount() != 2);
    EXPECT_EQ(accounts->GetRowCount(), 2);
    EXPECT_EQ(History().GetUndoCount(), 0);

    ODTView* texts = ShowTable(memorized);
    ASSERT_TRUE(Run(texts, ODTView::kCmdPasteRows));
    // The pasted rows go in before the cursor row 0, so the memorized table's own row ends up
    // last.
    EXPECT_EQ(Texts(memorized), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"Row 1"}));
    EXPECT_EQ(TopUndoName(), ODTView::kTextPasteRows);

    // And back: the memorized texts into their table.
    SelectRows(texts, 2, 2);
    ASSERT_TRUE(Run(texts, ODTView::kCmdCopyRows));
    from = ShowTable(transactions, 2, 0);
    ASSERT_TRUE(Run(from, ODTView::kCmdPasteRows));
    // The paste again lands before the cursor row 2, between Row 2 and Row 3.
    EXPECT_EQ(Texts(transactions), (std::vector<std::u16string>{u"Row 1", u"Row 2", u"Row 1", u"Row 3"}));

    // A cell copy dropped with Esc empties the row buffer.
    SelectRows(from, 0, 0);
    ASSERT_TRUE(Run(from, ODTView::kCmdCopyRows));
    Run(from, ODTView::kCmdCopy);
    Run(from, ODTView::kCmdEsc);
    // With the buffer gone, paste rows is disabled and, if run anyway, adds nothing.
    EXPECT_FALSE(Query(from, ODTView::kCmdPasteRows).enabled);
    EXPECT_FALSE(Run(from, ODTView::kCmdPasteRows) && transactions->GetRowCount() != 4);
    EXPECT_EQ(transactions->GetRowCount(), 4);
}

// Unprotect over a selection that holds a locked row is refused whole: the message names the
// locked rows, and neither protection, undo history nor the modified flag changes.
TEST_F(RowCommandsTest, LockedRowsAreNeverUnprotectedAndProtectLeavesThemLocked) {
    ODTView* view = Show(5);
    ODTabDati* table = view->GetTable();
    RigaList& rows = table->GetRows();
    rows.RowAt(1)->SetProtection(RowRecord::kProtected);
    rows.RowAt(2)->SetProtection(RowRecord::kLocked);
    table->SetModified(false);
    SelectRows(view, 1, 3);
    ASSERT_FALSE(Run(view, ODTView::kCmdUnprotectRows) && LastReported() != ODTView::kTextLockedRows);
    EXPECT_EQ(LastReported(), ODTView::kTextLockedRows);
    EXPECT_EQ(rows.RowAt(1)->GetProtection(), RowRecord::kProtected);
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_FALSE(table->IsModified());

    ASSERT_TRUE(Run(view, ODTView::kCmdProtectRows));
    std::vector<int> protection;
    for (int i = 0; i < 5; ++i)
        protection.push_back(rows.RowAt(i)->GetProtection());
    // Protect raises rows 1 and 3 to protected, row 2 keeps its locked value, and rows 0 and 4 are
    // untouched.
    EXPECT_EQ(protection, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_TRUE(table->IsModified());
    EXPECT_EQ(TopUndoName(), ODTView::kTextProtectRows);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(rows.RowAt(3)->GetProtection(), RowRecord::kNotProtected);
    EXPECT_EQ(rows.RowAt(2)->GetProtection(), RowRecord::kLocked);

    // Unprotect without a locked row.
    SelectRows(view, 0, 1);
    ASSERT_TRUE(Run(view, ODTView::kCmdUnprotectRows));
    EXPECT_EQ(rows.RowAt(1)->GetProtection(), RowRecord::kNotProtected);
    EXPECT_EQ(TopUndoName(), ODTView::kTextUnprotectRows);
}

// The command toggles the cursor row's page break and its checked state; each toggle is its own
// undo step, so one undo brings the break back.
TEST_F(RowCommandsTest, PageBreakTwiceLeavesNoPageBreakAndTwoUndoSteps) {
    ODTView* view = Show(3, 1, 0);
    ODTabDati* table = view->GetTable();
    table->SetModified(false);
    EXPECT_FALSE(Query(view, ODTView::kCmdPageBreak).checked);
    ASSERT_TRUE(Run(view, ODTView::kCmdPageBreak));
    EXPECT_TRUE(table->GetRows().RowAt(1)->GetPageBreak());
    EXPECT_TRUE(Query(view, ODTView::kCmdPageBreak).checked);
    EXPECT_TRUE(table->IsModified());
    ASSERT_TRUE(Run(view, ODTView::kCmdPageBreak));
    EXPECT_FALSE(table->GetRows().RowAt(1)->GetPageBreak());
    EXPECT_EQ(History().GetUndoCount(), 2);
    EXPECT_EQ(TopUndoName(), ODTView::kTextPageBreak);
    Run(view, ODTView::kCmdUndo);
    EXPECT_TRUE(table->GetRows().RowAt(1)->GetPageBreak());
}

// Rows are copied before the table is protected so that paste has something to refuse; each
// command must give exactly one message and no count prompt.
TEST_F(RowCommandsTest, AProtectedTableRefusesEveryCommandThatAddsOrRemovesRows) {
    ODTView* view = Show(4);
    ODTabDati* table = view->GetTable();
    SelectRows(view, 0, 0);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopyRows));
    table->SetProtectedTable(true);
    for (const int command : {ODTView::kCmdInsertRows, ODTView::kCmdAddRows, ODTView::kCmdAddRow,
                              ODTView::kCmdDeleteRows, ODTView::kCmdPasteRows, ODTView::kCmdDuplicateRows}) {
        SCOPED_TRACE(command);
        const int before = messages.GetCount();
        Run(view, command);
        EXPECT_EQ(messages.GetCount(), before + 1);
        EXPECT_EQ(LastReported(), ODTView::kTextProtectedTable);
        EXPECT_EQ(table->GetRowCount(), 4);
    }
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kNumber), 0);
    EXPECT_EQ(History().GetUndoCount(), 0);

    // Deleting protected rows of a table that is not protected.
    table->SetProtectedTable(false);
    // In an unprotected table, a selection that holds a protected row still blocks deletion, with
    // a message of its own.
    table->GetRows().RowAt(2)->SetProtection(RowRecord::kProtected);
    SelectRows(view, 1, 2);
    Run(view, ODTView::kCmdDeleteRows);
    EXPECT_EQ(LastReported(), ODTView::kTextProtectedRows);
    EXPECT_EQ(table->GetRowCount(), 4);
}

// Enabled here with rows saved and disabled once the table is protected, the command opens the
// memorized unit at row -1; afterwards the document holds that table with at least one row, its
// source table being this one.
TEST_F(RowCommandsTest, TheMemorizedTextTableOpensWithARowAndTheOriginalRowIsFollowed) {
    ODTView* view = Show(3);
    ODTabDati* table = view->GetTable();
    table->SetSaveRows(true);
    EXPECT_TRUE(Query(view, ODTView::kCmdMemorizedTextTable).enabled);
    // Passes if the command reports success or at least opened a window.
    ASSERT_TRUE(Run(view, ODTView::kCmdMemorizedTextTable) || !window.opened.empty());
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, OrvDataUnit::kMemorizedTextTableId);
    EXPECT_EQ(window.opened[0].row, -1);
    const ODTabDati* memorized = grid.document->GetTable(OrvDataUnit::kMemorizedTextTableId);
    ASSERT_NE(memorized, nullptr);
    EXPECT_GE(memorized->GetRowCount(), 1);
    EXPECT_EQ(memorized->GetSourceTable(), table->GetUnitId());
    table->SetProtectedTable(true);
    EXPECT_FALSE(Query(view, ODTView::kCmdMemorizedTextTable).enabled);

    // Shift+F5 from an extracted row.
    ODTabDati* extracted = grid.MakeLedger(2, -1, OrvDataUnit::kDerivedTableId);
    // Only row 1 of the derived table records a source row, 2; the command opens the original
    // table at that row with column -1.
    extracted->SetDerived(table->GetUnitId());
    extracted->GetRows().RowAt(1)->SetSourceRow(2);
    ODTView* selection = ShowTable(extracted, 0, 1);
    EXPECT_FALSE(Query(selection, ODTView::kCmdShowSourceRow).enabled) << "row 0 keeps no original row";
    selection->GoToCell(1, 1);
    EXPECT_TRUE(Query(selection, ODTView::kCmdShowSourceRow).enabled);
    Run(selection, ODTView::kCmdShowSourceRow);
    ASSERT_EQ(window.opened.size(), 2u);
    EXPECT_EQ(window.opened[1].unitId, table->GetUnitId());
    EXPECT_EQ(window.opened[1].row, 2);
    EXPECT_EQ(window.opened[1].column, -1);
}

} // namespace
