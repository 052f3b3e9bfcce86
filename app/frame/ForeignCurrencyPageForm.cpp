#include "app/frame/ForeignCurrencyPageForm.h"

#include "accounting/PP_DatiBase_Doppia_Multi.h"
#include "app/frame/DialogControls.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLComboBox.h"

#include <QCheckBox>
#include <QFormLayout>

ForeignCurrencyPageForm::ForeignCurrencyPageForm(TLPropertySheet* sheet, PP_DatiBase_Doppia_Multi& model)
    : TLPropertyPage(sheet, PP_DatiBase_Doppia_Multi::kDialogId, CStringW()), model_(model) {}

void ForeignCurrencyPageForm::SetupPage() {
    using Page = PP_DatiBase_Doppia_Multi;
    model_.Setup();
    profit_ = new TLComboBox(this, Page::kControlProfitAccount, true);
    loss_ = new TLComboBox(this, Page::kControlLossAccount, true);
    currency2_ = new TLComboBox(this, Page::kControlCurrency2, true);
    rateFromBase_ = new QCheckBox(Text(Page::kControlRateFromBase), this);
    rateFromBase_->setObjectName(QString::number(Page::kControlRateFromBase));
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(Page::kControlProfitAccount), profit_);
    layout->addRow(Text(Page::kControlLossAccount), loss_);
    layout->addRow(Text(Page::kControlCurrency2), currency2_);
    layout->addRow(rateFromBase_);
    DialogControls::FillComboWithText(profit_, model_.accountRows, model_.profitAccountText, false);
    DialogControls::FillComboWithText(loss_, model_.accountRows, model_.lossAccountText, false);
    DialogControls::FillComboWithText(currency2_, model_.currencyRows, model_.currency2Text, false);
    rateFromBase_->setChecked(model_.rateValidFromBaseCurrency);
}

bool ForeignCurrencyPageForm::StoreData() {
    if (!profit_) return true;
    model_.profitAccountText = DialogControls::GetComboSelectedKey(profit_, model_.accountRows, false);
    model_.lossAccountText = DialogControls::GetComboSelectedKey(loss_, model_.accountRows, false);
    model_.currency2Text = DialogControls::GetComboSelectedKey(currency2_, model_.currencyRows, false);
    model_.rateValidFromBaseCurrency = rateFromBase_->isChecked();
    return model_.CanClose();
}

void ForeignCurrencyPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_DatiBase_Doppia_Multi::kHelpTopic);
}
