#pragma once
// What a check of the transaction lock found: filled by the lock command and
// the file information, read by the lock dialogs and the "Lock info" report.
// A plain record: copying it copies every member.

#include "core/CStringW.h"

struct TransactionLockInfo {
    // Set by the kind's transaction check when a transaction row is in error.
    bool hasTransactionErrors = false;
    // A lock date is set.
    bool used = false;
    // The digests of the locked rows check out.
    bool valid = true;
    // The lock date at the time of the check.
    CStringW activeDate;
    // LockNumber of the last locked row that passed; -1 when none, -2 before a check.
    int lastNumber = -2;
    // Date, LockAmount and LockProgressive of that row.
    CStringW lastDate;
    CStringW lastAmount;
    CStringW lastProgressive;
};
