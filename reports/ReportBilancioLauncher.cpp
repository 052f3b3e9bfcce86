/*
 * Runs the enhanced balance sheet from its menu command. RunBalanceSheet fills the options from
 * the file's stored bags, or from first-use texts taken from the base data and the accounting
 * dates. It then shows the option sheet, stores the confirmed options back, has ReportBilancio
 * build an item list and passes that list to PrintOrPreview. LoadStoredBags and StoreOptions read
 * and write the owner's three bags (report variables, margins and texts) together. The again flag
 * tells the caller to run the whole command once more after the preview's setup answer.
 */
#include "reports/ReportBilancioLauncher.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContDoppia.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/OrvCartella.h"
#include "platform/Printer.h"
#include "reports/ReportBilancio.h"
#include "reports/ReportItemList.h"
#include "reports/ReportStampa.h"
#include "services/PrintAndReport.h"

namespace {

// The report's own name, as its menu item and option sheet show it.
constexpr int kPrintoutTitleText = 9249;
// Answers from the host's print preview. Print goes on to print, setup asks the caller to run
// again, and any other answer ends without printing.
constexpr int kPreviewPrint = 1;
constexpr int kPreviewSetup = 2;

using R = ReportBilancioOpzioni;

// Returns the date as FormatLocaleDate turns it. A text that does not format gives the empty text,
// not the raw date.
CStringW LocaleDate(const CStringW& date) {
    CStringW text(date);
    if (text.HasText() && !text.FormatLocaleDate()) text.Clear();
    return text;
}

CStringW Number(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

} // namespace

// Reads only the first four characters as the year, the yyyy of a "yyyymmdd" text. A text shorter
// than four characters gives 0.
int ReportBilancioLauncher::YearOf(const CStringW& date) {
    if (date.GetLength() < 4) return 0;
    CStringW year;
    date.Mid(year, 0, 4);
    return year.ToInt();
}

// Stored bags come first. First-use texts are written only while header row 1 is still empty after
// that, so texts the user confirmed are not overwritten. The current columns come from the closing
// date (locale date for the balance, year for profit and loss) and the prior columns from the
// opening date.
void ReportBilancioLauncher::LoadStoredOptions(ContDoppia& owner, ReportBilancioOpzioni& options) {
    LoadStoredBags(owner, options, options.margins, options.sectionTexts);
    if (options.texts[R::kHeaderRow1].HasText()) return;
    const OrvCartella* document = owner.GetDocument();
    const AccountingProperties& properties = owner.GetProperties();
    options.texts[R::kHeaderRow1] = document->GetBaseData().Intestazione1;
    options.texts[R::kHeaderRow2] = document->GetBaseData().Intestazione2;
    options.texts[R::kBalanceCurrent] = LocaleDate(properties.closingDate);
    options.texts[R::kProfitCurrent] = Number(YearOf(properties.closingDate));
    options.texts[R::kBalancePrior] = LocaleDate(properties.openingDate);
    const int openingYear = YearOf(properties.openingDate);
    // The prior profit heading is the year before the opening date's year. With no readable year,
    // that heading keeps what the bags gave.
    if (openingYear > 0) options.texts[R::kProfitPrior] = Number(openingYear - 1);
}

void ReportBilancioLauncher::RunBalanceSheet(ContDoppia& owner, bool& again) {
    again = false;
    OrvCartella* document = owner.GetDocument();
    // Without a document or an active window nothing runs, and again stays false.
    if (!document || !document->GetActiveWindow()) return;
    ReportBilancioOpzioni options(document);
    LoadStoredOptions(owner, options);
    // The period choices are set up from the properties and the transactions before the sheet
    // shows them.
    options.period.InitFromTable(owner.GetProperties(), owner.GetTransactions());

    bool print = false;
    int lastPage = 0;
    // Cancelling the sheet stores nothing and builds nothing.
    if (!GetAccountingSheets().EditEnhancedBalanceSheet(options, owner.GetProperties().multiCurrency, print,
                                                        lastPage))
        return;
    // The sheet's lastPage becomes the printout's start page.
    options.SetStartPage(lastPage);
    // Options are stored before the build, so the confirmed options are kept even when a check
    // question later cancels the build.
    StoreOptions(owner, options, options.margins, options.sectionTexts);

    ReportItemList list;
    ReportBilancio builder(&owner, &list);
    builder.GetOptions().Assign(options);
    // A No to a check question ends here, and nothing is printed or previewed.
    if (!builder.Build()) return;
    PrintOrPreview(list, LoadLangString(kPrintoutTitleText), print, again);
}

void ReportBilancioLauncher::LoadStoredBags(ContBase& owner, ParametriDlgCC& options, ContCampo& margins,
                                            ContCampo& texts) {
    // An empty texts bag means the sheet was never confirmed. The options then keep their
    // defaults, and the margins and texts arguments are not touched.
    if (owner.GetReportTexts().IsEmpty()) return;
    margins = owner.GetReportMargins();
    texts = owner.GetReportTexts();
    options.Load(owner.GetReportVariables(), 0);
}

void ReportBilancioLauncher::StoreOptions(ContBase& owner, ParametriDlgCC& options, const ContCampo& margins,
                                          const ContCampo& texts) {
    ContCampo& storedVariables = owner.GetReportVariables();
    ContCampo& storedMargins = owner.GetReportMargins();
    ContCampo& storedTexts = owner.GetReportTexts();
    // Copies are taken before writing, so each stored bag can be compared afterwards with what it
    // held.
    const ContCampo before[] = {storedVariables, storedMargins, storedTexts};
    storedTexts = texts;
    options.Save(storedVariables, 0);
    storedMargins = margins;
    // Only a real change in one of the three bags marks the document modified. Running with
    // unchanged options leaves the flag as it was.
    if (!before[0].Equals(storedVariables) || !before[1].Equals(storedMargins) ||
        !before[2].Equals(storedTexts))
        if (OrvCartella* document = owner.GetDocument()) document->SetModified(true);
}

void ReportBilancioLauncher::PrintOrPreview(ReportItemList& list, const CStringW& title, bool print,
                                            bool& again) {
    Printer* printer = GetDocumentHost().GetPrinter();
    if (!printer) return;
    Printer::JobOptions job;
    // Orientation comes from the page format the builder filled: any text under the landscape key
    // means landscape.
    job.landscape = list.GetPageFormat().Get(ReportItem::kPageLandscape).HasText();
    ReportStampa printout(std::u16string(title.Units()), list);
    if (!print) {
        // Without the sheet's print choice the preview comes first. Setup sets again and returns
        // without printing, like every answer other than print.
        const int answer = GetDocumentHost().PrintPreview(*printer, printout, title, true);
        if (answer == kPreviewSetup) again = true;
        if (answer != kPreviewPrint) return;
    }
    // The job options are set just before printing, on both the direct path and the previewed
    // path.
    printer->SetNextJob(job);
    PrintAndReport(*printer, printout);
}
