// The accounting kinds' steps of the conversion of files of program versions
// 3.00 and 4.00 (the document's loader drives it). They run before the
// document binds its tables, so the tables are looked up by id here.

#include "accounting/AccountingSchemas.h"
#include "accounting/CashBookSchemas.h"
#include "accounting/ContBase.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/DoubleEntrySchemas.h"
#include "core/AmountDecimal.h"
#include "core/ContCampo.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FileTypeTriple.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kOld300 = 300;
constexpr int kOld400 = 400;
// Transactions.
constexpr int kTxDate = 1010;
constexpr int kTxDebit = 1050;
constexpr int kTxCredit = 1051;
constexpr int kTxDebitAccount2 = 1052;
constexpr int kTxCreditAccount2 = 1053;
constexpr int kTxVatColumns[] = {1020, 1021, 1022};
constexpr int kTxRemovedColumn = 1023;
constexpr int kTxAmount = 1352;
constexpr int kTxCurrency = 1370;
constexpr int kTxCurrencyAmount = 1371;
// Exchange rates.
constexpr int kRateCurrency = 1010;
constexpr int kRateMultiplier = 1013;
constexpr int kRateRate = 1014;
constexpr int kRateFixed = 1015;
constexpr int kRateBaseCurrency = 1018;
constexpr int kRateOldColumn = 1019;
constexpr int kRateIsFixed = 1020;
constexpr int kRateDecimals = 1022;
// A 3.00 bag: keys of the logic's texts and of the currency settings.
constexpr int kBagPeriodStart = 10;
constexpr int kBagPeriodEnd = 11;
constexpr int kBagBaseCurrency = 30;
constexpr int kBagProfitAccount = 32;
constexpr int kBagLossAccount = 33;
constexpr int kMarginsVersionKey = 10;
constexpr int kLargeFileRows = 200;
constexpr int kDateLength = 8;

// Column pairs (old, new) of the accounting tables of older files.
void RenameColumns(ODTabDati& table, std::initializer_list<std::pair<int, int>> pairs) {
    for (const auto& [from, to] : pairs) table.RenumberColumn(from, to);
}

// Maps the inclusive range first..last onto consecutive numbers from `to`. For example, first
// 1026, last 1035 and to 1111 give 1026→1111, 1030→1115 and 1035→1120. Nothing happens when first
// exceeds last.
void RenameRange(ODTabDati& table, int first, int last, int to) {
    for (int n = first; n <= last; ++n) table.RenumberColumn(n, to + (n - first));
}

// The count is read on every pass, and null rows are skipped, so `fn` only ever receives an
// existing row.
template <class Fn> void ForEachRow(RigaList& rows, Fn fn) {
    for (int i = 0; i < rows.GetCount(); ++i)
        if (RowRecord* row = rows.RowAt(i)) fn(*row);
}

// A null table counts as having no VAT. Otherwise the three VAT column numbers are handed to the
// row list's own check.
bool AnyRowHasVat(const ODTabDati* transactions) {
    return transactions && transactions->GetRows().AnyRowHasColumns(kTxVatColumns[0], kTxVatColumns[1],
                                                                     kTxVatColumns[2]);
}

// A table of the document takes another unit id; one of that id gives way.
void MoveTable(OrvCartella& document, int from, int to) {
    // A missing source table leaves the document as it is. The copy is taken before
    // `DeleteUnit(from)` because `table` points into the unit about to be deleted. Deleting `to`
    // first makes sure one table holds that id afterwards.
    ODTabDati* table = document.GetTable(from);
    if (!table) return;
    // The whole table, its save flags included, or the file would lose it.
    std::unique_ptr<ODTabDati> moved = table->CopyAs(&document, to);
    document.DeleteUnit(to);
    document.DeleteUnit(from);
    document.AddUnit(std::move(moved));
}

// The amounts of a 4.00 transaction in the decimals the program shows them
// with (the file's for the basic amount, the currency's for the amount in
// currency); a transaction whose two amounts read alike was one in the
// basic currency.
void RoundTransactionCurrencies(RowRecord& row, const AmountFormat& basicFormat,
                                const AmountFormat& currencyFormat, const CStringW& baseCurrency) {
    // This is one scratch value shared by both calls of `rewrite`.
    AmountDecimal amount;
    // An empty cell is left alone and returned empty. Any other text is parsed, reformatted with
    // the format's decimals and rounding type, written back and returned, so the two rounded texts
    // can be compared below.
    auto rewrite = [&](int column, const AmountFormat& format) {
        CStringW text = row.CellText(column);
        if (!text.HasText()) return text;
        text.ToDecimal(amount);
        text.SetDecimal(amount, format.decimals, format.roundingType, true);
        row.SetCellText(column, text);
        return text;
    };
    const CStringW basic = rewrite(kTxAmount, basicFormat);
    const CStringW inCurrency = rewrite(kTxCurrencyAmount, currencyFormat);
    // The comparison uses the rounded texts, and an existing currency is never overwritten. For
    // example, "12.50" in both amount columns with an empty currency cell gets the base currency.
    if (basic.HasText() && inCurrency.HasText() && basic == inCurrency && !row.CellText(kTxCurrency).HasText())
        row.SetCellText(kTxCurrency, baseCurrency);
}

// The columns a 4.00 file lacks, in the current kind's layout: each taken
// from the template (hidden) and placed in the views of some tables.
class LayoutMover {
public:
    // A null source makes every `Take` fail, so each placement and update becomes a no-op.
    explicit LayoutMover(const ODTabDati* source) : source_(source) {}

    // Copies the template's base column and always hides it. It returns false when the template
    // lacks the column number.
    bool Take(int number, ColumnRecord& out) const {
        const ColumnRecord* column = source_ ? source_->GetBaseColumns().FindColumn(number) : nullptr;
        if (!column) return false;
        out = *column;
        out.Visible = false;
        return true;
    }
    // If the template lacks the column, no table is touched. Otherwise the column goes after
    // `after` in all views of each table.
    void InsertAfter(const std::vector<ODTabDati*>& tables, int number, int after) const {
        ColumnRecord column;
        if (!Take(number, column)) return;
        for (ODTabDati* table : tables) table->GetViews().InsertColumnAfterInAll(column, after);
    }
    // Replaces the column in all views of each listed table, using the hidden template copy.
    void Update(const std::vector<ODTabDati*>& tables, int number) const {
        ColumnRecord column;
        if (!Take(number, column)) return;
        for (ODTabDati* table : tables) table->GetViews().UpdateColumnInAll(column, true);
    }
    // Updated where the table has it, else placed after the column given.
    void UpdateOrInsertAfter(const std::vector<ODTabDati*>& tables, int number, int after) const {
        // The choice is made per table from that table's own base columns, so one list can mix
        // tables that have the column with tables that lack it.
        for (ODTabDati* table : tables) {
            if (table->GetBaseColumns().HasColumn(number))
                Update({table}, number);
            else
                InsertAfter({table}, number, after);
        }
    }

private:
    // This is a borrowed pointer, which may be null. The template table must outlive the mover.
    const ODTabDati* source_;
};

// Only the named view is changed; the other views keep their visibility.
void ShowInView(ODTabDati& table, int viewNumber, std::initializer_list<int> columns) {
    for (const int column : columns) table.GetViews().SetColumnVisibleInView(viewNumber, column, true);
}

// The tables of a 4.00 file in the layouts of the current kind (the template
// is a new file of it). False without both transactions tables.
bool ConvertTableLayouts400(ContBase& logic, OrvCartella& document, const OrvCartella& model) {
    // This is the only false return. Every other table below is optional and is skipped when
    // absent.
    ODTabDati* transactionsTable = document.GetTable(ContBase::kTransactionsId);
    const ODTabDati* modelTransactions = model.GetTable(ContBase::kTransactionsId);
    if (!transactionsTable || !modelTransactions) return false;
    const AccountingProperties& properties = logic.GetProperties();
    // Amounts are rounded only for a double entry with several currencies. The basic amount uses
    // the file's format and the currency amount uses the kind's currency format.
    const bool currencies = logic.IsDoubleEntry() && properties.multiCurrency;
    // Both row lists are cleaned the same way.
    for (RigaList* rows : {&transactionsTable->GetRows(), &transactionsTable->GetSecondRows()})
        ForEachRow(*rows, [&](RowRecord& row) {
            // Cells of the debit and credit columns, their second account columns, and 1023 are
            // dropped from every row.
            for (const int column : {kTxDebit, kTxDebitAccount2, kTxCredit, kTxCreditAccount2, kTxRemovedColumn})
                row.RemoveColumn(column);
            CStringW date = row.CellText(kTxDate);
            // The unsigned cast matches `GetLength`. A 10-character date keeps its first 8
            // characters, while an 8-character one is left untouched.
            if (date.GetLength() > unsigned(kDateLength)) {
                date.Truncate(kDateLength);
                row.SetCellText(kTxDate, date);
            }
            if (currencies)
                RoundTransactionCurrencies(row, document.GetBaseData().amountFormat,
                                           properties.currencyFormat, properties.baseCurrency);
        });

    // Either of these may be null. Each use below checks for that first.
    ODTabDati* vatReport = document.GetTable(ContBase::kVatReportId);
    ODTabDati* accountCard = document.GetTable(ContBase::kAccountCardId);
    // Only a cash book drops columns 1360 and 1361 from every view of the transactions and VAT
    // report tables.
    if (logic.IsCashBook()) {
        for (ODTabDati* table : {transactionsTable, vatReport})
            if (table) {
                table->GetViews().RemoveColumnFromAll(1360);
                table->GetViews().RemoveColumnFromAll(1361);
            }
        // Code 12 is the lower limit: today's amounts may be negative.
        for (const int column : {1351, 1352})
            transactionsTable->GetViews().SetColumnAttributeInAll(column, 12, CStringW());
    }

    // All the `lacks` flags are taken from the file's columns before any view is changed below.
    const ColonnaList& base = transactionsTable->GetBaseColumns();
    const bool lacks1015 = !base.HasColumn(1015);
    const bool lacks1019 = !base.HasColumn(1019);
    const bool lacks1052 = !base.HasColumn(kTxDebitAccount2);
    const bool lacks1025 = !base.HasColumn(1025);
    ODTabDati* accountsTable = document.GetTable(ContBase::kAccountsId);
    // This is false when there is no accounts table, which skips the 1033/1034 step.
    const bool lacks1034 = accountsTable && !accountsTable->GetBaseColumns().HasColumn(1034);

    // The transactions table comes first, followed by whichever of the account card and VAT report
    // tables exist.
    std::vector<ODTabDati*> transactionLike{transactionsTable};
    for (ODTabDati* table : {accountCard, vatReport})
        if (table) transactionLike.push_back(table);
    const LayoutMover fromTransactions(modelTransactions);
    // Debit goes after column 0 and credit after debit, each updated where already present. Each
    // second account column then follows its own amount column, and view 13 shows debit, debit
    // account 2 and credit.
    if (lacks1052) {
        fromTransactions.UpdateOrInsertAfter(transactionLike, kTxDebit, 0);
        fromTransactions.UpdateOrInsertAfter(transactionLike, kTxCredit, kTxDebit);
        fromTransactions.InsertAfter(transactionLike, kTxDebitAccount2, kTxDebit);
        fromTransactions.InsertAfter(transactionLike, kTxCreditAccount2, kTxCredit);
        ShowInView(*transactionsTable, 13, {kTxDebit, kTxDebitAccount2, kTxCredit});
    }
    // Each column goes after the one placed just before it, giving the order 1025, 1015, 1016,
    // 1017, 1018 in every view.
    if (lacks1015) {
        fromTransactions.InsertAfter(transactionLike, 1015, 1025);
        fromTransactions.InsertAfter(transactionLike, 1016, 1015);
        fromTransactions.InsertAfter(transactionLike, 1017, 1016);
        fromTransactions.InsertAfter(transactionLike, 1018, 1017);
    }
    // This places 1019 after 1011, then 1024 after 1019.
    if (lacks1019) {
        fromTransactions.InsertAfter(transactionLike, 1019, 1011);
        fromTransactions.InsertAfter(transactionLike, 1024, 1019);
    }
    // Column 1142 is placed only when both the VAT report and the account card exist.
    if (vatReport && accountCard) fromTransactions.InsertAfter(transactionLike, 1142, 1113);
    // Column 1047 leaves the views of every transaction-like table, but leaves the rows of the
    // transactions table only. Then 1027 goes after 1019, 1026 after 1012, and 1025 after 1022.
    if (lacks1025) {
        fromTransactions.Update({transactionsTable}, kTxCredit);
        fromTransactions.Update({transactionsTable}, kTxCreditAccount2);
        for (ODTabDati* table : transactionLike) table->GetViews().RemoveColumnFromAll(1047);
        transactionsTable->GetRows().RemoveColumnFromAll(1047);
        transactionsTable->GetSecondRows().RemoveColumnFromAll(1047);
        fromTransactions.Update(transactionLike, 1022);
        fromTransactions.InsertAfter(transactionLike, 1027, 1019);
        fromTransactions.InsertAfter(transactionLike, 1026, 1012);
        fromTransactions.InsertAfter(transactionLike, 1025, 1022);
    }

    // Whether a VAT codes table exists decides whether accounts column 1042 is placed and shown in
    // view 18.
    ODTabDati* vatCodesTable = document.GetTable(ContBase::kVatCodesId);
    if (accountsTable) {
        // A template without an accounts table gives a mover that changes nothing.
        const LayoutMover fromAccounts(model.GetTable(ContBase::kAccountsId));
        if (lacks1034) {
            fromAccounts.Update({accountsTable}, 1033);
            fromAccounts.InsertAfter({accountsTable}, 1034, 1032);
            ShowInView(*accountsTable, 15, {1033, 1034});
        }
        // These three columns are refreshed from the template whether or not 1034 was missing.
        for (const int column : {1013, 1041, 1040}) fromAccounts.Update({accountsTable}, column);
        if (vatCodesTable) {
            fromAccounts.InsertAfter({accountsTable}, 1042, 1012);
            ShowInView(*accountsTable, 18, {1042});
        }
    }
    // The template's views replace the VAT codes views wholesale.
    if (vatCodesTable)
        if (const ODTabDati* modelVat = model.GetTable(ContBase::kVatCodesId)) vatCodesTable->SetViews(modelVat->GetViews());
    return true;
}

// A 4.00 double entry with a fixed second currency is one with several
// currencies today: the rate becomes the first row of its exchange rates.
void ConvertSecondCurrency400(ContBase& logic, OrvCartella& document, const OrvCartella& model) {
    // Only group 100 with kind 140 or 150 is converted. Kind 140 becomes (100, 120, 100) and kind
    // 150 becomes (100, 130, 100).
    const FileTypeTriple type = document.GetFileType();
    if (type.GetGroup() != 100 || (type.GetKind() != 140 && type.GetKind() != 150)) return;
    // The type changes even when the return below skips the exchange-rate step.
    document.GetBaseData().fileType = FileTypeTriple(100, type.GetKind() == 140 ? 120 : 130, 100);
    const ODTabDati* modelRates = model.GetTable(ContBase::kExchangeRatesId);
    // Without rates in the template, or when its action is not a ContDoppia, the properties keep
    // the second-currency values.
    if (!modelRates || !dynamic_cast<ContDoppia*>(model.GetAction())) return;
    AccountingProperties& properties = logic.GetProperties();
    // The whole table: a file keeps it only with the template's save flags.
    std::unique_ptr<ODTabDati> rates = modelRates->CopyAs(&document, ContBase::kExchangeRatesId);
    // The template's rows are cleared, so the new table holds only the row built below.
    rates->GetRows().Clear();
    RowRecord first;
    // The rate goes into both the rate and fixed columns, with the fixed flag "1" and the second
    // currency's decimals.
    first.SetCellText(kRateBaseCurrency, properties.baseCurrency);
    first.SetCellText(kRateCurrency, properties.currency2);
    first.SetCellText(kRateMultiplier, properties.currency2Multiplier);
    first.SetCellText(kRateRate, properties.currency2Rate);
    first.SetCellText(kRateFixed, properties.currency2Rate);
    first.SetCellText(kRateIsFixed, CStringW(u"1"));
    CStringW decimals;
    decimals.SetInt(properties.currency2Format.decimals, true);
    first.SetCellText(kRateDecimals, decimals);
    rates->GetRows().InsertAt(0, first, true);
    // Any exchange-rates table already in the document is replaced.
    document.DeleteUnit(ContBase::kExchangeRatesId);
    document.AddUnit(std::move(rates));
    // The values are cleared only after they are stored in the new row, and then saved. From here
    // on the rate lives only in the table.
    properties.currency2Multiplier = CStringW();
    properties.currency2Rate = CStringW();
    properties.currency2Format = AmountFormat();
    logic.SaveKindSettings();
}

} // namespace

// Returns null without a document. The last argument is true when the properties are not set to
// simple accounting.
std::unique_ptr<ODTabDati> ContBase::CreateAccountsTable() const {
    OrvCartella* document = GetDocument();
    if (!document) return nullptr;
    if (IsDoubleEntry()) return DoubleEntrySchemas::CreateAccountsTable(document, MakeSchemaOptions());
    return CashBookSchemas::CreateAccountTable(document, MakeSchemaOptions(), kAccountsId,
                                               !properties.simpleAccounting);
}

// A double entry uses its own column list. Otherwise the negation of simple accounting is passed
// as both cash-book flags.
void ContBase::GetStandardTransactionColumns(ColonnaList& out) const {
    const SchemaOptions options = MakeSchemaOptions();
    if (IsDoubleEntry()) {
        DoubleEntrySchemas::BuildTransactionsColumns(options, out);
        return;
    }
    const bool cashBook = !properties.simpleAccounting;
    CashBookSchemas::BuildTransactionColumns(options, cashBook, cashBook, properties.withCurrency2, out);
}

void ContBase::RenumberOldColumnIds(ContCampo*) {
    OrvCartella* document = GetDocument();
    if (!document) return;
    // The same renumbering is applied to each of the three tables that exists.
    for (const int id : {kTransactionsId, kAccountCardId, kVatReportId}) {
        ODTabDati* table = document->GetTable(id);
        if (!table) continue;
        RenameColumns(*table, {{1013, 1050}, {1014, 1051}, {1048, 1052}, {1049, 1053}, {1025, 1100}});
        RenameRange(*table, 1026, 1035, 1111);
        RenameRange(*table, 1036, 1046, 1130);
    }
    // The accounts table is renumbered only for double entry: 1350..1359 become 1050..1059, and
    // 1370..1372 become 1070..1072.
    if (ODTabDati* accountsTable = document->GetTable(kAccountsId); accountsTable && IsDoubleEntry()) {
        RenameRange(*accountsTable, 1350, 1359, 1050);
        RenameColumns(*accountsTable, {{1370, 1070}, {1371, 1071}, {1372, 1072}});
    }
}

// Returns false only when there is no document or transactions table.
bool ContBase::ConvertOldTransactions300() {
    OrvCartella* document = GetDocument();
    ODTabDati* table = document ? document->GetTable(kTransactionsId) : nullptr;
    if (!table) return false;
    // The two account columns of the current layout go at the end of every
    // view, as the kind's standard list shows them.
    ColonnaList standard;
    GetStandardTransactionColumns(standard);
    ColonnaList added;
    // Each column is removed from all views before being appended, so no view ends up with it
    // twice. Columns missing from the standard list are skipped.
    for (const int number : {kTxDebit, kTxDebitAccount2})
        if (const ColumnRecord* column = standard.FindColumn(number)) {
            table->GetViews().RemoveColumnFromAll(number);
            added.InsertColumn(*column, -1);
        }
    table->GetViews().AppendColumnsToAll(added);
    // Cells of all four debit/credit columns are dropped from both row lists.
    for (RigaList* rows : {&table->GetRows(), &table->GetSecondRows()})
        ForEachRow(*rows, [](RowRecord& row) {
            for (const int column : {kTxDebit, kTxDebitAccount2, kTxCredit, kTxCreditAccount2})
                row.RemoveColumn(column);
        });
    // Exchange-rate rows are converted only for double entry, which also drops column 1019.
    if (IsDoubleEntry()) ConvertExchangeRateRows(*document, true);
    return true;
}

void ContBase::ConvertOldSettings(int version, const ContCampo* bags, OrvCartella& old,
                                  const RigaList* oldParams) {
    OrvCartella* document = GetDocument();
    if (!document) return;
    // The result of `GetText` is ignored, so the value is returned as `GetText` left it.
    auto text = [](const ContCampo& bag, int key) {
        CStringW value;
        bag.GetText(key, value);
        return value;
    };
    // For 3.00, both currency formats take the old file's amount decimals and the period comes
    // from `bags[0]`. The currency keys are read only for double entry.
    if (version == kOld300) {
        const int decimals = old.GetBaseData().amountFormat.decimals;
        properties.currencyFormat.decimals = decimals;
        properties.currency2Format.decimals = decimals;
        properties.openingDate = text(bags[0], kBagPeriodStart);
        properties.closingDate = text(bags[0], kBagPeriodEnd);
        if (IsDoubleEntry()) {
            properties.baseCurrency = text(bags[0], kBagBaseCurrency);
            properties.exchangeProfitAccount = text(bags[0], kBagProfitAccount);
            properties.exchangeLossAccount = text(bags[0], kBagLossAccount);
        }
    } else if (version == kOld400 && oldParams) {
        // The kind's own readers run on the old file's rows. Only the period,
        // the currencies and the previous year's file come over; everything
        // else of the kind starts as in a new file.
        const AccountingProperties fresh(properties);
        // Report margins, texts and variables are saved so that whatever `LoadKindSettings` writes
        // into them is undone below.
        const ContCampo margins(reportMargins), texts(reportTexts), variables(reportVariables);
        // The old rows serve as the settings source only for this one load, and the source is
        // reset to null right after.
        SetSettingsSource(oldParams);
        LoadKindSettings();
        SetSettingsSource(nullptr);
        // Everything read is kept here. The properties then go back to the fresh snapshot, and
        // only the fields listed below are copied over.
        const AccountingProperties read(properties);
        properties = fresh;
        reportMargins = margins;
        reportTexts = texts;
        reportVariables = variables;
        properties.openingDate = read.openingDate;
        properties.closingDate = read.closingDate;
        properties.dateRequired = read.dateRequired;
        properties.baseCurrency = read.baseCurrency;
        properties.currency2 = read.currency2;
        properties.currencyFormat = read.currencyFormat;
        properties.currency2Format = read.currency2Format;
        properties.exchangeProfitAccount = read.exchangeProfitAccount;
        properties.exchangeLossAccount = read.exchangeLossAccount;
        properties.currency2Multiplier = read.currency2Multiplier;
        properties.currency2Rate = read.currency2Rate;
        properties.rateValidFromBaseCurrency = read.rateValidFromBaseCurrency;
        properties.previousYearFile = read.previousYearFile;
        // A file without a currency's decimals gets the file's: none at all
        // would cut the cents off every amount in that currency.
        const int fileDecimals = document->GetBaseData().amountFormat.decimals;
        // For each of the two keys, a parameter that is missing or empty sets that format's
        // decimals to the file's.
        for (const auto& [key, format] :
             {std::pair{u"DecimaliImportiDivisa", &properties.currencyFormat},
              std::pair{u"DecimaliImportiDivisa2", &properties.currency2Format}}) {
            CStringW stored;
            if (!oldParams->GetParamValue(stored, CStringW(AccountingProperties::kKey1), CStringW(u"DIVISA"),
                                          CStringW(key)) ||
                !stored.HasText())
                format->decimals = fileDecimals;
        }
        // Account card and VAT report options restart from their defaults.
        properties.accountCardOptions = SchedaConto_Parametri();
        properties.vatReportOptions = RiassuntoIva_Parametri();
        const ODTabDati* accountsTable = document->GetTable(kAccountsId);
        // This is set only on the 4.00 route: more than 200 account rows (201 or more) makes it
        // true.
        largeFile_ = accountsTable && accountsTable->GetRows().GetCount() > kLargeFileRows;
    }
    // This reads `bags[2]` to `bags[4]` for either version, so a double-entry conversion needs at
    // least five bags.
    if (IsDoubleEntry()) {
        reportMargins = bags[2];
        reportTexts = bags[3];
        reportVariables = bags[4];
        reportMargins.SetText(kMarginsVersionKey, CStringW(u"400"));
    }
    // A cash book gets VAT options when the old transactions have the VAT columns. Only 4.00
    // applies the VAT report marker here.
    if (ContCassa* cash = AsContCassa()) {
        if (AnyRowHasVat(old.GetTable(kTransactionsId))) cash->SetVatOptionsForVat();
        if (version == kOld400) ApplyVatReportMarker(*document);
    }
}

// Does nothing outside the cash-book family. Any version other than 3.00 takes the last branch.
void ContBase::ConvertOldTables(int version) {
    OrvCartella* document = GetDocument();
    if (!document || !IsCashBookFamily()) return;
    if (version == kOld300) {
        ODTabDati* transactionsTable = document->GetTable(kTransactionsId);
        if (IsSimpleAccounting() && transactionsTable && document->GetTable(kAccountsId) &&
            document->GetTable(kCategoriesId)) {
            // All four cells are read before `RemoveColumnRange` clears 1350..1355. For example,
            // with b empty and c "20", 1357 gets "20" and the value from 1350 is made negative
            // into 1351. With b "10" and c "20", 1357 gets "10" and 1350 gets "20".
            ForEachRow(transactionsTable->GetRows(), [](RowRecord& row) {
                CStringW a = row.CellText(1350);
                const CStringW b = row.CellText(1351);
                const CStringW c = row.CellText(1352);
                CStringW d = row.CellText(1353);
                CStringW e = b;
                if (!b.HasText() && c.HasText()) {
                    e = c;
                    a.MakeNegative();
                } else if (b.HasText() && c.HasText()) {
                    d = c;
                }
                row.RemoveColumnRange(1350, 1355);
                row.SetCellText(1351, a);
                row.SetCellText(1350, d);
                row.SetCellText(1357, e);
            });
        }
        // In a 3.00 file, only a cash book moves its accounts table to the categories id.
        if (IsCashBook()) MoveTable(*document, kAccountsId, kCategoriesId);
        ApplyVatReportMarker(*document);
        return;
    }
    // The old accounts table becomes the categories table, and a freshly built accounts table
    // takes its id.
    MoveTable(*document, kAccountsId, kCategoriesId);
    document->AddUnit(CreateAccountsTable());
    ApplyVatReportMarker(*document);
}

// A double entry converts currency rows and amount decimals, while a cash book reformats amount
// columns. Currency header names are applied in both cases.
void ContBase::FinishOldConversion300() {
    if (ContDoppia* doubleEntry = AsContDoppia()) {
        doubleEntry->ConvertCurrencyRows();
        doubleEntry->SetAmountDecimals();
    } else if (ContCassa* cash = AsContCassa()) {
        cash->ReformatAmountColumns();
    }
    ApplyCurrencyNamesToHeaders(nullptr);
}

bool ContBase::ConvertOldLayouts400(OrvCartella& model) {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    // Table texts are updated from the template first. When the template's action is not a
    // ContBase, this is all that happens, and the result is true.
    UpdateTableTextsFrom(*document, model);
    if (!dynamic_cast<ContBase*>(model.GetAction())) return true;
    // These are unit id and display order pairs; ids absent from the document are skipped.
    static constexpr std::pair<int, int> kOrders[] = {{100, 1}, {101, 2}, {103, 3}, {150, 5},
                                                      {110, 6}, {105, 7}, {120, 8}, {111, 9}};
    for (const auto& [id, order] : kOrders)
        if (ODTabDati* table = document->GetTable(id)) table->SetDisplayOrder(order);
    // When the layouts fail, the second-currency step is not run.
    if (!ConvertTableLayouts400(*this, *document, model)) return false;
    ConvertSecondCurrency400(*this, *document, model);
    return true;
}

// Acts only when bag key 2000 holds "DICHIVA" and the action is a ContCassa. Column 1350 is then
// renamed 1351 in both row lists.
void ApplyVatReportMarker(OrvCartella& document) {
    CStringW marker;
    if (!document.GetDocumentBag().GetText(2000, marker) || marker != CStringW(u"DICHIVA")) return;
    if (!dynamic_cast<ContCassa*>(document.GetAction())) return;
    ODTabDati* table = document.GetTable(ContBase::kTransactionsId);
    if (!table) return;
    table->GetRows().RenameColumn(1350, 1351);
    table->GetSecondRows().RenameColumn(1350, 1351);
}

// Rows for which `HasAnyColumn` is false for currency, fixed and rate are skipped.
void ConvertExchangeRateRows(OrvCartella& document, bool doubleEntry) {
    ODTabDati* rates = document.GetTable(ContBase::kExchangeRatesId);
    if (!rates) return;
    ForEachRow(rates->GetRows(), [&](RowRecord& row) {
        if (!row.HasAnyColumn(kRateCurrency, kRateFixed, kRateRate)) return;
        CStringW multiplier = row.CellText(kRateMultiplier);
        AmountDecimal value;
        // An empty or zero multiplier becomes "-1". Any other value flips its sign, so calling
        // this twice on the same rows would flip the multiplier back.
        if (!multiplier.HasText() || value.SetText(multiplier).IsZero()) {
            row.SetCellText(kRateMultiplier, CStringW(u"-1"));
        } else {
            multiplier.ToggleSign();
            row.SetCellText(kRateMultiplier, multiplier);
        }
        if (doubleEntry) row.RemoveColumn(kRateOldColumn);
    });
}
