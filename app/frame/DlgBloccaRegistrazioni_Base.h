#pragma once
// The new-lock page (5025) as widgets over its window-free model: the
// current lock date, the new date, the password and its confirmation, and
// the message line that tells why OK was refused.

#include "accounting/PP_BloccaRegistrazioni_Base.h"
#include "app/frame/TLPropertyPage.h"

class QLabel;
class TLEdit;
class TLStatic;

class DlgBloccaRegistrazioni_Base : public TLPropertyPage {
    Q_OBJECT
public:
    DlgBloccaRegistrazioni_Base(TLPropertySheet* sheet, TransactionLockRequest& request);

    bool CanClose() override;

    TLStatic* CurrentDate() const { return current_; }
    TLEdit* NewDateEdit() const { return newDate_; }
    TLEdit* PasswordEdit() const { return password_; }
    TLEdit* ConfirmationEdit() const { return confirmation_; }
    TLStatic* MessageLine() const { return message_; }

protected:
    void SetupPage() override;

private:
    void ShowMessage();

    PP_BloccaRegistrazioni_Base model_;
    TLStatic* current_ = nullptr;
    QLabel* currentLabel_ = nullptr;
    TLEdit* newDate_ = nullptr;
    TLEdit* password_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    TLEdit* confirmation_ = nullptr;
    TLStatic* message_ = nullptr;
};
