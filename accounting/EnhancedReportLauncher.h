#pragma once
// How the enhanced balance sheet and statement commands reach their reports,
// which live in the reports layer above the accounting code. That layer installs its
// launcher; until it does, the plain launcher does nothing.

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
