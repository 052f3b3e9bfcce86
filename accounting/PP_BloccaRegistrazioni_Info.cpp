/*
 * Fills the lock information texts from the lock info. Setup first resets every field, so a lock
 * not in use leaves all of them empty. It then shows the dates in the locale's form and validity
 * as the yes or no text.
 */
#include "accounting/PP_BloccaRegistrazioni_Info.h"

#include "core/LangString.h"

namespace {

CStringW ShownDate(const CStringW& date) {
    CStringW text(date);
    if (text.HasText()) text.FormatLocaleDate();
    return text;
}

} // namespace

void PP_BloccaRegistrazioni_Info::Setup(const TransactionLockInfo& info) {
    *this = PP_BloccaRegistrazioni_Info();
    if (!info.used) return;
    validText = LoadLangString(info.valid ? kYesText : kNoText);
    activeDateText = ShownDate(info.activeDate);
    lastDateText = ShownDate(info.lastDate);
    lastNumberText.SetInt(info.lastNumber, false);
    lastAmountText = info.lastAmount;
    lastProgressiveText = info.lastProgressive;
}
