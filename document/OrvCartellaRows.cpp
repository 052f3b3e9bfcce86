// Row operations with undo and the document-wide operations of OrvCartella.
#include "document/OrvCartella.h"

#include "core/LanguageModules.h"
#include "document/DocumentHost.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvDataView.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

namespace {

// Does nothing when no message manager is available.
void Report(const OrvDataUnit* unit, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportInUnit(unit, textId);
}

// Show mode of a document window opened beside the others.
constexpr int kShowNewWindow = 1;

} // namespace

// Ties the undo step to the table's active view when one exists, otherwise to the table as a data
// unit.
std::unique_ptr<OperazioneUndo> OrvCartella::MakeUndoStep(int kind, ODTabDati* table, int firstRow,
                                                          int count) {
    if (OrvDataView* view = GetActiveTableView(table))
        return std::make_unique<OperazioneUndo>(kind, view, firstRow, count);
    return std::make_unique<OperazioneUndo>(kind, static_cast<OrvDataUnit*>(table), firstRow, count);
}

// True means the table was refused and the message shown; a null table is not refused here, so
// callers test for null themselves.
bool OrvCartella::RefuseProtectedTable(const ODTabDati* table) {
    if (!table || !table->IsProtectedTable()) return false;
    Report(table, kProtectedTableMessage);
    return true;
}

// Appends when atRow is negative or past the end: with 5 rows and atRow 7, first becomes 5. Null
// source rows are skipped, so fewer rows than given may go in.
bool OrvCartella::InsertRows(ODTabDati* table, int undoTextId, bool recordUndo, const RigaList* rows,
                             int atRow) {
    if (!table || !rows || RefuseProtectedTable(table)) return false;
    const int first = atRow < 0 || atRow > table->GetRowCount() ? table->GetRowCount() : atRow;
    int at = first;
    {
        // The progress scope covers only the copy loop and closes before undo and notification.
        ProgressScope progress(rows->GetCount(), 0);
        for (int i = 0; i < rows->GetCount(); ++i) {
            StepProgress();
            const RowRecord* row = rows->RowAt(i);
            if (!row) continue;
            table->GetRows().InsertAt(at, *row, true);
            table->MarkKeyIndexDirty();
            // The logic object hears of each row at its final index as it goes in.
            if (logic_) logic_->RowInserted(table->GetUnitId(), at);
            ++at;
        }
    }
    const int inserted = at - first;
    // Nothing inserted: success without an undo step, modified flag or notification.
    if (inserted == 0) return true;
    if (recordUndo && undo_.IsEnabled()) {
        std::unique_ptr<OperazioneUndo> step =
            MakeUndoStep(OperazioneUndo::kRowsInserted, table, first, inserted - 1);
        step->SetName(undoTextId);
        undo_.Add(std::move(step));
    }
    table->SetModified(true);
    table->NotifyViews(kNotifyRowsInserted, first, inserted - 1);
    return true;
}

bool OrvCartella::DeleteRows(ODTabDati* table, bool recordUndo, int firstRow, int count) {
    if (!table || RefuseProtectedTable(table)) return false;
    const int rowCount = table->GetRowCount();
    if (firstRow < 0 || firstRow >= rowCount) return false;
    // A count of 0 or less deletes one row, and the range is clipped to the table: 10 rows,
    // firstRow 8, count 5 gives lastRow min(12, 9) = 9, so two rows go.
    const int lastRow = std::min(count <= 0 ? firstRow : firstRow + count - 1, rowCount - 1);
    // A single protected row in the range refuses the whole delete.
    if (table->HasProtectedRowInRange(firstRow, lastRow)) {
        Report(table, kProtectedRowsMessage);
        return false;
    }
    const int deleted = lastRow - firstRow + 1;
    ProgressScope progress(deleted, kDeleteRowsProgressText);
    std::unique_ptr<OperazioneUndo> step;
    if (recordUndo && undo_.IsEnabled()) {
        // The step starts with no rows; each deleted row is added to it with its index inside the
        // loop.
        step = MakeUndoStep(OperazioneUndo::kRowsDeleted, table, firstRow, 0);
        step->SetName(kDeleteRowsUndoText);
    }
    undo_.BeginEdit(table);
    for (int row = firstRow; row <= lastRow; ++row) {
        StepProgress();
        if (logic_) logic_->RowRemoving(table->GetUnitId(), row);
        // This reference stays valid only until RemoveRows below, so all saving happens inside the
        // loop.
        const RowRecord& record = *table->GetRows().RowAt(row);
        undo_.GetEditRows().Append(record, false);
        if (step) step->AddSavedRow(record, row);
    }
    // One move of the rows below, however many go.
    table->RemoveRows(firstRow, deleted);
    if (step) undo_.Add(std::move(step));
    // A table is never left without rows: deleting the last one leaves a single empty row, while
    // the notification still reports the deleted range.
    if (table->GetRowCount() == 0) table->AppendEmptyRow();
    table->SetModified(true);
    table->NotifyViews(kNotifyRowsDeleted, firstRow, deleted - 1);
    return true;
}

bool OrvCartella::ReplaceRow(ODTabDati* table, int row, const RowRecord& newRow) {
    if (!table || !table->GetRows().RowAt(row)) return false;
    const int tableId = table->GetUnitId();
    // The logic object sees a removal and then an insertion at the same index, as for a delete
    // followed by an insert.
    if (logic_) logic_->RowRemoving(tableId, row);
    const RowRecord& old = *table->GetRows().RowAt(row);
    // The step records the old row under its index so undo can put it back.
    std::unique_ptr<OperazioneUndo> step = MakeUndoStep(OperazioneUndo::kRowsChanged, table, -1, 0);
    step->SetName(kEditUndoText);
    step->AddSavedRow(old, row);
    undo_.Add(std::move(step));
    // The row stays the same row: it keeps its key whatever the new one carries.
    RowRecord replacement(newRow);
    replacement.SetRowKey(old.GetRowKey());
    table->ReplaceRowAt(row, replacement);
    table->SetModified(true);
    if (logic_) logic_->RowInserted(tableId, row);
    table->NotifyViews(kNotifyRowState, row, 1);
    return true;
}

// Document-wide operations

void OrvCartella::UpdateAfterChange(bool force) {
    // Recalculates only when the logic object finds itself dirty unless force is set, then tells
    // the document's views.
    if (logic_) logic_->RecalculateIfDirty(force);
    if (ViewList* views = GetViewList()) views->NotifyDocumentViews(this);
}

// Copies headings, nation, default style and hash method, then merges the other document's free
// texts by name and lets the kind's logic copy its own settings.
void OrvCartella::CopyPropertiesFrom(OrvCartella* other, int mode) {
    if (!other || other == this) return;
    const DocumentBaseData& theirs = other->baseData_;
    baseData_.Intestazione1 = theirs.Intestazione1;
    baseData_.Intestazione2 = theirs.Intestazione2;
    baseData_.NazioneNr = theirs.NazioneNr;
    baseData_.StileDefault = theirs.StileDefault;
    baseData_.hashMethod = theirs.hashMethod;
    // Free texts this document lacks join it under new item numbers; keys
    // and values share their numbers, so the next number is free in both.
    int next = std::max(baseData_.ccVarLibereChiave.MaxKey(), baseData_.ccVarLibereValore.MaxKey()) + 1;
    // NextKey(0) yields the first key and a key of 0 or less ends the walk.
    for (int key = theirs.ccVarLibereChiave.NextKey(0); key > 0;
         key = theirs.ccVarLibereChiave.NextKey(key)) {
        CStringW name;
        theirs.ccVarLibereChiave.GetText(key, name);
        // Empty names and names already present here are skipped without using up a number.
        if (!name.HasText() || baseData_.ccVarLibereChiave.FindKeyByValue(name) > 0) continue;
        // Stops copying once the next number is no longer a valid field key.
        if (!ContCampo::IsValidFieldKey(next)) break;
        CStringW value;
        theirs.ccVarLibereValore.GetText(key, value);
        baseData_.ccVarLibereChiave.SetText(next, name);
        // An empty value adds only the name.
        if (value.HasText()) baseData_.ccVarLibereValore.SetText(next, value);
        ++next;
    }
    if (logic_) logic_->CopySettingsFrom(other, mode);
}

bool OrvCartella::CopyTablesFrom(OrvCartella* source, int mode) {
    if (!source || source == this) return false;
    // A failed commit of the memorized-text table stops the copy before any table is touched.
    if (!CommitMemorizedTextTable()) return false;
    ProgressScope progress(10, 0);
    for (const auto& unit : units_) {
        // Protected tables and the parameter table, matched by pointer and by number, are never
        // overwritten from the source.
        if (unit->IsProtectedTable() || unit.get() == parameterTable_ ||
            unit->GetUnitId() == OrvDataUnit::kParameterTableId)
            continue;
        const OrvDataUnit* theirs = source->FindUnit(unit->GetUnitId());
        if (!theirs) continue;
        // Units that import themselves use ImportFrom; other tables merge the source's structure;
        // any other unit is left as it is.
        if (unit->IsOwnImport())
            unit->ImportFrom(*theirs, mode);
        else if (ODTabDati* table = dynamic_cast<ODTabDati*>(unit.get()))
            table->MergeStructureFrom(*theirs, mode);
    }
    return true;
}

void OrvCartella::CopyUnitsFrom(OrvCartella* source) {
    if (!source || source == this) return;
    // Only units present in both documents under the same number are copied; the base CopyFrom
    // takes just the property bag.
    for (const auto& unit : units_)
        if (const OrvDataUnit* theirs = source->FindUnit(unit->GetUnitId())) unit->CopyFrom(*theirs);
}

// The new document takes this one's properties and units before its window opens; null when the
// host makes no document.
OrvCartella* OrvCartella::CreateFileLikeThis() {
    NewFileDescriptor descriptor;
    descriptor.InitFromDocument(this);
    DocumentHost& host = GetDocumentHost();
    OrvCartella* document = host.NewDocument(descriptor, false);
    if (!document) return nullptr;
    document->CopyPropertiesFrom(this, 0);
    document->CopyUnitsFrom(this);
    host.OpenDocumentWindow(document, kShowNewWindow);
    return document;
}

bool OrvCartella::SetupNewDocument() {
    if (const LanguageModules* modules = GetLanguageModules()) {
        // The creation language is resolved and becomes both the current and creation language
        // before any table is made, so the parameter table's headers use it.
        const int language = modules->ResolveLanguage(baseData_.LangID_creazione);
        baseData_.LangID_current = language;
        baseData_.LangID_creazione = language;
    }
    EnsureParameterTable();
    // False without a logic object, since the kind's tables cannot be made.
    return logic_ ? logic_->CreateTables() : false;
}

bool OrvCartella::ResetAsNewFile() {
    // The number is taken first, so a failure leaves name, flags and base data unchanged.
    const int number = GetDocumentHost().TakeNewFileNumber();
    if (number <= 0) return false;
    fileName_ = CStringW();
    readOnly_ = false;
    converted_ = false;
    baseData_.newFileNumber = number;
    // Windows are told to redraw their caption, which now depends on the new file number instead
    // of a name.
    if (WindowList* windows = GetWindowList()) windows->NotifyDocumentWindows(this, kWindowCaption, 0, 0);
    return true;
}

ODTabDati* OrvCartella::CreateDerivedTable(int newId, int sourceId) {
    return GetDocumentHost().CreateDerivedTable(*this, newId, sourceId);
}

bool OrvCartella::CommitMemorizedTextTable() {
    return GetDocumentHost().CommitMemorizedTextTable(*this);
}
