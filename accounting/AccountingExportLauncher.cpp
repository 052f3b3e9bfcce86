/*
 * Keeps one installed launcher pointer; the getter falls back to a function-local plain launcher
 * whose Run always returns false, and the setter swaps in a new pointer and returns the old.
 */
#include "accounting/AccountingExportLauncher.h"

namespace {

AccountingExportLauncher* installed = nullptr;

} // namespace

AccountingExportLauncher::~AccountingExportLauncher() = default;

bool AccountingExportLauncher::Run(ContBase& /*owner*/) {
    return false;
}

AccountingExportLauncher& GetAccountingExportLauncher() {
    static AccountingExportLauncher plain;
    return installed ? *installed : plain;
}

AccountingExportLauncher* SetAccountingExportLauncher(AccountingExportLauncher* launcher) {
    AccountingExportLauncher* previous = installed;
    installed = launcher;
    return previous;
}
