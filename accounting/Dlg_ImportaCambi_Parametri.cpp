/*
 * Saves and loads the two exchange-rate import boxes under keys offset by keyBase.
 */
#include "accounting/Dlg_ImportaCambi_Parametri.h"

void Dlg_ImportaCambi_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    // The file name and chosen date are not loaded here.
    replaceRates = bag.GetLong(keyBase + kKeyReplaceRates) != 0;
    addRows = bag.GetLong(keyBase + kKeyAddRows) != 0;
}

void Dlg_ImportaCambi_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetInt(keyBase + kKeyReplaceRates, replaceRates ? 1 : 0);
    bag.SetInt(keyBase + kKeyAddRows, addRows ? 1 : 0);
}
