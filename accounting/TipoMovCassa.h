#pragma once
// An analysed row of the Transactions table of a cash-book or
// simple-accounting file: the common transaction part, the amounts of the
// row, the account it posts against and the category (or, in simple
// accounting, the second account) it posts to.

#include "accounting/TipoMovBase.h"

class TipoMovCassa : public TipoMovBase {
public:
    TipoMovCassa() = default;
    ~TipoMovCassa() override = default;

    // The base reset, then every own text empty, rows -1, no table, no flag.
    void Reset(int row) override;

    // The signed amounts the two sides post (empty when there is none).
    CStringW SignedAccountAmount() const;
    CStringW SignedCategoryAmount() const;
    // Whether the account side posts: found, the row posted and an amount.
    bool PostsAccount() const;
    bool PostsCategory() const;

    CStringW income;
    CStringW expenses;
    // 1359: income minus expenses.
    CStringW amount;
    // 1354 without its sign.
    CStringW accountAmount;
    bool accountAmountNegative = false;
    CStringW amountCurrency2;
    CStringW equivalentCurrency2;
    // The row's balance check: zero is empty.
    CStringW difference;
    CStringW accountKey;
    CStringW accountText;
    int accountRow = -1;
    bool accountFound = false;
    bool accountNotFound = false;
    CStringW categoryKey;
    CStringW categoryText;
    // 1355 without its sign.
    CStringW categoryAmount;
    bool categoryAmountNegative = false;
    // 101 Categories, 100 Accounts, 0 none.
    int categoryTable = 0;
    int categoryRow = -1;
    bool categoryFound = false;
    bool categoryNotFound = false;
    bool unbalanced = false;
    bool currency2Error = false;
};
