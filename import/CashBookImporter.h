#pragma once
// The movements of a separate cash book into this file's Transactions: each
// movement, or one total per category and period, becomes a transaction
// between the account chosen for the cash book and the account the
// movement's category names. The options are kept per target file under
// "IMPORTACONTA_CASSA" (the transactions import's section holds other keys
// under the same numbers).
//
// Work cells while the rows are prepared: 201 the sort key, 203 the group key
// of a total row, 204 that of a movement; none reaches the table. User
// columns travel once, by their XML name, when the rows are converted.

#include "accounting/DlgCD_RiprendiCassa_Parametri.h"
#include "import/AccountingImporter.h"

class ContCassa;

class CashBookImporter : public AccountingImporter {
public:
    static constexpr const char16_t* kSection = u"IMPORTACONTA_CASSA";
    static constexpr int kUndoText = 5334;
    static constexpr int kNotCashBookText = 9420;
    static constexpr int kTotalImportedText = 5213;
    static constexpr int kPreparationText = 3132;
    static constexpr int kSortKeyCell = 201;
    static constexpr int kTotalGroupCell = 203;
    static constexpr int kMovementGroupCell = 204;

    // The options kept for the file imported into, else the defaults.
    CashBookImporter(ContBase& owner, const CStringW& sourcePath);

    DlgCD_RiprendiCassa_Parametri& GetParams() { return params_; }

    // Format 101: the cash book opened, checked, the options asked and kept,
    // the rows inserted; the cash book closed again unless it was open.
    bool Import();
    // The rows built and inserted as one undo step with the options as set
    // (none and no step when no row is left); false without source.
    bool Run();
    // The cash book read (not owned); Import sets it.
    void SetSource(ContCassa* source) { source_ = source; }

    void OneRowPerMovement(RigaList& rows);
    void GroupByPeriod(RigaList& rows);
    void ToDoubleEntryRows(RigaList& rows);
    void ToSimpleRows(RigaList& rows);

protected:
    CStringW OptionsPath() const override;

private:
    // The category a movement posts to: the Category2 of its row in the cash
    // book's tables when that is set, else the one the analysis resolved.
    CStringW TargetCategory(const CStringW& resolved, int table, int row) const;

    ContCassa* source_ = nullptr;
    DlgCD_RiprendiCassa_Parametri params_;
};
