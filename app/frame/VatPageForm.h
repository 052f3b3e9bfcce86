#pragma once
// The "VAT/Sales tax" page (dialog 5065) of the properties sheet over its
// window-free model: the VAT account, the rounding and the three cost-centre
// choices.

#include "app/frame/TLPropertyPage.h"

#include <array>

class PP_DatiBase_ContBase_Iva;
class TLComboBox;
class TLEdit;

class VatPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    VatPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Iva& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_DatiBase_ContBase_Iva& model_;
    TLEdit* account_ = nullptr;
    TLEdit* rounding_ = nullptr;
    std::array<TLComboBox*, 3> costCentres_{};
};
