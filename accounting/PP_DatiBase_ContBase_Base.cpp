#include "accounting/PP_DatiBase_ContBase_Base.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ExchangeRateHistory.h"
#include "accounting/PP_SelezionaPeriodo.h"
#include "core/ContCampo.h"
#include "core/LangString.h"
#include "document/DocumentBaseData.h"
#include "document/RigaList.h"

namespace {

// A stored code missing from the list is added as its own row.
void AddMissingCode(ListaContCampo& rows, const CStringW& code) {
    if (!code.HasText() || rows.FindRow(1, code) >= 0) return;
    ContCampo row;
    row.SetText(1, code);
    row.SetText(3, code);
    row.SetText(4, code);
    rows.Add(row);
}

} // namespace

PP_DatiBase_ContBase_Base::PP_DatiBase_ContBase_Base(const ContBase& /*owner*/, DocumentBaseData& baseData,
                                                     AccountingProperties& properties)
    : baseData_(baseData), properties_(properties) {}

void PP_DatiBase_ContBase_Base::Setup() {
    headerLeft = baseData_.Intestazione1;
    headerRight = baseData_.Intestazione2;
    openingDateText = PP_SelezionaPeriodo::ShownDate(properties_.openingDate);
    closingDateText = PP_SelezionaPeriodo::ShownDate(properties_.closingDate);
    // A missing or unreadable history file leaves the stored codes only.
    RigaList history;
    if (LoadExchangeRateHistory(history, false)) BuildCurrencyList(history, currencyRows);
    AddMissingCode(currencyRows, properties_.baseCurrency);
    AddMissingCode(currencyRows, properties_.currency2);
    currencyText = properties_.baseCurrency;
    currencyEnabled = !properties_.lockActiveDate.HasText();
}

bool PP_DatiBase_ContBase_Base::CanClose() {
    baseData_.Intestazione1 = headerLeft;
    baseData_.Intestazione2 = headerRight;
    errorMessage.Clear();
    CStringW opening;
    CStringW closing;
    for (const auto& [text, date] : {std::pair{&openingDateText, &opening}, std::pair{&closingDateText, &closing}}) {
        if (PP_SelezionaPeriodo::ReadCheckedDate(*text, *date)) continue;
        errorMessage = *text;
        errorMessage += CStringW(u" ");
        errorMessage += LoadLangString(kInvalidDateText);
        return false;
    }
    properties_.openingDate = opening;
    properties_.closingDate = closing;
    // A locked file keeps its currency whatever the disabled combo holds.
    // The stored code, shown and left as it was, stays as it was.
    if (currencyEnabled && currencyText != properties_.baseCurrency) {
        CStringW code(currencyText);
        code.TrimChar(u' ');
        code.MakeUpper();
        properties_.baseCurrency = code;
    }
    return true;
}
