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

    PP_DatiBase_Doppia_Multi(const ContBase& owner, AccountingProperties& properties);

    void Setup();
    // Stores the four values; always true. A code that names an account, in
    // any letter case, is stored as the table writes it; a text equal to the
    // stored one keeps it as it is.
    bool CanClose();

    // Key 1 the code, 3 the line shown.
    ListaContCampo accountRows;
    ListaContCampo currencyRows;
    // The code chosen, or the text typed.
    CStringW profitAccountText;
    CStringW lossAccountText;
    CStringW currency2Text;
    bool rateValidFromBaseCurrency = false;

private:
    // The table's code of the account the text names (blanks trimmed, any
    // letter case); the typed code, upper case, when it names none.
    CStringW AccountCode(const CStringW& text) const;

    const ContBase& owner_;
    AccountingProperties& properties_;
};
