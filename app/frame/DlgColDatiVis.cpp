/*
 * Edits one column's display settings through a DlgColDatiVisModel: seven edits in the order of
 * kEditIds, a style combo, an alignment combo and three boxes. SetupWindow fills the controls from
 * the model. CmOk copies them back, has the model Store them and always closes. The edits, the ids
 * in kEditIds and the text pointers in SetupWindow and CmOk share one index order, so all three
 * must change together.
 */
#include "app/frame/DlgColDatiVis.h"

#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/LangString.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEditIds[7] = {DlgColDatiVis::kControlName,        DlgColDatiVis::kControlXmlName,
                             DlgColDatiVis::kControlHeader1,     DlgColDatiVis::kControlHeader2,
                             DlgColDatiVis::kControlDescription, DlgColDatiVis::kControlFormat,
                             DlgColDatiVis::kControlWidth};
// The three alignment texts have consecutive ids starting here, and a combo row is the alignment
// value itself.
constexpr int kFirstAlignmentText = 3350;

} // namespace

DlgColDatiVis::DlgColDatiVis(QWidget* parent, const ColumnRecord& column)
    : OrvDialogWindow(parent, kDialogId), model_(column), style_(new TLComboBox(this, kControlStyle, false)),
      alignment_(new TLComboBox(this, kControlAlignment, false)),
      wrap_(new QCheckBox(Text(kControlWrap), this)),
      protected_(new QCheckBox(Text(kControlProtected), this)),
      visible_(new QCheckBox(Text(kControlVisible), this)) {
    helpTopic = kHelpTopic;
    Number(wrap_, kControlWrap);
    Number(protected_, kControlProtected);
    Number(visible_, kControlVisible);
    auto* fields = new QGridLayout;
    int row = 0;
    for (int i = 0; i < 7; ++i) {
        edits_[i] = new TLEdit(this, kEditIds[i]);
        fields->addWidget(MakeLabel(kEditIds[i], edits_[i]), row, 0);
        fields->addWidget(edits_[i], row++, 1);
    }
    // The names are the field data dialog's to change.
    edits_[0]->setEnabled(false);
    edits_[1]->setEnabled(false);
    for (TLComboBox* combo : {style_, alignment_}) {
        // The label id is read back from the combo's object name, so that name must hold the bare
        // control id.
        fields->addWidget(MakeLabel(combo->objectName().toInt(), combo), row, 0);
        fields->addWidget(combo, row++, 1);
    }
    for (QCheckBox* box : {wrap_, protected_, visible_})
        fields->addWidget(box, row++, 0, 1, 2);

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(fields, ok);
}

void DlgColDatiVis::SetupWindow() {
    // Same order as kEditIds: entry i fills edits_[i].
    const CStringW* texts[7] = {&model_.name,        &model_.xmlName, &model_.header1, &model_.header2,
                                &model_.description, &model_.format,  &model_.width};
    for (int i = 0; i < 7; ++i)
        edits_[i]->SetText(*texts[i]);
    style_->clear();
    for (int row = 0; row < DlgColDatiVisModel::kStyleRowCount; ++row)
        style_->AddString(DlgColDatiVisModel::StyleText(row));
    style_->SetCurSel(model_.styleRow);
    alignment_->clear();
    for (int i = 0; i < 3; ++i)
        alignment_->AddString(LoadLangString(kFirstAlignmentText + i));
    alignment_->SetCurSel(model_.alignment);
    wrap_->setChecked(model_.wrap);
    protected_->setChecked(model_.protectedField);
    // The model decides whether the box can change; the check still shows the stored value either
    // way.
    protected_->setEnabled(model_.IsProtectedEnabled());
    visible_->setChecked(model_.visible);
}

void DlgColDatiVis::CmOk() {
    CStringW* texts[7] = {&model_.name,        &model_.xmlName, &model_.header1, &model_.header2,
                          &model_.description, &model_.format,  &model_.width};
    for (int i = 0; i < 7; ++i)
        *texts[i] = edits_[i]->GetText();
    model_.styleRow = style_->GetCurSel();
    // No alignment selection (-1) is stored as 0, while the style row is stored as it stands, -1
    // included.
    model_.alignment = std::max(alignment_->GetCurSel(), 0);
    model_.wrap = wrap_->isChecked();
    model_.protectedField = protected_->isChecked();
    model_.visible = visible_->isChecked();
    // Store runs with no check, so OK never keeps the dialog open.
    model_.Store();
    done(kIdOk);
}
