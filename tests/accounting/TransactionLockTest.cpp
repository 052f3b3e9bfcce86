// The transaction lock: the digests (pinned vectors, as they are stored in
// files), locking, the verification's answers to changed or removed rows,
// unlocking with a password, undo and redo, the new-lock page's rules, the
// "Lock info" report and the Transactions section of the file information.
#include "../document/DocumentFixture.h"

#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/PP_BloccaRegistrazioni_Base.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "accounting/TransactionLockInfo.h"
#include "accounting/TransactionLockRequest.h"
#include "core/ContCampo.h"
#include "core/Utf8.h"
#include "document/DerivedTableHost.h"
#include "document/DocumentBaseData.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "platform/Clock.h"
#include "services/MessageRecord.h"
#include "services/MessageWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, const char*>>;

// Turns UTF-8 literals into document text.
CStringW W(const char* text) {
    return Utf8ToText(text);
}

// Turns document text back into UTF-8 for comparisons and failure output.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

// Reads one cell as UTF-8; empty or missing cells come back as "".
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW out;
    table->GetCellText(row, column, out);
    return TextToUtf8(out);
}

// Keeps the message manager out of silent mode, so questions are asked.
class QuietMessageWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord&, bool&) override { return kNoOwner; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

class TransactionLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each global service is replaced by this fixture's own object, and the previous one is
        // kept so TearDown can put it back.
        previousMessages_ = SetMsgMgr(&messages);
        previousViews_ = SetViewList(&views);
        previousWindows_ = SetWindowList(&windows);
        previousPrompts_ = SetPromptService(&prompts);
        previousHost_ = SetDocumentHost(&host);
        previousSheets_ = SetAccountingSheets(&sheets);
    }
    void TearDown() override {
        // The document is destroyed first, while the fixture's services are still installed; the
        // message window attached by OpenWindow is then detached, and the services are put back in
        // reverse order.
        document.reset();
        messages.SetWindow(nullptr);
        SetAccountingSheets(previousSheets_);
        SetDocumentHost(previousHost_);
        SetPromptService(previousPrompts_);
        SetWindowList(previousWindows_);
        SetViewList(previousViews_);
        SetMsgMgr(previousMessages_);
    }

    ContDoppia* MakeDocument() {
        // Any earlier document and its window are dropped before a new one is made, because the
        // fake window refers to its document.
        document.reset();
        windows.windows.clear();
        window_.reset();
        NewFileDescriptor descriptor(100, 100, 100);
        document = std::make_unique<OrvCartella>(descriptor);
        document->GetBaseData().fileType = descriptor.fileType;
        // The document takes ownership of the accounting logic through SetAction; the raw pointer
        // returned stays valid as long as the document lives.
        auto made = std::make_unique<ContDoppia>(document.get(), descriptor);
        ContDoppia* logic = made.get();
        document->SetAction(std::move(made));
        EXPECT_TRUE(document->SetupNewDocument());
        EXPECT_TRUE(logic->BindTables());
        // Two-decimal amounts give the running amounts such as "1235.50"; the undo limit of 10
        // leaves room for every step a test makes.
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        document->GetUndoHistory().SetMaximum(10);
        return logic;
    }

    static void SetRows(ODTabDati* table, const std::vector<Cells>& rows) {
        RigaList list;
        for (const Cells& cells : rows) {
            RowRecord row;
            for (const auto& [column, text] : cells)
                row.SetCellText(column, W(text));
            list.Append(row, true);
        }
        // All rows are swapped in one call, which replaces whatever rows the table held before.
        table->ReplaceAllRows(list);
    }

    // The three transactions with accounts and the undated row.
    ContDoppia* MakeLedger() {
        ContDoppia* logic = MakeDocument();
        SetRows(logic->GetAccounts(), {{{1011, "1020"}, {1012, "Bank"}},
                                       {{1011, "3000"}, {1012, "Sales"}},
                                       {{1011, "6000"}, {1012, "Rent"}}});
        // Three dated rows (15 and 31 January, 1 February) and one row with only a description.
        SetRows(
            logic->GetTransactions(),
            {{{1010, "20240115"}, {1012, "Office rent"}, {1350, "6000"}, {1351, "1020"}, {1352, "1200.00"}},
             {{1010, "20240131"}, {1012, "Sale"}, {1350, "1020"}, {1351, "3000"}, {1352, "35.50"}},
             {{1010, "20240201"}, {1012, "Sale"}, {1350, "1020"}, {1351, "3000"}, {1352, "10.00"}},
             {{1012, "A note without a date"}}});
        return logic;
    }

    void OpenWindow() {
        // The commands need an active window; the message window makes the manager ask questions
        // instead of staying silent.
        window_ = std::make_unique<FakeWindow>(document.get());
        windows.windows.push_back(window_.get());
        document->SetActiveWindow(window_.get());
        messages.SetWindow(&messageWindow);
    }

    TransactionLockInfo Verify(ContBase& logic, bool* answer = nullptr) {
        TransactionLockInfo info;
        const bool result = logic.VerifyTransactionLock(info);
        // The answer pointer is optional, so tests that only need the info can leave it out.
        if (answer) *answer = result;
        return info;
    }

    bool HasMessage(int textId) const {
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == textId) return true;
        return false;
    }

    CStringW Param(const char16_t* key3) const {
        CStringW value;
        document->GetParamRows()->GetParamValue(value, CStringW(u"CONTADATIBASE"), CStringW(u"PERIODOCONTA"),
                                                CStringW(key3));
        return value;
    }

    // Any parameter row holding the text anywhere (its stored units searched).
    bool AnyParamHolds(const char* text) const {
        const CStringW wanted = W(text);
        const RigaList& rows = *document->GetParamRows();
        for (int i = 0; i < rows.GetCount(); ++i)
            if (rows.RowAt(i)->Values().Units().find(wanted.Characters()) != std::u16string_view::npos)
                return true;
        return false;
    }

    std::unique_ptr<OrvCartella> document;
    MsgMgr messages;
    RecordingViewList views;
    RecordingWindowList windows;
    PromptService prompts;
    DerivedTableHost host;
    ScriptedAccountingSheets sheets;
    QuietMessageWindow messageWindow;

private:
    std::unique_ptr<FakeWindow> window_;
    MsgMgr* previousMessages_ = nullptr;
    ViewList* previousViews_ = nullptr;
    WindowList* previousWindows_ = nullptr;
    PromptService* previousPrompts_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
    AccountingSheets* previousSheets_ = nullptr;
};

// Digests

TEST(TransactionLockDigestTest, PinnedVectorsOfBothKinds) {
    // Each kind of file hashes a fixed list of columns: the cash book list has 1353 but not 1011.
    const std::vector<int> doubleEntry = {1, 2, 1010, 1011, 1012, 1050, 1051, 1052, 1053, 1350, 1351, 1352};
    const std::vector<int> cashBook = {1, 2, 1010, 1012, 1050, 1051, 1052, 1053, 1350, 1351, 1352, 1353};
    const Cells a = {{1010, "20240115"}, {1011, "17"},      {1012, "Office rent"}, {1350, "6000"},
                     {1351, "1020"},     {1352, "1200.00"}, {1050, "1"},           {1052, "1200.00"},
                     {1051, "stale"},    {1053, "stale"},   {1354, "1200.00"}};
    Cells e = a;
    e[6].second = "2";
    e[7].second = "2400.00";
    // Case A's progressive digest is the incoming chain value for cases B and E, so each row's
    // digest carries on from the one before.
    const std::string aProgressive = "6c46de94.a23a7629.c7610000.e907c1b3";
    struct Case {
        const char* name;
        Cells cells;
        const std::vector<int>* columns;
        int skipped;
        std::string incoming;
        std::string line;
        std::string progressive;
    };
    // A and E differ only in columns 1050 and 1052 and in the incoming chain value, yet their line
    // digests match, so those two cells do not enter the line digest. Their progressive digests
    // still differ. Case D, with only a lock number, gives a line digest of eight spaces.
    const Case cases[] = {
        {"A", a, &doubleEntry, 0, "", "16668985", aProgressive},
        {"B",
         {{1010, "20240131"},
          {1012, "Caf\xc3\xa9 \xe2\x82\xac"},
          {1350, "1020"},
          {1351, "3000"},
          {1352, "35.50"},
          {1050, "2"},
          {1052, "1235.50"}},
         &doubleEntry,
         0,
         aProgressive,
         "5e499c72",
         "077d3d48.d7dd5a3c.e051dd4c.3eb1091e"},
        // The running balance of a cash book stays out of the digests.
        {"C",
         {{1010, "20240105"},
          {1012, "Sale"},
          {1351, "80.00"},
          {1353, "123.45"},
          {1050, "1"},
          {1052, "80.00"}},
         &cashBook,
         1353,
         "",
         "57aa06b4",
         "0bf3beba.9764a552.fd146ac3.94552b83"},
        {"D", {{1050, "1"}}, &doubleEntry, 0, "", "        ", "06d49632.c9dc9bcb.62aeaef9.9612ba6b"},
        {"E", e, &doubleEntry, 0, aProgressive, "16668985", "595ff8d2.7d1c9a44.4a8ec399.b82ddfdf"},
    };
    for (const Case& c : cases) {
        RowRecord row;
        for (const auto& [column, text] : c.cells)
            row.SetCellText(column, W(text));
        CStringW progressive = W(c.incoming.c_str());
        CStringW line;
        // A non-zero skipped column is left out of both digests; case C uses this to leave out
        // 1353.
        EXPECT_TRUE(ContBase::ComputeLockDigests(*c.columns, row, progressive, line, c.skipped));
        EXPECT_EQ(S(line), c.line) << c.name;
        EXPECT_EQ(S(progressive), c.progressive) << c.name;
    }
}

// Locking and verifying

TEST_F(TransactionLockTest, LockNumbersChainsAndProtectsTheRowsUpToTheDate) {
    ContDoppia* logic = MakeLedger();
    ODTabDati* transactions = logic->GetTransactions();
    const RowRecord untouched2(*transactions->GetRows().RowAt(2));
    const RowRecord untouched3(*transactions->GetRows().RowAt(3));

    // The lock numbers the rows dated up to and including 31 January in column 1050 as 1 and 2,
    // and keeps a running amount in 1052: 1200.00, then 1200.00 + 35.50 = 1235.50.
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    EXPECT_EQ(Cell(transactions, 0, 1050), "1");
    EXPECT_EQ(Cell(transactions, 1, 1050), "2");
    EXPECT_EQ(Cell(transactions, 0, 1052), "1200.00");
    EXPECT_EQ(Cell(transactions, 1, 1052), "1235.50");
    // The progressive digest is 35 characters long (four groups of eight joined by three dots),
    // and the line digest is 8.
    EXPECT_EQ(Cell(transactions, 1, 1051).size(), 35u);
    EXPECT_EQ(Cell(transactions, 1, 1053).size(), 8u);
    EXPECT_EQ(transactions->GetRows().RowAt(0)->GetProtection(), RowRecord::kLocked);
    EXPECT_EQ(transactions->GetRows().RowAt(1)->GetProtection(), RowRecord::kLocked);
    // The rows after the lock date, including the undated one, keep every value and have no
    // protection.
    EXPECT_TRUE(transactions->GetRows().RowAt(2)->GetValues().Equals(untouched2.GetValues()));
    EXPECT_TRUE(transactions->GetRows().RowAt(3)->GetValues().Equals(untouched3.GetValues()));
    EXPECT_EQ(transactions->GetRows().RowAt(3)->GetProtection(), 0);
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    EXPECT_TRUE(document->IsModified());

    StoriaUndo& history = document->GetUndoHistory();
    ASSERT_EQ(history.GetUndoCount(), 1);
    // A lock is one undo step.
    EXPECT_EQ(history.TopUndo()->GetName(), 5330);

    bool answer = false;
    const TransactionLockInfo info = Verify(*logic, &answer);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(info.used);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.lastNumber, 2);
    EXPECT_EQ(S(info.activeDate), "20240131");
    EXPECT_EQ(S(info.lastDate), "20240131");
    EXPECT_EQ(S(info.lastAmount), "1235.50");
    EXPECT_EQ(S(info.lastProgressive), Cell(transactions, 1, 1051));

    // Moving forward continues the chain; the row without a date stays out.
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20241231"), CStringW()));
    // Numbering goes on from 2 to 3, and the running amount goes on from 1235.50 + 10.00 =
    // 1245.50.
    EXPECT_EQ(Cell(transactions, 2, 1050), "3");
    EXPECT_EQ(Cell(transactions, 2, 1052), "1245.50");
    EXPECT_EQ(Cell(transactions, 3, 1050), "");
    EXPECT_EQ(Verify(*logic).lastNumber, 3);
    EXPECT_EQ(history.GetUndoCount(), 2);
}

TEST_F(TransactionLockTest, VerificationNoticesChangedAndRemovedLockedRows) {
    struct Case {
        const char* name;
        // Changes the locked file; false when the lock must still check out.
        std::function<bool(ContDoppia&, ODTabDati&)> tamper;
    };
    // Each tamper returns true when the verification must fail.
    const Case cases[] = {
        {"a non-lock cell changed",
         [](ContDoppia&, ODTabDati& t) {
             t.GetRows().RowAt(1)->SetCellText(1012, W("Sales"));
             return true;
         }},
        {"a lock number written with a leading zero",
         [](ContDoppia&, ODTabDati& t) {
             t.GetRows().RowAt(0)->SetCellText(1050, W("01"));
             return true;
         }},
        {"a lock number far beyond the rows",
         [](ContDoppia&, ODTabDati& t) {
             t.GetRows().RowAt(1)->SetCellText(1050, W("99999999999999999999"));
             return true;
         }},
        {"a line digest changed",
         [](ContDoppia&, ODTabDati& t) {
             t.GetRows().RowAt(0)->SetCellText(1053, W("00000000"));
             return true;
         }},
        {"the first locked row removed (count)",
         [](ContDoppia&, ODTabDati& t) {
             t.RemoveRowAt(0);
             return true;
         }},
        {"the last locked row removed (stored count)",
         [](ContDoppia&, ODTabDati& t) {
             t.RemoveRowAt(1);
             return true;
         }},
        {"the last locked row removed in a file without the check row",
         [](ContDoppia& logic, ODTabDati& t) {
             logic.GetDocument()->GetParamRows()->DeleteParams(
                 CStringW(u"CONTADATIBASE"), CStringW(u"PERIODOCONTA"), CStringW(ContBase::kLockCheckKey));
             t.RemoveRowAt(1);
             return false;
         }},
        {"the check row written for another lock date",
         [](ContDoppia& logic, ODTabDati& t) {
             logic.GetDocument()->GetParamRows()->SetParamValue(W("20231231|7|x"), CStringW(u"CONTADATIBASE"),
                                                                CStringW(u"PERIODOCONTA"),
                                                                CStringW(ContBase::kLockCheckKey));
             t.RemoveRowAt(1);
             return false;
         }},
        {"a damaged check row",
         [](ContDoppia& logic, ODTabDati&) {
             logic.GetDocument()->GetParamRows()->SetParamValue(W("20240131|two"), CStringW(u"CONTADATIBASE"),
                                                                CStringW(u"PERIODOCONTA"),
                                                                CStringW(ContBase::kLockCheckKey));
             return true;
         }},
        {"a lock date that is not a date",
         [](ContDoppia& logic, ODTabDati&) {
             logic.GetProperties().lockActiveDate = W("tomorrow");
             return false;
         }},
        {"sorted by date, descending order first",
         [](ContDoppia&, ODTabDati& t) {
             RowRecord first(*t.GetRows().RowAt(0));
             t.RemoveRowAt(0);
             t.GetRows().Append(first, false);
             return false;
         }},
    };
    for (const Case& c : cases) {
        ContDoppia* logic = MakeLedger();
        ODTabDati* transactions = logic->GetTransactions();
        ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
        const bool fails = c.tamper(*logic, *transactions);
        // answer starts at the expected value, and Verify overwrites it.
        bool answer = !fails;
        const TransactionLockInfo info = Verify(*logic, &answer);
        EXPECT_EQ(answer, !fails) << c.name;
        EXPECT_EQ(info.valid, !fails) << c.name;
        EXPECT_TRUE(info.used) << c.name;
        // Unlocking works whatever the rows hold.
        OpenWindow();
        // No password was set, so the unlock asks only the yes/no question.
        prompts.ScriptAnswer(PromptService::kYes);
        EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions)) << c.name;
        EXPECT_FALSE(logic->GetProperties().lockActiveDate.HasText()) << c.name;
        // Unlocking clears the protection and the progressive digest of every row, whatever the
        // tamper did to them.
        for (int row = 0; row < transactions->GetRowCount(); ++row) {
            EXPECT_EQ(transactions->GetRows().RowAt(row)->GetProtection(), 0) << c.name;
            EXPECT_EQ(Cell(transactions, row, 1051), "") << c.name;
        }
    }
}

TEST_F(TransactionLockTest, RefusalsAndLocksThatChangeNothing) {
    ContDoppia* logic = MakeLedger();
    ODTabDati* transactions = logic->GetTransactions();
    StoriaUndo& history = document->GetUndoHistory();

    // A lock date before every row: valid, nothing locked.
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20231231"), CStringW()));
    TransactionLockInfo info = Verify(*logic);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.lastNumber, -1);
    EXPECT_EQ(S(info.lastDate), "");
    EXPECT_EQ(S(info.lastAmount), "");
    EXPECT_EQ(S(info.lastProgressive), "");

    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    const int steps = history.GetUndoCount();
    const RigaList before(transactions->GetRows());
    // Same date, no new row, no password: nothing, and no step.
    EXPECT_FALSE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    EXPECT_EQ(history.GetUndoCount(), steps);
    // The date never moves back.
    EXPECT_FALSE(logic->ApplyTransactionLock(W("20240130"), CStringW()));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    EXPECT_EQ(history.GetUndoCount(), steps);
    for (int row = 0; row < transactions->GetRowCount(); ++row)
        EXPECT_TRUE(transactions->GetRows().RowAt(row)->GetValues().Equals(before.RowAt(row)->GetValues()));

    // Another hash method: no lock, and the lock does not check out.
    document->GetBaseData().hashMethod = 1;
    EXPECT_FALSE(logic->ApplyTransactionLock(W("20241231"), CStringW()));
    EXPECT_EQ(Cell(transactions, 2, 1050), "");
    bool answer = true;
    info = Verify(*logic, &answer);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(info.used);
    EXPECT_FALSE(info.valid);
}

TEST_F(TransactionLockTest, RunningAmountRestartsPastNineteenCharacters) {
    ContDoppia* logic = MakeDocument();
    // 9999999999999999.99 is 19 characters. Adding 0.01 gives 10000000000000000.00, which is 20,
    // so row 1's running amount is left empty and row 2 starts again from 5.00.
    SetRows(logic->GetTransactions(), {{{1010, "20240101"}, {1352, "9999999999999999.99"}},
                                       {{1010, "20240102"}, {1352, "0.01"}},
                                       {{1010, "20240103"}, {1352, "5.00"}}});
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    ODTabDati* transactions = logic->GetTransactions();
    EXPECT_EQ(Cell(transactions, 0, 1052), "9999999999999999.99");
    EXPECT_EQ(Cell(transactions, 1, 1052), "");
    EXPECT_EQ(Cell(transactions, 2, 1052), "5.00");
    // A running amount left empty on overflow must still check out.
    EXPECT_TRUE(Verify(*logic).valid);
}

TEST_F(TransactionLockTest, CashBookRunsOnIncomeMinusExpensesAndLeavesTheBalanceOut) {
    document.reset();
    // The (130, 100, 100) descriptor makes a cash book here, and the IsCashBook check below
    // confirms it.
    const NewFileDescriptor descriptor(130, 100, 100);
    document = std::make_unique<OrvCartella>(descriptor);
    document->GetBaseData().fileType = descriptor.fileType;
    auto made = std::make_unique<ContCassa>(document.get(), descriptor);
    ContCassa* logic = made.get();
    document->SetAction(std::move(made));
    ASSERT_TRUE(document->SetupNewDocument());
    logic->BindTables();
    ASSERT_TRUE(logic->IsCashBook());
    document->GetBaseData().amountFormat = AmountFormat(2, 1);
    ODTabDati* transactions = logic->GetTransactions();
    ASSERT_NE(transactions, nullptr);
    SetRows(transactions, {{{1010, "20240105"}, {1012, "Sale"}, {1351, "80.00"}, {1353, "80.00"}},
                           {{1010, "20240106"}, {1012, "Paper"}, {1352, "30.00"}, {1353, "50.00"}}});
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    // The running amount adds column 1351 and subtracts column 1352: 80.00, then 80.00 - 30.00 =
    // 50.00.
    EXPECT_EQ(Cell(transactions, 0, 1052), "80.00");
    EXPECT_EQ(Cell(transactions, 1, 1052), "50.00");
    // Changing the balance in 1353 leaves the lock valid, because that column stays out of the
    // digests; changing 1352 breaks it.
    transactions->GetRows().RowAt(1)->SetCellText(1353, W("49.00"));
    EXPECT_TRUE(Verify(*logic).valid);
    transactions->GetRows().RowAt(1)->SetCellText(1352, W("31.00"));
    EXPECT_FALSE(Verify(*logic).valid);
}

// Undo and redo

TEST_F(TransactionLockTest, UndoAndRedoBringBackRowsDateAndVerification) {
    ContDoppia* logic = MakeLedger();
    ODTabDati* transactions = logic->GetTransactions();
    StoriaUndo& history = document->GetUndoHistory();
    // A lock with a password, so undo and redo must also bring back the stored password.
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), W("kiwi-zz")));

    // Undo takes back the date, the password, the numbers and the protection, so the lock is no
    // longer in use.
    ASSERT_TRUE(history.Undo(transactions));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "");
    EXPECT_EQ(S(logic->GetProperties().lockPassword), "");
    EXPECT_EQ(Cell(transactions, 0, 1050), "");
    EXPECT_EQ(transactions->GetRows().RowAt(0)->GetProtection(), 0);
    EXPECT_FALSE(Verify(*logic).used);
    // What a save would write.
    document->WriteBaseData();
    EXPECT_EQ(S(Param(u"BloccoRegistrazioni_ActualDate")), "");

    ASSERT_TRUE(history.Redo(transactions));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    // The restored password is compared through LockPasswordMatches because it is stored in
    // protected form, not as typed.
    EXPECT_TRUE(ContBase::LockPasswordMatches(logic->GetProperties().lockPassword, W("kiwi-zz")));
    EXPECT_EQ(Cell(transactions, 1, 1050), "2");
    EXPECT_EQ(transactions->GetRows().RowAt(1)->GetProtection(), RowRecord::kLocked);
    EXPECT_EQ(Verify(*logic).lastNumber, 2);

    // The unlock is a step of its own.
    OpenWindow();
    // A password is stored, so the unlock asks for it first and then asks to continue.
    prompts.ScriptPassword(W("kiwi-zz"));
    prompts.ScriptAnswer(PromptService::kYes);
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions));
    // The unlock is its own step, with a different name from the lock's 5330.
    EXPECT_EQ(history.TopUndo()->GetName(), 5331);
    EXPECT_EQ(Cell(transactions, 1, 1050), "");
    ASSERT_TRUE(history.Undo(transactions));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    EXPECT_EQ(Cell(transactions, 1, 1050), "2");
    EXPECT_TRUE(Verify(*logic).valid);
    // After the lock, undo, redo, unlock and undo, no parameter row holds the plain password.
    EXPECT_FALSE(AnyParamHolds("kiwi-zz"));
}

// Passwords

TEST_F(TransactionLockTest, PasswordIsStoredHashedKeptWhenMovingAndAskedToUnlock) {
    ContDoppia* logic = MakeLedger();
    ODTabDati* transactions = logic->GetTransactions();
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240115"), W("s3cret")));
    const CStringW stored = logic->GetProperties().lockPassword;
    // The password is stored in protected form and compared with case, so "S3CRET" does not match.
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(stored));
    EXPECT_FALSE(ContBase::LockPasswordMatches(stored, W("S3CRET")));
    EXPECT_FALSE(AnyParamHolds("s3cret"));

    // The page hides the password field; the confirmation takes the stored one.
    OpenWindow();
    CStringW typed(W("20240131"));
    typed.FormatLocaleDateFullYear();
    // Two submissions are scripted. The first has a wrong confirmation and is refused with 3064
    // while the page stays open; the second has the right one. The password typed into the hidden
    // field is ignored.
    sheets.ScriptLock({true, false, typed, W("ignored"), W("wrong")});
    sheets.ScriptLock({true, false, typed, CStringW(), W("s3cret")});
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdLockTransactions));
    // One page was shown, and it records the single refusal before it closed.
    ASSERT_EQ(sheets.lockShown.size(), 1u);
    EXPECT_FALSE(sheets.lockShown[0].passwordShown);
    EXPECT_EQ(sheets.lockShown[0].refusals, std::vector<int>{3064});
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    EXPECT_EQ(Cell(transactions, 1, 1050), "2");
    // Moving the lock keeps the password that was stored before.
    EXPECT_TRUE(ContBase::LockPasswordMatches(logic->GetProperties().lockPassword, W("s3cret")));
    EXPECT_FALSE(AnyParamHolds("s3cret"));

    // Unlock: the wrong case is refused, the right text asks and unlocks.
    prompts.ScriptPassword(W("S3CRET"));
    // A wrong password is refused with message 3064 before any yes/no question is asked.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions));
    EXPECT_TRUE(HasMessage(3064));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 0);
    prompts.ScriptPassword(W("s3cret"));
    prompts.ScriptAnswer(PromptService::kNo);
    // The right password followed by No leaves the lock in place.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    prompts.ScriptPassword(W("s3cret"));
    prompts.ScriptAnswer(PromptService::kYes);
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions));
    EXPECT_EQ(S(prompts.Asked().back().text), "Continue to unlock transactions?");
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "");
    // The unlock clears the stored password as well as the date, and then the unlock command is
    // disabled.
    EXPECT_EQ(S(logic->GetProperties().lockPassword), "");
    EXPECT_FALSE(logic->IsCommandEnabled(ContBase::kCmdUnlockTransactions));
    EXPECT_FALSE(AnyParamHolds("s3cret"));
}

TEST_F(TransactionLockTest, LegacyPasswordsAndBrokenStoredForms) {
    ContDoppia* logic = MakeLedger();
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240115"), CStringW()));
    // An older file's plain password: compared as typed, hashed at the next lock.
    logic->GetProperties().lockPassword = W("old");
    EXPECT_TRUE(ContBase::LockPasswordMatches(W("old"), W("old")));
    EXPECT_FALSE(ContBase::LockPasswordMatches(W("old"), W("OLD")));
    // The next lock stores it in protected form, and WriteBaseData writes that protected form to
    // the parameter.
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    const CStringW stored = logic->GetProperties().lockPassword;
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(stored));
    EXPECT_TRUE(ContBase::LockPasswordMatches(stored, W("old")));
    document->WriteBaseData();
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(Param(u"BloccoRegistrazioni_Pw")));

    // A marker with a broken body matches nothing; unlocking is refused, not crashed.
    for (const char* broken : {"$orvpw1$", "$orvpw1$100$zz$00", "$orvpw1$99999999$00$00", "$orvpw1$1$$"}) {
        EXPECT_FALSE(ContBase::LockPasswordMatches(W(broken), W(""))) << broken;
        EXPECT_FALSE(ContBase::LockPasswordMatches(W(broken), W(broken))) << broken;
    }
    logic->GetProperties().lockPassword = W("$orvpw1$100$zz$00");
    OpenWindow();
    prompts.ScriptPassword(W("$orvpw1$100$zz$00"));
    // With such a stored form the unlock is refused with 3064 and the lock stays in place.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions));
    EXPECT_TRUE(HasMessage(3064));
}

// The new-lock page

TEST(TransactionLockPageTest, OkRules) {
    // The stored form that the page checks a confirmation against when a password is already
    // stored.
    const CStringW hashed = ContBase::ProtectLockPassword(W("s3cret"));
    auto shown = [](const char* date) {
        CStringW text = W(date);
        text.FormatLocaleDateFullYear();
        return text;
    };
    struct Case {
        const char* name;
        const char* activeDate;
        bool storedPassword;
        CStringW dateText;
        const char* password;
        const char* confirmation;
        bool closes;
        int message;
        const char* newDate;
        const char* newPassword;
    };
    // A date that is earlier or not readable is refused with 3024. The same date with nothing
    // typed closes. A new password needs a matching confirmation, otherwise 3064. With a stored
    // password only the confirmation is checked, against the stored form, and the new password
    // stays empty.
    const Case cases[] = {
        {"earlier date", "20240131", false, shown("20240130"), "", "", false, 3024, "", ""},
        {"not a date", "20240131", false, W("31.02.2024x"), "", "", false, 3024, "", ""},
        {"no digit at all", "20240131", false, W("tomorrow"), "", "", false, 3024, "", ""},
        {"same date, nothing typed", "20240131", false, shown("20240131"), "", "", true, 0, "20240131", ""},
        {"no lock yet, nothing typed", "", false, shown("20240131"), "", "", true, 0, "20240131", ""},
        {"password without confirmation", "", false, shown("20240131"), "pw", "", false, 3064, "", ""},
        {"password without confirmation, same date", "20240131", false, shown("20240131"), "pw", "", false,
         3064, "", ""},
        {"password confirmed, same date", "20240131", false, shown("20240131"), "pw", "pw", true, 0,
         "20240131", "pw"},
        {"stored password, wrong case", "20240131", true, shown("20240229"), "", "S3CRET", false, 3064, "",
         ""},
        {"stored password confirmed", "20240131", true, shown("20240229"), "", "s3cret", true, 0, "20240229",
         ""},
    };
    for (const Case& c : cases) {
        TransactionLockRequest request;
        // The lock counts as in use only when an active date is given.
        request.lockInfo.used = CStringW(W(c.activeDate)).HasText();
        request.lockInfo.activeDate = W(c.activeDate);
        request.firstTransactionDate = W("20240115");
        if (c.storedPassword) request.currentPassword = hashed;
        PP_BloccaRegistrazioni_Base page(request);
        page.Setup();
        // The password field shows only when no password is stored, and the current date only when
        // a lock is active.
        EXPECT_EQ(page.passwordShown, !c.storedPassword) << c.name;
        EXPECT_EQ(page.currentDateShown, request.lockInfo.activeDate.HasText()) << c.name;
        // The proposed date is the active lock date, or else the first transaction's date.
        EXPECT_EQ(S(page.newDateText),
                  S(shown(request.lockInfo.activeDate.HasText() ? c.activeDate : "20240115")))
            << c.name;
        page.newDateText = c.dateText;
        page.passwordText = W(c.password);
        page.confirmationText = W(c.confirmation);
        EXPECT_EQ(page.CanClose(), c.closes) << c.name;
        EXPECT_EQ(page.messageText, c.message) << c.name;
        EXPECT_EQ(S(request.newDate), c.newDate) << c.name;
        EXPECT_EQ(S(request.newPassword), c.newPassword) << c.name;
    }
}

TEST_F(TransactionLockTest, RowsInErrorDisableThePageAndLockNothing) {
    ContDoppia* logic = MakeLedger();
    ODTabDati* transactions = logic->GetTransactions();
    // The undated row is in error for the lock's check.
    transactions->RemoveRowAt(3);
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    // A row added later inside the lock is not posted and is in error.
    RowRecord late;
    late.SetCellText(1010, W("20240120"));
    late.SetCellText(1350, W("6000"));
    late.SetCellText(1351, W("1020"));
    late.SetCellText(1352, W("5.00"));
    transactions->InsertRow(transactions->GetRowCount(), late, true);
    OpenWindow();

    CStringW later(W("20240229"));
    later.FormatLocaleDateFullYear();
    sheets.ScriptLock({true, false, later, CStringW(), CStringW()});
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdLockTransactions));
    ASSERT_EQ(sheets.lockShown.size(), 1u);
    // The page shows message 5260 with its fields disabled; nothing is locked and the date does
    // not move.
    EXPECT_EQ(sheets.lockShown[0].messageText, 5260);
    EXPECT_FALSE(sheets.lockShown[0].fieldsEnabled);
    EXPECT_TRUE(HasMessage(5260));
    EXPECT_TRUE(HasMessage(5363));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
    EXPECT_EQ(Cell(transactions, 2, 1050), "");
    EXPECT_EQ(Cell(transactions, 3, 1050), "");

    // Without a window neither command does anything.
    document->SetActiveWindow(nullptr);
    sheets.ScriptLock({true, true, CStringW(), CStringW(), CStringW()});
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdLockTransactions));
    EXPECT_EQ(sheets.lockShown.size(), 1u);
    prompts.ScriptAnswer(PromptService::kYes);
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdUnlockTransactions));
    EXPECT_EQ(S(logic->GetProperties().lockActiveDate), "20240131");
}

TEST_F(TransactionLockTest, LockCommandLocksAndRecheckLeavesTheLockAlone) {
    ContDoppia* logic = MakeLedger();
    ODTabDati* transactions = logic->GetTransactions();
    transactions->RemoveRowAt(3);
    OpenWindow();
    EXPECT_FALSE(logic->IsCommandEnabled(ContBase::kCmdUnlockTransactions));
    CStringW date(W("20240131"));
    date.FormatLocaleDateFullYear();
    sheets.ScriptLock({true, false, date, CStringW(), CStringW()});
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdLockTransactions));
    ASSERT_EQ(sheets.lockShown.size(), 1u);
    // With no lock yet, no current date is shown and the first transaction's date is proposed.
    EXPECT_FALSE(sheets.lockShown[0].currentDateShown);
    EXPECT_EQ(S(sheets.lockShown[0].proposedDateText), S([] {
                  CStringW first(W("20240115"));
                  first.FormatLocaleDateFullYear();
                  return first;
              }()));
    EXPECT_TRUE(logic->IsCommandEnabled(ContBase::kCmdUnlockTransactions));
    EXPECT_EQ(Cell(transactions, 1, 1050), "2");

    // The report table is shown.
    const ODTabDati* report = document->GetTable(1000);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(S(report->GetName()), "LockInfo");

    // Shift+F9 after locking changes no cell.
    const RigaList before(transactions->GetRows());
    // Rechecking the whole file after a lock must leave every lock and data cell as it was, and
    // the lock valid.
    logic->RecheckAll();
    for (int row = 0; row < transactions->GetRowCount(); ++row)
        for (int column : {1050, 1051, 1052, 1053, 1010, 1012, 1350, 1351, 1352})
            EXPECT_EQ(Cell(transactions, row, column), S(before.RowAt(row)->CellText(column)))
                << row << " " << column;
    EXPECT_TRUE(Verify(*logic).valid);
}

// Reports

TEST_F(TransactionLockTest, LockInfoReportAndFileInformationItems) {
    // A fixed clock makes the report's Date item predictable; the previous clock is put back at
    // the end.
    const FixedClock clock(LocalDateTime{2024, 3, 15, 10, 20, 30, 0});
    const Clock* previousClock = InstallClock(&clock);
    ContDoppia* logic = MakeLedger();
    ASSERT_TRUE(logic->ApplyTransactionLock(W("20240131"), CStringW()));
    const TransactionLockInfo info = Verify(*logic);

    auto ids = [](const RigaList& rows) {
        std::vector<std::string> out;
        for (int i = 0; i < rows.GetCount(); ++i)
            out.push_back(S(rows.RowAt(i)->CellText(FileInfoBuilder::kIdXmlColumn)));
        return out;
    };
    auto value = [](const RigaList& rows, const char* id) {
        for (int i = 0; i < rows.GetCount(); ++i)
            if (S(rows.RowAt(i)->CellText(FileInfoBuilder::kIdXmlColumn)) == id)
                return S(rows.RowAt(i)->CellText(FileInfoBuilder::kValueXmlColumn));
        return std::string("(none)");
    };

    logic->ShowLockInfoReport(info);
    const ODTabDati* report = document->GetTable(1000);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(ids(report->GetRows()),
              (std::vector<std::string>{
                  "Date", "Time", "FileName", "HeaderLeft", "HeaderRight", "TransactionLockUsed",
                  "TransactionLockValid", "TransactionLockActiveDate", "TransactionLockLastNum",
                  "TransactionLockLastDate", "TransactionLockLastAmount", "TransactionLockLastHashProgr"}));
    // Dates in the report are written as year-month-day with dashes.
    EXPECT_EQ(value(report->GetRows(), "Date"), "2024-03-15");
    EXPECT_EQ(value(report->GetRows(), "TransactionLockLastNum"), "2");
    EXPECT_EQ(value(report->GetRows(), "TransactionLockActiveDate"), "2024-01-31");
    EXPECT_EQ(value(report->GetRows(), "TransactionLockLastHashProgr"), S(info.lastProgressive));

    FileInfoBuilder fileInfo(document.get());
    ASSERT_TRUE(FillFileInfo(fileInfo, false));
    const std::vector<std::string> items = ids(fileInfo.GetRows());
    const auto earliest = std::find(items.begin(), items.end(), "DateEarliestTransaction");
    ASSERT_NE(earliest, items.end());
    // In the file information, the nine lock and date items follow one another in this order.
    EXPECT_EQ(std::vector<std::string>(earliest, earliest + 9),
              (std::vector<std::string>{
                  "DateEarliestTransaction", "DateLatestTransaction", "TransactionLockUsed",
                  "TransactionLockValid", "TransactionLockActiveDate", "TransactionLockLastNum",
                  "TransactionLockLastDate", "TransactionLockLastAmount", "TransactionLockLastHashProgr"}));
    // The undated row with a description makes the earliest date empty.
    EXPECT_EQ(value(fileInfo.GetRows(), "DateEarliestTransaction"), "");
    // The latest date is 1 February, the last dated row, which lies past the lock date.
    EXPECT_EQ(value(fileInfo.GetRows(), "DateLatestTransaction"), "2024-02-01");
    EXPECT_EQ(value(fileInfo.GetRows(), "TransactionLockValid"), "Yes");
    InstallClock(previousClock);
}

} // namespace
