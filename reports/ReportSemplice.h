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
#include "document/RowRecord.h"
#include "reports/ReportItem.h"

#include <array>
#include <vector>

class ContCassa;
class ODTabDati;
class ReportItemList;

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
    // Every report row goes in here, which keeps its part and kind at hand.
    void AppendRow(const RowRecord& row, int part, int kind);
    // A line row built in one go (its cells in the order the columns go),
    // with room left for the two percentages added later.
    void AppendLine(int part, const CStringW& into, const CStringW& number, const CStringW& text,
                    const CStringW& amount1, const CStringW& amount2, const CStringW& prior);
    bool ComputeTotals();
    // The row's percentages of the part's bases, when it is a line or a result.
    void ComputePercentages(int index);
    void AddFormats();
    // The percentages and the printed lines, in one walk over the rows.
    void AddLines();
    void AddHeadingLine(const RowRecord& row);
    void AddTotalLine(const RowRecord& row);

    // The report row whose code (cell 3) is code; null when none.
    RowRecord* CodeRow(const char16_t* code);
    void AppendCodeRow(const RowRecord& row, int part, int kind);
    bool AnyTransactionHasCategory() const;
    CStringW RowText(int key) const;
    // The amount with thousands separators, made in out; row text 12 for an
    // empty amount when asked, else the empty amount itself.
    const CStringW& PrintedAmount(const CStringW& amount, bool placeholder, CStringW& out) const;
    // The text items' formats.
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
    // With room, the item's bag has that much more room for what is set on it later.
    ReportItem TextItem(int format, const CStringW& text, bool lineEnd = false, unsigned room = 0) const;

    struct RowShape {
        int part;
        int kind;
    };

    ContCassa* owner_;
    ReportItemList* list_;
    RigaList rows_;
    // Part and kind of each report row, in the rows' order.
    std::vector<RowShape> shapes_;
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
    // The percentages' bases without their signs, by part: start and end
    // total, income and expenses; an empty total gives no percentages.
    struct Base {
        AmountDecimal value;
        bool given = false;
    };
    Base bases_[2][2];
    // Texts and the line row reused row after row.
    CStringW amount_;
    CStringW percentage_;
    RowRecord line_;
    // Row text 12, printed for an empty amount.
    CStringW emptyAmount_;
    ReportSempliceOpzioni options_;
    AmountFormat format_{2, 1};
    // The text items' formats with no text yet, in TextFormat's order.
    std::array<ReportItem, kTextFormatCount> formatItems_;
};
