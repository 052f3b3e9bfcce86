#pragma once
// Accounts or categories into the open file, matched by their Account code:
// a row found may give its description and opening balance, a row missing
// is appended. The whole import is one undo step that puts the table back.
//
// A description or opening balance is replaced only from a column the
// import holds, and only with a value that column accepted: a text that
// names only Account and Opening leaves every description alone, and an
// opening balance refused as a number leaves the old one.

#include "accounting/Dlg_ImportaConti_Parametri.h"
#include "import/AccountingImporter.h"

#include <vector>

class AccountsImporter : public AccountingImporter {
public:
    static constexpr const char16_t* kSection = u"IMPORTACONTA_CONTI";
    static constexpr int kUndoText = 5340;

    AccountsImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard);

    Dlg_ImportaConti_Parametri& GetParams() { return params_; }
    void SetCategories(bool on) { categories_ = on; }

    static constexpr int kNotAccountingText = 9421;

    // target: the file's Accounts or Categories table.
    bool ImportFromText(ODTabDati& target);
    // Format 200: the accounts (or, for categories, the source's Categories,
    // else its Accounts) of another accounting file. False after 9421 with
    // the source's name when it is no accounting file.
    bool ImportFromAccountingFile(ODTabDati& target);
    // The options dialog on a copy of the record, kept on OK.
    bool AskOptions();
    bool ApplyAccounts(ODTabDati& target);

private:
    // Per import row: the columns held and the values refused.
    enum : unsigned char { kDescriptionHeld = 1, kOpeningHeld = 2 };
    unsigned char Held(int row) const;

    Dlg_ImportaConti_Parametri params_;
    bool categories_ = false;
    // Empty: every column is held (rows copied from another file).
    std::vector<unsigned char> held_;
};
