/*
 * Moves the simple-report options record into seven edits and the boxes and back. With a period
 * selected, row 4 and the two date edits stand for the period texts, which are filled from the
 * period each time it changes.
 */
#include "accounting/Dlg_ReportSemplice.h"

using R = ReportSempliceOpzioni;

namespace {

CStringW LocaleDate(const CStringW& date) {
    CStringW text(date);
    // A date the locale format rejects becomes empty.
    if (text.HasText() && !text.FormatLocaleDate()) text.Clear();
    return text;
}

} // namespace

Dlg_ReportSemplice::Dlg_ReportSemplice(ReportSempliceOpzioni& options)
    : options_(options), period_(options.period) {}

void Dlg_ReportSemplice::UpdatePeriodTexts() {
    // Texts typed for a period stay until another period is chosen.
    if (!options_.IsPeriodSelected() || options_.period.Equals(period_)) return;
    // The page's copy is updated first, so the texts are filled once for each new period.
    period_ = options_.period;
    options_.texts[R::kHeaderRow4Period] = options_.period.GetPeriodText();
    options_.texts[R::kInitialPeriod] = LocaleDate(options_.period.GetPeriodBegin());
    options_.texts[R::kFinalPeriod] = LocaleDate(options_.period.GetPeriodEnd());
}

std::array<int, Dlg_ReportSemplice::kEditCount> Dlg_ReportSemplice::EditTexts() const {
    const bool period = options_.IsPeriodSelected();
    return {R::kHeaderRow1,
            R::kHeaderRow2,
            R::kHeaderRow3,
            period ? R::kHeaderRow4Period : R::kHeaderRow4,
            period ? R::kInitialPeriod : R::kInitialDate,
            period ? R::kFinalPeriod : R::kFinalDate,
            R::kPreviousYear};
}

void Dlg_ReportSemplice::LoadControls() {
    UpdatePeriodTexts();
    const auto texts = EditTexts();
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i] = options_.texts[size_t(texts[i])];
        editEnabled[i] = true;
    }
    // The prior year has no place in a period's statement.
    const bool period = options_.IsPeriodSelected();
    editEnabled[kPreviousYear] = !period;
    boxes = options_.options;
    // Every box is enabled except prior year under a period.
    boxEnabled.fill(true);
    boxEnabled[R::kPriorYear] = !period;
}

void Dlg_ReportSemplice::StoreOptions() {
    const auto texts = EditTexts();
    for (size_t i = 0; i < edits.size(); ++i)
        options_.texts[size_t(texts[i])] = edits[i];
    options_.options = boxes;
    // Run after storing, so a period changed while the page was open replaces the period texts
    // just written.
    UpdatePeriodTexts();
}
