/*
 * Checks the table schemas built for double-entry accounting files. It covers the column XML names
 * in order, per-table settings, which views exist and which columns each view shows, print
 * orientation, value limits, widths and decimals, and the period text. SchemaOptions switches VAT,
 * multiple currencies and address columns, so most tests compare a plain build with a full one.
 * The helpers walk columns and views by index until the list returns null, and collect XML names,
 * visible column numbers or view numbers in stored order.
 */
#include "accounting/AccountingSchemas.h"
#include "accounting/DoubleEntrySchemas.h"
#include "accounting/PeriodText.h"

#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/FieldTypeInfo.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

std::string U8(const CStringW& text) {
    return TextToUtf8(text);
}

// Sets only the three switches; the decimal counts keep their defaults unless a test overrides
// them.
SchemaOptions Options(bool vat, bool mc, bool address) {
    SchemaOptions options;
    options.hasVat = vat;
    options.multiCurrency = mc;
    options.withAddress = address;
    return options;
}

// kPlain turns VAT, currencies and addresses off, and kFull turns all three on.
const SchemaOptions kPlain = Options(false, false, false);
const SchemaOptions kFull = Options(true, true, true);

// The loop stops at the first index for which ColumnAt returns null, so a list is read from 0 up
// to its first gap.
Names XmlNames(const ColonnaList& list) {
    Names out;
    for (int i = 0; const ColumnRecord* column = list.ColumnAt(i); ++i)
        out.push_back(U8(column->GetXmlName()));
    return out;
}

// Keeps column numbers rather than names, and only the visible ones, in list order, because tests
// compare that order too.
std::vector<int> VisibleColumns(const ColonnaList& list) {
    std::vector<int> out;
    for (int i = 0; const ColumnRecord* column = list.ColumnAt(i); ++i)
        if (column->Visible) out.push_back(column->Number);
    return out;
}

// View numbers come back in stored order, not sorted. The expected lists depend on this, for
// example 18 before 16.
std::vector<int> ViewNumbers(const ODTabDati& table) {
    std::vector<int> out;
    for (int i = 0; const ColonnaList* view = table.GetViews().ViewAt(i); ++i)
        out.push_back(view->GetViewNumber());
    return out;
}

// A missing view fails the test and returns a static empty list, so the caller still gets a
// reference to use.
const ColonnaList& View(const ODTabDati& table, int number) {
    const ColonnaList* view = table.GetViews().FindView(number);
    EXPECT_NE(view, nullptr) << "view " << number;
    static const ColonnaList empty;
    return view ? *view : empty;
}

// Concatenates the parts in the order given and keeps duplicates, so the result matches the
// table's column sequence exactly.
Names Join(std::initializer_list<Names> parts) {
    Names out;
    for (const Names& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The following blocks are the shared runs of columns. The cases join them in the order each table
// lays them out.
const Names kSystem = {"Index", "SysCod"};
const Names kTransactionBase = {"Date",    "DateDocument", "DateValue",   "Doc",  "DocProtocol",
                                "DocLink", "DocOriginal",  "Description", "Notes"};
const Names kDebitCredit = {"AccountDebit", "AccountDebitDes", "AccountCredit", "AccountCreditDes"};
const Names kCurrency = {"AmountCurrency", "ExchangeCurrency", "ExchangeRate", "ExchangeMultiplier"};
// Fourteen VAT columns that appear only when the VAT switch is on.
const Names kVat = {"VatCode",
                    "VatExtraInfo",
                    "VatRate",
                    "VatRateEffective",
                    "VatPercentCC",
                    "VatCommissionCC",
                    "VatTaxable",
                    "VatAmount",
                    "VatAccount",
                    "VatAccountDes",
                    "VatPercentNonDeductible",
                    "VatNonDeductible",
                    "VatPosted",
                    "VatNumber"};
// The trailing run of cost centre, due date and lock columns that ends every transaction-like
// table.
const Names kTail = {
    "Cc1",         "Cc1Des",     "Cc2",        "Cc2Des",          "Cc3",     "Cc3Des", "DateExpiration",
    "DatePayment", "LockNumber", "LockAmount", "LockProgressive", "LockLine"};
// Added to the accounts table only when addresses are on; it repeats the name Notes from the
// transaction block.
const Names kAddress = {
    "Salutation",   "Name",        "Company",    "Address1",    "Address2",        "Address3", "Zip",
    "Town",         "Province",    "Country",    "Phone",       "MobilePhone",     "Fax",      "Email",
    "Www",          "DateOfBirth", "DateNotify", "CreditLimit", "RecurringAmount", "BankName", "BankAccount",
    "BankClearing", "Code",        "Notes"};
// Columns the account card puts right after the transaction base and before debit and credit.
const Names kCardPlain = {"ContraAccount", "ContraAccountDes", "Debit", "Credit", "Balance"};
// Card currency columns, present only when multiple currencies are on.
const Names kCardCurrency = {"DebitCurrency",  "CreditCurrency",  "BalanceCurrency",
                             "DebitCurrency2", "CreditCurrency2", "BalanceCurrency2"};

// The XML names are part of the file and export formats: any change here breaks old files.
TEST(Schemas, XmlNamesOfEveryTableInColumnOrder) {
    // The label picks the builder, and the options decide which blocks the builder includes.
    struct Case {
        const char* table;
        SchemaOptions options;
        Names expected;
    };
    const Names amount = {"Amount"};
    // Full accounts insert VatCode and GrVat after Description, add currency columns, and end with
    // the address block. Full transactions place currency columns before Amount and VAT columns
    // after it. The VAT-only report omits the currency block.
    const Case cases[] = {
        {"Accounts plain", kPlain,
         Join({kSystem,
               {"Group",
                "Account",
                "Description",
                "VatNumber",
                "FiscalNumber",
                "BClass",
                "Gr",
                "Gr1",
                "Gr2",
                "Opening",
                "Debit",
                "Credit",
                "Balance",
                "Budget",
                "BudgetDifference",
                "Prior",
                "PriorDifference",
                "PeriodBegin",
                "PeriodDebit",
                "PeriodCredit",
                "PeriodTotal",
                "PeriodEnd"}})},
        {"Accounts full", kFull,
         Join({kSystem,
               {"Group",
                "Account",
                "Description",
                "VatCode",
                "GrVat",
                "VatNumber",
                "FiscalNumber",
                "BClass",
                "Gr",
                "Gr1",
                "Gr2",
                "Currency",
                "OpeningCurrency",
                "Opening",
                "Debit",
                "Credit",
                "BalanceCurrency",
                "Balance",
                "BalanceCalculated",
                "ExchangeDifference",
                "OpeningCurrency2",
                "DebitCurrency2",
                "CreditCurrency2",
                "BalanceCurrency2",
                "BalanceCalculatedCurrency2",
                "Budget",
                "BudgetDifference",
                "Prior",
                "PriorDifference",
                "PeriodBegin",
                "PeriodDebit",
                "PeriodCredit",
                "PeriodTotal",
                "PeriodEnd"},
               kAddress})},
        {"Transactions plain", kPlain, Join({kSystem, kTransactionBase, kDebitCredit, amount, kTail})},
        {"Transactions full", kFull,
         Join({kSystem, kTransactionBase, kDebitCredit, kCurrency, amount, kVat, kTail})},
        {"Totals", kFull,
         Join({kSystem,
               {"Group", "GroupAccounts", "Description", "Gr", "Opening", "Balance", "ReportTotalsOnly",
                "ReportKeepRows", "ReportWithMovements"}})},
        {"AccountCard plain", kPlain,
         Join({kSystem, kTransactionBase, kCardPlain, kDebitCredit, amount, kTail})},
        {"AccountCard full", kFull,
         Join({kSystem, kTransactionBase, kCardPlain, kCardCurrency, kDebitCredit, kCurrency, amount, kVat,
               kTail})},
        {"ExchangeRates", kFull,
         Join({kSystem,
               {"Date", "CurrencyReference", "Currency", "Description", "IsFixed", "Rounding", "Multiplier",
                "Rate", "RateOpening", "RateMin", "RateMax", "DecimalPoints", "Country"}})},
        {"VatCodes", kFull,
         Join({kSystem,
               {"Group", "VatCode", "Description", "Gr", "Gr1", "Gr2", "IsDue", "AmountType", "VatRate",
                "VatRateOnGross", "VatAccount", "RoundMin", "NoWarning"}})},
        {"VatReport vat", Options(true, false, false),
         Join({kSystem,
               kTransactionBase,
               kDebitCredit,
               amount,
               kVat,
               kTail,
               {"Group", "Gr", "VatRecoverable", "VatDue", "VatBalance"}})},
        {"VatReport full", kFull,
         Join({kSystem,
               kTransactionBase,
               kDebitCredit,
               kCurrency,
               amount,
               kVat,
               kTail,
               {"Group", "Gr", "VatRecoverable", "VatDue", "VatBalance", "VatTaxableCurrency2",
                "VatRecoverableCurrency2", "VatDueCurrency2", "VatBalanceCurrency2"}})},
    };
    // Labels are matched by prefix or exact name. AccountCard does not start with Accounts, so
    // only one builder fires per label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string name = c.table;
        std::unique_ptr<ODTabDati> table;
        if (name.starts_with("Accounts")) table = DoubleEntrySchemas::CreateAccountsTable(nullptr, c.options);
        if (name.starts_with("Transactions"))
            table = DoubleEntrySchemas::CreateTransactionsTable(nullptr, c.options);
        if (name == "Totals") table = DoubleEntrySchemas::CreateTotalsTable(nullptr, c.options);
        if (name.starts_with("AccountCard"))
            table = DoubleEntrySchemas::CreateAccountCardTable(nullptr, c.options);
        if (name == "ExchangeRates") table = DoubleEntrySchemas::CreateExchangeRatesTable(nullptr, c.options);
        if (name == "VatCodes") table = AccountingSchemas::CreateVatCodesTable(nullptr, c.options);
        // The VAT report is built in two steps: the column list is filled first, then passed to
        // the table builder.
        if (name.starts_with("VatReport")) {
            ColonnaList base;
            DoubleEntrySchemas::BuildVatReportColumns(c.options, base);
            table = AccountingSchemas::CreateVatReportTable(nullptr, c.options, base);
        }
        // Stops the whole test if a label matched no builder, since the remaining checks would
        // have nothing to read.
        ASSERT_NE(table, nullptr);
        // Both the base column list and every view must hold the same names, in the same order.
        EXPECT_EQ(XmlNames(table->GetBaseColumns()), c.expected);
        // Every view holds every column, in the same order.
        for (int i = 0; const ColonnaList* view = table->GetViews().ViewAt(i); ++i)
            EXPECT_EQ(XmlNames(*view), c.expected) << "view " << view->GetViewNumber();
    }
}

TEST(Schemas, TableSettings) {
    struct Case {
        std::unique_ptr<ODTabDati> table;
        int unit;
        const char* xmlName;
        int key;
        int lines;
        bool saveRows;
        bool shown;
        int order;
        int rows;
    };
    // The report table needs its base columns before it can be built, so they are filled ahead of
    // the case array.
    ColonnaList reportBase;
    DoubleEntrySchemas::BuildVatReportColumns(kFull, reportBase);
    // Each case owns its table through a unique_ptr, so the array cannot be copied and the loop
    // reads it by reference.
    Case cases[] = {
        {DoubleEntrySchemas::CreateAccountsTable(nullptr, kFull), 100, "Accounts", 1011, 2, true, true, 1, 1},
        {DoubleEntrySchemas::CreateTransactionsTable(nullptr, kFull), 103, "Transactions", 0, 1, true, true,
         3, 1},
        {DoubleEntrySchemas::CreateTotalsTable(nullptr, kFull), 150, "Totals", 1010, 2, true, true, 5, 12},
        {AccountingSchemas::CreateVatCodesTable(nullptr, kFull), 110, "VatCodes", 1011, 2, true, true, 6, 1},
        {DoubleEntrySchemas::CreateExchangeRatesTable(nullptr, kFull), 105, "ExchangeRates", 1010, 2, true,
         true, 7, 1},
        {DoubleEntrySchemas::CreateAccountCardTable(nullptr, kFull), 120, "AccountCard", 0, 2, false, false,
         8, 0},
        {AccountingSchemas::CreateVatReportTable(nullptr, kFull, reportBase), 111, "VatReport", 0, 2, false,
         false, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xmlName);
        EXPECT_EQ(c.table->GetUnitId(), c.unit);
        EXPECT_EQ(U8(c.table->GetXmlName()), c.xmlName);
        EXPECT_EQ(c.table->GetKeyColumn(), c.key);
        EXPECT_EQ(c.table->GetViews().GetLinesPerRow(), c.lines);
        EXPECT_EQ(c.table->GetSaveRows(), c.saveRows);
        // Every table counts as saved, even those whose rows are not saved; the saveRows value is
        // checked separately.
        EXPECT_TRUE(c.table->IsSaved());
        EXPECT_EQ(c.table->IsShown(), c.shown);
        EXPECT_EQ(c.table->GetDisplayOrder(), c.order);
        // Totals starts with 12 rows, the account card and VAT report with none, and the other
        // tables with one.
        EXPECT_EQ(c.table->GetRowCount(), c.rows);
        // Every new table starts on view 1 and unmodified.
        EXPECT_EQ(c.table->GetViews().GetCurrentViewNumber(), 1);
        EXPECT_FALSE(c.table->IsModified());
    }
    // The account card, at index 5, reports 103 as its derived unit, the same number as the
    // transactions table.
    EXPECT_EQ(cases[5].table->GetDerived(), 103);
    // Without foreign currencies the account card has one line per row.
    EXPECT_EQ(DoubleEntrySchemas::CreateAccountCardTable(nullptr, kPlain)->GetViews().GetLinesPerRow(), 1);
}

TEST(Schemas, AccountsViews) {
    auto plain = DoubleEntrySchemas::CreateAccountsTable(nullptr, kPlain);
    // The full build adds views 17 and 19 after 12, and 21 at the end. The remaining views keep
    // the plain order.
    EXPECT_EQ(ViewNumbers(*plain), (std::vector<int>{1, 12, 13, 14, 15, 18, 16}));
    auto full = DoubleEntrySchemas::CreateAccountsTable(nullptr, kFull);
    EXPECT_EQ(ViewNumbers(*full), (std::vector<int>{1, 12, 17, 19, 13, 14, 15, 18, 16, 21}));

    struct Case {
        int view;
        std::vector<int> shown;
        bool landscape;
    };
    // Visible columns are compared in list order, so in view 12 the column 1025 must come after
    // 1027.
    const Case cases[] = {
        {12, {1011, 1012, 1024, 1026, 1027, 1025}, false},
        {17, {1011, 1012, 1050, 1052, 1025, 1053, 1054}, true},
        {19, {1011, 1012, 1055, 1056, 1057, 1058, 1059}, true},
        {13, {1011, 1012, 1025, 1035, 1036}, false},
        {14, {1011, 1012, 1025, 1037, 1038}, false},
        {15, {1011, 1012, 1030, 1031, 1032, 1034, 1033}, false},
        {18, {1011, 1012, 1042, 1017, 1040, 1041}, false},
        {16, {1011, 1012, 1025}, false},
        {21,
         {1011, 1012, 1100, 1101, 1102, 1104, 1105, 1107, 1108, 1109, 1110,
          1111, 1113, 1112, 1114, 1115, 1124, 1126, 1130, 1131, 1132, 1123},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const ColonnaList& view = View(*full, c.view);
        EXPECT_EQ(VisibleColumns(view), c.shown);
        EXPECT_EQ(view.PrintSetup().Landscape, c.landscape);
        // Every view built here must report itself as a system view.
        EXPECT_TRUE(view.IsSystemView());
    }
    // View 1 prints in landscape only in the full build.
    EXPECT_TRUE(View(*full, 1).PrintSetup().Landscape);
    EXPECT_FALSE(View(*plain, 1).PrintSetup().Landscape);
    EXPECT_EQ(U8(View(*full, 19).GetXmlName()), "Currency2");

    // Without VAT the Other view has no VAT columns to show.
    EXPECT_EQ(VisibleColumns(View(*plain, 18)), (std::vector<int>{1011, 1012, 1040, 1041}));
    // Widths are set per view: this print view widens 1012 to 900 while the base column stays at
    // 600.
    const ColonnaList& print = View(*plain, 16);
    EXPECT_EQ(print.FindColumn(1012)->Width, 900);
    EXPECT_EQ(print.FindColumn(1025)->Width, 320);
    EXPECT_EQ(plain->GetBaseColumns().FindColumn(1012)->Width, 600);
}

TEST(Schemas, TransactionAndCardViews) {
    auto plain = DoubleEntrySchemas::CreateTransactionsTable(nullptr, kPlain);
    // VAT and currencies add view 14 right after view 1.
    EXPECT_EQ(ViewNumbers(*plain), (std::vector<int>{1, 15, 12, 13}));
    auto full = DoubleEntrySchemas::CreateTransactionsTable(nullptr, kFull);
    EXPECT_EQ(ViewNumbers(*full), (std::vector<int>{1, 14, 15, 12, 13}));

    const std::vector<int> base = VisibleColumns(View(*full, 1));
    // The main VAT columns show in the base view of a VAT file.
    for (int column : {1111, 1112, 1116, 1117})
        EXPECT_NE(std::find(base.begin(), base.end(), column), base.end());
    // Column 1020 is hidden in the base view; view 15 is where it shows.
    EXPECT_EQ(std::find(base.begin(), base.end(), 1020), base.end());
    // The cost-centre view adds its codes to what the base view shows.
    const std::vector<int> got = VisibleColumns(View(*full, 15));
    // View 15 equals the base view plus exactly three columns, 1020 to 1022.
    EXPECT_EQ(got.size(), base.size() + 3);
    for (int column : {1020, 1021, 1022})
        EXPECT_NE(std::find(got.begin(), got.end(), column), got.end());
    // View 14 prints in landscape, shows 1126 and hides 1142.
    EXPECT_TRUE(View(*full, 14).PrintSetup().Landscape);
    EXPECT_TRUE(View(*full, 14).FindColumn(1126)->Visible);
    EXPECT_FALSE(View(*full, 14).FindColumn(1142)->Visible);

    auto card = DoubleEntrySchemas::CreateAccountCardTable(nullptr, kFull);
    EXPECT_EQ(ViewNumbers(*card), (std::vector<int>{1, 16, 17, 18, 14, 15, 12}));
    const ColonnaList& cardBase = View(*card, 1);
    // These columns exist in the card's base view but are hidden.
    for (int column : {1350, 1351, 1352, 1370, 1371, 1372})
        EXPECT_FALSE(cardBase.FindColumn(column)->Visible);
    // View 18 hides these card columns and shows 1378 to 1380 instead.
    const ColonnaList& currency2 = View(*card, 18);
    for (int column : {1370, 1360, 1361, 1362, 1375, 1376, 1377})
        EXPECT_FALSE(currency2.FindColumn(column)->Visible);
    for (int column : {1378, 1379, 1380})
        EXPECT_TRUE(currency2.FindColumn(column)->Visible);
    // View 14 of the card shows 1119 but not 1115.
    EXPECT_TRUE(View(*card, 14).FindColumn(1119)->Visible);
    EXPECT_FALSE(View(*card, 14).FindColumn(1115)->Visible);
}

TEST(Schemas, VatReportHasFiveViewsOrSixWithCurrencies) {
    // The same checks run without and with currencies. Only the view list changes: view 16 is
    // added with currencies.
    for (const bool mc : {false, true}) {
        SCOPED_TRACE(mc);
        const SchemaOptions options = Options(true, mc, false);
        ColonnaList base;
        DoubleEntrySchemas::BuildVatReportColumns(options, base);
        auto table = AccountingSchemas::CreateVatReportTable(nullptr, options, base);
        EXPECT_EQ(ViewNumbers(*table),
                  mc ? (std::vector<int>{1, 15, 12, 13, 14, 16}) : (std::vector<int>{1, 15, 12, 13, 14}));
        // View 15 hides the group and account columns, and 1111 and 1112, which the base view
        // shows.
        const ColonnaList& totals = View(*table, 15);
        for (int column : {1010, 1011, 1111, 1112})
            EXPECT_FALSE(totals.FindColumn(column)->Visible);
        for (int column : {1111, 1100, 1112, 1132, 1133, 1134})
            EXPECT_TRUE(View(*table, 1).FindColumn(column)->Visible) << column;
    }
}

// The totals table refuses sorting and comes pre-filled with twelve bold rows.
TEST(Schemas, TotalsHoldsItsTwelveBoldRows) {
    auto totals = DoubleEntrySchemas::CreateTotalsTable(nullptr, kPlain);
    EXPECT_TRUE(totals->IsSortRefused());
    struct Expected {
        const char* group;
        const char* groupAccounts;
        const char* description;
        const char* gr;
    };
    // The 01, 02 and 00 rows have no GroupAccounts entry. Only the first six rows carry a Gr.
    const Expected expected[] = {
        {"1", "1", "Total Assets", "01"},
        {"2", "2", "Total Liabilities", "01"},
        {"01", "", "Net Profit(+) Loss(-) from Balance Sheet", "00"},
        {"3", "3", "Total Expenses", "02"},
        {"4", "4", "Total Revenue", "02"},
        {"02", "", "Loss(+)  Profit(-) from Profit & Loss Statement", "00"},
        {"00", "", "Difference should be = 0 (or empty)", ""},
        {"5", "5", "Total off balance sheet: Assets", ""},
        {"6", "6", "Total off balance sheet: Liabilities", ""},
        {"7", "", "Total class 7", ""},
        {"8", "", "Total class 8", ""},
        {"9", "", "Total class 9", ""},
    };
    ASSERT_EQ(totals->GetRowCount(), 12);
    // Cells are read by column number. Column 1019 holds 1 on every row, and each row must be
    // bold.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const RowRecord* row = totals->GetRows().RowAt(i);
        ASSERT_NE(row, nullptr);
        CStringW text;
        row->GetCellText(1010, text);
        EXPECT_EQ(U8(text), expected[i].group);
        row->GetCellText(1350, text);
        EXPECT_EQ(U8(text), expected[i].groupAccounts);
        row->GetCellText(1012, text);
        EXPECT_EQ(U8(text), expected[i].description);
        row->GetCellText(1014, text);
        EXPECT_EQ(U8(text), expected[i].gr);
        row->GetCellText(1019, text);
        EXPECT_EQ(U8(text), "1");
        EXPECT_TRUE(IsFontStyleBold(row->GetStyle()));
    }
    // Found starts at -1, so a lookup that fails to set it cannot pass as row 0.
    int found = -1;
    EXPECT_TRUE(totals->HasKeyIndex());
    // A key lookup of 02 in column 1010 finds row 5, the sixth entry in the expected list.
    EXPECT_TRUE(totals->FindRowByKey(1010, CStringW(u"02"), found));
    EXPECT_EQ(found, 5);
    // View 12 shows exactly four more columns than the base view.
    EXPECT_EQ(VisibleColumns(View(*totals, 12)).size(), VisibleColumns(View(*totals, 1)).size() + 4);
    // Column 1018 is not a system column, while the key column 1010 is.
    EXPECT_FALSE(totals->GetBaseColumns().FindColumn(1018)->System);
    EXPECT_TRUE(totals->GetBaseColumns().FindColumn(1010)->System);
}

// Values typed into the columns meet the limits their types carry.
TEST(Schemas, ColumnLimitsRefuseOutOfRangeValues) {
    auto transactions = DoubleEntrySchemas::CreateTransactionsTable(nullptr, kFull);
    auto accounts = DoubleEntrySchemas::CreateAccountsTable(nullptr, kFull);
    auto vatCodes = AccountingSchemas::CreateVatCodesTable(nullptr, kFull);
    struct Case {
        const ODTabDati* table;
        int column;
        const char16_t* value;
        int code;
    };
    // Limits are inclusive: 1116 accepts 100 and refuses 101. Column 1018 of the VAT codes accepts
    // 2 and refuses 3 and -1. Columns 1352, 1371 and 1372 refuse negative values.
    const Case cases[] = {
        {transactions.get(), 1352, u"-1", kValidBelowMinimum},
        {transactions.get(), 1371, u"-0.5", kValidBelowMinimum},
        {transactions.get(), 1372, u"-2", kValidBelowMinimum},
        {transactions.get(), 1352, u"10", kValidOk},
        {transactions.get(), 1116, u"101", kValidAboveMaximum},
        {transactions.get(), 1116, u"100", kValidOk},
        {vatCodes.get(), 1018, u"3", kValidAboveMaximum},
        {vatCodes.get(), 1018, u"-1", kValidBelowMinimum},
        {vatCodes.get(), 1018, u"2", kValidOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        FieldTypeInfo type;
        // GetColumnType fills the type for the column number. A missing column stops the test
        // before Validate runs.
        ASSERT_TRUE(c.table->GetColumnType(c.column, type));
        CStringW text(c.value);
        EXPECT_EQ(type.Validate(text), c.code) << U8(CStringW(c.value));
    }
    // The BClass column allows one upper-case character, and the account column is upper case too.
    FieldTypeInfo bclass;
    ASSERT_TRUE(accounts->GetColumnType(1013, bclass));
    EXPECT_EQ(bclass.MaxLength, 1);
    EXPECT_TRUE(bclass.UpperCase);
    FieldTypeInfo account;
    ASSERT_TRUE(accounts->GetColumnType(1011, account));
    EXPECT_TRUE(account.UpperCase);
}

TEST(Schemas, WidthsAndDecimalsFollowTheFile) {
    struct Case {
        bool vat;
        int amountDecimals;
        int currencyDecimals;
        int description;
        int roundMin;
    };
    // Without VAT the description is wider (850 instead of 600). In each case column 1021 gets the
    // larger of the two decimal counts: 2 and 4 give 4, 2 and 0 give 2, 3 and 2 give 3.
    const Case cases[] = {{true, 2, 4, 600, 4}, {false, 2, 0, 850, 2}, {true, 3, 2, 600, 3}};
    for (const Case& c : cases) {
        // Each case has different currency decimals, so that value alone names the case in a
        // failure.
        SCOPED_TRACE(c.currencyDecimals);
        SchemaOptions options = Options(c.vat, true, false);
        options.amountDecimals = c.amountDecimals;
        options.currencyDecimals = c.currencyDecimals;
        auto transactions = DoubleEntrySchemas::CreateTransactionsTable(nullptr, options);
        EXPECT_EQ(transactions->GetBaseColumns().FindColumn(1012)->Width, c.description);
        // Amount decimals go to column 1352 and currency decimals to 1371, independently of each
        // other.
        EXPECT_EQ(transactions->GetBaseColumns().FindColumn(1352)->Type.Decimals, c.amountDecimals);
        EXPECT_EQ(transactions->GetBaseColumns().FindColumn(1371)->Type.Decimals, c.currencyDecimals);
        auto vatCodes = AccountingSchemas::CreateVatCodesTable(nullptr, options);
        EXPECT_EQ(vatCodes->GetBaseColumns().FindColumn(1021)->Type.Decimals, c.roundMin);
    }
}

TEST(Schemas, ExchangeRateColumnsWithAndWithoutDate) {
    ColonnaList history;
    // With the date switch on, 1019 is visible and 1015 is not built.
    AccountingSchemas::BuildExchangeRateColumns(kPlain, true, history);
    EXPECT_TRUE(history.FindColumn(1019)->Visible);
    EXPECT_FALSE(history.HasColumn(1015));
    ColonnaList rates;
    // Without it, 1019 stays in the list but hidden, and 1015 is added.
    AccountingSchemas::BuildExchangeRateColumns(kPlain, false, rates);
    EXPECT_FALSE(rates.FindColumn(1019)->Visible);
    ASSERT_TRUE(rates.HasColumn(1015));
    // The display format shows six decimals while the type keeps twelve, so the shown precision
    // and the stored precision differ.
    EXPECT_EQ(U8(rates.FindColumn(1014)->GetFormat()), "0.000000");
    EXPECT_EQ(rates.FindColumn(1014)->Type.Decimals, 12);

    auto table = DoubleEntrySchemas::CreateExchangeRatesTable(nullptr, kPlain);
    // The exchange rates table has views 1 and 12, and view 12 shows the five columns listed
    // below.
    EXPECT_EQ(ViewNumbers(*table), (std::vector<int>{1, 12}));
    for (int column : {1020, 1016, 1017, 1019, 1022})
        EXPECT_TRUE(View(*table, 12).FindColumn(column)->Visible);
}

TEST(PeriodText, DatesInShortFormatOrEllipsis) {
    CStringW begin(u"20240101");
    CStringW end(u"20241231");
    // The expected texts are built with the same short date pattern the code under test is
    // expected to use.
    ASSERT_TRUE(begin.FormatDate(GetShortDatePattern(false)));
    ASSERT_TRUE(end.FormatDate(GetShortDatePattern(false)));
    // If formatting left the raw text unchanged, the expectations could pass without any
    // formatting happening.
    ASSERT_NE(U8(begin), "20240101");

    struct Case {
        const char16_t* begin;
        const char16_t* end;
        std::string expected;
    };
    // Begin and end are joined by a backslash, and an empty or unreadable side becomes an
    // ellipsis.
    const Case cases[] = {
        {u"20240101", u"20241231", U8(begin) + "\\" + U8(end)},
        {u"", u"20241231", "...\\" + U8(end)},
        {u"20240101", u"", U8(begin) + "\\..."},
        {u"", u"", "...\\..."},
        // An unreadable date is an open end, never an empty or garbled text.
        {u"2024x", u"20241231", "...\\" + U8(end)},
    };
    for (const Case& c : cases) {
        // The output starts as old text, and no expected string contains it, so any text carried
        // over from before would fail.
        CStringW out(u"old");
        EXPECT_EQ(U8(FormatPeriodText(out, CStringW(c.begin), CStringW(c.end))), c.expected);
    }
}

} // namespace
