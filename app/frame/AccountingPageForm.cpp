/*
 * Shows the Accounting page as a Qt page over its model. SetupPage copies the model's headers,
 * date texts and currency into the controls once, with no later redraw from the model. StoreData
 * copies them back and asks the model's CanClose.
 */
#include "app/frame/AccountingPageForm.h"

#include "accounting/PP_DatiBase_ContBase_Base.h"
#include "app/frame/DialogControls.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/LangString.h"

#include <QFormLayout>

AccountingPageForm::AccountingPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Base& model)
    : TLPropertyPage(sheet, PP_DatiBase_ContBase_Base::kDialogId, CStringW()), model_(model) {}

void AccountingPageForm::SetupPage() {
    using Page = PP_DatiBase_ContBase_Base;
    model_.Setup();
    headerLeft_ = new TLEdit(this, Page::kControlHeaderLeft);
    headerRight_ = new TLEdit(this, Page::kControlHeaderRight);
    opening_ = new TLEdit(this, Page::kControlOpeningDate);
    closing_ = new TLEdit(this, Page::kControlClosingDate);
    currency_ = new TLComboBox(this, Page::kControlCurrency, true);
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(Page::kControlHeaderLeft), headerLeft_);
    layout->addRow(Text(Page::kControlHeaderRight), headerRight_);
    layout->addRow(Text(Page::kControlOpeningDate), opening_);
    layout->addRow(Text(Page::kControlClosingDate), closing_);
    layout->addRow(Text(Page::kControlCurrency), currency_);

    headerLeft_->SetText(model_.headerLeft);
    headerRight_->SetText(model_.headerRight);
    opening_->SetText(model_.openingDateText);
    closing_->SetText(model_.closingDateText);
    // Kept until StoreData, which passes them to ReadComboKeepingText together with the current
    // combo.
    currencyStored_ = model_.currencyText;
    currencyUntouched_ =
        DialogControls::FillComboKeepingText(currency_, model_.currencyRows, currencyStored_);
    // The combo is filled even when the model disables it, so it still shows the stored currency.
    currency_->setEnabled(model_.currencyEnabled);
}

bool AccountingPageForm::StoreData() {
    // A page never set up stores nothing and lets the sheet close.
    if (!currency_) return true;
    model_.headerLeft = headerLeft_->GetText();
    model_.headerRight = headerRight_->GetText();
    model_.openingDateText = opening_->GetText();
    model_.closingDateText = closing_->GetText();
    model_.currencyText = DialogControls::ReadComboKeepingText(currency_, model_.currencyRows,
                                                               currencyStored_, currencyUntouched_);
    // On refusal the model's errorMessage is shown under the program's title before false is
    // returned.
    if (model_.CanClose()) return true;
    MessageBox(model_.errorMessage, LoadLangString(PP_DatiBase_ContBase_Base::kProgramTitleText));
    return false;
}

void AccountingPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_DatiBase_ContBase_Base::kHelpTopic);
}
