#pragma once
// What the lock sheet starts from and what it gives back on OK. The typed
// passwords live here only while the command runs: they are hashed or
// compared and never stored as typed.

#include "accounting/TransactionLockInfo.h"
#include "core/CStringW.h"

class ContBase;

struct TransactionLockRequest {
    // In: the state of the lock when the command began.
    TransactionLockInfo lockInfo;
    // The smallest Date of the transactions (empty when none).
    CStringW firstTransactionDate;
    // The stored form of the lock password (empty: none).
    CStringW currentPassword;
    // The logic whose "Lock info" report the information page's button shows.
    ContBase* owner = nullptr;

    // Out on OK: the new lock date ("yyyymmdd") and the two password fields.
    CStringW newDate;
    CStringW newPassword;
    CStringW passwordConfirmation;
};
