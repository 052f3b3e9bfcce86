/*
 * Backs the foreign-currency page of a double-entry file. Setup lists profit-and-loss accounts,
 * limited to the basic currency when multi-currency is on. It fills the currency list from the
 * history file and then from the file's rate table, and shows the stored values. CanClose writes
 * only changed texts: account texts through AccountCode and the second currency trimmed and in
 * upper case.
 */
#include "accounting/PP_DatiBase_Doppia_Multi.h"

#include "accounting/AccountSelectionList.h"
#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "accounting/ExchangeRateHistory.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"

namespace {

constexpr int kAccountColumn = 1011;

// Blanks are trimmed and letters upper-cased, so typed and stored codes compare the same.
CStringW StoredCode(const CStringW& text) {
    CStringW code(text);
    code.TrimChar(u' ');
    code.MakeUpper();
    return code;
}

} // namespace

PP_DatiBase_Doppia_Multi::PP_DatiBase_Doppia_Multi(const ContBase& owner, AccountingProperties& properties)
    : owner_(owner), properties_(properties) {}

void PP_DatiBase_Doppia_Multi::Setup() {
    AccountSelectionList accounts;
    accounts.profitAndLossOnly = true;
    if (properties_.multiCurrency) accounts.currencyFilter = properties_.baseCurrency;
    accounts.Fill(owner_.GetAccounts(), -1, -1, CStringW(), true);
    accountRows = accounts.items;

    RigaList history;
    if (LoadExchangeRateHistory(history, false)) BuildCurrencyList(history, currencyRows);
    // Rates from the file's table are added to the same list after those from the history.
    if (const ODTabDati* rates = owner_.GetExchangeRates()) BuildCurrencyList(rates->GetRows(), currencyRows);

    profitAccountText = properties_.exchangeProfitAccount;
    lossAccountText = properties_.exchangeLossAccount;
    currency2Text = properties_.currency2;
    rateValidFromBaseCurrency = properties_.rateValidFromBaseCurrency;
}

// Both sides are compared in normalised form. Example: typed " cash " matches a table entry "Cash"
// and returns "Cash"; an empty text skips the search.
CStringW PP_DatiBase_Doppia_Multi::AccountCode(const CStringW& text) const {
    const CStringW code = StoredCode(text);
    const ODTabDati* accounts = owner_.GetAccounts();
    // The first matching row wins; without an accounts table the typed code is returned in upper
    // case.
    for (int row = 0; code.HasText() && accounts && row < accounts->GetRowCount(); ++row) {
        CStringW account;
        accounts->GetCellText(row, kAccountColumn, account);
        if (StoredCode(account) == code) return account;
    }
    // An account the file does not hold yet is kept as typed: the checks of
    // the transactions name it until it is added.
    return code;
}

bool PP_DatiBase_Doppia_Multi::CanClose() {
    // A text still as stored is kept as stored: an untouched OK changes nothing.
    if (profitAccountText != properties_.exchangeProfitAccount)
        properties_.exchangeProfitAccount = AccountCode(profitAccountText);
    if (lossAccountText != properties_.exchangeLossAccount)
        properties_.exchangeLossAccount = AccountCode(lossAccountText);
    if (currency2Text != properties_.currency2) properties_.currency2 = StoredCode(currency2Text);
    // The flag is stored every time, unlike the texts above.
    properties_.rateValidFromBaseCurrency = rateValidFromBaseCurrency;
    return true;
}
