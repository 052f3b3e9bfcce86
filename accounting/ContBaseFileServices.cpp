// File services of the accounting base: the account sections of the file
// information, the identifiers and scroll tips of rows, and the command that
// adds functionality to an older file.

#include "accounting/ContBase.h"

#include "accounting/AccountingSchemas.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"

namespace {

// Items ("name;description").
enum ItemText {
    // Text numbers of the account items that AddAccountFileInfo adds.
    kCountGroups = 5669,
    kCountAccounts = 5670,
    kCountAccountsBalance = 5671,
    kCountAccountsOpening = 5673,
    kHashAccountsBalance = 5674,
    kHashAccountsOpening = 5676,
};

// Column numbers of the cells read here. The same number is read differently per table: 1010 is
// the group in account tables, the date in transactions and the currency in exchange rates.
constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kBClassColumn = 1013;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kCurrencyColumn = 1050;
constexpr int kOpeningCurrencyColumn = 1051;
constexpr int kBalanceCurrencyColumn = 1052;
constexpr int kVatReportKeyColumn = 1135;
constexpr int kRateCurrencyColumn = 1018;

// Width given to each column built in GetComputedTransactionColumns.
constexpr int kComputedColumnWidth = 220;

constexpr int kNewFunctionalityCaption = 3179;  // "Add new functionality"
constexpr int kAddressFieldsChoiceText = 5343;   // "Add fields addresses in Accounts table"
constexpr int kNewFunctionalityHelpTopic = 2247;

CStringW CellOf(const RowRecord& row, int column) {
    CStringW text;
    row.GetCellText(column, text);
    return text;
}

// The previous digest chained with the row's key and values.
void ChainDigest(CStringW& digest, const CStringW& key, const CStringW& value, const CStringW& currencyValue) {
    // Hashes the previous digest text plus the row's key and values into a new MD5 hex text. The
    // result therefore depends on every counted row and on their order. The first counted row
    // starts from an empty digest.
    CStringW joined = digest;
    joined += key;
    joined += value;
    joined += currencyValue;
    joined.GetMd5Hex(digest, false);
}

// 32 characters wide, so a table without such rows shows blanks.
CStringW PadDigest(CStringW digest) {
    // A 32-character digest is returned unchanged, and an empty one becomes 32 spaces.
    while (digest.GetLength() < 32)
        digest += u' ';
    return digest;
}

CStringW FirstHeaderLine(const ODTabDati& table, int column) {
    // Returns empty text when the column is not among the table's base columns.
    const ColumnRecord* record = table.GetBaseColumns().FindColumn(column);
    return record ? record->GetHeader1() : CStringW();
}

} // namespace

// Keys start at 1. For example, the columns {1011, 1015} give key 1 = 1011 and key 2 = 1015.
ContCampo NumberedColumns(std::span<const int> columns) {
    ContCampo numbered;
    int key = 1;
    for (int column : columns)
        numbered.SetInt(key++, column);
    return numbered;
}

// Adds the generic table information, then counts groups, accounts, and accounts with opening or
// balance amounts. Digests are chained over the last two counts. The opening count and digest are
// added only for the Accounts table.
void ContBase::AddAccountFileInfo(FileInfoBuilder& info, ODTabDati* table) {
    if (!table) return;
    AddTableFileInfo(info, table, ContCampo());
    const bool doubleEntry = IsDoubleEntry();
    int groups = 0;
    int accountCount = 0;
    int withBalance = 0;
    int withOpening = 0;
    CStringW openingDigest;
    CStringW balanceDigest;
    const RigaList& rows = table->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        const CStringW account = CellOf(row, kAccountColumn);
        const CStringW group = CellOf(row, kGroupColumn);
        // A group is counted even on a row without an account. A row holding both is counted once
        // in each count.
        if (group.HasText()) ++groups;
        if (!account.HasText()) continue;
        // The key joins the account, group and BClass, plus the currency in double entry, so
        // changing any of them changes both digests.
        CStringW key = account;
        key += group;
        key += CellOf(row, kBClassColumn);
        if (doubleEntry) key += CellOf(row, kCurrencyColumn);
        ++accountCount;
        const CStringW opening = CellOf(row, kOpeningColumn);
        const CStringW openingCurrency = doubleEntry ? CellOf(row, kOpeningCurrencyColumn) : CStringW();
        // A row counts when either amount has text. Outside double entry, the currency values stay
        // empty.
        if (opening.HasText() || openingCurrency.HasText()) {
            ChainDigest(openingDigest, key, opening, openingCurrency);
            ++withOpening;
        }
        const CStringW balance = CellOf(row, kBalanceColumn);
        const CStringW balanceCurrency = doubleEntry ? CellOf(row, kBalanceCurrencyColumn) : CStringW();
        if (balance.HasText() || balanceCurrency.HasText()) {
            ChainDigest(balanceDigest, key, balance, balanceCurrency);
            ++withBalance;
        }
    }
    info.AddIntItem(kCountGroups, groups);
    info.AddIntItem(kCountAccounts, accountCount);
    info.AddIntItem(kCountAccountsBalance, withBalance);
    info.AddTextItem(kHashAccountsBalance, PadDigest(balanceDigest));
    if (table->GetUnitId() != kAccountsId) return;
    info.AddIntItem(kCountAccountsOpening, withOpening);
    info.AddTextItem(kHashAccountsOpening, PadDigest(openingDigest));
}

bool ContBase::GetRowDisplayText(ODTabDati* table, const RowRecord& row, const CStringW& prefix, CStringW& out) {
    // The base class is asked first, and only when it gives nothing are the accounting tables
    // handled here.
    if (OrvAction::GetRowDisplayText(table, row, prefix, out)) return true;
    if (!table) return false;
    const char16_t fill = GetIdentifierFillChar();
    const int id = table->GetUnitId();
    if (id == kAccountsId || id == kCategoriesId || id == kPeriodTableId || id == kVatCodesId) {
        CStringW account = CellOf(row, kAccountColumn);
        const CStringW group = CellOf(row, kGroupColumn);
        if (!account.HasText() && !group.HasText()) return false;
        out = prefix;
        const bool accountTable = id != kVatCodesId;
        // A cost centre's leading mark becomes a digit and is dropped from the code: '.' gives 1,
        // ',' gives 2, and anything else gives 3. For example, ".P1" gives fill, "1", fill, "P1".
        if (accountTable && IsCostCentreCode(account)) {
            const char16_t mark = account.GetAt(0);
            out += fill;
            out += mark == u'.' ? u'1' : mark == u',' ? u'2' : u'3';
            account.DeleteLeft(1);
        }
        if (account.HasText()) {
            out += fill;
            out += account;
            // In account tables an extra fill separates the account from the group part, which
            // starts with its own fill. VAT codes get only the group part's fill.
            if (accountTable && group.HasText()) out += fill;
        }
        if (group.HasText()) {
            out += fill;
            out += CStringW(u"Group");
            out += fill;
            out += group;
        }
        return true;
    }
    if (id == kVatReportId) {
        const CStringW key = CellOf(row, kVatReportKeyColumn);
        if (!key.HasText()) return false;
        out = prefix;
        out += fill;
        out += key;
        return true;
    }
    if (id == kExchangeRatesId) {
        const CStringW reference = CellOf(row, kRateCurrencyColumn);
        const CStringW currency = CellOf(row, kGroupColumn);
        if (!reference.HasText() && !currency.HasText()) return false;
        out = prefix;
        // Writes the reference first, then the currency, each preceded by a fill. Empty parts are
        // skipped.
        for (const CStringW* part : {&reference, &currency}) {
            if (!part->HasText()) continue;
            out += fill;
            out += *part;
        }
        return true;
    }
    return false;
}

// Appends to out rather than replacing it. Tables the document does not hold go to the base class,
// and a missing row record gives false.
bool ContBase::GetKeyDescription(int tableId, int row, CStringW& out) {
    OrvCartella* document = GetDocument();
    ODTabDati* table = document ? document->GetTable(tableId) : nullptr;
    if (!table) return OrvAction::GetKeyDescription(tableId, row, out);
    const RowRecord* record = table->GetRows().RowAt(row);
    if (!record) return false;
    auto headed = [&](int column, const CStringW& value) {
        CStringW text = FirstHeaderLine(*table, column);
        text += CStringW(u": ");
        text += value;
        return text;
    };
    if (tableId == kTransactionsId || tableId == kVatReportId || tableId == kAccountCardId) {
        // In these tables the group column is read as a date and shown with the full year. The
        // account follows it, and each value comes after its column's first header line.
        CStringW date = CellOf(*record, kGroupColumn);
        date.FormatLocaleDateFullYear();
        out += CStringW(u"\n");
        out += headed(kGroupColumn, date);
        out += CStringW(u"   ");
        out += headed(kAccountColumn, CellOf(*record, kAccountColumn));
        return true;
    }
    int keyColumn = 0;
    if (tableId == kAccountsId || tableId == kCategoriesId) keyColumn = kAccountColumn;
    else if (tableId == kExchangeRatesId) keyColumn = kGroupColumn;
    if (!keyColumn) return false;
    const CStringW key = CellOf(*record, keyColumn);
    if (!key.HasText()) return false;
    out += CStringW(u"\n");
    out += headed(keyColumn, key);
    out += CStringW(u"  ");
    // The column right after the key, such as 1012 after 1011, is appended as its description.
    out += CellOf(*record, keyColumn + 1);
    return true;
}

// Address fields are the only functionality offered, so the command is available only for a file
// that is not a cash book and lacks them.
bool ContBase::CanAddNewFunctionalities() {
    return !IsCashBook() && !properties.withAddressFields;
}

void ContBase::AddNewFunctionalities() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow() || !CanAddNewFunctionalities()) return;
    ListaContCampo choices;
    ContCampo entry;
    // The list offers one choice with key "1". Only that key adds the address columns; any other
    // answer or a false return does nothing.
    entry.SetText(1, CStringW(u"1"));
    entry.SetText(3, document->GetLangText(kAddressFieldsChoiceText));
    choices.Add(entry);
    CStringW key;
    if (!GetPromptService().ChooseFromList(document->GetLangText(kNewFunctionalityCaption), choices,
                                           kNewFunctionalityHelpTopic, false, key))
        return;
    if (key == CStringW(u"1")) AddAddressColumns();
}

// Starts from an empty list and appends each column at the end. VAT columns are added only with
// VAT, and currency columns only for multi-currency files. The last pair differs between double
// entry and the other kinds, though both use columns 1400 and 1401.
void ContBase::GetComputedTransactionColumns(ColonnaList& out) const {
    out = ColonnaList();
    const SchemaOptions options = MakeSchemaOptions();
    const FieldTypeInfo text = AccountingSchemas::TextType(false);
    const FieldTypeInfo amount = AccountingSchemas::DocAmountType(options);
    const FieldTypeInfo inCurrency = AccountingSchemas::CurrencyAmountType(options);
    auto add = [&](int textId, int column, const FieldTypeInfo& type) {
        out.InsertColumn(
            AccountingSchemas::MakeColumn(options, textId, column, type, kComputedColumnWidth, 0), -1);
    };
    add(5164, 1200, text); // ProbableIndexGroup
    if (properties.hasVat) {
        add(5166, 1205, amount); // VatAccountAmount
        add(5128, 1123, text);   // VatContraAccount
    }
    add(5168, 1207, amount); // Cc1Amount
    add(5170, 1209, amount);
    add(5172, 1211, amount);
    if (properties.multiCurrency) {
        add(5169, 1208, inCurrency); // Cc1AmountCurrency
        add(5171, 1210, inCurrency);
        add(5173, 1212, inCurrency);
    }
    if (IsDoubleEntry()) {
        add(9180, 1400, amount); // AccountDebitAmount
        add(9182, 1402, amount); // AccountCreditAmount
        if (properties.multiCurrency) {
            add(9181, 1401, inCurrency);
            add(9183, 1403, inCurrency);
        }
    } else {
        add(6045, 1400, amount); // AccountAmount
        add(6046, 1401, amount); // CategoryAmount
    }
}
