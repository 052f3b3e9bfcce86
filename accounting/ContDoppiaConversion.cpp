// A double-entry file turned into a new file of another kind (command 2235),
// and a cash book or simple accounting turned into a new double-entry file.
// The source is only read: every change is made on the new file, whose rows
// are appended without hooks and posted once by its recheck.

#include "accounting/AccountKeyCounts.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoContiCassa.h"
#include "accounting/TipoMovCassa.h"
#include "document/DocumentHost.h"
#include "document/FileTypeTriple.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

namespace {

// Accounts.
constexpr int kAccountColumn = 1011;
constexpr int kDescriptionColumn = 1012;
// The account class written here is "1" or "2" for the accounts of a simple accounting and for a
// cash book's cash account, and "4" or "3" for categories, as set in TakeOverCashBookData.
constexpr int kBClassColumn = 1013;
constexpr int kOpeningColumn = 1024;
constexpr int kAccountCurrencyColumn = 1050;
constexpr int kOpeningCurrencyColumn = 1051;
// Transactions.
constexpr int kVatCodeColumn = 1111;
constexpr int kDebitColumn = 1350;
constexpr int kCreditColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kCurrencyColumn = 1370;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kRateColumn = 1372;
// Indexed 0 to 2 in step with costCentre1, costCentre2 and costCentre3 of the analysed cash-book
// row, so the order of the three columns must match.
constexpr int kCostCentreColumns[] = {1020, 1021, 1022};

constexpr int kShowInNewWindow = 1;

// ClearCurrencyData strips these lists when the new file has no currencies. The accounts list
// includes 1050 and 1051, which PrepareCurrencyData fills in the opposite case.
constexpr int kAccountCurrencyColumns[] = {1050, 1051, 1052, 1054, 1053, 1058};
constexpr int kTransactionCurrencyColumns[] = {1370, 1372, 1371, 1401, 1403, 1208, 1210, 1212};

// Drops every listed column from every row. It marks the table modified even when it has no rows,
// and does nothing for a null table.
template <size_t N> void RemoveCells(ODTabDati* table, const int (&columns)[N]) {
    if (!table) return;
    RigaList& rows = table->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i)
        for (int column : columns)
            rows.RowAt(i)->RemoveColumn(column);
    table->SetModified(true);
}

} // namespace

// Needs an open document with an active window. Returns null when the user picks no target or the
// target kind is refused. Otherwise it returns the new document, already opened in a new window.
OrvCartella* ContDoppia::CreateFileCopyingData() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return nullptr;
    NewFileDescriptor descriptor;
    // Eight target kinds are offered: four with first value 110 and four with first value 100. A
    // cancelled choice and a refused kind both end here without creating anything.
    if (!ChooseConversionTarget({FileTypeTriple(110, 100, 100), FileTypeTriple(110, 110, 100),
                                 FileTypeTriple(110, 140, 100), FileTypeTriple(110, 150, 100),
                                 FileTypeTriple(100, 100, 100), FileTypeTriple(100, 110, 100),
                                 FileTypeTriple(100, 120, 100), FileTypeTriple(100, 130, 100)},
                                descriptor) ||
        !CanCreateKind(descriptor.fileType))
        return nullptr;
    OrvCartella* created = nullptr;
    // Targets in the simple group are built by ContCassa from this file, then their account
    // balances are compared with this file's. Every other target is built as a double-entry copy.
    if (descriptor.fileType.GetGroup() == ContCassa::kGroupSimple) {
        created = ContCassa::CreateFromDoubleEntry(this, descriptor, true);
        if (created) CompareAccountBalances(this, dynamic_cast<ContBase*>(created->GetAction()), true);
    } else {
        created = CreateDoubleEntryCopy(descriptor, true);
    }
    if (created) GetDocumentHost().OpenDocumentWindow(created, kShowInNewWindow);
    return created;
}

// Whether the base currency suits the target depends on whether this source file is
// multi-currency.
bool ContDoppia::CanCreateKind(const FileTypeTriple& target) {
    return CheckBaseCurrencyFor(target, properties.multiCurrency);
}

// The order matters. The copy takes the whole file, then its amount decimals, then currency names
// in headers. Currency data is then added or removed for the change of kind, columns the kind
// lacks are dropped, and FinishConvertedFile runs last, after every row change.
OrvCartella* ContDoppia::CreateDoubleEntryCopy(const NewFileDescriptor& descriptor, bool askSettings) {
    OrvCartella* document = GetDocument();
    if (!document) return nullptr;
    ContDoppia* copy = NewConvertedDocument<ContDoppia>(descriptor, askSettings, this);
    if (!copy) return nullptr;
    copy->TakeCopyOfFile(*document);
    copy->SetAmountDecimals();
    copy->ApplyCurrencyNamesToHeaders(nullptr);
    const AccountingProperties& made = copy->properties;
    // At most one of these two lines acts, and only when source and target differ in
    // multi-currency. When both agree, the currency cells are kept as copied.
    if (made.multiCurrency && !properties.multiCurrency) copy->PrepareCurrencyData();
    if (!made.multiCurrency && properties.multiCurrency) copy->ClearCurrencyData();
    copy->DropWhatTheKindLacks(properties);
    copy->FinishConvertedFile();
    return copy->GetDocument();
}

// Unlike a double-entry source, a cash book carries no currency data, so only preparation is
// needed when the new file is multi-currency.
OrvCartella* ContDoppia::CreateFromCashBook(ContCassa* source, const NewFileDescriptor& descriptor,
                                            bool askSettings) {
    ContDoppia* copy = NewConvertedDocument<ContDoppia>(descriptor, askSettings, source);
    if (!copy) return nullptr;
    copy->TakeOverCashBookData(source);
    if (copy->properties.multiCurrency) copy->PrepareCurrencyData();
    copy->DropWhatTheKindLacks(source->GetProperties());
    copy->FinishConvertedFile();
    return copy->GetDocument();
}

// Nothing is taken unless the source and both target tables exist. The VAT codes replace the
// target's rows wholesale before any other table is filled.
void ContDoppia::TakeOverCashBookData(ContCassa* source) {
    if (!source || !accounts || !transactions) return;
    if (vatCodes && source->GetVatCodes()) {
        vatCodes->ReplaceAllRows(source->GetVatCodes()->GetRows());
        vatCodes->SetModified(true);
    }

    // Accounts and categories, each ordinary one with the class its balance
    // shows: an asset or a liability, an income or an expense.
    RigaList& accountRows = accounts->GetRows();
    // Each source row is copied, analysed with key counts of its own table, and stripped of
    // posting columns. Ordinary accounts get a class from their balance sign; a zero balance
    // counts as positive. Example: a category with balance -150 gets "3", one with 200 gets "4".
    auto takeAccounts = [&](ODTabDati* from, const char16_t* positiveClass, const char16_t* negativeClass) {
        if (!from) return;
        const AccountKeyCounts counts(from->GetRows());
        TipoContiCassa analysed;
        for (int i = 0; i < from->GetRowCount(); ++i) {
            RowRecord row(*from->GetRows().RowAt(i));
            source->AnalyseAccountRow(from, i, row, analysed, &counts);
            RemovePostingColumns(row);
            if (analysed.isOrdinaryAccount)
                row.SetCellText(kBClassColumn, CStringW(analysed.balance.GetSign() < 0 ? negativeClass : positiveClass));
            accountRows.Append(row, true);
        }
    };
    // A simple accounting brings its own accounts. A cash book has only the cash account, rebuilt
    // here as one asset row of class "1" from its key, description and opening.
    if (source->IsSimpleAccounting()) {
        takeAccounts(source->GetAccounts(), u"1", u"2");
    } else {
        RowRecord cash;
        SetOrRemoveCell(cash, kAccountColumn, source->GetCashAccountKey());
        SetOrRemoveCell(cash, kDescriptionColumn, source->GetCashAccountCell(kDescriptionColumn));
        SetOrRemoveCell(cash, kOpeningColumn, source->GetCashAccountCell(kOpeningColumn));
        cash.SetCellText(kBClassColumn, CStringW(u"1"));
        accountRows.Append(cash, true);
    }
    takeAccounts(source->GetCategories(), u"4", u"3");
    // Rows went in through Append, so the key index is marked stale for the next lookup.
    accounts->MarkKeyIndexDirty();

    // Every row on its own: a cash-book row that names no category still
    // posts against the cash account, as the cash book posted it.
    const bool simple = source->IsSimpleAccounting();
    if (ODTabDati* from = source->GetTransactions()) {
        RigaList& rows = transactions->GetRows();
        TipoMovCassa mov;
        // Left empty for a simple accounting, whose rows name their accounts; a cash book needs
        // its cash key to read each row's sides.
        const CStringW cashAccountKey = simple ? CStringW() : source->GetCashAccountKey();
        for (int i = 0; i < from->GetRowCount(); ++i) {
            const RowRecord& stored = *from->GetRows().RowAt(i);
            source->ReadTransactionSides(i, stored, cashAccountKey, mov);
            // Copied once, straight into the new table, and changed there.
            rows.Append(stored, true);
            // The row just appended; it is edited in the table so each source row is copied only
            // once.
            RowRecord& row = *rows.RowAt(rows.GetCount() - 1);
            if (!properties.hasVat) row.RemoveColumn(kVatCodeColumn);
            RemovePostingColumns(row);
            const CStringW accountSide = simple ? mov.accountText : mov.accountKey;
            CStringW amount = mov.amount;
            // The sign picks the sides and the amount is stored unsigned. Example: 50 posts debit
            // to the account side and credit to the category. Example: -50 posts debit to the
            // category, credit to the account side, amount 50.
            const bool negative = amount.GetSign() < 0;
            amount.RemoveSign();
            SetOrRemoveCell(row, kDebitColumn, negative ? mov.categoryText : accountSide);
            SetOrRemoveCell(row, kCreditColumn, negative ? accountSide : mov.categoryText);
            SetOrRemoveCell(row, kAmountColumn, amount);
            const TipoMovBase::CostCentre* centres[] = {&mov.costCentre1, &mov.costCentre2, &mov.costCentre3};
            for (int c = 0; c < 3; ++c)
                SetOrRemoveCell(row, kCostCentreColumns[c], NormalizeCostCentreCode(centres[c]->account, centres[c]->negative));
        }
        transactions->MarkKeyIndexDirty();
    }

    // User columns of each source table are added to the matching new table, after the rows are in
    // place.
    AddUserColumnsOf(accounts, source->GetAccounts());
    AddUserColumnsOf(transactions, source->GetTransactions());
    AddUserColumnsOf(accountCard, source->GetAccountCard());
    AddUserColumnsOf(vatCodes, source->GetVatCodes());
    AddUserColumnsOf(vatReport, source->GetVatReport());

    // Both tables exist here, as checked on entry; their starting rows are removed after filling.
    for (ODTabDati* table : {accounts, transactions}) {
        RemoveStartingRow(table);
        table->SetModified(true);
    }
}

// Every account with a key gets the base currency, and every row's opening is copied into the
// opening in currency. A transaction with an amount gets the base currency, rate 1.00 and the same
// amount in currency. Example: 120.00 becomes 120.00 at 1.00. Rows without an amount are left
// alone.
void ContDoppia::PrepareCurrencyData() {
    const CStringW& base = properties.baseCurrency;
    if (accounts) {
        RigaList& rows = accounts->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            RowRecord& row = *rows.RowAt(i);
            if (row.CellText(kAccountColumn).HasText()) SetOrRemoveCell(row, kAccountCurrencyColumn, base);
            SetOrRemoveCell(row, kOpeningCurrencyColumn, row.CellText(kOpeningColumn));
        }
        accounts->SetModified(true);
    }
    if (transactions) {
        RigaList& rows = transactions->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            RowRecord& row = *rows.RowAt(i);
            const CStringW amount = row.CellText(kAmountColumn);
            if (!amount.HasText()) continue;
            SetOrRemoveCell(row, kCurrencyColumn, base);
            row.SetCellText(kRateColumn, CStringW(u"1.00"));
            row.SetCellText(kAmountCurrencyColumn, amount);
        }
        transactions->SetModified(true);
    }
    properties.rateValidFromBaseCurrency = true;
}

// The profit and loss accounts are cleared together with all currency columns, so no exchange
// account points into a file without currencies.
void ContDoppia::ClearCurrencyData() {
    properties.exchangeProfitAccount.Clear();
    properties.exchangeLossAccount.Clear();
    RemoveCells(accounts, kAccountCurrencyColumns);
    RemoveCells(transactions, kTransactionCurrencyColumns);
}
