/*
 * Checks how the accounting option records read command parameters, save to and load from a
 * ContCampo key bag at a key base, and round-trip through a parameter row. It also checks how
 * DatiSelezionaPeriodo answers date bounds, derives its dates from a table and writes to unit
 * properties. It checks how AccountSelectionList fills, sorts and marks chosen rows. Each record
 * is filled by hand or from a command parsed by Command, then stored and read back. Each test then
 * compares field by field what came back. Stored keys are also compared to fixed key numbers, so
 * moving a key breaks these tests.
 */
#include "accounting/AccountSelectionList.h"
#include "accounting/AccountingProperties.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/DatiSelezionaPeriodo.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "accounting/SchedaConto_Parametri.h"

#include "services/CmdExecute_param.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/ParamRowKeys.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// "T" and the key: a text that tells where it was stored.
CStringW KeyText(int key) {
    // The number is formatted by SetInt, and the text is "T" followed by the digits, e.g. 14 gives
    // "T14", as the shifted-base check later expects.
    CStringW number;
    number.SetInt(key, true);
    return CStringW(u"T") + number;
}

// Each UTF-16 code unit is cast to one char, so the comparisons in this file hold only for the
// ASCII texts they use.
std::string U8(const CStringW& text) {
    std::string out;
    for (unsigned i = 0; i < text.GetLength(); ++i)
        out += char(text.GetAt(i));
    return out;
}

// The named values of a command as the command language parses it.
NamedValues Command(const char16_t* text) {
    // The command goes through the same command-string parser the program uses, so each
    // ReadCommandParameters call receives named values in their parsed form, e.g. with dashes
    // already taken out of the dates.
    CmdExecute_param request;
    request.ReadCommandString(text);
    return request.values;
}

} // namespace

// Option letters switch single flags: an upper-case letter sets one and the lower-case letter
// clears it. Text and sort values are copied as given.
TEST(OptionRecords, VatReportReadsItsCommandParameters) {
    struct Case {
        const char16_t* command;
        std::array<bool, RiassuntoIva_Parametri::kFlagCount> flags;
        const char* text;
        const char* sort;
    };
    // In the third case E, F, G and H set flags 4 to 7 and d clears flag 3, so of the defaults
    // only flags 0 and 1 stay on.
    const Case cases[] = {
        // Defaults: A, C, D on.
        {u"cmd=acc_vatreport", {true, true, false, true, false, false, false, false}, "", ""},
        // a clears option 1, B sets option 3, c clears option 2.
        {u"cmd=acc_vatreport vat_op=aBc", {false, false, true, true, false, false, false, false}, "", ""},
        {u"cmd=acc_vatreport vat_op=EFGHd vat_text=V8 vat_sort=1112",
         {true, true, false, false, true, true, true, true},
         "V8",
         "1112"},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the command, so a broken case can be told apart from the
        // others in the loop.
        SCOPED_TRACE(U8(CStringW(c.command)));
        RiassuntoIva_Parametri options;
        options.ReadCommandParameters(Command(c.command));
        for (int i = 0; i < RiassuntoIva_Parametri::kFlagCount; ++i)
            EXPECT_EQ(options.flags[size_t(i)], c.flags[size_t(i)]) << "flag " << i;
        EXPECT_EQ(U8(options.codeOrGroup), c.text);
        EXPECT_EQ(U8(options.sortColumn), c.sort);
        // None of these commands has a period_* key, so the period record keeps its off state.
        EXPECT_FALSE(options.period.periodOn);
    }
}

TEST(OptionRecords, AccountCardReadsItsCommandParameters) {
    SchedaConto_Parametri defaults;
    defaults.ReadCommandParameters(Command(u"cmd=acc_accountcard"));
    EXPECT_FALSE(defaults.includeWithoutTransactions);
    EXPECT_TRUE(defaults.oneAccountPerPage);
    EXPECT_TRUE(defaults.repeatColumnHeaders);
    EXPECT_EQ(defaults.linesBeforeEndOfPage, 3);
    EXPECT_FALSE(defaults.currentAccount.HasText());

    // By the expectations, A sets includeWithoutTransactions and b and c clear the two page
    // options. cmd_p1 becomes the current account and cmd_p2=0 sets the line count to 0.
    // period_begin switches the period on and is stored without dashes.
    SchedaConto_Parametri options;
    options.ReadCommandParameters(
        Command(u"cmd=acc_accountcard cmd_op=Abc cmd_p1=1020 cmd_p2=0 period_begin=2024-04-01"));
    EXPECT_TRUE(options.includeWithoutTransactions);
    EXPECT_FALSE(options.oneAccountPerPage);
    EXPECT_FALSE(options.repeatColumnHeaders);
    EXPECT_EQ(U8(options.currentAccount), "1020");
    EXPECT_EQ(options.linesBeforeEndOfPage, 0);
    EXPECT_TRUE(options.period.periodOn);
    EXPECT_EQ(U8(options.period.begin), "20240401");

    // An empty cmd_p2 keeps the default of 3 rather than being read as 0. Only an explicit number
    // changes it.
    SchedaConto_Parametri emptyLines;
    emptyLines.ReadCommandParameters(Command(u"cmd=acc_accountcard cmd_p2="));
    EXPECT_EQ(emptyLines.linesBeforeEndOfPage, 3);
}

// The table name must match exactly, case included: "accounts" in lower case gives 0, the same as
// giving no name at all.
TEST(OptionRecords, BalanceByPeriodTakesTheTableByExactName) {
    struct Case {
        const char16_t* command;
        int table;
    };
    const Case cases[] = {
        {u"cmd=acc_balanceperiod cmd_p1=Accounts", 100},
        {u"cmd=acc_balanceperiod cmd_p1=Categories", 101},
        {u"cmd=acc_balanceperiod cmd_p1=accounts", 0},
        {u"cmd=acc_balanceperiod", 0},
    };
    for (const Case& c : cases) {
        ContiPerPeriodo_Parametri options;
        options.ReadCommandParameters(Command(c.command));
        EXPECT_EQ(options.tableId, c.table) << U8(CStringW(c.command));
    }
    // The period keys are read alongside the table name, so period_end alone switches the period
    // on and sets its end.
    ContiPerPeriodo_Parametri withPeriod;
    withPeriod.ReadCommandParameters(Command(u"cmd=acc_balanceperiod period_end=2024-06-30"));
    EXPECT_TRUE(withPeriod.period.periodOn);
    EXPECT_EQ(U8(withPeriod.period.end), "20240630");
}

// Every case starts from "old-begin"/"old-end" and a chosen periodOn, so the expected values show
// which fields a command overwrote and which it left alone.
TEST(OptionRecords, PeriodCommandParameters) {
    struct Case {
        const char16_t* command;
        bool startOn;
        bool on;
        const char* begin;
        const char* end;
    };
    // A single date switches the period on and keeps the other old date. period_all=1 alone
    // switches it off and keeps both dates, but any date given with it wins. Two empty dates
    // switch it off and empty both. A command with no period keys changes nothing.
    const Case cases[] = {
        {u"cmd=x period_begin=2024-03-01", false, true, "20240301", "old-end"},
        {u"cmd=x period_begin=2024-03-01 period_end=2024-03-31", false, true, "20240301", "20240331"},
        {u"cmd=x period_all=1", true, false, "old-begin", "old-end"},
        // Dates given win over period_all.
        {u"cmd=x period_all=1 period_end=2024-12-31", false, true, "old-begin", "20241231"},
        // Both given empty: the period goes off.
        {u"cmd=x period_begin= period_end=", true, false, "", ""},
        {u"cmd=x", true, true, "old-begin", "old-end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(CStringW(c.command)));
        DatiSelezionaPeriodo period;
        period.periodOn = c.startOn;
        period.begin = u"old-begin";
        period.end = u"old-end";
        period.ReadCommandParameters(Command(c.command));
        EXPECT_EQ(period.periodOn, c.on);
        EXPECT_EQ(U8(period.begin), c.begin);
        EXPECT_EQ(U8(period.end), c.end);
    }
}

// Three records of different kinds are saved into one bag at bases 0, 3300 and 4400. The test then
// checks that each key lands at base plus a fixed offset and that each record loads back from its
// own base.
TEST(OptionRecords, SaveAndLoadRoundTripAtTheirKeyBases) {
    RiassuntoIva_Parametri vat;
    vat.SetStartPage(2);
    vat.flags = {false, true, true, false, true, false, true, true};
    vat.codeOrGroup = u"G1";
    vat.sortColumn = u"1112";
    vat.period.periodOn = true;
    vat.period.begin = u"20240101";
    vat.period.end = u"20240331";
    vat.period.dateColumn = 1011;
    vat.period.SetStartPage(1);

    SchedaConto_Parametri card;
    card.currentAccount = u"1000";
    card.includeWithoutTransactions = true;
    card.oneAccountPerPage = false;
    card.linesBeforeEndOfPage = 5;
    card.alphabeticOrder = true;
    card.cardHasTransactions = true;
    card.period.end = u"20241231";

    ContiPerPeriodo_Parametri balances;
    balances.tableId = 101;
    balances.period.periodOn = true;

    // Records 1100 apart share one bag without touching each other.
    ContCampo bag;
    vat.Save(bag, 0);
    card.Save(bag, 3300);
    balances.Save(bag, 4400);
    // Key base+1 holds the record's start page and key base+1101 holds the period's start page.
    EXPECT_TRUE(bag.TextEquals(1, u"2"));
    EXPECT_TRUE(bag.TextEquals(1101, u"1"));
    EXPECT_TRUE(bag.TextEquals(1007, u"1")); // grouping scheme
    EXPECT_FALSE(bag.HasAnyKey(1005, 1005, 1005));
    EXPECT_TRUE(bag.TextEquals(1008, u"G1"));
    // The period's own fields sit 1100 above the record's base: begin at 1120, and dateColumn 1011
    // at 1123.
    EXPECT_TRUE(bag.TextEquals(1100 + 20, u"20240101"));
    EXPECT_TRUE(bag.TextEquals(1100 + 22, u"1"));
    EXPECT_TRUE(bag.TextEquals(1100 + 23, u"1011"));
    // The card's keys are shifted by its base of 3300: currentAccount at 4308 and the line count
    // at 4304. The balances record's tableId is at 5401.
    EXPECT_TRUE(bag.TextEquals(3300 + 1008, u"1000"));
    EXPECT_TRUE(bag.TextEquals(3300 + 1004, u"5"));
    EXPECT_TRUE(bag.TextEquals(4400 + 1001, u"101"));

    RiassuntoIva_Parametri vat2;
    vat2.Load(bag, 0);
    EXPECT_EQ(vat2.GetStartPage(), 2);
    EXPECT_EQ(vat2.flags, vat.flags);
    EXPECT_EQ(U8(vat2.codeOrGroup), "G1");
    // sortColumn is read from commands but has no key in Save, so a loaded record always has it
    // empty.
    EXPECT_FALSE(vat2.sortColumn.HasText()); // never stored
    EXPECT_TRUE(vat2.period.Equals(vat.period));
    EXPECT_EQ(vat2.period.GetStartPage(), 1);

    SchedaConto_Parametri card2;
    card2.Load(bag, 3300);
    EXPECT_EQ(U8(card2.currentAccount), "1000");
    EXPECT_TRUE(card2.includeWithoutTransactions);
    EXPECT_FALSE(card2.oneAccountPerPage);
    // repeatColumnHeaders was left at its constructor default of true on the saved card, so true
    // here shows it was stored and read back.
    EXPECT_TRUE(card2.repeatColumnHeaders);
    EXPECT_EQ(card2.linesBeforeEndOfPage, 5);
    EXPECT_TRUE(card2.alphabeticOrder);
    EXPECT_FALSE(card2.cardHasTransactions); // never stored
    EXPECT_TRUE(card2.period.Equals(card.period));

    ContiPerPeriodo_Parametri balances2;
    balances2.Load(bag, 4400);
    EXPECT_EQ(balances2.tableId, 101);
    EXPECT_TRUE(balances2.period.Equals(balances.period));

    // Absent keys give empty values, not the constructor's defaults.
    SchedaConto_Parametri fromEmpty;
    // Load sets every field from the bag even when the key is missing. So oneAccountPerPage turns
    // false and the line count turns 0, not the defaults of true and 3 seen in the first test.
    fromEmpty.Load(ContCampo(), 0);
    EXPECT_FALSE(fromEmpty.oneAccountPerPage);
    EXPECT_EQ(fromEmpty.linesBeforeEndOfPage, 0);
    EXPECT_EQ(fromEmpty.period.dateColumn, 0);
}

// The options array is indexed 0 to kOptionCount-1, and OptionKey maps each index to its bag key.
// Defaults are checked by key: only keys 20 to 23, 26, 32, 33 and 36 are on.
TEST(OptionRecords, BalanceSheetOptionsAtTheirKeys) {
    using R = ReportBilancioOpzioni;
    // Defaults: every section but the off-balance ones, loss in liabilities,
    // accounts with transactions, percentages and account currency.
    const R defaults;
    for (int i = 0; i < R::kOptionCount; ++i) {
        const int key = R::OptionKey(i);
        EXPECT_EQ(defaults.options[size_t(i)], key == 20 || key == 21 || key == 22 || key == 23 ||
                                                   key == 26 || key == 36 || key == 32 || key == 33)
            << key;
    }

    R options;
    options.SetStartPage(1);
    // Each text holds the name of its own key (e.g. "T14"), so a text saved under a wrong key
    // shows at once.
    for (int i = 0; i < R::kTextCount; ++i)
        options.texts[size_t(i)] = KeyText(R::TextKey(i));
    // Header row 3 is emptied and key 20 is on by default but cleared below. Together with the
    // values seeded at 12 and 20, this checks that Save removes keys whose text is empty or whose
    // option is off.
    options.texts[R::kHeaderRow3] = CStringW();
    options.options = {};
    options.options[R::kPriorYear] = true;
    options.options[R::kTwoClassesPerPage] = true;
    options.period.periodOn = true;
    options.period.begin = u"20240101";
    options.period.end = u"20240630";

    ContCampo bag;
    // These stale values must be gone after Save; if Save only wrote the non-empty keys they would
    // survive and load back as a text and an option.
    bag.SetText(12, u"stale");
    bag.SetText(20, u"1");
    options.Save(bag, 0);
    EXPECT_TRUE(bag.TextEquals(1, u"1"));
    // These are the keys of all texts but the emptied header row 3.
    for (int key : {10, 11, 13, 14, 15, 16, 17, 18, 19, 50})
        EXPECT_TRUE(bag.TextEquals(key, KeyText(key))) << key;
    // An empty text and an option that is off leave no key behind.
    EXPECT_FALSE(bag.HasAnyKey(12, 12, 12));
    EXPECT_FALSE(bag.HasAnyKey(20, 20, 20));
    // The two options switched on above are stored as "1" at keys 31 and 37.
    EXPECT_TRUE(bag.TextEquals(31, u"1"));
    EXPECT_TRUE(bag.TextEquals(37, u"1"));
    EXPECT_TRUE(bag.TextEquals(1100 + 20, u"20240101"));

    R loaded;
    loaded.Load(bag, 0);
    EXPECT_EQ(loaded.GetStartPage(), 1);
    EXPECT_EQ(loaded.texts, options.texts);
    EXPECT_EQ(loaded.options, options.options);
    EXPECT_TRUE(loaded.period.Equals(options.period));
    // With a period the prior year is not shown, though asked for.
    EXPECT_TRUE(loaded.IsPeriodSelected());
    EXPECT_FALSE(loaded.ShowsPriorYear());

    // At another key base the keys move along.
    ContCampo shifted;
    options.Save(shifted, 2000);
    EXPECT_TRUE(shifted.TextEquals(2014, u"T14"));
    EXPECT_TRUE(shifted.TextEquals(2031, u"1"));
    EXPECT_FALSE(shifted.HasAnyKey(14, 31, 1));
    R fromShifted;
    fromShifted.Load(shifted, 2000);
    EXPECT_EQ(fromShifted.texts, options.texts);
    EXPECT_EQ(fromShifted.options, options.options);
}

// SaveToParams writes the record as one row of the list, identified by the three given texts and
// an empty fourth. Each field becomes its own cell, e.g. the account at 1008, and the row's value
// column stays empty.
TEST(OptionRecords, StoredAsTheItemsOfTheirParameterRow) {
    SchedaConto_Parametri card;
    card.currentAccount = u"1000";
    RigaList params;
    ASSERT_TRUE(card.SaveToParams(&params, u"CONTADATIBASE", u"SCHEDACONTOTUTTE", CStringW()));
    ASSERT_EQ(params.GetCount(), 1);
    CStringW cell;
    params.GetCellText(0, 1008, cell);
    EXPECT_EQ(U8(cell), "1000");
    params.GetCellText(0, kParamValueColumn, cell);
    EXPECT_FALSE(cell.HasText());

    SchedaConto_Parametri loaded;
    // The "x" must be overwritten, showing LoadFromParams found the row by the same keys.
    // oneAccountPerPage comes back true because the saved card kept its default.
    loaded.currentAccount = u"x";
    EXPECT_TRUE(loaded.LoadFromParams(&params, u"CONTADATIBASE", u"SCHEDACONTOTUTTE", CStringW()));
    EXPECT_EQ(U8(loaded.currentAccount), "1000");
    EXPECT_TRUE(loaded.oneAccountPerPage);
}

// While periodOn is false the bounds are ignored: every date counts as inside, and no begin or
// period text is reported.
TEST(OptionRecords, PeriodBounds) {
    DatiSelezionaPeriodo period;
    period.begin = u"20240301";
    period.end = u"20240331";
    // Off: every date lies inside, no bound is reported.
    EXPECT_TRUE(period.Contains(u"20230101"));
    EXPECT_FALSE(period.IsBeforeBegin(u"20230101"));
    EXPECT_FALSE(period.GetPeriodBegin().HasText());
    EXPECT_FALSE(period.GetPeriodText().HasText());

    period.periodOn = true;
    struct Case {
        const char16_t* date;
        bool before, after;
    };
    // Both ends count as inside: 20240301 and 20240331 are in, while the day before the begin and
    // the day after the end are out.
    const Case cases[] = {{u"20240229", true, false},
                          {u"20240301", false, false},
                          {u"20240331", false, false},
                          {u"20240401", false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(period.IsBeforeBegin(c.date), c.before) << U8(CStringW(c.date));
        EXPECT_EQ(period.IsAfterEnd(c.date), c.after) << U8(CStringW(c.date));
        EXPECT_EQ(period.Contains(c.date), !c.before && !c.after) << U8(CStringW(c.date));
    }
    // An empty end leaves the period open to the future; the period text and the begin are still
    // reported.
    period.end = CStringW();
    EXPECT_TRUE(period.Contains(u"29991231"));
    EXPECT_TRUE(period.GetPeriodText().HasText());
    EXPECT_EQ(U8(period.GetPeriodBegin()), "20240301");

    // A frequency of 3 gives "3M"; 0 gives no text at all.
    period.frequency = 3;
    EXPECT_EQ(U8(period.GetFrequencyText()), "3M");
    period.frequency = 0;
    EXPECT_FALSE(period.GetFrequencyText().HasText());

    DatiSelezionaPeriodo other;
    other.CopyPeriodFrom(period);
    EXPECT_TRUE(other.Equals(period));
    // Changing only dateColumn makes the copies differ, so dateColumn is part of the comparison
    // Equals and NotEquals make.
    other.dateColumn = 0;
    EXPECT_TRUE(other.NotEquals(period));
    other.ClearPeriod();
    EXPECT_FALSE(other.periodOn || other.begin.HasText());
}

// InitFromTable takes the earliest and latest non-empty date in column 1010 and clips them to the
// opening and closing dates for the usable range. Here the dates give 20231215 to 20250105
// overall, and clipping gives 20240101 to 20241231.
TEST(OptionRecords, PeriodInitFromTableKeepsInsideTheAccountingPeriod) {
    NewFileDescriptor descriptor(100, 100, 100);
    AccountingProperties properties(descriptor);
    properties.openingDate = u"20240101";
    properties.closingDate = u"20241231";

    ODTabDati table(nullptr, 103);
    const char16_t* dates[] = {u"20240510", u"", u"20231215", u"20250105", u"20240101"};
    for (const char16_t* date : dates) {
        table.GetRows().Append(RowRecord(), true);
        table.GetRows().SetCellText(table.GetRowCount() - 1, 1010, date);
    }
    DatiSelezionaPeriodo period;
    period.InitFromTable(properties, &table);
    EXPECT_EQ(U8(period.firstDate), "20231215");
    EXPECT_EQ(U8(period.lastDate), "20250105");
    EXPECT_EQ(U8(period.usableFirstDate), "20240101");
    EXPECT_EQ(U8(period.usableLastDate), "20241231");

    // Both an empty table and no table at all leave every date empty.
    ODTabDati empty(nullptr, 103);
    period.InitFromTable(properties, &empty);
    EXPECT_FALSE(period.firstDate.HasText() || period.usableLastDate.HasText());
    period.InitFromTable(properties, nullptr);
    EXPECT_FALSE(period.usableFirstDate.HasText());
}

// The table has an empty code, a ":S1" code and a second "1000". Fill skips all three, so seven
// rows give four items.
TEST(OptionRecords, AccountSelectionFillSortAndChoose) {
    ODTabDati accounts(nullptr, 100);
    struct Row {
        const char16_t* code;
        const char16_t* description;
        const char16_t* bclass;
        const char16_t* currency;
    };
    const Row rows[] = {
        {u"1000", u"Cash", u"1", u"CHF"},  {u".100", u"Centre", u"", u""},   {u"", u"Group line", u"", u""},
        {u":S1", u"Segment", u"", u""},    {u"6000", u"Rent", u"3", u"CHF"}, {u"200", u"Bank", u"1", u"EUR"},
        {u"1000", u"Twice", u"1", u"CHF"},
    };
    for (const Row& r : rows) {
        RigaList& list = accounts.GetRows();
        list.Append(RowRecord(), true);
        const int i = list.GetCount() - 1;
        list.SetCellText(i, 1011, r.code);
        list.SetCellText(i, 1012, r.description);
        list.SetCellText(i, 1013, r.bclass);
        list.SetCellText(i, 1050, r.currency);
    }

    AccountSelectionList selection;
    EXPECT_FALSE(selection.Fill(nullptr, -1, -1, CStringW(), false));
    // With these arguments, "1000", "6000" and "200" come out chosen and ".100" does not. Codes
    // without a leading dot get a leading space in their sort text. The order text is "1." plus
    // the table row, e.g. row 5 for "200" gives "1.5".
    ASSERT_TRUE(selection.Fill(&accounts, 4, 5, u"1000", true));
    std::vector<std::string> codes, lines, sorts, orders, chosen;
    // Reads code, line, sort text, order and chosen mark from item keys 1, 3, 4, 5 and 6. The
    // vectors are cleared first, so each call reflects only the current state.
    auto collect = [&]() {
        codes.clear();
        lines.clear();
        sorts.clear();
        orders.clear();
        chosen.clear();
        for (int i = 0; i < selection.items.GetCount(); ++i) {
            ContCampo item;
            selection.items.GetAt(i, item);
            CStringW text;
            item.GetText(1, text);
            codes.push_back(U8(text));
            item.GetText(3, text);
            lines.push_back(U8(text));
            item.GetText(4, text);
            sorts.push_back(U8(text));
            item.GetText(5, text);
            orders.push_back(U8(text));
            item.GetText(6, text);
            chosen.push_back(U8(text));
        }
    };
    collect();
    EXPECT_EQ(codes, (std::vector<std::string>{"1000", ".100", "6000", "200"}));
    EXPECT_EQ(lines[0], "1000 \tCash");
    EXPECT_EQ(sorts, (std::vector<std::string>{" 1000", ".100", " 6000", " 200"}));
    EXPECT_EQ(orders, (std::vector<std::string>{"1.0", "1.1", "1.4", "1.5"}));
    EXPECT_EQ(chosen, (std::vector<std::string>{"1", "", "1", "1"}));

    // Sorted by code: ordinary accounts by number, cost centres last.
    selection.SortByCode();
    collect();
    EXPECT_EQ(codes, (std::vector<std::string>{"200", "1000", "6000", ".100"}));
    selection.SortByTableOrder();
    collect();
    EXPECT_EQ(codes, (std::vector<std::string>{"1000", ".100", "6000", "200"}));

    // ChooseRows(2) marks only ".100", ChooseRows(1) marks the other three again, and
    // ChooseRows(9) clears every mark.
    selection.ChooseRows(2);
    collect();
    EXPECT_EQ(chosen, (std::vector<std::string>{"", "1", "", ""}));
    selection.ChooseRows(1);
    collect();
    EXPECT_EQ(chosen, (std::vector<std::string>{"1", "", "1", "1"}));
    selection.ChooseRows(9);
    collect();
    EXPECT_EQ(chosen, (std::vector<std::string>{"", "", "", ""}));

    // Filters, and a second fill adds nothing twice.
    AccountSelectionList filtered;
    // "1000" is added before Fill and is the only account that passes both filters. So a count of
    // 1 shows the filters keep out "200" (EUR) and "6000" (class 3), and that Fill does not add
    // "1000" a second time.
    filtered.balanceSheetOnly = true;
    filtered.currencyFilter = u"CHF";
    filtered.AddItem(u"1000");
    filtered.Fill(&accounts, -1, -1, CStringW(), false);
    EXPECT_EQ(filtered.items.GetCount(), 1);
    AccountSelectionList profitAndLoss;
    profitAndLoss.profitAndLossOnly = true;
    profitAndLoss.Fill(&accounts, -1, -1, CStringW(), false);
    ASSERT_EQ(profitAndLoss.items.GetCount(), 1);
    EXPECT_EQ(U8(profitAndLoss.items.GetTextAt(0)), "6000");

    // Clear empties the items and resets the filters as well.
    filtered.Clear();
    EXPECT_EQ(filtered.items.GetCount(), 0);
    EXPECT_FALSE(filtered.balanceSheetOnly || filtered.currencyFilter.HasText());
}

// StoreInUnit writes unit properties 1 to 5: the period text field, begin, end, the frequency as
// text ("6M"), and the computed GetPeriodText.
TEST(OptionRecords, PeriodStoredInUnitProperties) {
    DatiSelezionaPeriodo period;
    period.periodOn = true;
    period.begin = u"20240101";
    period.end = u"20240630";
    period.periodText = u"H1";
    period.frequency = 6;
    ODTabDati unit(nullptr, 160);
    period.StoreInUnit(&unit);
    EXPECT_EQ(U8(unit.GetProperty(1)), "H1");
    EXPECT_EQ(U8(unit.GetProperty(2)), "20240101");
    EXPECT_EQ(U8(unit.GetProperty(3)), "20240630");
    EXPECT_EQ(U8(unit.GetProperty(4)), "6M");
    EXPECT_EQ(U8(unit.GetProperty(5)), U8(period.GetPeriodText()));
    EXPECT_TRUE(unit.GetProperty(5).HasText());
    period.StoreInUnit(nullptr); // no unit: nothing to do
}
