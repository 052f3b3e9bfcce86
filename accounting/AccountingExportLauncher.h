#pragma once
// How "Export accounting" (5020) reaches its dialog and writer, which live in
// the export layer above the accounting code. That layer installs its
// launcher at start-up; until it does, the plain launcher answers that
// nothing was exported, so a run without it never claims to have written a file.

class ContBase;

class AccountingExportLauncher {
public:
    AccountingExportLauncher() = default;
    AccountingExportLauncher(const AccountingExportLauncher&) = delete;
    AccountingExportLauncher& operator=(const AccountingExportLauncher&) = delete;
    virtual ~AccountingExportLauncher();

    // The export dialog over the owner's file, then the file written. False
    // when cancelled or when nothing was written; the plain launcher always
    // answers false.
    virtual bool Run(ContBase& owner);
};

// The installed launcher, or the plain one.
AccountingExportLauncher& GetAccountingExportLauncher();
// Installs a launcher (not owned; null restores the plain one); returns the
// previous one (null when none was installed).
AccountingExportLauncher* SetAccountingExportLauncher(AccountingExportLauncher* launcher);
