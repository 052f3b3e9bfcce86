#pragma once
// The stored options of the enhanced statement of a cash book or simple
// accounting: page-header and column texts, nine print options and the
// period. The row texts, margins and font travel with the record to the
// builder, but are stored in bags of their own (or not at all), so Load and
// Save leave them out.

#include "accounting/DatiSelezionaPeriodo.h"
#include "core/ContCampo.h"

#include <array>

class OrvCartella;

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

    // Keys of the row texts; 12 (an empty amount) is not given a text.
    enum RowText {
        kRowOperatingResult = 1,
        kRowIncome = 2,
        kRowExpenses = 3,
        kRowCategoriesTotal = 4,
        kRowProfit = 5,
        kRowLoss = 6,
        kRowEstate = 7,
        kRowAccountsTotal = 8,
        kRowEstateIncrease = 9,
        kRowEstateDecrease = 10,
        kRowPercent = 11,
        kRowEmptyAmount = 12,
        kRowDifference = 13,
    };
    // The text number of a row text key; 0 for 12 and outside 1 to 13.
    static int RowTextId(int key);

    // Without a document: no row texts, margins or font (the stored part
    // alone, as the new year stores it).
    ReportSempliceOpzioni() = default;
    // Row texts in the document's language (the program's without a
    // document), the default margins and the program's font.
    explicit ReportSempliceOpzioni(const OrvCartella* document);
    ReportSempliceOpzioni(const ReportSempliceOpzioni&) = default;
    ReportSempliceOpzioni& operator=(const ReportSempliceOpzioni&) = default;
    ~ReportSempliceOpzioni() override = default;

    // An absent text reads empty, an absent option off.
    void Load(const ContCampo& bag, int keyBase) override;
    // An empty text and an option that is off remove their keys.
    void Save(ContCampo& bag, int keyBase) override;

    static int TextKey(int text);
    static int OptionKey(int option);

    bool IsPeriodSelected() const { return period.periodOn; }
    // The prior-year column has no place in a period's statement.
    bool ShowsPriorYear() const { return options[kPriorYear] && !IsPeriodSelected(); }

    ContCampo rowTexts;
    // The row texts as constructed, offered as each key's default.
    ContCampo defaultRowTexts;
    ContCampo margins;
    CStringW fontName;
    std::array<CStringW, kTextCount> texts;
    std::array<bool, kOptionCount> options{true, true, false, false, false, false, false, false, false};
    DatiSelezionaPeriodo period;
};
