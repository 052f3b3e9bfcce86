// The grid's row commands of the Edit menu: insert, add (also Ctrl+Enter
// without asking), delete, copy and paste rows, duplicate, protect and
// unprotect, the page break, the memorized-text table and the jump to the
// row an extracted row came from. Each first drops a pending cell copy,
// refuses protected tables and rows with the table's message and records
// one named undo step.
#include "grid/ODTView.h"

#include "core/LangString.h"
#include "document/DerivedTables.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/PromptService.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "grid/GridDataWindow.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Help topics of the count box.
constexpr int kInsertHelpTopic = 2400;
constexpr int kAddHelpTopic = 2401;
constexpr int kDeleteHelpTopic = 2402;
constexpr int kProtectHelpTopic = 2403;
constexpr int kCopyHelpTopic = 2405;
// The column where the program marks rows of its own; a pasted copy is the user's.
constexpr int kSysCodColumn = 2;

// A count typed into the box: digits only (blanks around allowed); anything
// else is no count at all.
int ParseCount(const CStringW& text) {
    // Blanks are trimmed at both ends only: " 12 " gives 12, while "1 2", "1a", an empty text or
    // one of blanks gives 0. The value is checked against INT_MAX after each digit, so
    // "99999999999" gives 0 rather than overflowing.
    const std::u16string_view units = text.Characters();
    size_t begin = units.find_first_not_of(u' ');
    size_t end = units.find_last_not_of(u' ');
    if (begin == std::u16string_view::npos) return 0;
    long long value = 0;
    for (size_t i = begin; i <= end; ++i) {
        if (units[i] < u'0' || units[i] > u'9') return 0;
        value = value * 10 + (units[i] - u'0');
        if (value > INT_MAX) return 0;
    }
    return int(value);
}

} // namespace

// Add row takes its command text from the language string when that is not empty. Paste rows is
// enabled while the undo history's edit-row buffer holds rows. Page break is checked when the
// cursor's row has a break. Show source row needs a derived table and a cursor row with a source
// row.
void ODTView::RegisterRowCommands() {
    commands_.SetHandler(kCmdInsertRows, [this] { InsertOrAddRows(false, true); });
    commands_.SetHandler(kCmdAddRows, [this] { InsertOrAddRows(true, true); });
    commands_.SetHandler(kCmdAddRow, [this] { CmdKeyCtrlEnter(); });
    commands_.SetEnabler(kCmdAddRow, [](CommandState& state) {
        state.enabled = true;
        if (const CStringW text = LoadLangString(kTextAddRow); text.HasText()) state.SetText(text);
    });
    commands_.SetHandler(kCmdPasteRows, [this] { PasteRows(false); });
    commands_.SetEnabler(kCmdPasteRows, [this](CommandState& state) {
        state.enabled = !GetDocument()->GetUndoHistory().GetEditRows().IsEmpty();
    });
    commands_.SetHandler(kCmdCopyRows, [this] { CopyRowsToBuffer(); });
    commands_.SetHandler(kCmdDeleteRows, [this] { DeleteRowsAsked(); });
    commands_.SetHandler(kCmdDuplicateRows, [this] { DuplicateRows(); });
    commands_.SetHandler(kCmdProtectRows, [this] { SetRowsProtection(1); });
    commands_.SetHandler(kCmdUnprotectRows, [this] { SetRowsProtection(0); });
    commands_.SetHandler(kCmdPageBreak, [this] { TogglePageBreak(); });
    commands_.SetEnabler(kCmdPageBreak, [this](CommandState& state) {
        state.enabled = true;
        const RowRecord* row = table_->GetRows().RowAt(cursor_.row);
        state.checked = row && row->GetPageBreak();
    });
    commands_.SetHandler(kCmdMemorizedTextTable, [this] { CmdMemorizedTextTable(); });
    commands_.SetEnabler(kCmdMemorizedTextTable, [this](CommandState& state) {
        state.enabled = table_->GetSaveRows() && !table_->IsProtectedTable();
    });
    commands_.SetHandler(kCmdShowSourceRow, [this] { GoToOriginalRow(); });
    commands_.SetEnabler(kCmdShowSourceRow, [this](CommandState& state) {
        const RowRecord* row = table_->GetRows().RowAt(cursor_.row);
        state.enabled = table_->GetDerived() != 0 && row && row->GetSourceRow() >= 0;
    });
}

// firstRow is set to the selection's top row, at least 0, and the default count is the selection's
// height. maxRows 0 means the rows from firstRow to the table's end: 10 rows and firstRow 7 give
// 3. A whole-row selection returns its height without the box. Otherwise a cancel gives 0, and a
// typed 50 with maxRows 3 gives 3.
int ODTView::AskRowCount(int& firstRow, int titleId, int helpId, int maxRows) {
    firstRow = std::max(selection_.GetTopLeft().row, 0);
    const int count = selection_.GetBottomRight().row - firstRow + 1;
    if (maxRows == 0) {
        // No rows from the top of the selection on: nothing to count.
        maxRows = RowCount() - firstRow;
        if (maxRows <= 0) return 0;
    }
    if (selection_.WholeRows()) return count;
    CStringW typed;
    typed.SetInt(count, false);
    CStringW maximum;
    if (maxRows > 0) maximum.SetInt(maxRows, false);
    if (!GetPromptService().AskNumber(CStringW(), LoadLangString(titleId), CStringW(u"0"), maximum, helpId,
                                      typed))
        return 0;
    const int asked = ParseCount(typed);
    // The box's bounds hold whatever it was given back.
    return maxRows > 0 ? std::min(asked, maxRows) : asked;
}

// Without the box, the count is the whole-row selection's height, or 1. Added rows go below the
// selection's bottom row and inserted rows at its top row, clamped to 0..RowCount: with 5 rows and
// bottom row 4, adding puts the new rows at 5, the end. The undo step records the first row, count
// - 1 and the modified state from before the insertion.
bool ODTView::InsertOrAddRows(bool add, bool ask) {
    CmdKeyEsc();
    if (table_->IsProtectedTable()) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    int first = std::max(selection_.GetTopLeft().row, 0);
    int count = selection_.WholeRows() ? selection_.GetBottomRight().row - first + 1 : 1;
    if (ask)
        count = AskRowCount(first, add ? kTextRowsToAdd : kTextRowsToInsert,
                            add ? kAddHelpTopic : kInsertHelpTopic, kMaxRowsAdded);
    if (count <= 0) return false;
    const int at = std::clamp(add ? selection_.GetBottomRight().row + 1 : first, 0, RowCount());
    OrvCartella* document = GetDocument();
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsInserted, this, at, count - 1);
    step->SetName(kTextInsertRows);
    step->SetUnitWasModified(table_->IsModified());
    table_->InsertEmptyRows(at, count);
    document->GetUndoHistory().Add(std::move(step));
    document->UpdateAfterChange(true);
    return true;
}

// Adds one row below the selection without the box. The cursor moves only if the row count grew,
// to column 0 of the row after the old bottom: bottom row 3 puts it on row 4, clamped to the last
// row.
bool ODTView::CmdKeyCtrlEnter() {
    const int before = RowCount();
    const int bottom = selection_.GetBottomRight().row;
    InsertOrAddRows(true, false);
    if (RowCount() <= before) return false;
    GoToCell(std::clamp(bottom + 1, 0, LastRowIndex()), 0);
    return true;
}

// The box is bounded by the rows from the selection's top to the table's end. The document carries
// out the deletion, and the update after the change runs whether or not it deleted.
bool ODTView::DeleteRowsAsked() {
    CmdKeyEsc();
    if (table_->IsProtectedTable()) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    int first = 0;
    const int count = AskRowCount(first, kTextRowsToDelete, kDeleteHelpTopic, 0);
    if (count <= 0) return false;
    OrvCartella* document = GetDocument();
    const bool deleted = document->DeleteRows(table_, true, first, count);
    document->UpdateAfterChange(true);
    return deleted;
}

// Only reads the table, so there is no protection check. The last row is clamped to the table:
// first 8 and count 5 in a table of 10 rows copy rows 8 and 9. The rows go into the edit buffer
// that BeginEdit starts for this table, which is where Paste rows reads them.
bool ODTView::CopyRowsToBuffer() {
    CmdKeyEsc();
    int first = 0;
    const int count = AskRowCount(first, kTextRowsToCopy, kCopyHelpTopic, 0);
    if (count <= 0) return false;
    const int last = std::min(first + count - 1, LastRowIndex());
    ProgressScope progress(last - first + 1, kTextCopyRows);
    StoriaUndo& history = GetDocument()->GetUndoHistory();
    history.BeginEdit(table_);
    RigaList& buffer = history.GetEditRows();
    for (int r = first; r <= last; ++r) {
        buffer.Append(*table_->GetRows().RowAt(r), true);
        StepProgress();
    }
    return true;
}

bool ODTView::PasteRows(bool afterSelection) {
    CmdKeyEsc();
    if (table_->IsProtectedTable()) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    const RigaList& buffer = history.GetEditRows();
    if (buffer.IsEmpty()) return false;
    const int thisId = table_->GetUnitId();
    const int bufferId = history.GetEditUnitId();
    if (bufferId != thisId) {
        // Rows travel only between a table and its memorized-text table.
        constexpr int kMemorized = OrvDataUnit::kMemorizedTextTableId;
        const ODTabDati* memorized = document->GetTable(kMemorized);
        // With no memorized-text table, or one without a source table, linked is 0 and any paste
        // from another table is refused. If the memorized-text table is linked to unit 7, rows
        // pass only from 7 into it or from it into 7. A refused paste reports nothing.
        const int linked = memorized ? memorized->GetSourceTable() : 0;
        const bool allowed = linked != 0 && ((thisId == kMemorized && bufferId == linked) ||
                                             (bufferId == kMemorized && thisId == linked));
        if (!allowed) return false;
    }
    const int count = buffer.GetCount();
    // However many of its rows report, one box after the change.
    const MsgMgr::DialogBatchScope oneBox(GetMsgMgr(), CStringW(), kTextChangeMessagesSummary);
    ProgressScope progress(count, kTextRedoRows);
    const bool wasModified = table_->IsModified();
    // Below the selection's bottom row when afterSelection, else at its top row, clamped to
    // 0..RowCount.
    const int at = std::clamp(
        afterSelection ? selection_.GetBottomRight().row + 1 : selection_.GetTopLeft().row, 0, RowCount());
    // The copies are the user's rows: never protected, without the program's mark.
    RigaList copies;
    // The buffer is read through a const reference and its rows are copied, so the same rows can
    // be pasted again.
    copies.AppendAll(buffer, false);
    for (int i = 0; i < count; ++i) {
        RowRecord* row = copies.RowAt(i);
        row->SetProtection(RowRecord::kNotProtected);
        row->SetCellText(kSysCodColumn, CStringW());
    }
    // View notifications are held off during the insertion and the logic's per-row calls. They are
    // then restored to their earlier setting, and one kNotifyRowsInserted is sent for the whole
    // block.
    const bool notify = table_->IsNotifyViews();
    table_->SetNotifyViews(false);
    // One move of the rows below, however many are pasted.
    table_->InsertRows(at, copies);
    if (OrvAction* logic = document->GetAction()) {
        // The logic hears of each row from the last pasted to the first; progress moves only when
        // there is a logic object.
        for (int i = count - 1; i >= 0; --i) {
            logic->RowInserted(thisId, at + i);
            StepProgress();
        }
    }
    table_->SetNotifyViews(notify);
    table_->NotifyViews(kNotifyRowsInserted, at, count);
    // The step covers rows at to at + count - 1, with the modified state taken before the
    // insertion.
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsInserted, this, at, count - 1);
    step->SetName(kTextPasteRows);
    step->SetUnitWasModified(wasModified);
    history.Add(std::move(step));
    document->UpdateAfterChange(true);
    return true;
}

// Duplicating copies the selection's rows, clamped to the table, and then pastes them below the
// selection. The progress scope closes before PasteRows opens its own. The step is renamed only
// when a new one is on top of the history, so a refused paste renames nothing.
bool ODTView::DuplicateRows() {
    CmdKeyEsc();
    if (table_->IsProtectedTable()) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    const int first = std::max(selection_.GetTopLeft().row, 0);
    const int last = std::min(selection_.GetBottomRight().row, LastRowIndex());
    if (last < first) return false;
    StoriaUndo& history = GetDocument()->GetUndoHistory();
    {
        ProgressScope progress(last - first + 1, kTextCopyRows);
        history.BeginEdit(table_);
        RigaList& buffer = history.GetEditRows();
        for (int r = first; r <= last; ++r) {
            buffer.Append(*table_->GetRows().RowAt(r), true);
            StepProgress();
        }
    }
    const OperazioneUndo* before = history.TopUndo();
    if (!PasteRows(true)) return false;
    if (OperazioneUndo* step = history.TopUndo(); step && step != before) step->SetName(kTextDuplicate);
    return true;
}

// Saves each row the table has from first, at least 0, to last, together with its index, as the
// state before the change.
std::unique_ptr<OperazioneUndo> ODTView::MakeRowsChangedStep(int first, int last, int textId) {
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, first, 0);
    step->SetName(textId);
    step->SetUnitWasModified(table_->IsModified());
    for (int r = std::max(first, 0); r <= last; ++r)
        if (const RowRecord* row = table_->GetRows().RowAt(r)) step->AddSavedRow(*row, r);
    return step;
}

// Unprotecting is refused as a whole, before anything changes, when any row of the range is
// locked. Only rows in the from state move to the to state, so protecting leaves locked rows
// locked. Rows are saved to the step only while the history is enabled. The step is added even
// when no row changed, but the table is marked modified only when one did.
bool ODTView::SetRowsProtection(int protect) {
    CmdKeyEsc();
    int first = 0;
    const int count =
        AskRowCount(first, protect ? kTextRowsToProtect : kTextRowsToUnprotect, kProtectHelpTopic, 0);
    if (count <= 0) return false;
    const int last = std::min(first + count - 1, LastRowIndex());
    RigaList& rows = table_->GetRows();
    if (!protect) {
        for (int r = first; r <= last; ++r) {
            if (rows.RowAt(r)->GetProtection() != RowRecord::kLocked) continue;
            ReportInTable(kTextLockedRows);
            return false;
        }
    }
    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, first, 0);
    step->SetName(protect ? kTextProtectRows : kTextUnprotectRows);
    step->SetUnitWasModified(table_->IsModified());
    const int from = protect ? RowRecord::kNotProtected : RowRecord::kProtected;
    const int to = protect ? RowRecord::kProtected : RowRecord::kNotProtected;
    bool changed = false;
    {
        ProgressScope progress(last - first + 1, kTextPreparing);
        for (int r = first; r <= last; ++r) {
            RowRecord* row = rows.RowAt(r);
            StepProgress();
            if (row->GetProtection() != from) continue;
            if (history.IsEnabled()) step->AddSavedRow(*row, r);
            row->SetProtection(to);
            changed = true;
        }
    }
    if (changed) table_->SetModified(true);
    history.Add(std::move(step));
    table_->NotifyViews(kNotifyRowState, first, last - first + 1);
    return true;
}

// The step is made before the flip, so it saves the row's old break.
bool ODTView::TogglePageBreak() {
    CmdKeyEsc();
    RowRecord* row = table_->GetRows().RowAt(cursor_.row);
    if (row) {
        GetDocument()->GetUndoHistory().Add(MakeRowsChangedStep(cursor_.row, cursor_.row, kTextPageBreak));
        row->SetPageBreak(!row->GetPageBreak());
        table_->NotifyViews(kNotifyRowState, cursor_.row, 1);
    }
    table_->SetModified(true);
    return row != nullptr;
}

// Opens the memorized-text table for this table's unit, then the window shows that table; if
// either step fails, the result is false.
bool ODTView::CmdMemorizedTextTable() {
    CmdKeyEsc();
    if (!OpenMemorizedTextTable(*GetDocument(), table_->GetUnitId())) return false;
    DataUnitPosition position;
    position.unitId = OrvDataUnit::kMemorizedTextTableId;
    return window_->OpenDataUnit(position);
}

// The unit opened is the one GetDerived names, at the row's source row index.
bool ODTView::GoToOriginalRow() {
    CmdKeyEsc();
    const RowRecord* row = table_->GetRows().RowAt(cursor_.row);
    if (table_->GetDerived() == 0 || !row || row->GetSourceRow() < 0) return false;
    DataUnitPosition position;
    position.unitId = table_->GetDerived();
    position.row = row->GetSourceRow();
    return window_->OpenDataUnit(position);
}
