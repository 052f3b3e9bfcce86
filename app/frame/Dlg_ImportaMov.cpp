/*
 * Shows the transactions import options over a Dlg_ImportaMovModel made from the owner, the
 * caller's parameters and whether an account list is wanted. The constructor lays out the labelled
 * rows and enables the account and document controls as the model says. SetupWindow fills every
 * control from the model's texts, rows and flags, and CmOk writes them all back and asks the
 * model's Ok, which either closes the dialog or leaves a message that is shown while the dialog
 * stays open.
 */
#include "app/frame/Dlg_ImportaMov.h"

#include "app/frame/DialogControls.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"
#include "core/LangString.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Model = Dlg_ImportaMovModel;

Dlg_ImportaMov::Dlg_ImportaMov(QWidget* parent, const ContBase& owner, const Dlg_ImportaMov_Parametri& params,
                               bool withAccountList)
    : OrvDialogWindow(parent, Model::kDialogId), model_(&owner, params, withAccountList),
      fileName_(new TLStatic(this, Model::kControlFileName)),
      rowCount_(new TLStatic(this, Model::kControlRowCount)),
      account_(new TLComboBox(this, Model::kControlAccount, true)),
      startDate_(new TLEdit(this, Model::kControlStartDate)),
      endDate_(new TLEdit(this, Model::kControlEndDate)),
      documentNumber_(new TLEdit(this, Model::kControlDocumentNumber)),
      skipExisting_(new QCheckBox(Text(Model::kControlSkipExisting), this)),
      completeValues_(new QCheckBox(Text(Model::kControlCompleteValues), this)) {
    helpTopic = Model::kHelpTopic;
    Number(skipExisting_, Model::kControlSkipExisting);
    Number(completeValues_, Model::kControlCompleteValues);
    auto* form = new QFormLayout;
    form->addRow(Text(kLabelFile), fileName_);
    form->addRow(Text(kLabelRows), rowCount_);
    QLabel* accountLabel = MakeLabel(Model::kControlAccountLabel, account_);
    QLabel* documentLabel = MakeLabel(Model::kControlDocumentLabel, documentNumber_);
    form->addRow(accountLabel, account_);
    form->addRow(MakeLabel(kLabelStartDate, startDate_), startDate_);
    form->addRow(MakeLabel(kLabelEndDate, endDate_), endDate_);
    form->addRow(documentLabel, documentNumber_);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    body->addWidget(skipExisting_);
    body->addWidget(completeValues_);
    // Enabled once here from accountControlsEnabled; nothing in this form changes it later, so the
    // state holds for the dialog's life.
    for (QWidget* control : {static_cast<QWidget*>(accountLabel), static_cast<QWidget*>(account_),
                             static_cast<QWidget*>(documentLabel), static_cast<QWidget*>(documentNumber_)})
        control->setEnabled(model_.accountControlsEnabled);
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void Dlg_ImportaMov::SetupWindow() {
    fileName_->SetText(model_.fileNameText);
    rowCount_->SetText(model_.rowCountText);
    // accountRows and accountText fill the combo; CmOk uses the same rows to turn the selection
    // back into a key, so they must not change in between.
    DialogControls::FillComboWithText(account_, model_.accountRows, model_.accountText, false);
    startDate_->SetText(model_.startDateText);
    endDate_->SetText(model_.endDateText);
    documentNumber_->SetText(model_.documentNumberText);
    skipExisting_->setChecked(model_.skipExisting);
    completeValues_->setChecked(model_.completeValues);
}

void Dlg_ImportaMov::CmOk() {
    model_.startDateText = startDate_->GetText();
    model_.endDateText = endDate_->GetText();
    model_.documentNumberText = documentNumber_->GetText();
    // The account is read back as a key looked up in accountRows, not as the combo's shown text.
    model_.accountText = DialogControls::GetComboSelectedKey(account_, model_.accountRows, false);
    model_.skipExisting = skipExisting_->isChecked();
    model_.completeValues = completeValues_->isChecked();
    // Every field is stored before Ok, so the model checks exactly what is on screen.
    if (model_.Ok()) {
        done(kIdOk);
        return;
    }
    // On refusal the model's message is shown under the product name and the controls keep what
    // was typed.
    MessageBox(model_.message, LoadLangString(kProductNameText));
}
