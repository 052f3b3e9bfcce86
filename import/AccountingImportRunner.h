#pragma once
// The importers behind the import command: the kind and format chosen in
// the dialog pick the importer, which reads, asks its options and inserts.
// Installed by the application in place of the plain launcher.

#include "accounting/AccountingImportLauncher.h"

class AccountingImportRunner : public AccountingImportLauncher {
public:
    bool Run(ContBase& owner, const ImportFileChoice& choice, const CStringW& path) override;
};
