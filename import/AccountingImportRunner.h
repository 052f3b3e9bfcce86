#pragma once
// The importers behind the import command: the kind and format chosen in
// the dialog pick the importer, which reads, asks its options and inserts.
// An outside filter first converts the chosen file into a text one of the
// text importers reads. Installed by the application in place of the plain
// launcher.

#include "accounting/AccountingImportLauncher.h"

class ImportFilterDefinition;

class AccountingImportRunner : public AccountingImportLauncher {
public:
    bool Run(ContBase& owner, const ImportFileChoice& choice, const CStringW& path) override;
    // One row per definition file ("*.ini") under ExternalTools whose task
    // fits kind; every definition that reads takes a sort number from 100.
    void AppendFilterFormats(int kind, ListaContCampo& rows) override;

private:
    bool RunFilter(ContBase& owner, const ImportFileChoice& choice, const CStringW& path);
    bool Dispatch(ContBase& owner, const ImportFileChoice& choice, const CStringW& path);
};
