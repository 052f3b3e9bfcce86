#pragma once
// The grid view: one table of a document shown as a spreadsheet inside one
// data window. It keeps what the table does not: which of the table's views
// is shown, the first visible row and column, the window's areas, the
// cursor and the selection. It paints the grid with the cell painters, and
// it scrolls by whole rows and columns, moving the window's pixels when the
// rows scrolled over fit on screen and repainting only what that uncovers.
//
// Drawing is retained: nothing is drawn outside Paint. Whatever changes on
// screen (a moved cursor, a scrolled strip, a changed cell) is invalidated
// exactly and drawn from the view's state when the host paints.
//
// Every position is found by walking rows or columns from the first visible
// one, so painting, scrolling and hit testing cost what is on screen, never
// what the table holds.
//
// The data window (GridDataWindow) makes the view the client of its host
// while the view is its current one; the view never installs itself.

#include "core/CStringW.h"
#include "core/Posizione.h"
#include "document/ColonnaList.h"
#include "document/OrvDataView.h"
#include "document/RowChange.h"
#include "grid/CellPainterView.h"
#include "grid/Cursore.h"
#include "grid/ZonaCopia.h"
#include "grid/ZonaSelezione.h"
#include "platform/GridHostClient.h"
#include "platform/PixelRect.h"
#include "services/CommandTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Canvas;
class CaretWindow;
class WindowTestoIns;
class GridDataWindow;
class GridHost;
class ExtractionCondition;
class ODTabDati;
class OperazioneUndo;
class OrvCartella;
class RowRecord;
class SearchParams;
class Printer;
class TabDatiStampa;

class ODTView : public OrvDataView, public CellPainterView, public GridHostClient {
public:
    // Tool tip areas.
    static constexpr int kToolFirstRow = 50;
    static constexpr int kToolLastRow = 51;
    static constexpr int kToolCorner = 52;
    static constexpr int kToolTableTab = 100;
    static constexpr int kToolViewTab = 200;
    static constexpr int kToolColumnTitle = 500;
    // Texts of the hints.
    static constexpr int kTextRow = 3262;
    static constexpr int kTextTableHint = 3266;
    static constexpr int kTextViewHint = 3267;
    static constexpr int kTextFirstRowHint = 3268;
    static constexpr int kTextLastRowHint = 3269;
    static constexpr int kTextSelectAllHint = 3270;
    // Notifications the grid's own code sends, besides the tables' ones
    // (ViewNotification.h).
    static constexpr int kNotifyViewLayout = 8;    // view number
    static constexpr int kNotifyRepaintData = 11;  // 0, 0
    static constexpr int kNotifyColumn = 12;       // column number
    static constexpr int kNotifyRowMarks = 13;     // 0, 0
    static constexpr int kNotifyEditorText = 20;   // 0, 0
    static constexpr int kNotifyCopyZoneEnds = 30; // 0, 0
    // The vertical scroll bar's range stays below this many units.
    static constexpr int kScrollUnits = 60000;
    // A wheel notch.
    static constexpr int kWheelDelta = 120;
    // Keys and commands of the grid (accelerator table 2500).
    static constexpr int kCmdFirstMove = 2523;   // ..2538: cursor moves
    static constexpr int kCmdLastMove = 2538;
    static constexpr int kCmdEnter = 2537;
    static constexpr int kCmdFirstExtend = 2560; // ..2577: selection
    static constexpr int kCmdLastExtend = 2577;
    static constexpr int kCmdEsc = 2549;
    static constexpr int kCmdF2 = 2546;
    static constexpr int kCmdShiftF2 = 2547;
    static constexpr int kCmdCopyFromAbove = 2551;
    static constexpr int kCmdShiftF4 = 2552;
    static constexpr int kCmdExecute = 2553;
    static constexpr int kCmdShiftF6 = 2554;
    static constexpr int kCmdContextKey = 2555;
    static constexpr int kCmdUndo = 2169;
    static constexpr int kCmdRedo = 2170;
    // Context menu commands.
    static constexpr int kCmdCut = 2172;
    static constexpr int kCmdCopy = 2174;
    static constexpr int kCmdPaste = 2149;
    static constexpr int kCmdInsertRows = 2176;
    static constexpr int kCmdAddRows = 2177;
    static constexpr int kCmdAddRow = 2178;
    static constexpr int kCmdPasteRows = 2179;
    static constexpr int kCmdCopyRows = 2180;
    static constexpr int kCmdDeleteRows = 2181;
    static constexpr int kCmdDuplicateRows = 2182;
    static constexpr int kCmdProtectRows = 2183;
    static constexpr int kCmdUnprotectRows = 2184;
    static constexpr int kCmdPageBreak = 2185;
    static constexpr int kCmdShowSourceRow = 2194;
    static constexpr int kCmdMemorizedTextTable = 2196;
    static constexpr int kCmdCutKey = 2173;
    static constexpr int kCmdDeleteKey = 2550;
    static constexpr int kCmdSortRows = 2197;
    static constexpr int kCmdExtractRows = 2199;
    static constexpr int kCmdSetupFields = 2200;
    static constexpr int kCmdSelectView = 2201;
    static constexpr int kCmdHideTable = 2285;
    static constexpr int kCmdExportRowsTxt = 2203;
    static constexpr int kCmdExportRowsExcel = 2204;
    static constexpr int kCmdExportRowsHtml = 2205;
    static constexpr int kCmdExportRowsXml = 2206;
    static constexpr int kCmdImportRows = 2207;
    static constexpr int kCmdPageSetup = 2159;
    static constexpr int kCmdPrint = 24337;
    static constexpr int kCmdPrintPreview = 2158;
    // Texts.
    static constexpr int kTextAreasDontMatch = 3011;
    static constexpr int kTextBeyondLimits = 3012;
    static constexpr int kTextProtectedCell = 3013;
    static constexpr int kTextProtectedRows = 3015;
    static constexpr int kTextLockedRows = 3016;
    static constexpr int kTextProtectedTable = 3019;
    static constexpr int kTextFileNotFound = 3059;
    static constexpr int kTextFileExists = 3063;
    static constexpr int kTextProductName = 3201;
    static constexpr int kTextSum = 3264;
    static constexpr int kTextCount = 3265;
    static constexpr int kTextUndoNamed = 3315;
    static constexpr int kTextUndo = 3314;
    static constexpr int kTextNoUndo = 3316;
    static constexpr int kTextRedoNamed = 3318;
    static constexpr int kTextRedo = 3317;
    static constexpr int kTextNoRedo = 3319;
    static constexpr int kTextInsertRows = 3325;
    static constexpr int kTextEdit = 3337;
    static constexpr int kTextEditView = 3340;
    static constexpr int kTextRowsToCopy = 3101;
    static constexpr int kTextRowsToDelete = 3102;
    static constexpr int kTextRowsToInsert = 3103;
    static constexpr int kTextRowsToAdd = 3104;
    static constexpr int kTextRowsToProtect = 3105;
    static constexpr int kTextRowsToUnprotect = 3106;
    static constexpr int kTextCopyRows = 3171;
    static constexpr int kTextRedoRows = 3174;
    static constexpr int kTextPreparing = 3175;
    static constexpr int kTextPasteRows = 3328;
    static constexpr int kTextDuplicate = 3329;
    static constexpr int kTextProtectRows = 3332;
    static constexpr int kTextUnprotectRows = 3333;
    static constexpr int kTextPaste = 3335;
    static constexpr int kTextCut = 3336;
    static constexpr int kTextPageBreak = 3339;
    static constexpr int kTextAddRow = 2178;
    // The title of a printout of a table without a name.
    static constexpr int kTextPrinter = 9835;
    // The most rows Insert and Add take in one go.
    static constexpr int kMaxRowsAdded = 100000;
    static constexpr int kTextSortRows = 3321;
    static constexpr int kTextNoFileName = 9572;
    // The one box of a paste, replace or fill whose rows reported several messages.
    static constexpr int kTextChangeMessagesSummary = 9716;
    // Mouse.
    static constexpr int kResizeZone = 4;
    static constexpr int kMinColumnWidth = 25; // tenths of a millimetre
    // The cell text dialog of Shift+F2: gets the text in edit form and
    // answers the edited one; false when cancelled. Installed by the program.
    using CellTextAsk = std::function<bool(ODTView& view, CStringW& text)>;
    static void SetCellTextAsk(CellTextAsk ask);
    static bool HasCellTextAsk();

    // The table's current view; cursor and selection at (0, 0).
    ODTView(ODTabDati* table, GridDataWindow* window);
    ~ODTView() override;

    ODTabDati* GetTable() const { return table_; }
    GridDataWindow* GetGridWindow() const { return window_; }
    OrvCartella* GetDocument() const;
    GridHost& Host() const { return host_; }

    // The document's operations.
    void Notify(int code, int a, int b) override;
    void GetPosition(DataUnitPosition& out) const override;
    bool IsGridView() const override { return true; }
    Posizione GetCursorPosition() const override { return Posizione(cursor_.row, cursor_.column); }
    void PlaceCursor(int row, int column) override;
    void MoveCursorVisibly(int row, int column) override { GoToCell(row, column); }

    // The data window's operations.
    void ShowAt(const DataUnitPosition& position);
    void Refresh();
    bool BuildWindowMenu();
    void Activate(bool active);
    void ShowCursorAndSelection();
    void HideCursorAndSelection();
    bool RecalcAllRowHeights() override;
    // The row range of the selection block, cut to the table's rows.
    bool GetSelectedRowRange(int& firstRow, int& lastRow) const override;
    void GetHintText(CStringW& out, int toolId) const;
    void EvSize(int width, int height);
    void EvVScroll(GridHostClient::ScrollCode code, int position);
    void EvHScroll(GridHostClient::ScrollCode code, int position);
    void EvMouseWheel(int modifiers, int delta);

    // Commands (the data window routes them here after the editor).
    CommandTable& GetCommandTable() { return commands_; }
    // A cursor move code of the keyboard (1..18).
    void MoveCursor(int code);
    bool HasProtectedColumnInRange(int first, int last) const;
    bool IsCellProtected(int row, int columnIndex) const;
    // Esc: releases the copy source and ends the history's edit; false when
    // there was none.
    bool CmdKeyEsc();
    void UndoLastStep();
    void RedoLastStep();
    // Count and sum of the selection's numbers in the status bar (setting SumSelection).
    void ShowSelectionSum();
    // Stores the editor's text at the edit position as one undo step; false
    // when the table refused it (the editor keeps the text).
    bool CommitCellEdit();
    // F6 / Shift+F6 (kind 1 / 2) with text, else the cursor cell's text.
    bool ExecuteCellCommand(int kind, const CStringW& text);
    void GetCurrentCellText(CStringW& out) const;
    bool CmdKeyF2();
    bool CmdKeyShiftF2();
    bool CmdCopyFromAbove();
    // The context menu at a client point: its items (0 a separator).
    std::vector<int> ContextMenuItems(int x, int y);
    void ShowContextMenu(int x, int y);
    // The editor's text changed (notification 20): the editing frame shows it.
    void EditorTextChanged();
    CaretWindow* CaretOwner() const;

    // Table-wide commands. Sort: the keys dialog, then one undo step that
    // keeps the whole row list; false when refused or cancelled.
    bool SortRows();
    // column 0: the cursor's; text empty: the cell's at (cursor row, column);
    // row -1: the cursor's. The dialog opens for an empty text or when asked.
    bool ExtractRows(int column, const CStringW& text, int row, bool ask);
    // Table 1000 filled from this table (or filtered itself when this is
    // table 1000), opened at the row that came from sourceRow, else at row 0.
    bool RunExtraction(const ExtractionCondition& condition, int sourceRow);
    void ExtractByValue(int column, const CStringW& text, int row) override;
    // "Set up fields" on the table's stored view (hidden fields included).
    bool SetUpFields();
    bool RunViewManager();
    // The display dialog of the view column at an index (a title's double
    // click); true when it was stored.
    bool EditColumnDisplayAt(int columnIndex);
    // "Export rows to txt": the dialog on the table's stored record, then the
    // rows (all, or the selection's) as delimited text in a file; false when
    // cancelled, refused or not written.
    bool ExportRowsToText();
    // "Import rows": refused on a table that takes no imported rows (3019),
    // else the dialog, then the rows of the file or the clipboard appended as
    // one undo step; false when nothing was imported.
    bool ImportRowsFromText();
    // "Page setup": the shown view's print setup in its dialog, stored with
    // one undo step; false when cancelled.
    bool PageSetup() override;

    // Find, replace and go to (Data menu). The search parameters are the
    // program-wide kept ones (GetKeptSearchParams).
    bool CmdSearch();
    bool CmdSearchNext();
    bool CmdReplace();
    bool CmdGoTo();
    // The first match in the rectangle of rows from.row..to.row and view
    // columns from.column..to.column, kept as params.found; false when none.
    bool SearchRange(const Posizione& from, const Posizione& to, SearchParams& params);
    // From params.current to the end of params' area, then (unless noWrap)
    // from the area's start back to the current position.
    bool FindNext(SearchParams& params, bool noWrap);

    // Table and view switching, hiding, help (keys and Window menu).
    // The next (previous) shown table in the document's order, wrapping,
    // opened in this window at its stored position; false when none.
    bool SwitchTable(bool next);
    // The next (previous) of all the table's views, wrapping; false when
    // there is no other.
    bool SwitchView(bool next);
    bool CmdHideCurrentTable();
    // The program's help at its default topic (F1 in the grid).
    void EvHelp();
    using HelpOpener = std::function<void(int topic)>;
    static void SetHelpOpener(HelpOpener opener);

    // Row styles and heights (Format menu). commandId 2210..2218.
    bool SetRowStyles(int commandId);
    bool CmdThisStyleAsDefault();
    // The style of the cursor's row (0 without rows).
    int CurrentStyle() const;

    // Mouse and typing.
    void EvLButtonDown(int modifiers, int x, int y);
    void EvLButtonUp(int modifiers, int x, int y);
    void EvLButtonDblClk(int modifiers, int x, int y);
    void EvMouseMove(int modifiers, int x, int y);
    void EvRButtonDown(int modifiers, int x, int y);
    void EvChar(char16_t ch, int repeat);
    void DragSelect(int x, int y);
    void ExtendSelectionUp(int n);
    void ExtendSelectionDown(int n);
    void ExtendSelectionLeft();
    void ExtendSelectionRight();
    bool ClickTableTab(int x, int y);
    bool ClickViewTab(int x, int y);
    bool IsResizing() const { return resizing_; }
    bool IsMouseDown() const { return mouseDown_; }
    // The thumb's tip text for a scroll position: "Row:" and the row, padded.
    CStringW PositionTipText(int position);
    // The position tip for a dragged thumb at position, left of the bar.
    void ShowPositionTip(int position);

    // The host's events.
    void Paint(Canvas& dc, const PixelRect& update) override;
    std::u16string HintText(int toolId) override;
    void Size(int width, int height) override { EvSize(width, height); }
    void MouseDown(MouseButton button, int modifiers, int x, int y) override;
    void MouseUp(MouseButton button, int modifiers, int x, int y) override;
    void MouseDoubleClick(MouseButton button, int modifiers, int x, int y) override;
    void MouseMove(int modifiers, int x, int y) override;
    void Char(char16_t ch, int repeat) override { EvChar(ch, repeat); }
    void Wheel(int modifiers, int delta, int /*x*/, int /*y*/) override { EvMouseWheel(modifiers, delta); }
    void Scroll(GridHost::ScrollBar bar, ScrollCode code, int position) override;

    // What the painters ask.
    const FontCacheEntry* FontForStyle(int style) override;
    const DrawingSet& GetDrawingSet() const override;
    int FormattingLanguage() const override;

    // Views and cells.
    // Loads the view of that number (the current one for 0, the first when
    // none has it) without its hidden columns; true.
    bool SelectView(int viewNumber);
    int GetCurrentViewNumber() const { return currentView_; }
    const ColonnaList& GetColumns() const { return columns_; }
    // The view column at an index; null outside the view.
    const ColumnRecord* ColumnAtIndex(int index) const;
    int RowCount() const;
    int ColumnCount() const { return int(columnCache_.size()); }
    // The largest style of the view's columns: the least a row is styled.
    int ViewStyle() const { return viewStyle_; }
    bool GetCellTextAt(int row, int columnIndex, CStringW& out) const;
    bool SetCellTextAt(int row, int columnIndex, CStringW& text);
    // A typed cell (the editor, Shift+F2): a change of its own, which goes on
    // with what was written into the row before while the cursor has stayed
    // in that row (the turn a minus made there, an amount written with the
    // other sign).
    bool StoreTypedCell(int row, int columnIndex, CStringW& text);
    // The cursor moved to row: what was typed into another row is no longer typed on.
    void CursorAtRow(int row);
    // What was written into row through this view since the cursor came to
    // it, while it is the same row (not another one moved to its place by
    // rows inserted, deleted or sorted); null otherwise.
    const TypedRow* GetTypedRow(int row) const override;
    // The same for a change this view makes in row: a new, empty record
    // where there is none.
    const TypedRow* TypedRowForChange(int row);
    // After that change: the cells it wrote into the typed row (as written)
    // and the turn it made there (null: none).
    void NoteChange(const std::vector<RowChange::Cell>& cells, const TurnMarks* turn);

    // Rows.
    // The larger line height of the view's and the row's style, times the
    // row's wrapped lines when they are 2 or more.
    int RowHeight(const RowRecord& row);
    // The height of the row at an index (0 for a missing row).
    int RowHeightAt(int row);
    // Wrapped lines of rows first..last counted again for the wrapping
    // columns; the table's views are then told the whole table changed.
    void RecalcRowHeights(int firstRow, int lastRow);

    // Layout.
    void Relayout();
    void ComputeLayout();
    bool UpdateRowHeaderWidth(Canvas& dc);
    void SetVScrollRange();
    void SetHScrollRange();
    // Rows per unit of the vertical scroll bar: 1, 10, 100, ...
    static int ScrollScale(int rowCount);

    const PixelRect& DataArea() const { return dataArea_; }
    const PixelRect& TableTabStrip() const { return tableTabStrip_; }
    const PixelRect& ViewTabStrip() const { return viewTabStrip_; }
    const PixelRect& FirstRowBox() const { return firstRowBox_; }
    const PixelRect& LastRowBox() const { return lastRowBox_; }
    PixelRect CornerCell() const;
    PixelRect ColumnTitles() const;
    PixelRect RowHeaders() const;
    PixelRect ColumnsArea() const;
    PixelRect RowsArea() const;
    PixelRect CellsArea() const;
    int StripHeight() const { return stripHeight_; }
    int TitleHeight() const { return titleHeight_; }
    int TitleLines() const { return titleLines_; }
    int RowHeaderWidth() const { return rowHeaderWidth_; }

    // Visible range.
    int FirstVisibleRow() const { return firstRow_; }
    int FirstVisibleColumn() const { return firstColumn_; }
    int LastVisibleRow(bool fully);
    int LastVisibleColumn(bool fully);
    int FirstRowOfPageEndingAt(int row, bool countLast);
    int FirstColumnOfPageEndingAt(int column, bool countLast);
    // Heights of the rows from min(a, b) up to max(a, b) (exclusive); false
    // as soon as the sum exceeds the limit.
    bool SumRowHeights(int a, int b, int limit, int& sum);
    bool SumColumnWidths(int a, int b, int limit, int& sum);
    // The y extent of a visible row (x from the rows area) and the x extent
    // of a visible column (y from the columns area); empty when off screen.
    PixelRect RowBand(int row);
    PixelRect ColumnBand(int columnIndex);
    bool CellRect(const Posizione& cell, PixelRect& out);

    // Scrolling.
    void SetFirstRow(int row);
    void SetFirstColumn(int columnIndex);
    bool ScrollRowsUp(int n);
    bool ScrollRowsDown(int n);
    bool ScrollColumnsLeft(int n);
    bool ScrollColumnsRight(int n);
    void PageUp();
    void PageDown();
    void PageLeft();
    void PageRight();
    void EnsureVisible(int row, int columnIndex);
    void GoToCell(int row, int columnIndex);

    // Hit testing and repainting.
    // (row, column index); -1 for a part that hits nothing; (-1, -1) right
    // of or below the cells. A column's or row's both edges belong to it,
    // the first match winning: a border belongs to the left column.
    Posizione HitTestCell(int x, int y);
    bool IsInCells(int x, int y) const { return CellsArea().Contains(x, y); }
    bool IsInColumnTitles(int x, int y) const { return ColumnTitles().Contains(x, y); }
    bool IsInRowHeaders(int x, int y) const { return RowHeaders().Contains(x, y); }
    void InvalidateCell(int row, int columnIndex);
    // -1: the row headers.
    void InvalidateColumn(int columnNumber);
    void InvalidateAll();

    Cursore& GetCursor() { return cursor_; }
    ZonaSelezione& GetSelection() { return selection_; }
    ZonaCopia& GetCopyZone() { return copyZone_; }

    // Row commands. The count box (title text, help topic) opened on the
    // selection's row count, from 0 to maxRows (0: the rows from the top of
    // the selection to the end); whole rows selected take their count
    // unasked. firstRow is the selection's top row; 0 means do nothing.
    int AskRowCount(int& firstRow, int titleId, int helpId, int maxRows);
    bool InsertOrAddRows(bool add, bool ask);
    bool CmdKeyCtrlEnter();
    bool DeleteRowsAsked();
    bool CopyRowsToBuffer();
    // The document's row buffer before the selection's top row (after its
    // bottom row), from this table or between a table and its
    // memorized-text table only.
    bool PasteRows(bool afterSelection);
    bool DuplicateRows();
    // 1 protects, 0 unprotects the asked rows; locked rows stay locked.
    bool SetRowsProtection(int protect);
    bool TogglePageBreak();
    bool CmdMemorizedTextTable();
    bool GoToOriginalRow();

    // Cell clipboard commands.
    bool CmdCopy();
    // Cut, Ctrl+Delete and Delete: the cells go to the clipboard, then empty.
    bool CutCells();
    bool CmdPaste();
    bool PasteFromCopySource();
    bool PasteClipboardText();
    // out = the XHTML page of the selection (whole rows and columns taken
    // whole), made by the export's page writer through the documents' host;
    // the HTML side of the copy. False when no writer exists.
    bool SelectionToHtml(CStringW& out);
    // Commands 2204-2206: this table exported to a format (ExportType) with
    // its option sheet, limited to the selection when it covers more than
    // one cell.
    bool ExportTable(int format);
    // Print (24337): the print dialog 4076 on the view's zoom and the
    // selection's whole-row flag, then PrintTable with its choices, or the
    // preview first when the dialog's Preview was used (printing only when
    // the preview answers 1). False when cancelled or nothing printed.
    bool Print();
    // Print preview (2158): pages 1 to 30000, one copy, numbered from 1,
    // the selected rows when whole rows are selected, the view's zoom; the
    // same printed when the preview answers 1. True when printed.
    bool CmdPrintPreview();
    // The rows (all, or the selection's) printed by the application printer
    // in the view's orientation; copies and collate for this job only.
    // False without a printer, or when the job failed or was cancelled.
    bool PrintTable(int fromPage, int toPage, int copies, int firstPageNumber, bool selectedRowsOnly,
                    int zoom);
    // The same printout in the window's preview, on the printer's device in
    // the view's orientation, without a Setup button: 1 when the user chose
    // Print, else 0 (also without a table or a printer). copies is the
    // printing's business and not shown.
    int PreviewTable(int fromPage, int toPage, int copies, int firstPageNumber, bool selectedRowsOnly, int zoom);
    const Posizione& GetEditPosition() const { return editPosition_; }
    void SetEditPosition(int row, int column) { editPosition_ = Posizione(row, column); }
    // Wheel movement not yet worth a row, in units of delta times lines.
    int WheelRemainder() const { return wheelRemainder_; }

private:
    void RegisterCommands();
    void RegisterTableCommands();
    void RegisterRowsTextCommands();
    void RegisterSearchCommands();
    void RegisterFormatCommands();
    void RegisterRowCommands();
    void RegisterClipboardCommands();
    void RegisterPrintCommands();
    // The table printout of the print and preview workers, set up for the
    // shown view; the job's orientation and copies set on printer.
    void SetUpTablePrintout(TabDatiStampa& printout, Printer& printer, int fromPage, int toPage, int copies,
                            int firstPageNumber, bool selectedRowsOnly, int zoom);
    // Drops a pending copy; when there was none the clipboard is emptied.
    void StartClipboardPut();
    // The block's plain text and XHTML page on the clipboard.
    void PutOnClipboard(const ZonaCopia& zone);
    // A step of kind 3 (rows changed) from the first row, named textId,
    // holding the rows first..last as they are.
    std::unique_ptr<OperazioneUndo> MakeRowsChangedStep(int first, int last, int textId);
    // A step of the table recorded from this view, named textId.
    std::unique_ptr<OperazioneUndo> MakeTableStep(int kind, int textId);
    WindowTestoIns* Editor() const;
    bool IsEditingHere() const;
    // The selection as a block of rows and view columns (whole rows and
    // columns taken whole), from 0.
    void SelectionBlock(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) const;
    // Selects by the area hit (corner: all, header: row, title: column, cell:
    // the cell) and moves the cursor as a click there does.
    void SelectByHit(int x, int y);
    int FirstUnprotectedColumn() const;
    void ReportInTable(int textId) const;
    void Report(int textId) const;
    void SetUndoText(CommandState& state, bool redo);
    void CommitColumnResize(int x);
    bool HasDrawingSet() const;
    // The font every layout measure is taken with; null without a drawing set.
    const Font* TitleFont() const;
    // A column's title: its first header line, a blank and its second one.
    static CStringW ColumnTitleText(const ColumnRecord& column);
    // 2 when some column's title wraps in its width (the title row holds it), else 1.
    int TitleLinesNeeded() const;
    void FlushBeforeScroll();
    // Moves the pixels of area when what moves fits inside it, else repaints it; then updates.
    void MoveArea(bool fits, int dx, int dy, const PixelRect& area);
    void RebuildColumnCache();
    int ComputeViewStyle();
    int LastRowIndex() const { return RowCount() - 1; }
    int LastColumnIndex() const { return ColumnCount() - 1; }
    bool IsCurrentViewOfWindow() const;
    // Appends an empty row with its undo step, as the end of a row does;
    // a protected table refuses with its message (false).
    bool AppendRowForInput();

    // Painting, each part clipped to its area.
    void PaintDataArea(Canvas& dc, const PixelRect& update);
    void PaintCorner(Canvas& dc);
    void PaintColumnTitles(Canvas& dc, const PixelRect& update);
    void PaintRowHeaders(Canvas& dc, const PixelRect& update);
    void PaintCells(Canvas& dc, const PixelRect& update);
    void PaintTableTabs(Canvas& dc);
    void PaintViewTabs(Canvas& dc);
    void PaintBox(Canvas& dc, const PixelRect& box, const char16_t* text, int toolId);
    int TabWidthLimit() const;

    ODTabDati* table_;
    GridDataWindow* window_;
    GridHost& host_;

    bool mouseDown_ = false;
    PixelRect dataArea_;
    PixelRect tableTabStrip_;
    PixelRect viewTabStrip_;
    PixelRect hScrollBar_;
    PixelRect vScrollBar_;
    PixelRect firstRowBox_;
    PixelRect lastRowBox_;
    int stripHeight_ = 0;
    ColonnaList columns_;
    // The view columns by index; rebuilt whenever columns_ changes.
    std::vector<const ColumnRecord*> columnCache_;
    int viewStyle_ = 0;
    int currentView_ = 0;
    int firstRow_ = 0;
    int firstColumn_ = 0;
    int rowHeaderWidth_ = 0;
    int tableTabWidth_ = 0;
    int viewTabWidth_ = 0;
    int titleHeight_ = 20;
    int titleLines_ = 1;
    Cursore cursor_;
    ZonaSelezione selection_;
    ZonaCopia copyZone_;
    bool resizing_ = false;
    int resizedColumn_ = -1;
    Posizione editPosition_;
    // The row being typed and the identity of its row object; forgotten when
    // the cursor leaves it or another row takes its place.
    std::unique_ptr<TypedRow> typed_;
    std::uint64_t typedIdentity_ = 0;
    int hScrollEnd_ = 0;
    int wheelRemainder_ = 0;
    CommandTable commands_;
};
