// The commands that ContBase carries out itself (sort by date, VAT report,
// recurring transactions) and the table helpers of the account cards and the
// balances by period.

#include "accounting/ContBase.h"

#include "accounting/TipoMovCassa.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/VatReportLauncher.h"
#include "core/AmountDecimal.h"
#include "core/StruCampiChiaviSort.h"
#include "document/DataUnitPosition.h"
#include "document/DerivedTables.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "services/CmdExecute_param.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <memory>

namespace {

// Columns.
constexpr int kSysCodColumn = 2;
constexpr int kDateColumn = 1010;
constexpr int kDescriptionColumn = 1012;
constexpr int kOpeningColumn = 1024;
constexpr int kPeriodBeginColumn = 1030;
constexpr int kPeriodDebitColumn = 1031;
constexpr int kPeriodCreditColumn = 1032;
constexpr int kPeriodEndColumn = 1033;
constexpr int kPeriodTotalColumn = 1034;

// Texts.
constexpr int kSortRowsText = 3321;          // "Sort rows"
constexpr int kRecalculationText = 3130;     // "Recalculation in progress"
constexpr int kAccountsPeriodsText = 5180;   // "AccountsPeriods;Accounts periods"
constexpr int kCategoriesPeriodsText = 5181; // "CategoriesPeriods;Categories periods"
constexpr int kInitialBalanceText = 5209;    // "Initial balance"
constexpr int kTotalTransactionsText = 5210; // "Total transactions"
constexpr int kCarryForwardText = 5211;      // "Carry forward"

// Opens the given unit and view in the active window. When no window is active, it does nothing.
void ShowInActiveWindow(OrvCartella& document, int unitId, int viewNumber) {
    OrvDataWindow* window = document.GetActiveWindow();
    if (!window) return;
    DataUnitPosition position;
    position.unitId = unitId;
    position.viewIndex = viewNumber;
    window->OpenDataUnit(position);
}

// A missing table counts as zero rows, so progress totals can add up tables that may be absent.
int CountRows(const ODTabDati* table) {
    return table ? table->GetRowCount() : 0;
}

} // namespace

// 5002: empty rows sort to the top and are dropped, one row always stays.
bool ContBase::CmdSortTransactionsByDate() {
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return false;

    // The undo step saves all rows before the sort, so undo brings back the original order and any
    // empty rows the sort removes.
    StoriaUndo& history = document->GetUndoHistory();
    if (history.IsEnabled()) {
        auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsReordered,
                                                     static_cast<OrvDataUnit*>(transactions));
        step->SetName(kSortRowsText);
        step->GetSavedRows().Assign(transactions->GetRows());
        history.Add(std::move(step));
    }

    StruCampiChiaviSort keys;
    keys.key[0] = kDateColumn;
    transactions->Sort(keys);
    // Empty rows sort to the top and are removed from there while at least two rows remain. For
    // example, four empty rows lose three, and one row is left.
    while (transactions->GetRowCount() >= 2 && transactions->GetRows().RowAt(0)->IsEmpty())
        transactions->RemoveRowAt(0);

    // Views are told the whole table changed, because every row may have moved.
    transactions->NotifyViews(kNotifyWholeTable, 0, 0);
    document->UpdateAfterChange(true);
    return true;
}

// 5004: the report itself belongs to the reports layer.
bool ContBase::CmdVATSalesTaxReport() {
    // The report runs only when the file has VAT and a VAT codes table.
    if (!properties.hasVat || !vatCodes) return false;
    return GetVatReportLauncher().Run(*this, CStringW());
}

std::unique_ptr<TipoMovBase> ContBase::NewTransactionAnalysis() const {
    // Double entry is checked before the cash book family. Any other kind gets no analysis object,
    // so callers must handle null.
    if (IsDoubleEntry()) return std::make_unique<TipoMovDoppia>();
    if (IsCashBookFamily()) return std::make_unique<TipoMovCassa>();
    return nullptr;
}

// 5010: the memorized rows of Transactions edited in table 1001.
bool ContBase::CmdRecurringTransactions() {
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return false;
    // The memorized text table is opened for Transactions. If it cannot be opened, the command
    // fails and no window changes.
    ODTabDati* memorized = OpenMemorizedTextTable(*document, kTransactionsId);
    if (!memorized) return false;
    // View, row and column are left to the window.
    ShowInActiveWindow(*document, memorized->GetUnitId(), -1);
    return true;
}

// True only for the memorized text table, and only when that table was opened from Transactions.
bool ContBase::IsTransactionMemorizedTexts(int tableId) const {
    if (tableId != kMemorizedTextTableId) return false;
    const OrvCartella* document = GetDocument();
    const ODTabDati* memorized = document ? document->GetTable(kMemorizedTextTableId) : nullptr;
    return memorized && memorized->GetSourceTable() == kTransactionsId;
}

// Each table that exists rebuilds its key index. force is handed to each of them unchanged.
void ContBase::RebuildKeyIndexes(bool force) {
    for (ODTabDati* table : {accounts, categories, vatCodes})
        if (table) table->RebuildKeyIndex(force);
}

// Account cards.

void ContBase::StartAccountCardTable(SchedaConto_Parametri& options) {
    // A period without a date column falls back to the default date column.
    if (options.period.periodOn && options.period.dateColumn == 0)
        options.period.dateColumn = DatiSelezionaPeriodo::kDefaultDateColumn;
    options.cardHasTransactions = false;
    // The card is emptied and tied to Transactions before any rows are added.
    if (accountCard) {
        accountCard->SetDerived(kTransactionsId);
        accountCard->ReplaceAllRows(RigaList());
        // Views still showing the old card must not reach past its end.
        accountCard->NotifyViews(kNotifyWholeTable, 0, 0);
    }
    // Key indexes are rebuilt with force set before the card is filled, so the lookups below use
    // current keys.
    RebuildKeyIndexes(true);
}

void ContBase::SetCardTitle(const CStringW& title, const CStringW& key, SchedaConto_Parametri& options) {
    if (!accountCard) return;
    // The key is stored as property 6 of the card, next to its caption and period.
    constexpr int kKeyProperty = 6;
    constexpr int kPeriodText = 5214; // "Period:"
    constexpr int kDescriptionColumn = 1012;
    const OrvCartella* document = GetDocument();
    accountCard->SetCaption(title);
    accountCard->SetProperty(kKeyProperty, key);
    options.period.StoreInUnit(accountCard);
    CStringW periodLine;
    // The period line is built only when a period is on, as the "Period:" text plus the period
    // text, passed through EncloseInBrackets. Otherwise it stays empty and clears the print and
    // header texts.
    if (options.period.periodOn && document) {
        CStringW inside = document->GetLangText(kPeriodText);
        inside += u' ';
        inside += options.period.GetPeriodText();
        periodLine = EncloseInBrackets(inside);
    }
    // The print title is also what a run of several cards puts in its headers.
    accountCard->SetViewsPrintTexts(title, periodLine);
    // The same line becomes the second header of the Description column.
    accountCard->GetViews().SetColumnHeader2(kDescriptionColumn, periodLine);
}

namespace {

// Every generated row is reset, protected and marked with kGeneratedRowKind. It takes the given
// system code and, when there is a document, the description text in its language.
void MakeGeneratedRow(RowRecord& out, const OrvCartella* document, const char16_t* code,
                      int descriptionText) {
    out = RowRecord();
    out.SetProtection(RowRecord::kProtected);
    out.SetReservedA(ContBase::kGeneratedRowKind);
    out.SetCellText(kSysCodColumn, CStringW(code));
    if (document) out.SetCellText(kDescriptionColumn, document->GetLangText(descriptionText));
}

} // namespace

void ContBase::MakeOpeningRow(RowRecord& out, const SchedaConto_Parametri& /*options*/) const {
    MakeGeneratedRow(out, GetDocument(), u"Opening", kInitialBalanceText);
}

// The carry-forward row is dated at the period begin, but only when a date column is set.
void ContBase::MakeCarryForwardRow(RowRecord& out, const SchedaConto_Parametri& options) const {
    MakeGeneratedRow(out, GetDocument(), u"CarryForward", kCarryForwardText);
    const DatiSelezionaPeriodo& period = options.period;
    if (period.dateColumn > 0) out.SetCellText(period.dateColumn, period.GetPeriodBegin());
}

void ContBase::MakeTotalsRow(RowRecord& out, const SchedaConto_Parametri& options) const {
    MakeGeneratedRow(out, GetDocument(), u"Totals", kTotalTransactionsText);
    const DatiSelezionaPeriodo& period = options.period;
    // With a period on, the totals description gets " [period]" appended and the row is dated at
    // the period end. The row is always bold.
    if (period.periodOn) {
        CStringW description;
        out.GetCellText(kDescriptionColumn, description);
        description += CStringW(u" [");
        description += period.GetPeriodText();
        description += CStringW(u"]");
        out.SetCellText(kDescriptionColumn, description);
        out.SetCellText(kDateColumn, period.GetPeriodEnd());
    }
    out.SetStyle(BoldFontStyle());
}

// Balances by period.

ODTabDati* ContBase::CreatePeriodTable(const ContiPerPeriodo_Parametri& options) {
    OrvCartella* document = GetDocument();
    // Categories are used only when they exist and were asked for. Otherwise the source is
    // Accounts.
    const bool fromCategories = categories && options.tableId == kCategoriesId;
    ODTabDati* source = fromCategories ? categories : accounts;
    if (!document || !source) return nullptr;

    ODTabDati* table = document->CreateDerivedTable(kPeriodTableId, source->GetUnitId());
    if (!table) return nullptr;
    table->SetDerived(source->GetUnitId());
    table->SetDisplayOrder(kPeriodTableOrder);
    table->GetViews().SetLinesPerRow(2);
    table->SetNamesFromString(fromCategories ? kCategoriesPeriodsText : kAccountsPeriodsText);
    // The source rows are copied and every copy is protected, so the period table cannot be edited
    // and the source rows stay as they were.
    RigaList rows(source->GetRows());
    for (int i = 0; i < rows.GetCount(); ++i)
        rows.RowAt(i)->SetProtection(RowRecord::kProtected);
    table->ReplaceAllRows(rows);
    table->SetShown(true);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
    // All windows of the document are notified of the derived table before it is shown in the
    // active window.
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    ShowInActiveWindow(*document, kPeriodTableId, kPeriodView);
    return source;
}

void ContBase::InitPeriodBegin() {
    const AmountFormat format = GetDocument() ? GetDocument()->GetBaseData().amountFormat : AmountFormat();
    CStringW opening;
    // Each Opening cell is copied into the period begin with the document's decimals and rounding.
    // Missing tables are skipped.
    for (ODTabDati* table : {accounts, categories}) {
        if (!table) continue;
        for (int row = 0; row < table->GetRowCount(); ++row) {
            table->GetCellText(row, kOpeningColumn, opening);
            table->ApplyCellAmountNoHooks(row, kPeriodBeginColumn, opening, format.decimals,
                                          format.roundingType, 0);
        }
    }
}

void ContBase::ComputePeriodEnd() {
    const AmountFormat format = GetDocument() ? GetDocument()->GetBaseData().amountFormat : AmountFormat();
    // Progress counts the rows of both tables and advances once per row.
    ProgressScope progress(CountRows(accounts) + CountRows(categories), kRecalculationText);
    CStringW text;
    for (ODTabDati* table : {accounts, categories}) {
        if (!table) continue;
        for (int row = 0; row < table->GetRowCount(); ++row) {
            StepProgress();
            AmountDecimal begin, debit, credit, total, end;
            table->GetCellText(row, kPeriodBeginColumn, text);
            text.ToDecimal(begin);
            table->GetCellText(row, kPeriodDebitColumn, text);
            text.ToDecimal(debit);
            table->GetCellText(row, kPeriodCreditColumn, text);
            text.ToDecimal(credit);
            // The total is set, not added to: a second run must give the same cells.
            DecimalDifference(total, debit, credit);
            DecimalSum(end, begin, total);
            end.ToText(text, false);
            table->ApplyCellAmountNoHooks(row, kPeriodEndColumn, text, format.decimals, format.roundingType,
                                          0);
            total.ToText(text, false);
            table->ApplyCellAmountNoHooks(row, kPeriodTotalColumn, text, format.decimals, format.roundingType,
                                          0);
        }
    }
}
