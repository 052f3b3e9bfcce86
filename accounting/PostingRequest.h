#pragma once
// One amount to post into (or take back out of) one row of Accounts or
// Categories; ContBase::PostAmount carries it out.

#include "core/CStringW.h"

struct PostingRequest {
    // Nothing to post.
    static constexpr int kNone = 0;
    // Debit or Credit, and Balance.
    static constexpr int kTotals = 2;
    // The opening of the selected period.
    static constexpr int kPeriodBegin = 3;
    // PeriodDebit or PeriodCredit: a movement inside the selected period.
    static constexpr int kPeriodMovement = 4;

    // Signed decimal text; empty posts nothing.
    CStringW amount;
    // 100 Accounts or 101 Categories.
    int tableId = 0;
    int row = -1;
    // False takes an earlier posting of the same amount back out.
    bool add = true;
    int kind = kNone;
};
