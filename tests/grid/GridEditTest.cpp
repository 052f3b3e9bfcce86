// Typing into the grid, the commit through the table's validation as one
// undo step, undo and redo with their menu texts, the cell commands (F4,
// Shift+F2, F6) and the selection's sum.
#include "EditTestSupport.h"

#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"
#include "platform/LocaleSource.h"
#include "services/CommandRouter.h"

#include <gtest/gtest.h>

namespace {

// Command ids handed to Run.
constexpr int kEnter = 2537;
constexpr int kDown = 2529;
constexpr int kLeft = 2525;

// Copies a CStringW into a std::u16string so expectations can compare it with literals and print
// it on failure.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// The user's locale with a decimal comma while the test runs.
class CommaLocale {
public:
    // Installs a fixed source with a comma decimal, dot thousands and a day-first date pattern,
    // then reloads the cached locale info from it.
    CommaLocale() {
        LocaleValues values;
        values.decimalSeparator = u",";
        values.thousandsSeparator = u".";
        values.shortDatePattern = u"dd.mm.yyyy";
        source_ = FixedLocaleSource(values);
        previous_ = InstallLocaleSource(&source_);
        ReloadLocaleInfoCache();
    }
    // Puts the previous source back and reloads again, so later tests see the locale they started
    // with.
    ~CommaLocale() {
        InstallLocaleSource(previous_);
        ReloadLocaleInfoCache();
    }

private:
    FixedLocaleSource source_;
    const LocaleSource* previous_ = nullptr;
};

class GridEditTest : public GridEditFixture {
protected:
    // Reads the text, amount and date cells of a row in that order, so two rows compare by their
    // texts.
    static std::vector<std::u16string> Texts(const RowRecord& row) {
        std::vector<std::u16string> out;
        for (const int column :
             {GridDocument::kTextColumn, GridDocument::kAmountColumn, GridDocument::kDateColumn}) {
            CStringW text;
            row.GetCellText(column, text);
            out.push_back(S(text));
        }
        return out;
    }
};

TEST_F(GridEditTest, TypedAmountIsCommittedAsOneUndoStepThatUndoAndRedoName) {
    CommaLocale comma;
    ODTView* view = Show(3);
    ODTabDati* table = view->GetTable();
    view->GoToCell(1, 1);
    const RowRecord before = *table->GetRows().RowAt(1);
    // Cleared here so the undo below can be seen to restore the unmodified flag.
    table->SetModified(false);

    Type(view, u"12");
    // A '.' typed while the decimal key is down is entered as the locale separator, here the
    // comma; lastKeyDown is reset so the '5' is an ordinary key.
    window.lastKeyDown = WindowTestoIns::kKeyDecimal;
    view->EvChar(u'.', 1);
    window.lastKeyDown = 0;
    view->EvChar(u'5', 1);
    EXPECT_EQ(S(editor.GetText()), u"12,5");

    // Enter commits "12,5" as the stored "12.50", moves to the next cell (1,2) and logs one commit
    // for that cell.
    Run(view, kEnter);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(S(Cell(table, 1, GridDocument::kAmountColumn)), u"12.50");
    EXPECT_EQ(view->GetCursor(), Posizione(1, 2));
    EXPECT_EQ(logic->commits, (std::vector<GridLogic::Cell>{{1, GridDocument::kAmountColumn}}));

    CommandState undo = Query(view, ODTView::kCmdUndo);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(S(undo.text), u"&Undo: Edit\bCtrl+Z");

    // Undo brings back all three cell texts and the modified flag; with the only step undone, undo
    // is greyed and redo takes its name.
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Texts(*table->GetRows().RowAt(1)), Texts(before));
    EXPECT_FALSE(table->IsModified());
    CommandState redo = Query(view, ODTView::kCmdRedo);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(S(redo.text), u"&Redo: Edit\bCtrl+Y");
    undo = Query(view, ODTView::kCmdUndo);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(S(undo.text), u"No undo");

    Run(view, ODTView::kCmdRedo);
    EXPECT_EQ(S(Cell(table, 1, GridDocument::kAmountColumn)), u"12.50");
}

TEST_F(GridEditTest, ADateTypedInTheShortFormIsStoredInItsStoredForm) {
    const CommaLocale locale;
    ODTView* view = Show(2);
    // Under the day-first pattern each form means 3 February 2025: zero-padded or not, slashes
    // with a two-digit year, spaces around the parts, or eight digits; every one stores as
    // yyyymmdd.
    for (const char16_t* typed : {u"03.02.2025", u"3.2.2025", u"3/2/25", u" 3 - 2 - 2025 ", u"03022025"}) {
        SCOPED_TRACE(TextToUtf8(CStringW(typed)));
        view->GoToCell(0, 2);
        Type(view, typed);
        EXPECT_TRUE(Run(view, kEnter));
        EXPECT_EQ(S(Cell(view->GetTable(), 0, GridDocument::kDateColumn)), u"20250203");
    }
}

TEST_F(GridEditTest, ADateThatIsNoDateIsRefusedWithTheTextAsTyped) {
    const CommaLocale locale;
    ODTView* view = Show(2);
    ODTabDati* table = view->GetTable();
    const CStringW before = Cell(table, 0, GridDocument::kDateColumn);
    // Words are no dates, whether or not a number stands among them.
    for (const char16_t* typed : {u"1.1.20245", u"1020", u"31.02.2024", u"123.1.2024", u"Halle 3",
                                  u"Industriestrasse 22", u"Halle", u"3 Dec 2024", u"3.2.2024x"}) {
        SCOPED_TRACE(TextToUtf8(CStringW(typed)));
        // Cleared each round so exactly one report, with the typed text as its subject, can be
        // checked.
        messages.Clear(true);
        view->GoToCell(0, 2);
        Type(view, typed);
        EXPECT_FALSE(Run(view, kEnter));
        ASSERT_EQ(messages.GetCount(), 1);
        EXPECT_EQ(messages.GetMessage(0)->helpId, 3024);
        EXPECT_EQ(S(messages.GetMessage(0)->subject), typed);
        EXPECT_EQ(Cell(table, 0, GridDocument::kDateColumn), before);
        // A refusal leaves the editor open, so it is cancelled before the next text is typed.
        editor.Cancel();
    }
}

TEST_F(GridEditTest, ARefusedTextKeepsTheEditorOpenAndChangesNothing) {
    ODTView* view = Show(2);
    ODTabDati* table = view->GetTable();
    view->GoToCell(0, 0);
    Type(view, u"bad");
    // Enter is refused: the editor keeps its text and no cell, undo step or commit is made.
    EXPECT_FALSE(Run(view, kEnter));
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(S(editor.GetText()), u"bad");
    EXPECT_EQ(view->GetCursor(), Posizione(0, 0)) << "the command was dropped";
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kTextColumn)), u"Row 1");
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 0);
    // The refusal brings the window to the front once.
    EXPECT_EQ(window.broughtToFront, 1);
    EXPECT_TRUE(logic->commits.empty());
}

// A row typed on with Tab after a date cell refused its text: each refusal
// leaves the text selected, so what comes next replaces it and a valid date
// typed at last is stored alone, not behind everything typed before.
TEST_F(GridEditTest, TextTypedAfterARefusalReplacesTheRefusedText) {
    const CommaLocale locale;
    ODTView* view = Show(2);
    ODTabDati* table = view->GetTable();
    messages.Clear(true);
    view->GoToCell(0, 2);
    for (const char16_t* typed : {u"Rue de la Gare 12", u"Lausanne", u"Switzerland"}) {
        SCOPED_TRACE(TextToUtf8(CStringW(typed)));
        Type(view, typed);
        // Each refusal leaves the whole text selected with the caret at its end, and the cursor on
        // the date cell.
        EXPECT_FALSE(Run(view, kEnter));
        ASSERT_TRUE(editor.IsEditing());
        EXPECT_EQ(S(editor.GetText()), typed);
        EXPECT_EQ(S(editor.GetSelectedText()), typed);
        EXPECT_EQ(editor.GetCaret(), int(S(editor.GetText()).size()));
        EXPECT_EQ(view->GetCursor(), Posizione(0, 2));
    }
    EXPECT_EQ(ReportedIds(), (std::vector<int>{3024, 3024, 3024})) << "one message per refusal";

    // Backspace takes the whole refused text; typing then starts afresh.
    Type(view, u"x");
    Run(view, WindowTestoIns::kCmdBackspace);
    EXPECT_EQ(S(editor.GetText()), u"");
    // Backspace left the editor empty, so only this date is committed, stored as 20250312.
    Type(view, u"12.03.2025");
    EXPECT_TRUE(Run(view, kEnter));
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kDateColumn)), u"20250312");
}

TEST_F(GridEditTest, EndingTheEditWhileItsCommitRunsIsRefused) {
    ODTView* view = Show(2);
    view->GoToCell(0, 0);
    Type(view, u"new");
    std::vector<bool> nested;
    // The nested EndEdit runs inside the validation of the outer one, returns false and adds
    // nothing: the outer commit is the only undo step.
    logic->onValidate = [&] { nested.push_back(editor.EndEdit()); };
    EXPECT_TRUE(editor.EndEdit());
    EXPECT_EQ(nested, std::vector<bool>{false});
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 1);
}

TEST_F(GridEditTest, UndoWhileEditingDropsTheEditAndEscLeavesTheUndoneValue) {
    const CommaLocale locale;
    ODTView* view = Show(2);
    ODTabDati* table = view->GetTable();
    const CStringW before = Cell(table, 0, GridDocument::kDateColumn);
    view->GoToCell(0, 2);
    Type(view, u"03.12.2026");
    ASSERT_TRUE(Run(view, kEnter));
    view->GoToCell(0, 2);
    Type(view, u"31.02.2026");
    // This date does not exist, so the edit stays open with a refused text.
    ASSERT_FALSE(Run(view, kEnter));
    ASSERT_TRUE(editor.IsEditing());

    // Undo closes the open edit without committing it and then undoes the earlier committed date.
    EXPECT_TRUE(Run(view, ODTView::kCmdUndo));
    EXPECT_FALSE(editor.IsEditing()) << "the refused text is dropped, not committed";
    EXPECT_EQ(Cell(table, 0, GridDocument::kDateColumn), before);
    EXPECT_TRUE(Query(view, ODTView::kCmdRedo).enabled);

    // Esc with no edit open leaves the undone value and the redo step.
    Run(view, WindowTestoIns::kCmdEsc);
    EXPECT_EQ(Cell(table, 0, GridDocument::kDateColumn), before);
    EXPECT_TRUE(Query(view, ODTView::kCmdRedo).enabled);

    // Redo with an edit open drops that edit the same way.
    Type(view, u"1.1.2020");
    ASSERT_TRUE(editor.IsEditing());
    // Redo drops the open edit the same way and restores 3 December 2026; with nothing left to
    // redo, redo is greyed.
    EXPECT_TRUE(Run(view, ODTView::kCmdRedo));
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kDateColumn)), u"20261203");
    EXPECT_FALSE(Query(view, ODTView::kCmdRedo).enabled);
}

TEST_F(GridEditTest, KeysArrivingWhileACommitRunsReachNoCell) {
    // A warning the commit opens runs the event loop: keys typed ahead arrive
    // in the middle of the commit, as here from the table's check.
    ODTView* view = Show(3);
    ODTabDati* table = view->GetTable();
    const CStringW nextCell = Cell(table, 0, GridDocument::kAmountColumn);
    view->GoToCell(0, 0);
    Type(view, u"bad");
    logic->onValidate = [&] {
        Type(view, u"2200");
        Run(view, kEnter);
        Run(view, WindowTestoIns::kCmdBackspace);
    };
    EXPECT_FALSE(Run(view, kEnter));
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(S(editor.GetText()), u"bad") << "nothing piles up behind a refused commit";

    // The handler is still set, so this commit gets the nested keys too; the checks below show
    // they reach neither the amount cell nor the cursor.
    editor.ReplaceText(CStringW(u"good"));
    EXPECT_TRUE(Run(view, kEnter));
    logic->onValidate = nullptr;
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kTextColumn)), u"good");
    EXPECT_EQ(view->GetCursor(), Posizione(0, 1)) << "one Enter, one move";
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(Cell(table, 0, GridDocument::kAmountColumn), nextCell);
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 1);
}

TEST_F(GridEditTest, TypingIntoATableWithoutRowsAddsTheRowOrRefusesWithTheTablesMessage) {
    ODTView* view = ShowTable(grid.MakeLedger(0));
    ODTabDati* table = view->GetTable();
    Type(view, u"first");
    ASSERT_TRUE(editor.IsEditing());
    // Enter on the typed text appends the first row with it and moves to column 1.
    EXPECT_TRUE(Run(view, kEnter));
    EXPECT_FALSE(editor.IsEditing());
    ASSERT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kTextColumn)), u"first");
    EXPECT_EQ(view->GetCursor(), Posizione(0, 1));
    // Two Undo commands take the table back to no rows.
    Run(view, ODTView::kCmdUndo);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(table->GetRowCount(), 0);

    // A table that takes no new rows says so; Esc then leaves it as it was.
    table->SetProtectedTable(true);
    messages.Clear(true);
    Type(view, u"second");
    EXPECT_FALSE(Run(view, kEnter));
    EXPECT_EQ(ReportedIds(), std::vector<int>{3019});
    EXPECT_EQ(table->GetRowCount(), 0);
    Run(view, WindowTestoIns::kCmdEsc);
    EXPECT_FALSE(editor.IsEditing());
    // After Esc, moving down adds no row either.
    Run(view, kDown);
    EXPECT_EQ(table->GetRowCount(), 0);
}

TEST_F(GridEditTest, TypingIntoAProtectedCellReportsAndOpensNothing) {
    ODTabDati* table = grid.MakeLedger(2);
    // Protecting row 1 makes typing in it report instead of opening the editor.
    table->GetRows().RowAt(1)->SetProtection(1);
    ODTView* view = ShowTable(table);
    view->GoToCell(1, 0);
    view->EvChar(u'x', 1);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(ReportedIds(), std::vector<int>{3013});
    // F2 on the protected row opens no editor either.
    Run(view, ODTView::kCmdF2);
    EXPECT_FALSE(editor.IsEditing());
}

TEST_F(GridEditTest, TheEditorTakesCommandsFirstAndEndsTheEditForOthers) {
    ODTView* view = Show(3);
    view->GoToCell(0, 0);
    Run(view, ODTView::kCmdF2);
    ASSERT_TRUE(editor.IsEditing());
    EXPECT_EQ(S(editor.GetText()), u"Row 1");
    // F2 opens the editor on the cell's text with the caret at its end, 5 for "Row 1".
    EXPECT_EQ(editor.GetCaret(), 5);

    CommandTable grid;
    int gridCopies = 0;
    grid.SetHandler(WindowTestoIns::kCmdCopy, [&] { ++gridCopies; });
    // Each call builds a router with the editor's table first, ending the edit when a command goes
    // past it, then the view's table, then a local table whose copy handler counts calls.
    const auto route = [&](int) {
        CommandRouter router;
        router.Add(&editor.GetCommandTable(), CommandRouter::Role::kEditor, [&] { return editor.EndEdit(); });
        router.Add(&view->GetCommandTable(), CommandRouter::Role::kPrimary);
        router.Add(&grid, CommandRouter::Role::kPrimary);
        return router;
    };
    // Copy and cut are greyed while the editor has no selection, even though the local table
    // handles copy.
    EXPECT_FALSE(route(WindowTestoIns::kCmdCopy).Query(WindowTestoIns::kCmdCopy).enabled);
    EXPECT_FALSE(route(WindowTestoIns::kCmdCut).Query(WindowTestoIns::kCmdCut).enabled);
    // Two extend-left steps from caret 5 select the last two characters of "Row 1", a space and
    // the digit.
    route(WindowTestoIns::kCmdExtendHome).Execute(WindowTestoIns::kCmdExtendLeft);
    route(WindowTestoIns::kCmdExtendLeft).Execute(WindowTestoIns::kCmdExtendLeft);
    EXPECT_TRUE(route(WindowTestoIns::kCmdCopy).Query(WindowTestoIns::kCmdCopy).enabled);
    route(WindowTestoIns::kCmdCopy).Execute(WindowTestoIns::kCmdCopy);
    // The editor handles copy itself, so the local handler never runs and the clipboard gets the
    // selected " 1".
    EXPECT_EQ(gridCopies, 0);
    EXPECT_EQ(clipboard.text, std::u16string(u" 1"));

    // Left stays in the editor: the caret moves from 3 to 2 and the grid cursor does not move.
    route(kLeft).Execute(kLeft);
    EXPECT_EQ(editor.GetCaret(), 2);
    EXPECT_EQ(view->GetCursor(), Posizione(0, 0));
    // Down goes past the editor, which ends the edit, and the view moves the cursor to row 1.
    route(kDown).Execute(kDown);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(view->GetCursor(), Posizione(1, 0));
}

TEST_F(GridEditTest, CopyFromAboveCopiesTheRowAboveTheSelectionIntoEachRow) {
    ODTView* view = Show(9);
    ODTabDati* table = view->GetTable();
    view->GoToCell(5, 0);
    Run(view, 2566);
    Run(view, 2566);
    Run(view, 2571);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopyFromAbove));
    // Row i holds "Row i+1", so row 4 above the selection gives "Row 5" to rows 5 to 7; row 8
    // outside keeps "Row 9".
    for (int row = 5; row <= 7; ++row)
        EXPECT_EQ(S(Cell(table, row, GridDocument::kTextColumn)), u"Row 5") << row;
    EXPECT_EQ(S(Cell(table, 8, GridDocument::kTextColumn)), u"Row 9");
    // The copy is one step: a single Undo restores row 6.
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(S(Cell(table, 6, GridDocument::kTextColumn)), u"Row 7");

    view->GoToCell(0, 0);
    const int steps = grid.document->GetUndoHistory().GetUndoCount();
    // Row 0 has no row above, so the command fails and records no step.
    EXPECT_FALSE(view->CmdCopyFromAbove());
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), steps);
}

TEST_F(GridEditTest, ShiftF2StoresADialogTextWithoutItsLineBreaksAndIsGreyedWithoutADialog) {
    ODTView* view = Show(2);
    view->GoToCell(0, 0);
    // Greyed while no dialog hook is set.
    EXPECT_FALSE(Query(view, ODTView::kCmdShiftF2).enabled);
    std::vector<std::u16string> offered;
    ODTView::SetCellTextAsk([&](ODTView&, CStringW& text) {
        offered.push_back(S(text));
        // A second call would answer no; the single offered text shows the first answer was stored
        // without asking again.
        if (offered.size() > 1) return false;
        text = CStringW(u"first\r\nsecond");
        return true;
    });
    EXPECT_TRUE(Query(view, ODTView::kCmdShiftF2).enabled);
    Run(view, ODTView::kCmdShiftF2);
    // The hook is static, so it is cleared before the expectations, for the tests that follow.
    ODTView::SetCellTextAsk({});
    EXPECT_EQ(offered, std::vector<std::u16string>{u"Row 1"});
    // The carriage return and line feed are removed, not replaced, so the two lines join.
    EXPECT_EQ(S(Cell(view->GetTable(), 0, GridDocument::kTextColumn)), u"firstsecond");
    EXPECT_EQ(grid.document->GetUndoHistory().TopUndo()->GetName(), 3337);
}

TEST_F(GridEditTest, ShiftF2OffersARefusedTextAgainOnOneLine) {
    ODTView* view = Show(2);
    view->GoToCell(0, 0);
    std::vector<std::u16string> offered;
    ODTView::SetCellTextAsk([&](ODTView&, CStringW& text) {
        offered.push_back(S(text));
        // The first answer loses its line break, becomes "bad" and is refused; the dialog is then
        // asked again with that one-line text and the second answer is stored.
        text = CStringW(offered.size() == 1 ? u"b\nad" : u"fine");
        return true;
    });
    Run(view, ODTView::kCmdShiftF2);
    ODTView::SetCellTextAsk({});
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"Row 1", u"bad"})) << "one line, in edit form";
    EXPECT_EQ(S(Cell(view->GetTable(), 0, GridDocument::kTextColumn)), u"fine");
    // The refused round leaves no step; only the stored answer counts.
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 1);
}

TEST(FieldTypeParseInput, EveryTypeHasAFormThatParsesBackToItsStoredForm) {
    // Shift+F2 offers a refused text again as stored, or in its edit form
    // where parsing the stored form once more changes it (dates, times): one
    // of the two must parse back unchanged, or the loop would drift.
    struct Case {
        int type;
        const char16_t* typed;
    };
    const Case cases[] = {{FieldTypeInfo::kString, u"a text"}, {FieldTypeInfo::kNumber, u"-1234.5"},
                          {FieldTypeInfo::kAmount, u"12.5"},   {FieldTypeInfo::kDate, u"03.02.2025"},
                          {FieldTypeInfo::kTime, u"12:30"},    {FieldTypeInfo::kBool, u"1"}};
    for (const Case& c : cases) {
        FieldTypeInfo type(c.type);
        type.Decimals = 2;
        CStringW stored(c.typed);
        // The first parse turns the typed text into its stored form; the parses below check
        // whether that stored form, or its edit text, parses back to itself.
        type.ParseInput(stored);
        CStringW asStored = stored;
        type.ParseInput(asStored);
        CStringW asEdited = stored;
        // The edit text is what Shift+F2 offers again where the stored form would not survive a
        // second parse.
        type.ToEditText(asEdited, 0);
        type.ParseInput(asEdited);
        EXPECT_TRUE(asStored == stored || asEdited == stored) << "type " << c.type;
    }
}

TEST_F(GridEditTest, CellCommandAnswersMoveTheCursorOrChangeNothing) {
    ODTView* view = Show(6);
    view->GoToCell(1, 0);
    Type(view, u"typed");
    // A cell command answering false leaves the edit open and the cursor in place; the request
    // still carries the typed text and the cell's column.
    logic->cellCommand = [](CellCommandRequest&) { return false; };
    EXPECT_FALSE(editor.ExecuteCellCommand(1));
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(view->GetCursor(), Posizione(1, 0));
    ASSERT_EQ(logic->requests.size(), 1u);
    EXPECT_EQ(S(logic->requests[0].cellText), u"typed");
    EXPECT_EQ(logic->requests[0].column, GridDocument::kTextColumn);

    logic->cellCommand = [](CellCommandRequest& request) {
        request.resultRow = 4;
        request.targetColumn = GridDocument::kAmountColumn;
        request.after = true;
        return true;
    };
    // Answering true with row 4, the amount column and after puts the cursor one column past the
    // amount column, column 2 of row 4, and drops the typed text without a commit.
    EXPECT_TRUE(editor.ExecuteCellCommand(1));
    EXPECT_FALSE(editor.IsEditing()) << "reset without a commit";
    EXPECT_EQ(S(Cell(view->GetTable(), 1, GridDocument::kTextColumn)), u"Row 2");
    EXPECT_EQ(view->GetCursor(), Posizione(4, 2));

    logic->cellCommand = [](CellCommandRequest& request) {
        request.targetColumn = 9999; // not in the view
        request.after = true;
        return true;
    };
    Run(view, ODTView::kCmdExecute);
    // A target column the view does not show leaves the cursor where it was.
    EXPECT_EQ(view->GetCursor(), Posizione(4, 2));
    EXPECT_EQ(S(logic->requests.back().cellText), u"20240115") << "F6 offers the cursor cell's text";
}

TEST_F(GridEditTest, TheSelectionSumCountsEmptyCellsAndAddsTheNumbers) {
    ODTView* view = Show(3);
    ODTabDati* table = view->GetTable();
    const char16_t* amounts[] = {u"10.50", u"2.25", u""};
    for (int row = 0; row < 3; ++row)
        table->GetRows().RowAt(row)->SetCellText(GridDocument::kAmountColumn, CStringW(amounts[row]));
    view->GoToCell(0, 1);
    // Cleared so the last status text is the one this selection produced.
    window.statusTexts.clear();
    Run(view, 2566);
    Run(view, 2566);
    ASSERT_FALSE(window.statusTexts.empty());
    // The two commands extend the selection over rows 0 to 2: the empty cell still counts, so
    // Count is 3, and 10.50 + 2.25 gives Sum 12.75.
    EXPECT_EQ(S(window.statusTexts.back()), u"Count=3  Sum=12.75");
}

TEST_F(GridEditTest, AViewClosedDuringAnEditDropsTheEdit) {
    ODTView* view = Show(2);
    view->GoToCell(0, 0);
    Type(view, u"lost");
    // Deleting the window's views while editing drops the edit and detaches the editor from the
    // view.
    grid.views.DeleteViewsOfWindow(&window);
    window.current = nullptr;
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(editor.GetView(), nullptr);
    // With no edit left, EndEdit still returns true.
    EXPECT_TRUE(editor.EndEdit());
}

} // namespace
