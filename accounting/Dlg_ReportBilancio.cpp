/*
 * Moves the balance-sheet options record into the page's edits and boxes and back. Which record
 * text each edit stands for depends on whether a period is selected, and SyncPeriod refreshes the
 * period texts before loading and after storing.
 */
#include "accounting/Dlg_ReportBilancio.h"

using R = ReportBilancioOpzioni;

Dlg_ReportBilancio::Dlg_ReportBilancio(ReportBilancioOpzioni& options, bool hasCurrencies)
    : options_(options), period_(options.period), hasCurrencies_(hasCurrencies) {}

void Dlg_ReportBilancio::SyncPeriod() {
    // Only the page's copy is updated here; while the period is on, the period texts below are
    // rewritten on every call.
    if (!options_.period.Equals(period_)) period_ = options_.period;
    if (!options_.period.periodOn) return;
    const CStringW text = options_.period.GetPeriodText();
    options_.texts[R::kHeaderRow4Period] = text;
    options_.texts[R::kProfitPeriod] = text;
    CStringW end = options_.period.GetPeriodEnd();
    // An end date that cannot be put in the locale's form leaves its heading empty.
    if (end.HasText() && !end.FormatLocaleDate()) end.Clear();
    options_.texts[R::kBalancePeriod] = end;
}

std::array<int, Dlg_ReportBilancio::kEditCount> Dlg_ReportBilancio::EditTexts() const {
    const bool period = options_.IsPeriodSelected();
    return {R::kHeaderRow1,
            R::kHeaderRow2,
            R::kHeaderRow3,
            period ? R::kHeaderRow4Period : R::kHeaderRow4,
            period ? R::kBalancePeriod : R::kBalanceCurrent,
            R::kBalancePrior,
            period ? R::kProfitPeriod : R::kProfitCurrent,
            R::kProfitPrior};
}

void Dlg_ReportBilancio::LoadControls() {
    SyncPeriod();
    const auto texts = EditTexts();
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i] = options_.texts[size_t(texts[i])];
        editEnabled[i] = true;
    }
    const bool period = options_.IsPeriodSelected();
    // The prior year has no place in a period's printout.
    editEnabled[kBalancePrior] = !period;
    editEnabled[kProfitPrior] = !period;
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = options_.options[i];
        boxEnabled[i] = true;
        boxShown[i] = true;
    }
    // With a period the prior-year box keeps its stored state but cannot be changed.
    boxEnabled[R::kPriorYear] = !period;
    // The account-currency box is shown only when the page was built with currencies.
    boxShown[R::kAccountCurrency] = hasCurrencies_;
}

void Dlg_ReportBilancio::StoreOptions() {
    // The slots are picked by the same period test LoadControls used, so each edit goes back to
    // the text it showed.
    const auto texts = EditTexts();
    for (size_t i = 0; i < edits.size(); ++i)
        options_.texts[size_t(texts[i])] = edits[i];
    options_.options = boxes;
    SyncPeriod();
}
