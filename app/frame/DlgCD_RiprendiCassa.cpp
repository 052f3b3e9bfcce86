/*
 * Edits cash-book import options held in a DlgCD_RiprendiCassaModel through an account combo,
 * three editable combos for the document and the dates, one radio button per period choice and a
 * one-per-account box. A period radio writes its month count to the model at once and redraws the
 * period state; the other controls are read only at OK. OK closes only when the model's Ok
 * accepts; otherwise its message is shown and the dialog stays open.
 */
#include "app/frame/DlgCD_RiprendiCassa.h"

#include "app/frame/DialogControls.h"
#include "app/frame/TLComboBox.h"
#include "core/LangString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Model = DlgCD_RiprendiCassaModel;

DlgCD_RiprendiCassa::DlgCD_RiprendiCassa(QWidget* parent, const ContBase& owner,
                                         const DlgCD_RiprendiCassa_Parametri& params)
    : OrvDialogWindow(parent, Model::kDialogId), model_(owner, params),
      account_(new TLComboBox(this, Model::kControlAccount, true)),
      document_(new TLComboBox(this, Model::kControlDocument, true)),
      startDate_(new TLComboBox(this, Model::kControlStartDate, true)),
      endDate_(new TLComboBox(this, Model::kControlEndDate, true)),
      onePerAccount_(new QCheckBox(Text(Model::kControlOnePerAccount), this)) {
    Number(onePerAccount_, Model::kControlOnePerAccount);
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(Model::kLabelAccount, account_), account_);
    form->addRow(MakeLabel(Model::kLabelDocument, document_), document_);
    form->addRow(MakeLabel(Model::kLabelStartDate, startDate_), startDate_);
    form->addRow(MakeLabel(Model::kLabelEndDate, endDate_), endDate_);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    auto* group = new QButtonGroup(this);
    // Radio i gets the text and id kControlAll + i and stands for months[i], so those text ids
    // must follow the order of PeriodChoices.
    const std::vector<int>& months = Model::PeriodChoices();
    for (size_t i = 0; i < months.size(); ++i) {
        auto* radio = new QRadioButton(Text(Model::kControlAll + int(i)), this);
        Number(radio, Model::kControlAll + int(i));
        group->addButton(radio);
        periods_.push_back(radio);
        body->addWidget(radio);
        const int period = months[i];
        connect(radio, &QRadioButton::clicked, this, [this, period] {
            model_.SetPeriodMonths(period);
            // Redrawn from the model, because the period may also change whether one-per-account
            // is allowed.
            ShowPeriod();
        });
    }
    body->addWidget(onePerAccount_);
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void DlgCD_RiprendiCassa::SetupWindow() {
    DialogControls::FillComboWithText(account_, model_.accountRows, model_.accountText, false);
    const auto fill = [](TLComboBox* box, const std::vector<CStringW>& texts, const CStringW& shown) {
        for (const CStringW& text : texts)
            if (text.HasText()) box->AddString(text);
        box->SetText(shown);
    };
    fill(document_, model_.documentTexts, model_.documentText);
    fill(startDate_, model_.startDateTexts, model_.startDateText);
    fill(endDate_, model_.endDateTexts, model_.endDateText);
    onePerAccount_->setChecked(model_.onePerAccount);
    ShowPeriod();
}

void DlgCD_RiprendiCassa::ShowPeriod() {
    const std::vector<int>& months = Model::PeriodChoices();
    for (size_t i = 0; i < months.size(); ++i)
        periods_[i]->setChecked(months[i] == model_.GetPeriodMonths());
    onePerAccount_->setEnabled(model_.IsOnePerAccountEnabled());
}

void DlgCD_RiprendiCassa::CmOk() {
    // The account goes through DialogControls with the same rows and flag used to fill the combo
    // in SetupWindow.
    model_.accountText = DialogControls::GetComboSelectedKey(account_, model_.accountRows, false);
    // What the edits show, typed or chosen from their lists.
    model_.documentText = document_->GetWindowText();
    model_.startDateText = startDate_->GetWindowText();
    model_.endDateText = endDate_->GetWindowText();
    model_.onePerAccount = onePerAccount_->isChecked();
    if (model_.Ok()) {
        done(kIdOk);
        return;
    }
    MessageBox(model_.message, LoadLangString(kProductNameText));
}
