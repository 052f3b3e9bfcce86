/*
 * Builds the export dialog's controls and keeps them a mirror of the caller's
 * Dlg_EsportaFileModel. A radio click or a format change is handed to the model, and ShowModel
 * then rewrites every control from the model's state. The file name and the UTF-8 box reach the
 * model only through ReadControls, just before Browse and OK. SetupWindow hides the radios the
 * model does not show and does the first fill, and filling_ keeps the format list's own signals
 * out of the model while it is refilled.
 */
#include "app/frame/Dlg_EsportaFile.h"

#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The radios in the order the form shows them.
constexpr int kRadios[4] = {Dlg_EsportaFileModel::kRadioTransactions, Dlg_EsportaFileModel::kRadioAccounts,
                            Dlg_EsportaFileModel::kRadioCategories, Dlg_EsportaFileModel::kRadioAccounting};

} // namespace

Dlg_EsportaFile::Dlg_EsportaFile(QWidget* parent, Dlg_EsportaFileModel& model)
    : OrvDialogWindow(parent, kDialogId), model_(model),
      formats_(new TLListBox(this, Model::kControlFormats)),
      fileName_(new TLEdit(this, Model::kControlFileName)),
      utf8_(new QCheckBox(Text(Model::kControlUtf8), this)) {
    helpTopic = Model::kHelpTopic;
    auto* body = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        radios_[i] = new QRadioButton(Text(kRadios[i]), this);
        Number(radios_[i], kRadios[i]);
        // Each kind is its own choice; the model says which radio is checked.
        radios_[i]->setAutoExclusive(false);
        const int radio = kRadios[i];
        // The model's radio number is captured by value, so each click reports its own kind rather
        // than the loop index.
        connect(radios_[i], &QRadioButton::clicked, this, [this, radio] { CmKind(radio); });
        body->addWidget(radios_[i]);
    }
    body->addWidget(formats_);
    // currentRowChanged also fires while ShowModel clears and refills the list; CmFormatSelected
    // drops those calls through filling_.
    connect(formats_, &QListWidget::currentRowChanged, this, [this] { CmFormatSelected(); });

    fileNameLabel_ = MakeLabel(Model::kLabelFileName, fileName_);
    Number(fileNameLabel_, Model::kLabelFileName);
    browse_ = MakeButton(Model::kControlBrowse);
    connect(browse_, &QPushButton::clicked, this, [this] { CmBrowse(); });
    auto* file = new QGridLayout;
    file->addWidget(fileNameLabel_, 0, 0);
    file->addWidget(fileName_, 0, 1);
    file->addWidget(browse_, 0, 2);
    body->addLayout(file);
    Number(utf8_, Model::kControlUtf8);
    body->addWidget(utf8_);

    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void Dlg_EsportaFile::SetupWindow() {
    for (int i = 0; i < 4; ++i)
        radios_[i]->setVisible(model_.IsRadioShown(kRadios[i]));
    // Visibility of the radios is set once here; ShowModel only changes which ones are checked.
    ShowModel();
}

void Dlg_EsportaFile::ShowModel() {
    // Set before clear and SetCurSel, which emit currentRowChanged; without it the half-filled
    // list's row would go back into the model and ShowModel would run again from inside itself.
    filling_ = true;
    for (int i = 0; i < 4; ++i)
        radios_[i]->setChecked(model_.IsRadioChecked(kRadios[i]));
    // The list is rebuilt from the model each time, so after a kind change it shows whatever
    // formats the model now lists.
    formats_->clear();
    for (int i = 0; i < model_.GetFormatCount(); ++i)
        formats_->AddString(model_.GetFormatEntryText(i));
    formats_->SetCurSel(model_.GetSelectedFormat());
    fileNameLabel_->setVisible(model_.IsFileNameShown());
    fileName_->setVisible(model_.IsFileNameShown());
    browse_->setVisible(model_.IsFileNameShown());
    utf8_->setVisible(model_.IsUtf8Shown());
    // The model's file name replaces the edit's text; typing reaches the model only through
    // ReadControls.
    fileName_->SetText(model_.GetFileName());
    utf8_->setChecked(model_.GetUtf8());
    filling_ = false;
}

// Only the two free-input controls are copied; radios and the format list reach the model at once
// through their handlers.
void Dlg_EsportaFile::ReadControls() {
    model_.SetFileName(fileName_->GetText());
    model_.SetUtf8(utf8_->isChecked());
}

void Dlg_EsportaFile::CmKind(int radio) {
    model_.ChooseKind(radio);
    ShowModel();
}

void Dlg_EsportaFile::CmFormatSelected() {
    if (filling_) return;
    model_.SelectFormat(formats_->GetCurSel());
    ShowModel();
}

void Dlg_EsportaFile::CmBrowse() {
    // Read first so Browse starts from the name typed and the current UTF-8 choice; afterwards
    // only the file name is refreshed.
    ReadControls();
    if (model_.Browse()) fileName_->SetText(model_.GetFileName());
}

void Dlg_EsportaFile::CmOk() {
    ReadControls();
    // A false from the model leaves the dialog open with its controls as they are.
    if (model_.CmOk()) done(kIdOk);
}
