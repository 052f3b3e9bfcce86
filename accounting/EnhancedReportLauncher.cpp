#include "accounting/EnhancedReportLauncher.h"

namespace {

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
