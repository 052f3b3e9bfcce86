#pragma once
// The choices of the new-year and opening-update commands: which account
// classes and cost-centre kinds carry their balance forward as opening, and
// up to three accounts that receive the year's result. Kept under
// "CONTA" / "RIPORTASALDI" in last year's file and "CONTA" / "RIPRENDISALDI"
// in the new one.

#include "core/CStringW.h"
#include "document/ParametriDlgCC.h"

#include <array>

class DlgCD_RiportaSaldi_Parametri : public ParametriDlgCC {
public:
    static constexpr int kAllocationCount = 3;
    static constexpr int kKeyResult = 1001;
    static constexpr int kKeyFirstFlag = 1002;
    // Absolute keys, whatever the key base: account, amount of allocation 1.
    static constexpr int kKeyAllocation1 = 1100;

    DlgCD_RiportaSaldi_Parametri() = default;
    DlgCD_RiportaSaldi_Parametri(const DlgCD_RiportaSaldi_Parametri&) = default;
    DlgCD_RiportaSaldi_Parametri& operator=(const DlgCD_RiportaSaldi_Parametri&) = default;
    ~DlgCD_RiportaSaldi_Parametri() override = default;

    // A flag key missing from a stored record reads as false.
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;
    void Assign(const DlgCD_RiportaSaldi_Parametri& other) { *this = other; }
    // The choices only: amounts and the result text are not compared.
    bool Differs(const DlgCD_RiportaSaldi_Parametri& other) const;

    // Whether an account row of the analysed base class (1 to 9), or a cost
    // centre of code's kind, carries its balance forward.
    bool IsCarried(int baseClass, const CStringW& code) const;
    // The six carry flags in stored order (the order of the dialog's boxes).
    std::array<bool*, 6> CarryFlags();

    bool allocateResult = true;
    std::array<CStringW, kAllocationCount> allocationAccounts;
    std::array<CStringW, kAllocationCount> allocationAmounts;
    CStringW resultToAllocate;
    bool carryBalanceSheet = true;
    bool carryProfitAndLoss = false;
    bool carryOffBalanceSheet = true;
    bool carryCostCentre1 = false;
    bool carryCostCentre2 = false;
    bool carryCostCentre3 = true;
};
