#pragma once
// The "Address" page (dialog 5040) of the properties sheet over its
// window-free model: fourteen edits.

#include "accounting/PP_DatiBase_ContBase_Address.h"
#include "app/frame/TLPropertyPage.h"

class TLEdit;

class AddressPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    AddressPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Address& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_DatiBase_ContBase_Address& model_;
    std::array<TLEdit*, PP_DatiBase_ContBase_Address::kFieldCount> edits_{};
};
