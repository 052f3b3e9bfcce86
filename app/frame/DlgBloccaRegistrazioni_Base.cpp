/*
 * Shows a transaction-lock model as a form page with a current date, a new date, password and
 * confirmation edits, and a message line. SetupPage lets the model set itself up, then copies its
 * texts and visibility flags into the widgets. CanClose copies the edits back into the model, lets
 * it decide, and shows its message either way.
 */
#include "app/frame/DlgBloccaRegistrazioni_Base.h"

#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"
#include "core/LangString.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using Model = PP_BloccaRegistrazioni_Base;

// Only binds the model to the request; the widgets are created later, in SetupPage.
DlgBloccaRegistrazioni_Base::DlgBloccaRegistrazioni_Base(TLPropertySheet* sheet,
                                                         TransactionLockRequest& request)
    : TLPropertyPage(sheet, Model::kDialogId, CStringW()), model_(request) {}

void DlgBloccaRegistrazioni_Base::SetupPage() {
    model_.Setup();
    auto* layout = new QFormLayout(this);
    current_ = new TLStatic(this, Model::kCurrentDate);
    current_->SetText(model_.currentDateText);
    currentLabel_ = new QLabel(Text(Model::kCurrentDateLabel), this);
    layout->addRow(currentLabel_, current_);
    current_->setVisible(model_.currentDateShown);
    currentLabel_->setVisible(model_.currentDateShown);

    newDate_ = new TLEdit(this, Model::kNewDate);
    newDate_->SetText(model_.newDateText);
    layout->addRow(Text(Model::kNewDateLabel), newDate_);

    password_ = new TLEdit(this, Model::kPassword);
    password_->setEchoMode(QLineEdit::Password);
    passwordLabel_ = new QLabel(Text(Model::kPasswordLabel), this);
    passwordLabel_->setBuddy(password_);
    layout->addRow(passwordLabel_, password_);
    password_->setVisible(model_.passwordShown);
    passwordLabel_->setVisible(model_.passwordShown);

    confirmation_ = new TLEdit(this, Model::kConfirmation);
    confirmation_->setEchoMode(QLineEdit::Password);
    layout->addRow(Text(Model::kConfirmationLabel), confirmation_);

    // fieldsEnabled governs only these three edits; the current date stays as shown.
    for (QWidget* edit : {static_cast<QWidget*>(newDate_), static_cast<QWidget*>(password_),
                          static_cast<QWidget*>(confirmation_)})
        edit->setEnabled(model_.fieldsEnabled);

    message_ = new TLStatic(this, Model::kMessage);
    message_->setWordWrap(true);
    layout->addRow(message_);
    ShowMessage();
}

void DlgBloccaRegistrazioni_Base::ShowMessage() {
    // messageText is a language string number; zero clears the line.
    message_->SetText(model_.messageText ? LoadLangString(model_.messageText) : CStringW());
}

bool DlgBloccaRegistrazioni_Base::CanClose() {
    // The edits are read below, so the page is built first when it never was.
    if (!IsBuilt()) Build();
    model_.newDateText = newDate_->GetText();
    // A hidden password field contributes an empty text instead of whatever it holds.
    model_.passwordText = model_.passwordShown ? password_->GetText() : CStringW();
    model_.confirmationText = confirmation_->GetText();
    const bool closes = model_.CanClose();
    // Refreshed whether or not the page closes, so the message explaining a refusal appears.
    ShowMessage();
    return closes;
}
