/*
 * Builds the VAT page over its model when the sheet asks for setup: two edits and three
 * cost-centre combos, each listing the model's choices. StoreData copies the fields into the model
 * and lets the model decide. A refusal shows the model's message and puts the focus back on the
 * rounding.
 */
#include "app/frame/VatPageForm.h"

#include "accounting/PP_DatiBase_ContBase_Iva.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/LangString.h"

#include <QFormLayout>

VatPageForm::VatPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Iva& model)
    : TLPropertyPage(sheet, PP_DatiBase_ContBase_Iva::kDialogId, CStringW()), model_(model) {}

void VatPageForm::SetupPage() {
    using Page = PP_DatiBase_ContBase_Iva;
    model_.Setup();
    account_ = new TLEdit(this, Page::kControlVatAccount);
    rounding_ = new TLEdit(this, Page::kControlRounding);
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(Page::kControlVatAccount), account_);
    layout->addRow(Text(Page::kControlRounding), rounding_);
    for (size_t i = 0; i < costCentres_.size(); ++i) {
        costCentres_[i] = new TLComboBox(this, Page::kCostCentreControls[i], false);
        for (const CStringW& choice : model_.choices)
            costCentres_[i]->AddString(choice);
        costCentres_[i]->SetCurSel(model_.costCentreChoice[i]);
        layout->addRow(Text(Page::kCostCentreControls[i]), costCentres_[i]);
    }
    account_->SetText(model_.vatAccountText);
    rounding_->SetText(model_.roundingText);
}

bool VatPageForm::StoreData() {
    // Before SetupPage has run there are no fields to read, so the page passes.
    if (!account_) return true;
    model_.vatAccountText = account_->GetText();
    model_.roundingText = rounding_->GetText();
    for (size_t i = 0; i < costCentres_.size(); ++i)
        model_.costCentreChoice[i] = costCentres_[i]->GetCurSel() < 0 ? 0 : costCentres_[i]->GetCurSel();
    if (!model_.CanClose()) {
        // A rounding a cell would refuse keeps the page on its field.
        MessageBox(model_.errorMessage, LoadLangString(OrvDialogWindow::kProductNameText));
        // The whole refused value is selected so typing replaces it.
        rounding_->setFocus();
        rounding_->selectAll();
        return false;
    }
    // The stored values selected again.
    for (size_t i = 0; i < costCentres_.size(); ++i)
        costCentres_[i]->SetCurSel(model_.costCentreChoice[i]);
    return true;
}

void VatPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_DatiBase_ContBase_Iva::kHelpTopic);
}
