/*
 * A password dialog with two static prompts above a masked edit and OK, Cancel and help buttons.
 * OK copies the typed text into `typed_` and then closes, so `GetText` stays empty unless OK was
 * pressed. `SetupWindow` fills the prompts and focuses the edit.
 */
#include "app/frame/DlgInputBoxPassword.h"

#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DlgInputBoxPassword::DlgInputBoxPassword(QWidget* parent, const CStringW& firstText,
                                         const CStringW& secondText)
    : OrvDialogWindow(parent, kDialogId), firstText_(firstText), secondText_(secondText),
      first_(new TLStatic(this, kControlFirst, true)), second_(new TLStatic(this, kControlSecond, true)),
      edit_(new TLEdit(this, kControlValue)) {
    // The characters are masked on screen; `GetText` still returns the plain text.
    edit_->setEchoMode(QLineEdit::Password);
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        typed_ = edit_->GetText();
        done(kIdOk);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first_);
    layout->addWidget(second_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

void DlgInputBoxPassword::SetupWindow() {
    // An empty text leaves its static as it was constructed.
    if (firstText_.HasText()) first_->SetText(firstText_);
    if (secondText_.HasText()) second_->SetText(secondText_);
    // The first prompt above the edit says what it asks for.
    edit_->setAccessibleName(first_->text());
    edit_->setFocus();
}
