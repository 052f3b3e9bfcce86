#pragma once
// The accounting sheets shown in the window, installed by it. Sheets not
// built here keep the plain answer (Cancel).

#include "accounting/AccountingSheets.h"

class QtAccountingSheets : public AccountingSheets {
public:
    static constexpr int kLockTitleText = 5342;

    // "Lock transactions": the new-lock and lock information pages over a
    // copy of the request, given back on OK.
    bool EditTransactionLock(TransactionLockRequest& request) override;

    // Dialog 9016 over the item model.
    bool EditExternalAccountingReport(ContBase& owner, ProspettoItems& dialog) override;
};
