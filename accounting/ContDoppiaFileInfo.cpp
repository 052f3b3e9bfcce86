// The double-entry part of the file information (the currency settings, the
// differences that show an unbalanced file, the kind's table sections) and
// the lists offered while a code is typed into Accounts.

#include "accounting/ContDoppia.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/KeyIndex.h"
#include "accounting/TipoContiDoppia.h"
#include "core/ContCampo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"

namespace {

// Items ("name;description").
enum ItemText {
    kCurrency2 = 5532,
    kCurrencyDecimals = 5533,
    kCurrency2Decimals = 5534,
    kProfitAccount = 5538,
    kLossAccount = 5539,
    kRateFromBasicCurrency = 5540,
    kOpeningDifference = 5543,
    kDebitCreditDifference = 5544,
    kAccountingDifference = 5545,
    kExchangeDifferenceNotBooked = 5547,
};

// The Transactions columns the file information's digests run over: date,
// description, amount, both accounts, currency, amount in currency, VAT code.
constexpr int kTransactionHashColumns[] = {1010, 1012, 1352, 1350, 1351, 1370, 1371, 1111};

// Columns of the lists shown while typing.
constexpr int kKeyColumn = 1010;
constexpr int kDescriptionColumn = 1012;
constexpr int kBClassColumn = 1013;
constexpr int kAccountCurrencyColumn = 1050;
constexpr int kDebitAccountColumn = 1350;
constexpr int kCreditAccountColumn = 1351;
constexpr int kExchangeCurrencyColumn = 1370;

} // namespace

bool ContDoppia::HasUnregisteredExchangeDifferences() {
    if (!properties.multiCurrency || !accounts) return false;
    if (exchangeRates) exchangeRates->RebuildKeyIndex(true);
    const RigaList& rows = accounts->GetRows();
    const AccountKeyCounts counts(rows);
    TipoContiDoppia account;
    for (int i = 0; i < rows.GetCount(); ++i) {
        AnalyseAccountRow(accounts, i, *rows.RowAt(i), account, &counts);
        const bool foreign = account.currency.HasText() && account.currency != properties.baseCurrency;
        if (account.bclass >= 1 && account.bclass <= 4 && foreign && account.exchangeDifference.HasText())
            return true;
    }
    return false;
}

void ContDoppia::AddFileInfo(FileInfoBuilder& info) {
    ContBase::AddFileInfo(info);
    const AccountingProperties& p = properties;
    if (p.multiCurrency) {
        info.AddTextItem(kCurrency2, p.currency2);
        info.AddIntItem(kCurrencyDecimals, p.currencyFormat.decimals);
        info.AddIntItem(kCurrency2Decimals, p.currency2Format.decimals);
        info.AddTextItem(kProfitAccount, p.exchangeProfitAccount);
        info.AddTextItem(kLossAccount, p.exchangeLossAccount);
        info.AddYesNoItem(kRateFromBasicCurrency, p.rateValidFromBaseCurrency);
    }
    if (HasAccountingDifferences()) info.AddYesNoItem(kAccountingDifference, true);
    info.AddTypedItem(kOpeningDifference, p.openingBalanceDifference, FileInfoBuilder::kValueAmount);
    info.AddTypedItem(kDebitCreditDifference, p.debitCreditDifference, FileInfoBuilder::kValueAmount);
    if (p.multiCurrency && HasUnregisteredExchangeDifferences())
        info.AddYesNoItem(kExchangeDifferenceNotBooked, true);
    AddAccountFileInfo(info, accounts);
    if (transactions) AddTransactionFileInfo(info, NumberedColumns(kTransactionHashColumns));
    if (p.hasVat) AddVatCodesFileInfo(info);
    if (exchangeRates) AddExchangeRatesFileInfo(info);
}

void ContDoppia::CellEdited(int tableId, int row, int column, const CStringW& text) {
    CStringW typed = text;
    typed.MakeUpper();
    // The base lists the VAT codes of the Accounts VAT code column already.
    ContBase::CellEdited(tableId, row, column, typed);
    const CStringW none;
    if (tableId == kAccountsId) {
        if (column == kBClassColumn && totals)
            ShowMatchingEntries(&totals->GetRows(), typed, kKeyColumn, kDescriptionColumn, none, none, none);
        else if (column == kAccountCurrencyColumn && exchangeRates)
            ShowCurrencySuggestions(typed);
        return;
    }
    if (tableId != kTransactionsId && !IsTransactionMemorizedTexts(tableId)) return;
    // The account list keeps its skip characters: cost centres and segments
    // have columns of their own.
    if (column == kDebitAccountColumn || column == kCreditAccountColumn)
        ShowAccountSuggestions(typed, 0, true, true);
    else if (column == kExchangeCurrencyColumn && exchangeRates)
        ShowCurrencySuggestions(typed);
}
