#pragma once
// How the import command (5019) reaches the importers, which live in the
// import layer above the accounting code. The application installs its
// launcher; until it does, the plain launcher imports nothing, so the
// command never claims to have imported.

#include "core/CStringW.h"

class ContBase;
struct ImportFileChoice;
class ListaContCampo;

class AccountingImportLauncher {
public:
    AccountingImportLauncher() = default;
    AccountingImportLauncher(const AccountingImportLauncher&) = delete;
    AccountingImportLauncher& operator=(const AccountingImportLauncher&) = delete;
    virtual ~AccountingImportLauncher();

    // The import chosen in the dialog into owner's file, from path (absolute;
    // empty when the clipboard is read): the importer's own options, the rows
    // inserted as one undo step. True when the import went through; the plain
    // launcher always answers false.
    virtual bool Run(ContBase& owner, const ImportFileChoice& choice, const CStringW& path);
    // Appends the format rows of the outside filters listed for kind (an
    // import kind of ImportFileChoice); the plain launcher knows none.
    virtual void AppendFilterFormats(int kind, ListaContCampo& rows);
};

// The installed launcher, or the plain one.
AccountingImportLauncher& GetAccountingImportLauncher();
// Installs a launcher (not owned; null restores the plain one); returns the
// previous one (null when none was installed).
AccountingImportLauncher* SetAccountingImportLauncher(AccountingImportLauncher* launcher);
