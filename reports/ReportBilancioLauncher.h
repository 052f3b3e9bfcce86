#pragma once
// The enhanced balance sheet as its menu command runs it: the stored options
// read (first-use texts filled in), the option sheet, the options stored
// back, the report built, then printed at once or previewed. Installed by the
// application object.

#include "accounting/EnhancedReportLauncher.h"

class ReportBilancioOpzioni;

class ReportBilancioLauncher : public EnhancedReportLauncher {
public:
    void RunBalanceSheet(ContDoppia& owner, bool& again) override;

    // The options as the stored bags give them, first-use texts included.
    static void LoadStoredOptions(ContDoppia& owner, ReportBilancioOpzioni& options);
};
