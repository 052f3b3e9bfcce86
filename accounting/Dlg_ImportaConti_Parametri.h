#pragma once
// Options of an accounts or categories import: what an imported row may
// change in the table it is matched against.

#include "document/ParametriDlgCC.h"

class Dlg_ImportaConti_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyReplaceDescription = 1000;
    static constexpr int kKeyReplaceOpeningBalance = 1001;
    static constexpr int kKeyAddNewAccounts = 1002;
    static constexpr int kKeyIncludeCostCenters = 1003;
    static constexpr int kKeyAlwaysConfirm = 1004;

    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    CStringW fileName;
    bool replaceDescription = true;
    bool replaceOpeningBalance = true;
    bool addNewAccounts = true;
    bool includeCostCenters = true;
    bool alwaysConfirm = true;
};
