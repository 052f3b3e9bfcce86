// The grid view's areas, visible range, hit testing and scrolling, seen
// through a recording host: what is invalidated, scrolled and painted.
#include "ViewTestSupport.h"

#include "platform/GridHostClient.h"

namespace {

using Event = RecordingGridHost::Event;

class GeometryTest : public GridViewFixture {};

// Rows area and uncovered strip of the 800 x 600 host: strips of 20, titles
// of 20, scroll bars of 17.
const PixelRect kRowsArea{0, 40, 783, 580};

} // namespace

TEST_F(GeometryTest, AreasFollowTheClientScrollBarsAndStripHeight) {
    struct Case {
        int width;
        int height;
        int barSize;
        PixelRect data;
        PixelRect viewTabs;
        PixelRect hBar;
        PixelRect vBar;
        PixelRect lastRowBox;
    };
    const Case cases[] = {
        // The strip (20) is higher than the bar: the data area ends a strip above the bottom.
        {800,
         600,
         17,
         {0, 20, 783, 580},
         {0, 580, 522, 600},
         {522, 583, 783, 600},
         {783, 17, 800, 583},
         {783, 583, 800, 600}},
        // A bar higher than the strip takes the bottom.
        {800,
         600,
         25,
         {0, 20, 775, 575},
         {0, 575, 517, 600},
         {517, 575, 775, 600},
         {775, 25, 800, 575},
         {775, 575, 800, 600}},
        {1000,
         400,
         17,
         {0, 20, 983, 380},
         {0, 380, 656, 400},
         {656, 383, 983, 400},
         {983, 17, 1000, 383},
         {983, 383, 1000, 400}},
    };
    ODTView* view = Show(5);
    for (const Case& c : cases) {
        host.SetScrollBarSize(c.barSize);
        host.Resize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bar " << c.barSize);
        EXPECT_EQ(view->TableTabStrip(), (PixelRect{0, 0, c.width - c.barSize, 20}));
        EXPECT_EQ(view->DataArea(), c.data);
        EXPECT_EQ(view->ViewTabStrip(), c.viewTabs);
        EXPECT_EQ(host.Bar(GridHost::kHorizontal).placement, c.hBar);
        EXPECT_EQ(host.Bar(GridHost::kVertical).placement, c.vBar);
        EXPECT_EQ(view->FirstRowBox(), (PixelRect{c.width - c.barSize, 0, c.width, c.barSize}));
        EXPECT_EQ(view->LastRowBox(), c.lastRowBox);
        // Row headers "AAAA" wide (24), titles 20 high.
        EXPECT_EQ(view->CornerCell(), (PixelRect{0, 20, 24, 40}));
        EXPECT_EQ(view->CellsArea(), (PixelRect{24, 40, c.data.right, c.data.bottom}));
    }
    // A resize invalidates the whole window; a minimised window keeps its layout.
    host.ClearLog();
    host.Resize(0, 0);
    EXPECT_TRUE(Invalidated().empty());
    EXPECT_EQ(view->DataArea(), cases[2].data);
}

TEST_F(GeometryTest, ScrollScaleKeepsTheRangeBelowSixtyThousandUnits) {
    const int cases[][2] = {{0, 1},        {59999, 1},     {60000, 10},     {599999, 10},
                            {600000, 100}, {1000000, 100}, {6000000, 1000}, {2147483647, 100000}};
    for (const auto& c : cases)
        EXPECT_EQ(ODTView::ScrollScale(c[0]), c[1]) << c[0];
}

TEST_F(GeometryTest, OneRowDownMovesThePixelsAndRepaintsOnlyTheUncoveredStrip) {
    ODTView* view = Show(1000);
    ClearLogs();
    view->Scroll(GridHost::kVertical, GridHostClient::kLineDown, 0);

    EXPECT_EQ(view->FirstVisibleRow(), 1);
    EXPECT_EQ(host.Bar(GridHost::kVertical).position, 1);
    const std::vector<Event> scrolls = host.EventsOfKind(Event::kScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0], (Event{Event::kScroll, kRowsArea, 0, -19}));
    const PixelRect strip{0, 561, 783, 580};
    EXPECT_EQ(Invalidated(), std::vector<PixelRect>{strip});
    const std::vector<Event> paints = host.EventsOfKind(Event::kPaint);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rect, strip);
    // The strip shows the rows that came in: row 29 (top 553) is cut by the
    // strip, row 30 starts in it.
    EXPECT_TRUE(Drew(u"Row 30"));
    EXPECT_TRUE(Drew(u"30"));
    EXPECT_FALSE(Drew(u"Row 2"));
}

TEST_F(GeometryTest, RowsScrolledOverThatDoNotFitAreRepaintedAndScrollingStopsAtTheLastRow) {
    ODTView* view = Show(100);
    ClearLogs();
    EXPECT_TRUE(view->ScrollRowsDown(40));
    EXPECT_TRUE(host.EventsOfKind(Event::kScroll).empty());
    EXPECT_EQ(Invalidated(), std::vector<PixelRect>{kRowsArea});

    EXPECT_TRUE(view->ScrollRowsDown(1000));
    EXPECT_EQ(view->FirstVisibleRow(), 99); // the last row can be the first shown
    EXPECT_FALSE(view->ScrollRowsDown(1));
    EXPECT_TRUE(view->ScrollRowsUp(3));
    EXPECT_EQ(view->FirstVisibleRow(), 96);
    EXPECT_EQ(host.EventsOfKind(Event::kScroll).back(), (Event{Event::kScroll, kRowsArea, 0, 57}));
}

TEST_F(GeometryTest, ThumbReleasedAtAPositionShowsThatRowTimesTheScale) {
    ODTView* view = Show(100000);
    EXPECT_EQ(host.Bar(GridHost::kVertical).maximum, 9999);
    ClearLogs();
    view->Scroll(GridHost::kVertical, GridHostClient::kThumbPosition, 5000);
    EXPECT_EQ(view->FirstVisibleRow(), 50000);
    EXPECT_EQ(host.Bar(GridHost::kVertical).position, 5000);
    EXPECT_EQ(Invalidated().back(), view->DataArea());
    EXPECT_TRUE(Drew(u"50001"));
    // Dragging alone scrolls nothing; the end of scrolling gives the focus back.
    view->Scroll(GridHost::kVertical, GridHostClient::kThumbTrack, 10);
    EXPECT_EQ(view->FirstVisibleRow(), 50000);
    view->Scroll(GridHost::kVertical, GridHostClient::kEndScroll, 10);
    EXPECT_TRUE(host.HasFocus());
}

TEST_F(GeometryTest, AColumnBorderBelongsToTheLeftColumn) {
    ODTView* view = Show(50);
    // Description 24..175, Amount 175..269, Date 269..363; rows from 40, 19 high.
    struct Case {
        int x;
        int y;
        Posizione hit;
    };
    const Case cases[] =
        {
            {175, 50, {0, 0}},   {176, 50, {0, 1}},    {269, 59, {0, 1}},
            {270, 60, {1, 2}},   {10, 60, {1, -1}},    {100, 30, {-1, 0}},
            {783, 60, {-1, -1}}, {100, 580, {-1, -1}}, {500, 60, {1, -1}}, // right of the last column
        };
    for (const Case& c : cases) {
        const Posizione hit = view->HitTestCell(c.x, c.y);
        EXPECT_EQ(hit, c.hit) << c.x << "," << c.y << " -> " << hit.row << "," << hit.column;
    }
    // A click on the border puts the cursor in the left column.
    view->MouseDown(GridHostClient::kLeftButton, GridHostClient::kLeftDown, 175, 80);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(2, 0));
}

TEST_F(GeometryTest, RowHeadersWidenWhenTheFirstRowReachesNineHundred) {
    ODTView* view = Show(2000);
    view->SetFirstRow(899);
    EXPECT_EQ(view->RowHeaderWidth(), 24);
    ClearLogs();
    view->SetFirstRow(900); // 900 + 100 has four digits: five "A" of 6 pixels
    EXPECT_EQ(view->RowHeaderWidth(), 30);
    EXPECT_EQ(Invalidated(), std::vector<PixelRect>{view->DataArea()});
    EXPECT_EQ(view->CellsArea().left, 30);
}

TEST_F(GeometryTest, PageDownOverARowTallerThanTheAreaMovesOneRow) {
    ODTView* view = Show(10);
    grid.document->GetTable(GridDocument::kLedgerId)->GetRows().RowAt(1)->SetWrappedLines(40);
    view->SetFirstRow(1);
    view->PageDown();
    EXPECT_EQ(view->FirstVisibleRow(), 2);
    view->PageUp();
    EXPECT_EQ(view->FirstVisibleRow(), 1);
}

TEST_F(GeometryTest, PagesOfNormalRows) {
    ODTView* view = Show(100);
    // 29 rows are partly visible: row 28 becomes the first.
    view->PageDown();
    EXPECT_EQ(view->FirstVisibleRow(), 28);
    EXPECT_EQ(Invalidated().back(), view->RowsArea());
    view->PageUp();
    EXPECT_EQ(view->FirstVisibleRow(), 0);
}

TEST_F(GeometryTest, WheelScrollsThreeLinesPerNotchAndAddsUpSmallDeltas) {
    struct Case {
        const char* name;
        int lines; // the desktop's setting
        std::vector<int> deltas;
        int firstRow; // from 50
    };
    const Case cases[] = {
        {"one notch away scrolls up", 3, {120}, 47},
        {"one notch towards scrolls down", 3, {-120}, 53},
        {"15 touchpad deltas of 8", 3, std::vector<int>(15, 8), 47},
        {"4 small deltas are not a row yet", 3, {-8, -8, -8, -8}, 50},
        {"5 small deltas make one row", 3, {-8, -8, -8, -8, -8}, 51},
        {"a reversal drops what was left", 3, {-8, -8, -8, -8, 8, -8}, 50},
        {"five lines per notch", 5, {-120}, 55},
        {"an unreadable setting counts three", 0, {-120}, 53},
    };
    int id = 200;
    for (const Case& c : cases) {
        host.SetWheelScrollLines(c.lines);
        ODTView* view = ShowTable(grid.MakeLedger(1000, -1, ++id));
        view->SetFirstRow(50);
        for (int delta : c.deltas)
            view->Wheel(0, delta, 100, 100);
        EXPECT_EQ(view->FirstVisibleRow(), c.firstRow) << c.name;
    }
}

TEST_F(GeometryTest, ScrollingRightStopsWhenTheLastColumnIsFullyShown) {
    // Ten columns of 94 pixels in 759 of cells: columns 2..9 fit (752).
    ODTabDati* table = grid.MakeLedger(5);
    ColonnaList wide;
    wide.SetViewNumber(1);
    for (int i = 0; i < 10; ++i)
        wide.InsertColumn(ColumnRecord(CStringW(u"C"), 2000 + i, FieldTypeInfo(FieldTypeInfo::kString), 250),
                          -1);
    table->GetViews().SetView(wide); // replaces view 1; its old columns stay, hidden
    ODTView* view = ShowTable(table);
    EXPECT_EQ(view->ColumnCount(), 10);
    EXPECT_EQ(host.Bar(GridHost::kHorizontal).maximum, 2);

    ClearLogs();
    EXPECT_TRUE(view->ScrollColumnsRight(1));
    const std::vector<Event> scrolls = host.EventsOfKind(Event::kScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0], (Event{Event::kScroll, view->ColumnsArea(), -94, 0}));
    EXPECT_TRUE(view->ScrollColumnsRight(5));
    EXPECT_EQ(view->FirstVisibleColumn(), 2);
    EXPECT_FALSE(view->ScrollColumnsRight(1));
    EXPECT_EQ(view->LastVisibleColumn(true), 9);

    view->Scroll(GridHost::kHorizontal, GridHostClient::kThumbTrack, 0);
    EXPECT_EQ(view->FirstVisibleColumn(), 0);
    view->PageRight();
    EXPECT_EQ(view->FirstVisibleColumn(), 2); // held to the range
    view->PageLeft();
    EXPECT_EQ(view->FirstVisibleColumn(), 0);
}

// The cursor frame is drawn from state: before the rows move, its old cell is
// painted without it, so the moved pixels carry no stale frame.
TEST_F(GeometryTest, GoingOneRowBelowTheBottomScrollsByPixelsAfterErasingTheOldFrame) {
    ODTView* view = Show(100, 27, 0);
    ASSERT_EQ(view->FirstVisibleRow(), 0);
    const PixelRect oldCell{24, 553, 175, 572};
    ClearLogs();
    view->GoToCell(28, 0);

    EXPECT_EQ(view->FirstVisibleRow(), 1);
    const std::vector<Event>& events = host.Events();
    std::vector<Event> expectedStart = {
        {Event::kInvalidate, oldCell, 0, 0},
        {Event::kUpdateNow, {}, 0, 0},
        {Event::kPaint, oldCell, 0, 0},
        {Event::kScroll, kRowsArea, 0, -19},
        {Event::kInvalidate, {0, 561, 783, 580}, 0, 0},
        {Event::kUpdateNow, {}, 0, 0},
        {Event::kPaint, {0, 561, 783, 580}, 0, 0},
    };
    ASSERT_GE(events.size(), expectedStart.size());
    EXPECT_EQ(std::vector<Event>(events.begin(), events.begin() + long(expectedStart.size())), expectedStart);
    // Then the new cursor cell, the same place on screen, is invalidated to show its frame.
    EXPECT_EQ(Invalidated().back(), oldCell);
    host.PaintPending();
    const Pen cursorPen = GetScreenDrawingSet()->cursorPen;
    int frameLines = 0;
    for (const CanvasOp& op : host.PaintCanvas().OpsOfKind(CanvasOp::kLine))
        if (op.colour == cursorPen.colour && op.x1 == 24 && op.y1 == 570) ++frameLines;
    EXPECT_EQ(frameLines, 1);
}
