/*
 * Reads and writes the five options as integers at keyBase plus their key offsets, after the base
 * class has handled its own part of the bag.
 */
#include "accounting/Dlg_ImportaConti_Parametri.h"

void Dlg_ImportaConti_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    // Any nonzero stored value counts as on, so a key holding 2 still reads as checked.
    replaceDescription = bag.GetLong(keyBase + kKeyReplaceDescription) != 0;
    replaceOpeningBalance = bag.GetLong(keyBase + kKeyReplaceOpeningBalance) != 0;
    addNewAccounts = bag.GetLong(keyBase + kKeyAddNewAccounts) != 0;
    includeCostCenters = bag.GetLong(keyBase + kKeyIncludeCostCenters) != 0;
    alwaysConfirm = bag.GetLong(keyBase + kKeyAlwaysConfirm) != 0;
}

void Dlg_ImportaConti_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    // Each option is written as 1 or 0, so every key is present after a save.
    bag.SetInt(keyBase + kKeyReplaceDescription, replaceDescription ? 1 : 0);
    bag.SetInt(keyBase + kKeyReplaceOpeningBalance, replaceOpeningBalance ? 1 : 0);
    bag.SetInt(keyBase + kKeyAddNewAccounts, addNewAccounts ? 1 : 0);
    bag.SetInt(keyBase + kKeyIncludeCostCenters, includeCostCenters ? 1 : 0);
    bag.SetInt(keyBase + kKeyAlwaysConfirm, alwaysConfirm ? 1 : 0);
}
