/*
 * Holds the new-lock page's state without a window. Setup copies the request's lock info into the
 * shown texts and flags. CanClose checks what was typed and, on success, writes the date and
 * passwords back into the same request. CanClose reads passwordShown as Setup set it.
 */
#include "accounting/PP_BloccaRegistrazioni_Base.h"

#include "accounting/ContBase.h"
#include "core/DateUtils.h"

#include <algorithm>

namespace {

// An empty date stays empty, so a file without a lock shows a blank field.
CStringW ShownDate(const CStringW& date) {
    CStringW text(date);
    if (text.HasText()) text.FormatLocaleDateFullYear();
    return text;
}

} // namespace

PP_BloccaRegistrazioni_Base::PP_BloccaRegistrazioni_Base(TransactionLockRequest& request)
    : request_(request) {}

void PP_BloccaRegistrazioni_Base::Setup() {
    const TransactionLockInfo& info = request_.lockInfo;
    CStringW proposed = info.activeDate;
    currentDateShown = info.activeDate.HasText();
    // Without an active lock, the new date proposed is the first transaction's date.
    if (!currentDateShown) proposed = request_.firstTransactionDate;
    currentDateText = ShownDate(info.activeDate);
    newDateText = ShownDate(proposed);
    passwordText.Clear();
    confirmationText.Clear();
    // With a password stored only the confirmation stays, to take it.
    passwordShown = !request_.currentPassword.HasText();
    // The edits are disabled while transactions have errors or the lock info is not valid.
    fieldsEnabled = !info.hasTransactionErrors && info.valid;
    messageText = info.hasTransactionErrors ? kTransactionErrorsText : 0;
}

bool PP_BloccaRegistrazioni_Base::CanClose() {
    const TransactionLockInfo& info = request_.lockInfo;
    messageText = info.hasTransactionErrors ? kTransactionErrorsText : 0;

    CStringW date(newDateText);
    date.TrimChar(u' ');
    bool dateValid = true;
    // The general parser fills missing parts with today's: a text without a
    // single digit would lock up to today, so it is no date here.
    if (date.HasText())
        dateValid = std::any_of(date.Characters().begin(), date.Characters().end(),
                                [](char16_t c) { return c >= u'0' && c <= u'9'; }) &&
                    date.ParseDate(CStringW()) && date.HasText();
    // A date earlier than the current lock is refused, so the lock cannot be moved back here.
    if (dateValid) dateValid = CheckDateText(date) && !(date < info.activeDate);
    if (!dateValid) {
        messageText = kInvalidDateText;
        return false;
    }

    // A hidden password edit counts as empty, whatever text it still holds.
    const CStringW password = passwordShown ? passwordText : CStringW();
    // Same date with nothing typed leaves nothing to confirm, so the request gets the date and
    // empty passwords.
    if (date == info.activeDate && !password.HasText() && !confirmationText.HasText()) {
        request_.newDate = date;
        request_.newPassword.Clear();
        request_.passwordConfirmation.Clear();
        return true;
    }
    // With a stored password the confirmation must match it; without one it must equal the new
    // password. Example: password "abc" with confirmation "abd" is refused with
    // kInvalidPasswordText.
    const bool matches = request_.currentPassword.HasText()
                             ? ContBase::LockPasswordMatches(request_.currentPassword, confirmationText)
                             : confirmationText == password;
    if (!matches) {
        messageText = kInvalidPasswordText;
        return false;
    }
    request_.newDate = date;
    request_.newPassword = password;
    request_.passwordConfirmation = confirmationText;
    return true;
}
