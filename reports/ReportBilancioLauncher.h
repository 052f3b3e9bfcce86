#pragma once
// The enhanced balance sheet as its menu command runs it: the stored options
// read (first-use texts filled in), the option sheet, the options stored
// back, the report built, then printed at once or previewed. Installed by the
// application object.

#include "accounting/EnhancedReportLauncher.h"

class CStringW;
class ContBase;
class ContCampo;
class ParametriDlgCC;
class ReportBilancioOpzioni;
class ReportItemList;

class ReportBilancioLauncher : public EnhancedReportLauncher {
public:
    void RunBalanceSheet(ContDoppia& owner, bool& again) override;

    // The options as the stored bags give them, first-use texts included.
    static void LoadStoredOptions(ContDoppia& owner, ReportBilancioOpzioni& options);

protected:
    // The file's three bags into the options; left alone while the texts
    // bag is empty (nothing of the sheet was ever confirmed).
    static void LoadStoredBags(ContBase& owner, ParametriDlgCC& options, ContCampo& margins,
                               ContCampo& texts);
    // The confirmed options into the file's three bags; the document is
    // marked modified only when one of them changed.
    static void StoreOptions(ContBase& owner, ParametriDlgCC& options, const ContCampo& margins,
                             const ContCampo& texts);
    // The built list printed at once, or previewed first: the preview's
    // "&Setup" sets again, its "&Print" prints. Nothing without a printer.
    // The title names the job, the preview and the PDF.
    static void PrintOrPreview(ReportItemList& list, const CStringW& title, bool print, bool& again);
    // The year of a "yyyymmdd" date; 0 when it has none.
    static int YearOf(const CStringW& date);
};
