// The grid's mouse: column resizing by the title's edge, drag selection with
// its auto-scroll, double clicks, tabs, the right button and the context menu.
#include "EditTestSupport.h"

#include "core/Utf8.h"
#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"
#include "grid/WindowMenuBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key state sent with a press and with moves while the left button is down; releases in these
// tests send 0, so only a move carrying this flag continues a drag.
constexpr int kLeftHeld = GridHostClient::kLeftDown;

// Builds on GridEditFixture: each test calls the view's mouse handlers directly and then checks
// the fixture's host, window, editor and logic for what the view did.
class GridMouseTest : public GridEditFixture {
protected:
    // Five pixels into the data area: the tests use this as a point on the title row, both for
    // column resizing and for the titles' context menu.
    int TitleY(ODTView* view) { return view->DataArea().top + 5; }
    // The middle of a visible cell.
    std::pair<int, int> CellPoint(ODTView* view, int row, int column) {
        // A cell that is not visible fails CellRect. EXPECT is used rather than ASSERT because
        // gtest's ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded and the test goes on.
        PixelRect rect;
        EXPECT_TRUE(view->CellRect(Posizione(row, column), rect));
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST_F(GridMouseTest, DraggingATitlesRightEdgeResizesTheColumnAsOneUndoStep) {
    ODTView* view = Show(5);
    ODTabDati* table = view->GetTable();
    const PixelRect band = view->ColumnBand(0);
    // Three pixels inside the title's right edge is in the resize zone and ten pixels inside is
    // not; a move with no button held only changes the cursor shape.
    view->EvMouseMove(0, band.right - 3, TitleY(view));
    EXPECT_EQ(host.Cursor(), CursorShape::kColumnResize);
    view->EvMouseMove(0, band.right - 10, TitleY(view));
    EXPECT_EQ(host.Cursor(), CursorShape::kArrow);

    struct Case {
        int width;
        int stored;
    };
    // Each pair is the pixel width a drag ends at and the Width the column then holds; the second
    // case drags the column down to five pixels.
    for (const Case c : {Case{100, 264}, Case{5, 25}}) {
        const int left = view->ColumnBand(0).left;
        // The right edge is read again on each pass because the previous case changed the width.
        view->EvLButtonDown(kLeftHeld, view->ColumnBand(0).right - 3, TitleY(view));
        EXPECT_TRUE(view->IsResizing());
        // The press captures the mouse, so the drag's moves still arrive if they leave the window;
        // the release ends both the resize and the capture.
        EXPECT_TRUE(host.HasCapture());
        view->EvMouseMove(kLeftHeld, left + c.width, TitleY(view));
        view->EvLButtonUp(0, left + c.width, TitleY(view));
        EXPECT_FALSE(view->IsResizing());
        EXPECT_EQ(view->ColumnAtIndex(0)->Width, c.stored);
        // Each finished drag puts its own step on top of the undo history.
        EXPECT_EQ(grid.document->GetUndoHistory().TopUndo()->GetName(), 3340);
    }
    // Two drags give two steps: the moves within one drag add no steps of their own.
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 2);

    // Clears the flag so the next check can show that a drag ending where the edge already is
    // changes nothing.
    table->SetModified(false);
    const int same = view->ColumnBand(0).right;
    // Pressed one pixel inside the edge and released on the edge itself, the width stays the same,
    // so the drag adds no undo step and leaves the table unmodified.
    view->EvLButtonDown(kLeftHeld, same - 1, TitleY(view));
    view->EvLButtonUp(0, same, TitleY(view));
    EXPECT_EQ(grid.document->GetUndoHistory().GetUndoCount(), 2);
    EXPECT_FALSE(table->IsModified());
}

TEST_F(GridMouseTest, ADragBelowTheGridScrollsTheSquareOfTheDistanceInTitles) {
    ODTView* view = Show(500);
    const auto [x, y] = CellPoint(view, 1, 0);
    // The press on row 1 starts a drag selection; the later moves carry the left-held flag.
    view->EvLButtonDown(kLeftHeld, x, y);
    const int first = view->FirstVisibleRow();
    // Three title heights and one pixel below the rows. The test expects 9 rows per move, so the
    // extra pixel does not count toward a fourth title.
    const int below = view->RowsArea().bottom + 3 * view->TitleHeight() + 1;
    view->EvMouseMove(kLeftHeld, x, below);
    EXPECT_EQ(view->FirstVisibleRow(), first + 9);
    // The same point again scrolls another 9 rows: every move while the pointer is below the grid
    // scrolls, not only a change in distance.
    view->EvMouseMove(kLeftHeld, x, below);
    EXPECT_EQ(view->FirstVisibleRow(), first + 18);
    // While the grid scrolls, the selection's end follows to the last visible row.
    EXPECT_EQ(view->GetSelection().GetEnd().row, view->LastVisibleRow(false));
    view->EvLButtonUp(0, x, below);
    EXPECT_FALSE(host.HasCapture());
}

TEST_F(GridMouseTest, ADragUpAndLeftContainsItsCellsAndARightClickInsideKeepsIt) {
    ODTView* view = Show(10);
    const auto [x1, y1] = CellPoint(view, 4, 2);
    const auto [x2, y2] = CellPoint(view, 1, 0);
    view->EvLButtonDown(kLeftHeld, x1, y1);
    view->EvMouseMove(kLeftHeld, x2, y2);
    // Dragged up and left from (4, 2) to (1, 0), the selection is stored in order, so its top-left
    // and bottom-right are the two corners whatever the direction.
    view->EvLButtonUp(0, x2, y2);
    ZonaSelezione& selection = view->GetSelection();
    EXPECT_EQ(selection.GetTopLeft(), Posizione(1, 0));
    EXPECT_EQ(selection.GetBottomRight(), Posizione(4, 2));
    for (const auto& [row, column] : {std::pair{1, 0}, {2, 1}, {4, 2}})
        EXPECT_TRUE(selection.Contains(row, column));

    const auto [x3, y3] = CellPoint(view, 3, 1);
    // A right click inside the selection keeps the selection and opens exactly one context menu.
    view->EvRButtonDown(0, x3, y3);
    EXPECT_EQ(selection.GetTopLeft(), Posizione(1, 0));
    EXPECT_EQ(selection.GetBottomRight(), Posizione(4, 2));
    ASSERT_EQ(window.popups.size(), 1u);

    const auto [x4, y4] = CellPoint(view, 7, 1);
    // A right click outside the selection shrinks it to a single cell and moves the cursor there.
    view->EvRButtonDown(0, x4, y4);
    EXPECT_TRUE(selection.IsSingleCell());
    EXPECT_EQ(view->GetCursor(), Posizione(7, 1));
}

TEST_F(GridMouseTest, DoubleClicksOnTheCornerACellAndWithAlt) {
    ODTView* view = Show(10);
    const PixelRect corner = view->CornerCell();
    // Each double click on the corner switches between one and two title lines; the table's lines
    // per row also goes back to 1.
    view->EvLButtonDblClk(0, corner.left + 2, corner.top + 2);
    EXPECT_EQ(view->TitleLines(), 2);
    view->EvLButtonDblClk(0, corner.left + 2, corner.top + 2);
    EXPECT_EQ(view->TitleLines(), 1);
    EXPECT_EQ(view->GetTable()->GetViews().GetLinesPerRow(), 1);

    const auto [x, y] = CellPoint(view, 3, 1);
    // The drill-down reports the amount column's number, not the view index 1, and starts no
    // editing; with Alt held, the same double click edits instead.
    view->EvLButtonDblClk(0, x, y);
    EXPECT_EQ(logic->drillDowns, (std::vector<GridLogic::Cell>{{3, GridDocument::kAmountColumn}}));
    EXPECT_FALSE(editor.IsEditing());
    view->EvLButtonDblClk(GridHostClient::kAlt, x, y);
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(view->GetCursor(), Posizione(3, 1));
}

TEST_F(GridMouseTest, ATableTabOpensItsTableAndClicksOutsideEveryAreaDoNothing) {
    // Adds a second table with id 200, so the strip has a second tab to click.
    grid.MakeLedger(3, -1, 200);
    ODTView* view = Show(4);
    ClearLogs();
    // Tools are registered while painting, so the tab rectangles exist only after a paint.
    host.PaintAll();
    const PixelRect strip = view->TableTabStrip();
    ASSERT_FALSE(strip.IsEmpty());
    ASSERT_TRUE(host.Tools().count(ODTView::kToolTableTab + 1));
    const PixelRect second = host.Tools().at(ODTView::kToolTableTab + 1);
    // Clicking the second tab asks the window to open unit 200.
    view->EvLButtonDown(0, second.left + 2, second.top + 2);
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, 200);

    const Posizione before = view->GetCursor();
    const PixelRect client = host.ClientRect();
    // One point beyond the client area, one at negative coordinates, and the cells area's last
    // pixel, which with four rows the test expects to hit no cell. Each point gets a full press,
    // move, release and double click.
    for (const auto& [x, y] : {std::pair{client.right + 50, client.bottom + 50},
                               {-5, -5},
                               {view->CellsArea().right - 1, view->CellsArea().bottom - 1}}) {
        view->EvLButtonDown(kLeftHeld, x, y);
        view->EvMouseMove(kLeftHeld, x, y);
        view->EvLButtonUp(0, x, y);
        view->EvLButtonDblClk(0, x, y);
    }
    EXPECT_EQ(view->GetCursor(), before);
}

// Joins the commands' texts with "|" and writes 0, a separator, as "-". For example, {2169, 0,
// 2178} gives "Undo|-|Add row", as checked below.
std::string MenuTexts(const std::vector<int>& items) {
    std::string out;
    for (const int id : items) {
        if (!out.empty()) out += "|";
        out += id == 0 ? "-" : TextToUtf8(WindowMenuBuilder::CommandText(id));
    }
    return out;
}

TEST_F(GridMouseTest, ContextMenusByArea) {
    ODTabDati* table = grid.MakeLedger(4);
    // With rows saved, the titles' menu has only its two items; turning saving off later adds a
    // separator and 2285.
    table->SetSaveRows(true);
    ODTView* view = ShowTable(table);
    const auto [cx, cy] = CellPoint(view, 1, 1);
    const PixelRect headers = view->RowHeaders();
    const int hx = headers.left + 2;
    const int hy = cy;
    const int tx = view->ColumnBand(1).left + 5;
    const int ty = TitleY(view);

    // Nothing can be undone yet, so the cells' menu lacks the leading undo command 2169 and its
    // separator, which the menus below have.
    EXPECT_EQ(view->ContextMenuItems(cx, cy),
              (std::vector<int>{2172, 2174, 2149, 0, 2551, 0, 2178, 2180, 2179}));
    // Row 3 is the last of the four rows, so moving past it adds a row.
    view->GoToCell(3, 2);
    view->MoveCursor(11); // an added row: something to undo
    ASSERT_TRUE(grid.document->GetUndoHistory().CanUndo(table));

    struct Case {
        const char* what;
        int x;
        int y;
        std::vector<int> items;
    };
    const Case cases[] = {
        {"cells", cx, cy, {2169, 0, 2172, 2174, 2149, 0, 2551, 0, 2178, 2180, 2179}},
        {"row headers", hx, hy, {2169, 0, 2176, 2177, 2180, 2181, 2179, 0, 2183, 2184}},
        {"titles", tx, ty, {2200, 2201}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->ContextMenuItems(c.x, c.y), c.items) << c.what;
    EXPECT_EQ(MenuTexts({2169, 0, 2178, 2551, 2200}),
              "Undo|-|Add row|Copy from above|" + TextToUtf8(WindowMenuBuilder::CommandText(2200)));

    // When the table is derived and the cursor row has a source row, the cells' menu ends with a
    // separator and 2194.
    table->SetDerived(100);
    table->GetRows().RowAt(view->GetCursor().row)->SetSourceRow(0);
    std::vector<int> extracted = view->ContextMenuItems(cx, cy);
    ASSERT_GE(extracted.size(), 2u);
    EXPECT_EQ(std::vector<int>(extracted.end() - 2, extracted.end()), (std::vector<int>{0, 2194}));

    table->SetSaveRows(false);
    const std::vector<int> hidden = view->ContextMenuItems(tx, ty);
    EXPECT_EQ(hidden, (std::vector<int>{2200, 2201, 0, 2285}));
}

} // namespace
