/*
 * Resets and queries the analysed double-entry account record. Reset runs the base reset first,
 * then empties the currency, conversion and base-class fields. The four queries read the balances,
 * the openings, the class and the row's Debit and Credit cells.
 */
#include "accounting/TipoContiDoppia.h"

#include "document/RowRecord.h"

namespace {

constexpr int kDebitColumn = 1026;
constexpr int kCreditColumn = 1027;

} // namespace

void TipoContiDoppia::Reset(int row) {
    TipoContiBase::Reset(row);
    bclassText.Clear();
    currency.Clear();
    convertedOpening.Clear();
    openingInCurrency.Clear();
    balanceInCurrency.Clear();
    convertedBalance.Clear();
    exchangeDifference.Clear();
    currentRate.Clear();
    openingRate.Clear();
    multiplier.Clear();
    fixedRate = false;
    totalsRow = -1;
    bclass = 0;
    currencyNotFound = false;
    costCentreWithBClass = false;
    groupWithBClass = false;
    bclassNotValid = false;
    rateMissing = false;
    profitLossClassInForeignCurrency = false;
    noBClass = false;
}

bool TipoContiDoppia::HasBalance() const {
    return balance.HasText() || balanceInCurrency.HasText();
}

bool TipoContiDoppia::HasOpeningOrMovements(const RowRecord& row) const {
    if (opening.HasText() || openingInCurrency.HasText()) return true;
    return row.HasAnyColumn(kDebitColumn, kCreditColumn, 0);
}

bool TipoContiDoppia::IsBalanceSheetAccount() const {
    // Classes 3 and 4, and any class of an account that is not ordinary, give false.
    return isOrdinaryAccount && (bclass == 1 || bclass == 2 || bclass == 5 || bclass == 6);
}

bool TipoContiDoppia::HasMainBClass() const {
    // The length test rejects a two-character text even when bclass holds a value from 1 to 4.
    return bclassText.GetLength() == 1 && bclass >= 1 && bclass <= 4;
}
