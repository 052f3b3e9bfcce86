#pragma once
// Accounting sheets answered from a script, for tests and runs without a
// window. The lock sheet runs its page model as the window would: the script
// gives what the user types and whether OK or Cancel is pressed; an OK the
// page refuses leaves the sheet open, and the next scripted answer (or
// Cancel when none is left) continues it. Each ask is recorded.

#include "accounting/AccountingSheets.h"
#include "core/CStringW.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedAccountingSheets : public AccountingSheets {
public:
    // What is typed into the new-lock page before a button is pressed; an
    // empty dateText with keepDate leaves the proposed date as it is.
    struct LockAnswer {
        bool ok = true;
        bool keepDate = true;
        CStringW dateText;
        CStringW password;
        CStringW confirmation;
    };
    // How the new-lock page looked when it was shown.
    struct LockShown {
        CStringW currentDateText;
        bool currentDateShown = false;
        CStringW proposedDateText;
        bool passwordShown = false;
        bool fieldsEnabled = false;
        int messageText = 0;
        // The information page's "Lock valid" and last number.
        CStringW validText;
        CStringW lastNumberText;
        // Static 32 after each OK that was refused.
        std::vector<int> refusals;
    };

    void ScriptLock(const LockAnswer& answer) { lockAnswers_.push_back(answer); }
    void ScriptLockCancel() {
        lockAnswers_.push_back(LockAnswer{false, true, CStringW(), CStringW(), CStringW()});
    }

    bool EditTransactionLock(TransactionLockRequest& request) override;

    std::vector<LockShown> lockShown;

    // Dialog 9016: the script presses the model's handlers as a user would
    // and answers whether Calculate ended it; without a script, Cancel.
    std::function<bool(ProspettoItems& dialog)> externalReport;
    int externalReportAsks = 0;
    bool EditExternalAccountingReport(ContBase& owner, ProspettoItems& dialog) override;

private:
    std::deque<LockAnswer> lockAnswers_;
};
