#pragma once
// Options of the balances-by-period command: which table (100 Accounts,
// 101 Categories) and the period.

#include "accounting/DatiSelezionaPeriodo.h"

class ContiPerPeriodo_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyTableId = 1001;
    static constexpr int kKeyPeriod = 1100;

    ContiPerPeriodo_Parametri() = default;
    ContiPerPeriodo_Parametri(const ContiPerPeriodo_Parametri&) = default;
    ContiPerPeriodo_Parametri& operator=(const ContiPerPeriodo_Parametri&) = default;
    ~ContiPerPeriodo_Parametri() override = default;

    // "cmd_p1": "Accounts" 100, "Categories" 101 (exact); the period's names.
    void ReadCommandParameters(const NamedValues& params) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    int tableId = 0;
    DatiSelezionaPeriodo period;
};
