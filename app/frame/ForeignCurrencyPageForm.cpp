/*
 * Binds the foreign-currency page's widgets to its model. SetupPage has the model set itself up,
 * builds three combos and a check box, and fills the combos from the model's rows, keeping both
 * the model's text and what each combo showed after filling. StoreData hands both back so that an
 * unchanged combo returns the model's original text. It then writes the check box and leaves the
 * verdict to the model's CanClose.
 */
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
    // Setup must run first, so the row lists and texts exist before the combos are filled from
    // them.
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
    // The result is what the combo showed right after filling. It is kept beside the stored text,
    // so StoreData can tell an untouched combo from a changed one.
    profitUntouched_ =
        DialogControls::FillComboKeepingText(profit_, model_.accountRows, model_.profitAccountText);
    lossUntouched_ = DialogControls::FillComboKeepingText(loss_, model_.accountRows, model_.lossAccountText);
    currency2Untouched_ =
        DialogControls::FillComboKeepingText(currency2_, model_.currencyRows, model_.currency2Text);
    profitStored_ = model_.profitAccountText;
    lossStored_ = model_.lossAccountText;
    currency2Stored_ = model_.currency2Text;
    rateFromBase_->setChecked(model_.rateValidFromBaseCurrency);
}

bool ForeignCurrencyPageForm::StoreData() {
    // A page that was never shown has no widgets: it accepts and leaves the model as it is.
    if (!profit_) return true;
    model_.profitAccountText =
        DialogControls::ReadComboKeepingText(profit_, model_.accountRows, profitStored_, profitUntouched_);
    model_.lossAccountText =
        DialogControls::ReadComboKeepingText(loss_, model_.accountRows, lossStored_, lossUntouched_);
    model_.currency2Text = DialogControls::ReadComboKeepingText(currency2_, model_.currencyRows,
                                                                currency2Stored_, currency2Untouched_);
    model_.rateValidFromBaseCurrency = rateFromBase_->isChecked();
    return model_.CanClose();
}

void ForeignCurrencyPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_DatiBase_Doppia_Multi::kHelpTopic);
}
