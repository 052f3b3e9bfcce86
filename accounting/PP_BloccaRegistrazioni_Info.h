#pragma once
// The lock information page (dialog 5026) without a window: the state of
// the lock as the command's check found it, as the page's statics show it.

#include "accounting/TransactionLockInfo.h"
#include "core/CStringW.h"

class PP_BloccaRegistrazioni_Info {
public:
    static constexpr int kDialogId = 5026;
    // Statics (their labels carry the same numbers in the module) and the button.
    static constexpr int kActiveDate = 50;
    static constexpr int kLastDate = 53;
    static constexpr int kLastNumber = 54;
    static constexpr int kLastAmount = 56;
    static constexpr int kLastProgressive = 58;
    static constexpr int kValid = 60;
    static constexpr int kReportButton = 62;
    static constexpr int kYesText = 3748;
    static constexpr int kNoText = 3749;

    // Every field empty when no lock is used.
    void Setup(const TransactionLockInfo& info);

    CStringW validText;
    CStringW activeDateText;
    CStringW lastNumberText;
    CStringW lastDateText;
    CStringW lastAmountText;
    CStringW lastProgressiveText;
};
