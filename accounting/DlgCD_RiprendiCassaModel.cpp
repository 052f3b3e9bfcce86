/*
 * Fills the cash-book import dialog's lists and texts from the options and writes the accepted
 * controls back. The constructor builds the account rows and, for the document number and both
 * dates, a list of the saved value then the proposed one; each control starts on its list's first
 * entry. Ok checks both dates and the account before it changes any option, so a refused OK leaves
 * the options untouched.
 */
#include "accounting/DlgCD_RiprendiCassaModel.h"

#include "accounting/ContBase.h"
#include "accounting/Dlg_ImportaMovModel.h"
#include "core/LangString.h"

namespace {

// The saved text, then the proposed one, each once and only when given.
std::vector<CStringW> Choices(const CStringW& saved, const CStringW& proposed) {
    // Only the first entry is compared, which is enough for two candidates: saved "12" and
    // proposed "12" give one entry, saved "" and proposed "13" give just "13".
    std::vector<CStringW> texts;
    for (const CStringW& text : {saved, proposed})
        if (text.HasText() && (texts.empty() || texts.front() != text)) texts.push_back(text);
    // An empty list gets one empty entry, so front() in the constructor always has an element.
    if (texts.empty()) texts.emplace_back();
    return texts;
}

} // namespace

DlgCD_RiprendiCassaModel::DlgCD_RiprendiCassaModel(const ContBase& owner,
                                                   const DlgCD_RiprendiCassa_Parametri& params)
    : params_(params) {
    Dlg_ImportaMovModel::BuildAccountRows(owner, accountRows);
    documentTexts = Choices(params_.documentNumber, params_.nextDocumentNumber);
    startDateTexts = Choices(Dlg_ImportaMovModel::ShownDate(params_.startDate),
                             Dlg_ImportaMovModel::ShownDate(params_.firstDate));
    endDateTexts = Choices(Dlg_ImportaMovModel::ShownDate(params_.endDate),
                           Dlg_ImportaMovModel::ShownDate(params_.lastDate));
    // The first entry of each list; the account list opens on its empty entry.
    documentText = documentTexts.front();
    startDateText = startDateTexts.front();
    endDateText = endDateTexts.front();
    onePerAccount = params_.onePerAccount;
}

const std::vector<int>& DlgCD_RiprendiCassaModel::PeriodChoices() {
    // Same order as radio buttons 22-26: all, month, quarter, semester, year.
    static const std::vector<int> months = {0, 1, 3, 6, 12};
    return months;
}

void DlgCD_RiprendiCassaModel::SetPeriodMonths(int months) {
    params_.periodMonths = months;
}

bool DlgCD_RiprendiCassaModel::Ok() {
    CStringW start, end;
    const bool startValid = Dlg_ImportaMovModel::ReadDate(startDateText, start);
    // The end date is read only once the start date has been read.
    const bool endValid = startValid && Dlg_ImportaMovModel::ReadDate(endDateText, end);
    if (!startValid || !endValid) {
        message = LoadLangString(kInvalidDateText);
        return false;
    }
    // Every imported row is booked against the destination account.
    if (!Dlg_ImportaMovModel::CheckAccount(accountText, accountRows, message)) return false;
    // The message is cleared only after every check has passed.
    message.Clear();
    params_.onePerAccount = onePerAccount;
    CStringW account = accountText;
    account.TrimCharAtSide(true, u' ');
    // The account is stored upper case; the document number keeps its case.
    account.MakeUpper();
    params_.destinationAccount = account;
    CStringW document = documentText;
    document.TrimChar(u' ');
    params_.documentNumber = document;
    // The dates stored are the ones ReadDate returned, not the texts typed.
    params_.startDate = start;
    params_.endDate = end;
    return true;
}
