/*
 * A one-line input dialog. The constructor builds a prompt, a hint line, the edit and the buttons.
 * `SetDate` and `SetNumber` reshape the initial text and must run before the box is shown.
 * `SetupWindow` puts the texts in place and hides the hint. OK calls the virtual `ValidateInput`,
 * which subclasses extend; only a true result closes the box, leaving the result in `value_`.
 */
#include "app/frame/DlgInputBox.h"

#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"
#include "core/DateUtils.h"
#include "core/LangString.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DlgInputBox::DlgInputBox(QWidget* parent, const CStringW& prompt, const CStringW& initialText)
    : OrvDialogWindow(parent, kDialogId), initialText_(initialText), prompt_(prompt),
      promptStatic_(new TLStatic(this, kControlPrompt, true)), hint_(new TLStatic(this, kControlHint)),
      edit_(new TLEdit(this, kControlValue)) {
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DlgInputBox::OnOk);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptStatic_);
    layout->addWidget(hint_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

// Formats the date for display now, because `SetupWindow` only copies `initialText_` into the
// edit; `date_` switches `ValidateInput` to date parsing.
void DlgInputBox::SetDate(const CStringW& date) {
    CStringW shown = date;
    shown.FormatLocaleDateFullYear();
    initialText_ = shown;
    date_ = true;
}

// `numeric_` is not read in this class; `DlgInputBoxMinMax` passes it to its bounds check.
void DlgInputBox::SetNumber(double number, int decimals, int roundingType) {
    initialText_.SetDouble(number, decimals, roundingType, false);
    numeric_ = true;
}

void DlgInputBox::SetupWindow() {
    // An empty initial text or prompt leaves the widget as it was constructed.
    if (initialText_.HasText()) edit_->SetText(initialText_);
    if (prompt_.HasText()) promptStatic_->SetText(prompt_);
    // The prompt above the edit says what it asks for; without one the
    // caption does (the row commands name what they count there).
    const QString prompt = promptStatic_->text().trimmed();
    edit_->setAccessibleName(prompt.isEmpty() ? QtText::WithoutMnemonics(windowTitle()).trimmed() : prompt);
    // The hint stays hidden here; a subclass shows it after calling this method.
    hint_->hide();
    if (QWidget* help = Item(kIdHelp)) help->setEnabled(helpTopic != 0);
    edit_->setFocus();
}

bool DlgInputBox::ValidateInput() {
    value_ = edit_->GetText();
    // Text that is not a date is accepted exactly as typed.
    if (!date_) return true;
    CStringW date = value_;
    // An empty text is no date; the parser would make it today.
    bool valid = true;
    if (date.HasText()) {
        valid = date.ParseDate(CStringW()) && CheckDateText(date);
    }
    if (!valid) {
        MessageBox(LoadLangString(kInvalidDateText), LoadLangString(kProductNameText));
        return false;
    }
    // The caller gets the parsed date, not the typed text; an empty entry stays empty and is
    // accepted.
    value_ = date;
    return true;
}

void DlgInputBox::OnOk() {
    if (ValidateInput()) done(kIdOk);
}
