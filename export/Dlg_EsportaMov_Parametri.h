#pragma once
// The options of the accounting text export: the period of the transactions
// written. The export makes the record with the period off (every
// transaction) and neither loads nor stores it.

#include "accounting/DatiSelezionaPeriodo.h"

class Dlg_EsportaMov_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyPeriod = 1100;

    Dlg_EsportaMov_Parametri() = default;
    Dlg_EsportaMov_Parametri(const Dlg_EsportaMov_Parametri&) = default;
    Dlg_EsportaMov_Parametri& operator=(const Dlg_EsportaMov_Parametri&) = default;
    ~Dlg_EsportaMov_Parametri() override = default;

    // The start page, then the period from keyBase + kKeyPeriod.
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    DatiSelezionaPeriodo period;
};
