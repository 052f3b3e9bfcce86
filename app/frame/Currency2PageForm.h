#pragma once
// The "Currency 2" page (dialog 5055) of a cash book or simple accounting
// over its window-free model: the symbol, its decimals, the multiplier and
// the rate.

#include "app/frame/TLPropertyPage.h"

class PP_DatiBase_Cassa_Multi;
class TLComboBox;
class TLEdit;

class Currency2PageForm : public TLPropertyPage {
    Q_OBJECT
public:
    Currency2PageForm(TLPropertySheet* sheet, PP_DatiBase_Cassa_Multi& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_DatiBase_Cassa_Multi& model_;
    TLComboBox* symbol_ = nullptr;
    TLEdit* decimals_ = nullptr;
    TLEdit* multiplier_ = nullptr;
    TLEdit* rate_ = nullptr;
};
