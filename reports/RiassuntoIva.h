#pragma once
// The VAT/Sales tax report: table 111 filled with copies of the coded
// transactions of a period, total rows by account, code, percentage and
// group, and the amounts due and recoverable with a running balance. A
// builder lives for one run; it works on its own copy of the options, so
// a run never changes the stored ones unless the sheet ends with OK.
//
// Codes, accounts and total rows are found through hash indexes, so a build
// costs a few passes over the transactions whatever the number of codes.

#include "accounting/RiassuntoIva_Parametri.h"
#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "document/RigaList.h"
#include "document/RowKeyIndex.h"

#include <vector>

class ContBase;
class ODTabDati;
class RowRecord;
class TotalsCalculator;

class RiassuntoIva {
public:
    // Columns of the VatReport table the report writes besides the copied cells.
    static constexpr int kVatRecoverableColumn = 1132;
    static constexpr int kVatDueColumn = 1133;
    static constexpr int kVatBalanceColumn = 1134;
    static constexpr int kGroupColumn = 1135;
    static constexpr int kGrColumn = 1136;
    static constexpr int kOrderColumn = 202;
    static constexpr int kKeepColumn = 204;
    // Leading integer of a total or blank row.
    static constexpr int kTotalRowKind = 2;
    // Views the report opens in.
    static constexpr int kBaseView = 1;
    static constexpr int kTotalsView = 15;

    // filter (codes or groups separated by ';'), when not empty, replaces the
    // stored vat_text.
    RiassuntoIva(ContBase* owner, const CStringW& filter);
    RiassuntoIva(const RiassuntoIva&) = delete;
    RiassuntoIva& operator=(const RiassuntoIva&) = delete;
    virtual ~RiassuntoIva();

    // The sheet, the build and the table shown in the active window. False
    // without an active window or when the sheet is cancelled.
    bool Run();
    // The period and options sheet on a working copy; on OK the stored options
    // and this builder's become the copy.
    bool AskOptions();
    // The report into table 111; false, nothing changed, without the
    // Transactions, VatCodes or VatReport table.
    bool Build();

    RiassuntoIva_Parametri& GetOptions() { return options_; }
    const RiassuntoIva_Parametri& GetOptions() const { return options_; }

private:
    void PrepareReportTable(ODTabDati* report);
    void SelectVatCodes(ODTabDati* vatCodes);
    void AddFixedGroupRows();
    void AddOwnGroupRows(ODTabDati* vatCodes);
    void CollectTransactions(ODTabDati* transactions, ODTabDati* vatCodes);
    void FillVatNumbers();
    void ComputeRowAmounts();
    void WriteTransactionRows(ODTabDati* report);
    void ComputeTotals(ODTabDati* report);
    void ComputeBalances(ODTabDati* report);
    // A double-entry file with foreign currencies whose second currency is set.
    bool HasSecondCurrency() const;
    // Members before their group, siblings by order key (202) or position.
    void PutRowsInTreeOrder(RigaList& rows, const TotalsCalculator& calculator) const;

    // The group key of a level (1 account, 2 code, 3 percentage, 4 group) for
    // a code and an account; with advance the first enabled level from level
    // upwards. description (when given) receives the total row's text (level 4
    // leaves it).
    CStringW MakeGroupKey(bool advance, int level, const CStringW& code, const CStringW& account,
                          CStringW* description) const;
    void AddTotalRow(const CStringW& key, const CStringW& description, const CStringW& into, bool keep,
                     bool blankAfter, const CStringW& order);
    void AddPercentageTotalRow(const CStringW& code);
    void AddCodeTotalRow(const CStringW& code, int vatCodesRow);
    void AddAccountTotalRow(const CStringW& code, const CStringW& account);
    // The selected code's row in codeRows, or null.
    const RowRecord* FindCodeRow(const CStringW& code) const;
    CStringW ReportText(int textId) const;

    ContBase* owner_;
    RigaList transactionRows_;
    RigaList codeRows_;
    RigaList totalRows_;
    AmountFormat amountFormat_;
    RiassuntoIva_Parametri options_;
    // codeRows by VatCode, totalRows by Group.
    RowKeyIndex codeIndex_;
    RowKeyIndex totalIndex_;
    // Per collected transaction: whether its VatCode had a leading '-'.
    std::vector<bool> negativeCode_;
};
