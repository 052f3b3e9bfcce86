// The grid's cell clipboard: Copy with its marquee and copy source, Cut and
// Delete, Paste from a pending copy (fitted and tiled) and from the
// clipboard's text, and the text that travels to other programs.
#include "GridCommandFixture.h"

#include "document/DocumentHost.h"
#include "platform/test/CanvasOp.h"

#include <algorithm>

namespace {

// Records the block the copy asks the page writer for.
class PageHost : public DocumentHost {
public:
    // Records the requested block as {r1, c1, r2, c2} so a test can compare it with the selection.
    // The fixed HTML contains "page", which the test then looks for in the clipboard's HTML.
    bool SelectionToHtml(ODTabDati&, int r1, int c1, int r2, int c2, CStringW& out) override {
        block = {r1, c1, r2, c2};
        out = CStringW(u"<html>page</html>");
        return true;
    }
    // Stays empty until a copy calls SelectionToHtml.
    std::vector<int> block;
};

class CellClipboardTest : public GridCommandFixture {
protected:
    // Id handed to the table MakeNotes creates.
    static constexpr int kNotesId = 400;

    // A table of three text columns (1, 2, 3 in the view) and rows empty rows.
    ODTabDati* MakeNotes(int rows) {
        auto table = std::make_unique<ODTabDati>(grid.document.get(), kNotesId);
        table->SetName(CStringW(u"Notes"));
        table->SetShown(true);
        ColonnaList view;
        view.SetViewNumber(1);
        view.SetViewName(CStringW(u"Base"), false);
        for (const int number : {1101, 1102, 1103}) {
            // The name comes from the number's last digit: 1101 gives "N1", 1103 gives "N3".
            const std::u16string name = u"N" + std::u16string(1, char16_t(u'0' + number % 10));
            view.InsertColumn(
                ColumnRecord(CStringW(name.c_str()), number, FieldTypeInfo(FieldTypeInfo::kString), 300), -1);
        }
        table->GetViews().SetView(view);
        for (int i = 0; i < rows; ++i)
            table->GetRows().Append(RowRecord(), true);
        // The raw pointer is taken before the move, because after std::move the unique_ptr no
        // longer holds the table; the document holds it from AddUnit on.
        ODTabDati* raw = table.get();
        grid.document->AddUnit(std::move(table));
        return raw;
    }
    // The texts of the view's cells, row by row.
    static std::vector<std::u16string> Cells(ODTView* view, int row1, int column1, int row2, int column2) {
        // Bounds are inclusive and the order is row by row, so Cells(view, 0, 0, 1, 2) returns six
        // texts: row 0 columns 0 to 2, then row 1.
        std::vector<std::u16string> out;
        for (int r = row1; r <= row2; ++r)
            for (int c = column1; c <= column2; ++c) {
                CStringW text;
                view->GetCellTextAt(r, c, text);
                out.push_back(std::u16string(text.Characters()));
            }
        return out;
    }
    static void Fill(ODTView* view, int row, int column, const char16_t* text) {
        CStringW value(text);
        // ASSERT_TRUE here only returns from Fill on failure, but gtest still marks the test as
        // failed.
        ASSERT_TRUE(view->SetCellTextAt(row, column, value));
    }
    // The ledger with its amounts in the form the table stores typed ones.
    ODTView* ShowLedger(int rows) {
        ODTView* view = Show(rows);
        for (int r = 0; r < rows; ++r)
            Fill(view, r, 1, u"1234.50");
        // The fills are dropped from history, so undo counts in the tests start at zero.
        History().Clear();
        return view;
    }
    // Dotted lines painted since the logs were cleared.
    int DottedLines() {
        // Pending paints are flushed first. Each comparison adds 0 or 1, counting only dotted
        // lines.
        host.PaintPending();
        int n = 0;
        for (const CanvasOp& op : host.PaintCanvas().Ops())
            n += op.kind == CanvasOp::kLine && op.penStyle == Pen::kDotted;
        return n;
    }
};

TEST_F(CellClipboardTest, ACopiedBlockIsPastedFromACellAndTiledOverMultiplesOfIt) {
    ODTView* view = ShowLedger(12);
    ODTabDati* table = view->GetTable();
    Fill(view, 1, 0, u"Second");
    // The copied block is 2 rows by 3 columns.
    SelectBlock(view, 0, 0, 1, 2);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    const std::vector<std::u16string> copied = Cells(view, 0, 0, 1, 2);

    // One cell: the block from it, and the selection grows to the block.
    SelectBlock(view, 5, 0, 5, 0);
    // From one cell the whole 2x3 block is pasted at rows 5 to 6, and the selection grows to
    // bottom-right (6, 2).
    ASSERT_TRUE(Run(view, ODTView::kCmdPaste));
    EXPECT_EQ(Cells(view, 5, 0, 6, 2), copied);
    EXPECT_EQ(view->GetSelection().GetBottomRight(), Posizione(6, 2));
    EXPECT_EQ(TopUndoName(), ODTView::kTextPaste);
    EXPECT_EQ(GetCopySource(), &view->GetCopyZone()) << "the copy stays pending";

    // Four rows: the block twice downwards.
    Fill(view, 9, 0, u"Keep");
    // Rows 7 to 10 are twice the block's two rows, so it is pasted twice downward. Row 9's "Keep"
    // is overwritten until Undo.
    SelectBlock(view, 7, 0, 10, 2);
    ASSERT_TRUE(Run(view, ODTView::kCmdPaste));
    std::vector<std::u16string> twice = copied;
    twice.insert(twice.end(), copied.begin(), copied.end());
    EXPECT_EQ(Cells(view, 7, 0, 10, 2), twice);
    EXPECT_EQ(History().GetUndoCount(), 2);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Cell(table, 9, kText), CStringW(u"Keep"));
    // Row index r holds "Row r+1", so row 8 shows its original "Row 9" again.
    EXPECT_EQ(Cell(table, 8, kText), CStringW(u"Row 9"));
    EXPECT_EQ(GetCopySource(), nullptr) << "Undo drops the pending copy";
    // Undo dropped the pending copy, so the block is copied again before the refused pastes.
    SelectBlock(view, 0, 0, 1, 2);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));

    // Three rows do not fit two; nor does a block running past the last row.
    for (const auto& [top, bottom] : {std::pair{7, 9}, std::pair{11, 11}}) {
        SelectBlock(view, top, 0, bottom, 2);
        const int steps = History().GetUndoCount();
        Run(view, ODTView::kCmdPaste);
        EXPECT_EQ(LastReported(), ODTView::kTextAreasDontMatch);
        EXPECT_EQ(History().GetUndoCount(), steps);
        EXPECT_EQ(Cell(table, 11, kText), CStringW(u"Row 12"));
    }
}

TEST_F(CellClipboardTest, AnOverlappingPasteTakesTheSourcesOriginalValues) {
    ODTView* view = ShowLedger(4);
    SelectBlock(view, 0, 0, 1, 1);
    // Read before the copy so the expected values are the source cells' values before any paste.
    const std::vector<std::u16string> original = Cells(view, 0, 0, 1, 1);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    SelectBlock(view, 1, 0, 1, 0);
    // The target rows 1 to 2 overlap the source row 1. Row 2 must still get row 1's original
    // values, so the source is read before anything is written.
    ASSERT_TRUE(Run(view, ODTView::kCmdPaste));
    EXPECT_EQ(Cells(view, 1, 0, 2, 1), original);
}

TEST_F(CellClipboardTest, PasteIsEnabledByAPendingCopyOrClipboardText) {
    ODTView* view = Show(3);
    EXPECT_FALSE(Query(view, ODTView::kCmdPaste).enabled);
    clipboard.SetText(u"x");
    EXPECT_TRUE(Query(view, ODTView::kCmdPaste).enabled);
    clipboard.Clear();
    EXPECT_FALSE(Query(view, ODTView::kCmdPaste).enabled);
    // After the copy, clearing the clipboard text leaves paste enabled through the pending copy
    // alone.
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    clipboard.Clear();
    EXPECT_TRUE(Query(view, ODTView::kCmdPaste).enabled);
}

TEST_F(CellClipboardTest, DeleteCutsTheCellsSkippingProtectedColumnsAsOneUndoStep) {
    ODTView* view = ShowLedger(4);
    ODTabDati* table = view->GetTable();
    ColonnaList columns;
    // The view is copied out, its third column is protected, and it is written back. The view is
    // then selected again before the commands run.
    table->GetViews().GetView(columns, 0);
    columns.ColumnAt(2)->Protected = true;
    table->GetViews().SetView(columns);
    view->SelectView(0);
    // Delete key, Cut and the Cut key each behave as one cut. The clipboard gets all three columns
    // in display form, protected ones included. The two open columns are emptied, while the
    // protected one keeps its stored "20240115". Undo then restores the block.
    for (const int command : {ODTView::kCmdDeleteKey, ODTView::kCmdCut, ODTView::kCmdCutKey}) {
        SCOPED_TRACE(command);
        const std::vector<std::u16string> before = Cells(view, 1, 0, 2, 2);
        clipboard.text.reset();
        SelectBlock(view, 1, 0, 2, 2);
        ASSERT_TRUE(Run(view, command));
        ASSERT_TRUE(clipboard.text.has_value());
        EXPECT_EQ(*clipboard.text, u"Row 2\t1234.50\t15.01.2024\nRow 3\t1234.50\t15.01.2024\n");
        EXPECT_EQ(GetCopySource(), nullptr) << "a cut leaves no pending copy";
        EXPECT_EQ(Cells(view, 1, 0, 2, 2),
                  (std::vector<std::u16string>{u"", u"", u"20240115", u"", u"", u"20240115"}));
        EXPECT_EQ(TopUndoName(), ODTView::kTextCut);
        Run(view, ODTView::kCmdUndo);
        EXPECT_EQ(Cells(view, 1, 0, 2, 2), before);
    }
    // Each cut was undone, so no undo steps remain.
    EXPECT_EQ(History().GetUndoCount(), 0);

    // One protected row in the selection refuses the whole delete. Nothing reaches the clipboard,
    // and unprotected row 1 keeps "Row 2".
    table->GetRows().RowAt(2)->SetProtection(RowRecord::kProtected);
    clipboard.text.reset();
    SelectBlock(view, 1, 0, 2, 1);
    Run(view, ODTView::kCmdDeleteKey);
    EXPECT_EQ(LastReported(), ODTView::kTextProtectedRows);
    EXPECT_FALSE(clipboard.text.has_value());
    EXPECT_EQ(Cell(table, 1, kText), CStringW(u"Row 2"));
}

TEST_F(CellClipboardTest, ClipboardTextFillsCellsFromTheCursorByItsShape) {
    // Rows 1-3 of columns 0-1 afterwards; the table holds "<row><column>".
    const struct {
        // Clipboard text to paste with the cursor at (1, 0).
        const char16_t* text;
        // Expected texts of rows 1 to 3, columns 0 to 1, row by row.
        std::vector<std::u16string> block;
        // Expected reported message, 0 when the paste is accepted.
        int reported;
    } kCases[] = {
        {u"a\tb\nc", {u"a", u"b", u"c", u"21", u"30", u"31"}, 0},
        {u"a\tb\nc\n", {u"a", u"b", u"c", u"21", u"30", u"31"}, 0},
        {u"a\rb\r\nc", {u"a", u"11", u"b", u"21", u"c", u"31"}, 0},
        {u"x\t", {u"x", u"11", u"20", u"21", u"30", u"31"}, 0},
        {u"x\t\n", {u"x", u"", u"20", u"21", u"30", u"31"}, 0},
        {u"\n", {u"", u"11", u"20", u"21", u"30", u"31"}, 0},
        // A quote that never closes is a character; its line stays a line.
        {u"\"open\tquote\nnext", {u"\"open", u"quote", u"next", u"21", u"30", u"31"}, 0},
        {u"a\t\tb\tz", {u"10", u"11", u"20", u"21", u"30", u"31"}, ODTView::kTextBeyondLimits},
        {u"1\n2\n3\n4\n5", {u"10", u"11", u"20", u"21", u"30", u"31"}, ODTView::kTextBeyondLimits},
    };
    // Tab splits cells, and CR, LF or CRLF each end a line; a final line end adds no row. "x\t"
    // leaves column 1 as "11", but "x\t\n" empties it. "a\t\tb\tz" needs four columns from column
    // 0 of three, and five lines from row 1 need rows 1 to 5 of 0 to 4. Both are refused and
    // nothing changes.
    ODTView* view = ShowTable(MakeNotes(5), 1, 0);
    for (const auto& c : kCases) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.text)));
        // Each case starts from the same "<row><column>" table, with history and messages cleared,
        // so the undo count and LastReported reflect only this paste.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col) {
                const std::u16string value{char16_t(u'0' + r), char16_t(u'0' + col)};
                Fill(view, r, col, value.c_str());
            }
        History().Clear();
        messages.Clear(true);
        view->GoToCell(1, 0);
        clipboard.SetText(c.text);
        Run(view, ODTView::kCmdPaste);
        EXPECT_EQ(Cells(view, 1, 0, 3, 1), c.block);
        EXPECT_EQ(LastReported(), c.reported);
        EXPECT_EQ(History().GetUndoCount(), c.reported ? 0 : 1);
    }
    // Thousands of lines, more than the table: refused before anything is read into cells.
    std::u16string many;
    // 5000 CR-ended lines against a five-row table.
    for (int i = 0; i < 5000; ++i)
        many += u"line\tx\r";
    clipboard.SetText(many);
    History().Clear();
    Run(view, ODTView::kCmdPaste);
    EXPECT_EQ(LastReported(), ODTView::kTextBeyondLimits);
    EXPECT_EQ(History().GetUndoCount(), 0);
}

TEST_F(CellClipboardTest, CellsTravelThroughTheClipboardTextExactly) {
    ODTView* view = ShowTable(MakeNotes(6));
    const std::vector<std::u16string> values = {
        u"tab\there", u"say \"hi\"", u"ends with \\",     u"two\r\nlines",
        u"Größe €",   u"",           u"\"quoted\" start", u"wrapped\tends \\\\",
        u"",
    };
    // Values are laid row by row over 3x3: index i goes to row i/3, column i%3, so "Größe €" (i =
    // 4) lands at (1, 1).
    for (size_t i = 0; i < values.size(); ++i)
        Fill(view, int(i / 3), int(i % 3), values[i].c_str());
    SelectBlock(view, 0, 0, 2, 2);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    ASSERT_TRUE(clipboard.text.has_value());
    // Every cell is there, the trailing empty ones too, each row ended by LF.
    EXPECT_EQ(*clipboard.text, u"\"tab\there\"\tsay \\\"hi\\\"\tends with \\\n\"two\r\nlines\"\tGröße €\t\n"
                               u"\\\"quoted\\\" start\t\"wrapped\tends \"\\\\\t\n");
    // Esc drops the pending copy, so the paste below reads the clipboard text and tests the round
    // trip.
    Run(view, ODTView::kCmdEsc);
    EXPECT_EQ(GetCopySource(), nullptr);
    // (4, 2) receives the empty value from the text, so it must come back empty.
    Fill(view, 4, 2, u"overwritten");
    view->GoToCell(3, 0);
    ASSERT_TRUE(Run(view, ODTView::kCmdPaste));
    EXPECT_EQ(Cells(view, 3, 0, 5, 2), values);

    // One row: no line end.
    SelectBlock(view, 5, 0, 5, 1);
    Fill(view, 5, 0, u"p");
    Fill(view, 5, 1, u"q");
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    EXPECT_EQ(*clipboard.text, u"p\tq");
}

TEST_F(CellClipboardTest, CopyPutsTheBlocksPageAndMarksItUntilReleased) {
    ODTView* view = Show(6);
    PageHost pages;
    DocumentHost* previous = SetDocumentHost(&pages);
    // A clipboard change from elsewhere releases the pending copy.
    clipboard.SetChangeHandler([] { ReleasePendingClipboardData(); });
    ClearLogs();
    SelectBlock(view, 1, 0, 2, 1);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    EXPECT_EQ(pages.block, (std::vector<int>{1, 0, 2, 1}));
    ASSERT_TRUE(clipboard.html.has_value());
    EXPECT_NE(clipboard.html->find("page"), std::string::npos);
    // The copy empties the clipboard once before putting its data.
    EXPECT_EQ(clipboard.clears, 1);
    EXPECT_EQ(DottedLines(), 4) << "the four sides of the frame";

    // Another program takes the clipboard: the marquee goes, paste reads text.
    ClearLogs();
    // Another program takes the clipboard. The handler drops the pending copy, the grid is
    // invalidated, and the dotted frame is no longer painted.
    clipboard.ForeignChange(u"z");
    EXPECT_EQ(GetCopySource(), nullptr);
    EXPECT_FALSE(host.EventsOfKind(RecordingGridHost::Event::kInvalidate).empty());
    EXPECT_EQ(DottedLines(), 0);
    view->GoToCell(4, 0);
    ASSERT_TRUE(Run(view, ODTView::kCmdPaste));
    EXPECT_EQ(Cell(view->GetTable(), 4, kText), CStringW(u"z"));
    // Both are restored so later tests see no handler and the earlier document host.
    clipboard.SetChangeHandler(nullptr);
    SetDocumentHost(previous);
}

TEST_F(CellClipboardTest, ACopyZoneStartingPastTheLastRowDisappears) {
    ODTView* view = Show(6);
    SelectBlock(view, 4, 0, 5, 1);
    ASSERT_TRUE(Run(view, ODTView::kCmdCopy));
    ClearLogs();
    // After the deletion, the copied zone's top row lies past the table's last row. It is hidden
    // and its dotted frame is gone.
    ASSERT_TRUE(grid.document->DeleteRows(view->GetTable(), false, 2, 4));
    EXPECT_FALSE(view->GetCopyZone().IsShown());
    EXPECT_EQ(DottedLines(), 0);
}

} // namespace
