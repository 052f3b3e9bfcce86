// ContCassa: the info pane under the data windows for the cell under the
// cursor. One row is analysed per call; the transactions are looked through
// only to qualify a difference that is there.

#include "accounting/ContCassa.h"

#include "accounting/RowMessages.h"
#include "accounting/TipoContiCassa.h"
#include "accounting/TipoMovCassa.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/InfoPane.h"

namespace {

// Accounts and Categories.
constexpr int kGroupColumn = 1010;
constexpr int kDescriptionColumn = 1012;
constexpr int kGrColumn = 1014;
constexpr int kOpeningColumn = 1024;
constexpr int kBudgetColumn = 1035;
// Transactions.
constexpr int kNotesColumn = 1026;
constexpr int kLinkColumn = 1027;
constexpr int kCategoryColumn = 1350;

// Texts.
constexpr int kRecheckNeededText = 5254;
constexpr int kAccountsDifferText = 6058;
constexpr int kInvertSignHint = 5284;

// The F6 hint of a Transactions column; 0 for none.
int TransactionColumnHint(int column, bool multiCurrency) {
    // A hint common to all accounting kinds takes precedence. Otherwise column 1111 gives 5274
    // only in a multi-currency file, income and expenses give the invert-sign hint, and every
    // other column gives 0. For example, 1352 with no common hint returns kInvertSignHint.
    if (const int common = ContBase::CommonTransactionHint(column)) return common;
    switch (column) {
    case 1111:
        return multiCurrency ? 5274 : 0;
    case 1351:
    case 1352:
        return kInvertSignHint;
    default:
        return 0;
    }
}

// Some row of the list holds a text in one of the columns.
bool AnyRowHolds(const ODTabDati* table, int column1, int column2) {
    // A null table, or a table with no row holding text, gives false; null rows are skipped.
    // Passing 0 as column2 checks column1 alone. The loop stops at the first row found.
    if (!table) return false;
    const RigaList& rows = table->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (row && (row->CellText(column1).HasText() || (column2 && row->CellText(column2).HasText())))
            return true;
    }
    return false;
}

} // namespace

// Without a pane nothing is done. Each table kind is sent to its own builder, and tables of any
// other kind get no entries but still trigger a repaint.
void ContCassa::UpdateInfoPane(int tableId, int row, int column) {
    InfoPane* pane = StartInfoPane();
    if (!pane) return;
    if (ShowsTransactionInfo(tableId))
        ShowTransactionInfo(tableId, row, column);
    else if (tableId == kAccountsId || tableId == kCategoriesId)
        ShowAccountInfo(tableId, row, column);
    else if (tableId == kVatCodesId)
        ShowVatCodeRowInfo(row, column);
    pane->Repaint();
}

// The entries appear in a fixed order: file state, difference, red findings, column hint, then the
// Gr link and closing entry. The row is analysed as a copy, with its position in the table.
void ContCassa::ShowAccountInfo(int tableId, int row, int column) {
    InfoPane* pane = GetInfoPane();
    ODTabDati* table = GetAccountTable(tableId);
    const RowRecord* stored = table ? table->GetRows().RowAt(row) : nullptr;
    if (!pane || !stored) return;
    const RowRecord copy(*stored);
    TipoContiCassa analysed;
    AnalyseAccountRow(table, row, copy, analysed);

    // Totals matter only where Categories are grouped; without a group the
    // flag asks for nothing and goes.
    int line = AddFileStateEntry(*pane, 0, table, [this] {
        if (!properties.mustRecalculateTotals) return false;
        if (AnyRowHolds(categories, kGroupColumn, kGrColumn)) return true;
        properties.mustRecalculateTotals = false;
        return false;
    });
    // Here the difference is shown whenever it has text; the transactions pane also requires a row
    // with a category.
    if (properties.transactionsDifference.HasText())
        AddDifferenceEntries(*pane, line++, properties.transactionsDifference, kAccountsDifferText);
    // A finding keeps a reference to its subject, so the finding that has no subject needs a named
    // empty string that lasts as long as the array.
    const CStringW none;
    const struct {
        bool set;
        int textId;
        const CStringW& subject;
    } findings[] = {
        {analysed.duplicateAccount, 5351, analysed.account},
        {analysed.groupAndAccount && !analysed.duplicateAccount, 5354, analysed.account},
        {analysed.duplicateGroup, 5349, analysed.group},
        {analysed.grIsOwnGroup, 5353, analysed.gr},
        {analysed.grNotFound, 5352, analysed.gr},
        {analysed.openingWithoutAccount, 5367, none},
    };
    // Each finding that is set adds one red line, in the order of the array.
    for (const auto& finding : findings)
        if (finding.set) pane->AddRedEntry(line++, finding.subject, finding.textId);

    // Only the opening and budget cells show the invert-sign hint.
    if (column == kOpeningColumn || column == kBudgetColumn) AddHintEntry(*pane, line++, kInvertSignHint);

    // A negative grRow means no Gr row was found, so no link or closing entry follows. Otherwise
    // the Gr row is read from the same table and its description is linked.
    if (analysed.grRow < 0) return;
    pane->AddLinkedEntry(line++, analysed.gr,
                         table->GetRows().RowAt(analysed.grRow)->CellText(kDescriptionColumn), CStringW());
    AddGroupClosingEntry(*pane, line, analysed);
}

// The stored row is copied so that the memorized-text tables can drop notes and link before
// analysis while the table itself is left untouched.
void ContCassa::ShowTransactionInfo(int tableId, int row, int column) {
    InfoPane* pane = GetInfoPane();
    const RowRecord* stored = GetInfoPaneRow(tableId, row);
    if (!pane || !stored) return;
    RowRecord copy(*stored);
    const bool memorized = IsTransactionMemorizedTexts(tableId);
    if (memorized) {
        copy.RemoveColumn(kNotesColumn);
        copy.RemoveColumn(kLinkColumn);
    }
    TipoMovCassa mov;
    // The row index passed is -1, since the copy is not a row at a position in the table.
    AnalyseTransactionRow(-1, copy, mov);
    // In the memorized-texts tables, ClearMemorizedTextFlags runs on the analysis result after it
    // is produced.
    if (memorized) ClearMemorizedTextFlags(mov);

    int line = 0;
    // A pending full recalculation is always the first line.
    if (properties.mustRecalculateAll) pane->AddRedEntry(line++, CStringW(), kRecheckNeededText);
    // The difference concerns the transactions only once some row has a category.
    if (properties.transactionsDifference.HasText() && AnyRowHolds(transactions, kCategoryColumn, 0))
        AddDifferenceEntries(*pane, line++, properties.transactionsDifference, kAccountsDifferText);
    // AddTransactionInfoEntries returns the next free line, and the findings continue from there.
    line = AddTransactionInfoEntries(mov, line);
    const struct {
        bool set;
        int textId;
        const CStringW& subject;
    } findings[] = {
        {mov.unbalanced, 6070, mov.difference},
        {mov.accountNotFound, 6072, mov.accountKey},
        {mov.categoryNotFound, 6071, mov.categoryKey},
    };
    for (const auto& finding : findings)
        if (finding.set) pane->AddRedEntry(line++, finding.subject, finding.textId);

    // Column hints are shown only in Transactions itself, not in the other tables that
    // ShowsTransactionInfo accepts.
    if (tableId == kTransactionsId) {
        if (const int hint = TransactionColumnHint(column, properties.multiCurrency))
            AddHintEntry(*pane, line++, hint);
    }

    // Each posting adds a line only when AddAccountLineEntries returns true, so the later entries
    // close up with no gaps.
    if (mov.PostsAccount() &&
        AddAccountLineEntries(*pane, line, kAccountsId, mov.accountRow, mov.SignedAccountAmount()))
        ++line;
    if (mov.PostsCategory() &&
        AddAccountLineEntries(*pane, line, mov.categoryTable, mov.categoryRow, mov.SignedCategoryAmount()))
        ++line;
    CStringW amount, inCurrency;
    if (mov.GetVatPosting(amount, inCurrency) &&
        AddAccountLineEntries(*pane, line, mov.vatAccountTable != 0 ? mov.vatAccountTable : int(kAccountsId),
                              mov.vatAccountRow, amount))
        ++line;
    // The three cost centres are tried in the order 0, 1, 2, and any that has no posting is
    // skipped.
    for (int i = 0; i < 3; ++i)
        if (mov.GetCostCentrePostingAt(i, amount, inCurrency) &&
            AddAccountLineEntries(*pane, line, mov.CostCentreAt(i).tableId, mov.CostCentreAt(i).row, amount))
            ++line;
    AddVatCodeEntry(*pane, line, mov);
}
