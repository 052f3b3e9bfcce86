#pragma once
// The launcher of both enhanced reports: the balance sheet of double-entry
// files as its base runs it, and the statement of cash books and simple
// accounting through the same steps (stored options with first-use texts,
// the option sheet, the options stored back, the build, print or preview).
// Installed by the application object.

#include "reports/ReportBilancioLauncher.h"

class ContCassa;
class ReportSempliceOpzioni;

class ReportSempliceLauncher : public ReportBilancioLauncher {
public:
    void RunEnhancedStatement(ContCassa& owner, bool& again) override;

    // The statement's options as the stored bags give them; without a
    // header row 1 the first-use texts are filled in.
    static void LoadStoredOptions(ContCassa& owner, ReportSempliceOpzioni& options);
};
