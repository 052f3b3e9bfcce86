/*
 * Keeps a property page's dialog number and sheet, and joins the sheet when constructed. Title
 * changes are passed on to the page's tab. The controls are built lazily, once, and control texts
 * are looked up by the page's dialog number.
 */
#include "app/frame/TLPropertyPage.h"

#include "app/frame/DialogText.h"
#include "app/frame/QtText.h"
#include "app/frame/TLPropertySheet.h"

#include <QMessageBox>

TLPropertyPage::TLPropertyPage(TLPropertySheet* sheet, int dialogId, const CStringW& title)
    : QWidget(nullptr), sheet_(sheet), dialogId_(dialogId) {
    setWindowTitle(title.HasText() ? QtText::ToQString(title) : DialogText::Get(dialogId, 0));
    if (sheet_) sheet_->AddPage(this);
}

void TLPropertyPage::SetTitle(const CStringW& text) {
    setWindowTitle(QtText::ToQString(text));
    if (sheet_) sheet_->RetitlePage(this);
}

void TLPropertyPage::Build() {
    // built_ is set before SetupPage, so a second Build, even one reached during setup, does
    // nothing.
    if (built_) return;
    built_ = true;
    SetupPage();
}

int TLPropertyPage::MessageBox(const CStringW& text, const CStringW& caption) {
    QMessageBox box(QMessageBox::NoIcon, QtText::ToQString(caption), QtText::ToQString(text), QMessageBox::Ok,
                    this);
    box.exec();
    // The box offers only OK, so the answer is always 1.
    return 1;
}

QString TLPropertyPage::Text(int controlId) const {
    return DialogText::Get(dialogId_, controlId);
}
