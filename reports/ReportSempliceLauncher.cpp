/*
 * Runs the enhanced statement for a cash book or simple accounting. Stored options are loaded
 * first, and on first use they are filled with the document's header rows, the closing and opening
 * dates with four-digit years, and the year before the opening one. The period is then set from
 * the properties and transactions, and the option sheet edits the options. When confirmed, the
 * options are stored back and the builder fills an item list for print or preview. A cancelled
 * sheet or a declined result check ends the run with nothing printed.
 */
#include "reports/ReportSempliceLauncher.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContCassa.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "core/LangString.h"
#include "document/OrvCartella.h"
#include "reports/ReportItemList.h"
#include "reports/ReportSemplice.h"

namespace {

using R = ReportSempliceOpzioni;

// The report's own name, as its menu item and option sheet show it.
constexpr int kPrintoutTitleText = 6101;

// The user's short date pattern with a four-digit year; empty when unreadable.
CStringW FullYearDate(const CStringW& date) {
    CStringW text(date);
    // A date the locale cannot format is emptied rather than left in its raw form.
    if (text.HasText() && !text.FormatLocaleDateFullYear()) text.Clear();
    return text;
}

} // namespace

void ReportSempliceLauncher::LoadStoredOptions(ContCassa& owner, ReportSempliceOpzioni& options) {
    LoadStoredBags(owner, options, options.margins, options.rowTexts);
    // Options that already carry header row 1 are used as stored; everything below only supplies
    // first-use defaults.
    if (options.texts[R::kHeaderRow1].HasText()) return;
    const OrvCartella* document = owner.GetDocument();
    const AccountingProperties& properties = owner.GetProperties();
    options.texts[R::kHeaderRow1] = document->GetBaseData().Intestazione1;
    options.texts[R::kHeaderRow2] = document->GetBaseData().Intestazione2;
    options.texts[R::kFinalDate] = FullYearDate(properties.closingDate);
    options.texts[R::kInitialDate] = FullYearDate(properties.openingDate);
    // An opening year of 2024 gives a previous year of 2023; a year of 0 or less leaves that text
    // empty.
    const int openingYear = YearOf(properties.openingDate);
    options.texts[R::kPreviousYear].Clear();
    if (openingYear > 0) options.texts[R::kPreviousYear].SetInt(openingYear - 1, true);
}

void ReportSempliceLauncher::RunEnhancedStatement(ContCassa& owner, bool& again) {
    // Cleared first so every early return leaves the caller without a rerun request; only
    // PrintOrPreview below can set it.
    again = false;
    OrvCartella* document = owner.GetDocument();
    if (!document || !document->GetActiveWindow()) return;
    ReportSempliceOpzioni options(document);
    LoadStoredOptions(owner, options);
    options.period.InitFromTable(owner.GetProperties(), owner.GetTransactions());

    bool print = false;
    int lastPage = 0;
    // The sheet brings the period texts up to date with its base page.
    if (!GetAccountingSheets().EditEnhancedStatement(options, print, lastPage)) return;
    // The page the sheet reports becomes the start page before the options are stored, so the
    // stored copy and the builder's copy agree.
    options.SetStartPage(lastPage);
    StoreOptions(owner, options, options.margins, options.rowTexts);

    ReportItemList list;
    ReportSemplice builder(&owner, &list);
    // The builder works on its own copy of the edited options, taken after storing.
    builder.GetOptions() = options;
    if (!builder.Build()) return;
    PrintOrPreview(list, LoadLangString(kPrintoutTitleText), print, again);
}
