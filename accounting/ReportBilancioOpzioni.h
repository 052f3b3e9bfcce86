#pragma once
// The stored options of the enhanced balance sheet: the page-header and column
// texts, the fifteen print options and the period. The section texts, margins
// and font name travel with the record to the builder, but are stored in bags
// of their own (or not at all), so Load and Save leave them out.

#include "accounting/DatiSelezionaPeriodo.h"
#include "core/ContCampo.h"

#include <array>

class OrvCartella;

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

    // Keys of the section texts.
    enum SectionText {
        kSectionAssets = 1,
        kSectionTotalAssets = 2,
        kSectionLiabilities = 3,
        kSectionTotalLiabilities = 4,
        kSectionExpenses = 5,
        kSectionTotalExpenses = 6,
        kSectionRevenues = 7,
        kSectionTotalRevenue = 8,
        kSectionProfit = 9,
        kSectionLoss = 10,
        kSectionProfitAndLoss = 11,
        kSectionEmptyAmount = 12,
        kSectionOffBalance = 13,
        kSectionOffAssets = 14,
        kSectionTotalOffAssets = 15,
        kSectionOffLiabilities = 16,
        kSectionTotalOffLiabilities = 17,
        kSectionTextCount = 17
    };
    // The text number of a section text key; 0 outside 1 to 17.
    static int SectionTextId(int key);
    // Margin keys, tenths of a millimetre; the page format uses the same keys.
    static constexpr int kMarginKeys[] = {1, 2, 3, 4, 7, 8, 10};
    // The margins of a new record; the enhanced statement starts from them too.
    static void SetDefaultMargins(ContCampo& margins);

    // Without a document: no section texts, margins or font (the stored
    // part alone, as the upgrade and the new year use it).
    ReportBilancioOpzioni() = default;
    // Section texts in the document's language (the program's without a
    // document), the default margins and the program's font.
    explicit ReportBilancioOpzioni(const OrvCartella* document);
    ReportBilancioOpzioni(const ReportBilancioOpzioni&) = default;
    ReportBilancioOpzioni& operator=(const ReportBilancioOpzioni&) = default;
    ~ReportBilancioOpzioni() override = default;

    // An absent text reads empty, an absent option off.
    void Load(const ContCampo& bag, int keyBase) override;
    // An empty text and an option that is off remove their keys.
    void Save(ContCampo& bag, int keyBase) override;

    // Every field, the bags and the font included.
    void Assign(const ReportBilancioOpzioni& other) { *this = other; }

    static int TextKey(int text);
    static int OptionKey(int option);

    bool IsPeriodSelected() const { return period.periodOn; }
    bool ShowsPriorYear() const { return options[kPriorYear] && !IsPeriodSelected(); }
    bool ShowsAccountCurrency() const { return options[kAccountCurrency] && !IsPeriodSelected(); }

    ContCampo sectionTexts;
    // The section texts as constructed, offered as each key's default.
    ContCampo defaultSectionTexts;
    ContCampo margins;
    CStringW fontName;
    std::array<CStringW, kTextCount> texts;
    std::array<bool, kOptionCount> options{true,  true, true,  true, false, false, true, false,
                                           false, true, false, true, true,  false, false};
    DatiSelezionaPeriodo period;
};
