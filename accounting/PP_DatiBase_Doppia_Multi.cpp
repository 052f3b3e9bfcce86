#include "accounting/PP_DatiBase_Doppia_Multi.h"

#include "accounting/AccountSelectionList.h"
#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "accounting/ExchangeRateHistory.h"
#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"

namespace {

constexpr int kAccountColumn = 1011;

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
    if (const ODTabDati* rates = owner_.GetExchangeRates()) BuildCurrencyList(rates->GetRows(), currencyRows);

    profitAccountText = properties_.exchangeProfitAccount;
    lossAccountText = properties_.exchangeLossAccount;
    currency2Text = properties_.currency2;
    rateValidFromBaseCurrency = properties_.rateValidFromBaseCurrency;
}

bool PP_DatiBase_Doppia_Multi::FindAccount(const CStringW& text, CStringW& code) const {
    code = StoredCode(text);
    if (!code.HasText()) return true;
    const ODTabDati* accounts = owner_.GetAccounts();
    for (int row = 0; accounts && row < accounts->GetRowCount(); ++row) {
        CStringW account;
        accounts->GetCellText(row, kAccountColumn, account);
        if (StoredCode(account) != code) continue;
        code = account;
        return true;
    }
    return false;
}

bool PP_DatiBase_Doppia_Multi::CanClose() {
    message.Clear();
    const auto refuse = [this](const CStringW& code) {
        message = code;
        message += u' ';
        message += LoadLangString(kAccountNotFoundText);
        return false;
    };
    CStringW profit;
    CStringW loss;
    if (!FindAccount(profitAccountText, profit)) return refuse(profit);
    if (!FindAccount(lossAccountText, loss)) return refuse(loss);
    properties_.exchangeProfitAccount = profit;
    properties_.exchangeLossAccount = loss;
    properties_.currency2 = StoredCode(currency2Text);
    properties_.rateValidFromBaseCurrency = rateValidFromBaseCurrency;
    return true;
}
