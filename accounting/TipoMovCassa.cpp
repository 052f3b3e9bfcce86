/*
 * Clears a cash-book transaction row between analyses and derives what it posts: signed amounts
 * for the account and category sides. The posting tests require the side's found flag, the row not
 * being marked notPosted, and a non-empty amount.
 */
#include "accounting/TipoMovCassa.h"

namespace {

CStringW Signed(const CStringW& magnitude, bool negative) {
    CStringW text = magnitude;
    // An empty magnitude stays empty, so no lone minus sign appears; "12.50" with negative true
    // becomes "-12.50".
    if (negative && text.HasText()) text.InsertChar(u'-', 0);
    return text;
}

} // namespace

void TipoMovCassa::Reset(int row) {
    TipoMovBase::Reset(row);
    income.Clear();
    expenses.Clear();
    amount.Clear();
    accountAmount.Clear();
    accountAmountNegative = false;
    amountCurrency2.Clear();
    equivalentCurrency2.Clear();
    difference.Clear();
    accountKey.Clear();
    accountText.Clear();
    accountRow = -1;
    accountFound = false;
    accountNotFound = false;
    categoryKey.Clear();
    categoryText.Clear();
    categoryAmount.Clear();
    categoryAmountNegative = false;
    categoryTable = 0;
    categoryRow = -1;
    categoryFound = false;
    categoryNotFound = false;
    unbalanced = false;
    currency2Error = false;
}

CStringW TipoMovCassa::SignedAccountAmount() const {
    return Signed(accountAmount, accountAmountNegative);
}

CStringW TipoMovCassa::SignedCategoryAmount() const {
    return Signed(categoryAmount, categoryAmountNegative);
}

bool TipoMovCassa::PostsAccount() const {
    return accountFound && !notPosted && accountAmount.HasText();
}

bool TipoMovCassa::PostsCategory() const {
    return categoryFound && !notPosted && categoryAmount.HasText();
}
