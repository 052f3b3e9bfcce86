// The grid's keyboard commands: cursor moves, selection, Esc, the cell edit
// commands (F2, Shift+F2, F4, F6), undo and redo, the commit of an edit and
// the selection's sum.
#include "grid/ODTView.h"

#include "core/AmountDecimal.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "grid/GridDataWindow.h"
#include "grid/WindowTestoIns.h"
#include "platform/GridHost.h"
#include "services/CellCommandRequest.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "services/SorgenteCopy.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

// A function-local static holds the single cell-text callback that every view shares; it stays
// empty until SetCellTextAsk installs one, HasCellTextAsk tests it and CmdKeyShiftF2 calls it.
ODTView::CellTextAsk& CellTextAskSlot() {
    static ODTView::CellTextAsk ask;
    return ask;
}

// Command id -> cursor move code, and -> selection code.
constexpr std::pair<int, int> kMoves[] = {
    {2523, 1}, {2525, 2}, {2527, 3}, {2529, 4}, {2524, 16}, {2526, 15}, {2528, 18}, {2530, 17},
    {2531, 5}, {2532, 6}, {2533, 7}, {2534, 8}, {2535, 9},  {2536, 10}, {2537, 11}, {2538, 12},
};
// Each pair maps a command id to a code for selection_.Extend; RegisterCommands turns every entry
// into one handler, so a new entry needs no other change.
constexpr std::pair<int, int> kExtends[] = {
    {2560, 1}, {2562, 2}, {2564, 3}, {2566, 4},  {2565, 18}, {2567, 17}, {2568, 5},  {2569, 6},
    {2570, 7}, {2571, 8}, {2572, 9}, {2573, 10}, {2574, 11}, {2575, 12}, {2576, 13}, {2577, 14},
};

// Control characters (line breaks too) leave a text typed into a dialog.
CStringW WithoutControlCharacters(const CStringW& text) {
    // Only units of 32 or above are kept, so tabs and line breaks go too: "a\tb\r\n" comes back as
    // "ab".
    std::u16string out;
    for (char16_t c : text.Characters())
        if (c >= 32) out += c;
    return CStringW(out.c_str());
}

} // namespace

// Replaces the callback for all views at once; one that converts to false greys Shift+F2 again,
// because its enabler asks HasCellTextAsk.
void ODTView::SetCellTextAsk(CellTextAsk ask) {
    CellTextAskSlot() = std::move(ask);
}

bool ODTView::HasCellTextAsk() {
    return bool(CellTextAskSlot());
}

// Each table entry becomes a handler that captures its code by value through the init-capture,
// then each command group registers its own handlers.
void ODTView::RegisterCommands() {
    for (const auto& [id, code] : kMoves)
        commands_.SetHandler(id, [this, code = code] { MoveCursor(code); });
    for (const auto& [id, code] : kExtends)
        commands_.SetHandler(id, [this, code = code] { selection_.Extend(code); });
    commands_.SetHandler(kCmdEsc, [this] { CmdKeyEsc(); });
    commands_.SetHandler(kCmdF2, [this] { CmdKeyF2(); });
    commands_.SetHandler(kCmdShiftF2, [this] { CmdKeyShiftF2(); });
    // Greyed until the program installs the cell text dialog.
    commands_.SetEnabler(kCmdShiftF2, [](CommandState& state) { state.enabled = HasCellTextAsk(); });
    // Shared by both copy-from-above commands, which stay enabled whatever the selection;
    // CmdCopyFromAbove itself refuses when there is nothing to copy.
    const auto always = [](CommandState& state) { state.enabled = true; };
    commands_.SetHandler(kCmdCopyFromAbove, [this] { CmdCopyFromAbove(); });
    commands_.SetEnabler(kCmdCopyFromAbove, always);
    // Shift+F4 moves on with code 11 (next unprotected column, else the next row, adding one after
    // the last) only when the copy succeeded.
    commands_.SetHandler(kCmdShiftF4, [this] {
        if (CmdCopyFromAbove()) MoveCursor(11);
    });
    commands_.SetEnabler(kCmdShiftF4, always);
    // Both pass empty text, so ExecuteCellCommand takes the cursor cell's value as input; the
    // kinds differ only in what the action receives.
    commands_.SetHandler(kCmdExecute, [this] { ExecuteCellCommand(1, CStringW()); });
    commands_.SetHandler(kCmdShiftF6, [this] { ExecuteCellCommand(2, CStringW()); });
    // The menu opens at the cursor cell's bottom-right corner, pulled back one pixel inside the
    // client area so a partly hidden cell still gets it in the window; nothing opens when CellRect
    // fails.
    commands_.SetHandler(kCmdContextKey, [this] {
        PixelRect cell;
        if (!CellRect(cursor_, cell)) return;
        const PixelRect client = host_.ClientRect();
        ShowContextMenu(std::min(cell.right, client.right - 1), std::min(cell.bottom, client.bottom - 1));
    });
    // Esc first releases pending clipboard data and ends the edit through BeginEdit(nullptr); its
    // result is ignored, so undo runs even when Esc refused.
    commands_.SetHandler(kCmdUndo, [this] {
        CmdKeyEsc();
        UndoLastStep();
    });
    // The enabler also sets the menu text, naming the step that would be undone.
    commands_.SetEnabler(kCmdUndo, [this](CommandState& state) { SetUndoText(state, false); });
    commands_.SetHandler(kCmdRedo, [this] {
        CmdKeyEsc();
        RedoLastStep();
    });
    commands_.SetEnabler(kCmdRedo, [this](CommandState& state) { SetUndoText(state, true); });
    // Each export command passes its format to ExportTable.
    for (const auto& [id, format] :
         {std::pair{kCmdExportRowsExcel, int(kExportExcel)}, std::pair{kCmdExportRowsHtml, int(kExportHtml)},
          std::pair{kCmdExportRowsXml, int(kExportXml)}})
        commands_.SetHandler(id, [this, format = format] { ExportTable(format); });
    RegisterTableCommands();
    RegisterRowsTextCommands();
    RegisterSearchCommands();
    RegisterFormatCommands();
    RegisterRowCommands();
    RegisterClipboardCommands();
    RegisterPrintCommands();
}

WindowTestoIns* ODTView::Editor() const {
    return GetCellEditor();
}

// The editor can belong to another view, so an editor that is merely editing is not enough; all
// three tests must hold.
bool ODTView::IsEditingHere() const {
    const WindowTestoIns* editor = Editor();
    return editor && editor->IsEditing() && editor->GetView() == this;
}

void ODTView::Report(int textId) const {
    if (MsgMgr* messages = GetMsgMgr()) messages->Report(textId);
}

// Unlike Report, the message is tied to this table's unit; both do nothing when there is no
// message manager.
void ODTView::ReportInTable(int textId) const {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportInUnit(table_->GetUnitRef(), textId);
}

CaretWindow* ODTView::CaretOwner() const {
    return window_->GetCaretWindow();
}

// Protection

bool ODTView::HasProtectedColumnInRange(int first, int last) const {
    // The range is clamped to existing columns, so indexes outside it never count as protected:
    // first -3, last 1 checks columns 0 and 1 only.
    for (int i = std::max(first, 0); i <= last && i < ColumnCount(); ++i)
        if (columnCache_[size_t(i)]->IsProtected()) return true;
    return false;
}

// A cell counts as protected when either its row or its column is.
bool ODTView::IsCellProtected(int row, int columnIndex) const {
    return table_->HasProtectedRowInRange(row, row) || HasProtectedColumnInRange(columnIndex, columnIndex);
}

// When every column is protected, the last column is returned, or 0 for a table without columns.
int ODTView::FirstUnprotectedColumn() const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (!columns_.IsColumnProtectedAt(i)) return i;
    return std::max(LastColumnIndex(), 0);
}

// Cursor moves

void ODTView::MoveCursor(int code) {
    // A negative cursor position is moved from 0; GoToCell runs only when row or column actually
    // changed.
    int r = std::max(cursor_.row, 0);
    int c = std::max(cursor_.column, 0);
    const int lastRow = LastRowIndex();
    const int lastColumn = LastColumnIndex();
    switch (code) {
    case 1:
        if (c < lastColumn) ++c;
        break;
    case 2:
        if (c > 0) --c;
        break;
    case 3:
        if (r > 0) --r;
        break;
    case 4:
        if (r < lastRow) ++r;
        break;
    // Page moves scroll first and then put the cursor on the new first visible row; page up forces
    // the host to update before firstRow_ is read.
    case 5:
        PageUp();
        host_.UpdateNow();
        r = firstRow_;
        break;
    case 6:
        PageDown();
        r = firstRow_;
        break;
    case 7:
        c = 0;
        break;
    case 8:
        c = std::max(lastColumn, 0);
        break;
    case 9:
        r = c = 0;
        break;
    case 10:
        r = std::max(lastRow, 0);
        c = std::max(lastColumn, 0);
        break;
    // Protected columns are skipped: with columns 0 to 3 and 2 protected, the cursor at 1 goes to
    // 3; from 3 it goes to the next row's first unprotected column.
    case 11: {
        int next = c + 1;
        while (next <= lastColumn && columns_.IsColumnProtectedAt(next))
            ++next;
        if (next <= lastColumn) {
            c = next;
            break;
        }
        // The row ends: on the last row (or in an empty table) a row is added.
        if (r >= lastRow) {
            // A refused append (protected table) leaves the cursor where it was.
            if (!AppendRowForInput()) return;
            r = LastRowIndex();
        } else {
            ++r;
        }
        c = FirstUnprotectedColumn();
        break;
    }
    // Moving back wraps to the last column of the row above without skipping protected columns; at
    // the top-left corner nothing moves.
    case 12:
        if (c > 0) {
            --c;
        } else if (r > 0) {
            --r;
            c = std::max(lastColumn, 0);
        }
        break;
    // Edge jumps are left to the cursor; the vertical ones pass the column's Number, not its
    // index.
    case 15:
        c = cursor_.ColumnEdgeLeft(r, c);
        break;
    case 16:
        c = cursor_.ColumnEdgeRight(r, c);
        break;
    case 17:
        r = cursor_.RowEdgeDown(r, cursor_.Column().Number);
        break;
    case 18:
        r = cursor_.RowEdgeUp(r, cursor_.Column().Number);
        break;
    // Unknown codes do nothing.
    default:
        return;
    }
    if (r != cursor_.row || c != cursor_.column) GoToCell(r, c);
}

// The undo step is added before the row: with 5 rows the last index is 4, so the step records one
// row inserted at 5, the index AppendEmptyRow then fills.
bool ODTView::AppendRowForInput() {
    if (table_->IsProtectedTable()) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    const int added = LastRowIndex() + 1;
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsInserted, this, added, 1);
    step->SetName(kTextInsertRows);
    GetDocument()->GetUndoHistory().Add(std::move(step));
    table_->AppendEmptyRow();
    return true;
}

// Esc, undo and redo

bool ODTView::CmdKeyEsc() {
    // When pending clipboard data cannot be released, Esc stops there and the edit stays open;
    // callers such as StartClipboardPut test this result.
    if (!ReleasePendingClipboardData()) return false;
    GetDocument()->GetUndoHistory().BeginEdit(nullptr);
    return true;
}

void ODTView::UndoLastStep() {
    GetDocument()->GetUndoHistory().Undo(table_);
}

void ODTView::RedoLastStep() {
    GetDocument()->GetUndoHistory().Redo(table_);
}

// The menu text has three forms: a "nothing to undo or redo" text, a plain one when the top step
// has no name, and a named one.
void ODTView::SetUndoText(CommandState& state, bool redo) {
    const StoriaUndo& history = GetDocument()->GetUndoHistory();
    const bool possible = redo ? history.CanRedo(table_) : history.CanUndo(table_);
    state.enabled = possible;
    if (!possible) {
        state.SetText(LoadLangString(redo ? kTextNoRedo : kTextNoUndo));
        return;
    }
    const OperazioneUndo* step = redo ? history.TopRedo() : history.TopUndo();
    // A step whose name is 0 counts as unnamed.
    const int name = step ? step->GetName() : 0;
    if (name == 0) {
        state.SetText(LoadLangString(redo ? kTextRedo : kTextUndo));
        return;
    }
    std::u16string text(LoadLangString(redo ? kTextRedoNamed : kTextUndoNamed).Characters());
    std::u16string replacement(LoadLangString(name).Characters());
    // The step's name, then the mark that puts the key at the menu's right.
    replacement += u'\b';
    // Without "@1" in the named text, it is shown unchanged and the step name is dropped.
    if (const size_t at = text.find(u"@1"); at != std::u16string::npos) text.replace(at, 2, replacement);
    state.SetText(CStringW(text.c_str()));
}

// Editing

void ODTView::GetCurrentCellText(CStringW& out) const {
    out.Clear();
    GetCellTextAt(cursor_.row, cursor_.column, out);
}

// The order matters: the input is parsed, the row is copied and the modified flag read before
// StoreTypedCell, so the undo step restores the row as it was; a refused store records nothing and
// brings the window to the front.
bool ODTView::CommitCellEdit() {
    WindowTestoIns* editor = Editor();
    if (!editor) return false;
    CStringW text = editor->GetText();
    // The edit position, not the cursor: they differ while the window is not
    // the active one, and the undo step must save the row that changes.
    int row = editPosition_.row;
    const int columnIndex = editPosition_.column;
    const ColumnRecord* column = ColumnAtIndex(columnIndex);
    if (!column) return false;
    // Typed into a table without rows (or past its end): the row is added as
    // Enter adds it, or the commit is refused with the table's message.
    if (!table_->GetRows().RowAt(row)) {
        if (!AppendRowForInput()) return false;
        // editPosition_ follows the new row so later steps of this edit use it.
        row = editPosition_.row = LastRowIndex();
    }
    const RowRecord* before = table_->GetRows().RowAt(row);
    if (!before) return false;
    column->Type.ParseInput(text);
    const RowRecord saved = *before;
    const bool wasModified = table_->IsModified();
    if (!StoreTypedCell(row, columnIndex, text)) {
        window_->BringToFront();
        return false;
    }
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, row, 1);
    step->SetName(kTextEdit);
    step->SetUnitWasModified(wasModified);
    step->AddSavedRow(saved, row);
    OrvCartella* document = GetDocument();
    document->GetUndoHistory().Add(std::move(step));
    // The action gets the column's Number, not the view's column index.
    if (OrvAction* logic = document->GetAction())
        logic->OnCellCommitted(window_, table_->GetUnitId(), row, column->Number);
    document->UpdateAfterChange(true);
    return true;
}

// Each change of the editor's text redraws the cursor and passes the live text to the action with
// the cursor's row and column Number.
void ODTView::EditorTextChanged() {
    cursor_.Invalidate();
    WindowTestoIns* editor = Editor();
    OrvAction* logic = GetDocument()->GetAction();
    if (editor && logic)
        logic->CellEdited(table_->GetUnitId(), cursor_.row, cursor_.Column().Number, editor->GetText());
}

bool ODTView::CmdKeyF2() {
    if (cursor_.IsProtected()) {
        Report(kTextProtectedCell);
        return false;
    }
    WindowTestoIns* editor = Editor();
    if (!editor) return false;
    // An editor that belongs to another view is first handed over to this cursor.
    if (editor->GetView() != this) cursor_.HandToEditor();
    return editor->StartEdit();
}

bool ODTView::CmdKeyShiftF2() {
    if (cursor_.IsProtected()) {
        Report(kTextProtectedCell);
        return false;
    }
    // The dialog is offered until a store succeeds or the callback returns false; the text is
    // cleaned of control characters and parsed on each round.
    const CellTextAsk& ask = CellTextAskSlot();
    const ColumnRecord* column = ColumnAtIndex(cursor_.column);
    if (!ask || !column || !table_->GetRows().RowAt(cursor_.row)) return false;
    CStringW text = cursor_.Value();
    column->Type.ToEditText(text, FormattingLanguage());
    bool stored = false;
    // A refused value comes back in the dialog: entering a bad value and then a good one stores
    // one undo step, for the good one only.
    while (!stored && ask(*this, text)) {
        text = WithoutControlCharacters(text);
        column->Type.ParseInput(text);
        const RowRecord saved = *table_->GetRows().RowAt(cursor_.row);
        const bool wasModified = table_->IsModified();
        CStringW candidate = text;
        if (!StoreTypedCell(cursor_.row, cursor_.column, candidate)) {
            // Offered again as stored unless parsing that once more would
            // change it (dates, times): then in edit form, so OK cannot drift.
            CStringW probe = text;
            column->Type.ParseInput(probe);
            if (probe != text) column->Type.ToEditText(text, FormattingLanguage());
            continue;
        }
        auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, cursor_.row, 1);
        step->SetName(kTextEdit);
        step->SetUnitWasModified(wasModified);
        step->AddSavedRow(saved, cursor_.row);
        GetDocument()->GetUndoHistory().Add(std::move(step));
        stored = true;
    }
    // The document is updated even when the dialog was cancelled.
    GetDocument()->UpdateAfterChange(true);
    return stored;
}

bool ODTView::CmdCopyFromAbove() {
    // The row above the selection is copied into every selected row; a selection starting at row 0
    // has no row above and changes nothing.
    const int top = selection_.GetTopLeft().row;
    const int bottom = selection_.GetBottomRight().row;
    if (RowCount() == 0) return false;
    if (table_->HasProtectedRowInRange(top, bottom)) {
        Report(kTextProtectedRows);
        return false;
    }
    const RowRecord* above = top > 0 ? table_->GetRows().RowAt(top - 1) : nullptr;
    if (!above) return false;
    const RowRecord source = *above;
    // However many of its rows report, one box after the change.
    const MsgMgr::DialogBatchScope oneBox(GetMsgMgr(), CStringW(), kTextChangeMessagesSummary);
    // The step starts with no rows; SetCount gives it the selection's height after the loop.
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, top, 0);
    step->SetName(kTextEdit);
    step->SetUnitWasModified(table_->IsModified());
    const int firstColumn = selection_.GetTopLeft().column;
    const int lastColumn = std::min(selection_.GetBottomRight().column, LastColumnIndex());
    ODTabDati::CellChange change(*table_, TypedRowForChange(cursor_.row));
    for (int r = top; r <= bottom && r <= LastRowIndex(); ++r) {
        // Each row is saved before any of its cells is overwritten, so undo restores all of them.
        step->AddSavedRow(*table_->GetRows().RowAt(r), r);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (columns_.IsColumnProtectedAt(c)) continue;
            // The view's column index picks the cache entry; the table is addressed by the
            // column's Number.
            const int number = columnCache_[size_t(c)]->Number;
            CStringW text;
            source.GetCellText(number, text);
            table_->SetCellText(r, number, text);
        }
    }
    change.Finish();
    NoteChange(change.TypedRowCells(), change.TurnOf(cursor_.row));
    step->SetCount(bottom - top + 1);
    GetDocument()->GetUndoHistory().Add(std::move(step));
    GetDocument()->UpdateAfterChange(true);
    return true;
}

// The input is the given text or, when empty, the cursor cell's value; a protected row is refused
// before the action is called.
bool ODTView::ExecuteCellCommand(int kind, const CStringW& text) {
    CStringW input = text.HasText() ? text : cursor_.Value();
    if (table_->HasProtectedRowInRange(cursor_.row, cursor_.row)) {
        Report(kTextProtectedRows);
        return false;
    }
    OrvAction* logic = GetDocument()->GetAction();
    if (!logic) return false;
    CellCommandRequest request;
    request.commandId = kind;
    request.tableId = table_->GetUnitId();
    request.row = cursor_.row;
    request.column = cursor_.Column().Number;
    request.cellText = input;
    request.view = this;
    // The command reads what was typed into the row before; one that took
    // the cell's text as typed is typing too.
    TypedRowForChange(cursor_.row);
    if (!logic->ExecuteCellCommand(request)) return false;
    if (request.cellTyped)
        NoteChange({{request.column, input, false, CStringW()}},
                   request.turnMarks.empty() ? nullptr : &request.turnMarks);
    if (WindowTestoIns* editor = Editor(); editor && editor->GetView() == this) editor->Reset();
    if (request.resultRow >= 0 || request.targetColumn > 0) {
        // A move happens only when the action asks for one: resultRow 7 in a table whose last row
        // is 4 lands on 4; with after set, the cursor takes the column after the target unless the
        // target is the last column.
        const int row = std::clamp(request.resultRow >= 0 ? request.resultRow : cursor_.row, 0,
                                   std::max(LastRowIndex(), 0));
        int column = cursor_.column;
        int index = 0;
        // A column the view does not show keeps the cursor's column.
        if (request.targetColumn > 0 && columns_.FindColumnIndex(request.targetColumn, index))
            column = request.after && index < LastColumnIndex() ? index + 1 : index;
        GoToCell(row, column);
    }
    // The cursor is refreshed whether it moved or not.
    cursor_.Update();
    cursor_.Invalidate();
    GetDocument()->UpdateAfterChange(true);
    return true;
}

// The selection's sum

void ODTView::ShowSelectionSum() {
    // Only number and amount columns in the selection are summed; the setting can turn the sum
    // off.
    if (!CurrentProgramSettings().SumSelection || RowCount() == 0) return;
    const int firstColumn = std::max(selection_.GetTopLeft().column, 0);
    const int lastColumn = std::min(selection_.GetBottomRight().column, LastColumnIndex());
    std::vector<int> numbers;
    AmountFormat format(0, 0);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const FieldTypeInfo& type = columnCache_[size_t(c)]->Type;
        if (type.Type != FieldTypeInfo::kNumber && type.Type != FieldTypeInfo::kAmount) continue;
        numbers.push_back(columnCache_[size_t(c)]->Number);
        // The first such column gives the format, and a later one replaces it only with more
        // decimals: columns with 0, 2 and 1 decimals show the sum with 2.
        if (numbers.size() == 1 || type.Decimals > format.decimals) format = type.GetAmountFormat();
    }
    if (numbers.empty()) return;
    const int top = std::max(selection_.GetTopLeft().row, 0);
    const int bottom = std::min(selection_.GetBottomRight().row, LastRowIndex());
    const RigaList& rows = table_->GetRows();
    long long count = 0;
    AmountDecimal sum;
    AmountDecimal value;
    CStringW text;
    for (int r = top; r <= bottom; ++r) {
        const RowRecord* row = rows.RowAt(r);
        // Summing stops at the first missing row.
        if (!row) break;
        for (const int number : numbers) {
            // Every cell is counted, empty ones too: two numeric columns over three rows with one
            // empty cell give count 6 and a sum of 5 values.
            ++count;
            row->GetCellText(number, text);
            if (!text.HasText()) continue;
            sum += value.SetText(text);
        }
    }
    CStringW shown;
    RoundDecimalToText(sum, shown, format.decimals, format.roundingType, true);
    shown.InsertThousandsSeparators();
    CStringW status = LoadLangString(kTextCount);
    CStringW counted;
    // The count is capped at INT32_MAX for the int that SetInt takes.
    counted.SetInt(int(std::min<long long>(count, INT32_MAX)), true);
    status += counted;
    status += CStringW(u"  ");
    status += LoadLangString(kTextSum);
    status += shown;
    window_->ShowStatusText(status);
}
