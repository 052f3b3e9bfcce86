/*
 * Backs the second-currency page. Setup gathers currency codes from the exchange-rate history and
 * shows the stored symbol, decimals, multiplier and rate. CanClose reads the multiplier and rate
 * as number cells read them. Only when both are accepted does it write the symbol, decimals,
 * multiplier and rate into the properties. ShownNumber is the helper the pages share to show
 * stored numbers short.
 */
#include "accounting/PP_DatiBase_Cassa_Multi.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "accounting/ExchangeRateHistory.h"
#include "core/AmountDecimal.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/TypedAmountReader.h"

#include <tuple>

PP_DatiBase_Cassa_Multi::PP_DatiBase_Cassa_Multi(const ContBase& owner, AccountingProperties& properties)
    : owner_(owner), properties_(properties) {}

CStringW PP_DatiBase_Cassa_Multi::ShownNumber(const CStringW& stored, bool userSeparator) {
    CStringW text(stored);
    // Zeros are trimmed only when there is a point, so "100" keeps its zeros. Example: "1.2500"
    // becomes "1.25"; "3.000" becomes "3." and then "3".
    if (text.ContainsChar(u'.')) {
        text.TrimCharAtSide(true, u'0');
        text.TrimCharAtSide(true, u'.');
    }
    if (userSeparator) {
        const LocaleInfo* locale = GetLocaleInfoCache();
        // Falls back to a point when no locale is cached or the locale gives no decimal character.
        const char16_t separator = locale && locale->DecimalChar() ? locale->DecimalChar() : u'.';
        if (separator != u'.') text.ReplaceChar(u'.', separator);
    }
    return text;
}

void PP_DatiBase_Cassa_Multi::Setup() {
    RigaList history;
    ListaContCampo currencies;
    // A missing or unreadable history leaves the list empty; empty codes are skipped below.
    if (LoadExchangeRateHistory(history, false)) BuildCurrencyList(history, currencies);
    currencyCodes.clear();
    for (int i = 0; i < currencies.GetCount(); ++i) {
        const CStringW code = currencies.GetTextAt(i);
        if (code.HasText()) currencyCodes.push_back(code);
    }
    symbolText = properties_.currency2;
    decimalsText.SetInt(properties_.currency2Format.decimals, true);
    // With the user's decimal mark, as the rate: both are read back as typed.
    multiplierText = ShownNumber(properties_.currency2Multiplier, true);
    rateText = ShownNumber(properties_.currency2Rate, true);
}

bool PP_DatiBase_Cassa_Multi::CanClose() {
    const OrvCartella* document = owner_.GetDocument();
    const AmountFormat fileFormat = document ? document->GetBaseData().amountFormat : AmountFormat();
    // Both numbers are read before anything is stored: a refusal stores nothing.
    const TypedAmountReader reader(AmountFormat(kStoredDecimals, fileFormat.roundingType), FieldTypeInfo::kNumber);
    CStringW multiplier;
    CStringW rate;
    errorMessage.Clear();
    refusedControl = 0;
    // The multiplier is read first, so when both are bad the message names it and refusedControl
    // is kControlMultiplier.
    for (const auto& [control, typed, read] : {std::tuple{kControlMultiplier, &multiplierText, &multiplier},
                                               std::tuple{kControlRate, &rateText, &rate}}) {
        if (reader.ReadField(*typed, LoadDialogControlCaption(kDialogId, control), *read, errorMessage)) continue;
        refusedControl = control;
        return false;
    }
    // The stored code left as shown stays as stored.
    if (symbolText != properties_.currency2) {
        CStringW symbol(symbolText);
        symbol.MakeUpper();
        properties_.currency2 = symbol;
    }
    // A second currency equal to the basic one takes the file's whole amount format, ignoring the
    // typed decimals.
    if (properties_.currency2.HasText() && properties_.currency2 == properties_.baseCurrency) {
        properties_.currency2Format = fileFormat;
    } else {
        // Amounts in the second currency are formatted with these decimals:
        // none below 0, none beyond those of the foreign-currency amounts.
        int decimals = decimalsText.ToLong();
        // Example: with 4 currency decimals, typed "7" is stored as 4 and "-1" as 0.
        if (decimals < 0) decimals = 0;
        if (decimals > properties_.currencyFormat.decimals) decimals = properties_.currencyFormat.decimals;
        properties_.currency2Format.decimals = decimals;
    }
    // The edit is rewritten to show the decimals actually kept.
    decimalsText.SetInt(properties_.currency2Format.decimals, true);
    properties_.currency2Multiplier = multiplier;
    properties_.currency2Rate = rate;
    return true;
}
