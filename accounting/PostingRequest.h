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

    // The cells a posting of this kind writes, each with whether the amount's
    // magnitude is added to it (else subtracted): Debit and Credit accumulate
    // magnitudes, Balance and the period opening are signed, debit positive.
    // negative: the amount is a credit. Nothing for kNone or another kind.
    template <typename PostCell> void ForEachCell(bool negative, PostCell post) const {
        switch (kind) {
        case kTotals:
            post(negative ? 1027 : 1026, add);
            post(1025, negative ? !add : add);
            break;
        case kPeriodBegin:
            post(1030, negative ? !add : add);
            break;
        case kPeriodMovement:
            post(negative ? 1032 : 1031, add);
            break;
        default:
            break;
        }
    }
};
