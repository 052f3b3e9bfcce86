#pragma once
// The transactions import options (5080) without their window: file and row
// count shown, the destination account (from the file's accounts and
// categories when the import offers them), the first document number, the
// date range in the user's short form, and the boxes. "Don't import
// transactions with already existing date and amount" is shown with the
// saved choice, so that a statement imported twice can be kept out; the
// contra-account completion stays hidden and off. An OK with a start or end
// date that is no calendar date keeps the dialog open with a message.

#include "accounting/Dlg_ImportaMov_Parametri.h"
#include "core/ListaContCampo.h"

class ContBase;

class Dlg_ImportaMovModel {
public:
    static constexpr int kDialogId = 5080;
    static constexpr int kHelpTopic = 2303;
    static constexpr int kControlFileName = 20;
    static constexpr int kControlRowCount = 21;
    static constexpr int kControlAccount = 23;
    static constexpr int kControlAccountLabel = 24;
    static constexpr int kControlStartDate = 25;
    static constexpr int kControlEndDate = 26;
    static constexpr int kControlSkipExisting = 27;
    static constexpr int kControlCompleteValues = 28;
    static constexpr int kControlDocumentLabel = 29;
    static constexpr int kControlDocumentNumber = 30;
    static constexpr int kControlCompleteContra = 31;
    static constexpr int kInvalidDateText = 3024;
    static constexpr int kAccountNotFoundText = 5258;
    static constexpr int kFileNameShownLength = 60;

    // withAccountList: the destination accounts are offered (owner's tables).
    Dlg_ImportaMovModel(const ContBase* owner, const Dlg_ImportaMov_Parametri& params, bool withAccountList);

    // What the controls show when the dialog opens.
    CStringW fileNameText;
    CStringW rowCountText;
    CStringW documentNumberText;
    CStringW startDateText;
    CStringW endDateText;
    bool skipExisting = false;
    bool completeValues = false;
    bool accountControlsEnabled = false;
    // Key 1 the account, key 3 the line shown; an empty entry first.
    ListaContCampo accountRows;
    // The destination account as selected or typed.
    CStringW accountText;

    // OK with the controls as they are now: false keeps the dialog open and
    // sets message (the converted date, a blank and "Invalid date "; or, when
    // the rows need the destination account and it names none of the rows
    // offered, the account, a blank and "Account not found").
    bool Ok();
    CStringW message;

    const Dlg_ImportaMov_Parametri& GetParams() const { return params_; }

    // The destination-account rows: an empty entry, then owner's accounts and
    // categories (key 1 the account, key 3 the line shown).
    static void BuildAccountRows(const ContBase& owner, ListaContCampo& rows);
    // False, with message, unless account (trailing blanks removed,
    // upper-cased) is key 1, upper-cased, of
    // a row of rows other than the empty entry.
    static bool CheckAccount(const CStringW& account, const ListaContCampo& rows, CStringW& message);
    // A "yyyymmdd" date in the user's short form with the full year.
    static CStringW ShownDate(const CStringW& date);
    // The typed date as "yyyymmdd" (empty stays empty); false when it names
    // no calendar day.
    static bool ReadDate(const CStringW& typed, CStringW& date);

private:
    Dlg_ImportaMov_Parametri params_;
};
