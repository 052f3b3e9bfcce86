/*
 * Shows the export choices held by a DlgDatiTabExportModel and copies the user's edits back into
 * it. The constructor builds the controls and wires Browse and OK. SetupWindow loads every control
 * from the model. CmOk reads the controls into the model, has it save them into its options record
 * and closes with kIdOk. The model is the only state; the controls are a view of it between
 * SetupWindow and OK.
 */
#include "app/frame/DlgDatiTabExport.h"

#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgDatiTabExport::DlgDatiTabExport(QWidget* parent, OrvCartella* document, const DefStrutDatiExport& options)
    : OrvDialogWindow(parent, kDialogId), model_(document, options),
      fileName_(new TLEdit(this, kControlFileName)), format_(new TLComboBox(this, kControlFormat, false)),
      selectedRows_(new QCheckBox(Text(kControlSelectedRows), this)),
      visibleColumns_(new QCheckBox(Text(kControlVisibleColumns), this)),
      header_(new QCheckBox(Text(kControlHeader), this)), utf8_(new QCheckBox(Text(kControlUtf8), this)) {
    helpTopic = kHelpTopic;
    Number(selectedRows_, kControlSelectedRows);
    Number(visibleColumns_, kControlVisibleColumns);
    Number(header_, kControlHeader);
    Number(utf8_, kControlUtf8);
    QPushButton* browse = MakeButton(kControlBrowse);
    connect(browse, &QPushButton::clicked, this, [this] { CmBrowse(); });

    auto* fields = new QGridLayout;
    fields->addWidget(MakeLabel(kLabelFileName, fileName_), 0, 0);
    fields->addWidget(fileName_, 0, 1);
    fields->addWidget(browse, 0, 2);
    fields->addWidget(MakeLabel(kLabelFormat, format_), 1, 0);
    fields->addWidget(format_, 1, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(fields);
    // The boxes stack in this order under the file and format rows.
    for (QCheckBox* box : {selectedRows_, visibleColumns_, header_, utf8_})
        body->addWidget(box);

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void DlgDatiTabExport::SetupWindow() {
    // Cleared first so that a second SetupWindow does not list the formats twice.
    format_->clear();
    for (int entry = 0; entry < model_.GetFormatEntryCount(); ++entry)
        format_->AddString(model_.GetFormatEntryText(entry));
    // The selection is set only after the list is filled, because the model's entry is an index
    // into it.
    format_->SetCurSel(model_.GetFormatEntry());
    fileName_->SetText(model_.GetFileName());
    selectedRows_->setChecked(model_.GetSelectedRowsOnly());
    // The box shows its stored state even when the model disables it.
    selectedRows_->setEnabled(model_.IsSelectedRowsOnlyEnabled());
    visibleColumns_->setChecked(model_.GetVisibleColumnsOnly());
    header_->setChecked(model_.GetColumnHeader());
    utf8_->setChecked(model_.GetUtf8());
}

void DlgDatiTabExport::ReadControls() {
    model_.SetFileName(fileName_->GetText());
    model_.SetFormatEntry(format_->GetCurSel());
    model_.SetSelectedRowsOnly(selectedRows_->isChecked());
    model_.SetVisibleColumnsOnly(visibleColumns_->isChecked());
    model_.SetColumnHeader(header_->isChecked());
    model_.SetUtf8(utf8_->isChecked());
}

void DlgDatiTabExport::CmBrowse() {
    // The typed name goes to the model first, so Browse starts from what is in the edit. When
    // Browse returns false the edit is left as it is.
    model_.SetFileName(fileName_->GetText());
    if (model_.Browse()) fileName_->SetText(model_.GetFileName());
}

void DlgDatiTabExport::CmOk() {
    // SaveToOptions must follow ReadControls, or the record would get the values from before the
    // dialog opened.
    ReadControls();
    model_.SaveToOptions();
    done(kIdOk);
}
