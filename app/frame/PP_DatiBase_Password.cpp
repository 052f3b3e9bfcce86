/*
 * Builds three edits with hidden text and checks them together. The old text must match the stored
 * password, or be empty when there is none, and the new and confirmation texts must agree.
 * StoreData only checks, while CanClose checks and then sets the password.
 */
#include "app/frame/PP_DatiBase_Password.h"

#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"
#include "document/DocumentBaseData.h"
#include "services/MsgMgr.h"

#include <QFormLayout>

PP_DatiBase_Password::PP_DatiBase_Password(TLPropertySheet* sheet, DocumentBaseData& data)
    : TLPropertyPage(sheet, kDialogId, CStringW()), data_(data) {}

void PP_DatiBase_Password::SetupPage() {
    auto* layout = new QFormLayout(this);
    TLEdit** edits[] = {&old_, &new_, &confirm_};
    const int ids[] = {kControlOld, kControlNew, kControlConfirm};
    // The pointer slots and the ids are paired by index, so each new edit lands in its own member.
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new TLEdit(this, ids[i]);
        (*edits[i])->setEchoMode(QLineEdit::Password);
        (*edits[i])->setEnabled(editable);
        layout->addRow(Text(ids[i]), *edits[i]);
    }
}

bool PP_DatiBase_Password::Check(bool store) {
    if (!IsBuilt()) return true;
    CStringW oldText = old_->GetText();
    CStringW newText = new_->GetText();
    CStringW confirmText = confirm_->GetText();
    // When nothing is typed in any field, there is no change and the check passes.
    if (!oldText.HasText() && !newText.HasText() && !confirmText.HasText()) return true;
    // Comparisons are made on upper-cased texts, so letter case never decides a match, and the new
    // text reaches SetPassword upper-cased.
    oldText.MakeUpper();
    newText.MakeUpper();
    confirmText.MakeUpper();
    MsgMgr* messages = GetMsgMgr();
    // An old text typed for a file without password does not match either.
    const bool oldMatches =
        data_.HasPassword() ? DocumentBaseData::PasswordMatches(data_.PW, oldText) : !oldText.HasText();
    if (!oldMatches) {
        if (messages) messages->Report(kInvalidPasswordText);
        return false;
    }
    if (newText != confirmText) {
        if (messages) messages->Report(kNotTheSameText);
        return false;
    }
    // A matching old text with empty new and confirmation texts also passes, and the empty text is
    // passed on as the new password.
    if (store) data_.SetPassword(newText);
    return true;
}

bool PP_DatiBase_Password::StoreData() {
    return Check(false);
}

bool PP_DatiBase_Password::CanClose() {
    return Check(true);
}

void PP_DatiBase_Password::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(kHelpTopic);
}
