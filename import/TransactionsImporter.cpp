/*
 * Imports bank or text transactions into the document's transactions table, working on the rows in
 * rows_ and the options in params_ that the methods share. ImportTextWithHeaders reads a text with
 * a header row, renames old header names, maps the header to table columns and builds rows, then
 * inserts them. For income-and-expense tables, MapIncomeExpenseTable keeps the Income, Expenses,
 * Account and ContraAccount cells as work cells beside the mapped columns.
 * CompleteIncomeExpenseRows then turns those work cells into the columns of a double-entry or
 * cash-book file before inserting. InsertImportedRows trims the rows by the chosen date range, by
 * existing transactions and by missing values, and adds them as one undo step.
 */
#include "import/TransactionsImporter.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContBase.h"
#include "accounting/ContCassa.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "core/ContCampo.h"
#include "core/ListNode.h"
#include "core/ListaContCampo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TextImport.h"
#include "import/IncomeExpenseWorkColumns.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace Work = IncomeExpenseWorkColumns;

constexpr int kDateColumn = 1010;
constexpr int kDocColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kAccountDebitColumn = 1350;
constexpr int kAccountCreditColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kAmountCurrencyColumn = 1371;
// The cash-book columns share their numbers with the double-entry ones (1350 to 1352); which
// meaning applies depends only on the file's kind.
constexpr int kCategoryColumn = 1350;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
constexpr int kSimpleAccountColumn = 1357;

// Old header names another version of the program wrote; the short forms of
// the accounts and currency exist in double entry only.
struct HeaderRename {
    const char16_t* from;
    const char16_t* to;
    bool doubleEntryOnly;
};
// Two old names lead to the same new name; the double-entry-only renames are skipped in other
// files, so such a header keeps its old name there.
constexpr HeaderRename kHeaderRenames[] = {
    {u"VatPercExempt", u"VatPercentNonDeductible", false},
    {u"VatPercentExempt", u"VatPercentNonDeductible", false},
    {u"AcctDebit", u"AccountDebit", true},
    {u"AcctCredit", u"AccountCredit", true},
    {u"ExchRate", u"ExchangeRate", true},
    {u"ExchCurrency", u"ExchangeCurrency", true},
};

// True when the table knows a type for the column, which is how a column's presence is tested.
bool HasColumn(const ODTabDati& table, int column) {
    FieldTypeInfo type;
    return table.GetColumnType(column, type);
}

// The header row with some fields changed. Rebuilt in field order: a bag
// moves a key it rewrites to its end, and the header is read in stored order.
void ChangeHeaderFields(ListaContCampo& fields, const std::vector<std::pair<int, CStringW>>& changes) {
    // Keys are indexes into values, and index 0 is never written back. A change whose key is 0 or
    // past the last key is ignored. For example, {1:"Date", 2:"AcctDebit"} with (2,
    // "AccountDebit") becomes {1:"Date", 2:"AccountDebit"}.
    ContCampo header;
    if (changes.empty() || !fields.GetAt(0, header)) return;
    std::vector<CStringW> values = header.ValuesByKey();
    for (const auto& [key, text] : changes)
        if (key > 0 && size_t(key) < values.size()) values[size_t(key)] = text;
    ContCampo rebuilt;
    for (size_t key = 1; key < values.size(); ++key)
        rebuilt.AppendNewKey(int(key), values[key]);
    fields.SetAt(0, rebuilt);
}

// The column is removed, so the cell goes with neither the table's checks nor the insert.
CStringW TakeCell(RowRecord& row, int column) {
    CStringW text = row.CellText(column);
    row.RemoveColumn(column);
    return text;
}

// The work cells of a row, taken out of it; the account side falls back to
// the destination account.
struct WorkCells {
    CStringW income, expenses, account, contra;
};
WorkCells TakeWorkCells(RowRecord& row, const CStringW& destinationAccount) {
    WorkCells cells;
    cells.income = TakeCell(row, Work::kIncome);
    cells.expenses = TakeCell(row, Work::kExpenses);
    cells.account = TakeCell(row, Work::kAccount);
    cells.contra = TakeCell(row, Work::kContraAccount);
    if (!cells.account.HasText()) cells.account = destinationAccount;
    return cells;
}

} // namespace

// The saved options are loaded first; the file name is then set to this import's source, whatever
// was saved.
TransactionsImporter::TransactionsImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard)
    : AccountingImporter(owner, sourcePath, fromClipboard) {
    LoadOptions(params_, CStringW(kSection));
    params_.fileName = sourcePath;
}

bool TransactionsImporter::ImportTextWithHeaders(bool askOptions) {
    ODTabDati* transactions = owner_.GetTransactions();
    if (!transactions) return false;
    params_.readAsUtf8 = readAsUtf8_;
    ListaContCampo fields;
    if (!ReadImportText(fields)) return false;
    ContCampo header;
    fields.GetAt(0, header);
    // All renames are collected against the unchanged header, then applied in one rebuild.
    std::vector<std::pair<int, CStringW>> renames;
    for (const HeaderRename& rename : kHeaderRenames) {
        if (rename.doubleEntryOnly && !owner_.IsDoubleEntry()) continue;
        const int key = header.FindKeyByValue(CStringW(rename.from));
        if (key > 0) renames.emplace_back(key, CStringW(rename.to));
    }
    ChangeHeaderFields(fields, renames);
    // Renaming comes first, so the mapping sees the current column names.
    if (!MapHeaderAndBuildRows(*transactions, fields)) return false;
    // The range is set before the dialog, so the dialog offers the dates the data actually spans.
    SetRangeFromRows();
    if (askOptions && !AskImportOptions(false)) return false;
    return InsertImportedRows();
}

void TransactionsImporter::SetRangeFromRows() {
    // Dates are compared as text, and rows without a date are skipped. With no dated row, both
    // bounds stay empty and InsertImportedRows filters by no range. rowCount counts every row,
    // including the undated ones.
    CStringW first, last;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        const CStringW date = rows_.RowAt(i)->CellText(kDateColumn);
        if (!date.HasText()) continue;
        if (!first.HasText() || date < first) first = date;
        if (!last.HasText() || date > last) last = date;
    }
    params_.startDate = first;
    params_.endDate = last;
    params_.rowCount = rows_.GetCount();
}

bool TransactionsImporter::AskImportOptions(bool withAccountList) {
    // Without an active window there is no dialog, and the import stops with false. Options are
    // saved only when the dialog is confirmed.
    if (!HasActiveWindow()) return false;
    if (!GetAccountingSheets().EditImportTransactionOptions(owner_, params_, withAccountList)) return false;
    SaveOptions(params_, CStringW(kSection));
    return true;
}

bool TransactionsImporter::InsertImportedRows() {
    ODTabDati* transactions = owner_.GetTransactions();
    OrvCartella* document = GetDocument();
    if (!transactions || !document) return false;
    // The range check runs before the duplicate check, so rows outside the range are never
    // compared.
    if (params_.startDate.HasText() || params_.endDate.HasText())
        RemoveRowsOutsideRange(&rows_, params_.startDate, params_.endDate, kDateColumn);
    if (params_.skipExisting) RemoveExistingTransactions();
    if (params_.completeValues) owner_.ProcessImportedRows(ContBase::kTransactionsId, &rows_);
    // Nothing left to insert is no change and no undo step.
    if (rows_.GetCount() == 0) return true;
    document->InsertRows(transactions, kUndoText, true, &rows_, -1);
    return true;
}

// Double entry books one amount, in the currency column when the file is multi-currency; a cash
// book has separate income and expenses columns.
std::vector<int> TransactionsImporter::AmountColumns() const {
    if (owner_.IsDoubleEntry())
        return {owner_.GetProperties().multiCurrency ? kAmountCurrencyColumn : kAmountColumn};
    return {kIncomeColumn, kExpensesColumn};
}

void TransactionsImporter::RemoveExistingTransactions() {
    const ODTabDati* transactions = owner_.GetTransactions();
    if (!transactions) return;
    const std::vector<int> amounts = AmountColumns();
    // The key joins the compared cells with a separator no cell holds.
    const auto key = [&](const RowRecord& row, bool& empty) {
        // A key such as "D\0Rent\0\0100.00\0" compares the text exactly, so "100" and "100.00"
        // count as different.
        std::u16string joined;
        empty = true;
        for (int column : {kDateColumn, kDescriptionColumn, kDocColumn}) {
            joined += row.CellText(column).Units();
            joined += u'\0';
        }
        // A row with neither a date nor any amount gets an empty key and is never removed as a
        // duplicate.
        empty = !row.CellText(kDateColumn).HasText();
        for (int column : amounts) {
            const CStringW amount = row.CellText(column);
            if (amount.HasText()) empty = false;
            joined += amount.Units();
            joined += u'\0';
        }
        return joined;
    };
    // Built once: one lookup per imported row, whatever the table's size.
    std::unordered_set<std::u16string> existing;
    bool empty = false;
    for (int i = 0; i < transactions->GetRowCount(); ++i)
        existing.insert(key(*transactions->GetRows().RowAt(i), empty));
    // The loop runs backwards, so DeleteAt never shifts a row that is still to be checked.
    // Imported rows are matched only against the table, not against each other.
    for (int i = rows_.GetCount() - 1; i >= 0; --i) {
        const std::u16string k = key(*rows_.RowAt(i), empty);
        if (!empty && existing.count(k)) rows_.DeleteAt(i);
    }
}

bool TransactionsImporter::MapIncomeExpenseTable(ListaContCampo& fields) {
    ODTabDati* transactions = owner_.GetTransactions();
    if (!transactions) return false;
    ContCampo header;
    const int work[] = {Work::kIncome, Work::kExpenses, Work::kAccount, Work::kContraAccount};
    // These header names are taken out of the mapping by marking them with kSkippedHeader, so
    // MapHeader never ties them to a table column.
    const char16_t* names[] = {u"Income", u"Expenses", u"Account", u"ContraAccount"};
    int positions[4] = {};
    std::vector<std::pair<int, CStringW>> skipped;
    if (fields.GetAt(0, header)) {
        for (int i = 0; i < 4; ++i) {
            positions[i] = header.FindKeyByValue(CStringW(names[i]));
            if (positions[i] > 0) skipped.emplace_back(positions[i], CStringW(kSkippedHeader));
        }
    }
    ChangeHeaderFields(fields, skipped);
    ContCampo mapping;
    MapHeader(*transactions, fields, mapping);
    // The work cells ride along under their own numbers, which no table has.
    for (int i = 0; i < 4; ++i)
        if (positions[i] > 0) mapping.SetInt(positions[i], work[i]);
    BuildNumberedRows(fields, mapping);
    // A line whose income or expenses cannot be read has no amount to book:
    // taken without it, the other value alone would give the amount and its side.
    std::vector<int> leftOut;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        // While this scope lives, messages name the row's line in the source.
        const MsgMgr::SourceLineScope line(GetMsgMgr(), SourceLine(i));
        RowRecord& row = *rows_.RowAt(i);
        // The work cells are taken out before the table's checks, since those checks know only the
        // table's columns.
        CStringW cells[4];
        for (int w = 0; w < 4; ++w)
            cells[w] = TakeCell(row, work[w]);
        // This is read before normalising, which may clear a date it refuses and report it then.
        const bool dateGiven = row.CellText(kDateColumn).HasText();
        RefuseNonNumbers(*transactions, row);
        NormalizeImportedRow(*transactions, kImportModeText, row);
        // Income and expenses keep their signs: they become one amount and its
        // direction together, so no amount cell's own reading of a minus applies.
        bool read = true;
        for (int w = 0; w < 2; ++w) {
            // Both values are always checked, even after the first fails, so each unreadable
            // number is reported. The checked number replaces the text.
            const ImportedNumber value =
                CheckNumberText(*transactions, MessageRecord::kColumnNone, CStringW(names[w]), cells[w]);
            read = read && value.kind != ImportedNumber::kNotANumber;
            cells[w] = value.number;
        }
        // Nor is a line without its date booked: a date the check refused was
        // named by it, a missing one is named here.
        if (read && !row.CellText(kDateColumn).HasText()) {
            if (!dateGiven) ReportInTransactions(kNoDateText);
            read = false;
        }
        if (!read) leftOut.push_back(i);
        // The work cells are put back only where they have text, so a later TakeCell finds nothing
        // for an empty one.
        for (int w = 0; w < 4; ++w)
            if (cells[w].HasText()) row.SetCellText(work[w], cells[w]);
    }
    LeaveOutRows(leftOut);
    return true;
}

bool TransactionsImporter::CompleteIncomeExpenseRows(bool askOptions) {
    ODTabDati* transactions = owner_.GetTransactions();
    if (!transactions) return false;
    SetRangeFromRows();
    // A row without an account of its own takes the destination account.
    params_.rowsNeedAccount = false;
    for (int i = 0; i < rows_.GetCount() && !params_.rowsNeedAccount; ++i)
        params_.rowsNeedAccount = !rows_.RowAt(i)->CellText(Work::kAccount).HasText();
    // The rows are converted after the dialog, so the destination account and the first document
    // number chosen there are the ones used.
    if (askOptions && !AskImportOptions(!owner_.IsCashBook())) return false;
    if (owner_.IsDoubleEntry())
        ToDoubleEntryRows();
    else
        ToCashBookRows();
    // A row without an amount books nothing: it is left out. An amount the
    // cell refused (too large) was named by its check; none at all is named here.
    const std::vector<int> amounts = AmountColumns();
    // This takes the first amount column with text, so in a cash book income is read before
    // expenses.
    const auto amountOf = [&](const RowRecord& row) {
        CStringW amount;
        for (int column : amounts)
            if (!amount.HasText()) amount = row.CellText(column);
        return amount;
    };
    std::vector<int> withoutAmount;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        const MsgMgr::SourceLineScope line(GetMsgMgr(), SourceLine(i));
        RowRecord& row = *rows_.RowAt(i);
        const bool noAmount = Decimal(amountOf(row)).IsZero();
        NormalizeImportedRow(*transactions, kImportModeStored, row);
        if (amountOf(row).HasText()) continue;
        if (noAmount) ReportInTransactions(kNoAmountText);
        withoutAmount.push_back(i);
    }
    LeaveOutRows(withoutAmount);
    return InsertImportedRows();
}

void TransactionsImporter::ReportInTransactions(int textId) const {
    MsgMgr* messages = GetMsgMgr();
    const ODTabDati* transactions = owner_.GetTransactions();
    // Nothing is reported when there is no message manager or no transactions table.
    if (messages && transactions) messages->ReportInUnit(transactions->GetUnitRef(), textId);
}

void TransactionsImporter::NumberDocuments() {
    // Rows that already have a number keep it and use up no number. For example, starting at
    // "100", the rows "", "A7", "" become 100, A7, 101. A counter of 0 writes an empty cell and
    // still counts on.
    if (!params_.initialDocumentNumber.HasText()) return;
    int counter = params_.initialDocumentNumber.ToLong();
    for (int i = 0; i < rows_.GetCount(); ++i) {
        RowRecord& row = *rows_.RowAt(i);
        if (row.CellText(kDocColumn).HasText()) continue;
        CStringW number;
        if (counter != 0) number.SetInt(counter, true);
        row.SetCellText(kDocColumn, number);
        ++counter;
    }
}

void TransactionsImporter::ToDoubleEntryRows() {
    NumberDocuments();
    const bool currency = owner_.GetProperties().multiCurrency;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        RowRecord& row = *rows_.RowAt(i);
        const auto [income, expenses, account, contra] = TakeWorkCells(row, params_.destinationAccount);
        AmountDecimal amount, out;
        amount.SetText(income);
        out.SetText(expenses);
        // The amount is income minus expenses; a difference that is not a number becomes zero and
        // is booked on the debit side.
        amount -= out;
        if (amount.IsNaN()) amount = AmountDecimal();
        if (amount.Sign() >= 0) {
            row.SetCellText(kAccountDebitColumn, account);
            row.SetCellText(kAccountCreditColumn, contra);
        } else {
            row.SetCellText(kAccountDebitColumn, contra);
            row.SetCellText(kAccountCreditColumn, account);
            amount.Negated(out);
            amount = out;
        }
        row.SetCellText(currency ? kAmountCurrencyColumn : kAmountColumn,
                        currency ? owner_.FormatCurrencyAmount(amount) : owner_.FormatAmount(amount));
    }
}

void TransactionsImporter::ToCashBookRows() {
    NumberDocuments();
    const ContCassa* cash = owner_.AsContCassa();
    const ODTabDati* transactions = owner_.GetTransactions();
    const bool simple = owner_.IsSimpleAccounting();
    const bool hasIncome = transactions && HasColumn(*transactions, kIncomeColumn);
    const bool hasExpenses = transactions && HasColumn(*transactions, kExpensesColumn);
    for (int i = 0; i < rows_.GetCount(); ++i) {
        RowRecord& row = *rows_.RowAt(i);
        const auto [income, expenses, account, contra] = TakeWorkCells(row, params_.destinationAccount);
        // The contra account becomes the category. When the owner is no ContCassa, income and
        // expenses are taken out and never written back.
        row.SetCellText(kCategoryColumn, contra);
        if (simple) row.SetCellText(kSimpleAccountColumn, account);
        if (cash) cash->SetIncomeExpenseCells(row, income, expenses, hasIncome, hasExpenses);
    }
}
