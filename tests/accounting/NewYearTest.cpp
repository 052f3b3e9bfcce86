// Create New Year (5015) and Update opening balances (5016) in both kinds:
// the carry-forward record, the move of dates and headers by one year, the
// new file's openings and prior balances, the openings taken over again and
// their undo.

#include "../document/DocumentListFixture.h"
#include "RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/DlgCD_RiportaSaldi_Parametri.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/ContCampo.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/WindowList.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Column numbers are per table. kKey and kDoc share 1011, and kDebit, kCredit and kAmount share
// their numbers with kCategory, kIncome and kExpenses, because each pair is used in a different
// table or kind of transaction table.
constexpr int kKey = 1011;
constexpr int kBClass = 1013;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kPrior = 1037;
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCc1 = 1020;
constexpr int kCc3 = 1022;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;

using Cells = std::vector<std::pair<int, std::string>>;

// Returns the cell as UTF-8, or an empty string when the table is null.
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    if (table) table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// Index of the row found by its kKey cell. Returns -1 when the table is null or nothing is found.
int RowOf(ODTabDati* table, const std::string& key) {
    int row = -1;
    if (table) table->FindRowByKey(kKey, Utf8ToText(key), row);
    return row;
}

// A missing row reads as "<missing>" so it cannot be mistaken for an empty cell in an expectation.
std::string CellOf(ODTabDati* table, const std::string& key, int column) {
    const int row = RowOf(table, key);
    return row < 0 ? "<missing>" : Cell(table, row, column);
}

// Creates documents through the fixture's DocumentList and records each document it is asked to
// show, instead of opening a window. NewYearOf detects a new file by the growth of shown.
class NewYearHost : public DocumentHost {
public:
    explicit NewYearHost(DocumentList& list) : list_(list) {}
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings) override {
        return list_.NewDocument(descriptor, askSettings);
    }
    bool OpenDocumentWindow(OrvCartella* document, int) override {
        shown.push_back(document);
        return true;
    }
    std::vector<OrvCartella*> shown;

private:
    DocumentList& list_;
};

} // namespace

// The stored record keeps the result as text at 1001 and its flags as 1 or 0. Allocation lines
// start at 1100, ten keys per line, so the third line's account sits at 1120.
TEST(CarryForwardRecord, StoresItsKeysAndReadsMissingFlagsAsFalse) {
    DlgCD_RiportaSaldi_Parametri record;
    record.resultToAllocate = u"-200.00";
    record.carryProfitAndLoss = true;
    record.carryCostCentre3 = false;
    record.allocationAccounts[0] = u"2900";
    record.allocationAmounts[0] = u"-200.00";
    record.allocationAccounts[2] = u"2910";
    ContCampo bag;
    record.Save(bag, 0);
    CStringW text;
    bag.GetText(1001, text);
    EXPECT_EQ(TextToUtf8(text), "-200.00");
    EXPECT_EQ(bag.GetLong(1002), 1);
    EXPECT_EQ(bag.GetLong(1003), 1);
    EXPECT_EQ(bag.GetLong(1007), 0);
    bag.GetText(1100, text);
    EXPECT_EQ(TextToUtf8(text), "2900");
    bag.GetText(1101, text);
    EXPECT_EQ(TextToUtf8(text), "-200.00");
    bag.GetText(1120, text);
    EXPECT_EQ(TextToUtf8(text), "2910");

    DlgCD_RiportaSaldi_Parametri loaded;
    loaded.Load(bag, 0);
    // A record saved and loaded again compares equal.
    EXPECT_FALSE(loaded.Differs(record));
    EXPECT_EQ(TextToUtf8(loaded.allocationAmounts[0]), "-200.00");

    // Inside a stored record an absent flag or text in a flag key reads false.
    ContCampo partial;
    // A text in one flag key and the absence of the other flag keys both load as false.
    partial.SetText(1002, u"x");
    DlgCD_RiportaSaldi_Parametri fromPartial;
    fromPartial.Load(partial, 0);
    EXPECT_FALSE(fromPartial.carryBalanceSheet);
    EXPECT_FALSE(fromPartial.carryOffBalanceSheet);
    EXPECT_FALSE(fromPartial.carryCostCentre3);

    // Differs compares choices, never amounts.
    DlgCD_RiportaSaldi_Parametri other(record);
    other.allocationAmounts[0] = u"5.00";
    other.resultToAllocate = u"1";
    EXPECT_FALSE(other.Differs(record));
    other.allocationAccounts[1] = u"1000";
    EXPECT_TRUE(other.Differs(record));
}

class NewYearTest : public DocumentListFixture {
protected:
    // The test windows, host and scripted sheets are installed after the base fixture is set up.
    // TearDown puts back the previous sheets and windows before the base fixture is torn down, and
    // unregisters the accounting kinds last.
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
        previousWindows_ = SetWindowList(&windows_);
        SetDocumentHost(&host);
        previousSheets_ = SetAccountingSheets(&sheets);
        Answering(true);
    }
    void TearDown() override {
        SetAccountingSheets(previousSheets_);
        SetWindowList(previousWindows_);
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // Creates a document of the given group and kind and empties its tables, so each test types
    // its own rows. A protected accounts table is left as it is. Returns null if no document or no
    // ContBase action results. With withWindow false the document gets no active window.
    ContBase* Open(int group, int kind, bool withWindow = true) {
        OrvCartella* document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        if (!document) return nullptr;
        auto* logic = dynamic_cast<ContBase*>(document->GetAction());
        if (!logic) return nullptr;
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        logic->GetTransactions()->ReplaceAllRows(RigaList());
        if (!logic->GetAccounts()->IsProtectedTable()) logic->GetAccounts()->ReplaceAllRows(RigaList());
        if (logic->GetCategories()) logic->GetCategories()->ReplaceAllRows(RigaList());
        if (withWindow) ShowInWindow(document);
        return logic;
    }
    // The RecordingWindow is owned by windows_ and lives as long as the fixture.
    void ShowInWindow(OrvCartella* document) {
        windows_.windows.push_back(std::make_unique<RecordingWindow>(document));
        document->SetActiveWindow(windows_.windows.back().get());
    }
    // Appends an empty row, fills the given cells and returns the row's index. A refused cell
    // fails the test and names its column and text.
    static int Type(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
        }
        return row;
    }
    static void Set(ODTabDati* table, int row, int column, const std::string& text) {
        CStringW value = Utf8ToText(text);
        EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
    }

    // The double-entry fixture: result -200.00.
    ContDoppia* Company(const CStringW& path) {
        // Balances of this fixture: 1000 ends at 500 + 300 - 100 = 700, 4000 at -300 and 3000 at
        // 100. Classes 3 and 4 therefore give a result of 100 - 300 = -200. The balance sheet
        // shows 700 against -500, a difference of 200 until the result is allocated.
        auto* logic = dynamic_cast<ContDoppia*>(Open(100, 100));
        if (!logic) return nullptr;
        OrvCartella* document = logic->GetDocument();
        document->SetFileName(path);
        logic->GetProperties().openingDate = u"20240101";
        logic->GetProperties().closingDate = u"20241231";
        document->GetBaseData().Intestazione1 = u"2024 accounts";
        ODTabDati* accounts = logic->GetAccounts();
        Type(accounts, {{kKey, "1000"}, {kBClass, "1"}, {kOpening, "500.00"}});
        Type(accounts, {{kKey, "2000"}, {kBClass, "2"}, {kOpening, "-500.00"}});
        Type(accounts, {{kKey, "2900"}, {kBClass, "2"}});
        Type(accounts, {{kKey, "3000"}, {kBClass, "3"}});
        Type(accounts, {{kKey, "4000"}, {kBClass, "4"}});
        Type(accounts, {{kKey, "9100"}, {kBClass, "9"}, {kOpening, "10.00"}});
        Type(accounts, {{kKey, ";C3"}});
        Type(accounts, {{kKey, ".C1"}});
        Type(logic->GetTransactions(),
             {{kDate, "20240110"}, {kDoc, "1"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "300"}});
        Type(logic->GetTransactions(), {{kDate, "20240120"},
                                        {kDoc, "2"},
                                        {kDebit, "3000"},
                                        {kCredit, "1000"},
                                        {kAmount, "100"},
                                        {kCc1, "C1"},
                                        {kCc3, "C3"}});
        logic->RecheckAll();
        // Messages from the recheck are cleared so that Reported sees only those of the command
        // under test.
        messages.Clear(true);
        return logic;
    }

    // Scripts the carry-forward answer and runs Create New Year. Returns the new file's logic, now
    // shown in a window, or null when no document reached the host, as on cancel or refusal.
    ContDoppia* NewYearOf(ContDoppia* old, const ScriptedAccountingSheets::CarryForwardAnswer& answer) {
        sheets.ScriptCarryForward(answer);
        const size_t before = host.shown.size();
        EXPECT_TRUE(old->CmdCreateNewYear());
        // The command can return true and still make no file, so success is judged by the host's
        // list alone.
        if (host.shown.size() == before) return nullptr;
        OrvCartella* made = host.shown.back();
        ShowInWindow(made);
        return dynamic_cast<ContDoppia*>(made->GetAction());
    }

    // True when any message collected since the last Clear has the given help id.
    bool Reported(int textId) {
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i) && messages.GetMessage(i)->helpId == textId) return true;
        return false;
    }

    NewYearHost host{list};
    ScriptedAccountingSheets sheets;

private:
    TestWindows windows_;
    WindowList* previousWindows_ = nullptr;
    AccountingSheets* previousSheets_ = nullptr;
};

TEST_F(NewYearTest, DoubleEntryNewYearCarriesTheChosenClassesAndMovesTheYear) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(TextToUtf8(old->ResultToAllocate()), "-200.00");
    ContDoppia* next = NewYearOf(old, {});
    ASSERT_NE(next, nullptr);
    // The carry-forward sheet was shown once, with the computed result.
    ASSERT_EQ(sheets.carryForwardShown.size(), 1u);
    EXPECT_EQ(TextToUtf8(sheets.carryForwardShown[0].resultToAllocate), "-200.00");

    ODTabDati* accounts = next->GetAccounts();
    // The year's two bookings are not carried, and the new file has a single transaction row.
    EXPECT_EQ(next->GetTransactions()->GetRowCount(), 1);
    // Classes 1, 2 and 9 open at last year's balance, so 1000 opens at 700.00. Classes 3 and 4
    // open empty and keep last year's amounts only as prior.
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(accounts, "1000", kPrior), "700.00");
    EXPECT_EQ(CellOf(accounts, "2000", kOpening), "-500.00");
    EXPECT_EQ(CellOf(accounts, "9100", kOpening), "10.00");
    EXPECT_EQ(CellOf(accounts, "2900", kOpening), "");
    EXPECT_EQ(CellOf(accounts, "3000", kOpening), "");
    EXPECT_EQ(CellOf(accounts, "4000", kOpening), "");
    EXPECT_EQ(CellOf(accounts, "3000", kPrior), "100.00");
    EXPECT_EQ(CellOf(accounts, "4000", kPrior), "-300.00");
    // The ';' cost centre takes its balance as its opening, while the '.' one does not.
    EXPECT_NE(CellOf(old->GetAccounts(), ";C3", kBalance), "");
    EXPECT_EQ(CellOf(accounts, ";C3", kOpening), CellOf(old->GetAccounts(), ";C3", kBalance));
    EXPECT_EQ(CellOf(accounts, ".C1", kOpening), "");
    const AccountingProperties& properties = next->GetProperties();
    // Both dates move one year, and the year in the header moves with them.
    EXPECT_EQ(TextToUtf8(properties.openingDate), "20250101");
    EXPECT_EQ(TextToUtf8(properties.closingDate), "20251231");
    EXPECT_EQ(TextToUtf8(next->GetDocument()->GetBaseData().Intestazione1), "2025 accounts");
    EXPECT_EQ(TextToUtf8(properties.previousYearFile), TextToUtf8(Path("2024.ac2")));
    EXPECT_TRUE(properties.takeOverPreviousDescriptions);
    EXPECT_TRUE(properties.previousYearFileHash.HasText() == false);
    // Nothing was allocated, so 700 against -500 leaves 200.00 as the opening difference, and 9425
    // is reported.
    EXPECT_EQ(TextToUtf8(properties.openingBalanceDifference), "200.00");
    EXPECT_TRUE(Reported(9425));
    // The old file keeps its own year.
    EXPECT_EQ(TextToUtf8(old->GetProperties().closingDate), "20241231");
    EXPECT_EQ(old->GetTransactions()->GetRowCount(), 2);
}

TEST_F(NewYearTest, AllocationAndProfitAndLossChoices) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    ScriptedAccountingSheets::CarryForwardAnswer allocate;
    // Amounts are entered for 2900 and for 7777, which is not an account of the fixture. Only
    // 2900's opening of -200.00 is checked, and it cancels the 200 difference.
    allocate.accounts = std::array<CStringW, 3>{u"2900", u"7777", CStringW()};
    allocate.amounts = std::array<CStringW, 3>{u"-200", u"5", CStringW()};
    ContDoppia* next = NewYearOf(old, allocate);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(CellOf(next->GetAccounts(), "2900", kOpening), "-200.00");
    EXPECT_TRUE(next->GetProperties().openingBalanceDifference.HasText() == false);

    messages.Clear(true);
    ScriptedAccountingSheets::CarryForwardAnswer profitAndLoss;
    // Carrying profit and loss too disables the allocation and gives 3000 and 4000 openings. Since
    // 700 - 500 + 100 - 300 = 0, nothing is left to report.
    profitAndLoss.boxes = std::array<bool, 6>{true, true, true, false, false, true};
    profitAndLoss.accounts = allocate.accounts;
    profitAndLoss.amounts = allocate.amounts;
    ContDoppia* withPl = NewYearOf(old, profitAndLoss);
    ASSERT_NE(withPl, nullptr);
    EXPECT_FALSE(sheets.carryForwardShown.back().allocationEnabled);
    EXPECT_EQ(CellOf(withPl->GetAccounts(), "3000", kOpening), "100.00");
    EXPECT_EQ(CellOf(withPl->GetAccounts(), "4000", kOpening), "-300.00");
    EXPECT_EQ(CellOf(withPl->GetAccounts(), "2900", kOpening), "");
    EXPECT_FALSE(Reported(9425));
}

TEST_F(NewYearTest, AllocationAmountsAreReadAsACellReadsThemOrRefusedNamingTheLine) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    // Each case installs a locale with the given thousands separator. With ' set, a comma is
    // refused and a ' inside the number is dropped. With ',' set, the comma is accepted. Text
    // after the digits is always refused.
    const struct {
        const char16_t* thousands;
        const char16_t* typed;
        const char* opening;  // nullptr: refused, no new file
    } cases[] = {
        {u"'", u"1,234.50", nullptr}, {u"'", u"1234.50", "1234.50"}, {u"'", u"1'234.50", "1234.50"},
        {u",", u"1,234.50", "1234.50"}, {u"'", u"12.5kg", nullptr},
    };
    for (const auto& c : cases) {
        LocaleValues values;
        values.thousandsSeparator = c.thousands;
        FixedLocaleSource locale(values);
        // The locale cache is reloaded after each install, here and when the previous source is
        // put back, so the new separator is the one read.
        const LocaleSource* previous = InstallLocaleSource(&locale);
        ReloadLocaleInfoCache();
        const std::string where = TextToUtf8(CStringW(c.typed)) + " with '" + TextToUtf8(CStringW(c.thousands)) + "'";
        const int documents = list.GetCount();
        // The stored record before the attempt, to show that a refusal keeps none of the dialog's
        // values in the old file.
        DlgCD_RiportaSaldi_Parametri before;
        before.LoadFromDocument(old->GetDocument(), CStringW(u"CONTA"), CStringW(u"RIPORTASALDI"));
        ScriptedAccountingSheets::CarryForwardAnswer answer;
        answer.accounts = std::array<CStringW, 3>{u"2900", CStringW(), CStringW()};
        answer.amounts = std::array<CStringW, 3>{c.typed, CStringW(), CStringW()};
        ContDoppia* next = NewYearOf(old, answer);
        const auto& refusals = sheets.carryForwardShown.back().refusals;
        // An accepted amount lands unchanged as 2900's opening, with no refusal shown.
        if (c.opening) {
            ASSERT_NE(next, nullptr) << where;
            EXPECT_TRUE(refusals.empty()) << where;
            EXPECT_EQ(CellOf(next->GetAccounts(), "2900", kOpening), c.opening) << where;
        } else {
            EXPECT_EQ(next, nullptr) << where;
            // A refusal adds no document to the list.
            EXPECT_EQ(list.GetCount(), documents) << where;
            ASSERT_EQ(refusals.size(), 1u) << where;
            EXPECT_EQ(TextToUtf8(refusals[0]),
                      "Allocation 1: amount (" + TextToUtf8(CStringW(c.typed)) + "): Must be a numeric value")
                << where;
            // Nothing of the dialog is kept in the old file either.
            DlgCD_RiportaSaldi_Parametri kept;
            kept.LoadFromDocument(old->GetDocument(), CStringW(u"CONTA"), CStringW(u"RIPORTASALDI"));
            EXPECT_EQ(kept.allocationAccounts, before.allocationAccounts) << where;
            EXPECT_EQ(kept.allocationAmounts, before.allocationAmounts) << where;
        }
        InstallLocaleSource(previous);
        ReloadLocaleInfoCache();
    }
}

TEST_F(NewYearTest, CancelOrNoChangesNothing) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    ScriptedAccountingSheets::CarryForwardAnswer cancel;
    cancel.ok = false;
    EXPECT_EQ(NewYearOf(old, cancel), nullptr);
    // An imbalance asks 9441; No makes no file.
    Set(old->GetAccounts(), RowOf(old->GetAccounts(), "2000"), kOpening, "");
    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_EQ(NewYearOf(old, {}), nullptr);
}

TEST_F(NewYearTest, UpdateOpeningBalancesTakesLastYearAgainAndUndoes) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    ContDoppia* next = NewYearOf(old, {});
    ASSERT_NE(next, nullptr);
    OrvCartella* newDocument = next->GetDocument();
    // The new file gets its own name so that naming it later as the previous year can be refused.
    newDocument->SetFileName(Path("2025.ac2"));
    // Another 50 from 4000 to 1000 moves 1000 to 750 and 4000 to -350 in last year's file.
    Type(old->GetTransactions(),
         {{kDate, "20241215"}, {kDoc, "3"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "50"}});
    old->RecheckAll();

    ODTabDati* accounts = next->GetAccounts();
    const std::string differenceBefore = TextToUtf8(next->GetProperties().openingBalanceDifference);
    const std::string totalsBefore = CellOf(next->GetTotals(), "01", kOpening);
    // The update is run twice with the same expectations, so the openings are taken over again and
    // not added to.
    for (int run = 0; run < 2; ++run) {
        sheets.ScriptPreviousYear({true, CStringW(u"2024.ac2"), std::nullopt});
        sheets.ScriptCarryForward({});
        ASSERT_TRUE(next->CmdUpdateOpeningBalances());
        EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00") << run;
        EXPECT_EQ(CellOf(accounts, "1000", kPrior), "750.00") << run;
        EXPECT_EQ(CellOf(accounts, "4000", kPrior), "-350.00") << run;
        EXPECT_EQ(TextToUtf8(next->GetProperties().previousYearFile), "2024.ac2");
    }
    // The difference is now 750 - 500 = 250.
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), "250.00");
    StoriaUndo& history = newDocument->GetUndoHistory();
    // Two undos undo the two runs, which brings back the values the new file had when it was made.
    ASSERT_TRUE(history.Undo(accounts));
    // The step is the whole file's: undone from the table shown.
    ASSERT_TRUE(history.Undo(next->GetTransactions()));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(accounts, "1000", kPrior), "700.00");
    // The update stored the name as typed; undo brings back the full path written by Create New
    // Year.
    EXPECT_EQ(TextToUtf8(next->GetProperties().previousYearFile), TextToUtf8(Path("2024.ac2")));
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), differenceBefore);
    EXPECT_EQ(CellOf(next->GetTotals(), "01", kOpening), totalsBefore);
    // One redo brings back a run's values.
    ASSERT_TRUE(history.Redo(accounts));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00");
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), "250.00");

    // The file itself is refused.
    messages.Clear(true);
    // Naming the new file itself is refused with 5267 and leaves the openings as they were.
    sheets.ScriptPreviousYear({true, CStringW(u"2025.ac2"), std::nullopt});
    ASSERT_TRUE(next->CmdUpdateOpeningBalances());
    EXPECT_TRUE(Reported(5267));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00");
}

TEST_F(NewYearTest, CashBookNewYearWithoutWindowAndOpeningUpdate) {
    // Open(130, 100) yields a cash book here. It has no window, which shows the new year is made
    // without one.
    auto* old = dynamic_cast<ContCassa*>(Open(130, 100, false));
    ASSERT_NE(old, nullptr);
    old->GetDocument()->SetFileName(Path("2024.ac2"));
    old->GetProperties().openingDate = u"20240101";
    old->GetProperties().closingDate = u"20241231";
    // The cash account row is found by the logic rather than by a typed key.
    const int cash = old->FindCashAccountRow();
    Set(old->GetAccounts(), cash, kOpening, "100");
    Type(old->GetCategories(), {{kKey, "SALES"}});
    Type(old->GetCategories(), {{kKey, "RENT"}});
    Type(old->GetTransactions(), {{kDate, "20240110"}, {kDoc, "1"}, {kCategory, "SALES"}, {kIncome, "50"}});
    Type(old->GetTransactions(), {{kDate, "20240120"}, {kDoc, "2"}, {kCategory, "RENT"}, {kExpenses, "30"}});
    old->RecheckAll();

    ASSERT_TRUE(old->CmdCreateNewYear());
    ASSERT_FALSE(host.shown.empty());
    auto* next = dynamic_cast<ContCassa*>(host.shown.back()->GetAction());
    ASSERT_NE(next, nullptr);
    const int newCash = next->FindCashAccountRow();
    // Cash is 100 + 50 - 30 = 120, carried as both opening and prior. Categories keep only prior
    // amounts, with expenses negative.
    EXPECT_EQ(Cell(next->GetAccounts(), newCash, kOpening), "120.00");
    EXPECT_EQ(Cell(next->GetAccounts(), newCash, kPrior), "120.00");
    EXPECT_EQ(CellOf(next->GetCategories(), "SALES", kPrior), "50.00");
    EXPECT_EQ(CellOf(next->GetCategories(), "RENT", kPrior), "-30.00");
    EXPECT_EQ(CellOf(next->GetCategories(), "SALES", kOpening), "");
    EXPECT_EQ(next->GetTransactions()->GetRowCount(), 1);
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingDate), "20250101");
    EXPECT_EQ(TextToUtf8(next->GetProperties().closingDate), "20251231");

    OrvCartella* newDocument = next->GetDocument();
    newDocument->SetFileName(Path("2025.ac2"));
    ShowInWindow(newDocument);
    // Another 10 of income moves cash to 130 and SALES to 60 once the update runs.
    Type(old->GetTransactions(), {{kDate, "20241201"}, {kDoc, "3"}, {kCategory, "SALES"}, {kIncome, "10"}});
    old->RecheckAll();
    sheets.ScriptPreviousYear({true, CStringW(u"2024.ac2"), std::nullopt});
    ASSERT_TRUE(next->CmdUpdateOpeningBalances());
    EXPECT_EQ(Cell(next->GetAccounts(), newCash, kOpening), "130.00");
    EXPECT_EQ(CellOf(next->GetCategories(), "SALES", kPrior), "60.00");
    // A single undo, called on the transactions table, restores 120 and 50.
    ASSERT_TRUE(newDocument->GetUndoHistory().Undo(next->GetTransactions()));
    EXPECT_EQ(Cell(next->GetAccounts(), newCash, kOpening), "120.00");
    EXPECT_EQ(CellOf(next->GetCategories(), "SALES", kPrior), "50.00");

    messages.Clear(true);
    sheets.ScriptPreviousYear({true, CStringW(u"2025.ac2"), std::nullopt});
    ASSERT_TRUE(next->CmdUpdateOpeningBalances());
    EXPECT_TRUE(Reported(5267));
}

TEST_F(NewYearTest, MoveToNextYearDatesHeadersAndReportSettings) {
    struct Case {
        const char16_t* opening;
        const char16_t* closing;
        const char16_t* header;
        const char* newOpening;
        const char* newClosing;
        const char* newHeader;
    };
    // First case: a year ending on 29 February ends on 28 February next year. Second: an opening
    // on 29 February moves to 1 March, and with no closing date the header is left as it is.
    // Third: only the first occurrence of the year in the header changes.
    const Case cases[] = {
        {u"20230301", u"20240229", u"Year 2024", "20240301", "20250228", "Year 2025"},
        {u"20240229", u"", u"Year 2024", "20250301", "", "Year 2024"},
        {u"20230101", u"20231231", u"2023 to 2023", "20240101", "20241231", "2024 to 2023"},
    };
    for (const Case& c : cases) {
        ContBase* logic = Open(100, 100);
        ASSERT_NE(logic, nullptr);
        logic->GetProperties().openingDate = c.opening;
        logic->GetProperties().closingDate = c.closing;
        logic->GetDocument()->GetBaseData().Intestazione1 = c.header;
        // MoveToNextYear switches the journal period off and resets the stored balance-sheet
        // options: percentages back on, first header row empty.
        logic->GetProperties().journalPeriod.periodOn = true;
        ReportBilancioOpzioni stored;
        stored.options[ReportBilancioOpzioni::kPercentages] = false;
        stored.texts[ReportBilancioOpzioni::kHeaderRow1] = u"Acme";
        stored.Save(logic->GetReportVariables(), 0);
        logic->MoveToNextYear();
        EXPECT_EQ(TextToUtf8(logic->GetProperties().openingDate), c.newOpening);
        EXPECT_EQ(TextToUtf8(logic->GetProperties().closingDate), c.newClosing);
        EXPECT_EQ(TextToUtf8(logic->GetDocument()->GetBaseData().Intestazione1), c.newHeader);
        EXPECT_FALSE(logic->GetProperties().journalPeriod.periodOn);
        ReportBilancioOpzioni reloaded;
        reloaded.Load(logic->GetReportVariables(), 0);
        EXPECT_TRUE(reloaded.options[ReportBilancioOpzioni::kPercentages]);
        EXPECT_TRUE(reloaded.texts[ReportBilancioOpzioni::kHeaderRow1].HasText() == false);
    }
}

TEST_F(NewYearTest, CarryForwardAndPreviousYearDialogModels) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    DlgCD_RiportaSaldi_Parametri record;
    ScriptedAccountingSheets::CarryForwardAnswer answer;
    answer.accounts = std::array<CStringW, 3>{u" 2900 ", CStringW(), CStringW()};
    answer.amounts = std::array<CStringW, 3>{u"-200", u"abc", CStringW()};
    sheets.ScriptCarryForward(answer);
    // "abc" is refused naming its line; the dialog stays open for the next lines.
    ScriptedAccountingSheets::CarryForwardAnswer corrected;
    corrected.amounts = std::array<CStringW, 3>{u"-200", CStringW(), CStringW()};
    sheets.ScriptCarryForward(corrected);
    // The sheet is called directly, without making a new year, with the result the logic computes.
    ASSERT_TRUE(sheets.EditCarryForwardBalances(*old, record, old->ResultToAllocate()));
    const auto& shown = sheets.carryForwardShown.back();
    ASSERT_EQ(shown.refusals.size(), 1u);
    EXPECT_EQ(TextToUtf8(shown.refusals[0]), "Allocation 2: amount (abc): Must be a numeric value");
    EXPECT_EQ(TextToUtf8(shown.resultToAllocate), "-200.00");
    EXPECT_EQ(TextToUtf8(shown.totalText), "-200.00");
    EXPECT_TRUE(shown.allocationEnabled);
    // Only the fixture's class 1 and 2 accounts are offered for allocation. Class 3, 4 and 9
    // accounts and the cost centres are left out.
    std::vector<std::string> codes;
    for (const CStringW& code : shown.accountCodes)
        codes.push_back(TextToUtf8(code));
    EXPECT_EQ(codes, (std::vector<std::string>{"1000", "2000", "2900"}));
    EXPECT_EQ(TextToUtf8(record.allocationAccounts[0]), "2900");
    EXPECT_EQ(TextToUtf8(record.allocationAmounts[0]), "-200.00");
    // The empty line stays empty, and the flag to allocate the result is set.
    EXPECT_EQ(TextToUtf8(record.allocationAmounts[1]), "");
    EXPECT_TRUE(record.allocateResult);

    // 5090: OK with an empty name stays open; Browse beside the document is relative.
    CStringW fileName(u"old.ac2");
    // The first answer, OK with an empty name, is refused and the sheet is shown again. The second
    // answer browses to a file in the document's folder.
    sheets.ScriptPreviousYear({true, CStringW(), std::nullopt});
    sheets.ScriptPreviousYear({true, std::nullopt, Path("2023.ac2")});
    ASSERT_TRUE(sheets.EditPreviousYearFile(*old, fileName));
    EXPECT_EQ(TextToUtf8(sheets.previousYearShown.back().fileName), "old.ac2");
    // The sheet opened with the name passed in, and counted one refused OK.
    EXPECT_EQ(sheets.previousYearShown.back().refusedOks, 1);
    EXPECT_EQ(TextToUtf8(fileName), "2023.ac2");
}

namespace {

// Columns of the multi-currency tables. The kRate columns belong to the exchange rate table, so
// kRateCurrency can share 1010 with kDate.
constexpr int kCurrency = 1050;
constexpr int kOpeningCurrency = 1051;
constexpr int kBalanceCurrency = 1052;
constexpr int kRateCurrency = 1010;
constexpr int kRateMultiplier = 1013;
constexpr int kRateRate = 1014;
constexpr int kRateOpening = 1015;
constexpr int kTransactionCurrency = 1370;
constexpr int kAmountCurrency = 1371;

// Every cell of every table, the parameter rows included, keyed by table,
// row and column; rows of the carry-forward record under "RIPORTASALDI" are
// left out.
std::map<std::string, std::string> Snapshot(OrvCartella* document, std::vector<int> only = {}) {
    std::map<std::string, std::string> out;
    for (int u = 0; u < document->GetUnitCount(); ++u) {
        const auto* table = dynamic_cast<const ODTabDati*>(document->GetUnitAt(u));
        if (!table) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), table->GetUnitId()) == only.end()) continue;
        for (int i = 0; i < table->GetRowCount(); ++i) {
            const RowRecord* row = table->GetRows().RowAt(i);
            if (row->CellText(32011) == CStringW(u"RIPORTASALDI")) continue;
            const ContCampo& values = row->Values();
            // NextKey walks the bag's keys in order starting from 0 and ends at a key of 0 or
            // below.
            for (int key = values.NextKey(0); key > 0; key = values.NextKey(key)) {
                CStringW text;
                values.GetText(key, text);
                // Keys have the form "unit/row/column"; withoutPeriod parses the column after the
                // last '/'.
                out[std::to_string(table->GetUnitId()) + "/" + std::to_string(i) + "/" + std::to_string(key)] =
                    TextToUtf8(text);
            }
        }
    }
    return out;
}

} // namespace

TEST_F(NewYearTest, MultiCurrencyNewYearAndTheOpeningUpdateReportsRowsItCannotTake) {
    // Open(100, 130) yields a multi-currency double entry with an exchange rate table.
    auto* old = dynamic_cast<ContDoppia*>(Open(100, 130));
    ASSERT_NE(old, nullptr);
    old->GetDocument()->SetFileName(Path("2024.ac2"));
    AccountingProperties& p = old->GetProperties();
    p.baseCurrency = u"CHF";
    p.currencyFormat = AmountFormat(2, 1);
    p.openingDate = u"20240101";
    p.closingDate = u"20241231";
    ODTabDati* rates = old->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    rates->ReplaceAllRows(RigaList());
    // At a rate of 1.25 the 100 USD booking counts as 100 / 1.25 = 80 CHF. So 1000 holds 80.00,
    // and the loan 2000 holds -100.00 USD.
    Type(rates, {{kRateCurrency, "USD"}, {kRateRate, "1.25"}});
    ODTabDati* accounts = old->GetAccounts();
    Type(accounts, {{kKey, "1000"}, {kBClass, "1"}, {kCurrency, "CHF"}});
    Type(accounts, {{kKey, "1500"}, {kBClass, "1"}, {kCurrency, "CHF"}});
    Type(accounts, {{kKey, "1100"}, {kBClass, "1"}, {kCurrency, "USD"}});
    Type(accounts, {{kKey, "2000"}, {kBClass, "2"}, {kCurrency, "USD"}});
    Type(old->GetTransactions(), {{kDate, "20240110"},
                                  {kDebit, "1000"},
                                  {kCredit, "2000"},
                                  {kTransactionCurrency, "USD"},
                                  {kAmountCurrency, "100"}});
    old->RecheckAll();
    ASSERT_EQ(CellOf(accounts, "2000", kBalanceCurrency), "-100.00");

    // At a new rate the dollar loan has a difference not booked: 9440, and
    // No makes no file.
    Set(rates, 0, kRateRate, "1.30");
    old->RecheckAll();
    prompts.ScriptAnswer(PromptService::kNo);
    const size_t asked = prompts.Asked().size();
    const size_t made = host.shown.size();
    EXPECT_TRUE(old->CmdCreateNewYear());
    EXPECT_EQ(host.shown.size(), made);
    EXPECT_TRUE(sheets.carryForwardShown.empty());
    ASSERT_EQ(prompts.Asked().size(), asked + 1);
    // Only the first 40 characters of the prompt are compared.
    EXPECT_EQ(TextToUtf8(prompts.Asked().back().text).substr(0, 40), "There are exchange rate differences not ");
    // The rate is set back so the new year goes through.
    Set(rates, 0, kRateRate, "1.25");
    old->RecheckAll();
    // Snapshot taken before, to show that making the new year changes no cell of last year outside
    // the carry-forward record.
    const auto before = Snapshot(old->GetDocument());

    ContDoppia* next = NewYearOf(old, {});
    ASSERT_NE(next, nullptr);
    // Only accounts in the basic currency can receive the result.
    EXPECT_EQ(sheets.carryForwardShown.back().accountCodes, (std::vector<CStringW>{u"1000", u"1500"}));
    ODTabDati* newAccounts = next->GetAccounts();
    ODTabDati* newRates = next->GetExchangeRates();
    EXPECT_EQ(CellOf(newAccounts, "2000", kOpeningCurrency), "-100.00");
    // The CHF opening follows from the currency opening at the rate: -100 / 1.25 = -80.00. The new
    // rate table opens at the closing rate.
    EXPECT_EQ(CellOf(newAccounts, "2000", kOpening), "-80.00");
    EXPECT_EQ(CellOf(newAccounts, "1000", kOpeningCurrency), "80.00");
    EXPECT_EQ(Cell(newRates, 0, kRateOpening), Cell(newRates, 0, kRateRate));
    EXPECT_EQ(Cell(newRates, 0, kRateRate).substr(0, 4), "1.25");
    // Last year's file is left as it was but for the remembered choices.
    EXPECT_EQ(Snapshot(old->GetDocument()), before);

    // Last year changes: 10 more to 1500 and to 1100; here 1500 is gone,
    // 1100 is kept in CHF and the dollar counts in hundreds.
    next->GetDocument()->SetFileName(Path("2025.ac2"));
    // 1500 gets 10 CHF from 1000, and 1100 gets 12.50 USD, that is 10 CHF, from 1000. So 1000
    // falls from 80 to 60.
    Type(old->GetTransactions(), {{kDate, "20241210"}, {kDebit, "1500"}, {kCredit, "1000"}, {kAmount, "10"}});
    Type(old->GetTransactions(), {{kDate, "20241211"},
                                  {kDebit, "1100"},
                                  {kCredit, "1000"},
                                  {kTransactionCurrency, "USD"},
                                  {kAmountCurrency, "12.50"}});
    old->RecheckAll();
    // In the new file 1500 is removed, 1100 is switched to CHF and the USD multiplier is set to
    // 100, so the update meets rows it cannot take.
    ASSERT_TRUE(newAccounts->RemoveRowAt(RowOf(newAccounts, "1500")));
    Set(newAccounts, RowOf(newAccounts, "1100"), kCurrency, "CHF");
    Set(newRates, 0, kRateMultiplier, "100");
    Set(newRates, 0, kRateOpening, "1.30");
    // The opening rate typed here must survive the update unchanged.
    const std::string openingRate = Cell(newRates, 0, kRateOpening);
    next->RecheckAll();
    // What an undo restores; the period columns are left out (cleared before
    // the step is recorded, as they are by any recalculation).
    const std::vector<int> restored = {ContBase::kAccountsId, ContBase::kExchangeRatesId, ContBase::kTotalsId};
    // Snapshot of the restored tables that drops every cell whose column, parsed from the key,
    // lies between 1030 and 1034.
    const auto withoutPeriod = [&] {
        auto cells = Snapshot(next->GetDocument(), restored);
        std::erase_if(cells, [](const auto& cell) {
            const int column = std::stoi(cell.first.substr(cell.first.rfind('/') + 1));
            return column >= 1030 && column <= 1034;
        });
        return cells;
    };
    const auto beforeUpdate = withoutPeriod();
    const std::string differenceBefore = TextToUtf8(next->GetProperties().openingBalanceDifference);
    messages.Clear(true);
    sheets.ScriptPreviousYear({true, CStringW(u"2024.ac2"), std::nullopt});
    sheets.ScriptCarryForward({});
    ASSERT_TRUE(next->CmdUpdateOpeningBalances());
    // Three messages are expected. 1000 takes 60.00, 1100, now in CHF, gets no currency opening,
    // and 2000 keeps -100.00.
    EXPECT_TRUE(Reported(5258));
    EXPECT_TRUE(Reported(9427));
    EXPECT_TRUE(Reported(9426));
    EXPECT_EQ(Cell(newRates, 0, kRateOpening), openingRate);
    EXPECT_EQ(CellOf(newAccounts, "1100", kOpeningCurrency), "");
    EXPECT_EQ(CellOf(newAccounts, "1000", kOpeningCurrency), "60.00");
    EXPECT_EQ(CellOf(newAccounts, "2000", kOpeningCurrency), "-100.00");

    // One undo puts openings, rates and totals back, converted as before.
    ASSERT_TRUE(next->GetDocument()->GetUndoHistory().Undo(newAccounts));
    EXPECT_EQ(withoutPeriod(), beforeUpdate);
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), differenceBefore);
}

TEST_F(NewYearTest, UpdateOpeningBalancesRefusesFilesItCannotTakeFrom) {
    // The current double entry names each case's file. book is a cash book and multi a double
    // entry of another kind.
    ContDoppia* current = Company(Path("2025.ac2"));
    ASSERT_NE(current, nullptr);
    auto* book = dynamic_cast<ContCassa*>(Open(130, 100));
    ASSERT_NE(book, nullptr);
    book->GetDocument()->SetFileName(Path("book.ac2"));
    ContBase* multi = Open(100, 120);
    ASSERT_NE(multi, nullptr);
    multi->GetDocument()->SetFileName(Path("multi.ac2"));

    // Files on disk that cannot serve as a previous year: a folder, arbitrary bytes, a text file
    // and a password-protected document saved and then closed.
    const std::string folder = Folder();
    std::filesystem::create_directory(folder + "/years");
    std::ofstream(folder + "/damaged.ac2") << std::string(64, '\x7f');
    std::ofstream(folder + "/note.ac2") << "Shopping list\nmilk\n";
    auto* locked = dynamic_cast<ContBase*>(Open(100, 100, false));
    ASSERT_NE(locked, nullptr);
    locked->GetDocument()->GetBaseData().SetPassword(u"secret");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*locked->GetDocument(), Path("locked.ac2")));
    list.CloseDocument(locked->GetDocument());

    struct Case {
        ContBase* logic;
        const char16_t* path;
        // The message expected, 0: any message of the open.
        int message;
    };
    // The cash book naming the double-entry file gets 3067. A file naming itself gets 5267. The
    // cases with 0 accept any message.
    const Case cases[] = {
        {current, u"book.ac2", 9421},     {current, u"multi.ac2", 9428}, {current, u"2025.ac2", 5267},
        {book, u"2025.ac2", 3067},        {book, u"book.ac2", 5267},     {current, u"missing.ac2", 0},
        {current, u"years", 0},           {current, u"damaged.ac2", 0},  {current, u"note.ac2", 0},
        {current, u"locked.ac2", 0},
    };
    for (const Case& c : cases) {
        const std::string trace = TextToUtf8(CStringW(c.path));
        OrvCartella* document = c.logic->GetDocument();
        const auto before = Snapshot(document);
        const int documents = list.GetCount();
        messages.Clear(true);
        // Wrong passwords are scripted for the locked file so the password prompts are answered
        // and the open fails.
        if (trace == "locked.ac2")
            for (int i = 0; i < 4; ++i)
                prompts.ScriptPassword(u"wrong");
        sheets.ScriptPreviousYear({true, CStringW(c.path), std::nullopt});
        auto* cash = dynamic_cast<ContCassa*>(c.logic);
        auto* doubleEntry = dynamic_cast<ContDoppia*>(c.logic);
        // The command returns true even when it refuses, so the effect is judged by messages and
        // state.
        EXPECT_TRUE(cash ? cash->CmdUpdateOpeningBalances() : doubleEntry->CmdUpdateOpeningBalances()) << trace;
        if (c.message)
            EXPECT_TRUE(Reported(c.message)) << trace;
        else
            EXPECT_GT(messages.GetCount(), 0) << trace;
        // Whatever the refusal, the document's cells, its undo history and the count of open
        // documents stay as they were.
        EXPECT_EQ(Snapshot(document), before) << trace;
        EXPECT_EQ(document->GetUndoHistory().TopUndo(), nullptr) << trace;
        EXPECT_EQ(list.GetCount(), documents) << trace;
    }
}

TEST_F(NewYearTest, TheNewFileSavedAndOpenedAgainKeepsNoLock) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    // The old file is locked and a previous-year hash is written to its parameter rows, to show
    // that neither reaches the saved new file.
    ASSERT_TRUE(old->ApplyTransactionLock(u"20240115", u"secret"));
    ASSERT_TRUE(old->GetProperties().lockActiveDate.HasText());
    old->GetProperties().previousYearFileHash = u"0123456789abcdef0123456789abcdef";
    old->GetProperties().Write(old->GetDocument()->GetParamRows());
    ContDoppia* next = NewYearOf(old, {});
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*next->GetDocument(), Path("2025.ac2")));
    // Closing and reopening from disk makes the checks read what was saved, not the object in
    // memory.
    list.CloseDocument(next->GetDocument());

    bool wasOpen = false;
    OrvCartella* reopened = list.OpenDocumentSimple(Path("2025.ac2"), nullptr, wasOpen, false);
    ASSERT_NE(reopened, nullptr);
    auto* logic = dynamic_cast<ContDoppia*>(reopened->GetAction());
    ASSERT_NE(logic, nullptr);
    const AccountingProperties& p = logic->GetProperties();
    EXPECT_FALSE(p.lockActiveDate.HasText());
    EXPECT_FALSE(p.lockPassword.HasText());
    EXPECT_FALSE(p.previousYearFileHash.HasText());
    CStringW check;
    reopened->GetParamRows()->GetParamValue(check, CStringW(u"CONTADATIBASE"), CStringW(u"PERIODOCONTA"),
                                            CStringW(ContBase::kLockCheckKey));
    EXPECT_FALSE(check.HasText());
    EXPECT_EQ(TextToUtf8(p.previousYearFile), TextToUtf8(Path("2024.ac2")));
    EXPECT_EQ(TextToUtf8(p.closingDate), "20251231");
    EXPECT_EQ(TextToUtf8(reopened->GetBaseData().Intestazione1), "2025 accounts");
    EXPECT_EQ(logic->GetTransactions()->GetRowCount(), 1);
    EXPECT_EQ(CellOf(logic->GetAccounts(), "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(logic->GetAccounts(), "3000", kPrior), "100.00");
    DlgCD_RiportaSaldi_Parametri carried;
    // The new file keeps the carry-forward choices under RIPRENDISALDI, while the old file stores
    // them under RIPORTASALDI.
    carried.LoadFromDocument(reopened, CStringW(u"CONTA"), CStringW(u"RIPRENDISALDI"));
    EXPECT_TRUE(carried.carryBalanceSheet);
    EXPECT_EQ(TextToUtf8(carried.resultToAllocate), "-200.00");
}

TEST_F(NewYearTest, DamagedStoredChoicesAndAMissingBalanceSheetTotal) {
    ContDoppia* old = Company(Path("2024.ac2"));
    ASSERT_NE(old, nullptr);
    // Text where flags and amounts belong.
    ContCampo stored;
    // Text in the flag keys 1002 to 1007, in the result key and in the first allocation amount,
    // whose "-2OO" holds letters rather than zeros.
    for (int key = 1002; key <= 1007; ++key)
        stored.SetText(key, u"yes");
    stored.SetText(1001, u"lots");
    stored.SetText(1100, u"2900");
    stored.SetText(1101, u"-2OO");
    RigaList* params = old->GetDocument()->GetParamRows();
    ASSERT_NE(params, nullptr);
    DlgCD_RiportaSaldi_Parametri damaged;
    damaged.Load(stored, 0);
    // Saved into the old file's parameter rows, which the sheet then shows as the stored choices.
    damaged.SaveToDocument(old->GetDocument(), CStringW(u"CONTA"), CStringW(u"RIPORTASALDI"));
    ScriptedAccountingSheets::CarryForwardAnswer balanceSheet;
    // Two answers are scripted. The first, with only the first box checked, meets the refusal of
    // "-2OO" at OK. The second, queued by NewYearOf, clears the amounts.
    balanceSheet.boxes = std::array<bool, 6>{true, false, false, false, false, false};
    // The amount that is no number is shown as stored and refused at OK;
    // the user clears it.
    ScriptedAccountingSheets::CarryForwardAnswer cleared;
    cleared.amounts = std::array<CStringW, 3>{};
    sheets.ScriptCarryForward(balanceSheet);
    ContDoppia* next = NewYearOf(old, cleared);
    ASSERT_NE(next, nullptr);
    const auto& shown = sheets.carryForwardShown.back();
    // The text flags are shown unchecked, and the result shown is the computed -200.00, not the
    // stored "lots".
    EXPECT_EQ(shown.boxes, (std::array<bool, 6>{}));
    EXPECT_EQ(TextToUtf8(shown.resultToAllocate), "-200.00");
    EXPECT_EQ(TextToUtf8(shown.amounts[0]), "-2OO");
    ASSERT_EQ(shown.refusals.size(), 1u);
    EXPECT_EQ(TextToUtf8(shown.refusals[0]), "Allocation 1: amount (-2OO): Must be a numeric value");
    EXPECT_EQ(CellOf(next->GetAccounts(), "2900", kOpening), "");
    EXPECT_EQ(CellOf(next->GetAccounts(), "1000", kOpening), "700.00");

    // Without the balance-sheet total there is no result to allocate.
    ODTabDati* totals = old->GetTotals();
    ASSERT_NE(totals, nullptr);
    int row = -1;
    // Removing totals row "01" leaves no result to allocate. The new year is still made, and the
    // openings are still carried.
    ASSERT_TRUE(totals->FindRowByKey(1010, CStringW(u"01"), row));
    ASSERT_TRUE(totals->RemoveRowAt(row));
    EXPECT_FALSE(old->ResultToAllocate().HasText());
    ContDoppia* withoutTotal = NewYearOf(old, {});
    ASSERT_NE(withoutTotal, nullptr);
    EXPECT_FALSE(sheets.carryForwardShown.back().totalText.HasText());
    EXPECT_EQ(CellOf(withoutTotal->GetAccounts(), "1000", kOpening), "700.00");
}

TEST_F(NewYearTest, TheYearMovesInReportTextsAndACashBookGetsDefaultStatementOptions) {
    ContBase* logic = Open(130, 100);
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().openingDate = u"20240101";
    logic->GetProperties().closingDate = u"20241231";
    // Report variable 200 holds the year twice, and only the first occurrence is moved.
    logic->GetReportVariables().SetText(200, u"Results 2024 and 2024");
    ReportSempliceOpzioni stored;
    stored.options[ReportSempliceOpzioni::kPercentages] = true;
    stored.texts[ReportSempliceOpzioni::kHeaderRow1] = u"Acme 2024";
    stored.Save(logic->GetReportVariables(), 0);
    logic->MoveToNextYear();
    CStringW text;
    logic->GetReportVariables().GetText(200, text);
    EXPECT_EQ(TextToUtf8(text), "Results 2025 and 2024");
    ReportSempliceOpzioni reloaded;
    reloaded.Load(logic->GetReportVariables(), 0);
    // In a cash book the stored simple-statement options are replaced: percentages off, accounts
    // on and the header row cleared.
    EXPECT_FALSE(reloaded.options[ReportSempliceOpzioni::kPercentages]);
    EXPECT_TRUE(reloaded.options[ReportSempliceOpzioni::kAccounts]);
    EXPECT_FALSE(reloaded.texts[ReportSempliceOpzioni::kHeaderRow1].HasText());
}
