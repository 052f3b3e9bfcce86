// The grid's cell clipboard commands: Copy marks the block and makes it the
// program's copy source, Cut (also Ctrl+Delete and Delete) puts the cells on
// the clipboard and empties them, Paste tiles a pending copy over the
// selection or reads the clipboard's text at the cursor. Clipboard text is
// the rows text format with a TAB: every cell quoted as a field, so cells
// holding tabs, quotes or line breaks read back as they were.
#include "grid/ODTView.h"

#include "core/ListNode.h"
#include "core/ListaContCampo.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "platform/GridHost.h"
#include "services/ClipboardTexts.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A pasted cell in stored form. Text keeps its tabs and line breaks (they
// came through the clipboard quoted); other control characters go, as when
// typed.
void ToStoredForm(const FieldTypeInfo& type, CStringW& cell) {
    if (type.Type != FieldTypeInfo::kString || (cell.HasText() && cell.GetAt(0) == u'=')) {
        type.ParseInput(cell);
        return;
    }
    std::u16string kept;
    for (const char16_t ch : cell.Characters())
        if (ch >= 32 || ch == u'\t' || ch == u'\r' || ch == u'\n') kept.push_back(ch);
    cell.SetText(kept.data(), unsigned(kept.size()));
}

} // namespace

void ODTView::RegisterClipboardCommands() {
    commands_.SetHandler(kCmdCopy, [this] { CmdCopy(); });
    for (const int id : {kCmdCut, kCmdCutKey, kCmdDeleteKey})
        commands_.SetHandler(id, [this] { CutCells(); });
    commands_.SetHandler(kCmdPaste, [this] { CmdPaste(); });
    commands_.SetEnabler(kCmdPaste,
                         [](CommandState& state) { state.enabled = GetCopySource() || HasClipboardText(); });
}

void ODTView::StartClipboardPut() {
    if (!CmdKeyEsc()) ClearClipboard();
}

void ODTView::PutOnClipboard(const ZonaCopia& zone) {
    CStringW text;
    if (zone.GetText(text)) SetClipboardText(text);
    CStringW html;
    if (zone.GetHtml(html)) SetClipboardHtml(html);
}

bool ODTView::CmdCopy() {
    if (RowCount() == 0 || ColumnCount() == 0) return false;
    StartClipboardPut();
    copyZone_.AssignFrom(selection_);
    SetCopySource(&copyZone_);
    copyZone_.Show();
    PutOnClipboard(copyZone_);
    return true;
}

bool ODTView::CutCells() {
    const int top = std::max(selection_.GetTopLeft().row, 0);
    const int bottom = std::min(selection_.GetBottomRight().row, LastRowIndex());
    if (bottom < top || ColumnCount() == 0) return false;
    if (table_->HasProtectedRowInRange(top, bottom)) {
        ReportInTable(kTextProtectedRows);
        return false;
    }
    StartClipboardPut();
    {
        // A copy of the block for the clipboard only: no marquee, no source.
        ZonaCopia zone(*this);
        zone.AssignFrom(selection_);
        PutOnClipboard(zone);
    }
    const int left = std::max(selection_.GetTopLeft().column, 0);
    const int right = std::min(selection_.GetBottomRight().column, LastColumnIndex());
    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    // However many of its rows report, one box after the change.
    const MsgMgr::DialogBatchScope oneBox(GetMsgMgr(), CStringW(), kTextChangeMessagesSummary);
    ProgressScope progress(bottom - top + 1, kTextPreparing);
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) step = MakeRowsChangedStep(top, bottom, kTextCut);
    ODTabDati::CellChange change(*table_, TypedRowForChange(cursor_.row));
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (columns_.IsColumnProtectedAt(c)) continue;
            CStringW empty;
            SetCellTextAt(r, c, empty);
        }
        StepProgress();
    }
    change.Finish();
    NoteChange(change.TypedRowCells(), change.TurnOf(cursor_.row));
    table_->NotifyViews(kNotifyRowState, top, bottom - top + 1);
    if (step) history.Add(std::move(step));
    table_->SetModified(true);
    document->UpdateAfterChange(true);
    return true;
}

bool ODTView::CmdPaste() {
    return GetCopySource() ? PasteFromCopySource() : PasteClipboardText();
}

bool ODTView::PasteFromCopySource() {
    SorgenteCopy* source = GetCopySource();
    if (!source || RowCount() == 0 || ColumnCount() == 0) return false;
    const int width = source->ColumnCount();
    const int height = source->RowCount();
    ZonaSelezione destination(selection_);
    if (!destination.FitToSource(height, width)) {
        ReportInTable(kTextAreasDontMatch);
        return false;
    }
    const Posizione topLeft = destination.GetTopLeft();
    const Posizione bottomRight = destination.GetBottomRight();
    if (table_->HasProtectedRowInRange(topLeft.row, bottomRight.row)) {
        ReportInTable(kTextProtectedRows);
        return false;
    }
    // The whole block is read before any cell is written: source and
    // destination may overlap in one table.
    std::vector<CStringW> block(size_t(width) * size_t(height));
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            source->GetCellText(i, j, block[size_t(i) * size_t(width) + size_t(j)]);

    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    // However many of its rows report, one box after the change.
    const MsgMgr::DialogBatchScope oneBox(GetMsgMgr(), CStringW(), kTextChangeMessagesSummary);
    ProgressScope progress(bottomRight.row - topLeft.row + 1, kTextPreparing);
    if (history.IsEnabled()) history.Add(MakeRowsChangedStep(topLeft.row, bottomRight.row, kTextPaste));
    // The views hear of the block once, not of every cell.
    const bool notify = table_->IsNotifyViews();
    table_->SetNotifyViews(false);
    ODTabDati::CellChange change(*table_, TypedRowForChange(cursor_.row));
    for (int r = topLeft.row; r <= bottomRight.row; ++r) {
        const int i = (r - topLeft.row) % height;
        for (int c = topLeft.column; c <= bottomRight.column; ++c) {
            if (columns_.IsColumnProtectedAt(c)) continue;
            CStringW text = block[size_t(i) * size_t(width) + size_t((c - topLeft.column) % width)];
            SetCellTextAt(r, c, text);
        }
        StepProgress();
    }
    change.Finish();
    NoteChange(change.TypedRowCells(), change.TurnOf(cursor_.row));
    table_->SetNotifyViews(notify);
    table_->NotifyViews(kNotifyRowState, topLeft.row, bottomRight.row - topLeft.row + 1);
    const ZonaSelezione before(selection_);
    selection_.Set(destination.GetAnchor(), false, false);
    selection_.SetEnd(destination.GetEnd());
    selection_.RedrawChange(before);
    document->UpdateAfterChange(true);
    return true;
}

bool ODTView::PasteClipboardText() {
    const CStringW text = GetClipboardText();
    if (!text.HasText() || RowCount() == 0 || ColumnCount() == 0) return false;
    ListaContCampo lines;
    std::vector<int> fields;
    lines.ParseLines(text, u'\t', true, ContCampo::kQuoteAtFieldStart, &fields);
    if (fields.empty()) return false;
    const int height = int(fields.size());
    const int width = *std::max_element(fields.begin(), fields.end());
    const int top = std::max(cursor_.row, 0);
    const int left = std::max(cursor_.column, 0);
    if (height > RowCount() - top || width > ColumnCount() - left) {
        ReportInTable(kTextBeyondLimits);
        return false;
    }
    const int bottom = top + height - 1;
    if (table_->HasProtectedRowInRange(top, bottom)) {
        ReportInTable(kTextProtectedRows);
        return false;
    }
    const ZonaSelezione before(selection_);
    selection_.Set(Posizione(top, left), false, false);
    selection_.SetEnd(Posizione(bottom, left + width - 1));
    selection_.RedrawChange(before);

    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    // However many of its rows report, one box after the change.
    const MsgMgr::DialogBatchScope oneBox(GetMsgMgr(), CStringW(), kTextChangeMessagesSummary);
    if (history.IsEnabled()) history.Add(MakeRowsChangedStep(top, bottom, kTextPaste));
    ProgressScope progress(height, kTextPreparing);
    // A last line without line end keeps an empty last field to itself.
    const std::u16string_view units = text.Characters();
    const bool endsWithLine = !units.empty() && (units.back() == u'\n' || units.back() == u'\r');
    CStringW cell;
    const bool notify = table_->IsNotifyViews();
    table_->SetNotifyViews(false);
    ODTabDati::CellChange change(*table_, TypedRowForChange(cursor_.row));
    const ListNode* node = lines.GetFirstNode();
    for (int i = 0; i < height && node; ++i, node = node->GetNext()) {
        const ContCampo& line = *static_cast<const ContCampo*>(node->GetStorage());
        for (int j = 0; j < fields[size_t(i)]; ++j) {
            const int c = left + j;
            line.GetText(j + 1, cell);
            if (!cell.HasText() && i == height - 1 && j == fields[size_t(i)] - 1 && !endsWithLine) break;
            if (columns_.IsColumnProtectedAt(c)) continue;
            const ColumnRecord* column = ColumnAtIndex(c);
            if (!column) continue;
            ToStoredForm(column->Type, cell);
            SetCellTextAt(top + i, c, cell);
        }
        StepProgress();
    }
    change.Finish();
    NoteChange(change.TypedRowCells(), change.TurnOf(cursor_.row));
    table_->SetNotifyViews(notify);
    table_->NotifyViews(kNotifyRowState, top, height);
    document->UpdateAfterChange(true);
    return true;
}
