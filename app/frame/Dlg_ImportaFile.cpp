/*
 * Shows the import dialog over a Dlg_ImportaFileModel bound to the accounting owner and the
 * caller's choice. Kind radios set the model's kind and rebuild the format list through ShowList;
 * a format change or a clipboard click updates the model and redraws just the file, UTF-8 and
 * clipboard controls through ShowSelection. The model's Setup runs in SetupWindow before anything
 * is read from it. The typed name and the box states are not kept in sync but handed to the model
 * with each call that needs them, and OK closes only when the model's Ok accepts them.
 */
#include "app/frame/Dlg_ImportaFile.h"

#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"
#include "core/LangString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Model = Dlg_ImportaFileModel;

namespace {

// Radio by kind, in the order shown.
constexpr struct {
    // The radio's control number, paired with the ImportFileChoice kind it selects.
    int control;
    int kind;
} kKinds[] = {
    {Model::kControlTransactions, ImportFileChoice::kKindTransactions},
    {Model::kControlAccounts, ImportFileChoice::kKindAccounts},
    {Model::kControlCategories, ImportFileChoice::kKindCategories},
    {Model::kControlRates, ImportFileChoice::kKindExchangeRates},
};

// Loaded with LoadLangString as the format list's accessible name.
constexpr int kFormatsNameText = 9772;

} // namespace

Dlg_ImportaFile::Dlg_ImportaFile(QWidget* parent, ContBase& owner, const ImportFileChoice& choice)
    : OrvDialogWindow(parent, Model::kDialogId), model_(owner, choice),
      formats_(new TLListBox(this, Model::kControlList)),
      fileName_(new TLEdit(this, Model::kControlFileName)), fileLabel_(nullptr),
      browse_(MakeButton(Model::kControlBrowse)), utf8_(new QCheckBox(Text(Model::kControlUtf8), this)),
      clipboard_(new QCheckBox(Text(Model::kControlClipboard), this)) {
    helpTopic = Model::kHelpTopic;
    Number(utf8_, Model::kControlUtf8);
    Number(clipboard_, Model::kControlClipboard);
    fileLabel_ = MakeLabel(Model::kControlFileLabel, fileName_);
    auto* body = new QVBoxLayout;
    // The group makes the four radios exclusive among themselves; ShowList still sets each check
    // from the model's kind.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        kinds_[i] = new QRadioButton(Text(kKinds[i].control), this);
        Number(kinds_[i], kKinds[i].control);
        group->addButton(kinds_[i]);
        body->addWidget(kinds_[i]);
        const int kind = kKinds[i].kind;
        // The kind is captured by value; after the change ShowList rebuilds the list from the
        // model's format rows.
        connect(kinds_[i], &QRadioButton::clicked, this, [this, kind] {
            model_.SetKind(kind);
            ShowList();
        });
    }
    // The list has no caption in the dialog; assistive tools read this.
    formats_->setAccessibleName(QtText::ToQString(LoadLangString(kFormatsNameText)));
    body->addWidget(formats_);
    auto* file = new QGridLayout;
    file->addWidget(fileLabel_, 0, 0);
    file->addWidget(fileName_, 0, 1);
    file->addWidget(browse_, 0, 2);
    body->addLayout(file);
    body->addWidget(utf8_);
    body->addWidget(clipboard_);
    // Row -1 from an emptied list and the row already selected are ignored, so only a real change
    // of format reaches the model.
    connect(formats_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == model_.GetSelection()) return;
        model_.Select(row);
        ShowSelection();
    });
    // The typed name and UTF-8 state go with the click, since the edits are not pushed to the
    // model as the user types; ShowSelection then rewrites all three controls from the model.
    connect(clipboard_, &QCheckBox::clicked, this, [this](bool on) {
        model_.ClickClipboard(fileName_->GetText(), utf8_->isChecked(), on);
        ShowSelection();
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        // Only on true is the model's name copied into the edit; a false result leaves the typed
        // text untouched.
        if (model_.Browse(fileName_->GetText(), utf8_->isChecked(), clipboard_->isChecked()))
            fileName_->SetText(model_.GetFileName());
    });
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { CmOk(); });
    LayOutWithButtonColumn(body, ok);
}

void Dlg_ImportaFile::SetupWindow() {
    // Must run before the visibility loop and ShowList, which read the model's kinds and rows.
    model_.Setup();
    for (int i = 0; i < 4; ++i)
        kinds_[i]->setVisible(model_.IsKindShown(kKinds[i].kind));
    ShowList();
}

void Dlg_ImportaFile::ShowList() {
    for (int i = 0; i < 4; ++i)
        kinds_[i]->setChecked(kKinds[i].kind == model_.GetKind());
    // Blocks currentRowChanged for the rest of this method, so clearing and refilling the list is
    // not taken as a user's choice of format.
    const QSignalBlocker quiet(formats_);
    formats_->clear();
    const ListaContCampo& rows = model_.GetFormatRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        ContCampo row;
        CStringW name;
        rows.GetAt(i, row);
        // Each list entry is the kRowName column of the matching format row, so list row i stands
        // for model row i.
        row.GetText(Model::kRowName, name);
        formats_->AddString(name);
    }
    formats_->SetCurSel(model_.GetSelection());
    ShowSelection();
}

void Dlg_ImportaFile::ShowSelection() {
    const bool file = model_.AreFileControlsShown();
    for (QWidget* control : {static_cast<QWidget*>(fileLabel_), static_cast<QWidget*>(fileName_),
                             static_cast<QWidget*>(browse_)})
        control->setVisible(file);
    utf8_->setVisible(model_.IsUtf8Shown());
    clipboard_->setVisible(model_.IsClipboardShown());
    // The edit and both boxes are rewritten from the model, so a format change replaces what was
    // typed with the model's name.
    fileName_->SetText(model_.GetFileName());
    utf8_->setChecked(model_.GetUtf8());
    clipboard_->setChecked(model_.GetFromClipboard());
    // The clipboard box is left out of this list, so it stays usable whichever way the model sets
    // the other three.
    const bool enabled = model_.AreFileControlsEnabled();
    for (QWidget* control :
         {static_cast<QWidget*>(fileName_), static_cast<QWidget*>(browse_), static_cast<QWidget*>(utf8_)})
        control->setEnabled(enabled);
}

void Dlg_ImportaFile::CmOk() {
    if (model_.Ok(fileName_->GetText(), utf8_->isChecked(), clipboard_->isChecked())) done(kIdOk);
}
