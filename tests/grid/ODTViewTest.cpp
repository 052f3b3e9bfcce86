// The grid view: showing a table, painting it from its state, following the
// table's notifications, row heights, cell access by view position, views,
// hints, and the program-wide view and window lists.
#include "ViewTestSupport.h"

#include "services/ProgramSettings.h"
#include "services/SorgenteCopy.h"
#include "document/DocumentHost.h"
#include "document/ViewNotification.h"
#include "document/FontStyle.h"
#include "platform/TextSource.h"

#include <algorithm>
#include <functional>

namespace {

using Event = RecordingGridHost::Event;

class ODTViewTest : public GridViewFixture {
protected:
    ODTabDati* Ledger() { return grid.document->GetTable(GridDocument::kLedgerId); }

    // Index of the first op drawing text, -1 when none.
    int IndexOfText(const char16_t* text) {
        // Looks only at the ops of the most recent paint and needs an exact text match, so the
        // returned indexes order parts within one paint.
        const std::vector<CanvasOp>& ops = host.PaintCanvas().Ops();
        for (size_t i = 0; i < ops.size(); ++i)
            if ((ops[i].kind == CanvasOp::kText || ops[i].kind == CanvasOp::kTextInRect) &&
                ops[i].text == text)
                return int(i);
        return -1;
    }
};

} // namespace

TEST_F(ODTViewTest, AHundredThousandRowsShownAtTheMiddleRow) {
    ODTView* view = Show(100000, 49999, 1, 49999);

    // The bar has one step per ten rows: 100000 rows give 0 to 9999, and row 49999 sits at 49999 /
    // 10 = 4999.
    EXPECT_EQ(host.Bar(GridHost::kVertical).minimum, 0);
    EXPECT_EQ(host.Bar(GridHost::kVertical).maximum, 9999);
    EXPECT_EQ(host.Bar(GridHost::kVertical).position, 4999);
    EXPECT_TRUE(host.Bar(GridHost::kVertical).visible);
    EXPECT_TRUE(host.Bar(GridHost::kHorizontal).visible);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(49999, 1));
    // 28 rows of 19 fit into the 540 pixels below the titles.
    EXPECT_EQ(view->FirstVisibleRow(), 49972);
    EXPECT_EQ(view->RowHeaderWidth(), 36);

    // Row numbers are shown from 1. The cursor row 49999 is labelled 50000 and the first visible
    // row 49972 is labelled 49973; since 49999 − 27 = 49972, the cursor row is the last of the 28
    // rows shown.
    EXPECT_TRUE(Drew(u"50000"));
    EXPECT_TRUE(Drew(u"49973"));
    // The amount's cell: column 1 from 36 + 151, 94 wide; the last full row.
    const PixelRect cell{187, 553, 281, 572};
    // 553 is 40 + 27 × 19, the top of the 28th visible row, and 572 is its bottom; every "-12.50"
    // drawn must be red and clipped to that cell.
    int negatives = 0;
    for (const CanvasOp& op : Texts()) {
        if (op.text != u"-12.50") continue;
        ++negatives;
        EXPECT_EQ(op.colour, Colour(255, 0, 0));
        EXPECT_EQ(op.clip, cell);
        // The text ends 2 pixels inside the cell: 281 − 2 − 6 × 6 = 243 for six characters of 6
        // pixels each.
        EXPECT_EQ(op.x1, cell.right - 2 - 6 * 6); // right-aligned
    }
    EXPECT_GE(negatives, 1);
    // Amounts use the ' thousands separator, and dates are written day.month.year.
    EXPECT_TRUE(Drew(u"1'234.50"));
    EXPECT_TRUE(Drew(u"15.01.2024"));
}

TEST_F(ODTViewTest, PaintDrawsEveryPartInOrderAndRegistersItsTools) {
    ODTView* view = Show(5, 2, 1);
    ClearLogs();
    host.PaintAll();
    // All indexes come from this one full paint, so the comparisons below give the order in which
    // the parts are drawn.
    const std::vector<CanvasOp>& ops = host.PaintCanvas().Ops();

    int corner = -1;
    // The first fill whose rectangle is exactly the corner cell marks the corner.
    for (int i = 0; i < int(ops.size()) && corner < 0; ++i)
        if (ops[size_t(i)].kind == CanvasOp::kFillRect && ops[size_t(i)].rect == view->CornerCell())
            corner = i;
    const int title = IndexOfText(u"Description");
    const int header = IndexOfText(u"1");
    const int cell = IndexOfText(u"Row 1");
    const int tableTab = IndexOfText(u"Ledger");
    const int viewTab = IndexOfText(u"Base");
    // Here only the order of "A" before "Z" is fixed; the "Z" is clipped to the last-row box.
    const int a = IndexOfText(u"A");
    const int z = IndexOfText(u"Z");
    ASSERT_GE(corner, 0);
    EXPECT_LT(corner, title);
    EXPECT_LT(title, header);
    EXPECT_LT(header, cell);
    EXPECT_LT(cell, tableTab);
    EXPECT_LT(tableTab, viewTab);
    EXPECT_LT(viewTab, a);
    EXPECT_LT(a, z);
    // The cursor comes last in the data area: its frame after every cell.
    const Colour frame = GetScreenDrawingSet()->cursorPen.colour;
    // Lines in the cursor pen's colour are the cursor's frame; the last one must come after the
    // last row's text and before the table tab.
    int lastFrame = -1;
    for (int i = 0; i < int(ops.size()); ++i)
        if (ops[size_t(i)].kind == CanvasOp::kLine && ops[size_t(i)].colour == frame) lastFrame = i;
    EXPECT_GT(lastFrame, IndexOfText(u"Row 5"));
    EXPECT_LT(lastFrame, tableTab);
    // Each part is clipped to its area.
    EXPECT_EQ(ops[size_t(title)].clip, view->DataArea());
    EXPECT_EQ(ops[size_t(tableTab)].clip, view->TableTabStrip());
    EXPECT_EQ(ops[size_t(z)].clip, view->LastRowBox());

    // The tools come in ascending id order: 50 to 52, one table tab 100, one view tab 200 and the
    // three column titles 500 to 502.
    std::vector<int> tools;
    for (const auto& [id, rect] : host.Tools())
        tools.push_back(id);
    EXPECT_EQ(tools, (std::vector<int>{50, 51, 52, 100, 200, 500, 501, 502}));
    // Column 1's title starts at x 175, the 24-pixel header plus column 0's 151, is 94 wide, and
    // sits on the title row from 20 to 40 below the tab strip.
    EXPECT_EQ(host.Tools().at(501), (PixelRect{175, 20, 269, 40}));
    EXPECT_EQ(host.Tools().at(52), (PixelRect{0, 20, 24, 40}));
    EXPECT_EQ(host.Tools().at(51), view->LastRowBox());
}

TEST_F(ODTViewTest, APartialUpdatePaintsOnlyWhatItReaches) {
    ODTView* view = Show(5);
    ClearLogs();
    // Invalidating only the view tab strip repaints its tab text and nothing of the titles or the
    // cells.
    host.Invalidate(view->ViewTabStrip());
    host.PaintPending();
    EXPECT_TRUE(Drew(u"Base"));
    EXPECT_FALSE(Drew(u"Description"));
    EXPECT_FALSE(Drew(u"Row 1"));

    // One cell: its text and nothing of the other rows or the headers.
    ClearLogs();
    // Row 2 runs from 40 + 2 × 19 = 78 to 97, and column 1 from 175 to 269.
    host.Invalidate({175, 78, 269, 97}); // row 2, the amount
    host.PaintPending();
    std::vector<std::u16string> drawn;
    for (const CanvasOp& op : Texts())
        drawn.push_back(op.text);
    EXPECT_EQ(drawn, std::vector<std::u16string>{u"1'234.50"});
}

TEST_F(ODTViewTest, NotificationsInvalidateWhatChanged) {
    ODTView* view = Show(40);
    ODTabDati* table = Ledger();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<PixelRect> invalidated;
    };
    // A row's state invalidates the whole row, headers included: row 3 is 0..783 by 97..116. Row
    // 35 lies past the visible rows and, like the unknown column 4711, invalidates nothing. Row
    // marks invalidate the header column from the titles down, a column invalidates its band
    // 269..363, inserted rows the rows area, and kind 11 the whole data area.
    const Case cases[] = {
        {"a cell",
         [&] {
             CStringW text(u"99");
             ASSERT_TRUE(view->SetCellTextAt(2, 1, text));
         },
         {{175, 78, 269, 97}}},
        {"a row's state", [&] { table->SetRowState(3, RowRecord::kStateError); }, {{0, 97, 783, 116}}},
        {"a row's state below the visible rows", [&] { table->SetRowState(35, RowRecord::kStateError); }, {}},
        {"row marks", [&] { table->NotifyViews(13, 0, 0); }, {{0, 20, 24, 580}}},
        {"a column", [&] { table->NotifyViews(12, GridDocument::kDateColumn, 0); }, {{269, 20, 363, 580}}},
        {"a column not in the view", [&] { table->NotifyViews(12, 4711, 0); }, {}},
        {"rows inserted", [&] { table->InsertEmptyRows(0, 2); }, {view->RowsArea()}},
        {"repaint the data", [&] { table->NotifyViews(11, 0, 0); }, {view->DataArea()}},
    };
    for (const Case& c : cases) {
        ClearLogs();
        c.change();
        EXPECT_EQ(Invalidated(), c.invalidated) << c.name;
    }
    // 40 rows plus the 2 inserted give a maximum of 41, so with this few rows the bar has one step
    // per row.
    EXPECT_EQ(host.Bar(GridHost::kVertical).maximum, 41);

    // The change painted: the new amount where the old one was.
    ClearLogs();
    CStringW text(u"-7");
    ASSERT_TRUE(view->SetCellTextAt(4, 1, text)); // at 40 + 4 * 19
    // Only the changed cell is repainted: the typed -7 appears formatted, in red, and clipped to
    // row 4's band from 116 to 135.
    host.PaintPending();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].text, u"-7.00");
    EXPECT_EQ(Texts()[0].colour, Colour(255, 0, 0));
    EXPECT_EQ(Texts()[0].clip, (PixelRect{175, 116, 269, 135}));
}

TEST_F(ODTViewTest, AViewThatIsNotItsWindowsCurrentViewIgnoresNotifications) {
    ODTView* view = Show(10);
    // Once it is not its window's current view, the view neither invalidates anything nor rebuilds
    // the menu for a cell edit or a whole-table notice.
    window.current = nullptr;
    ClearLogs();
    CStringW text(u"5");
    ASSERT_TRUE(view->SetCellTextAt(1, 1, text));
    Ledger()->NotifyViews(kNotifyWholeTable, 0, 0);
    EXPECT_TRUE(host.Events().empty());
    EXPECT_EQ(window.menuBuilds, 1); // only ShowAt's
}

TEST_F(ODTViewTest, WholeTableAndViewNotificationsRefresh) {
    ODTView* view = Show(100);
    view->SetFirstRow(90);
    const int builds = window.menuBuilds;
    // Rows deleted behind the view's back, then the whole table changed.
    RigaList& rows = Ledger()->GetRows();
    // The rows are removed without any notice, so the view still holds first row 90 until the next
    // notification arrives.
    while (rows.GetCount() > 20)
        rows.DeleteAt(rows.GetCount() - 1);
    Ledger()->NotifyViews(kNotifyWholeTable, 0, 0);
    // The whole-table notice clamps the first visible row to 19, the last of the 20 rows, moves
    // the cursor to (0, 0), resets the bar and rebuilds the menu once.
    EXPECT_EQ(view->FirstVisibleRow(), 19);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(0, 0));
    EXPECT_EQ(host.Bar(GridHost::kVertical).maximum, 19);
    EXPECT_EQ(window.menuBuilds, builds + 1);

    // Kind 8 rebuilds the menu for a second argument of 1 but not for 4711.
    Ledger()->NotifyViews(8, 4711, 0); // another view's layout
    EXPECT_EQ(window.menuBuilds, builds + 1);
    Ledger()->NotifyViews(8, 1, 0);
    EXPECT_EQ(window.menuBuilds, builds + 2);
}

TEST_F(ODTViewTest, RowHeightsFollowRowAndViewStylesAndWrappedLines) {
    // Line heights at 96 dpi: 8 pt 15, 10 pt 19, 12 pt 24, 14 pt 26 (bold or not).
    struct Case {
        const char* name;
        int documentStyle;
        int columnStyle; // of the amount column
        int rowStyle;
        int lines;
        int height;
    };
    // A row uses its own style's height only when that is larger than the view's: a 14-point bold
    // row grows to 26 and an 8-point row stays at 19. Wrapped lines multiply the height, 3 × 19 =
    // 57, while a count of 1 gives a single line.
    const Case cases[] = {
        {"default", 0, 0, 0, 0, 19},
        {"a large bold row", 0, 0, MakeFontStyle(140, true, false), 0, 26},
        {"a small row keeps the view's height", 0, 0, MakeFontStyle(80, false, false), 0, 19},
        {"a large column makes every row large", 0, MakeFontStyle(120, false, false), 0, 0, 24},
        {"the document's default size for unsized styles", MakeFontStyle(120, false, false), 0,
         kFontStyleBold, 0, 24},
        {"three wrapped lines", 0, 0, 0, 3, 57},
        {"one wrapped line counts once", 0, 0, 0, 1, 19},
    };
    // Each case gets a new table id, so the cases build separate tables.
    int id = 300;
    for (const Case& c : cases) {
        // A bold style with no size takes the document default's 12 points, which is 24 pixels.
        grid.document->GetBaseData().StileDefault = c.documentStyle;
        ODTabDati* table = grid.MakeLedger(3, -1, ++id);
        ColonnaList view = GridDocument::LedgerView();
        view.ColumnAt(1)->Style = c.columnStyle;
        table->GetViews().SetView(view);
        RowRecord& row = *table->GetRows().RowAt(1);
        row.SetStyle(c.rowStyle);
        row.SetWrappedLines(c.lines);
        ODTView* shown = ShowTable(table);
        EXPECT_EQ(shown->RowHeight(row), c.height) << c.name;
        // Rows below shift by the height: row 2 starts at 40 plus the heights of rows 0 and 1,
        // which is 40 + 19 + 19 = 78 by default.
        EXPECT_EQ(shown->RowBand(2).top, 40 + shown->RowHeightAt(0) + c.height) << c.name;
        // The cache is emptied between cases, because each case changes the styles the cached
        // fonts were built for.
        ScreenFontCache().Clear();
    }
}

TEST_F(ODTViewTest, RecalcRowHeightsCountsTheLinesOfWrappingColumns) {
    ODTabDati* table = grid.MakeLedger(4);
    ColonnaList wrapping = GridDocument::LedgerView();
    wrapping.ColumnAt(0)->WrapText = true; // 151 pixels: 24 characters a line
    table->GetViews().SetView(wrapping);
    // This text of about 70 characters, at 24 per line, breaks at blanks into three lines.
    CStringW longText(u"Rent for the office in the old town, paid for the whole first quarter");
    table->GetRows().SetCellText(1, GridDocument::kTextColumn, longText);
    table->GetRows().RowAt(2)->SetWrappedLines(5); // stale
    ODTView* view = ShowTable(table);
    const int builds = window.menuBuilds;

    view->RecalcRowHeights(-3, 1000); // out-of-range ends are held to the table
    // On four rows, -3 to 1000 covers rows 0 to 3. Row 0 needs no wrap count, row 1 gets 3 lines
    // and a height of 3 × 19 = 57, and row 2's stale 5 is reset to 0.
    EXPECT_EQ(table->GetRows().RowAt(0)->GetWrappedLines(), 0);
    EXPECT_EQ(table->GetRows().RowAt(1)->GetWrappedLines(), 3);
    EXPECT_EQ(table->GetRows().RowAt(2)->GetWrappedLines(), 0);
    EXPECT_EQ(view->RowHeightAt(1), 57);
    EXPECT_EQ(window.menuBuilds, builds + 1); // the views were told the whole table changed

    ClearLogs();
    host.PaintAll();
    std::vector<std::u16string> lines;
    for (const CanvasOp& op : Texts())
        if (op.clip.left == 24 && op.clip.top == 59) lines.push_back(op.text);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Rent for the office in ", u"the old town, paid for ",
                                                  u"the whole first quarter"}));
}

TEST_F(ODTViewTest, CellsAreReadAndWrittenByViewPosition) {
    ODTabDati* table = grid.MakeLedger(3);
    ColonnaList view = GridDocument::LedgerView();
    view.ColumnAt(1)->Visible = false; // index 1 is then the date
    table->GetViews().SetView(view);
    ODTView* shown = ShowTable(table);

    CStringW out;
    // The read returns the unformatted text 20240115, not the displayed 15.01.2024.
    EXPECT_TRUE(shown->GetCellTextAt(2, 1, out));
    EXPECT_EQ(out, CStringW(u"20240115"));
    CStringW text(u"20231231");
    EXPECT_TRUE(shown->SetCellTextAt(2, 1, text));
    table->GetCellText(2, GridDocument::kDateColumn, out);
    EXPECT_EQ(out, CStringW(u"20231231"));

    // With two visible columns, only the indexes 0 and 1 exist.
    for (int index : {-1, 2, 99}) {
        CStringW value(u"x");
        EXPECT_FALSE(shown->SetCellTextAt(0, index, value)) << index;
        EXPECT_FALSE(shown->GetCellTextAt(0, index, out)) << index;
    }
    CStringW bad(u"20241345");
    EXPECT_FALSE(shown->SetCellTextAt(0, 1, bad)); // refused by the column's type
}

TEST_F(ODTViewTest, SelectViewDropsHiddenColumnsAndSizesThemAtTheZoom) {
    ODTabDati* table = grid.MakeLedger(3);
    ColonnaList shortView = GridDocument::LedgerView();
    shortView.SetViewNumber(1000);
    shortView.SetViewName(CStringW(u"Short"), false);
    shortView.ColumnAt(2)->Visible = false;
    table->GetViews().SetView(shortView);
    ODTView* view = ShowTable(table);

    // Selecting view 1000 makes it current in the table as well, and keeps only its two visible
    // columns at 151 and 94 pixels.
    EXPECT_TRUE(view->SelectView(1000));
    EXPECT_EQ(view->GetCurrentViewNumber(), 1000);
    EXPECT_EQ(table->GetViews().GetCurrentViewNumber(), 1000);
    ASSERT_EQ(view->ColumnCount(), 2);
    EXPECT_EQ(view->ColumnAtIndex(0)->WidthPx, 151);
    EXPECT_EQ(view->ColumnAtIndex(1)->WidthPx, 94);

    ProgramSettings& settings = CurrentProgramSettings();
    const int zoom = settings.Zoom;
    // Column widths are fixed when the view is selected, so the zoom can be restored straight
    // away: 151 × 1.5 = 226.5 gives 226, and 94 × 1.5 = 141.
    settings.Zoom = 150;
    view->SelectView(777); // no such view: the first one
    settings.Zoom = zoom;
    EXPECT_EQ(view->GetCurrentViewNumber(), 1);
    ASSERT_EQ(view->ColumnCount(), 3);
    EXPECT_EQ(view->ColumnAtIndex(0)->WidthPx, 226);
    EXPECT_EQ(view->ColumnAtIndex(2)->WidthPx, 141);
}

TEST_F(ODTViewTest, HintsNameTheToolAreas) {
    // Installs this test's own hint texts, and the previous source is put back at the end.
    MapTextSource texts({{3266, u"Table:"},
                         {3267, u"View:"},
                         {3268, u"Go to first row"},
                         {3269, u"Go to last row"},
                         {3270, u"Select all"}});
    const TextSource* previous = InstallTextSource(&texts);
    ODTabDati* ledger = grid.MakeLedger(3);
    ledger->SetDescription(CStringW(u"Postings"));
    ODTabDati* hidden = grid.MakeLedger(1, -1, 60);
    hidden->SetShown(false);
    ODTabDati* second = grid.MakeLedger(1, -1, 150);
    second->SetName(CStringW(u"Accounts"));
    ColonnaList view = GridDocument::LedgerView();
    view.ColumnAt(1)->Description = CStringW(u"Booked amount");
    ledger->GetViews().SetView(view);
    ODTView* shown = ShowTable(ledger);

    // Table tabs are numbered from 100, one per shown table, so the hidden table 60 has no tab and
    // 102 is empty. A description follows its name after ": ", for tables and columns alike. 503
    // is past the three columns, and 0 and 99 are not tools.
    const std::pair<int, const char16_t*> cases[] = {
        {50, u"Go to first row"},
        {51, u"Go to last row"},
        {52, u"Select all"},
        {100, u"Table:Ledger: Postings"},
        {101, u"Table:Accounts"},
        {102, u""},
        {200, u"View:Base"},
        {201, u""},
        {500, u"Description"},
        {501, u"Amount: Booked amount"},
        {503, u""},
        {0, u""},
        {99, u""},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(shown->HintText(id), text) << id;
    InstallTextSource(previous);
}

TEST_F(ODTViewTest, ShowAtHoldsThePositionToTheTable) {
    ODTabDati* table = grid.MakeLedger(10);
    ODTView* view = grid.OpenView(table, window);
    struct Case {
        const char* name;
        int reserved; // a column number
        int row;
        int column;
        Posizione cursor;
    };
    // The cases run in order on one view, so row -1 keeps the (3, 2) left by the case before it.
    const Case cases[] = {
        {"a row beyond the table shows the last", 0, 50, 1, {9, 1}},
        {"a column beyond the view is the last", 0, 3, 9, {3, 2}},
        {"row -1 keeps the cursor", 0, -1, -1, {3, 2}},
        {"a column number without an index", GridDocument::kAmountColumn, 4, -1, {4, 1}},
        {"an unknown column number is the first column", 4711, 5, -1, {5, 0}},
    };
    for (const Case& c : cases) {
        DataUnitPosition at;
        at.unitId = table->GetUnitId();
        at.reserved = c.reserved;
        at.row = c.row;
        at.column = c.column;
        view->ShowAt(at);
        EXPECT_EQ(view->GetCursorPosition(), c.cursor) << c.name;
        // Every ShowAt leaves the cursor shown.
        EXPECT_TRUE(view->GetCursor().IsShown()) << c.name;
    }
    // ShowAt makes this view the window's info pane view.
    EXPECT_EQ(window.infoPaneView, view);
    // After rows went away, -1 clamps the cursor into the table.
    table->GetRows().DeleteAt(9);
    table->GetRows().DeleteAt(8);
    DataUnitPosition keep;
    keep.unitId = table->GetUnitId();
    // The cursor is sent past the eight remaining rows; the next ShowAt brings it back to row 7.
    view->GoToCell(9, 0);
    view->ShowAt(keep);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(7, 0));

    // Two lines per row make the title row 40 high, two lines of 20; GetPosition then reports the
    // ledger, view index 1 and the cursor at (7, 0).
    table->GetViews().SetLinesPerRow(2);
    view->ShowAt(keep);
    EXPECT_EQ(view->TitleHeight(), 40);
    DataUnitPosition position;
    view->GetPosition(position);
    EXPECT_EQ(position.unitId, GridDocument::kLedgerId);
    EXPECT_EQ(position.viewIndex, 1);
    EXPECT_EQ(position.row, 7);
    EXPECT_EQ(position.column, 0);
}

TEST_F(ODTViewTest, TheCursorTellsTheActiveWindowsStatusBar) {
    grid.windows.Add(&window);
    grid.document->SetActiveWindow(&window);
    ODTView* view = Show(120, 4, 1);
    ASSERT_FALSE(window.statusTexts.empty());
    // The status shows the cursor row counted from 1 over the row count: row 4 of 120 gives
    // "5/120".
    EXPECT_EQ(window.statusTexts.back(), CStringW(u"5/120"));
    EXPECT_EQ(view->GetEditPosition(), Posizione(4, 1));
    grid.windows.Remove(&window);
}

TEST_F(ODTViewTest, TheViewListPassesNotificationsOnAndSurvivesViewsClosingMeanwhile) {
    // A view that closes the views of another window when told anything.
    class ClosingView : public OrvDataView {
    public:
        ClosingView(OrvDataUnit* unit, OrvDataWindow* window, GridViewList& list, const OrvDataWindow* victim)
            : OrvDataView(unit, window), list_(list), victim_(victim) {}
        // Deletes the victim window's views from inside Notify, while the list is still passing
        // the same notice on.
        void Notify(int kind, int, int) override {
            kinds.push_back(kind);
            list_.DeleteViewsOfWindow(victim_);
        }
        void GetPosition(DataUnitPosition&) const override {}
        std::vector<int> kinds;

    private:
        GridViewList& list_;
        const OrvDataWindow* victim_;
    };
    ODTabDati* table = grid.MakeLedger(3);
    ODTabDati* other = grid.MakeLedger(3, -1, 101);
    RecordingGridHost secondHost;
    TestDataWindow second(secondHost, grid.document.get());
    ODTView* victim = grid.OpenView(table, second);
    auto closing = std::make_unique<ClosingView>(table, &window, grid.views, &second);
    ClosingView* closer = closing.get();
    grid.views.Add(std::move(closing)); // newest first: told before the victim
    ODTView* bystander = grid.OpenView(other, window);

    EXPECT_EQ(grid.views.FindView(table, &second), victim);
    EXPECT_EQ(grid.views.FindView(table, &window), closer);
    EXPECT_EQ(grid.views.FindViewById(bystander->GetViewId()), bystander);
    // The closer is told first and deletes the victim partway through the pass; afterwards the
    // victim is gone and two views remain.
    grid.views.NotifyUnitViews(table, kNotifyWholeTable, 0, 0);
    EXPECT_EQ(closer->kinds, std::vector<int>{kNotifyWholeTable});
    EXPECT_FALSE(grid.views.Contains(victim));
    EXPECT_EQ(grid.views.Count(), 2);

    // With notifications off for the table, unit notices reach none of its views, but
    // document-wide notices still do.
    table->SetNotifyViews(false);
    grid.views.NotifyUnitViews(table, kNotifyCell, 0, 1);
    EXPECT_EQ(closer->kinds.size(), 1u);
    grid.views.NotifyDocumentViews(grid.document.get());
    EXPECT_EQ(closer->kinds.back(), kNotifyDocumentEdit);

    // A table going away takes its views with it.
    grid.document->DeleteUnit(GridDocument::kLedgerId);
    EXPECT_EQ(grid.views.Count(), 1);
    EXPECT_EQ(grid.views.At(0), bystander);
}

TEST_F(ODTViewTest, TheWindowListKeepsNewWindowsFirstAndNumbersThemPerDocument) {
    RecordingGridHost h2, h3;
    TestDataWindow second(h2, grid.document.get());
    OrvCartella otherDocument{NewFileDescriptor(100, 110, 100)};
    TestDataWindow foreign(h3, &otherDocument);
    int frames[3];
    window.frame = &frames[0];
    second.frame = &frames[1];
    foreign.frame = &frames[2];
    GridWindowList& list = grid.windows;

    // A null window and a window already in the list are refused; each added window goes to the
    // front, giving the order second, foreign, window.
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.Add(&window));
    EXPECT_TRUE(list.Add(&foreign));
    EXPECT_TRUE(list.Add(&second));
    EXPECT_FALSE(list.Add(&second));
    EXPECT_EQ(list.At(0), &second);
    EXPECT_EQ(list.At(2), &window);
    EXPECT_EQ(list.FindByDocument(grid.document.get()), &second);
    EXPECT_EQ(list.FindByFrame(&frames[2]), &foreign);
    EXPECT_EQ(list.CountDocumentWindows(grid.document.get()), 2);

    // Only this document's windows are numbered, front first, and foreign's caption is left alone;
    // once a single window is left it gets 0.
    list.RenumberDocumentWindows(grid.document.get());
    EXPECT_EQ(second.GetWindowNumber(), 1);
    EXPECT_EQ(window.GetWindowNumber(), 2);
    EXPECT_EQ(foreign.captionUpdates, 0);
    list.Remove(&second);
    list.RenumberDocumentWindows(grid.document.get());
    EXPECT_EQ(window.GetWindowNumber(), 0);

    // The window that shows the unit, else the document's first.
    ODTabDati* table = grid.MakeLedger(2);
    list.Add(&second);
    // While no view shows the table, the document's first window is returned; once window has a
    // view of it, window is returned.
    EXPECT_EQ(list.FindWindowForView(table), &second);
    grid.OpenView(table, window);
    EXPECT_EQ(list.FindWindowForView(table), &window);

    // Order now: second, foreign, window; the info window on top counts the child below it.
    int info;
    // Moving on from second gives foreign, and from window, the last, wraps round to second; from
    // the info window, with window below it, the answer is window.
    EXPECT_EQ(list.NextMdiWindow(&frames[1], &info, nullptr), &foreign);
    EXPECT_EQ(list.NextMdiWindow(&frames[0], &info, nullptr), &second);
    EXPECT_EQ(list.NextMdiWindow(&info, &info, &frames[0]), &window);
    // Going back from second wraps to window, going back from foreign gives second, and with no
    // current frame the last window is returned.
    EXPECT_EQ(list.GetPreviousWindow(&frames[1], &info, nullptr), &window);
    EXPECT_EQ(list.GetPreviousWindow(&frames[2], &info, nullptr), &second);
    EXPECT_EQ(list.GetPreviousWindow(nullptr, &info, nullptr), &window);

    // Document notices reach only that document's windows, while NotifyAll reaches every window.
    list.NotifyDocumentWindows(grid.document.get(), 104, 0, 0);
    EXPECT_EQ(second.notes, std::vector<int>{104});
    EXPECT_TRUE(foreign.notes.empty());
    list.NotifyAll(100, 0, 0);
    EXPECT_EQ(foreign.notes, std::vector<int>{100});

    // A document going away detaches its windows.
    list.DetachDocumentWindows(grid.document.get());
    EXPECT_TRUE(second.detached);
    EXPECT_TRUE(window.detached);
    // Both of the document's windows leave the list, so only foreign stays.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Contains(&window));
    list.Clear();
}

TEST_F(ODTViewTest, AnEmptyTableWithoutViewsPaintsItsStripsAndScrollsNowhere) {
    auto table = std::make_unique<ODTabDati>(grid.document.get(), 120);
    table->SetShown(true);
    // Removing view 1 leaves the table with no view and therefore no columns.
    table->GetViews().RemoveView(1);
    ODTabDati* empty = table.get();
    grid.document->AddUnit(std::move(table));
    ODTView* view = ShowTable(empty);
    EXPECT_EQ(view->RowCount(), 0);
    EXPECT_EQ(view->ColumnCount(), 0);
    EXPECT_EQ(host.Bar(GridHost::kVertical).maximum, 0);

    ClearLogs();
    host.PaintAll();
    // The view tab strip is still filled with the face brush, but with no view there is no view
    // tab tool 200.
    const Colour face = GetScreenDrawingSet()->faceBrush;
    bool stripFilled = false;
    for (const CanvasOp& op : host.PaintCanvas().OpsOfKind(CanvasOp::kFillRect))
        if (op.rect == view->ViewTabStrip() && op.colour == face) stripFilled = true;
    EXPECT_TRUE(stripFilled);
    EXPECT_EQ(host.Tools().count(200), 0u);
    // Scrolling, the wheel, paging, hit testing and a click all leave the empty view at row 0 with
    // the cursor at (0, 0).
    EXPECT_FALSE(view->ScrollRowsDown(1));
    EXPECT_FALSE(view->ScrollColumnsRight(1));
    view->Wheel(0, -120, 10, 10);
    view->PageDown();
    EXPECT_EQ(view->FirstVisibleRow(), 0);
    EXPECT_EQ(view->HitTestCell(100, 100), Posizione(-1, -1));
    view->MouseDown(GridHostClient::kLeftButton, 0, 100, 100);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(0, 0));
}

TEST_F(ODTViewTest, ThreeShownTablesShareTheStripButNoTabIsWiderThanTwentyAs) {
    ODTabDati* first = grid.MakeLedger(1, -1, 100);
    grid.MakeLedger(1, -1, 110);
    grid.MakeLedger(1, -1, 120);
    // Table 130 is not shown, so it gets no tab.
    grid.MakeLedger(1, -1, 130)->SetShown(false);
    ShowTable(first);
    ClearLogs();
    host.PaintAll();
    // 783 / 3 is 261, more than 20 light "A" of 6 pixels.
    EXPECT_EQ(host.Tools().at(100), (PixelRect{0, 0, 120, 20}));
    EXPECT_EQ(host.Tools().at(101), (PixelRect{120, 0, 240, 20}));
    EXPECT_EQ(host.Tools().at(102), (PixelRect{240, 0, 360, 20}));
    EXPECT_EQ(host.Tools().count(103), 0u);
    // All three tabs read Ledger, and only one of them, the shown table's, is drawn bold.
    int active = 0;
    for (const CanvasOp& op : Texts())
        if (op.text == u"Ledger" && op.font.weight == FontRequest::kWeightBold) ++active;
    EXPECT_EQ(active, 1);

    host.Resize(250, 600); // 233 / 3 is 77: narrower than the limit
    host.PaintAll();
    EXPECT_EQ(host.Tools().at(101), (PixelRect{77, 0, 154, 20}));
}

TEST_F(ODTViewTest, ABlockSelectionIsInvertedFromStateAndAWholeRowTakesItsHeader) {
    ODTView* view = Show(10);
    ZonaSelezione& selection = view->GetSelection();
    struct Case {
        const char* name;
        Posizione at;
        bool wholeRows;
        Posizione end;
        PixelRect inverted;
    };
    // The block's x runs from the header's 24 to 24 + 151 + 94 = 269, and its y covers rows 1 to
    // 3, from 59 to 116; dragged backwards, the same block inverts the same rectangle. A whole row
    // adds the header and one pixel past the three columns: 0 to 363 + 1.
    const Case cases[] = {
        {"a block", {1, 0}, false, {3, 1}, {24, 59, 269, 116}},
        {"dragged backwards", {3, 1}, false, {1, 0}, {24, 59, 269, 116}},
        {"a whole row, headers and one pixel more", {2, -1}, true, {2, 0}, {0, 78, 364, 97}},
    };
    for (const Case& c : cases) {
        // Hiding the previous case's inversion first means each case invalidates only its own
        // rectangle.
        view->HideCursorAndSelection();
        selection.Set(c.at, c.wholeRows, false);
        selection.SetEnd(c.end);
        ClearLogs();
        selection.Show();
        EXPECT_EQ(Invalidated(), std::vector<PixelRect>{c.inverted}) << c.name;
        host.PaintPending();
        const std::vector<CanvasOp> inverts = host.PaintCanvas().OpsOfKind(CanvasOp::kInvertRect);
        ASSERT_EQ(inverts.size(), 1u) << c.name;
        EXPECT_EQ(inverts[0].rect, c.inverted) << c.name;
        // A whole-row selection contains column -1 and a block contains its cells; (-1, -1) is in
        // neither.
        EXPECT_TRUE(selection.Contains(2, c.wholeRows ? -1 : 1)) << c.name;
        EXPECT_FALSE(selection.Contains(-1, -1)) << c.name;
    }
    // Hidden, the block is painted plain again.
    ClearLogs();
    selection.Hide();
    // Hiding invalidates the last case's rectangle, and the repaint there has no inversion.
    EXPECT_EQ(Invalidated(), std::vector<PixelRect>{cases[2].inverted});
    host.PaintPending();
    EXPECT_TRUE(host.PaintCanvas().OpsOfKind(CanvasOp::kInvertRect).empty());
}

// A title that breaks at a blank in its column's width ("Debit A/C" in a narrow
// column) would be cut at its top and bottom in a one-line title row: the row
// takes two lines then, and the painted title cell is that high.
TEST_F(ODTViewTest, ATitleThatWrapsInItsColumnGetsATwoLineTitleRow) {
    struct Case {
        const char16_t* title;
        double width; // tenths of a millimetre
        int titleHeight;
    };
    const Case cases[] = {
        {u"Debit A/C", 100, 40},   // 54 pixels of text in 37 - 4
        {u"Debit A/C", 250, 20},   // fits in 94 - 4
        {u"Description", 100, 20}, // one word: nothing to break at
    };
    int id = 200;
    for (const Case& c : cases) {
        ODTabDati* table = grid.MakeLedger(2, -1, id++);
        ColonnaList columns = GridDocument::LedgerView();
        // Adds a column with the case's title and width to the ledger view.
        columns.InsertColumn(
            ColumnRecord(CStringW(c.title), 1040, FieldTypeInfo(FieldTypeInfo::kString), c.width), -1);
        table->GetViews().SetView(columns);
        ClearLogs();
        ODTView* view = ShowTable(table);
        // 40 is two title lines of 20 pixels each, and 20 is one line.
        EXPECT_EQ(view->TitleHeight(), c.titleHeight) << TextToUtf8(CStringW(c.title)) << " " << c.width;
        bool painted = false;
        for (const CanvasOp& op : Texts()) {
            if (op.text != c.title) continue;
            painted = true;
            EXPECT_EQ(op.rect.Height() + 2, c.titleHeight)
                << "the cell's text area is the row less its inset";
        }
        EXPECT_TRUE(painted) << TextToUtf8(CStringW(c.title));
    }
}

namespace {

// Records the block the view asks the page writer for.
class SelectionHost : public DocumentHost {
public:
    // Keeps the block it was asked for and answers with a fixed page.
    bool SelectionToHtml(ODTabDati&, int r1, int c1, int r2, int c2, CStringW& out) override {
        block = {r1, c1, r2, c2};
        out = CStringW(u"<html/>");
        return true;
    }
    std::vector<int> block;
};

// Records the table exports the grid asks for.
class TableExportHost : public DocumentHost {
public:
    bool ExportTable(ODTabDati&, int type, bool selectionOnly, int r1, int c1, int r2, int c2) override {
        // Records the type, selection-only as 0 or 1, and the corners of the block.
        calls.push_back({type, selectionOnly ? 1 : 0, r1, c1, r2, c2});
        return true;
    }
    std::vector<std::vector<int>> calls;
};

class PendingCopy : public SorgenteCopy {
public:
    // Counts releases, so the export test can see that the pending copy was not released.
    void Release() override { ++releases; }
    int releases = 0;
};

} // namespace

TEST_F(ODTViewTest, TableExportsTakeTheSelectionOnlyWhenItCoversMoreThanOneCell) {
    ODTView* view = Show(10);
    // This local host hides the fixture's host within this test.
    TableExportHost host;
    DocumentHost* previous = SetDocumentHost(&host);
    PendingCopy copy;
    SetCopySource(&copy);
    ZonaSelezione& selection = view->GetSelection();
    selection.Set(Posizione(2, 1), false, false);
    // A one-cell selection exports the whole table.
    EXPECT_TRUE(view->GetCommandTable().Execute(ODTView::kCmdExportRowsHtml));
    selection.SetEnd(Posizione(3, 2));
    EXPECT_TRUE(view->GetCommandTable().Execute(ODTView::kCmdExportRowsExcel));
    EXPECT_TRUE(view->GetCommandTable().Execute(ODTView::kCmdExportRowsXml));
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0][0], 1);
    EXPECT_EQ(host.calls[0][1], 0) << "one cell exports the whole table";
    // The test expects HTML as type 1, Excel as 3 and XML as 2; the block from (2, 1) to (3, 2) is
    // passed as selection-only, followed by the row and column of each corner.
    EXPECT_EQ(host.calls[1], (std::vector<int>{3, 1, 2, 1, 3, 2}));
    EXPECT_EQ(host.calls[2][0], 2);
    // An export leaves a pending copy alone.
    EXPECT_EQ(GetCopySource(), &copy);
    EXPECT_EQ(copy.releases, 0);
    // Both globals are put back, so later tests see the previous ones.
    SetCopySource(nullptr);
    SetDocumentHost(previous);
}

TEST_F(ODTViewTest, TheCopysPageCoversTheSelectionWithWholeRowsAndColumnsTakenWhole) {
    ODTView* view = Show(10);
    ZonaSelezione& selection = view->GetSelection();
    CStringW page;
    selection.Set(Posizione(3, 1), false, false);
    selection.SetEnd(Posizione(1, 0));
    // Without an exporter there is no page.
    EXPECT_FALSE(view->SelectionToHtml(page));
    EXPECT_FALSE(page.HasText());

    SelectionHost host;
    DocumentHost* previous = SetDocumentHost(&host);
    EXPECT_TRUE(view->SelectionToHtml(page));
    // The block dragged backwards from (3, 1) to (1, 0) is passed top-left first.
    EXPECT_EQ(host.block, (std::vector<int>{1, 0, 3, 1}));
    EXPECT_EQ(page, CStringW(u"<html/>"));
    selection.Set(Posizione(2, -1), true, false);
    selection.SetEnd(Posizione(2, 0));
    EXPECT_TRUE(view->SelectionToHtml(page));
    // A whole row goes out with every column, from 0 to the last index.
    EXPECT_EQ(host.block, (std::vector<int>{2, 0, 2, view->GetColumns().GetCount() - 1}));
    SetDocumentHost(previous);
}
