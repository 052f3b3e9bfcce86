// Balances by period and the journal: the period columns of Accounts and
// Categories, their headers, and the table of the transactions of a period.

#include "accounting/ContBase.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContCassa.h"
#include "document/DataUnitPosition.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/WindowList.h"

#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"

namespace {

// Journal rows are kept or dropped by the text in this column.
constexpr int kDateColumn = 1010;
// The five period columns are cleared, headed and tagged together through `kPeriodColumns`.
constexpr int kPeriodBeginColumn = 1030;
constexpr int kPeriodDebitColumn = 1031;
constexpr int kPeriodCreditColumn = 1032;
constexpr int kPeriodEndColumn = 1033;
constexpr int kPeriodTotalColumn = 1034;
constexpr int kPeriodColumns[] = {kPeriodBeginColumn, kPeriodDebitColumn, kPeriodCreditColumn,
                                  kPeriodEndColumn, kPeriodTotalColumn};

// Texts.
constexpr int kDataPreparationText = 3132; // "Data preparation"
// These text ids are resolved through the document's language texts.
constexpr int kJournalText = 5204;         // "Journal"
constexpr int kNoneText = 5215;            // "None"

// Choice-list keys.
constexpr int kChoiceKey = 1;
// A choice stores the column number under key 1 and the shown text under keys 3 and 4. The "None"
// entry has no key 1.
constexpr int kChoiceText = 3;
constexpr int kChoiceSortText = 4;

// Removes the period cells from every row; the table is marked modified
// only when a cell went, so clearing a clean file leaves it unmodified.
void RemovePeriodCells(ODTabDati& table) {
    RigaList& rows = table.GetRows();
    bool changed = false;
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        for (int column : kPeriodColumns) {
            // Only a cell with text counts as a change.
            if (!row->CellText(column).HasText()) continue;
            row->RemoveColumn(column);
            changed = true;
        }
    }
    if (changed) table.SetModified(true);
    // Views are told to redraw even when nothing changed.
    table.NotifyViews(kNotifyWholeTable, 0, 0);
}

// An empty date stays empty; any other date gets the locale's full-year format.
CStringW FullYearDate(const CStringW& date) {
    CStringW text(date);
    if (text.HasText()) text.FormatLocaleDateFullYear();
    return text;
}

} // namespace

// 5012.
bool ContBase::CmdCalculateBalanceByPeriod() {
    // Needs an active window. The dialog edits a copy, so a cancel returns false and leaves the
    // stored options as they were.
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    ContiPerPeriodo_Parametri edited(properties.balanceByPeriodOptions);
    edited.period.InitFromTable(properties, transactions);
    if (!GetAccountingSheets().EditBalanceByPeriodOptions(*this, edited)) return false;

    ContiPerPeriodo_Parametri& stored = properties.balanceByPeriodOptions;
    // Only a change of period marks the document modified; the table id and start page do not.
    if (edited.period.NotEquals(stored.period)) document->SetModified(true);
    // Double entry has no table choice: its stored id stays as it was.
    if (IsCashBookFamily()) stored.tableId = edited.tableId;
    // The stored period is set before the balances are calculated and the period table is created
    // from it.
    stored.period = edited.period;
    stored.SetStartPage(edited.GetStartPage());
    CalculatePeriodBalances(stored.period, true);
    CreatePeriodTable(stored);
    return true;
}

// 5017.
bool ContBase::CmdJournalByPeriod() {
    // The period is stored before the journal is built, because `BuildJournalTable` reads
    // `properties.journalPeriod`.
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    DatiSelezionaPeriodo edited(properties.journalPeriod);
    edited.InitFromTable(properties, transactions);
    if (!GetAccountingSheets().EditJournalOptions(*this, edited)) return false;
    if (edited.NotEquals(properties.journalPeriod)) document->SetModified(true);
    properties.journalPeriod = edited;

    // Passing true lets a cash book recompute its running balances before they are copied.
    ODTabDati* journal = BuildJournalTable(true);
    if (!journal) return false;
    journal->SetShown(true);
    OrvDataWindow* window = document->GetActiveWindow();
    if (!window) return false;
    DataUnitPosition position;
    position.unitId = journal->GetUnitId();
    window->OpenDataUnit(position);
    if (OrvDataView* view = window->GetCurrentView()) view->RecalcAllRowHeights();
    // Document windows are notified only when a window list exists.
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    return true;
}

// Does nothing in ContBase. `CalculatePeriodBalances` calls it after the begin balances and before
// the end balances.
void ContBase::PostPeriodTransactions(const DatiSelezionaPeriodo& /*period*/, bool /*withMessages*/) {}

// Order matters: clear the old cells, rebuild key indexes, set the begin balances, post
// transactions, then compute the end balances and headers.
void ContBase::CalculatePeriodBalances(const DatiSelezionaPeriodo& period, bool withMessages) {
    ClearPeriodColumns();
    RebuildKeyIndexes(true);
    InitPeriodBegin();
    PostPeriodTransactions(period, withMessages);
    FinishPeriodBalances(period);
}

// End balances are computed before the headers and the period are stored in each table.
void ContBase::FinishPeriodBalances(const DatiSelezionaPeriodo& period) {
    ComputePeriodEnd();
    for (ODTabDati* table : {accounts, categories}) {
        if (!table) continue;
        SetPeriodColumnHeaders(table, period);
        period.StoreInUnit(table);
    }
}

// A default-constructed period is stored and used for the headers of each table that exists.
void ContBase::ClearPeriodColumns() {
    const DatiSelezionaPeriodo noPeriod;
    for (ODTabDati* table : {accounts, categories}) {
        if (!table) continue;
        RemovePeriodCells(*table);
        noPeriod.StoreInUnit(table);
        SetPeriodColumnHeaders(table, noPeriod);
    }
}

// A null table is ignored. Debit and credit share the period text, while end and total share the
// full-year end date.
void SetPeriodColumnHeaders(ODTabDati* table, const DatiSelezionaPeriodo& period) {
    if (!table) return;
    // Every text stays empty for a period that is off, whatever dates it keeps.
    const CStringW begin = period.GetPeriodBegin();
    const CStringW end = period.GetPeriodEnd();
    const CStringW beginText = FullYearDate(begin);
    const CStringW endText = FullYearDate(end);
    const CStringW periodText = period.GetPeriodText();
    const CStringW name = period.GetPeriodName();
    const CStringW months = period.periodOn ? period.GetFrequencyText() : CStringW();

    TipoVisteList& views = table->GetViews();
    views.SetColumnHeader2(kPeriodBeginColumn, beginText);
    views.SetColumnHeader2(kPeriodDebitColumn, periodText);
    views.SetColumnHeader2(kPeriodCreditColumn, periodText);
    views.SetColumnHeader2(kPeriodEndColumn, endText);
    views.SetColumnHeader2(kPeriodTotalColumn, endText);
    for (int column : kPeriodColumns) {
        views.SetColumnAttributeInAll(column, ColumnRecord::kPeriod, name);
        views.SetColumnAttributeInAll(column, ColumnRecord::kPeriodBegin, begin);
        views.SetColumnAttributeInAll(column, ColumnRecord::kPeriodEnd, end);
        views.SetColumnAttributeInAll(column, ColumnRecord::kPeriodFreq, months);
    }
}

ODTabDati* ContBase::BuildJournalTable(bool recalculateFirst) {
    OrvCartella* document = GetDocument();
    // Returns null without a document or transactions table.
    if (!document || !transactions) return nullptr;
    // With manual recalculation a cash book's running balances may be stale:
    // the journal copies them only after they are computed anew.
    if (ContCassa* cashBook = recalculateFirst ? AsContCassa() : nullptr)
        cashBook->RecalculateRunningBalance(false);

    ODTabDati* journal = document->CreateDerivedTable(kJournalTableId, kTransactionsId);
    if (!journal) return nullptr;
    journal->SetDerived(kTransactionsId);
    journal->SetNamesFromString(kJournalText);

    const DatiSelezionaPeriodo& period = properties.journalPeriod;
    const RigaList& source = transactions->GetRows();
    RigaList& rows = journal->GetRows();
    {
        // The progress scope ends before sorting. The indicator advances one step per source row
        // when there is one.
        ProgressScope progress(source.GetCount(), kDataPreparationText);
        ProgressIndicator* indicator = GetProgressIndicator();
        for (int i = 0; i < source.GetCount(); ++i) {
            if (indicator) indicator->Step(1);
            const RowRecord* row = source.RowAt(i);
            // Rows whose date the period contains are copied in source order.
            if (row && period.Contains(row->CellText(kDateColumn))) rows.Append(*row, true);
        }
    }
    // An empty journal gets one blank row.
    if (rows.IsEmpty()) rows.Append(RowRecord(), true);
    journal->MarkKeyIndexDirty();

    // Sorts only when a date column is chosen, using it as the single key.
    if (period.dateColumn > 0) {
        StruCampiChiaviSort keys;
        keys.key[0] = period.dateColumn;
        journal->Sort(keys);
    }
    period.StoreInUnit(journal);
    journal->SetDisplayOrder(kJournalTableOrder);
    journal->NotifyViews(kNotifyWholeTable, 0, 0);
    return journal;
}

void BuildDateColumnChoices(const ODTabDati* table, ListaContCampo& choices) {
    // The "None" choice is always added first; without a document its text is empty.
    const OrvCartella* document = table ? table->GetDocument() : nullptr;
    ContCampo none;
    const CStringW noneText = document ? document->GetLangText(kNoneText) : CStringW();
    none.SetText(kChoiceText, noneText);
    none.SetText(kChoiceSortText, noneText);
    choices.Add(none);
    if (!table) return;

    const ColonnaList& columns = table->GetBaseColumns();
    ColumnRecord column;
    // Walks the columns until `GetColumnAt` fails and keeps only date columns. The text is the
    // name, then " \t", then the description or, when it is empty, header 1.
    for (int i = 0; columns.GetColumnAt(i, column); ++i) {
        if (column.Type.Type != FieldTypeInfo::kDate) continue;
        CStringW text = column.GetName();
        text += CStringW(u" \t");
        text += column.GetDescription().HasText() ? column.GetDescription() : column.GetHeader1();
        CStringW key;
        key.SetInt(column.Number, false);
        ContCampo choice;
        choice.SetText(kChoiceKey, key);
        choice.SetText(kChoiceText, text);
        choice.SetText(kChoiceSortText, text);
        choices.Add(choice);
    }
}
