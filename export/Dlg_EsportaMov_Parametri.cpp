/*
 * Loads and saves the export options: the base page's fields first, then the period under keyBase
 * + kKeyPeriod.
 */
#include "export/Dlg_EsportaMov_Parametri.h"

void Dlg_EsportaMov_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    period.Load(bag, keyBase + kKeyPeriod);
}

void Dlg_EsportaMov_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    period.Save(bag, keyBase + kKeyPeriod);
}
