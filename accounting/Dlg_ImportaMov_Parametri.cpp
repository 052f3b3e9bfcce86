/*
 * Loads and saves the destination account and the four flags at keyBase offsets after the base
 * class's own part; the file name, row count, document number, dates and spare texts are not kept
 * in the bag.
 */
#include "accounting/Dlg_ImportaMov_Parametri.h"

namespace {

// A flag is kept as "1" or not at all.
void SaveFlag(ContCampo& bag, int key, bool on) {
    if (on) bag.SetText(key, CStringW(u"1"));
}

} // namespace

void Dlg_ImportaMov_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    // Cleared first, so a bag without the key cannot leave the previous account behind.
    destinationAccount.Clear();
    bag.GetText(keyBase + kKeyDestinationAccount, destinationAccount);
    skipExisting = bag.GetLong(keyBase + kKeySkipExisting) != 0;
    readAsUtf8 = bag.GetLong(keyBase + kKeyReadAsUtf8) != 0;
    completeValues = bag.GetLong(keyBase + kKeyCompleteValues) != 0;
    completeContraAccount = bag.GetLong(keyBase + kKeyCompleteContraAccount) != 0;
}

void Dlg_ImportaMov_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    // An empty account is not written at all.
    if (destinationAccount.HasText()) bag.SetText(keyBase + kKeyDestinationAccount, destinationAccount);
    SaveFlag(bag, keyBase + kKeySkipExisting, skipExisting);
    SaveFlag(bag, keyBase + kKeyReadAsUtf8, readAsUtf8);
    SaveFlag(bag, keyBase + kKeyCompleteValues, completeValues);
    SaveFlag(bag, keyBase + kKeyCompleteContraAccount, completeContraAccount);
}
