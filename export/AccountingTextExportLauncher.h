#pragma once
// "Export accounting" (5020) as the accounting commands reach it: dialog 5075
// over the file, then, after OK with the transactions format, the
// transactions written as tab-separated text. Installed by the application
// object.

#include "accounting/AccountingExportLauncher.h"

class AccountingTextExportLauncher : public AccountingExportLauncher {
public:
    bool Run(ContBase& owner) override;
};
