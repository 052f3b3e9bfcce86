/*
 * Shows the account-card options of a PP_SchedaConto_Opzioni model as a property page. SetupPage
 * has the model prepare its values, then builds a line-count edit and three checkboxes from them.
 * StoreData copies the controls back into the model, calls CanClose and Setup, and puts the kept
 * line text back in the edit. ShowHelp opens the model's help topic.
 */
#include "app/frame/AccountCardOptionsPageForm.h"

#include "accounting/PP_SchedaConto_Opzioni.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QFormLayout>

AccountCardOptionsPageForm::AccountCardOptionsPageForm(TLPropertySheet* sheet, PP_SchedaConto_Opzioni& model)
    : TLPropertyPage(sheet, PP_SchedaConto_Opzioni::kDialogId, CStringW()), model_(model) {}

void AccountCardOptionsPageForm::SetupPage() {
    // The model's values are filled in before any control reads them.
    model_.Setup();
    lines_ = new TLEdit(this, PP_SchedaConto_Opzioni::kControlLines);
    lines_->SetText(model_.linesText);
    // Each checkbox is named after its control id and starts in the model's state.
    auto box = [this](int id, bool checked) {
        auto* made = new QCheckBox(Text(id), this);
        made->setObjectName(QString::number(id));
        made->setChecked(checked);
        return made;
    };
    onePerPage_ = box(PP_SchedaConto_Opzioni::kControlOnePerPage, model_.oneAccountPerPage);
    repeatHeaders_ = box(PP_SchedaConto_Opzioni::kControlRepeatHeaders, model_.repeatColumnHeaders);
    withoutTransactions_ = box(PP_SchedaConto_Opzioni::kControlWithoutTransactions, model_.includeWithoutTransactions);
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(PP_SchedaConto_Opzioni::kControlLines), lines_);
    layout->addRow(onePerPage_);
    layout->addRow(repeatHeaders_);
    layout->addRow(withoutTransactions_);
}

bool AccountCardOptionsPageForm::StoreData() {
    // A page that was never set up has nothing to store and still reports success.
    if (!lines_) return true;
    model_.linesText = lines_->GetText();
    model_.oneAccountPerPage = onePerPage_->isChecked();
    model_.repeatColumnHeaders = repeatHeaders_->isChecked();
    model_.includeWithoutTransactions = withoutTransactions_->isChecked();
    // CanClose runs before Setup reloads the values. Whatever it returns, StoreData returns true.
    model_.CanClose();
    // The edit shows the value kept.
    model_.Setup();
    lines_->SetText(model_.linesText);
    return true;
}

void AccountCardOptionsPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_SchedaConto_Opzioni::kHelpTopic);
}
