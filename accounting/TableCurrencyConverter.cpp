/*
 * Converts amounts between the accounting's currencies with rows of the owner's exchange-rate
 * table and writes the results into transaction and account rows. Conversions to the basic
 * currency go through the euro when the rate row names it as intermediate, otherwise straight to
 * the reference; ConvertFromBasic and the second-currency code go the other way. Rate lookups are
 * cached per currency only inside a pass opened by BeginRatePass, or while the owner replays all
 * rows. RevalueForeignCurrencyAccounts runs in such a pass, prepares the second currency, then
 * fills the accounts' calculated and second-currency columns.
 */
#include "accounting/TableCurrencyConverter.h"
#include "accounting/TotalsHelpers.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/ContDoppia.h"
#include "accounting/ExchangeRates.h"
#include "accounting/TipoContiDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "services/MsgMgr.h"

#include <string>

namespace {

// Transactions.
constexpr int kAmountColumn = 1352;
constexpr int kCurrencyColumn = 1370;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kRateColumn = 1372;
constexpr int kMultiplierColumn = 1373;

// Accounts.
constexpr int kAccountColumn = 1011;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kDebitColumn = 1026;
constexpr int kCreditColumn = 1027;
constexpr int kAccountCurrencyColumn = 1050;
constexpr int kOpeningCurrencyColumn = 1051;
constexpr int kBalanceCurrencyColumn = 1052;
constexpr int kBalanceCalculatedColumn = 1053;
constexpr int kExchangeDifferenceColumn = 1054;
constexpr int kOpeningCurrency2Column = 1055;
constexpr int kDebitCurrency2Column = 1056;
constexpr int kCreditCurrency2Column = 1057;
constexpr int kBalanceCurrency2Column = 1058;
constexpr int kBalanceCalculatedCurrency2Column = 1059;

constexpr int kProfitAccountNotFoundText = 9414;

// Empty text removes the cell rather than storing an empty one, so values a conversion left blank
// disappear from the row.
void SetOrRemove(RowRecord& row, int column, const CStringW& text) {
    if (text.HasText())
        row.SetCellText(column, text);
    else
        row.RemoveColumn(column);
}

// The cache key copies the text's units, so two currencies share an entry only when their texts
// are equal unit by unit.
std::u16string Key(const CStringW& text) {
    return std::u16string(text.Units());
}

} // namespace

AmountFormat TableCurrencyConverter::DocumentFormat() const {
    const OrvCartella* document = owner_.GetDocument();
    // Without a document, two decimals and rounding type 1 are used.
    return document ? document->GetBaseData().amountFormat : AmountFormat(2, 1);
}

bool TableCurrencyConverter::GetCurrencyRate(const CStringW& currency, RowRecord& rateRow) {
    const ODTabDati* table = owner_.GetExchangeRates();
    const RigaList* rates = table ? &table->GetRows() : nullptr;
    // Outside a pass the cache is dropped and each call reads the table. Inside one, the first
    // lookup of a currency is stored, failure included, so a currency with no rate row is not
    // searched again until the pass ends.
    const bool inPass = passDepth_ > 0 || owner_.IsReplayingAllRows();
    if (!inPass) {
        passRates_.clear();
        rateRow = RowRecord();
        return GetCurrencyRateRow(owner_.GetProperties(), rates, currency, rateRow);
    }
    auto found = passRates_.find(Key(currency));
    if (found == passRates_.end()) {
        RowRecord row;
        const bool ok = GetCurrencyRateRow(owner_.GetProperties(), rates, currency, row);
        found = passRates_.emplace(Key(currency), std::make_pair(ok, row)).first;
    }
    rateRow = found->second.second;
    return found->second.first;
}

bool TableCurrencyConverter::ConvertWorkingRow(RowRecord& rateRow, const CStringW& amount, CStringW& out) {
    const AmountFormat format = DocumentFormat();
    // rateRow is passed by reference, and callers read its rate and multiplier columns after the
    // call.
    if (rateRow.CellText(ExchangeRateColumns::kIntermediate) == CStringW(kEuroCode))
        return ConvertThroughEuro(format.decimals, format.roundingType, rateRow, amount, out);
    return ConvertToReference(format.decimals, format.roundingType, rateRow, amount, out);
}

bool TableCurrencyConverter::ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out) {
    // The caller's rate row is copied, so the conversion cannot change it.
    RowRecord working(rateRow);
    return ConvertWorkingRow(working, amount, out);
}

bool TableCurrencyConverter::ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount,
                                                         CStringW& out) {
    using namespace ExchangeRateColumns;
    RowRecord working(rateRow);
    // The opening rate replaces the current one, and on a euro row the two legs take their opening
    // values. An empty opening value removes the column instead of falling back to the current
    // rate.
    SetOrRemove(working, kRate, rateRow.CellText(kRateOpening));
    if (working.CellText(kIntermediate) == CStringW(kEuroCode)) {
        SetOrRemove(working, kFirstLegRate, rateRow.CellText(kFirstLegOpening));
        SetOrRemove(working, kSecondLegRate, rateRow.CellText(kSecondLegOpening));
    }
    return ConvertWorkingRow(working, amount, out);
}

bool TableCurrencyConverter::ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount,
                                              CStringW& out) {
    // Amounts leaving the basic currency take the currency format's decimals, not the document's.
    const AmountFormat format = owner_.GetProperties().currencyFormat;
    return ConvertFromReference(format.decimals, format.roundingType, rateRow, amount, out);
}

void TableCurrencyConverter::RoundToBasicDecimals(const CStringW& amount, CStringW& out) {
    out = amount;
    if (!owner_.GetDocument() || !amount.HasText()) return;
    const AmountFormat format = DocumentFormat();
    // Nothing changes without a document, with an empty amount, or when both formats have the same
    // decimals. With 3 currency decimals and 2 document decimals, 10.125 is written with two
    // decimals by the document's rounding type.
    if (format.decimals == owner_.GetProperties().currencyFormat.decimals) return;
    out.SetDecimal(Decimal(amount), format.decimals, format.roundingType, false);
}

CStringW TableCurrencyConverter::RowCurrency(const RowRecord& row, const TipoMovDoppia& analysis) const {
    const CStringW& baseCurrency = owner_.GetProperties().baseCurrency;
    CStringW currency = row.CellText(kCurrencyColumn);
    // The row's own currency wins; otherwise the debit account's, and the credit account's then
    // replaces an empty or basic currency. Example: empty currency column, debit account in the
    // basic currency, credit in USD: the debit's basic currency gives way to USD.
    if (!currency.HasText() && analysis.debit.row >= 0) currency = analysis.debit.currency;
    if ((!currency.HasText() || currency == baseCurrency) && analysis.credit.row >= 0 &&
        analysis.credit.currency.HasText())
        currency = analysis.credit.currency;
    return currency;
}

void TableCurrencyConverter::CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis) {
    const CStringW& baseCurrency = owner_.GetProperties().baseCurrency;
    const CStringW currency = RowCurrency(row, analysis);
    const CStringW typedRate = row.CellText(kRateColumn);
    if (!currency.HasText()) return;

    CStringW rate;
    CStringW multiplier;
    CStringW amount;
    // In the basic currency the rate is 1, the multiplier stays empty so its column is removed,
    // and the amount is the currency amount rounded to the document decimals.
    if (currency == baseCurrency) {
        rate = u"1";
        RoundToBasicDecimals(analysis.amountInCurrency, amount);
    } else {
        RowRecord rateRow;
        // Without a rate the row keeps what was typed; its analysis reports it.
        if (!GetCurrencyRate(currency, rateRow)) return;
        using namespace ExchangeRateColumns;
        // Through the euro the two legs are fixed and the rate is the one
        // they applied; any other rate row takes a typed rate.
        const bool throughEuro = rateRow.CellText(kIntermediate) == CStringW(kEuroCode);
        if (!throughEuro && typedRate.HasText()) rateRow.SetCellText(kRate, typedRate);
        if (!ConvertWorkingRow(rateRow, analysis.amountInCurrency, amount)) return;
        rate = rateRow.CellText(kRate);
        multiplier = rateRow.CellText(kMultiplier);
    }
    // Any early return above leaves all four columns as they were.
    SetOrRemove(row, kCurrencyColumn, currency);
    SetOrRemove(row, kRateColumn, rate);
    SetOrRemove(row, kMultiplierColumn, multiplier);
    SetOrRemove(row, kAmountColumn, amount);
}

void TableCurrencyConverter::CompleteImportedTransactionCurrency(RowRecord& row,
                                                                 const TipoMovDoppia& analysis) {
    const AccountingProperties& properties = owner_.GetProperties();
    const CStringW currency = RowCurrency(row, analysis);
    if (!currency.HasText()) return;
    CStringW amountInCurrency = row.CellText(kAmountCurrencyColumn);
    CStringW amount = row.CellText(kAmountColumn);
    const CStringW givenRate = row.CellText(kRateColumn);
    CStringW rate;
    CStringW multiplier;
    // Whichever amount is missing is derived from the other at rate 1; the currency amount takes
    // the currency format.
    if (currency == properties.baseCurrency) {
        rate = u"1";
        if (!amount.HasText()) amount = owner_.FormatAmount(Decimal(amountInCurrency));
        if (!amountInCurrency.HasText() && amount.HasText())
            amountInCurrency.SetDecimal(Decimal(amount), properties.currencyFormat.decimals,
                                        properties.currencyFormat.roundingType, false);
    } else {
        RowRecord rateRow;
        if (!GetCurrencyRate(currency, rateRow)) return;
        using namespace ExchangeRateColumns;
        multiplier = rateRow.CellText(kMultiplier);
        // A given rate is applied directly, and the amount is computed only when absent; an amount
        // without a rate yields the rate from the two amounts; with neither, the table's rate and
        // converted amount are used.
        if (givenRate.HasText()) {
            // The given rate holds: no euro legs replace it.
            rateRow.SetCellText(kRate, givenRate);
            rateRow.RemoveColumn(kIntermediate);
            if (!amount.HasText() && !ConvertWorkingRow(rateRow, amountInCurrency, amount)) return;
            rate = givenRate;
        } else if (amount.HasText()) {
            if (!RateFromTwoRates(DocumentFormat().roundingType, multiplier, rate, amountInCurrency, amount))
                return;
        } else {
            if (!ConvertWorkingRow(rateRow, amountInCurrency, amount)) return;
            rate = rateRow.CellText(kRate);
        }
    }
    SetOrRemove(row, kAmountCurrencyColumn, amountInCurrency);
    SetOrRemove(row, kCurrencyColumn, currency);
    SetOrRemove(row, kRateColumn, rate);
    SetOrRemove(row, kMultiplierColumn, multiplier);
    SetOrRemove(row, kAmountColumn, amount);
}

void TableCurrencyConverter::PrepareCurrency2() {
    // Marked unprepared first, so without multi-currency ConvertToCurrency2 returns false; every
    // later path sets the flag again.
    owner_.SetCurrency2Prepared(false);
    AccountingProperties& properties = owner_.GetProperties();
    if (!properties.multiCurrency) return;
    properties.currency2Rate.Clear();
    properties.currency2Multiplier.Clear();
    // When the second currency is the basic one, rate and multiplier stay empty.
    if (properties.baseCurrency == properties.currency2) {
        owner_.SetCurrency2Prepared(true);
        return;
    }
    RowRecord rateRow;
    // An empty second currency, or one with no rate row, still ends prepared, with empty rate and
    // multiplier.
    if (properties.currency2.HasText() && GetCurrencyRate(properties.currency2, rateRow)) {
        using namespace ExchangeRateColumns;
        properties.currency2Multiplier = rateRow.CellText(kMultiplier);
        properties.currency2Rate = rateRow.CellText(kRate);
        // Most files leave DecimalPoints empty: the stored decimals stay.
        const CStringW decimals = rateRow.CellText(kDecimalPoints);
        if (decimals.HasText()) properties.currency2Format.decimals = decimals.ToInt();
    }
    owner_.SetCurrency2Prepared(true);
}

bool TableCurrencyConverter::ConvertToCurrency2(const CStringW& currency, const CStringW& amountInCurrency,
                                                const CStringW& amountInBasic, CStringW& out) {
    out.Clear();
    if (!owner_.IsCurrency2Prepared()) return false;
    const AccountingProperties& properties = owner_.GetProperties();
    // Any empty input gives true with an empty out, which callers turn into a removed column.
    if (!properties.currency2.HasText() || !currency.HasText() || !amountInCurrency.HasText()) return true;
    CStringW value;
    // An amount already in the second currency is taken as is, and the basic amount when the
    // second currency is the basic one. Otherwise the basic amount is converted with the prepared
    // rate and multiplier.
    if (currency == properties.currency2) {
        value = amountInCurrency;
    } else if (properties.baseCurrency == properties.currency2) {
        value = amountInBasic;
    } else {
        RowRecord rateRow;
        SetOrRemove(rateRow, ExchangeRateColumns::kMultiplier, properties.currency2Multiplier);
        SetOrRemove(rateRow, ExchangeRateColumns::kRate, properties.currency2Rate);
        ConvertFromReference(properties.currency2Format.decimals, properties.currency2Format.roundingType,
                             rateRow, amountInBasic, value);
    }
    AmountDecimal number = Decimal(value);
    // A second currency with fewer decimals is rounded to them first, then written with the
    // currency format's decimals. With 0 and 2 decimals, 12.345 first becomes a whole number by
    // the second currency's rounding type, then is written as, say, 12.00.
    if (properties.currency2Format.decimals < properties.currencyFormat.decimals) {
        CStringW rounded;
        rounded.SetDecimal(number, properties.currency2Format.decimals,
                           properties.currency2Format.roundingType, false);
        number = Decimal(rounded);
    }
    out.SetDecimal(number, properties.currencyFormat.decimals, properties.currencyFormat.roundingType, false);
    return true;
}

void TableCurrencyConverter::BeginRatePass() {
    // Passes nest: the cache is emptied only as the outermost pass opens and closes, and an
    // unmatched EndRatePass does nothing.
    if (passDepth_++ == 0) passRates_.clear();
}

void TableCurrencyConverter::EndRatePass() {
    if (passDepth_ > 0 && --passDepth_ == 0) passRates_.clear();
}

void TableCurrencyConverter::RevalueForeignCurrencyAccounts(ODTabDati* accounts, bool report) {
    AccountingProperties& properties = owner_.GetProperties();
    if (!properties.multiCurrency || !accounts) return;
    // The guard ends the pass on every exit from this function, so cached rates never outlive it.
    struct Pass {
        TableCurrencyConverter& self;
        explicit Pass(TableCurrencyConverter& s) : self(s) { self.BeginRatePass(); }
        ~Pass() { self.EndRatePass(); }
    } pass(*this);

    PrepareCurrency2();
    RigaList& rows = accounts->GetRows();
    const int written[] = {kBalanceCalculatedColumn,         kExchangeDifferenceColumn,
                           kOpeningCurrency2Column,          kDebitCurrency2Column,
                           kCreditCurrency2Column,           kBalanceCurrency2Column,
                           kBalanceCalculatedCurrency2Column};
    // The written columns are emptied in every row first, so an account no longer computed keeps
    // no stale value.
    for (int column : written)
        rows.RemoveColumnFromAll(column);
    // The indexes are rebuilt before rows are analysed and the profit or loss account is looked up
    // by key.
    accounts->RebuildKeyIndex(true);
    if (ODTabDati* rates = owner_.GetExchangeRates()) rates->RebuildKeyIndex(true);

    const AmountFormat format = DocumentFormat();
    const AccountKeyCounts counts(rows);
    TipoContiDoppia account;
    AmountDecimal total;
    for (int i = 0; i < rows.GetCount(); ++i) {
        owner_.AnalyseAccountRow(accounts, i, *rows.RowAt(i), account, &counts);
        if (!account.account.HasText()) continue;
        RowRecord& row = *rows.RowAt(i);
        // Only accounts with a currency get a converted balance and an exchange difference.
        if (account.currency.HasText()) {
            SetOrRemove(row, kBalanceCalculatedColumn, account.convertedBalance);
            SetOrRemove(row, kExchangeDifferenceColumn, account.exchangeDifference);
        }
        // Differences of classes 1 to 4 add into total, which is rounded to the document decimals
        // after each addition.
        if (account.bclass >= 1 && account.bclass <= 4 && account.exchangeDifference.HasText()) {
            CStringW sum;
            DecimalSum(total, total, Decimal(account.exchangeDifference));
            sum.SetDecimal(total, format.decimals, format.roundingType, false);
            total = Decimal(sum);
        }
    }

    if (!total.IsZero()) {
        // A negative total goes to the exchange-profit account and a positive one to the loss
        // account, added to its calculated balance. A missing or unset account gives a message
        // only when report is set.
        const CStringW& target =
            total.Sign() < 0 ? properties.exchangeProfitAccount : properties.exchangeLossAccount;
        int targetRow = -1;
        if (target.HasText() && accounts->FindRowByKey(kAccountColumn, target, targetRow) && targetRow >= 0) {
            RowRecord& row = *rows.RowAt(targetRow);
            AmountDecimal balance = Decimal(row.CellText(kBalanceCalculatedColumn));
            DecimalSum(balance, balance, total);
            CStringW text;
            text.SetDecimal(balance, format.decimals, format.roundingType, false);
            SetOrRemove(row, kBalanceCalculatedColumn, text);
        } else if (report) {
            if (MsgMgr* messages = GetMsgMgr())
                messages->ReportValueInUnit(accounts, target, kProfitAccountNotFoundText);
        }
    }

    const CStringW& baseCurrency = properties.baseCurrency;
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord& row = *rows.RowAt(i);
        if (!row.CellText(kAccountColumn).HasText()) continue;
        const CStringW currency = row.CellText(kAccountCurrencyColumn);
        CStringW out;
        // Opening and balance convert from the account's own currency, so an account without one
        // gets neither in the second currency. Debit, credit and calculated balance are basic
        // amounts, passed as both inputs.
        ConvertToCurrency2(currency, row.CellText(kOpeningCurrencyColumn), row.CellText(kOpeningColumn), out);
        SetOrRemove(row, kOpeningCurrency2Column, out);
        ConvertToCurrency2(currency, row.CellText(kBalanceCurrencyColumn), row.CellText(kBalanceColumn), out);
        SetOrRemove(row, kBalanceCurrency2Column, out);
        ConvertToCurrency2(baseCurrency, row.CellText(kDebitColumn), row.CellText(kDebitColumn), out);
        SetOrRemove(row, kDebitCurrency2Column, out);
        ConvertToCurrency2(baseCurrency, row.CellText(kCreditColumn), row.CellText(kCreditColumn), out);
        SetOrRemove(row, kCreditCurrency2Column, out);
        // The calculated balance here already includes any exchange total added above.
        ConvertToCurrency2(baseCurrency, row.CellText(kBalanceCalculatedColumn),
                           row.CellText(kBalanceCalculatedColumn), out);
        SetOrRemove(row, kBalanceCalculatedCurrency2Column, out);
    }
}
