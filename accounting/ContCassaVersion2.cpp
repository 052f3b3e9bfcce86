// The import of version-2.02 files of the cash-book family: simple
// accounting, the VAT report (a cash book marked "DICHIVA") and cash books,
// each from its old tables by its column maps.

#include "accounting/ContCassa.h"

#include "core/ContCampo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/Version2Conversion.h"

namespace {

using Map = Version2Conversion::ColumnMap;

constexpr int kVatReportMarkerKey = 2000;
constexpr const char16_t* kVatReportMarker = u"DICHIVA";

// Both tables must be there; otherwise failed names the new table.
bool Required(const ODTabDati* target, const ODTabDati* source, int targetId, int& failed) {
    // Only the failure path writes failed. Callers chain two checks with ||, so the second check
    // is skipped once the first fails, and failedTable names the first missing new table.
    if (target && source) return true;
    failed = targetId;
    return false;
}

} // namespace

// Converts an old file by one of three layouts, tested in order. Simple accounting comes first; a
// file whose bag key 2000 holds "DICHIVA" is a VAT report; anything else is a cash book.
// failedTable starts at 0 and stays 0 when there is no document. On success the key indexes are
// marked dirty and every row is rechecked.
bool ContCassa::ConvertVersion2Document(OrvCartella& old, const ContCampo&, int& failedTable) {
    failedTable = 0;
    OrvCartella* document = GetDocument();
    if (!document) return false;
    ODTabDati* accounts = document->GetTable(kAccountsId);
    ODTabDati* categories = document->GetTable(kCategoriesId);
    ODTabDati* transactions = document->GetTable(kTransactionsId);
    // Old tables 100 and 101 mean different things in each branch: accounts and categories in
    // simple accounting, transactions and VAT codes in the VAT report, categories and transactions
    // in a cash book.
    const ODTabDati* old100 = old.GetTable(100);
    const ODTabDati* old101 = old.GetTable(101);

    if (IsSimpleAccounting()) {
        const ODTabDati* old102 = old.GetTable(102);
        // Here only categories and transactions must exist, with their old tables 101 and 102.
        if (!Required(categories, old101, kCategoriesId, failedTable) ||
            !Required(transactions, old102, kTransactionsId, failedTable))
            return false;
        // The user columns follow their rows: old 100 into 100, old 101 into 101.
        Version2Conversion::CopyUserColumns(accounts, old100);
        Version2Conversion::CopyUserColumns(categories, old101);
        Version2Conversion::CopyUserColumns(transactions, old102);
        const Map accountMap = {{1, 1010}, {2, 1011}, {3, 1014}, {4, 1012}, {5, 1024}, {9, 1035}};
        Version2Conversion::CopyTableByMap(accounts, old100, accountMap);
        // Categories reuse the account column map, so old columns 1 to 5 and 9 land in the same
        // new columns for both tables.
        Version2Conversion::CopyTableByMap(categories, old101, accountMap);
        const Map transactionMap = {{1, 1010}, {2, 1011}, {3, 1012}, {4, 1351}, {5, 1357},
                                    {6, 1022}, {7, 1350}, {8, 1020}, {20, 1111}};
        Version2Conversion::CopyTableByMap(transactions, old102, transactionMap);
        // The old files kept the category of an expense in its own column.
        RigaList& rows = transactions->GetRows();
        // For each row, column 1022 is folded into the others. If 1357 and 1022 both have text,
        // 1022's text replaces 1350. If 1357 is empty and 1022 is "Rent", 1357 becomes "Rent" and
        // 1351 is negated. If 1022 is empty, the three cells are written back unchanged.
        for (int i = 0; i < rows.GetCount(); ++i) {
            RowRecord& row = *rows.RowAt(i);
            CStringW e = row.CellText(1357);
            const CStringW t = row.CellText(1022);
            CStringW a = row.CellText(1351);
            CStringW d = row.CellText(1350);
            if (e.HasText() && t.HasText()) d = t;
            if (!e.HasText() && t.HasText()) {
                e = t;
                a.MakeNegative();
            }
            // An empty text removes the cell.
            row.SetCellText(1357, e);
            row.SetCellText(1351, a);
            row.SetCellText(1350, d);
            // 1022 is dropped only after its text has been moved into 1357 or 1350.
            row.RemoveColumn(1022);
        }
    } else if (old.GetDocumentBag().TextEquals(kVatReportMarkerKey, CStringW(kVatReportMarker))) {
        ODTabDati* vatCodes = document->GetTable(kVatCodesId);
        if (!Required(transactions, old100, kTransactionsId, failedTable) ||
            !Required(vatCodes, old101, kVatCodesId, failedTable))
            return false;
        Version2Conversion::CopyUserColumns(vatCodes, old101);
        Version2Conversion::CopyUserColumns(transactions, old100);
        Version2Conversion::CopyTableByMap(vatCodes, old101, {{2, 1011}, {3, 1012}, {5, 1016}});
        Version2Conversion::CopyTableByMap(transactions, old100,
                                           {{1, 1010}, {2, 1011}, {3, 1012}, {7, 1351}, {14, 1111}, {20, 1116}});
        // A negative rate was the old way to mark VAT to pay back.
        RigaList& codes = vatCodes->GetRows();
        for (int i = 0; i < codes.GetCount(); ++i) {
            RowRecord& row = *codes.RowAt(i);
            CStringW rate = row.CellText(1016);
            // A rate such as "-10" is stored as "10", and 1015 is set to "1". Rates without a
            // leading minus are left as they are.
            if (!rate.StartsWith(CStringW(u"-"))) continue;
            rate.RemoveSign();
            row.SetCellText(1016, rate);
            row.SetCellText(1015, CStringW(u"1"));
        }
        // The VAT code rows were rewritten, so this table's key index is flagged here. The shared
        // tail flags only accounts, categories and transactions.
        vatCodes->MarkKeyIndexDirty();
    } else {
        // In a cash book, old 100 holds categories and old 101 holds transactions; no accounts
        // table is read.
        if (!Required(categories, old100, kCategoriesId, failedTable) ||
            !Required(transactions, old101, kTransactionsId, failedTable))
            return false;
        Version2Conversion::CopyUserColumns(categories, old100);
        Version2Conversion::CopyUserColumns(transactions, old101);
        Version2Conversion::CopyTableByMap(
            categories, old100, {{1, 1010}, {2, 1011}, {3, 1014}, {4, 1012}, {6, 1026}, {7, 1027}, {8, 1025}, {9, 1035}});
        Version2Conversion::CopyTableByMap(
            transactions, old101,
            {{1, 1010}, {2, 1011}, {3, 1012}, {4, 1350}, {5, 1351}, {6, 1352}, {7, 1353}, {8, 1020}, {16, 1111}});
    }
    // accounts and categories may be null here. transactions cannot be, since every branch
    // returned false without it.
    if (accounts) accounts->MarkKeyIndexDirty();
    if (categories) categories->MarkKeyIndexDirty();
    transactions->MarkKeyIndexDirty();
    RecheckAll();
    return true;
}
