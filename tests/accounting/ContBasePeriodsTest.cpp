/*
 * Tests the period features of an accounting file: the header texts a period writes into the
 * period columns of Accounts, the clearing of period cells in Accounts and Categories, the Journal
 * table derived from Transactions for a period, and the list of date columns offered for choosing
 * one. The fixture creates a file with NewAccounting(100) and keeps its Accounts and Transactions
 * tables. HeaderTexts reads one column's header and attributes from the base list and from each
 * view. DerivedTables installs a document host for as long as it lives, so that BuildJournalTable
 * can create derived tables, and then puts the previous host back.
 */
#include "AccountingDocumentFixture.h"

#include "accounting/DatiSelezionaPeriodo.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DerivedTableHost.h"
#include "document/FieldTypeInfo.h"
#include "document/TipoVisteList.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kDate = 1010;
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kBalance = 1025;
// The five period columns; both the header test and the clearing test check exactly these.
constexpr std::array<int, 5> kPeriodColumns = {1030, 1031, 1032, 1033, 1034};

// The default date column, 1010, is kDate; the open-end journal case passes 0 instead.
DatiSelezionaPeriodo Period(const char16_t* begin, const char16_t* end, int dateColumn = 1010) {
    DatiSelezionaPeriodo period;
    period.periodOn = true;
    period.begin = begin;
    period.end = end;
    period.dateColumn = dateColumn;
    return period;
}

// Reformats a yyyymmdd text with the locale's full-year date format; the header test expects this
// text for the first and last period columns.
std::string FullYear(const char* date) {
    CStringW text = Utf8ToText(date);
    text.FormatLocaleDateFullYear();
    return TextToUtf8(text);
}

class ContBasePeriodsTest : public AccountingDocumentFixture {
protected:
    // A failed ASSERT here stops the test before its body runs, so the tests use logic, accounts
    // and transactions without checking them for null.
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(100);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        ASSERT_TRUE(accounts && transactions);
    }

    // Header 2 and the attributes 101-104 of a period column, in the base
    // list and in every view: {header2, 101, 102, 103, 104} per list.
    static std::vector<std::array<std::string, 5>> HeaderTexts(const ODTabDati* table, int column) {
        // The base list comes first, then the views by index until ViewAt returns null. A list
        // without the column is skipped, so the result can hold fewer entries than there are
        // lists.
        std::vector<const ColonnaList*> lists = {&table->GetBaseColumns()};
        for (int i = 0; table->GetViews().ViewAt(i); ++i)
            lists.push_back(table->GetViews().ViewAt(i));
        std::vector<std::array<std::string, 5>> out;
        for (const ColonnaList* list : lists) {
            const ColumnRecord* record = list->FindColumn(column);
            if (!record) continue;
            std::array<std::string, 5> texts;
            texts[0] = TextToUtf8(record->GetHeader2());
            // Attribute key k lands in slot k - 100, so 101 goes to texts[1] and 104 to texts[4];
            // slot 0 holds header 2.
            for (int key = 101; key <= 104; ++key) {
                CStringW value;
                record->GetAttribute(value, key);
                texts[key - 100] = TextToUtf8(value);
            }
            out.push_back(texts);
        }
        return out;
    }

    // One description per row, in row order. It is used both to compare journal contents and to
    // prove that Transactions keeps its order.
    std::vector<std::string> Descriptions(const ODTabDati* table) const {
        std::vector<std::string> out;
        for (int row = 0; row < table->GetRowCount(); ++row)
            out.push_back(Cell(table, row, kDescription));
        return out;
    }

    // The list of open documents refuses derived tables; the program's host makes them.
    struct DerivedTables {
        // host is declared before previous, so it is already constructed when the initialiser
        // passes its address to SetDocumentHost. The returned host is kept so the destructor can
        // reinstall it.
        DerivedTables() : previous(SetDocumentHost(&host)) {}
        ~DerivedTables() { SetDocumentHost(previous); }
        DerivedTableHost host;
        DocumentHost* previous;
    };

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
};

// With the period on, header 2 takes headers[i]: the begin date for 1030, the period text for 1031
// and 1032, and the end date for 1033 and 1034. Every list holds the name, both raw dates and "1M"
// for frequency 1.
TEST_F(ContBasePeriodsTest, PeriodHeadersFollowThePeriodAndStayEmptyWhenItIsOff) {
    DatiSelezionaPeriodo period = Period(u"20240201", u"20240229");
    period.periodText = u"February";
    period.frequency = 1;
    SetPeriodColumnHeaders(accounts, period);

    const std::string begin = FullYear("20240201");
    const std::string end = FullYear("20240229");
    const std::string range = TextToUtf8(period.GetPeriodText());
    // An empty formatted date or period text would compare equal to header cells that were never
    // written, so the loop below could pass without proving anything.
    ASSERT_NE(begin, "");
    ASSERT_NE(range, "");
    const std::array<std::string, 5> headers = {begin, range, range, end, end};
    for (size_t i = 0; i < kPeriodColumns.size(); ++i) {
        const auto lists = HeaderTexts(accounts, kPeriodColumns[i]);
        // At least two lists are required, so the views are checked as well as the base list.
        ASSERT_GE(lists.size(), 2u) << "base list and at least one view";
        for (const auto& texts : lists)
            EXPECT_EQ(texts,
                      (std::array<std::string, 5>{headers[i], "February", "20240201", "20240229", "1M"}))
                << kPeriodColumns[i];
    }

    // Off: nothing shows, even though the dates and the name are still kept.
    period.periodOn = false;
    SetPeriodColumnHeaders(accounts, period);
    for (int column : kPeriodColumns)
        for (const auto& texts : HeaderTexts(accounts, column))
            EXPECT_EQ(texts, (std::array<std::string, 5>{})) << column;

    // A null table must be accepted; the only check is that the call returns.
    SetPeriodColumnHeaders(nullptr, period);
}

// ClearPeriodColumns empties 1030 to 1034 in both tables. It keeps the account and balance cells,
// stores an empty period in property 2, marks Accounts modified and empties the period headers.
TEST_F(ContBasePeriodsTest, ClearingRemovesOnlyThePeriodCellsOfBothTables) {
    AddCategories(*logic);
    ODTabDati* categories = logic->GetCategories();
    ClearRows(accounts);
    for (ODTabDati* table : {accounts, categories}) {
        AddRow(table, {{kAccount, "1000"},
                       {kBalance, "5.00"},
                       {1030, "1.00"},
                       {1031, "2.00"},
                       {1032, "3.00"},
                       {1033, "4.00"},
                       {1034, "5.00"}});
        AddRow(table, {{kAccount, "2000"}});
        // Property 2 holds the period's begin; the journal test reads the same property back.
        table->SetProperty(2, u"20240201");
    }
    const DatiSelezionaPeriodo period = Period(u"20240201", u"20240229");
    SetPeriodColumnHeaders(accounts, period);
    // Reset here so that the IsModified check further down can only pass because of the clear.
    accounts->SetModified(false);

    logic->ClearPeriodColumns();

    for (ODTabDati* table : {accounts, categories}) {
        for (int column : kPeriodColumns)
            EXPECT_EQ(Cell(table, 0, column), "") << column;
        EXPECT_EQ(Cell(table, 0, kAccount), "1000");
        EXPECT_EQ(Cell(table, 0, kBalance), "5.00");
        EXPECT_EQ(Text(table->GetProperty(2)), "") << "an empty period is stored";
    }
    EXPECT_TRUE(accounts->IsModified());
    for (const auto& texts : HeaderTexts(accounts, 1030))
        EXPECT_EQ(texts, (std::array<std::string, 5>{}));

    // Nothing left to clear: a saved file stays unmodified.
    accounts->SetModified(false);
    // The period cells are already empty, so this second clear leaves the unmodified flag as it
    // was.
    logic->ClearPeriodColumns();
    EXPECT_FALSE(accounts->IsModified());
}

// The cases run one after the other: each journal must replace the last one.
TEST_F(ContBasePeriodsTest, JournalHoldsTheTransactionsOfThePeriod) {
    // Kept for the whole test, because each BuildJournalTable call in the loop creates a derived
    // table through the installed host.
    const DerivedTables derivedTables;
    ClearRows(transactions);
    // The rows are out of date order and one has no date, so both the sorting and the filtering
    // show in the results.
    AddRow(transactions, {{kDate, "20240215"}, {kDescription, "feb15"}});
    AddRow(transactions, {{kDate, "20240131"}, {kDescription, "jan31"}});
    AddRow(transactions, {{kDescription, "undated"}});
    AddRow(transactions, {{kDate, "20240301"}, {kDescription, "mar01"}});
    AddRow(transactions, {{kDate, "20240201"}, {kDescription, "feb01"}});
    const std::vector<std::string> source = Descriptions(transactions);

    struct Case {
        const char* name;
        DatiSelezionaPeriodo period;
        std::vector<std::string> expected;
    };
    // A default-constructed period; the first case expects it to select every row, sorted by date.
    DatiSelezionaPeriodo off;
    // With date column 0 the journal keeps the order of Transactions (feb15, mar01, feb01), while
    // jan31 and the undated row fall before the begin. A journal with no matching row still holds
    // one row, whose description is empty.
    const Case cases[] = {
        // An empty date sorts before any date.
        {"off, by date", off, {"undated", "jan31", "feb01", "feb15", "mar01"}},
        {"february, by date", Period(u"20240201", u"20240229"), {"feb01", "feb15"}},
        {"open end, not sorted", Period(u"20240201", u"", 0), {"feb15", "mar01", "feb01"}},
        // No begin: an undated row is not before it.
        {"open begin", Period(u"", u"20240131"), {"undated", "jan31"}},
        {"nothing inside", Period(u"20250101", u"20251231"), {""}},
    };
    for (const Case& c : cases) {
        // BuildJournalTable reads the period from the properties, so each case sets it before
        // building.
        logic->GetProperties().journalPeriod = c.period;
        ODTabDati* journal = logic->BuildJournalTable(true);
        ASSERT_NE(journal, nullptr) << c.name;
        // Each build registers its table under kJournalTableId, so a new journal takes the place
        // of the previous case's journal.
        EXPECT_EQ(document->GetTable(ContBase::kJournalTableId), journal);
        EXPECT_EQ(Descriptions(journal), c.expected) << c.name;
        EXPECT_EQ(journal->GetDerived(), ContBase::kTransactionsId);
        EXPECT_EQ(journal->GetDisplayOrder(), 97);
        EXPECT_EQ(Text(journal->GetName()), "Journal");
        EXPECT_EQ(Text(journal->GetProperty(2)), Text(c.period.begin)) << c.name;
        EXPECT_TRUE(journal->GetBaseColumns().HasColumn(kDate));
    }
    // Some journals are sorted, but building them must not reorder the Transactions rows
    // themselves.
    EXPECT_EQ(Descriptions(transactions), source) << "the transactions keep their order";
}

// Once the Transactions table is deleted and the tables are bound again, no journal is built and
// none is registered.
TEST_F(ContBasePeriodsTest, JournalNeedsTransactions) {
    const DerivedTables derivedTables;
    ASSERT_TRUE(document->DeleteUnit(ContBase::kTransactionsId));
    logic->BindTables();
    EXPECT_EQ(logic->BuildJournalTable(false), nullptr);
    EXPECT_EQ(document->GetTable(ContBase::kJournalTableId), nullptr);
}

// Choice 0 is "None" in text 3. After it comes one choice for each date column, in column order,
// with the column number in long 1 and text 3 formed as name, a space, a tab, then the description
// or, if that is empty, header 1.
TEST_F(ContBasePeriodsTest, DateColumnChoicesStartWithNone) {
    ListaContCampo choices;
    BuildDateColumnChoices(transactions, choices);
    ASSERT_GE(choices.GetCount(), 2);
    ContCampo none;
    ASSERT_TRUE(choices.GetAt(0, none));
    CStringW text;
    none.GetText(3, text);
    EXPECT_EQ(Text(text), "None");
    // The check accepts either no text 1 at all or an empty one.
    EXPECT_FALSE(none.GetText(1, text) && text.HasText()) << "None has no key";

    // Then every date column in column order, keyed by its number.
    std::vector<int> expected;
    const ColonnaList& columns = transactions->GetBaseColumns();
    ColumnRecord column;
    // The expected list comes from the table's own columns of type kDate, not from a fixed list.
    for (int i = 0; columns.GetColumnAt(i, column); ++i)
        if (column.Type.Type == FieldTypeInfo::kDate) expected.push_back(column.Number);
    ASSERT_FALSE(expected.empty());
    // The first date column must be kDate (1010), the one that Period uses by default.
    EXPECT_EQ(expected.front(), kDate);
    ASSERT_EQ(choices.GetCount(), int(expected.size()) + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        ContCampo choice;
        ASSERT_TRUE(choices.GetAt(int(i) + 1, choice));
        EXPECT_EQ(choice.GetLong(1), expected[i]);
        ColumnRecord dateColumn;
        ASSERT_TRUE(columns.GetColumn(expected[i], dateColumn));
        const CStringW shown =
            dateColumn.GetDescription().HasText() ? dateColumn.GetDescription() : dateColumn.GetHeader1();
        choice.GetText(3, text);
        EXPECT_EQ(Text(text), Text(dateColumn.GetName()) + " \t" + Text(shown));
    }

    ListaContCampo onlyNone;
    // A null table gives only the None entry.
    BuildDateColumnChoices(nullptr, onlyNone);
    EXPECT_EQ(onlyNone.GetCount(), 1);
}

} // namespace
