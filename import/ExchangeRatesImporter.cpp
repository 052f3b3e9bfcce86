/*
 * Import rows reach rows_ either from another file's rate table or from import text mapped onto
 * the open file's own table. ApplyRates then asks for the options, replaces current rates and/or
 * appends the pairs the file lacks, and records one undo step that holds the table's earlier rows.
 * Rows that carry a date in the file's table count as history and are left as they are by both
 * steps. Only rows with an empty date count as current.
 */
#include "import/ExchangeRatesImporter.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContBase.h"
#include "accounting/ExchangeRateHistory.h"
#include "accounting/ExchangeRates.h"
#include "accounting/StoricoCambi.h"
#include "core/AmountDecimal.h"
#include "core/ListaContCampo.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <memory>

namespace {

namespace Rate = ExchangeRateColumns;

// A multiplier as the rates read it: empty or zero is 1.
AmountDecimal Multiplier(const RowRecord& row) {
    AmountDecimal value;
    value.SetText(row.CellText(Rate::kMultiplier));
    if (value.IsZero() || value.IsNaN()) value.SetOne();
    return value;
}

} // namespace

ExchangeRatesImporter::ExchangeRatesImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard)
    : AccountingImporter(owner, sourcePath, fromClipboard) {
    // Options kept from an earlier import are loaded first, but the file name always comes from
    // this run's source path.
    LoadOptions(params_, CStringW(kSection));
    params_.fileName = sourcePath;
}

bool ExchangeRatesImporter::ImportFromFile() {
    if (!owner_.GetExchangeRates()) return false;
    SourceDocument source(nullptr, sourcePath_);
    if (!source.Get()) return false;
    const ODTabDati* from = nullptr;
    // A file with accounting logic supplies rates only when it is double-entry, and a file without
    // logic only when its action is an exchange-rate history.
    if (const ContBase* logic = source.GetLogic())
        from = logic->IsDoubleEntry() ? logic->GetExchangeRates() : nullptr;
    else if (const auto* history = dynamic_cast<const StoricoCambi*>(source.Get()->GetAction()))
        from = history->GetRatesTable();
    if (!from) {
        source.Close();
        ReportSource(kNoRatesText);
        return false;
    }
    // The rows are copied into rows_ so that they outlive the source, which is closed before the
    // options dialog opens.
    rows_.Assign(from->GetRows());
    source.Close();
    return ApplyRates();
}

bool ExchangeRatesImporter::ImportFromText() {
    ODTabDati* rates = owner_.GetExchangeRates();
    if (!rates) return false;
    ListaContCampo fields;
    // The header is mapped onto the open file's rate table, so the rows that are built carry that
    // table's column numbers.
    if (!ReadImportText(fields) || !MapHeaderAndBuildRows(*rates, fields)) return false;
    return ApplyRates();
}

bool ExchangeRatesImporter::AskOptions() {
    if (!HasActiveWindow()) return false;
    ListaContCampo dates;
    BuildRateDateList(rows_, dates);
    if (!GetAccountingSheets().EditImportRateOptions(params_, dates)) return false;
    SaveOptions(params_, CStringW(kSection));
    return true;
}

bool ExchangeRatesImporter::ApplyRates() {
    ODTabDati* rates = owner_.GetExchangeRates();
    OrvCartella* document = GetDocument();
    // The dialog runs before any change, so cancelling it leaves the table untouched.
    if (!rates || !AskOptions()) return false;
    // The full row list is copied before either step, so the undo step covers both replaced cells
    // and appended rows.
    const RigaList before(rates->GetRows());
    // Both steps run when both options are set, and changed is true if either step altered the
    // table.
    bool changed = params_.replaceRates ? ReplaceCurrentRates() : false;
    if (params_.addRows) changed |= AddRateRows();
    // When nothing changed, no notification is sent, no undo step is added, and the import reports
    // false.
    if (!changed) return false;
    rates->MarkKeyIndexDirty();
    rates->SetModified(true);
    rates->NotifyViews(kNotifyWholeTable, 0, 0);
    if (document && document->GetUndoHistory().IsEnabled()) {
        auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsReordered,
                                                     static_cast<OrvDataUnit*>(rates));
        step->SetName(kUndoText);
        step->GetSavedRows().Assign(before);
        document->GetUndoHistory().Add(std::move(step));
    }
    return true;
}

bool ExchangeRatesImporter::ReplaceCurrentRates() {
    ODTabDati* rates = owner_.GetExchangeRates();
    if (!rates) return false;
    bool changed = false;
    ProgressScope progress(rates->GetRowCount(), 0);
    for (int i = 0; i < rates->GetRowCount(); ++i) {
        StepProgress();
        RowRecord& row = *rates->GetRows().RowAt(i);
        const CStringW currency = row.CellText(Rate::kCurrency);
        // Dated rows are history, and a row without a currency has nothing to look up.
        if (row.CellText(Rate::kDate).HasText() || !currency.HasText()) continue;
        CStringW reference = row.CellText(Rate::kCurrencyReference);
        // An empty reference stands for the file's base currency, so the lookup always names the
        // pair in full.
        if (!reference.HasText()) reference = owner_.GetProperties().baseCurrency;
        RowRecord found;
        // A rate is taken only from the chosen date and only when the multipliers agree, with
        // empty counting as 1. For example, a file row with multiplier 100 is not updated from an
        // import row with multiplier 1; its currency is reported instead.
        if (FindExchangeRate(rows_, params_.chosenDate, reference, currency, found) &&
            Multiplier(found) == Multiplier(row)) {
            for (int column : {Rate::kRate, Rate::kRateMin, Rate::kRateMax})
                if (!row.CellEquals(column, found.CellText(column))) {
                    row.SetCellText(column, found.CellText(column));
                    changed = true;
                }
        } else if (MsgMgr* messages = GetMsgMgr()) {
            messages->ReportValueAt(rates->GetUnitRef(), currency, kCurrencyNotFoundText, i, Rate::kCurrency);
        }
    }
    return changed;
}

bool ExchangeRatesImporter::AddRateRows() {
    ODTabDati* rates = owner_.GetExchangeRates();
    if (!rates) return false;
    // The file's current rates with the basic currency written where the
    // reference is left empty, so that a pair named in full finds them.
    RigaList current;
    for (int i = 0; i < rates->GetRowCount(); ++i) {
        RowRecord row(*rates->GetRows().RowAt(i));
        if (row.CellText(Rate::kDate).HasText()) continue;
        if (!row.CellText(Rate::kCurrencyReference).HasText())
            row.SetCellText(Rate::kCurrencyReference, owner_.GetProperties().baseCurrency);
        current.Append(row, false);
    }
    bool added = false;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        const RowRecord& imported = *rows_.RowAt(i);
        const CStringW reference = imported.CellText(Rate::kCurrencyReference);
        const CStringW currency = imported.CellText(Rate::kCurrency);
        // The only candidates are complete pairs dated exactly on the chosen date.
        if (!reference.HasText() || !currency.HasText() ||
            imported.CellText(Rate::kDate) != params_.chosenDate)
            continue;
        // Either direction of a current rate counts as held.
        RowRecord held;
        if (FindExchangeRate(current, CStringW(), reference, currency, held)) continue;
        RowRecord row(imported);
        // Dropping the date column makes the appended row a current rate.
        row.RemoveColumn(Rate::kDate);
        rates->GetRows().Append(row, true);
        // The row is also added to current, so a later import row for the same pair, in either
        // direction, is not added a second time.
        current.Append(row, false);
        added = true;
    }
    return added;
}
