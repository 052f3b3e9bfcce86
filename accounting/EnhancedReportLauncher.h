#pragma once
// How the enhanced balance sheet and statement commands reach their reports,
// which live in the reports layer above the accounting code. That layer installs its
// launcher; until it does, the plain launcher does nothing.

#include <functional>

class ContBase;
class ContCassa;
class ContDoppia;

class EnhancedReportLauncher {
public:
    EnhancedReportLauncher() = default;
    EnhancedReportLauncher(const EnhancedReportLauncher&) = delete;
    EnhancedReportLauncher& operator=(const EnhancedReportLauncher&) = delete;
    virtual ~EnhancedReportLauncher();

    // One run of the balance sheet: the option sheet, the stored options,
    // the build, then print or preview. again is set when the preview asked
    // for the sheet once more. The plain launcher leaves again clear.
    virtual void RunBalanceSheet(ContDoppia& owner, bool& again);
    // One run of the enhanced statement of a cash book or simple accounting,
    // the same steps on its own options and report.
    virtual void RunEnhancedStatement(ContCassa& owner, bool& again);
};

// The installed launcher, or the plain one.
EnhancedReportLauncher& GetEnhancedReportLauncher();
// Installs a launcher (not owned; null restores the plain one); returns the
// previous one (null when none was installed).
EnhancedReportLauncher* SetEnhancedReportLauncher(EnhancedReportLauncher* launcher);
// The menu command of an enhanced report: one run of the installed launcher
// after another while the last asked for the sheet again. False (nothing
// shown) when the owner's document has no active data window.
bool RunEnhancedReport(ContBase& owner, const std::function<void(EnhancedReportLauncher&, bool& again)>& run);
