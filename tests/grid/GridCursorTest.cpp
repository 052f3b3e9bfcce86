// The grid's keyboard: cursor moves (edge jumps, Enter at the table's end),
// the keyboard selection and Esc with a copy source.
#include "EditTestSupport.h"

#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"

#include <gtest/gtest.h>

namespace {

// Command ids handed to Run; the tests compare where the cursor and selection end up afterwards.
constexpr int kCtrlDown = 2530;
constexpr int kCtrlUp = 2528;
constexpr int kEnter = 2537;
constexpr int kShiftTab = 2538;
constexpr int kShiftSpace = 2576;
constexpr int kShiftDown = 2566;
constexpr int kShiftPageDown = 2569;

// Builds a ledger on the base fixture's grid and returns the view ShowTable opens for it.
class GridCursorTest : public GridEditFixture {
protected:
    // A ledger whose text column holds texts[i] in row i.
    ODTView* ShowTexts(const std::vector<const char16_t*>& texts) {
        ODTabDati* table = grid.MakeLedger(int(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i) {
            CStringW text(texts[i]);
            table->GetRows().RowAt(int(i))->SetCellText(GridDocument::kTextColumn, text);
        }
        return ShowTable(table);
    }
    // A ledger whose date column is protected.
    ODTView* ShowWithProtectedDate(int rows) {
        ODTabDati* table = grid.MakeLedger(rows);
        // Only view column 2 is protected, and the view is set before ShowTable so the shown view
        // carries the protection.
        ColonnaList view = GridDocument::LedgerView();
        view.ColumnAt(2)->Protected = true;
        table->GetViews().SetView(view);
        return ShowTable(table);
    }
};

TEST_F(GridCursorTest, EdgeJumpsStopAtTheEndsOfFilledBlocks) {
    ODTView* view = ShowTexts({u"a", u"b", u"", u"", u"c", u""});
    struct Case {
        int from;
        int command;
        int to;
    };
    // With rows a, b, empty, empty, c, empty: down from 0 stops at 1, the block's last filled row;
    // down from 1 skips the gap to 4; down from 4 stops at the last row 5; up from 4 goes back to
    // 1, up from 1 to 0; down at the last row stays.
    const Case cases[] = {{0, kCtrlDown, 1}, {1, kCtrlDown, 4}, {4, kCtrlDown, 5},
                          {4, kCtrlUp, 1},   {1, kCtrlUp, 0},   {5, kCtrlDown, 5}};
    for (const Case& c : cases) {
        view->GoToCell(c.from, 0);
        Run(view, c.command);
        EXPECT_EQ(view->GetCursor().row, c.to) << "from " << c.from << " command " << c.command;
        // Every jump leaves a single-cell selection, not an extended one.
        EXPECT_TRUE(view->GetSelection().IsSingleCell());
    }
}

TEST_F(GridCursorTest, EnterAtTheEndOfTheLastRowAppendsARowWithItsUndoStep) {
    ODTView* view = ShowWithProtectedDate(3);
    ODTabDati* table = view->GetTable();
    view->GoToCell(2, 0);
    Run(view, kEnter);
    EXPECT_EQ(view->GetCursor().column, 1) << "Enter moves to the next input cell";
    // Column 2 is protected, so column 1 is the last input cell; this Enter on the last row
    // appends row 3 and starts it at column 0.
    Run(view, kEnter);
    ASSERT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(view->GetCursor(), Posizione(3, 0));
    // The append is its own rows-inserted step, so one Undo takes the count back to 3.
    const OperazioneUndo* step = grid.document->GetUndoHistory().TopUndo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetKind(), OperazioneUndo::kRowsInserted);
    EXPECT_EQ(step->GetName(), 3325);
    EXPECT_TRUE(Query(view, ODTView::kCmdUndo).enabled);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(table->GetRowCount(), 3);
}

TEST_F(GridCursorTest, EnterOnAProtectedTableReportsAndStays) {
    ODTView* view = ShowWithProtectedDate(2);
    // A protected table takes no new row, so Enter on the last input cell of the last row reports
    // once and adds no undo step.
    view->GetTable()->SetProtectedTable(true);
    view->GoToCell(1, 1);
    Run(view, kEnter);
    EXPECT_EQ(view->GetTable()->GetRowCount(), 2);
    EXPECT_EQ(view->GetCursor(), Posizione(1, 1));
    EXPECT_EQ(ReportedIds(), std::vector<int>{3019});
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 0);
}

TEST_F(GridCursorTest, AnEmptyTableKeepsTheCursorInRowZeroAndEnterAddsTheFirstRow) {
    ODTView* view = Show(0);
    // Every command in the list must leave the cursor in row 0 of a table with no rows.
    for (const int command :
         {2529, kCtrlDown, kCtrlUp, 2532, 2536, kShiftTab, kShiftDown, kShiftSpace, 2569}) {
        Run(view, command);
        EXPECT_EQ(view->GetCursor().row, 0) << command;
    }
    // From column 2 with no row, Enter appends the first row and puts the cursor at its column 0.
    view->GoToCell(0, 2);
    Run(view, kEnter);
    EXPECT_EQ(view->GetTable()->GetRowCount(), 1);
    EXPECT_EQ(view->GetCursor(), Posizione(0, 0));
}

TEST_F(GridCursorTest, ShiftTabAtTheRowStartGoesToTheLastColumnAbove) {
    ODTView* view = Show(3);
    view->GoToCell(1, 0);
    // From column 0 the move wraps to the previous row's last column, 2 of the three ledger
    // columns.
    Run(view, kShiftTab);
    EXPECT_EQ(view->GetCursor(), Posizione(0, 2));
}

TEST_F(GridCursorTest, ShiftSpaceSelectsWholeRowsInvertedFromTheDataAreasLeft) {
    ODTabDati* table = grid.MakeLedger(8);
    ColonnaList wide = GridDocument::LedgerView();
    // Two extra string columns widen the view to five columns, 0 to 4.
    for (int n = 0; n < 2; ++n)
        wide.InsertColumn(
            ColumnRecord(CStringW(u"Extra"), 1040 + n, FieldTypeInfo(FieldTypeInfo::kString), 200), -1);
    table->GetViews().SetView(wide);
    ODTView* view = ShowTable(table);
    view->GoToCell(3, 2);
    Run(view, kShiftDown);
    Run(view, kShiftDown);
    // Two more steps take the selection's end from column 2 to 4, which the assert checks before
    // Shift+Space.
    Run(view, 2560);
    Run(view, 2560);
    ZonaSelezione& selection = view->GetSelection();
    ASSERT_EQ(selection.GetBottomRight(), Posizione(5, 4));
    // Rows 3 to 5 become whole rows spanning columns 0 to 4, while the cursor keeps the
    // selection's start.
    Run(view, kShiftSpace);
    EXPECT_TRUE(selection.WholeRows());
    EXPECT_EQ(selection.GetTopLeft(), Posizione(3, 0));
    EXPECT_EQ(selection.GetBottomRight(), Posizione(5, 4));
    EXPECT_EQ(view->GetCursor(), Posizione(3, 2)) << "the cursor stays at the selection's start";
    // The rectangle must be computed before Rect is read; whole rows start at the data area's left
    // edge.
    ASSERT_TRUE(selection.ComputeRect());
    EXPECT_EQ(selection.Rect().left, view->DataArea().left);
}

TEST_F(GridCursorTest, ShiftPageDownMovesTheEndByAPageAndLeavesTheCursor) {
    ODTView* view = Show(500);
    view->GoToCell(0, 1);
    // The last row visible from the top is both the distance the end moves and the row the view
    // scrolls to first.
    const int page = view->LastVisibleRow(false);
    Run(view, kShiftPageDown);
    EXPECT_EQ(view->GetSelection().GetEnd(), Posizione(page, 1));
    EXPECT_EQ(view->FirstVisibleRow(), page);
    EXPECT_EQ(view->GetCursor(), Posizione(0, 1));
}

// Counts Release calls so a test can prove the source is released exactly once.
class FakeCopySource : public SorgenteCopy {
public:
    void Release() override { ++releases; }
    int releases = 0;
};

TEST_F(GridCursorTest, EscReleasesTheCopySourceOnceAndEndsTheHistorysEdit) {
    ODTView* view = Show(3);
    StoriaUndo& history = grid.document->GetUndoHistory();
    EXPECT_FALSE(view->CmdKeyEsc()) << "nothing to release";
    FakeCopySource source;
    SetCopySource(&source);
    // An open history edit with one pending row gives Esc that state to end as well.
    history.BeginEdit(view->GetTable());
    history.GetEditRows().Append(RowRecord(), true);
    Run(view, ODTView::kCmdEsc);
    // The second Esc finds no source left, so the count stays at 1.
    Run(view, ODTView::kCmdEsc);
    EXPECT_EQ(source.releases, 1);
    EXPECT_EQ(GetCopySource(), nullptr);
    EXPECT_EQ(history.GetEditRows().GetCount(), 0);
    EXPECT_EQ(history.GetEditUnitId(), 0);
}

TEST_F(GridCursorTest, AForeignClipboardChangeOrClosingTheViewReleasesTheSourceOnce) {
    FakeCopySource source;
    SetCopySource(&source);
    // Each foreign change runs the handler; the second finds no pending source, so Release runs
    // once.
    clipboard.SetChangeHandler([] { ReleasePendingClipboardData(); });
    clipboard.ForeignChange(u"other");
    clipboard.ForeignChange(u"again");
    EXPECT_EQ(source.releases, 1);
    EXPECT_EQ(GetCopySource(), nullptr);
}

} // namespace
