// Next year's cash book and the openings taken over from last year's.
#include "accounting/ContCassa.h"

#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <memory>

namespace {

constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kPriorColumn = 1037;
constexpr int kDataPreparationText = 3132;
constexpr int kSameFileText = 5267;
constexpr int kIncompatibleText = 3067;
constexpr int kAccountNotFoundText = 5258;
constexpr int kUpdateOpeningsText = 5332;

// Reads the row's cell in whatever column the table uses as its key.
CStringW RowKey(const ODTabDati& table, const RowRecord& row) {
    return row.CellText(table.GetKeyColumn());
}

} // namespace

// On each row, the balance, opening and prior cells are cleared. Only a row with a key and a
// balance gets the balance back: as prior, and in Accounts also as opening. For example, a keyed
// account with balance 250 ends with prior 250 and opening 250, a category would get prior 250
// only, and an unkeyed row ends with all three empty.
void ContCassa::CarryBalancesForward(ODTabDati* table, bool alsoOpening) {
    if (!table) return;
    RigaList& rows = table->GetRows();
    ProgressScope progress(rows.GetCount(), kDataPreparationText);
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        // The balance is read before the loop below removes its column.
        const CStringW balance = row->CellText(kBalanceColumn);
        const bool keyed = RowKey(*table, *row).HasText();
        for (int column : {kBalanceColumn, kOpeningColumn, kPriorColumn})
            row->RemoveColumn(column);
        if (!keyed || !balance.HasText()) continue;
        row->SetCellText(kPriorColumn, balance);
        if (alsoOpening) row->SetCellText(kOpeningColumn, balance);
    }
    table->SetModified(true);
}

// The result is false only when there is no document. A failed creation counts as handled and
// returns true, and so does a created file of another kind, which is closed without saving.
bool ContCassa::CmdCreateNewYear() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    OrvCartella* created = document->CreateFileLikeThis();
    if (!created) return true;
    auto* next = dynamic_cast<ContCassa*>(created->GetAction());
    if (!next) {
        if (DocumentList* list = GetDocumentList()) list->Close(created, false);
        return true;
    }
    next->ClearLockOfNewFile();
    // The new file keeps one empty transaction row in place of last year's rows.
    if (next->transactions) {
        RigaList empty;
        empty.AppendEmpty();
        next->transactions->ReplaceAllRows(empty);
        next->transactions->SetModified(true);
    }
    next->ClearPeriodColumns();
    // Categories carry their balance into prior only; Accounts also carry it into opening.
    next->CarryBalancesForward(next->categories, false);
    next->CarryBalancesForward(next->accounts, true);
    // The new file records where last year's data came from, which CmdUpdateOpeningBalances can
    // later replace.
    next->properties.previousYearFile = document->GetFileName();
    next->properties.takeOverPreviousDescriptions = true;
    // RecheckAll rebuilds balances and totals from the new openings, since there are no
    // transactions left.
    next->RecheckAll();
    // Dates move on whether or not a window shows the file; only the
    // properties sheet needs one.
    next->MoveToNextYear();
    // The base data is written whether or not a window follows.
    created->WriteBaseData();
    if (!document->GetActiveWindow()) return true;
    next->ShowPropertiesDialog(nullptr);
    document->UpdateAfterChange();
    return true;
}

// The first pass clears prior on every row, and in Accounts the opening too, touching only rows
// that have an opening. The second pass copies each keyed previous balance into the row with the
// same key here, using the same split between Accounts and Categories as CarryBalancesForward. A
// null previous file leaves only the clearing. The progress count covers both passes.
void ContCassa::TakeOverPreviousYearBalances(ContCassa* previous, int tableId) {
    ODTabDati* table = GetAccountTable(tableId);
    ODTabDati* source = previous ? previous->GetAccountTable(tableId) : nullptr;
    if (!table) return;
    const bool alsoOpening = tableId == kAccountsId;
    ProgressScope progress(table->GetRowCount() + (source ? source->GetRowCount() : 0), kDataPreparationText);
    for (int i = 0; i < table->GetRowCount(); ++i) {
        StepProgress();
        if (RowRecord* row = table->GetRows().RowAt(i)) row->RemoveColumn(kPriorColumn);
        if (!alsoOpening) continue;
        CStringW opening;
        table->GetCellText(i, kOpeningColumn, opening);
        if (!opening.HasText()) continue;
        CStringW empty;
        table->SetCellText(i, kOpeningColumn, empty);
    }
    if (!source) return;
    MsgMgr* messages = GetMsgMgr();
    for (int i = 0; i < source->GetRowCount(); ++i) {
        StepProgress();
        const RowRecord* row = source->GetRows().RowAt(i);
        if (!row) continue;
        const CStringW key = RowKey(*source, *row);
        const CStringW balance = row->CellText(kBalanceColumn);
        if (!key.HasText() || !balance.HasText()) continue;
        int here = -1;
        // A key missing from this file is reported with the key, and that balance is skipped.
        if (!table->FindRowByKey(table->GetKeyColumn(), key, here)) {
            if (messages) messages->ReportValueInUnit(table->GetUnitRef(), key, kAccountNotFoundText);
            continue;
        }
        CStringW prior(balance);
        table->SetCellText(here, kPriorColumn, prior);
        if (!alsoOpening) continue;
        CStringW opening(balance);
        table->SetCellText(here, kOpeningColumn, opening);
    }
}

// The steps run in order: ask for last year's file (an empty answer cancels), open it, refuse this
// same file or a file of another kind, record an undo step, take over the balances for Accounts
// then Categories, close the file if it was opened only for this, then recalculate and check with
// messages. Every path after the document check returns true.
bool ContCassa::CmdUpdateOpeningBalances() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    MsgMgr* messages = GetMsgMgr();
    if (messages) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    CStringW path = AskPreviousYearFile();
    if (!path.HasText()) return true;
    // Backslashes become forward slashes before resolving, so dir\file and dir/file give the same
    // path.
    path.ReplaceChar(u'\\', u'/');
    const CStringW resolved = document->ResolvePath(path, false);
    DocumentList* list = GetDocumentList();
    if (!list) return true;
    bool wasOpen = false;
    // wasOpen records whether the file was already open, so CloseUnlessWasOpen leaves it open in
    // that case.
    OrvCartella* previous = list->OpenDocumentSimple(resolved, nullptr, wasOpen, false);
    if (!previous) return true;
    auto* last = dynamic_cast<ContCassa*>(previous->GetAction());
    // The same-file refusal is checked first; a file of another kind is refused only after that.
    const int refusal = previous == document ? kSameFileText : (!last ? kIncompatibleText : 0);
    if (refusal) {
        if (messages) messages->Report(refusal);
        list->CloseUnlessWasOpen(previous, wasOpen);
        return true;
    }
    // The period columns are cleared before the undo copies are taken, so the saved rows no longer
    // contain them.
    ClearPeriodColumns();
    StoriaUndo& history = document->GetUndoHistory();
    if (history.IsEnabled()) {
        // Categories and Accounts each get a saved copy of their rows and their modified flag,
        // chained into one step. Only the first copy also carries the properties, so one undo
        // restores both tables and the settings.
        const RigaList params = CopyVariousParams();
        std::unique_ptr<OperazioneUndo> step;
        for (ODTabDati* table : {categories, accounts}) {
            if (!table) continue;
            auto rows = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowListReplaced,
                                                         static_cast<OrvDataUnit*>(table));
            rows->GetSavedRows().Assign(table->GetRows());
            rows->SetUnitWasModified(table->IsModified());
            if (!step) {
                rows->SetSavedParams(params);
                step = std::move(rows);
            } else {
                step->Chain(std::move(rows));
            }
        }
        if (step) {
            step->SetName(kUpdateOpeningsText);
            // Openings and properties together: undone from any table.
            step->SetDocument(document);
            history.Add(std::move(step));
        }
    }
    // The path is stored as typed after the slash change, not in its resolved form.
    properties.previousYearFile = path;
    TakeOverPreviousYearBalances(last, kAccountsId);
    TakeOverPreviousYearBalances(last, kCategoriesId);
    list->CloseUnlessWasOpen(previous, wasOpen);
    // The totals are recalculated before the row checks, so the checks and their messages see the
    // new balances.
    RecalculateAccountTotals();
    CheckAccountRows(categories, true);
    CheckAccountRows(accounts, true);
    document->UpdateAfterChange();
    return true;
}
