#pragma once
// The "Foreign currency" page (dialog 5060) of a double-entry file with
// currencies over its window-free model: the exchange profit and loss
// accounts, the second currency and the rate box.

#include "app/frame/TLPropertyPage.h"
#include "core/CStringW.h"

class PP_DatiBase_Doppia_Multi;
class QCheckBox;
class TLComboBox;

class ForeignCurrencyPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    ForeignCurrencyPageForm(TLPropertySheet* sheet, PP_DatiBase_Doppia_Multi& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_DatiBase_Doppia_Multi& model_;
    TLComboBox* profit_ = nullptr;
    TLComboBox* loss_ = nullptr;
    TLComboBox* currency2_ = nullptr;
    QCheckBox* rateFromBase_ = nullptr;
    // What each combo was given and what it read then: an untouched combo
    // gives the stored text back.
    CStringW profitStored_, lossStored_, currency2Stored_;
    CStringW profitUntouched_, lossUntouched_, currency2Untouched_;
};
