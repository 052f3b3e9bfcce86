#pragma once
// Options of an exchange-rates import: replace the current rates, add the
// pairs the file lacks, and the date whose rates are taken.

#include "document/ParametriDlgCC.h"

class Dlg_ImportaCambi_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyReplaceRates = 1000;
    static constexpr int kKeyAddRows = 1001;

    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    CStringW fileName;
    bool replaceRates = true;
    bool addRows = false;
    // "yyyymmdd"; empty: the rates without date.
    CStringW chosenDate;
};
