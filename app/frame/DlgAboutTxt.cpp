/*
 * Lays out a read-only plain-text edit that scrolls vertically as needed, above a right-aligned
 * default close button. The stored text is put into the edit only at SetupWindow, where the edit
 * is also named after the window title.
 */
#include "app/frame/DlgAboutTxt.h"

#include "app/frame/QtText.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

DlgAboutTxt::DlgAboutTxt(QWidget* parent, const CStringW& text)
    : OrvDialogWindow(parent, kDialogId), text_(text), edit_(new QPlainTextEdit(this)) {
    Number(edit_, kControlText);
    edit_->setReadOnly(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPushButton* close = MakeButton(kIdOk, kIdOk);
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    resize(520, 320);
}

// Runs after the creator has set the caption, so windowTitle holds it here but not in the
// constructor.
void DlgAboutTxt::SetupWindow() {
    edit_->setPlainText(QtText::ToQString(text_));
    // The text is all the dialog holds: it goes by the caption its creator gave.
    edit_->setAccessibleName(windowTitle());
}
