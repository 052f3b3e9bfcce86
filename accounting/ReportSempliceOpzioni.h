#pragma once
// The stored options of the enhanced statement of a cash book or simple
// accounting: page-header and column texts, nine print options and the
// period. Row texts, margins and the font live elsewhere and are not stored
// here.

#include "accounting/DatiSelezionaPeriodo.h"

#include <array>

class ReportSempliceOpzioni : public ParametriDlgCC {
public:
    // Texts, in field order; stored under keyBase + TextKey.
    enum Text {
        kHeaderRow1,       // 10
        kHeaderRow2,       // 11
        kHeaderRow3,       // 12
        kHeaderRow4,       // 13
        kHeaderRow4Period, // 17
        kInitialDate,      // 14
        kFinalDate,        // 15
        kInitialPeriod,    // 18
        kFinalPeriod,      // 19
        kPreviousYear,     // 16
        kTextCount
    };
    // Print options, in field order.
    enum Option {
        kAccounts,         // 20
        kCategories,       // 21
        kPageBreak,        // 22
        kAccountNumber,    // 30
        kZeroBalance,      // 35
        kWithTransactions, // 36
        kPriorYear,        // 31
        kPercentages,      // 32
        kFirstPage,        // 34
        kOptionCount
    };
    static constexpr int kKeyPeriod = 1100;

    ReportSempliceOpzioni() = default;
    ReportSempliceOpzioni(const ReportSempliceOpzioni&) = default;
    ReportSempliceOpzioni& operator=(const ReportSempliceOpzioni&) = default;
    ~ReportSempliceOpzioni() override = default;

    // An absent text reads empty, an absent option off.
    void Load(const ContCampo& bag, int keyBase) override;
    // An empty text and an option that is off remove their keys.
    void Save(ContCampo& bag, int keyBase) override;

    static int TextKey(int text);
    static int OptionKey(int option);

    std::array<CStringW, kTextCount> texts;
    std::array<bool, kOptionCount> options{true, true, false, false, false, false, false, false, false};
    DatiSelezionaPeriodo period;
};
