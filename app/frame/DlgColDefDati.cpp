/*
 * Edits one column's data definition through a DlgColDefDatiModel: seven edits for the name, XML
 * name, lengths, bounds and decimals, a type combo, an all-caps box and the field number.
 * SetupWindow fills the controls, enables the definition controls and both name edits as the model
 * allows. CmOk copies the controls back and closes only when ValidateAndStore accepts. Otherwise
 * it shows the refusal through the prompt service and keeps the dialog open.
 */
#include "app/frame/DlgColDefDati.h"

#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"
#include "core/LangString.h"
#include "document/PromptService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kEditIds[7] = {DlgColDefDati::kControlName,      DlgColDefDati::kControlXmlName,
                             DlgColDefDati::kControlMaxLength, DlgColDefDati::kControlMinLength,
                             DlgColDefDati::kControlMaxValue,  DlgColDefDati::kControlMinValue,
                             DlgColDefDati::kControlDecimals};
// Text, Number, Amount, Date, Time, True/False: the data types in order.
constexpr int kTypeTexts[DlgColDefDatiModel::kTypeCount] = {3353, 3354, 3355, 3356, 3358, 3357};

} // namespace

DlgColDefDati::DlgColDefDati(QWidget* parent, const ColumnRecord& column, const ColonnaList& otherFields,
                             bool isNewField)
    : OrvDialogWindow(parent, kDialogId), model_(column, otherFields, isNewField),
      type_(new TLComboBox(this, kControlType, false)), number_(new TLStatic(this, kControlNumber)),
      allCaps_(new QCheckBox(Text(kControlAllCaps), this)) {
    helpTopic = kHelpTopic;
    Number(allCaps_, kControlAllCaps);
    auto* fields = new QGridLayout;
    int row = 0;
    for (int i = 0; i < 7; ++i) {
        edits_[i] = new TLEdit(this, kEditIds[i]);
        fields->addWidget(MakeLabel(kEditIds[i], edits_[i]), row, 0);
        fields->addWidget(edits_[i], row++, 1);
        // After the XML name edit (index 1) the type combo takes the next row, so the grid order
        // differs from the kEditIds order.
        if (i == 1) {
            fields->addWidget(MakeLabel(kControlType, type_), row, 0);
            fields->addWidget(type_, row++, 1);
        }
    }
    fields->addWidget(allCaps_, row++, 0, 1, 2);
    fields->addWidget(new QLabel(Text(kControlNumber), this), row, 0);
    fields->addWidget(number_, row++, 1);

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(fields, ok);
}

void DlgColDefDati::SetupWindow() {
    const CStringW* texts[7] = {&model_.name,     &model_.xmlName,  &model_.maxLength, &model_.minLength,
                                &model_.maxValue, &model_.minValue, &model_.decimals};
    for (int i = 0; i < 7; ++i)
        edits_[i]->SetText(*texts[i]);
    type_->clear();
    for (const int text : kTypeTexts)
        type_->AddString(LoadLangString(text));
    type_->SetCurSel(model_.typeIndex);
    allCaps_->setChecked(model_.allCaps);
    number_->SetText(model_.GetFieldNumberText());
    const bool definition = model_.IsDefinitionEnabled();
    // Indices 2 to 6 are the length, bound and decimals edits; indices 0 and 1, the names, follow
    // IsNameEnabled instead.
    for (int i = 2; i < 7; ++i)
        edits_[i]->setEnabled(definition);
    type_->setEnabled(definition);
    allCaps_->setEnabled(definition);
    edits_[0]->setEnabled(model_.IsNameEnabled());
    edits_[1]->setEnabled(model_.IsNameEnabled());
}

void DlgColDefDati::CmOk() {
    CStringW* texts[7] = {&model_.name,     &model_.xmlName,  &model_.maxLength, &model_.minLength,
                          &model_.maxValue, &model_.minValue, &model_.decimals};
    for (int i = 0; i < 7; ++i)
        *texts[i] = edits_[i]->GetText();
    // The row goes to the model as it stands, -1 included when nothing is selected.
    model_.typeIndex = type_->GetCurSel();
    model_.allCaps = allCaps_->isChecked();
    if (!model_.ValidateAndStore()) {
        // The same text 3093 is shown whatever the refusal was, and no field is given the focus.
        GetPromptService().ShowMessageOk(LoadLangString(kRefusedText), LoadLangString(kErrorCaption));
        return;
    }
    done(kIdOk);
}
