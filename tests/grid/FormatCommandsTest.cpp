// The grid's Format menu and the keys that leave the table: row styles and
// their check marks, the document's default size, next and previous table
// and view, hiding the current table, the context-menu key and help.
#include "EditTestSupport.h"

#include "document/DocumentBaseData.h"
#include "document/FontStyle.h"
#include "document/OperazioneUndo.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"

#include <algorithm>
#include <utility>
#include <vector>

// Adds a 20-step undo history so that each command's step can be inspected and undone.
class FormatCommandsTest : public GridEditFixture {
protected:
    static constexpr int kBold = kFontStyleBold;
    static constexpr int kItalic = kFontStyleItalic;

    FormatCommandsTest() { grid.document->GetUndoHistory().SetMaximum(20); }

    // A ledger with these row styles, rows first..last selected whole, the cursor on cursorRow.
    ODTView* ShowStyled(std::initializer_list<int> styles, int first, int last, int cursorRow) {
        ODTabDati* table = grid.MakeLedger(int(styles.size()));
        int row = 0;
        for (int style : styles)
            table->GetRows().RowAt(row++)->SetStyle(style);
        ODTView* view = ShowTable(table);
        view->GetSelection().Set(Posizione(first, -1), true, false);
        view->GetSelection().SetEnd(Posizione(last, -1));
        view->GetCursor().MoveTo(cursorRow, 0);
        return view;
    }
    std::vector<int> Styles(ODTabDati* table) {
        std::vector<int> out;
        for (int i = 0; i < table->GetRowCount(); ++i)
            out.push_back(table->GetRows().RowAt(i)->GetStyle());
        return out;
    }
    StoriaUndo& History() { return grid.document->GetUndoHistory(); }
    // Tables 100, 110 and 120 in that order, 110 hidden; the view of `shown`.
    ODTView* ThreeTables(int shown) {
        for (int id : {100, 110, 120})
            grid.MakeLedger(1, -1, id);
        grid.document->GetTable(110)->SetShown(false);
        return ShowTable(grid.document->GetTable(shown));
    }
};

// Each case selects rows 0..2 and takes the current style from the cursor row. Every command
// rewrites only the selected rows and leaves row 3 alone. The change is one undo step named 3334,
// and Undo restores every style.
TEST_F(FormatCommandsTest, StyleCommandsSetEachSelectedRowFromTheCurrentStyle) {
    struct Case {
        int command;
        std::initializer_list<int> before;
        int cursorRow;
        std::vector<int> after; // rows 0..2 selected, row 3 outside
    };
    const Case cases[] = {
        // Bold where the current row is bold: every row not bold, each keeping its size.
        {2217, {120 | kBold, 0, 140 | kItalic, 80}, 0, {120, 0, 140, 80}},
        {2217, {100, 120 | kBold, 80, 0}, 0, {100 | kBold, 120 | kBold, 80 | kBold, 0}},
        {2218, {120 | kBold, 0, 140 | kItalic, 0}, 1, {120 | kItalic, 0 | kItalic, 140 | kItalic}},
        {2215, {80 | kItalic, 0, 140 | kBold, 100}, 0, {120 | kBold, 120 | kBold, 120 | kBold, 100}},
        {2216, {80 | kItalic, 0, 0, 0}, 1, {140 | kBold, 140 | kBold, 140 | kBold, 0}},
        {2211, {120 | kBold, 140, 0, 0}, 0, {80 | kBold, 80 | kBold, 80 | kBold, 0}},
        {2210, {120 | kItalic, 140, 80, 120}, 1, {0, 0, 0, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ODTView* view = ShowStyled(c.before, 0, 2, c.cursorRow);
        // Clearing the history per case leaves exactly the one step the command adds.
        History().Clear();
        const std::vector<int> before = Styles(view->GetTable());
        ASSERT_TRUE(Run(view, c.command));
        std::vector<int> expected = c.after;
        // Cases that list three results leave the fourth row, outside the selection, as it was.
        if (expected.size() < before.size()) expected.push_back(before[3]);
        EXPECT_EQ(Styles(view->GetTable()), expected);
        ASSERT_EQ(History().GetUndoCount(), 1);
        EXPECT_EQ(History().TopUndo()->GetName(), 3334);
        Run(view, ODTView::kCmdUndo);
        EXPECT_EQ(Styles(view->GetTable()), before);
    }
}

// Both selected rows already have the style 2213 gives, so the step saves no row, yet it is still
// added and the view is still invalidated.
TEST_F(FormatCommandsTest, AStyleCommandChangingNoRowStillAddsAStepAndRedraws) {
    ODTView* view = ShowStyled({120, 120}, 0, 1, 0);
    ClearLogs();
    ASSERT_TRUE(Run(view, 2213));
    EXPECT_EQ(Styles(view->GetTable()), (std::vector<int>{120, 120}));
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetSavedRows().GetCount(), 0);
    EXPECT_FALSE(Invalidated().empty());
}

// With the selection inside row 0, whose style is 120 bold, only the items matching that style,
// 2213 and 2217, are checked. Once the selection spans two rows none is checked, though all stay
// enabled.
TEST_F(FormatCommandsTest, StyleItemsAreCheckedOnlyForASelectionInOneRow) {
    ODTView* view = ShowStyled({120 | kBold, 0}, 0, 0, 0);
    view->GetSelection().Set(Posizione(0, 1), false, false);
    for (int id : {2210, 2211, 2212, 2213, 2214, 2217, 2218}) {
        SCOPED_TRACE(id);
        const CommandState state = Query(view, id);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.checked, id == 2213 || id == 2217);
    }
    view->GetSelection().SetEnd(Posizione(1, 1));
    EXPECT_FALSE(Query(view, 2213).checked);
    EXPECT_TRUE(Query(view, 2213).enabled);
}

// 2219 stores the cursor row's size without its bold and italic bits as the document default: 140
// | bold | italic leaves 140. It marks the document modified and sends one derived-table note. It
// forms one step named 9567, which Undo takes back to 0.
TEST_F(FormatCommandsTest, ThisStyleAsDefaultKeepsTheSizeInTheDocumentAsOneUndoStep) {
    grid.document->EnsureParameterTable();
    ODTView* view = ShowStyled({140 | kBold | kItalic}, 0, 0, 0);
    grid.document->SetModified(false);
    window.notes.clear();
    ASSERT_TRUE(Run(view, 2219));
    EXPECT_EQ(grid.document->GetBaseData().StileDefault, 140);
    EXPECT_TRUE(grid.document->IsModified());
    EXPECT_EQ(std::count(window.notes.begin(), window.notes.end(), int(kWindowDerivedTable)), 1);
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetName(), 9567);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(grid.document->GetBaseData().StileDefault, 0);
}

// Tables 100, 110 and 120 with 110 hidden leave two shown tables, so both 2581 and 2582 skip 110
// and wrap from either end to the other.
TEST_F(FormatCommandsTest, NextAndPreviousTableSkipHiddenTablesAndWrap) {
    struct Case {
        int from;
        int command;
        int opened;
    };
    for (const Case c :
         {Case{120, 2581, 100}, Case{100, 2581, 120}, Case{100, 2582, 120}, Case{120, 2582, 100}}) {
        // Packs table and command into one trace number, for example 120 and 2581 give 1202581.
        SCOPED_TRACE(c.from * 10000 + c.command);
        // Deleting all units lets each case build the three tables afresh.
        grid.document->DeleteAllUnits();
        window.opened.clear();
        ODTView* view = ThreeTables(c.from);
        ASSERT_TRUE(Run(view, c.command));
        ASSERT_EQ(window.opened.size(), 1u);
        EXPECT_EQ(window.opened[0].unitId, c.opened);
        // Without a position: the table's stored one applies.
        EXPECT_EQ(window.opened[0].row, -1);
        EXPECT_EQ(window.opened[0].viewIndex, -1);
    }
}

// Hiding is disabled while the table saves rows. Once it is allowed, the table is hidden and 100
// opens, the shown table before 120 once 110 is skipped.
TEST_F(FormatCommandsTest, HidingTheCurrentTableOpensThePreviousShownOne) {
    ODTView* view = ThreeTables(120);
    ODTabDati* table = view->GetTable();
    table->SetSaveRows(true);
    EXPECT_FALSE(Query(view, ODTView::kCmdHideTable).enabled);
    table->SetSaveRows(false);
    ASSERT_TRUE(Query(view, ODTView::kCmdHideTable).enabled);
    ASSERT_TRUE(Run(view, ODTView::kCmdHideTable));
    EXPECT_FALSE(table->IsShown());
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, 100);
}

TEST_F(FormatCommandsTest, NextAndPreviousViewWalkEveryView) {
    ODTabDati* table = grid.MakeLedger(2);
    ODTView* view = ShowTable(table);
    // One view: Alt+PageDown keeps it.
    Run(view, 2583);
    EXPECT_EQ(view->GetCurrentViewNumber(), 1);

    // Adds views 2..12 next to view 1. Then 2583 steps from 11 to 12 and wraps to 1, and 2584
    // walks back from 1 to 12 to 11.
    for (int number = 2; number <= 12; ++number) {
        ColonnaList extra = GridDocument::LedgerView();
        extra.SetViewNumber(number);
        table->GetViews().SetView(extra);
    }
    view->SelectView(11);
    Run(view, 2583);
    EXPECT_EQ(view->GetCurrentViewNumber(), 12);
    Run(view, 2583);
    EXPECT_EQ(view->GetCurrentViewNumber(), 1);
    Run(view, 2584);
    EXPECT_EQ(view->GetCurrentViewNumber(), 12);
    Run(view, 2584);
    EXPECT_EQ(view->GetCurrentViewNumber(), 11);
}

// The cursor is put on row 2, column 1, the cell whose rectangle supplies the expected popup
// point.
TEST_F(FormatCommandsTest, TheContextKeyOpensTheMenuAtTheCursorCellsLowerRightCorner) {
    ODTView* view = Show(5, 2, 1);
    PixelRect cell;
    ASSERT_TRUE(view->CellRect(Posizione(2, 1), cell));
    ASSERT_TRUE(Run(view, ODTView::kCmdContextKey));
    ASSERT_EQ(window.popupPoints.size(), 1u);
    EXPECT_EQ(window.popupPoints[0], std::make_pair(cell.right, cell.bottom));
    EXPECT_FALSE(window.popups[0].empty());
}

// The help opener is replaced to record topics and reset to empty afterwards, so later tests reach
// no captured local; the default topic is 0.
TEST_F(FormatCommandsTest, HelpOpensTheDefaultTopicAndTheEmptyItemsDoNothing) {
    ODTView* view = Show(2);
    std::vector<int> topics;
    ODTView::SetHelpOpener([&](int topic) { topics.push_back(topic); });
    view->EvHelp();
    ODTView::SetHelpOpener({});
    EXPECT_EQ(topics, std::vector<int>{0});

    // Both items are enabled and report success, yet change no cell, add no undo step and leave
    // the document unmodified.
    for (int id : {2175, 2246}) {
        EXPECT_TRUE(Query(view, id).enabled);
        EXPECT_TRUE(Run(view, id));
    }
    EXPECT_EQ(Cell(view->GetTable(), 0, GridDocument::kTextColumn), CStringW(u"Row 1"));
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_FALSE(grid.document->IsModified());
}

// Only column 0 wraps, and rows 0 and 2 hold a text long enough for 3 lines at its width. 2222
// measures the cursor's row 2 and 2223 every row, while rows with short text keep 0.
TEST_F(FormatCommandsTest, RowHeightsAreCalculatedForTheSelectionOrEveryRow) {
    ODTabDati* table = grid.MakeLedger(4);
    ColonnaList wrapping = GridDocument::LedgerView();
    wrapping.ColumnAt(0)->WrapText = true;
    table->GetViews().SetView(wrapping);
    const CStringW longText(u"Rent for the office in the old town, paid for the whole first quarter");
    for (int row : {0, 2})
        table->GetRows().SetCellText(row, GridDocument::kTextColumn, longText);
    ODTView* view = ShowTable(table, 2, 0);
    const auto lines = [&] {
        std::vector<int> out;
        for (int i = 0; i < table->GetRowCount(); ++i)
            out.push_back(table->GetRows().RowAt(i)->GetWrappedLines());
        return out;
    };
    // The cursor's row only, then all rows.
    Run(view, 2222);
    EXPECT_EQ(lines(), (std::vector<int>{0, 0, 3, 0}));
    Run(view, 2223);
    EXPECT_EQ(lines(), (std::vector<int>{3, 0, 3, 0}));
}
