#pragma once
// The stored options of the enhanced balance sheet: the page-header and column
// texts, the fifteen print options and the period. The section texts, margins
// and font name live in bags of their own and are not part of the record.

#include "accounting/DatiSelezionaPeriodo.h"

#include <array>

class ReportBilancioOpzioni : public ParametriDlgCC {
public:
    // Texts, in field order; each is stored under keyBase + its key.
    enum Text {
        kHeaderRow1,       // 10
        kHeaderRow2,       // 11
        kHeaderRow3,       // 12
        kHeaderRow4,       // 13
        kHeaderRow4Period, // 50
        kBalanceCurrent,   // 14, column heading of the balance-sheet sections
        kBalancePrior,     // 15
        kProfitCurrent,    // 16, column heading of the profit-and-loss sections
        kProfitPrior,      // 17
        kBalancePeriod,    // 18
        kProfitPeriod,     // 19
        kTextCount
    };
    // Print options, in field order.
    enum Option {
        kAssets,            // 20
        kLiabilities,       // 21
        kExpenses,          // 22
        kRevenue,           // 23
        kOffBalanceAssets,  // 24
        kOffBalanceLiab,    // 25
        kLossInLiabilities, // 26
        kAccountNumber,     // 30
        kZeroBalance,       // 35
        kWithTransactions,  // 36
        kPriorYear,         // 31
        kPercentages,       // 32
        kAccountCurrency,   // 33
        kFirstPage,         // 34
        kTwoClassesPerPage, // 37
        kOptionCount
    };
    static constexpr int kKeyPeriod = 1100;

    ReportBilancioOpzioni() = default;
    ReportBilancioOpzioni(const ReportBilancioOpzioni&) = default;
    ReportBilancioOpzioni& operator=(const ReportBilancioOpzioni&) = default;
    ~ReportBilancioOpzioni() override = default;

    // An absent text reads empty, an absent option off.
    void Load(const ContCampo& bag, int keyBase) override;
    // An empty text and an option that is off remove their keys.
    void Save(ContCampo& bag, int keyBase) override;

    static int TextKey(int text);
    static int OptionKey(int option);

    bool IsPeriodSelected() const { return period.periodOn; }
    bool ShowsPriorYear() const { return options[kPriorYear] && !IsPeriodSelected(); }
    bool ShowsAccountCurrency() const { return options[kAccountCurrency] && !IsPeriodSelected(); }

    std::array<CStringW, kTextCount> texts;
    std::array<bool, kOptionCount> options{true,  true, true,  true, false, false, true, false,
                                           false, true, false, true, true,  false, false};
    DatiSelezionaPeriodo period;
};
