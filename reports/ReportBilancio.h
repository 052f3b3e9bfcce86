#pragma once
// The enhanced balance sheet of a double-entry file as a styled report: the
// page format, the formats, an optional cover, the heading lines and one
// section per chosen class with its accounts, result and total. It works on
// a copy of the Accounts rows (signs turned so that liabilities and revenues
// count positive, percentages added), derives the result of the year from
// both statements and checks them against each other and the Totals table.
//
// Each row is analysed once per build; the later passes read the kept result.

#include "accounting/ReportBilancioOpzioni.h"
#include "core/AmountDecimal.h"
#include "core/ContCampo.h"
#include "document/RigaList.h"
#include "reports/ReportIntestazione.h"
#include "reports/ReportItem.h"

#include <array>
#include <vector>

class ContDoppia;
class ReportItemList;

class ReportBilancio {
public:
    // Accounts columns read; 1070 is written into the copy only.
    static constexpr int kAccountColumn = 1011;
    static constexpr int kDescriptionColumn = 1012;
    static constexpr int kBClassColumn = 1013;
    static constexpr int kBalanceColumn = 1025;
    static constexpr int kDebitColumn = 1026;
    static constexpr int kCreditColumn = 1027;
    static constexpr int kPeriodEndColumn = 1033;
    static constexpr int kPeriodTotalColumn = 1034;
    static constexpr int kPriorColumn = 1037;
    static constexpr int kCurrencyColumn = 1050;
    static constexpr int kBalanceCurrencyColumn = 1052;
    static constexpr int kPercentageColumn = 1070;
    // Totals: the row keyed "01" holds the balance sheet's result.
    static constexpr int kTotalsGroupColumn = 1010;

    ReportBilancio(ContDoppia* owner, ReportItemList* list);
    ReportBilancio(const ReportBilancio&) = delete;
    ReportBilancio& operator=(const ReportBilancio&) = delete;

    ReportBilancioOpzioni& GetOptions() { return options_; }

    // The whole report into the list. False when a check question was
    // answered No: the list then ends after the heading lines.
    bool Build();

    // 1025 without a period; with one the period total for expenses and
    // revenues, the period end for the other classes.
    int BalanceColumn(int bclass) const;

private:
    // What the analysis of a copied row gave, kept for every pass.
    struct Analysed {
        bool normal = false;
        int bclass = 0;
    };

    void LoadAccountRows();
    void ApplyPageFormat();
    void AddFormats();
    // Rows 1 to 4 of the page header, row 4 by the period.
    ReportIntestazione::Rows HeaderRows() const;
    void AddCoverPage();
    void AddPageHeader();
    void ComputeClassTotals();
    void ComputeResults();
    void ComputeBalanceSheetResult(int column);
    void ComputeProfitAndLossResult(int column);
    void CheckTotalsTable();
    void ComputePercentages();
    void AddSections();
    void AddSectionTitle(int bclass);
    void AddAccountLines(int bclass);
    void AddBalanceSheetResultLine(int side);
    void AddSectionTotalLine(int bclass);
    void AddProfitAndLossResult();

    // Yes goes on; any other answer cancels the build.
    void Ask(int textId);
    CStringW SectionText(int key) const;
    // An amount as printed: thousands separators, or "-.-" when empty (and wanted).
    CStringW PrintedAmount(const CStringW& amount, bool placeholder) const;
    static CStringW PrintedPercentage(const CStringW& percentage);
    // " [begin\end]" with a period, else empty.
    CStringW PeriodSuffix() const;
    CStringW AmountText(const AmountDecimal& value) const;
    static AmountDecimal ReadAmount(const CStringW& text);
    void AddAmount(ContCampo& bag, int key, const CStringW& amount) const;
    void Add(const ReportItem& item);
    ReportItem TextItem(const char16_t* format, const CStringW& text, bool lineEnd = false) const;

    ContDoppia* owner_;
    ReportItemList* list_;
    RigaList rows_;
    std::vector<Analysed> analysed_;
    std::array<ContCampo, 10> classTotals_;
    ContCampo balancingBase_;
    ContCampo profit_;
    ContCampo loss_;
    ContCampo balanceSheetDifference_;
    ContCampo profitAndLossResult_;
    bool cancelled_ = false;
    ReportBilancioOpzioni options_;
    AmountFormat format_{2, 1};
};
