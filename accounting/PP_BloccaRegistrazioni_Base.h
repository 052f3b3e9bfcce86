#pragma once
// The new-lock page (dialog 5025) without a window: the current lock date,
// the new date and the two password fields. The form over it shows these
// fields; CanClose decides whether OK closes the sheet and, when it does,
// writes the new date and the typed passwords into the request.

#include "accounting/TransactionLockRequest.h"
#include "core/CStringW.h"

class PP_BloccaRegistrazioni_Base {
public:
    static constexpr int kDialogId = 5025;
    // Controls.
    static constexpr int kCurrentDate = 22;
    static constexpr int kCurrentDateLabel = 23;
    static constexpr int kNewDate = 24;
    static constexpr int kPassword = 28;
    static constexpr int kPasswordLabel = 29;
    static constexpr int kConfirmation = 30;
    static constexpr int kConfirmationLabel = 31;
    static constexpr int kMessage = 32;
    static constexpr int kNewDateLabel = 102;
    // Texts.
    static constexpr int kInvalidDateText = 3024;
    static constexpr int kInvalidPasswordText = 3064;
    static constexpr int kTransactionErrorsText = 5260;

    explicit PP_BloccaRegistrazioni_Base(TransactionLockRequest& request);

    // The fields from the request (SetupWindow).
    void Setup();
    // OK: false keeps the page open with messageText set; true writes newDate,
    // newPassword and passwordConfirmation into the request.
    bool CanClose();

    // Static 22: the current lock date in the user's form; hidden (with its
    // label) without a lock.
    CStringW currentDateText;
    bool currentDateShown = true;
    // Edit 24 and the two password edits, as typed.
    CStringW newDateText;
    CStringW passwordText;
    CStringW confirmationText;
    // Edit 28 and its label; hidden when a password is stored.
    bool passwordShown = true;
    // Edits 24, 28 and 30.
    bool fieldsEnabled = true;
    // Static 32: the text id shown, 0 for none.
    int messageText = 0;

private:
    TransactionLockRequest& request_;
};
