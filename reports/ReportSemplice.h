#pragma once
// The enhanced statement of a cash book or simple accounting as a styled
// report: an "Estate" part comparing the accounts at the start and end of
// the year (or period) and an "Operating result" part splitting the
// categories into income and expenses. Both are first laid out as report rows
// summed by the group-totals engine, the two results are checked against
// each other and the percentages added; only then do the rows become items.

#include "accounting/ReportSempliceOpzioni.h"
#include "core/AmountDecimal.h"
#include "document/RigaList.h"
#include "reports/ReportItem.h"

#include <array>
#include <vector>

class ContCassa;
class ODTabDati;
class ReportItemList;
class RowRecord;

class ReportSemplice {
public:
    // Cells of a report row.
    static constexpr int kCellPart = 1;
    static constexpr int kCellKind = 2;
    static constexpr int kCellCode = 3;
    static constexpr int kCellInto = 4;
    static constexpr int kCellNumber = 5;
    static constexpr int kCellText = 6;
    static constexpr int kCellAmount1 = 7;
    static constexpr int kCellPercent1 = 8;
    static constexpr int kCellAmount2 = 9;
    static constexpr int kCellPercent2 = 10;
    static constexpr int kCellPrior = 11;
    enum Part { kPartAccounts = 1, kPartCategories = 2 };
    enum RowKind { kKindHeading = 1, kKindLine = 2, kKindTotal = 3, kKindResult = 4, kKindDifference = 5 };

    // Columns of Accounts and Categories read, and the category of a transaction.
    static constexpr int kDescriptionColumn = 1012;
    static constexpr int kOpeningColumn = 1024;
    static constexpr int kBalanceColumn = 1025;
    static constexpr int kDebitColumn = 1026;
    static constexpr int kCreditColumn = 1027;
    static constexpr int kPeriodBeginColumn = 1030;
    static constexpr int kPeriodEndColumn = 1033;
    static constexpr int kPeriodTotalColumn = 1034;
    static constexpr int kPriorColumn = 1037;
    static constexpr int kCategoryColumn = 1350;

    ReportSemplice(ContCassa* owner, ReportItemList* list);
    ReportSemplice(const ReportSemplice&) = delete;
    ReportSemplice& operator=(const ReportSemplice&) = delete;

    ReportSempliceOpzioni& GetOptions() { return options_; }

    // The whole statement into the list. False when the user declined the
    // result check: the list then stays empty.
    bool Build();

    // The report rows as the build left them, and the difference of the
    // two results (empty when they agree or nobody was asked).
    const RigaList& GetRows() const { return rows_; }
    const CStringW& GetDifference() const { return difference_; }

private:
    void AddAccountsPart();
    void AddCategoriesPart();
    // A line is listed with an amount, or when the options ask for it.
    bool IsListed(const RowRecord& row, bool hasAmount) const;
    RowRecord PartRow(int part, int kind) const;
    bool ComputeTotals();
    void ComputePercentages();
    void AddFormats();
    void AddLines();
    void AddHeadingLine(const RowRecord& row);
    void AddTotalLine(const RowRecord& row);

    // The report row whose code (cell 3) is code; null when none.
    RowRecord* CodeRow(const char16_t* code);
    void AppendCodeRow(const RowRecord& row);
    bool AnyTransactionHasCategory() const;
    CStringW RowText(int key) const;
    // Thousands separators, or row text 12 for an empty amount when asked.
    CStringW PrintedAmount(const CStringW& amount, bool placeholder) const;
    // The text items' formats, in the order of textItems_.
    enum TextFormat {
        kNumero,
        kDes,
        kDesTitolo,
        kImporto1,
        kPerc1,
        kImporto2,
        kPerc2,
        kPrec,
        kTextFormatCount
    };
    ReportItem TextItem(int format, const CStringW& text, bool lineEnd = false) const;

    ContCassa* owner_;
    ReportItemList* list_;
    RigaList rows_;
    // Where the total, result and difference rows stand.
    std::vector<int> codeRows_;
    CStringW difference_;
    CStringW accountsStart_;
    CStringW accountsEnd_;
    CStringW incomeTotal_;
    CStringW expensesTotal_;
    CStringW accountsChange_;
    CStringW categoriesResult_;
    CStringW priorTotal_;
    ReportSempliceOpzioni options_;
    AmountFormat format_{2, 1};
    std::array<ReportItem, kTextFormatCount> textItems_;
};
