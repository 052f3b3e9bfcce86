/*
 * Unlike the sort dialog, the controls hold the edited values until OK: SetupWindow copies the
 * model into them, and CmOk copies them back and stores. Only "All rows" reaches the model at
 * once, because through the model it decides whether the Selection group and "Invert result" are
 * enabled. Field entries come from the model, condition names from GetConditionName.
 */
#include "app/frame/DlgScegliPerEstrazione.h"

#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgScegliPerEstrazione::DlgScegliPerEstrazione(QWidget* parent, const ColonnaList& columns,
                                               const ExtractionCondition& condition, bool selectionsTable,
                                               int language)
    : OrvDialogWindow(parent, kDialogId), model_(columns, condition, selectionsTable, language),
      allRows_(new QCheckBox(Text(kControlAllRows), this)),
      selection_(new QGroupBox(Text(kControlSelection), this)),
      field_(new TLComboBox(selection_, kControlField, false)),
      condition_(new TLComboBox(selection_, kControlCondition, false)),
      text_(new TLEdit(selection_, kControlText)),
      ignoreCase_(new QCheckBox(Text(kControlIgnoreCase), selection_)),
      invert_(new QCheckBox(Text(kControlInvert), this)) {
    helpTopic = kHelpTopic;
    Number(allRows_, kControlAllRows);
    Number(selection_, kControlSelection);
    Number(ignoreCase_, kControlIgnoreCase);
    Number(invert_, kControlInvert);
    // The grid lives inside the Selection group, so disabling the group disables its field,
    // condition, text and case box together.
    auto* fields = new QGridLayout(selection_);
    int row = 0;
    for (QWidget* control :
         {static_cast<QWidget*>(field_), static_cast<QWidget*>(condition_), static_cast<QWidget*>(text_)}) {
        // The label's number is read back from the control's object name; toInt gives 0 when the
        // name holds no number.
        fields->addWidget(MakeLabel(control->objectName().toInt(), control), row, 0);
        fields->addWidget(control, row++, 1);
    }
    // The case box spans both columns below the three labelled rows.
    fields->addWidget(ignoreCase_, row, 0, 1, 2);
    // clicked is not emitted by setChecked in SetupWindow, which therefore calls ShowEnabling
    // itself.
    connect(allRows_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetAllRows(on);
        ShowEnabling();
    });

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    auto* body = new QVBoxLayout;
    body->addWidget(allRows_);
    body->addWidget(selection_);
    body->addWidget(invert_);
    LayOutWithButtonColumn(body, ok);
}

void DlgScegliPerEstrazione::SetupWindow() {
    field_->clear();
    for (int entry = 0; entry < model_.GetEntryCount(); ++entry)
        field_->AddString(model_.GetEntryText(entry));
    field_->SetCurSel(model_.GetEntry());
    condition_->clear();
    for (int index = 0; index < DlgScegliPerEstrazioneModel::kConditionCount; ++index)
        condition_->AddString(GetConditionName(index));
    // The combo lists the kConditionCount names by index, so the model's condition index is also
    // the combo row.
    condition_->SetCurSel(model_.GetConditionIndex());
    text_->SetText(model_.GetComparisonText());
    ignoreCase_->setChecked(model_.GetIgnoreCase());
    invert_->setChecked(model_.GetInvert());
    allRows_->setChecked(model_.GetAllRows());
    // Run after the checks are set so the enabling matches the starting model.
    ShowEnabling();
}

void DlgScegliPerEstrazione::ShowEnabling() {
    allRows_->setEnabled(model_.IsAllRowsEnabled());
    selection_->setEnabled(model_.IsSelectionEnabled());
    invert_->setEnabled(model_.IsSelectionEnabled());
}

void DlgScegliPerEstrazione::CmOk() {
    // Every control is copied into the model here; only "All rows" was set before.
    model_.SetEntry(field_->GetCurSel());
    model_.SetConditionIndex(condition_->GetCurSel());
    model_.SetComparisonText(text_->GetText());
    model_.SetIgnoreCase(ignoreCase_->isChecked());
    model_.SetInvert(invert_->isChecked());
    model_.Store();
    // OK closes whatever Store does.
    done(kIdOk);
}
