#pragma once
// The "Currency 2" page (dialog 5055) of a cash book or simple accounting
// with a second currency, without a window: the symbol, its decimals, the
// multiplier and the rate, which are read as a number cell reads them. Also
// what the properties pages share: stored numbers shown short.

#include "core/CStringW.h"

#include <vector>

class AccountingProperties;
class ContBase;

class PP_DatiBase_Cassa_Multi {
public:
    static constexpr int kDialogId = 5055;
    static constexpr int kHelpTopic = 2293;
    static constexpr int kControlSymbol = 41;
    static constexpr int kControlDecimals = 43;
    static constexpr int kControlMultiplier = 60;
    static constexpr int kControlRate = 61;
    static constexpr int kStoredDecimals = 12;

    PP_DatiBase_Cassa_Multi(const ContBase& owner, AccountingProperties& properties);

    void Setup();
    // False, with errorMessage naming the field and refusedControl set, when
    // the multiplier or the rate is no number a cell would take; nothing is
    // stored then. Otherwise true, and the decimals edit shows the decimals
    // kept.
    bool CanClose();

    // A stored number without its trailing zeros and point; with
    // userSeparator the point becomes the user's decimal separator.
    static CStringW ShownNumber(const CStringW& stored, bool userSeparator);

    std::vector<CStringW> currencyCodes;
    CStringW symbolText;
    CStringW decimalsText;
    CStringW multiplierText;
    CStringW rateText;
    CStringW errorMessage;
    int refusedControl = 0;

private:
    const ContBase& owner_;
    AccountingProperties& properties_;
};
