// Transactions taken from another accounting file of the program.

#include "import/TransactionsImporter.h"

#include "accounting/ContBase.h"
#include "accounting/ContCassa.h"
#include "accounting/TipoMovCassa.h"
#include "core/AmountDecimal.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "import/CopyRowByColumns.h"

namespace {

constexpr int kNotDoubleEntryText = 9421;
constexpr int kNotSimpleText = 9422;
// The same numbers name different columns in the two kinds of file: 1350 is the debit account here
// and Category in a simple file, 1351 is credit or Income, and 1352 is the amount or Expenses.
constexpr int kAccountDebitColumn = 1350;
constexpr int kAccountCreditColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kCategoryColumn = 1350;
constexpr int kSimpleAccountColumn = 1357;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
// After a row is copied by column, this range is cleared so that simple-file posting cells, such
// as Income and Expenses, do not stay under the double-entry columns that share their numbers.
constexpr int kFirstPostingColumn = 1350;
constexpr int kLastPostingColumn = 1499;
// Indexed by 0 to 2, the same positions as the cost centres of the analysed row.
constexpr int kCostCentreColumns[] = {1020, 1021, 1022};

} // namespace

bool TransactionsImporter::ImportFromDoubleEntryFile(bool askOptions, OrvCartella* source) {
    return ImportFromFile(askOptions, source, SourceKind::kDoubleEntry, false);
}

bool TransactionsImporter::ImportFromSimpleFile(bool askOptions, OrvCartella* source) {
    return ImportFromFile(askOptions, source, SourceKind::kSimple, false);
}

bool TransactionsImporter::ImportSimpleIntoDoubleEntry(bool askOptions, OrvCartella* source) {
    return ImportFromFile(askOptions, source, SourceKind::kSimple, true);
}

bool TransactionsImporter::ImportFromFile(bool askOptions, OrvCartella* given, SourceKind kind, bool convert) {
    ODTabDati* transactions = owner_.GetTransactions();
    if (!transactions) return false;
    SourceDocument source(given, sourcePath_);
    if (!source.Get()) return false;
    ContBase* logic = source.GetLogic();
    const bool fits = logic && (kind == SourceKind::kDoubleEntry ? logic->IsDoubleEntry() : logic->IsSimpleAccounting());
    // A source of the right kind but without a Transactions table is reported as the wrong kind
    // too.
    if (!fits || !logic->GetTransactions()) {
        source.Close();
        ReportSource(kind == SourceKind::kDoubleEntry ? kNotDoubleEntryText : kNotSimpleText);
        return false;
    }
    if (convert) {
        if (!ConvertSimpleRowsToDoubleEntry(logic->AsContCassa())) return false;
    } else {
        CopyRowsFrom(*logic->GetTransactions(), *transactions);
    }
    // The rows are gathered before the source is closed. Then come the range, the options (only
    // when askOptions) and the insertion.
    source.Close();
    SetRangeFromRows();
    if (askOptions && !AskImportOptions(false)) return false;
    return InsertImportedRows();
}

bool TransactionsImporter::ConvertSimpleRowsToDoubleEntry(ContCassa* source) {
    ODTabDati* transactions = owner_.GetTransactions();
    const ODTabDati* from = source ? source->GetTransactions() : nullptr;
    if (!transactions || !from) return false;
    // Each source row gives exactly one row in rows_, except a missing row, which is skipped.
    for (int i = 0; i < from->GetRowCount(); ++i) {
        const RowRecord* row = from->GetRows().RowAt(i);
        if (!row) continue;
        RowRecord out;
        CopyRowByColumns(*from, *row, *transactions, out, false);
        for (int column = kFirstPostingColumn; column <= kLastPostingColumn; ++column)
            out.RemoveColumn(column);
        TipoMovCassa mov;
        source->AnalyseTransactionRow(i, *row, mov);
        CStringW debit = row->CellText(kSimpleAccountColumn);
        CStringW credit = row->CellText(kCategoryColumn);
        AmountDecimal amount;
        // A net amount that is no number becomes a default AmountDecimal. For example, a net of
        // -50 with Account "Bank" and Category "Rent" gives debit Rent, credit Bank and an amount
        // of 50.
        amount.SetText(source->NetAmount(row->CellText(kIncomeColumn), row->CellText(kExpensesColumn)));
        if (amount.IsNaN()) amount = AmountDecimal();
        if (amount.Sign() < 0) {
            std::swap(debit, credit);
            AmountDecimal positive;
            amount.Negated(positive);
            amount = positive;
        }
        out.SetCellText(kAccountDebitColumn, debit);
        out.SetCellText(kAccountCreditColumn, credit);
        out.SetCellText(kAmountColumn, owner_.FormatAmount(amount));
        for (int c = 0; c < 3; ++c) {
            const TipoMovBase::CostCentre& centre = mov.CostCentreAt(c);
            // Only cost centres that have an account are written; the other cost centre cells keep
            // what the copy put there.
            if (centre.account.HasText())
                out.SetCellText(kCostCentreColumns[c], NormalizeCostCentreCode(centre.account, centre.negative));
        }
        rows_.Append(out, true);
    }
    return true;
}
