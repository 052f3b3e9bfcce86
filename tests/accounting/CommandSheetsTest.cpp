// The option sheets of the balances by period (5205), the journal (5321) and
// the account cards (5341): their pages without windows, and the commands
// answered from a script as a user would answer the sheets.
#include "AccountingDocumentFixture.h"
#include "WindowSheetsFixture.h"

#include "accounting/ContCassa.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/PP_SchedaConto_Base.h"
#include "accounting/PP_SchedaConto_Opzioni.h"
#include "accounting/PP_SelezionaDaLista.h"
#include "accounting/SchedaConto_Parametri.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/ContCampo.h"

#include <string>
#include <vector>

namespace {

// Column ids of the accounts and transactions tables that the tests fill and read.
constexpr int kDate = 1010;
constexpr int kDateDocument = 1015;
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
// Per-period debit and credit columns of the accounts table, filled by the balance by period.
constexpr int kPeriodDebit = 1031;
constexpr int kPeriodCredit = 1032;

// Converts to UTF-8 so gtest can compare whole vectors and print them.
std::vector<std::string> Texts(const std::vector<CStringW>& texts) {
    std::vector<std::string> out;
    for (const CStringW& text : texts)
        out.push_back(TextToUtf8(text));
    return out;
}

// Joins, each followed by a space and in the order of the items, the codes of the items whose
// chosen field is not empty.
std::string Chosen(const SchedaConto_Parametri& options) {
    std::string out;
    for (int i = 0; i < options.selection.items.GetCount(); ++i) {
        ContCampo item;
        options.selection.items.GetAt(i, item);
        CStringW code;
        item.GetText(AccountSelectionList::kKeyCode, code);
        if (!item.TextEquals(AccountSelectionList::kKeyChosen, CStringW())) out += TextToUtf8(code) + " ";
    }
    return out;
}

// Leading spaces are skipped and digits are read up to the first non-digit ("12abc" gives 12,
// "1e9" gives 1, "0x5" gives 0). Negative or non-numeric text gives 0, and anything above 20,
// including an overflowing number, is clamped to 20.
TEST(CommandPageModelsTest, TheLinesBeforeTheEndOfAPageStayWithinZeroToTwenty) {
    const struct {
        const char16_t* typed;
        int stored;
    } cases[] = {{u"7", 7},   {u" 20", 20}, {u"25", 20},  {u"-1", 0},   {u"abc", 0}, {u"", 0},
                 {u"-0", 0},  {u"1e9", 1},  {u"0x5", 0},  {u"12abc", 12},
                 {u"9999999999999999999999999999999999999999", 20}};
    for (const auto& c : cases) {
        // Fresh options and a fresh page for each case, so no earlier value carries over.
        SchedaConto_Parametri options;
        PP_SchedaConto_Opzioni page(options);
        page.Setup();
        page.linesText = c.typed;
        EXPECT_TRUE(page.CanClose());
        EXPECT_EQ(options.linesBeforeEndOfPage, c.stored) << TextToUtf8(CStringW(c.typed));
        // A second Setup reads the stored value back into the edit.
        page.Setup();
        // 0 shows as an empty edit.
        EXPECT_EQ(page.linesText.HasText(), c.stored != 0);
    }
}

TEST(CommandPageModelsTest, TheAccountButtonsChangeTheMarksAndTheOrderKeepsThem) {
    SchedaConto_Parametri options;
    int order = 0;
    // Five items in order 1 to 5. The codes starting with "." or "," are treated as cost centres,
    // as the first button shows.
    for (const char16_t* code : {u"3000", u".10", u"1000", u",20", u"2000"}) {
        ContCampo item;
        item.SetText(AccountSelectionList::kKeyCode, CStringW(code));
        item.SetText(AccountSelectionList::kKeyLine, CStringW(code) + CStringW(u"\tline"));
        item.SetText(AccountSelectionList::kKeySort, AccountSelectionList::MakeSortText(CStringW(code)));
        item.SetInt(AccountSelectionList::kKeyOrder, ++order);
        options.selection.items.Add(item);
    }
    PP_SchedaConto_Base page(options);
    page.Setup();
    ASSERT_EQ(page.lines.size(), 5u);

    // Each button replaces all the marks. CanClose writes the marks back into the options, so it
    // runs before each check.
    page.SelectCostCentres();
    page.CanClose();
    EXPECT_EQ(Chosen(options), ".10 ,20 ");
    page.SelectAccounts();
    page.CanClose();
    EXPECT_EQ(Chosen(options), "3000 1000 2000 ");
    page.SelectAll();
    page.DeselectAll();
    page.CanClose();
    EXPECT_EQ(Chosen(options), "");

    // A line chosen by hand survives the re-sort, on its own row.
    page.SetSelected(2, true); // 1000
    // The alphabetic sort moves 1000 to the top, and its mark moves with the line. Turning the
    // sort off restores the order from the order keys, with the mark back on row 2.
    page.ClickAlphabetic(true);
    EXPECT_TRUE(options.alphabeticOrder);
    EXPECT_EQ(Texts(page.lines).front().substr(0, 4), "1000");
    EXPECT_EQ(page.selected, (std::vector<bool>{true, false, false, false, false}));
    page.ClickAlphabetic(false);
    EXPECT_EQ(page.selected, (std::vector<bool>{false, false, true, false, false}));
    page.CanClose();
    EXPECT_EQ(Chosen(options), "1000 ");
}

TEST(CommandPageModelsTest, TheListPagePreselectsTheValueAndGivesBackTheChosenOne) {
    PP_SelezionaDaLista page;
    // Rows with values "", "1010" and "1015". The empty value is shown as "None".
    for (const char16_t* value : {u"", u"1010", u"1015"}) {
        ContCampo row;
        row.SetText(PP_SelezionaDaLista::kKeyValue, CStringW(value));
        row.SetText(PP_SelezionaDaLista::kKeyText, CStringW(value).HasText() ? CStringW(value) : CStringW(u"None"));
        page.listRows.Add(row);
    }
    page.value = u"1015";
    page.Setup();
    EXPECT_EQ(page.currentLine, 2);
    EXPECT_EQ(page.selected, (std::vector<bool>{false, false, true}));
    // Choosing the "None" row sets changed, and its empty value reads as 0.
    page.Click(0);
    EXPECT_TRUE(page.changed);
    EXPECT_TRUE(page.CanClose());
    EXPECT_EQ(page.ValueAsInt(), 0);
    page.DoubleClick(1);
    page.CanClose();
    EXPECT_EQ(TextToUtf8(page.value), "1010");

    // Several lines: the marks go back into the rows, the value stays.
    page.multipleSelection = true;
    // Setup runs again so the page rebuilds its marks for multiple selection.
    page.Setup();
    page.Click(0);
    page.Click(2);
    page.CanClose();
    EXPECT_EQ(TextToUtf8(page.value), "1010");
    ContCampo row;
    page.listRows.GetAt(2, row);
    EXPECT_FALSE(row.TextEquals(PP_SelezionaDaLista::kKeyChosen, CStringW()));
}

// Documents with an active window and the scripted sheets installed.
class CommandSheetsTest : public WindowSheetsFixture<ScriptedAccountingSheets> {
protected:
    // Double entry: 1000 Bank, 4000 Sales, .10 a cost centre; a sale in
    // January, one in February (document date in March) and one in April.
    ContBase* DoubleEntry() {
        // NewAccounting can return null, and callers assert on the result.
        ContBase* logic = NewAccounting(100);
        if (!logic) return nullptr;
        // Emptied first so only the rows below exist.
        ClearRows(logic->GetAccounts());
        ClearRows(logic->GetTransactions());
        AddRow(logic->GetAccounts(), {{kAccount, "1000"}, {kDescription, "Bank"}});
        AddRow(logic->GetAccounts(), {{kAccount, "4000"}, {kDescription, "Sales"}});
        AddRow(logic->GetAccounts(), {{kAccount, ".10"}, {kDescription, "Project"}});
        ODTabDati* transactions = logic->GetTransactions();
        // All three sales debit 1000 and credit 4000. By date only the 25.00 sale of 15 February
        // falls in February. By document date their order is 40.00, 25.00, 10.00.
        for (const auto& [date, documentDate, amount] :
             {std::tuple{"20240410", "20240101", "40.00"}, std::tuple{"20240131", "20240301", "10.00"},
              std::tuple{"20240215", "20240201", "25.00"}}) {
            // Typed cell by cell, so that the row hooks analyse it.
            EXPECT_TRUE(transactions->AppendEmptyRow());
            const int row = transactions->GetRowCount() - 1;
            for (const auto& [column, text] : Cells{{kDate, date},
                                                    {kDateDocument, documentDate},
                                                    {kDebitAccount, "1000"},
                                                    {kCreditAccount, "4000"},
                                                    {kAmount, amount}}) {
                CStringW value = Utf8ToText(text);
                EXPECT_TRUE(transactions->SetCellText(row, column, value));
            }
        }
        // Cleared so that each test can see whether a command marks the file modified.
        document->SetModified(false);
        return logic;
    }

    // Types the period of February 2024 into the period page.
    static bool TypeFebruary(PP_SelezionaPeriodo& period) {
        period.SetMode(true);
        CStringW begin(u"20240201");
        CStringW end(u"20240229");
        begin.FormatLocaleDateFullYear();
        end.FormatLocaleDateFullYear();
        period.TypeBegin(begin);
        period.TypeEnd(end);
        return true;
    }
};

TEST_F(CommandSheetsTest, BalancesByPeriodInDoubleEntryAskOnlyThePeriod) {
    ContBase* logic = DoubleEntry();
    ASSERT_NE(logic, nullptr);
    // Without a window nothing is asked.
    EXPECT_FALSE(logic->CmdCalculateBalanceByPeriod());
    EXPECT_TRUE(sheets.balanceByPeriodShown.empty());

    RecordingWindow& window = ActiveWindow();
    const ContiPerPeriodo_Parametri before(logic->GetProperties().balanceByPeriodOptions);
    // With a window but no script, the sheet is shown once and the answer cancels it.
    EXPECT_FALSE(logic->CmdCalculateBalanceByPeriod());
    ASSERT_EQ(sheets.balanceByPeriodShown.size(), 1u);
    // The title 5205 and a single period page 5010 with help topic 2263.
    EXPECT_EQ(sheets.balanceByPeriodShown[0].titleText, 5205);
    EXPECT_EQ(sheets.balanceByPeriodShown[0].pageDialogs, std::vector<int>{5010});
    EXPECT_EQ(sheets.balanceByPeriodShown[0].helpTopics, std::vector<int>{2263});
    // Cancel: nothing stored, nothing built, the file unchanged.
    EXPECT_TRUE(logic->GetProperties().balanceByPeriodOptions.period.Equals(before.period));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(window.opened.empty());

    sheets.ScriptBalanceByPeriod([](ScriptedAccountingSheets::BalanceByPeriodPages& pages) {
        // A double-entry file offers no table rows, so only the period is asked.
        EXPECT_TRUE(pages.tableRows.GetCount() == 0);
        return TypeFebruary(pages.period);
    });
    EXPECT_TRUE(logic->CmdCalculateBalanceByPeriod());
    const ContiPerPeriodo_Parametri& stored = logic->GetProperties().balanceByPeriodOptions;
    EXPECT_TRUE(stored.period.periodOn);
    EXPECT_EQ(Text(stored.period.begin), "20240201");
    EXPECT_EQ(Text(stored.period.end), "20240229");
    EXPECT_TRUE(document->IsModified());
    ODTabDati* accounts = logic->GetAccounts();
    // Only the February sale falls in the period: 25.00 debit on 1000 (row 0) and 25.00 credit on
    // 4000 (row 1).
    EXPECT_EQ(Cell(accounts, 0, kPeriodDebit), "25.00");
    EXPECT_EQ(Cell(accounts, 1, kPeriodCredit), "25.00");
    ASSERT_FALSE(window.opened.empty());
    // OK also opens the period table in its period view, and that table is derived from the
    // accounts.
    EXPECT_EQ(window.opened.back().unitId, ContBase::kPeriodTableId);
    EXPECT_EQ(window.opened.back().viewIndex, ContBase::kPeriodView);
    ODTabDati* periods = document->GetTable(ContBase::kPeriodTableId);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->GetDerived(), ContBase::kAccountsId);
}

TEST_F(CommandSheetsTest, TheJournalSheetSortsByTheChosenDateColumn) {
    ContBase* logic = DoubleEntry();
    ASSERT_NE(logic, nullptr);
    RecordingWindow& window = ActiveWindow();
    std::vector<std::string> sortLines;
    // The script clicks the sort line starting "DateDocument ". Page index 1 becomes the stored
    // start page.
    sheets.ScriptJournal([&](ScriptedAccountingSheets::JournalPages& pages) {
        sortLines = Texts(pages.sort.lines);
        // DateDocument is a date column of the transactions.
        for (int i = 0; i < int(pages.sort.lines.size()); ++i)
            if (sortLines[size_t(i)].rfind("DateDocument ", 0) == 0) pages.sort.Click(i);
        pages.currentPage = 1;
        return true;
    });
    EXPECT_TRUE(logic->CmdJournalByPeriod());
    ASSERT_EQ(sheets.journalShown.size(), 1u);
    EXPECT_EQ(sheets.journalShown[0].pageDialogs, (std::vector<int>{5010, 5020}));
    EXPECT_EQ(sheets.journalShown[0].helpTopics, (std::vector<int>{2261, 2262}));
    ASSERT_GE(sortLines.size(), 3u);
    EXPECT_EQ(sortLines[0], "None");
    EXPECT_EQ(sortLines[1].rfind("Date \t", 0), 0u) << sortLines[1];

    const DatiSelezionaPeriodo& stored = logic->GetProperties().journalPeriod;
    EXPECT_EQ(stored.dateColumn, kDateDocument);
    EXPECT_EQ(stored.GetStartPage(), 1);
    ODTabDati* journal = document->GetTable(ContBase::kJournalTableId);
    ASSERT_NE(journal, nullptr);
    // The three rows are sorted by document date: 20240101 first, 20240301 last.
    ASSERT_EQ(journal->GetRowCount(), 3);
    EXPECT_EQ(Cell(journal, 0, kDateDocument), "20240101");
    EXPECT_EQ(Cell(journal, 2, kDateDocument), "20240301");
    EXPECT_EQ(window.opened.back().unitId, ContBase::kJournalTableId);

    // Another period marks the file modified and limits the journal; "None"
    // stores 0.
    document->SetModified(false);
    // Clicking "None" stores date column 0, and February by date leaves only the row dated
    // 20240215.
    sheets.ScriptJournal([](ScriptedAccountingSheets::JournalPages& pages) {
        pages.sort.Click(0);
        return TypeFebruary(pages.period);
    });
    EXPECT_TRUE(logic->CmdJournalByPeriod());
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(logic->GetProperties().journalPeriod.dateColumn, 0);
    ASSERT_EQ(journal->GetRowCount(), 1);
    EXPECT_EQ(Cell(journal, 0, kDate), "20240215");

    // An invalid date keeps the sheet open; the next answer cancels it.
    sheets.ScriptJournal([](ScriptedAccountingSheets::JournalPages& pages) {
        pages.period.SetMode(true);
        pages.period.TypeBegin(CStringW(u"99/99/9999"));
        return true;
    });
    sheets.ScriptJournal([](ScriptedAccountingSheets::JournalPages&) { return false; });
    EXPECT_FALSE(logic->CmdJournalByPeriod());
    ASSERT_EQ(sheets.journalShown.back().refusals.size(), 1u);
    EXPECT_NE(Text(sheets.journalShown.back().refusals[0]).find("99/99/9999"), std::string::npos);
    EXPECT_EQ(Text(logic->GetProperties().journalPeriod.begin), "20240201");
}

TEST_F(CommandSheetsTest, TheCardSheetKeepsOnlyTheChosenAccounts) {
    ContBase* logic = DoubleEntry();
    ASSERT_NE(logic, nullptr);
    RecordingWindow& window = ActiveWindow();
    // The command is enabled for this file.
    EXPECT_TRUE(logic->CeAccountCategoryCards());

    // Cancel leaves the stored options as they were.
    logic->GetProperties().accountCardOptions.linesBeforeEndOfPage = 5;
    // Unscripted, the sheet is cancelled, yet the command returns true. The stored 5 stays and no
    // window opens.
    EXPECT_TRUE(logic->CmdAccountCategoryCards());
    ASSERT_EQ(sheets.accountCardShown.size(), 1u);
    EXPECT_EQ(sheets.accountCardShown[0].titleText, 5341);
    // Four pages with help topics 2254, 2255, 2256 and 2260.
    EXPECT_EQ(sheets.accountCardShown[0].pageDialogs, (std::vector<int>{5005, 5010, 5015, 5020}));
    EXPECT_EQ(sheets.accountCardShown[0].helpTopics, (std::vector<int>{2254, 2255, 2256, 2260}));
    EXPECT_EQ(logic->GetProperties().accountCardOptions.linesBeforeEndOfPage, 5);
    EXPECT_TRUE(window.opened.empty());

    // Only rows 0 and 1 (1000 and 4000) stay marked. 25 lines is clamped to 20, and page index 2
    // becomes the start page.
    sheets.ScriptAccountCards([](ScriptedAccountingSheets::AccountCardPages& pages) {
        pages.accounts.DeselectAll();
        pages.accounts.SetSelected(0, true);
        pages.accounts.SetSelected(1, true);
        pages.options.linesText = u"25";
        for (int i = 0; i < int(pages.sort.lines.size()); ++i)
            if (TextToUtf8(pages.sort.lines[size_t(i)]).rfind("DateDocument ", 0) == 0) pages.sort.Click(i);
        pages.currentPage = 2;
        // A double click on the list presses OK.
        pages.doubleClicked = true;
        // Returning false would cancel, but the double click set above still ends the sheet with
        // OK.
        return false;
    });
    SchedaConto_Parametri asked(logic->GetProperties().accountCardOptions);
    // Fills the selection from the accounts table. After the sheet, only the two chosen items
    // remain and .10 is dropped.
    asked.selection.Fill(logic->GetAccounts(), -1, -1, CStringW(), true);
    ASSERT_TRUE(logic->AskAccountCardOptions(asked));
    EXPECT_EQ(Chosen(asked), "1000 4000 ");
    EXPECT_EQ(asked.selection.items.GetCount(), 2);
    EXPECT_EQ(asked.linesBeforeEndOfPage, 20);
    EXPECT_EQ(asked.period.dateColumn, kDateDocument);
    EXPECT_EQ(asked.GetStartPage(), 2);
}

TEST_F(CommandSheetsTest, ACashBookChoosesTheTableBeforeThePeriod) {
    // A cash book file, whose balance by period first asks for the table.
    document = list.NewDocument(NewFileDescriptor(ContCassa::kGroupCashBook, 100, 100), false);
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContCassa*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    ActiveWindow();
    // A table id of 0 leaves the choice to the sheet, which preselects key "101" among its two
    // rows.
    logic->GetProperties().balanceByPeriodOptions.tableId = 0;
    std::string preselected;
    sheets.ScriptBalanceByPeriod([&](ScriptedAccountingSheets::BalanceByPeriodPages& pages) {
        preselected = TextToUtf8(pages.tableKey);
        EXPECT_EQ(pages.tableRows.GetCount(), 2);
        // Key "100" is stored as the accounts table id, and the period table is derived from the
        // accounts.
        pages.tableKey = u"100";
        return true;
    });
    EXPECT_TRUE(logic->CmdCalculateBalanceByPeriod());
    EXPECT_EQ(preselected, "101");
    ASSERT_EQ(sheets.balanceByPeriodShown.size(), 1u);
    // The table page 4025 comes before the period page 5010, and both use help topic 2263.
    EXPECT_EQ(sheets.balanceByPeriodShown[0].pageDialogs, (std::vector<int>{4025, 5010}));
    EXPECT_EQ(sheets.balanceByPeriodShown[0].helpTopics, (std::vector<int>{2263, 2263}));
    EXPECT_EQ(logic->GetProperties().balanceByPeriodOptions.tableId, ContBase::kAccountsId);
    ODTabDati* periods = document->GetTable(ContBase::kPeriodTableId);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->GetDerived(), ContBase::kAccountsId);

    // Accepting the preselected key "101" stores the categories id, and the period table already
    // obtained now reports the categories as its source.
    sheets.ScriptBalanceByPeriod([](ScriptedAccountingSheets::BalanceByPeriodPages&) { return true; });
    logic->GetProperties().balanceByPeriodOptions.tableId = 0;
    EXPECT_TRUE(logic->CmdCalculateBalanceByPeriod());
    EXPECT_EQ(logic->GetProperties().balanceByPeriodOptions.tableId, ContBase::kCategoriesId);
    EXPECT_EQ(periods->GetDerived(), ContBase::kCategoriesId);
}

TEST_F(CommandSheetsTest, AFileWithoutAccountsOrTransactionsAsksAndBuildsNothingItCannot) {
    document = list.NewDocument(NewFileDescriptor(100, 130, 100), false);
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    // Both units are deleted, and BindTables rebinds the logic to what is left.
    ASSERT_TRUE(document->DeleteUnit(ContBase::kAccountsId));
    ASSERT_TRUE(document->DeleteUnit(ContBase::kTransactionsId));
    logic->BindTables();
    ActiveWindow();
    // A generic lambda, so the same OK answer fits every sheet's pages type.
    const auto ok = [](auto&) { return true; };
    sheets.ScriptJournal(ok);
    // The journal sheet is still shown and accepted, but the command returns false.
    EXPECT_FALSE(logic->CmdJournalByPeriod());
    ASSERT_EQ(sheets.journalShown.size(), 1u);
    sheets.ScriptBalanceByPeriod(ok);
    logic->CmdCalculateBalanceByPeriod();
    // Without accounts, no period table is created.
    EXPECT_EQ(document->GetTable(ContBase::kPeriodTableId), nullptr);
    sheets.ScriptAccountCards(ok);
    logic->CmdAccountCategoryCards();
    ASSERT_EQ(sheets.accountCardShown.size(), 1u);
    // The properties sheet still opens; its account lists are empty.
    sheets.ScriptProperties([](ScriptedAccountingSheets::PropertiesPages& p) {
        EXPECT_EQ(p.pages.foreignCurrency->accountRows.GetCount(), 0);
        return true;
    });
    // Passing nullptr still opens the properties sheet, and the command returns true.
    EXPECT_TRUE(logic->ShowPropertiesDialog(nullptr));
}

} // namespace
