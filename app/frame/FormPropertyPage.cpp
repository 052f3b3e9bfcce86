/*
 * Hosts a form built by a callback in a margin-free layout when the page is set up, and leaves OK
 * to the close callback.
 */
#include "app/frame/FormPropertyPage.h"

#include "app/frame/OrvDialogWindow.h"

#include <QVBoxLayout>

FormPropertyPage::FormPropertyPage(TLPropertySheet* sheet, int dialogId, const CStringW& title, MakeForm make,
                                   CloseForm close, int helpTopic)
    : TLPropertyPage(sheet, dialogId, title), make_(std::move(make)), close_(std::move(close)),
      helpTopic_(helpTopic) {}

void FormPropertyPage::SetupPage() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = make_(this);
    layout->addWidget(form_);
}

bool FormPropertyPage::CanClose() {
    // With no form yet or no close callback there is nothing to check, so the page may close.
    return !form_ || !close_ || close_(form_);
}

void FormPropertyPage::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(helpTopic_);
}
