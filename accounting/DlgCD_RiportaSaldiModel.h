#pragma once
// What dialog 9028 "Carry forward new balances" shows and reads back, apart
// from any toolkit: the six carry boxes, the total to allocate and three
// allocation lines whose accounts come from the balance-sheet accounts.

#include "accounting/DlgCD_RiportaSaldi_Parametri.h"
#include "core/AmountDecimal.h"
#include "core/CStringW.h"

#include <array>
#include <vector>

class ContDoppia;

class DlgCD_RiportaSaldiModel {
public:
    static constexpr int kDialogId = 9028;
    static constexpr int kHelpTopic = 2265;
    static constexpr int kGroupCarry = 107;
    static constexpr int kGroupAllocation = 30;
    static constexpr int kLabelTotal = 39;
    static constexpr int kControlTotal = 40;
    static constexpr int kLabelAccounts = 101;
    static constexpr int kLabelAmounts = 102;
    // Combos 33-35 and edits 36-38, one of each per allocation line.
    static constexpr int kFirstAccountCombo = 33;
    static constexpr int kFirstAmountEdit = 36;

    // Box order: 20 Balance Sheet, 22 Profit and Loss, 21 Off balance sheet,
    // 23, 24, 25 cost centres 1 to 3.
    enum Box { kBalanceSheet, kProfitAndLoss, kOffBalanceSheet, kCostCentre1, kCostCentre2, kCostCentre3, kBoxCount };
    static constexpr int kBoxIds[kBoxCount] = {20, 22, 21, 23, 24, 25};

    // The record's working copy is filled from record; total is the command's.
    DlgCD_RiportaSaldiModel(ContDoppia& owner, const DlgCD_RiportaSaldi_Parametri& record, const CStringW& total);

    // Groups 30 and 33-39 enabled exactly with Balance Sheet on and Profit and Loss off.
    void EnableAllocation();
    // The boxes and lines into the working record (allocateResult too). The
    // amounts are read as an amount cell reads them; when one of an enabled
    // allocation cannot be read, no amount is stored, refusedLine (0-2) and
    // refusal (the message naming the line's field) say which, and the
    // answer is false. While the allocation is off (its lines disabled), a
    // line that cannot be read keeps the record's amount.
    bool ReadControls();
    // A box changed: ReadControls, then EnableAllocation.
    void BoxChanged();

    DlgCD_RiportaSaldi_Parametri record;
    // Control 40: the total with thousands separators.
    CStringW totalText;
    std::array<bool, kBoxCount> boxes{};
    // Combo lists: the codes and the lines shown.
    std::vector<CStringW> accountCodes;
    std::vector<CStringW> accountLines;
    // Combos 33-35 (the code typed or chosen) and edits 36-38.
    std::array<CStringW, DlgCD_RiportaSaldi_Parametri::kAllocationCount> accounts;
    std::array<CStringW, DlgCD_RiportaSaldi_Parametri::kAllocationCount> amounts;
    bool allocationEnabled = true;
    int refusedLine = -1;
    CStringW refusal;
    // The name of line @1's amount (dialog text 104), which a refusal names.
    static constexpr int kTextLineAmount = 104;

private:
    AmountFormat format_;
};
