/*
 * Keeps the launcher the enhanced-report commands use: a non-owned installed one, else a plain one
 * whose runs do nothing and leave again clear. RunEnhancedReport repeats runs while the last set
 * again.
 */
#include "accounting/EnhancedReportLauncher.h"

#include "accounting/ContBase.h"
#include "document/OrvCartella.h"

namespace {

// Set only through SetEnhancedReportLauncher; never deleted here.
EnhancedReportLauncher* installed = nullptr;

} // namespace

EnhancedReportLauncher::~EnhancedReportLauncher() = default;

void EnhancedReportLauncher::RunBalanceSheet(ContDoppia& /*owner*/, bool& again) {
    again = false;
}

void EnhancedReportLauncher::RunEnhancedStatement(ContCassa& /*owner*/, bool& again) {
    again = false;
}

EnhancedReportLauncher& GetEnhancedReportLauncher() {
    static EnhancedReportLauncher plain;
    return installed ? *installed : plain;
}

EnhancedReportLauncher* SetEnhancedReportLauncher(EnhancedReportLauncher* launcher) {
    EnhancedReportLauncher* previous = installed;
    installed = launcher;
    return previous;
}

bool RunEnhancedReport(ContBase& owner,
                       const std::function<void(EnhancedReportLauncher&, bool& again)>& run) {
    bool ran = false;
    bool again = false;
    do {
        OrvCartella* document = owner.GetDocument();
        // Checked before every run, so a document without an active window ends the loop; ran
        // stays true if an earlier run happened.
        if (!document || !document->GetActiveWindow()) return ran;
        ran = true;
        run(GetEnhancedReportLauncher(), again);
    } while (again);
    return ran;
}
