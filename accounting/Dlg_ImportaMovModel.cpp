/*
 * Turns the stored transactions-import options into the texts and boxes the dialog shows, builds
 * the destination-account list from the file's accounts and categories, and on OK checks the dates
 * and the account before writing the controls back into its own copy of the options. Dates travel
 * as "yyyymmdd" and are shown in the user's form; the account is stored trimmed and upper-cased.
 */
#include "accounting/Dlg_ImportaMovModel.h"

#include "accounting/AccountSelectionList.h"
#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/LangString.h"

namespace {

void AddAccountRows(const ODTabDati* table, ListaContCampo& rows) {
    AccountSelectionList list;
    // A list that cannot be filled adds no rows; each item gives its code as key 1 and its shown
    // line as key 3.
    if (!list.Fill(table, -1, -1, CStringW(), false)) return;
    for (int i = 0; i < list.items.GetCount(); ++i) {
        ContCampo item;
        if (!list.items.GetAt(i, item)) continue;
        ContCampo row;
        CStringW text;
        item.GetText(AccountSelectionList::kKeyCode, text);
        row.SetText(1, text);
        text.Clear();
        item.GetText(AccountSelectionList::kKeyLine, text);
        row.SetText(3, text);
        rows.Add(row);
    }
}

} // namespace

CStringW Dlg_ImportaMovModel::ShownDate(const CStringW& date) {
    CStringW text(date);
    if (text.HasText()) text.FormatLocaleDateFullYear();
    return text;
}

bool Dlg_ImportaMovModel::ReadDate(const CStringW& typed, CStringW& date) {
    date = typed;
    date.TrimChar(u' ');
    // A blank date means no limit and is accepted.
    if (!date.HasText()) return true;
    date.ParseDate(CStringW());
    CStringW checked(date);
    // The check runs on a copy so date keeps the parsed text for the message; a check that passes
    // yet leaves nothing also fails.
    return CheckDateText(checked) && checked.HasText();
}

bool Dlg_ImportaMovModel::CheckAccount(const CStringW& account, const ListaContCampo& rows, CStringW& message) {
    message.Clear();
    // Checked as it will be stored: trailing blanks removed, upper-cased.
    CStringW wanted = account;
    wanted.TrimCharAtSide(true, u' ');
    wanted.MakeUpper();
    // An empty account skips the search and fails with the message alone, so the empty first row
    // never matches. Example: "kasse " becomes "KASSE" and matches a row keyed "Kasse".
    for (int i = 0; wanted.HasText() && i < rows.GetCount(); ++i) {
        ContCampo row;
        CStringW key;
        if (rows.GetAt(i, row)) row.GetText(1, key);
        key.MakeUpper();
        if (key == wanted) return true;
    }
    if (wanted.HasText()) {
        message = wanted;
        message += CStringW(u" ");
    }
    message += LoadLangString(kAccountNotFoundText);
    return false;
}

void Dlg_ImportaMovModel::BuildAccountRows(const ContBase& owner, ListaContCampo& rows) {
    ContCampo empty;
    empty.SetText(1, CStringW());
    // Shown empty: a blank would be what assistive tools read instead of the combo's name.
    empty.SetText(3, CStringW());
    rows.Add(empty);
    AddAccountRows(owner.GetAccounts(), rows);
    // Categories follow accounts, after the empty entry.
    AddAccountRows(owner.GetCategories(), rows);
}

Dlg_ImportaMovModel::Dlg_ImportaMovModel(const ContBase* owner, const Dlg_ImportaMov_Parametri& params,
                                         bool withAccountList)
    : params_(params) {
    // Only the shown text is shortened to 60 characters; params_ keeps the full name.
    ShortenPathForDisplay(fileNameText, params_.fileName, kFileNameShownLength);
    rowCountText.SetInt(params_.rowCount, true);
    documentNumberText = params_.initialDocumentNumber;
    startDateText = ShownDate(params_.startDate);
    endDateText = ShownDate(params_.endDate);
    skipExisting = params_.skipExisting;
    completeValues = params_.completeValues;
    accountControlsEnabled = withAccountList;
    accountText = params_.destinationAccount;
    // Built only when the list is offered and an owner is given; otherwise accountRows stays
    // empty.
    if (withAccountList && owner) BuildAccountRows(*owner, accountRows);
}

bool Dlg_ImportaMovModel::Ok() {
    CStringW start, end;
    const bool startValid = ReadDate(startDateText, start);
    // The end date is read only after a valid start, so the message names the first bad date.
    const bool endValid = startValid && ReadDate(endDateText, end);
    if (!startValid || !endValid) {
        message = startValid ? end : start;
        message += CStringW(u" ");
        message += LoadLangString(kInvalidDateText);
        return false;
    }
    // Rows without an account of their own would come in with none.
    if (accountControlsEnabled && params_.rowsNeedAccount && !CheckAccount(accountText, accountRows, message))
        return false;
    message.Clear();
    params_.skipExisting = skipExisting;
    params_.completeValues = completeValues;
    // Contra-account completion is always turned off, whatever was loaded.
    params_.completeContraAccount = false;
    params_.startDate = start;
    params_.endDate = end;
    // With the account controls disabled the stored account is kept, but normalised the same way.
    CStringW account = accountControlsEnabled ? accountText : params_.destinationAccount;
    account.TrimCharAtSide(true, u' ');
    account.MakeUpper();
    params_.destinationAccount = account;
    params_.initialDocumentNumber = documentNumberText;
    return true;
}
