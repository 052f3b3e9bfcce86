#pragma once
// The "Options" page (dialog 5050) of the properties sheet over its
// window-free model: the option boxes and the previous year's file with
// its Browse button.

#include "app/frame/TLPropertyPage.h"

#include <array>

class PP_DatiBase_ContBase_Opzioni;
class QCheckBox;
class TLEdit;

class AccountingOptionsPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    AccountingOptionsPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Opzioni& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    void ShowModel();

    PP_DatiBase_ContBase_Opzioni& model_;
    TLEdit* file_ = nullptr;
    // Boxes 33, 34, 63, 64, 65.
    std::array<QCheckBox*, 5> boxes_{};
};
