/*
 * Builds a form page of one editable combo and three edits in labelled rows, filled from the model
 * after model_.Setup() has run. StoreData copies the four texts back into the model and asks it
 * whether the page may close. If not, it shows the model's message and puts the cursor on the
 * refused field. Until SetupPage has run, StoreData leaves the model untouched and lets the page
 * close.
 */
#include "app/frame/Currency2PageForm.h"

#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/LangString.h"

#include <QFormLayout>

Currency2PageForm::Currency2PageForm(TLPropertySheet* sheet, PP_DatiBase_Cassa_Multi& model)
    : TLPropertyPage(sheet, PP_DatiBase_Cassa_Multi::kDialogId, CStringW()), model_(model) {}

void Currency2PageForm::SetupPage() {
    using Page = PP_DatiBase_Cassa_Multi;
    model_.Setup();
    symbol_ = new TLComboBox(this, Page::kControlSymbol, true);
    decimals_ = new TLEdit(this, Page::kControlDecimals);
    multiplier_ = new TLEdit(this, Page::kControlMultiplier);
    rate_ = new TLEdit(this, Page::kControlRate);
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(Page::kControlSymbol), symbol_);
    layout->addRow(Text(Page::kControlDecimals), decimals_);
    layout->addRow(Text(Page::kControlMultiplier), multiplier_);
    layout->addRow(Text(Page::kControlRate), rate_);
    for (const CStringW& code : model_.currencyCodes)
        symbol_->AddString(code);
    // Adding the codes to an empty combo selects the first one, so the selection is cleared before
    // the model's own symbol text is put in the edit, whether or not it matches a code.
    symbol_->setCurrentIndex(-1);
    symbol_->setEditText(QtText::ToQString(model_.symbolText));
    decimals_->SetText(model_.decimalsText);
    multiplier_->SetText(model_.multiplierText);
    rate_->SetText(model_.rateText);
}

bool Currency2PageForm::StoreData() {
    // The controls exist only after SetupPage, so a page never shown stores nothing and never
    // blocks closing.
    if (!symbol_) return true;
    model_.symbolText = symbol_->GetWindowText();
    model_.decimalsText = decimals_->GetText();
    model_.multiplierText = multiplier_->GetText();
    model_.rateText = rate_->GetText();
    // CanClose judges the texts just copied, so all four copies must come before it.
    if (!model_.CanClose()) {
        // A number a cell would refuse keeps the page on its field.
        MessageBox(model_.errorMessage, LoadLangString(OrvDialogWindow::kProductNameText));
        // Only the multiplier is chosen by name; any other refused control focuses the rate edit.
        TLEdit* refused = model_.refusedControl == PP_DatiBase_Cassa_Multi::kControlMultiplier ? multiplier_ : rate_;
        refused->setFocus();
        refused->selectAll();
        return false;
    }
    // The decimals kept show at once.
    decimals_->SetText(model_.decimalsText);
    return true;
}

void Currency2PageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_DatiBase_Cassa_Multi::kHelpTopic);
}
