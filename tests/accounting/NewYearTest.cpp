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
#include "accounting/ScriptedAccountingSheets.h"
#include "core/ContCampo.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/WindowList.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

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

std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    if (table) table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

int RowOf(ODTabDati* table, const std::string& key) {
    int row = -1;
    if (table) table->FindRowByKey(kKey, Utf8ToText(key), row);
    return row;
}

std::string CellOf(ODTabDati* table, const std::string& key, int column) {
    const int row = RowOf(table, key);
    return row < 0 ? "<missing>" : Cell(table, row, column);
}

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
    EXPECT_FALSE(loaded.Differs(record));
    EXPECT_EQ(TextToUtf8(loaded.allocationAmounts[0]), "-200.00");

    // Inside a stored record an absent flag or text in a flag key reads false.
    ContCampo partial;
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
    void ShowInWindow(OrvCartella* document) {
        windows_.windows.push_back(std::make_unique<RecordingWindow>(document));
        document->SetActiveWindow(windows_.windows.back().get());
    }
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
        messages.Clear(true);
        return logic;
    }

    ContDoppia* NewYearOf(ContDoppia* old, const ScriptedAccountingSheets::CarryForwardAnswer& answer) {
        sheets.ScriptCarryForward(answer);
        const size_t before = host.shown.size();
        EXPECT_TRUE(old->CmdCreateNewYear());
        if (host.shown.size() == before) return nullptr;
        OrvCartella* made = host.shown.back();
        ShowInWindow(made);
        return dynamic_cast<ContDoppia*>(made->GetAction());
    }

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
    ASSERT_EQ(sheets.carryForwardShown.size(), 1u);
    EXPECT_EQ(TextToUtf8(sheets.carryForwardShown[0].resultToAllocate), "-200.00");

    ODTabDati* accounts = next->GetAccounts();
    EXPECT_EQ(next->GetTransactions()->GetRowCount(), 1);
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(accounts, "1000", kPrior), "700.00");
    EXPECT_EQ(CellOf(accounts, "2000", kOpening), "-500.00");
    EXPECT_EQ(CellOf(accounts, "9100", kOpening), "10.00");
    EXPECT_EQ(CellOf(accounts, "2900", kOpening), "");
    EXPECT_EQ(CellOf(accounts, "3000", kOpening), "");
    EXPECT_EQ(CellOf(accounts, "4000", kOpening), "");
    EXPECT_EQ(CellOf(accounts, "3000", kPrior), "100.00");
    EXPECT_EQ(CellOf(accounts, "4000", kPrior), "-300.00");
    EXPECT_NE(CellOf(old->GetAccounts(), ";C3", kBalance), "");
    EXPECT_EQ(CellOf(accounts, ";C3", kOpening), CellOf(old->GetAccounts(), ";C3", kBalance));
    EXPECT_EQ(CellOf(accounts, ".C1", kOpening), "");
    const AccountingProperties& properties = next->GetProperties();
    EXPECT_EQ(TextToUtf8(properties.openingDate), "20250101");
    EXPECT_EQ(TextToUtf8(properties.closingDate), "20251231");
    EXPECT_EQ(TextToUtf8(next->GetDocument()->GetBaseData().Intestazione1), "2025 accounts");
    EXPECT_EQ(TextToUtf8(properties.previousYearFile), TextToUtf8(Path("2024.ac2")));
    EXPECT_TRUE(properties.takeOverPreviousDescriptions);
    EXPECT_TRUE(properties.previousYearFileHash.HasText() == false);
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
    allocate.accounts = std::array<CStringW, 3>{u"2900", u"7777", CStringW()};
    allocate.amounts = std::array<CStringW, 3>{u"-200", u"5", CStringW()};
    ContDoppia* next = NewYearOf(old, allocate);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(CellOf(next->GetAccounts(), "2900", kOpening), "-200.00");
    EXPECT_TRUE(next->GetProperties().openingBalanceDifference.HasText() == false);

    messages.Clear(true);
    ScriptedAccountingSheets::CarryForwardAnswer profitAndLoss;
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
    newDocument->SetFileName(Path("2025.ac2"));
    Type(old->GetTransactions(),
         {{kDate, "20241215"}, {kDoc, "3"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "50"}});
    old->RecheckAll();

    ODTabDati* accounts = next->GetAccounts();
    const std::string differenceBefore = TextToUtf8(next->GetProperties().openingBalanceDifference);
    const std::string totalsBefore = CellOf(next->GetTotals(), "01", kOpening);
    for (int run = 0; run < 2; ++run) {
        sheets.ScriptPreviousYear({true, CStringW(u"2024.ac2"), std::nullopt});
        sheets.ScriptCarryForward({});
        ASSERT_TRUE(next->CmdUpdateOpeningBalances());
        EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00") << run;
        EXPECT_EQ(CellOf(accounts, "1000", kPrior), "750.00") << run;
        EXPECT_EQ(CellOf(accounts, "4000", kPrior), "-350.00") << run;
        EXPECT_EQ(TextToUtf8(next->GetProperties().previousYearFile), "2024.ac2");
    }
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), "250.00");
    StoriaUndo& history = newDocument->GetUndoHistory();
    ASSERT_TRUE(history.Undo(accounts));
    // The step is the whole file's: undone from the table shown.
    ASSERT_TRUE(history.Undo(next->GetTransactions()));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "700.00");
    EXPECT_EQ(CellOf(accounts, "1000", kPrior), "700.00");
    EXPECT_EQ(TextToUtf8(next->GetProperties().previousYearFile), TextToUtf8(Path("2024.ac2")));
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), differenceBefore);
    EXPECT_EQ(CellOf(next->GetTotals(), "01", kOpening), totalsBefore);
    ASSERT_TRUE(history.Redo(accounts));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00");
    EXPECT_EQ(TextToUtf8(next->GetProperties().openingBalanceDifference), "250.00");

    // The file itself is refused.
    messages.Clear(true);
    sheets.ScriptPreviousYear({true, CStringW(u"2025.ac2"), std::nullopt});
    ASSERT_TRUE(next->CmdUpdateOpeningBalances());
    EXPECT_TRUE(Reported(5267));
    EXPECT_EQ(CellOf(accounts, "1000", kOpening), "750.00");
}

TEST_F(NewYearTest, CashBookNewYearWithoutWindowAndOpeningUpdate) {
    auto* old = dynamic_cast<ContCassa*>(Open(130, 100, false));
    ASSERT_NE(old, nullptr);
    old->GetDocument()->SetFileName(Path("2024.ac2"));
    old->GetProperties().openingDate = u"20240101";
    old->GetProperties().closingDate = u"20241231";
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
    Type(old->GetTransactions(), {{kDate, "20241201"}, {kDoc, "3"}, {kCategory, "SALES"}, {kIncome, "10"}});
    old->RecheckAll();
    sheets.ScriptPreviousYear({true, CStringW(u"2024.ac2"), std::nullopt});
    ASSERT_TRUE(next->CmdUpdateOpeningBalances());
    EXPECT_EQ(Cell(next->GetAccounts(), newCash, kOpening), "130.00");
    EXPECT_EQ(CellOf(next->GetCategories(), "SALES", kPrior), "60.00");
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
    ASSERT_TRUE(sheets.EditCarryForwardBalances(*old, record, old->ResultToAllocate()));
    const auto& shown = sheets.carryForwardShown.back();
    EXPECT_EQ(TextToUtf8(shown.resultToAllocate), "-200.00");
    EXPECT_EQ(TextToUtf8(shown.totalText), "-200.00");
    EXPECT_TRUE(shown.allocationEnabled);
    std::vector<std::string> codes;
    for (const CStringW& code : shown.accountCodes)
        codes.push_back(TextToUtf8(code));
    EXPECT_EQ(codes, (std::vector<std::string>{"1000", "2000", "2900"}));
    EXPECT_EQ(TextToUtf8(record.allocationAccounts[0]), "2900");
    EXPECT_EQ(TextToUtf8(record.allocationAmounts[0]), "-200.00");
    EXPECT_EQ(TextToUtf8(record.allocationAmounts[1]), "");
    EXPECT_TRUE(record.allocateResult);

    // 5090: OK with an empty name stays open; Browse beside the document is relative.
    CStringW fileName(u"old.ac2");
    sheets.ScriptPreviousYear({true, CStringW(), std::nullopt});
    sheets.ScriptPreviousYear({true, std::nullopt, Path("2023.ac2")});
    ASSERT_TRUE(sheets.EditPreviousYearFile(*old, fileName));
    EXPECT_EQ(TextToUtf8(sheets.previousYearShown.back().fileName), "old.ac2");
    EXPECT_EQ(sheets.previousYearShown.back().refusedOks, 1);
    EXPECT_EQ(TextToUtf8(fileName), "2023.ac2");
}
