/*
 * A file-local pointer to the installed launcher, a function-local plain launcher used while it is
 * null, and a setter returning the previous pointer so that a caller can put it back.
 */
#include "accounting/AccountingImportLauncher.h"

namespace {

AccountingImportLauncher* installed = nullptr;

} // namespace

AccountingImportLauncher::~AccountingImportLauncher() = default;

bool AccountingImportLauncher::Run(ContBase& /*owner*/, const ImportFileChoice& /*choice*/,
                                   const CStringW& /*path*/) {
    return false;
}

void AccountingImportLauncher::AppendFilterFormats(int /*kind*/, ListaContCampo& /*rows*/) {}

AccountingImportLauncher& GetAccountingImportLauncher() {
    static AccountingImportLauncher plain;
    return installed ? *installed : plain;
}

AccountingImportLauncher* SetAccountingImportLauncher(AccountingImportLauncher* launcher) {
    AccountingImportLauncher* previous = installed;
    installed = launcher;
    return previous;
}
