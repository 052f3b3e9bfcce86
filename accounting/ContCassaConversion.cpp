// A cash book or simple accounting turned into a new file of another kind
// (command 2235), and a double-entry file turned into a new cash book or
// simple accounting. The source is only read: every change is made on the
// new file, whose rows are appended without hooks and posted by its recheck.

#include "accounting/CashBookSchemas.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "document/FileTypeTriple.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

namespace {

// SysCod column. A non-cash-book copy strips it from its Accounts rows, and
// NormaliseTransactionRows strips it from every transaction row.
constexpr int kSystemCodeColumn = 2;
// Accounts and Categories.
constexpr int kAccountColumn = 1011;
// BClass of a double-entry account. Classes 3 and 4 send an account without an Opening into
// Categories; the column itself is never carried over.
constexpr int kBClassColumn = 1013;
constexpr int kOpeningColumn = 1024;
constexpr int kBudgetColumn = 1035;
constexpr int kBudgetDifferenceColumn = 1037;
// Transactions.
constexpr int kVatCodeColumn = 1111;
constexpr int kCategoryColumn = 1350;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
// The account named on a simple-accounting row. A cash book drops it, since its rows post against
// the one cash account.
constexpr int kRowAccountColumn = 1357;
// The debit and credit amounts of a double-entry row.
constexpr int kDebitAmountColumn = 1353;
constexpr int kCreditAmountColumn = 1354;

constexpr int kShowInNewWindow = 1;

// Where a double-entry side lands here: nowhere (no key), Accounts, or Categories.
enum class Side { kNone, kAccount, kCategory };

// amount is taken by value, so MakeNegative works on a copy and the caller's string stays as it
// was.
CStringW Negative(CStringW amount) {
    amount.MakeNegative();
    return amount;
}

} // namespace

OrvCartella* ContCassa::CreateFileCopyingData() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return nullptr;
    NewFileDescriptor descriptor;
    // Twelve targets: four of group 130, four of group 110 and four of double entry (group 100).
    // Cancel returns null and opens no window.
    if (!ChooseConversionTarget({FileTypeTriple(130, 100, 100), FileTypeTriple(130, 110, 100),
                                 FileTypeTriple(130, 140, 100), FileTypeTriple(130, 150, 100),
                                 FileTypeTriple(110, 100, 100), FileTypeTriple(110, 110, 100),
                                 FileTypeTriple(110, 140, 100), FileTypeTriple(110, 150, 100),
                                 FileTypeTriple(100, 100, 100), FileTypeTriple(100, 110, 100),
                                 FileTypeTriple(100, 120, 100), FileTypeTriple(100, 130, 100)},
                                descriptor))
        return nullptr;
    OrvCartella* created = nullptr;
    // Double-entry targets are built by ContDoppia, then CompareAccountBalances checks the new
    // file's balances against this file's.
    if (descriptor.fileType.GetGroup() == 100) {
        // A multi-currency target would give every row an empty currency.
        if (!CheckBaseCurrencyFor(descriptor.fileType, false)) return nullptr;
        created = ContDoppia::CreateFromCashBook(this, descriptor, true);
        if (created) CompareAccountBalances(this, dynamic_cast<ContBase*>(created->GetAction()), true);
    } else {
        created = CopyIntoNewFile(descriptor, true);
    }
    if (created) GetDocumentHost().OpenDocumentWindow(created, kShowInNewWindow);
    return created;
}

OrvCartella* ContCassa::CopyIntoNewFile(const NewFileDescriptor& descriptor, bool askSettings) {
    OrvCartella* document = GetDocument();
    if (!document) return nullptr;
    ContCassa* copy = NewConvertedDocument<ContCassa>(descriptor, askSettings, this);
    if (!copy) return nullptr;
    // TakeCopyOfFile comes first; every later step edits only copy's tables, and this file's rows
    // are only read.
    copy->TakeCopyOfFile(*document);
    // Amounts are rounded with the new file's decimals and rounding type, which may differ from
    // this file's.
    copy->ReformatAmountColumns();

    const bool fromCashBook = IsCashBook();
    const bool toCashBook = copy->IsCashBook();
    // The cash book's Accounts keeps its protected layout: its rows are taken whole.
    if (fromCashBook && toCashBook && accounts && copy->accounts) {
        copy->accounts->ReplaceAllRows(accounts->GetRows());
        copy->accounts->SetModified(true);
    }
    // For any non-cash-book target, frame-protected rows become editable and no row keeps SysCod,
    // so no row is marked as the cash account any more. The key index is marked dirty because the
    // rows changed.
    if (!toCashBook && copy->accounts) {
        RigaList& rows = copy->accounts->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            RowRecord& row = *rows.RowAt(i);
            if (row.GetProtection() == CashBookSchemas::kFrameRowProtection) row.SetProtection(0);
            row.RemoveColumn(kSystemCodeColumn);
        }
        copy->accounts->MarkKeyIndexDirty();
    }
    if (ODTabDati* moved = copy->transactions) {
        RigaList& rows = moved->GetRows();
        // Simple accounting into a cash book: the row account goes, as every row posts against the
        // cash account.
        if (!fromCashBook && toCashBook) {
            for (int i = 0; i < rows.GetCount(); ++i)
                rows.RowAt(i)->RemoveColumn(kRowAccountColumn);
        } else if (fromCashBook && !toCashBook) {
            // Simple accounting names the account on every row.
            const CStringW key = GetCashAccountKey();
            // The scope is sized to the row count, with one StepProgress per row.
            ProgressScope progress(rows.GetCount(), 0);
            for (int i = 0; i < rows.GetCount(); ++i) {
                StepProgress();
                RowRecord& row = *rows.RowAt(i);
                // Only rows with Income, Expenses or a Category get the cash account; a row
                // holding only text stays without one.
                if (row.HasAnyColumn({kIncomeColumn, kExpensesColumn, kCategoryColumn}))
                    SetOrRemoveCell(row, kRowAccountColumn, key);
            }
        }
    }
    // Gets this file's properties, so whatever the source had and the target kind lacks is dropped
    // before the rows are normalised and the file is finished.
    copy->DropWhatTheKindLacks(properties);
    copy->NormaliseTransactionRows();
    copy->FinishConvertedFile();
    return copy->GetDocument();
}

OrvCartella* ContCassa::CreateFromDoubleEntry(ContDoppia* source, const NewFileDescriptor& descriptor,
                                              bool askSettings) {
    ContCassa* copy = NewConvertedDocument<ContCassa>(descriptor, askSettings, source);
    if (!copy) return nullptr;
    copy->TakeOverDoubleEntryData(source);
    copy->FinishConvertedFile();
    return copy->GetDocument();
}

// Nothing is done without the source, Accounts or Transactions. VAT codes are copied whole, before
// any row.
void ContCassa::TakeOverDoubleEntryData(ContDoppia* source) {
    if (!source || !accounts || !transactions) return;
    if (vatCodes && source->GetVatCodes()) {
        vatCodes->ReplaceAllRows(source->GetVatCodes()->GetRows());
        vatCodes->SetModified(true);
    }

    // Profit-and-loss accounts without an opening become categories; a row
    // without a key (a group or a text) stays with the rows before it.
    if (const ODTabDati* from = source->GetAccounts()) {
        ODTabDati* target = accounts;
        for (int i = 0; i < from->GetRowCount(); ++i) {
            const RowRecord& stored = *from->GetRows().RowAt(i);
            RowRecord row(stored);
            RemovePostingColumns(row);
            row.RemoveColumn(kBClassColumn);
            // target changes only on keyed rows and is kept otherwise, so a group row after a
            // category follows it into Categories and rows before the first key go to Accounts.
            // Example: BClass 4 without Opening goes to Categories; BClass 4 with Opening 500
            // stays in Accounts.
            if (stored.CellText(kAccountColumn).HasText()) {
                // Read from stored, since row has already lost its BClass.
                const int bclass = stored.CellText(kBClassColumn).ToInt();
                const bool profitOrLoss = bclass == 3 || bclass == 4;
                target = profitOrLoss && !stored.CellText(kOpeningColumn).HasText() && categories ? categories
                                                                                                    : accounts;
                if (target == categories) row.RemoveColumn(kOpeningColumn);
            }
            target->GetRows().Append(row, true);
        }
    }
    // Needed before classify, which finds a classless key by looking it up in Categories.
    RebuildKeyIndexes(true);

    // Without a class a key is an account or a category by the table that
    // holds it here; one held by neither stays an account, so that the
    // recheck reports it.
    auto classify = [this](const TipoMovDoppia::Side& side) {
        if (!side.key.HasText()) return Side::kNone;
        if (side.bclass == 3 || side.bclass == 4) return Side::kCategory;
        if (side.bclass != 0) return Side::kAccount;
        int row = -1;
        if (categories && FindAccountRowByKey(categories, side.key, row)) return Side::kCategory;
        return Side::kAccount;
    };
    // Taken from this file's Transactions columns; SetIncomeExpenseCells places nothing when
    // neither column is there.
    const bool hasIncome = transactions->GetBaseColumns().HasColumn(kIncomeColumn);
    const bool hasExpenses = transactions->GetBaseColumns().HasColumn(kExpensesColumn);
    if (const ODTabDati* from = source->GetTransactions()) {
        RigaList& rows = transactions->GetRows();
        TipoMovDoppia mov;
        for (int i = 0; i < from->GetRowCount(); ++i) {
            const RowRecord& stored = *from->GetRows().RowAt(i);
            // The analysis gets its own copy, so nothing it writes reaches the row appended below.
            RowRecord analysed(stored);
            source->AnalyseTransactionRow(i, analysed, mov);
            RowRecord row(stored);
            // The VAT code is kept only when the new file has VAT.
            if (!properties.hasVat) row.RemoveColumn(kVatCodeColumn);
            RemovePostingColumns(row);

            const CStringW debit = stored.CellText(1350);
            const CStringW credit = stored.CellText(1351);
            const CStringW amount = stored.CellText(1352);
            const Side d = classify(mov.debit);
            const Side c = classify(mov.credit);
            const bool vatTurns = mov.postVat && !mov.vatNegative;
            CStringW account;
            CStringW category;
            CStringW value;
            bool split = false;
            CStringW secondCategory;
            CStringW secondAmount;
            // Each pair of sides gives the row's account, category and signed amount: an account
            // on the debit side keeps the amount, one on the credit side takes it negated.
            // Example: debit Bank (account), credit Sales (category), 100 gives Bank, Sales, 100;
            // debit Rent (category), credit Bank gives Bank, Rent, Negative(100).
            if (d == Side::kAccount && c == Side::kNone) {
                account = debit, value = amount;
            } else if (d == Side::kAccount && c == Side::kAccount) {
                // Two accounts: debit is the row's account unless VAT is posted and not negative,
                // then credit is and the amount turns.
                if (vatTurns)
                    account = credit, category = debit, value = Negative(amount);
                else
                    account = debit, category = credit, value = amount;
            } else if (d == Side::kAccount && c == Side::kCategory) {
                account = debit, category = credit, value = amount;
            } else if (d == Side::kNone && c == Side::kAccount) {
                account = credit, value = Negative(amount);
            } else if (d == Side::kNone && c == Side::kCategory) {
                category = credit, value = amount;
            } else if (d == Side::kCategory && c == Side::kAccount) {
                account = credit, category = debit, value = Negative(amount);
            } else if (d == Side::kCategory && c == Side::kNone) {
                category = debit, value = Negative(amount);
            } else if (d == Side::kCategory && c == Side::kCategory) {
                // Two categories make two rows. The first carries one category with the whole
                // amount; the second carries the other with its side's own amount from 1353 or
                // 1354.
                split = true;
                if (mov.postVat && mov.vatNegative) {
                    category = credit, value = amount;
                    secondCategory = debit, secondAmount = Negative(stored.CellText(kDebitAmountColumn));
                } else {
                    category = debit, value = Negative(amount);
                    secondCategory = credit, secondAmount = stored.CellText(kCreditAmountColumn);
                }
            } else if (mov.postVat) {
                value = amount;
            }
            // Both cells are written once either side gave a key, so the empty one also goes
            // through SetOrRemoveCell.
            if (account.HasText() || category.HasText()) {
                SetOrRemoveCell(row, kRowAccountColumn, account);
                SetOrRemoveCell(row, kCategoryColumn, category);
            }
            // The signed value is treated as a net amount against empty expenses and split into
            // Income and Expenses as the table's columns allow.
            if (value.HasText()) SetIncomeExpenseCells(row, value, CStringW(), hasIncome, hasExpenses);
            rows.Append(row, true);
            if (!split) continue;
            RowRecord second(row);
            // The second row keeps neither VAT code nor account nor Expenses; it holds only its
            // category and amount, the amount in Income.
            for (int column : {kVatCodeColumn, kRowAccountColumn, 1020, 1021, 1022, kExpensesColumn})
                second.RemoveColumn(column);
            SetOrRemoveCell(second, kCategoryColumn, secondCategory);
            SetOrRemoveCell(second, kIncomeColumn, secondAmount);
            rows.Append(second, true);
        }
    }

    // The source's Accounts feeds both Accounts and Categories here, so its user columns go to
    // both.
    AddUserColumnsOf(accounts, source->GetAccounts());
    AddUserColumnsOf(categories, source->GetAccounts());
    AddUserColumnsOf(transactions, source->GetTransactions());
    AddUserColumnsOf(accountCard, source->GetAccountCard());
    AddUserColumnsOf(vatCodes, source->GetVatCodes());
    AddUserColumnsOf(vatReport, source->GetVatReport());

    // Rows were appended after the indexes were rebuilt, so each key index is marked dirty again.
    for (ODTabDati* table : {accounts, categories, transactions}) {
        if (!table) continue;
        RemoveStartingRow(table);
        table->MarkKeyIndexDirty();
        table->SetModified(true);
    }
}

void ContCassa::ReformatAmountColumns() {
    const OrvCartella* document = GetDocument();
    if (!document) return;
    const AmountFormat format = document->GetBaseData().amountFormat;
    // Each listed column is reformatted with the document's decimals and rounding type; a missing
    // table is skipped.
    auto reformat = [&format](ODTabDati* table, std::initializer_list<int> columns) {
        if (!table) return;
        for (int column : columns)
            table->ReformatColumn(column, format.decimals, format.roundingType, false);
    };
    reformat(categories, {kBudgetColumn, kBudgetDifferenceColumn});
    // Only Accounts has Opening; categories lost it when they were taken over.
    reformat(accounts, {kOpeningColumn, kBudgetColumn, kBudgetDifferenceColumn});
    reformat(transactions, {kIncomeColumn, kExpensesColumn});
}

void ContCassa::NormaliseTransactionRows() {
    if (!transactions) return;
    const bool hasIncome = transactions->GetBaseColumns().HasColumn(kIncomeColumn);
    const bool hasExpenses = transactions->GetBaseColumns().HasColumn(kExpensesColumn);
    RigaList& rows = transactions->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord& row = *rows.RowAt(i);
        row.SetProtection(0);
        row.RemoveColumn(kSystemCodeColumn);
        // Income and Expenses are read from the row and written back against the table's own
        // column set, so the amounts end up as those columns hold them.
        SetIncomeExpenseCells(row, row.CellText(kIncomeColumn), row.CellText(kExpensesColumn), hasIncome,
                              hasExpenses);
    }
    // Marked modified once after the loop, even when there are no rows.
    transactions->SetModified(true);
}
