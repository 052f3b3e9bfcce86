#pragma once
// The "Foreign currency" page (dialog 5060) of a double-entry file with
// currencies, without a window: the exchange profit and loss accounts (the
// profit-and-loss accounts in the basic currency), the second currency and
// whether rates hold from the basic currency too.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

class AccountingProperties;
class ContBase;

class PP_DatiBase_Doppia_Multi {
public:
    static constexpr int kDialogId = 5060;
    static constexpr int kHelpTopic = 2292;
    static constexpr int kControlCurrency2 = 54;
    static constexpr int kControlProfitAccount = 56;
    static constexpr int kControlLossAccount = 58;
    static constexpr int kControlRateFromBase = 59;
    static constexpr int kAccountNotFoundText = 5258;

    PP_DatiBase_Doppia_Multi(const ContBase& owner, AccountingProperties& properties);

    void Setup();
    // Stores the four values; false, storing nothing, when the profit or the
    // loss account is a code the file's Accounts table does not hold (message
    // then tells it: the code, a blank and "Account not found"). A code that
    // names an account, in any letter case, is stored as the table writes it.
    bool CanClose();
    CStringW message;

    // Key 1 the code, 3 the line shown.
    ListaContCampo accountRows;
    ListaContCampo currencyRows;
    // The code chosen, or the text typed.
    CStringW profitAccountText;
    CStringW lossAccountText;
    CStringW currency2Text;
    bool rateValidFromBaseCurrency = false;

private:
    // The table's code of the account text names (blanks trimmed, any letter
    // case); false when text is not empty and names none. Empty stays empty.
    bool FindAccount(const CStringW& text, CStringW& code) const;

    const ContBase& owner_;
    AccountingProperties& properties_;
};
