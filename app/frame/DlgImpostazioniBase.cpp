/*
 * Edits a working copy of the program settings, `settings`, which the creator reads back after OK.
 * The constructor builds one grid of labelled fields with the buttons in a column beside it.
 * SetupWindow fills the controls from the copy, including the fonts and languages it enumerates.
 * Finish writes every control back into the copy and then checks the ranges. When a check fails it
 * leaves the dialog open with the copy already changed. The language combo and the `languages_`
 * rows share their order, so a selection index is a row index.
 */
#include "app/frame/DlgImpostazioniBase.h"

#include "app/frame/DialogControls.h"
#include "app/frame/FillLanguageList.h"
#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/ContCampo.h"
#include "core/LanguageIds.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "document/StoriaUndo.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

CStringW ShownInt(int value) {
    CStringW text;
    text.SetInt(value, false);
    return text;
}

// Both bounds are inclusive.
bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

DlgImpostazioniBase::DlgImpostazioniBase(QWidget* parent, const ProgramSettings& source)
    : OrvDialogWindow(parent, kDialogId), language_(new TLComboBox(this, kControlLanguage, false)),
      font_(new TLComboBox(this, kControlFont, false, true)), zoom_(new TLEdit(this, kControlZoom)),
      infoLines_(new TLEdit(this, kControlInfoLines)), smartFill_(new TLEdit(this, kControlSmartFill)),
      undo_(new TLEdit(this, kControlUndo)), autosave_(new QCheckBox(Text(kControlAutosave), this)),
      interval_(new TLEdit(this, kControlInterval)), backup_(new QCheckBox(Text(kControlBackup), this)),
      folder_(new TLEdit(this, kControlFolder)),
      sumSelection_(new QCheckBox(Text(kControlSumSelection), this)),
      recentFiles_(new QCheckBox(Text(kControlRecentFiles), this)),
      caret_(new QCheckBox(Text(kControlCaret), this)), updates_(new QCheckBox(Text(kControlUpdates), this)),
      news_(new QCheckBox(Text(kControlNews), this)), secure_(new TLEdit(this, kControlSecureExtensions)),
      associate_(MakeButton(kControlAssociate)) {
    // Later edits change only this copy, never `source`.
    settings.Assign(source);
    helpTopic = kHelpTopic;
    Number(autosave_, kControlAutosave);
    Number(backup_, kControlBackup);
    Number(sumSelection_, kControlSumSelection);
    Number(recentFiles_, kControlRecentFiles);
    Number(caret_, kControlCaret);
    Number(updates_, kControlUpdates);
    Number(news_, kControlNews);
    // The interval has no caption of its own: the box beside it names it.
    interval_->setAccessibleName(QtText::WithoutMnemonics(Text(kControlAutosave)));
    // The interval follows the box on every click.
    connect(autosave_, &QCheckBox::clicked, this, [this] { ToggleAutosave(); });
    QPushButton* browse = MakeButton(kControlBrowse);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // Makes the program the opener of its documents for this user at once;
    // a failure is told by message 3140.
    connect(associate_, &QPushButton::clicked, this, [this] { settings.RegisterFileType(true); });
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Finish(); });

    auto* fields = new QGridLayout;
    int row = 0;
    // Each field's label is made from the number in its object name. The name must hold the
    // control number as text; otherwise toInt gives 0 and the label uses id 0. The six fields take
    // rows 0 to 5.
    for (QWidget* field : {static_cast<QWidget*>(language_), static_cast<QWidget*>(font_),
                           static_cast<QWidget*>(zoom_), static_cast<QWidget*>(infoLines_),
                           static_cast<QWidget*>(smartFill_), static_cast<QWidget*>(undo_)}) {
        fields->addWidget(MakeLabel(field->objectName().toInt(), field), row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }
    fields->addWidget(autosave_, row, 0);
    // The autosave box and the interval share a row, and the box serves as the interval's caption.
    fields->addWidget(interval_, row++, 1);
    fields->addWidget(backup_, row++, 0, 1, 2);
    fields->addWidget(MakeLabel(kControlFolder, folder_), row, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    // The folder edit stretches and Browse keeps its own width.
    fields->addLayout(folderRow, row++, 1);
    for (QCheckBox* box : {sumSelection_, recentFiles_, caret_, updates_, news_})
        fields->addWidget(box, row++, 0, 1, 2);
    fields->addWidget(MakeLabel(kControlSecureExtensions, secure_), row, 0);
    fields->addWidget(secure_, row++, 1);
    fields->addWidget(associate_, row++, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
}

void DlgImpostazioniBase::SetupWindow() {
    zoom_->SetText(ShownInt(settings.Zoom));
    infoLines_->SetText(ShownInt(settings.LinesInfoWin));
    smartFill_->SetText(ShownInt(settings.LimitSmartFill));
    // A stored number above what the undo history keeps shows as what it keeps.
    undo_->SetText(ShownInt(std::min(settings.MaxUndo, StoriaUndo::kMaxSteps)));
    autosave_->setChecked(settings.SaveAutomatically);
    interval_->SetText(ShownInt(settings.SaveInterval));
    backup_->setChecked(settings.CreateBackup);
    folder_->SetText(settings.DirAtStart);
    sumSelection_->setChecked(settings.SumSelection);
    recentFiles_->setChecked(settings.RecentUsedFileList);
    caret_->setChecked(settings.CaretAlwaysOn);
    updates_->setChecked(settings.CheckForProgramUpdate);
    news_->setChecked(settings.DownloadNews);
    secure_->SetText(settings.SecureFileExt);

    // The fonts are read by keys 1 to count. Missing entries and entries without a name are
    // skipped.
    ContCampo fonts;
    const int count = ListAllFontFamilies(fonts);
    for (int key = 1; key <= count; ++key) {
        CStringW entry, name;
        if (!fonts.GetText(key, entry)) continue;
        int charSet = 0, pitchAndFamily = 0;
        ParseFontEntry(name, entry, charSet, pitchAndFamily);
        if (name.HasText()) font_->AddString(name);
    }
    CStringW wanted(settings.FontName);
    // Blanks are trimmed before matching, so a padded stored name still finds its entry. An empty
    // name selects nothing here.
    wanted.TrimCharAtSide(true, u' ');
    if (wanted.HasText()) font_->SelectString(wanted, -1);

    // Emptied first so that a repeated SetupWindow does not add the rows twice. Finish indexes
    // these rows by the combo selection.
    languages_.RemoveAll();
    FillLanguageList(languages_, PrimaryLanguageOf(GetUserLocaleId()), 0, true);
    CStringW current;
    current.SetInt(settings.LangIDProgram, true);
    DialogControls::FillListFromRows(language_, languages_, current, true);

    // Matches the interval to the stored box, since ToggleAutosave runs only on clicks.
    interval_->setEnabled(settings.SaveAutomatically);
    // The button text comes from the resource with "@1" replaced by the document extension.
    DialogControls::SetControlText(associate_, Text(kControlAssociate)
                                                   .replace(QStringLiteral("@1"),
                                                            QtText::ToQString(GetDocumentExtension())));
}

void DlgImpostazioniBase::ToggleAutosave() {
    // The click has toggled the box already.
    if (!autosave_->isChecked()) {
        interval_->setEnabled(false);
        return;
    }
    interval_->setEnabled(true);
    // An interval left empty gets 10 when autosave is turned on. Any text already there is kept.
    if (!interval_->GetText().HasText()) interval_->SetText(CStringW(u"10"));
}

void DlgImpostazioniBase::Browse() {
    CStringW folder = folder_->GetText();
    // A chooser set with SetFolderChooser replaces the folder dialog. It edits `folder` in place,
    // and false means cancelled.
    if (chooseFolder_) {
        if (!chooseFolder_(folder)) return;
    } else {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, Text(kControlBrowse), QtText::ToQString(folder));
        // An empty answer from the dialog means cancelled, and the edit keeps its text.
        if (chosen.isEmpty()) return;
        folder = QtText::FromQString(chosen);
    }
    folder_->SetText(folder);
}

// ".TXT. .Doc" becomes ".txt. .doc", then " txt   doc", then " txt doc". A leading blank is kept.
CStringW DlgImpostazioniBase::NormaliseExtensions(const CStringW& text) {
    CStringW result(text);
    result.MakeLower();
    result.ReplaceChar(u'.', u' ');
    // Repeats until ReplaceFirst reports no more double blanks.
    while (result.ReplaceFirst(CStringW(u"  "), CStringW(u" "))) {
    }
    return result;
}

void DlgImpostazioniBase::Finish() {
    const int selected = language_->GetCurSel();
    // With no selection the language stays as loaded.
    if (selected >= 0) {
        ContCampo row;
        // The selection index picks the row in `languages_`, and its key column is the language
        // id.
        if (languages_.GetAt(selected, row)) settings.LangIDProgram = row.GetInt(DialogControls::kKeyKey);
    }
    settings.FontName = font_->GetText();
    // An empty font name falls back to the default that ProgramSettings is constructed with.
    if (!settings.FontName.HasText()) settings.FontName = ProgramSettings().FontName;
    settings.Zoom = zoom_->GetText().ToInt();
    settings.LinesInfoWin = infoLines_->GetText().ToInt();
    // Negative limits are stored as 0.
    settings.LimitSmartFill = std::max(0, smartFill_->GetText().ToLong());
    settings.MaxUndo = undo_->GetText().ToInt();
    settings.SaveAutomatically = autosave_->isChecked();
    settings.SaveInterval = interval_->GetText().ToInt();
    settings.CreateBackup = backup_->isChecked();
    settings.DirAtStart = folder_->GetText();
    settings.SumSelection = sumSelection_->isChecked();
    settings.RecentUsedFileList = recentFiles_->isChecked();
    settings.CaretAlwaysOn = caret_->isChecked();
    settings.CheckForProgramUpdate = updates_->isChecked();
    settings.DownloadNews = news_->isChecked();
    settings.SecureFileExt = NormaliseExtensions(secure_->GetText());

    // DecimalAmount has no control here. Its value comes from `source` and must still lie between
    // 0 and 6.
    bool valid = Within(settings.DecimalAmount, 0, 6) && Within(settings.MaxUndo, 0, StoriaUndo::kMaxSteps);
    // With autosave off the interval is not used, so it is not checked.
    if (settings.SaveAutomatically && !Within(settings.SaveInterval, 1, 2000)) {
        interval_->SetText(CStringW(u"10"));
        valid = false;
    }
    // Once a check fails, the checks after it are skipped.
    valid = valid && Within(settings.Zoom, 20, 300) && Within(settings.LinesInfoWin, 0, 20);
    // A failed check just leaves the dialog open. The values in `settings` stay as typed until the
    // next OK overwrites them.
    if (valid) done(kIdOk);
}
