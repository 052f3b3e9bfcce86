#include "accounting/ScriptedAccountingSheets.h"

#include "accounting/PP_BloccaRegistrazioni_Base.h"
#include "accounting/PP_BloccaRegistrazioni_Info.h"
#include "accounting/TransactionLockRequest.h"

bool ScriptedAccountingSheets::EditTransactionLock(TransactionLockRequest& request) {
    // The sheet works on a copy: Cancel leaves the request untouched.
    TransactionLockRequest edit(request);
    PP_BloccaRegistrazioni_Base page(edit);
    page.Setup();
    PP_BloccaRegistrazioni_Info info;
    info.Setup(edit.lockInfo);
    LockShown shown;
    shown.currentDateText = page.currentDateText;
    shown.currentDateShown = page.currentDateShown;
    shown.proposedDateText = page.newDateText;
    shown.passwordShown = page.passwordShown;
    shown.fieldsEnabled = page.fieldsEnabled;
    shown.messageText = page.messageText;
    shown.validText = info.validText;
    shown.lastNumberText = info.lastNumberText;
    lockShown.push_back(shown);

    while (!lockAnswers_.empty()) {
        const LockAnswer answer = lockAnswers_.front();
        lockAnswers_.pop_front();
        if (!answer.ok) return false;
        // Disabled fields take nothing typed; a hidden one neither.
        if (page.fieldsEnabled) {
            if (!answer.keepDate) page.newDateText = answer.dateText;
            if (page.passwordShown) page.passwordText = answer.password;
            page.confirmationText = answer.confirmation;
        }
        if (page.CanClose()) {
            request = edit;
            return true;
        }
        lockShown.back().refusals.push_back(page.messageText);
    }
    return false;
}

bool ScriptedAccountingSheets::EditExternalAccountingReport(ContBase& /*owner*/, ProspettoItems& dialog) {
    ++externalReportAsks;
    return externalReport ? externalReport(dialog) : false;
}
