// The import of version-2.02 double-entry files: the old accounts (table 100)
// and transactions (table 101) by their column maps, with several currencies
// the rates (old table 110), and the VAT codes the transactions name.

#include "accounting/ContDoppia.h"

#include "core/ContCampo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/Version2Conversion.h"

namespace {

using Map = Version2Conversion::ColumnMap;

// Ids of the old file's tables, looked up in the old document given to the conversion.
constexpr int kOldAccounts = 100;
constexpr int kOldTransactions = 101;
constexpr int kOldRates = 110;
// Transactions: the VAT code and the rate (or code) the old file had.
constexpr int kVatCodeColumn = 1111;
constexpr int kVatRateColumn = 1112;
// VAT codes.
constexpr int kCodeColumn = 1011;
// Columns of the VAT-codes table that each newly found code fills in.
constexpr int kNegativeColumn = 1015;
constexpr int kRateColumn = 1016;
constexpr int kDescriptionColumn = 1017;
constexpr int kNotDueColumn = 1018;

// Turns the out-parameter GetText into a value, so bag texts can initialise const locals.
CStringW BagText(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return text;
}

// Drops the first character: "-10" gives "10", and a text of one character or none gives an empty
// text.
CStringW AllButFirst(const CStringW& text) {
    CStringW rest;
    if (text.GetLength() > 1) text.TailFrom(rest, 1);
    return rest;
}

} // namespace

// failedTable stays 0 on success and when the document is missing; otherwise it names the new
// table whose data could not be found or copied.
bool ContDoppia::ConvertVersion2Document(OrvCartella& old, const ContCampo& documentBag, int& failedTable) {
    failedTable = 0;
    OrvCartella* document = GetDocument();
    if (!document) return false;
    AccountingProperties& props = GetProperties();
    // Bag keys 10 and 11 give the descriptions of new VAT codes, for positive and for negative
    // rates.
    const CStringW positiveText = BagText(documentBag, 10);
    const CStringW negativeText = BagText(documentBag, 11);
    if (props.multiCurrency) {
        props.baseCurrency = BagText(documentBag, 20);
        props.exchangeProfitAccount = BagText(documentBag, 21);
        props.exchangeLossAccount = BagText(documentBag, 22);
    }
    // When key 12 is not positive, every VAT code created below is marked not due.
    const bool vatDue = documentBag.GetInt(12) > 0;

    ODTabDati* accounts = document->GetTable(kAccountsId);
    ODTabDati* transactions = document->GetTable(kTransactionsId);
    const ODTabDati* oldAccounts = old.GetTable(kOldAccounts);
    const ODTabDati* oldTransactions = old.GetTable(kOldTransactions);
    // Accounts are checked first, so when both sides are missing failedTable names the accounts
    // table.
    if (!oldAccounts || !accounts) {
        failedTable = kAccountsId;
        return false;
    }
    if (!oldTransactions || !transactions) {
        failedTable = kTransactionsId;
        return false;
    }
    Version2Conversion::CopyUserColumns(accounts, oldAccounts);
    Version2Conversion::CopyUserColumns(transactions, oldTransactions);

    // Each pair maps an old column to a new one, as the rate map below shows (old 1 to 1010).
    Map accountMap = {{1, 1011}, {2, 1012}, {3, 1013}, {4, 1015}, {5, 1016},
                      {11, 1035}, {13, 1037}, {18, 1010}, {19, 1014}};
    // Multi-currency files bring old columns 40 and 41; the others bring old column 7 into 1024
    // instead.
    if (props.multiCurrency)
        accountMap.insert(accountMap.end(), {{40, 1050}, {41, 1051}});
    else
        accountMap.push_back({7, 1024});
    Version2Conversion::CopyTableByMap(accounts, oldAccounts, accountMap);

    Map transactionMap = {{1, 1010}, {2, 1011}, {3, 1012}, {4, 1350},  {5, 1351}, {6, 1352},
                          {7, 1020}, {8, 1021}, {25, 1015}, {26, 1016}, {27, 1017}};
    // Without VAT the rate column stays empty, so the VAT loop below skips every row.
    if (props.hasVat) transactionMap.insert(transactionMap.end(), {{13, kVatCodeColumn}, {9, kVatRateColumn}});
    if (props.multiCurrency) transactionMap.insert(transactionMap.end(), {{40, 1370}, {41, 1371}, {42, 1372}});
    Version2Conversion::ConvertRowsByMap(transactions, oldTransactions, transactionMap);
    // Second rows take the same map minus old column 9, so no VAT rate is carried into them.
    Map secondMap;
    for (const auto& entry : transactionMap)
        if (entry.first != 9) secondMap.push_back(entry);
    Version2Conversion::ConvertSecondRowsByMap(transactions, oldTransactions, secondMap);
    // The old transactions are done with: their memory goes to the recheck.
    if (ODTabDati* done = old.GetTable(kOldTransactions)) {
        done->GetRows().Clear();
        done->GetSecondRows().Clear();
        done->MarkKeyIndexDirty();
    }

    // A document without a rates table skips this step; only a failed copy aborts the import.
    if (props.multiCurrency) {
        if (ODTabDati* rates = document->GetTable(kExchangeRatesId)) {
            Map rateMap;
            for (int c = 1; c <= 8; ++c)
                rateMap.push_back({c, 1009 + c});
            if (!Version2Conversion::CopyTableByMap(rates, old.GetTable(kOldRates), rateMap)) {
                failedTable = kExchangeRatesId;
                return false;
            }
        }
    }

    // The old files kept a rate (negative: VAT to pay back) and an optional
    // code; today each transaction names a VAT code of table 110.
    ODTabDati* vatCodes = document->GetTable(kVatCodesId);
    // DropStarterRows runs once, just before the first new code is appended, so codes appended
    // here are not dropped by it.
    bool firstCode = true;
    RigaList& rows = transactions->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord& row = *rows.RowAt(i);
        CStringW rate = row.CellText(kVatRateColumn);
        CStringW code = row.CellText(kVatCodeColumn);
        // A row with no rate keeps its code untouched.
        if (!rate.HasText()) continue;
        // Traces: rate "22" without code gives code "A22"; "-10" without code gives code "V10" and
        // rate "10"; "-10" with code "B" gives "B-10" and rate "10".
        const bool negative = rate.StartsWith(CStringW(u"-"));
        if (!negative) {
            if (!code.HasText()) code = CStringW(u"A");
            code += rate;
        } else if (code.HasText()) {
            code += rate;
            rate = AllButFirst(rate);
        } else {
            rate = AllButFirst(rate);
            code = CStringW(u"V");
            code += rate;
        }
        row.SetCellText(kVatCodeColumn, code);
        int found = -1;
        // The lookup makes each distinct code appended once, however many rows name it.
        if (!vatCodes || !code.HasText() || vatCodes->FindRowByKey(kCodeColumn, code, found)) continue;
        if (firstCode) Version2Conversion::DropStarterRows(vatCodes->GetRows());
        firstCode = false;
        if (!vatCodes->AppendEmptyRow()) continue;
        // The appended row is the last one.
        const int added = vatCodes->GetRowCount() - 1;
        auto set = [&](int column, const CStringW& value) {
            CStringW text = value;
            vatCodes->SetCellText(added, column, text);
        };
        set(kCodeColumn, code);
        if (negative) set(kNegativeColumn, CStringW(u"X"));
        set(kDescriptionColumn, negative ? negativeText : positiveText);
        set(kRateColumn, rate);
        if (!vatDue) set(kNotDueColumn, CStringW(u"1"));
    }
    // Codes were rewritten in place, so the key index is flagged.
    transactions->MarkKeyIndexDirty();

    // The rates then read as today's (a multiplier's sign says which way it
    // goes), and the transactions in a foreign currency take theirs.
    ConvertExchangeRateRows(*document, true);
    ConvertCurrencyRows();
    SetAmountDecimals();
    ApplyCurrencyNamesToHeaders(nullptr);
    // The recheck comes last, once rates, currency rows and decimals are set.
    RecheckAll();
    return true;
}
