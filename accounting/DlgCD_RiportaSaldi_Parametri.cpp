/*
 * Stores, loads and compares the carry-forward choices. The six flags are reached through
 * CarryFlags, whose pointer order fixes both the stored keys and the dialog's box order. IsCarried
 * answers per row: a cost-centre code's first character picks its flag, otherwise the base class
 * does.
 */
#include "accounting/DlgCD_RiportaSaldi_Parametri.h"

namespace {

// Must match the size of the array CarryFlags returns.
constexpr int kFlagCount = 6;

} // namespace

// The pointers point into this object and are valid only while it lives.
std::array<bool*, kFlagCount> DlgCD_RiportaSaldi_Parametri::CarryFlags() {
    return {&carryBalanceSheet, &carryProfitAndLoss, &carryOffBalanceSheet,
            &carryCostCentre1,  &carryCostCentre2,   &carryCostCentre3};
}

void DlgCD_RiportaSaldi_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    bag.GetText(keyBase + kKeyResult, resultToAllocate);
    const auto flags = CarryFlags();
    for (int i = 0; i < kFlagCount; ++i)
        *flags[size_t(i)] = bag.GetLong(keyBase + kKeyFirstFlag + i) != 0;
    for (int i = 0; i < kAllocationCount; ++i) {
        bag.GetText(kKeyAllocation1 + 10 * i, allocationAccounts[size_t(i)]);
        bag.GetText(kKeyAllocation1 + 10 * i + 1, allocationAmounts[size_t(i)]);
    }
}

void DlgCD_RiportaSaldi_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetText(keyBase + kKeyResult, resultToAllocate);
    const auto flags = CarryFlags();
    for (int i = 0; i < kFlagCount; ++i)
        bag.SetInt(keyBase + kKeyFirstFlag + i, *flags[size_t(i)] ? 1 : 0);
    for (int i = 0; i < kAllocationCount; ++i) {
        bag.SetText(kKeyAllocation1 + 10 * i, allocationAccounts[size_t(i)]);
        bag.SetText(kKeyAllocation1 + 10 * i + 1, allocationAmounts[size_t(i)]);
    }
}

bool DlgCD_RiportaSaldi_Parametri::Differs(const DlgCD_RiportaSaldi_Parametri& other) const {
    if (allocateResult != other.allocateResult) return true;
    // Copies are needed because CarryFlags is not const.
    DlgCD_RiportaSaldi_Parametri left(*this), right(other);
    const auto mine = left.CarryFlags();
    const auto theirs = right.CarryFlags();
    for (int i = 0; i < kFlagCount; ++i)
        if (*mine[size_t(i)] != *theirs[size_t(i)]) return true;
    // Amounts and the result text are left out of the comparison.
    for (int i = 0; i < kAllocationCount; ++i)
        if (allocationAccounts[size_t(i)] != other.allocationAccounts[size_t(i)]) return true;
    return false;
}

bool DlgCD_RiportaSaldi_Parametri::IsCarried(int baseClass, const CStringW& code) const {
    if (code.GetLength() > 0) {
        // A cost-centre prefix decides before the base class is looked at.
        switch (code.GetAt(0)) {
        case u'.':
            return carryCostCentre1;
        case u',':
            return carryCostCentre2;
        case u';':
            return carryCostCentre3;
        default:
            break;
        }
    }
    if (baseClass == 1 || baseClass == 2) return carryBalanceSheet;
    if (baseClass == 3 || baseClass == 4) return carryProfitAndLoss;
    if (baseClass >= 5 && baseClass <= 9) return carryOffBalanceSheet;
    // Base class 0 or any class outside 1 to 9 never carries.
    return false;
}
