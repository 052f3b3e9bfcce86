/*
 * Saves and loads the cash-book import options under keys offset by keyBase. The first and last
 * dates and the next document number are neither saved nor loaded.
 */
#include "accounting/DlgCD_RiprendiCassa_Parametri.h"

#include "core/ContCampo.h"

void DlgCD_RiprendiCassa_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    for (auto [key, text] : {std::pair{kKeyStartDate, &startDate}, std::pair{kKeyEndDate, &endDate},
                             std::pair{kKeyDestinationAccount, &destinationAccount},
                             std::pair{kKeyDocumentNumber, &documentNumber}}) {
        // Each text is cleared before it is read, so what it held before the load does not carry
        // over.
        text->Clear();
        bag.GetText(keyBase + key, *text);
    }
    onePerAccount = bag.GetLong(keyBase + kKeyOnePerAccount) != 0;
    // The stored months are taken as they are, without a check against 0, 1, 3, 6 or 12.
    periodMonths = bag.GetLong(keyBase + kKeyPeriodMonths);
}

void DlgCD_RiprendiCassa_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetText(keyBase + kKeyStartDate, startDate);
    bag.SetText(keyBase + kKeyEndDate, endDate);
    bag.SetText(keyBase + kKeyDestinationAccount, destinationAccount);
    bag.SetText(keyBase + kKeyDocumentNumber, documentNumber);
    bag.SetInt(keyBase + kKeyOnePerAccount, onePerAccount ? 1 : 0);
    bag.SetInt(keyBase + kKeyPeriodMonths, periodMonths);
}
