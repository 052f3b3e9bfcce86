#pragma once
// The "Accounting" page (dialog 5045) of the properties sheet over its
// window-free model: the headers, the two dates and the basic currency. An
// invalid date shows its message and keeps the page in front.

#include "app/frame/TLPropertyPage.h"
#include "core/CStringW.h"

class PP_DatiBase_ContBase_Base;
class TLComboBox;
class TLEdit;

class AccountingPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    AccountingPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Base& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_DatiBase_ContBase_Base& model_;
    TLEdit* headerLeft_ = nullptr;
    TLEdit* headerRight_ = nullptr;
    TLEdit* opening_ = nullptr;
    TLEdit* closing_ = nullptr;
    TLComboBox* currency_ = nullptr;
    // The stored code and what the combo read then: untouched, it stays.
    CStringW currencyStored_;
    CStringW currencyUntouched_;
};
