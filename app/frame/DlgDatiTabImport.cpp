/*
 * Shows the import choices held by a DlgDatiTabImportModel. The clipboard box switches the file
 * controls on and off as the user clicks it. SetupWindow loads the controls and sets the enabling.
 * CmClipboard and CmOk copy the controls into the model and then set the clipboard flag
 * themselves, since ReadControls leaves that flag out. The model decides which controls are
 * enabled; ShowEnabling only applies its answer.
 */
#include "app/frame/DlgDatiTabImport.h"

#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgDatiTabImport::DlgDatiTabImport(QWidget* parent, OrvCartella* document, const DefStrutDatiExport& options)
    : OrvDialogWindow(parent, kDialogId), model_(document, options),
      fileName_(new TLEdit(this, kControlFileName)), browse_(MakeButton(kControlBrowse)),
      format_(new TLComboBox(this, kControlFormat, false)),
      clipboard_(new QCheckBox(Text(kControlClipboard), this)),
      autocomplete_(new QCheckBox(Text(kControlAutocomplete), this)),
      header_(new QCheckBox(Text(kControlHeader), this)), utf8_(new QCheckBox(Text(kControlUtf8), this)) {
    helpTopic = kHelpTopic;
    Number(clipboard_, kControlClipboard);
    Number(autocomplete_, kControlAutocomplete);
    Number(header_, kControlHeader);
    Number(utf8_, kControlUtf8);
    connect(browse_, &QPushButton::clicked, this, [this] { CmBrowse(); });
    // The clicked signal fires on user clicks, not on the setChecked in SetupWindow. SetupWindow
    // therefore calls ShowEnabling itself.
    connect(clipboard_, &QCheckBox::clicked, this, [this] { CmClipboard(); });

    auto* fields = new QGridLayout;
    fields->addWidget(MakeLabel(kLabelFileName, fileName_), 0, 0);
    fields->addWidget(fileName_, 0, 1);
    fields->addWidget(browse_, 0, 2);
    fields->addWidget(MakeLabel(kLabelFormat, format_), 1, 0);
    fields->addWidget(format_, 1, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(fields);
    for (QCheckBox* box : {clipboard_, autocomplete_, header_, utf8_})
        body->addWidget(box);

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void DlgDatiTabImport::SetupWindow() {
    // Cleared first so that a repeated SetupWindow does not list the formats twice. The selection
    // below is an index into this list.
    format_->clear();
    for (int entry = 0; entry < model_.GetFormatEntryCount(); ++entry)
        format_->AddString(model_.GetFormatEntryText(entry));
    format_->SetCurSel(model_.GetFormatEntry());
    fileName_->SetText(model_.GetFileName());
    clipboard_->setChecked(model_.GetFromClipboard());
    autocomplete_->setChecked(model_.GetAutocomplete());
    header_->setChecked(model_.GetColumnHeader());
    utf8_->setChecked(model_.GetUtf8());
    // Runs after the clipboard box is loaded, so the file controls match the stored flag from the
    // start.
    ShowEnabling();
}

void DlgDatiTabImport::ReadControls() {
    model_.SetFileName(fileName_->GetText());
    model_.SetFormatEntry(format_->GetCurSel());
    model_.SetAutocomplete(autocomplete_->isChecked());
    model_.SetColumnHeader(header_->isChecked());
    model_.SetUtf8(utf8_->isChecked());
}

void DlgDatiTabImport::ShowEnabling() {
    // The edit, Browse and the encoding box share the one answer from the model.
    const bool file = model_.AreFileControlsEnabled();
    fileName_->setEnabled(file);
    browse_->setEnabled(file);
    utf8_->setEnabled(file);
}

void DlgDatiTabImport::CmBrowse() {
    // Browse starts from the model's file name, which is the name from set-up or the one last
    // stored by ReadControls. It is not the edit's current text. The edit changes only when Browse
    // returns true.
    if (model_.Browse()) fileName_->SetText(model_.GetFileName());
}

void DlgDatiTabImport::CmClipboard() {
    // The other controls are stored first, so the model holds the user's current values when the
    // clipboard flag changes.
    ReadControls();
    // Also keeps the model's flag in step with the box, so ShowEnabling answers for the new state.
    model_.SetFromClipboard(clipboard_->isChecked());
    ShowEnabling();
}

void DlgDatiTabImport::CmOk() {
    ReadControls();
    // ReadControls leaves the clipboard flag out, so OK stores it here.
    model_.SetFromClipboard(clipboard_->isChecked());
    done(kIdOk);
}
