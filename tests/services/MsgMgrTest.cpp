/*
 * Drives MsgMgr through fakes for its surroundings. FakeDocuments says which units are open and
 * names them and their columns. FakeMessageWindow keeps lines newest first, as the list box does,
 * and records each dialog, opened cell and help topic asked of it, while CountingFeedback counts
 * beeps. SetUp installs the fixture's text table, a manual clock and the feedback as the active
 * sources, and TearDown puts the previous ones back. Each test reports messages, then checks the
 * stored records, their formatted lines and the window's lines, which must agree index for index.
 */
#include "services/MsgMgr.h"

#include "services/MessageTargetResolver.h"
#include "services/MessageWindow.h"
#include "core/Utf8.h"
#include "platform/DesktopFeedback.h"
#include "platform/MonotonicClock.h"
#include "platform/TextSource.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Text ids registered in SetUp. The two message texts also act as help ids, because a report
// records its text id as helpId.
constexpr int kTextInvalidAmount = 3500;
constexpr int kTextAccountMissing = 3501;
// Column and unit numbers that FakeDocuments maps to the names Amount, Date and Transactions.
constexpr int kColumnAmount = 1020;
constexpr int kColumnDate = 1010;
constexpr int kTransactions = 103;

// Both converters let expectations be written as UTF-8 literals and compared as std::string.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Open documents by serial: units by number with their name and columns.
class FakeDocuments : public MessageTargetResolver {
public:
    // One unit of an open document. With isTable false it keeps its name but reports no column
    // names.
    struct Unit {
        std::string name;
        std::map<int, std::string> columns;
        bool isTable = true;
    };

    // Opening a key that is already present replaces that unit.
    void Open(uint64_t serial, int unitNumber, Unit unit) { units_[{serial, unitNumber}] = std::move(unit); }
    // Drops every unit of the document. References into it then stop resolving, even after another
    // serial opens a unit with the same number.
    void Close(uint64_t serial) {
        std::erase_if(units_, [&](const auto& u) { return u.first.first == serial; });
    }

    bool IsUnitOpen(const DataUnitRef& unit) const override { return Find(unit) != nullptr; }
    CStringW GetUnitDisplayName(const DataUnitRef& unit) const override {
        const Unit* u = Find(unit);
        return u ? W(u->name.c_str()) : CStringW();
    }
    // Fails for an unknown unit, a unit that is not a table, or a column the unit lacks; out is
    // left untouched in each case.
    bool GetColumnDisplayName(const DataUnitRef& unit, int column, CStringW& out) const override {
        const Unit* u = Find(unit);
        if (!u || !u->isTable) return false;
        auto it = u->columns.find(column);
        if (it == u->columns.end()) return false;
        out = W(it->second.c_str());
        return true;
    }

private:
    // Keys on the pair of document serial and unit number, so equal unit numbers in different
    // documents never collide.
    const Unit* Find(const DataUnitRef& unit) const {
        auto it = units_.find({unit.GetDocumentSerial(), unit.GetUnitNumber()});
        return it == units_.end() ? nullptr : &it->second;
    }
    std::map<std::pair<uint64_t, int>, Unit> units_;
};

// Keeps the lines as a list box would and records what the manager asks.
class FakeMessageWindow : public MessageWindow {
public:
    // Unlinked; a test links it by hand with SetWindow.
    FakeMessageWindow() = default;
    // Linked as the real window links itself, and unlinked when it goes.
    explicit FakeMessageWindow(MsgMgr& manager) : manager_(&manager) { manager.SetWindow(this); }
    // Unlinks only while still linked. ForgetManager clears the pointer when the manager goes, so
    // this destructor never calls a destroyed manager.
    ~FakeMessageWindow() override {
        if (manager_) manager_->ForgetWindow(this);
    }
    // Inserts at the front so index 0 is the newest line, matching GetMessage(0) as the newest
    // record; an empty line is kept as a single space.
    void AddLine(const CStringW& text) override { lines.push_front(text.HasText() ? U8(text) : " "); }
    // Records every requested index, out-of-range ones included, but erases only a line that
    // exists.
    void DeleteLine(int index) override {
        deletedIndexes.push_back(index);
        if (index >= 0 && index < int(lines.size())) lines.erase(lines.begin() + index);
    }
    void ClearLines() override {
        ++clears;
        lines.clear();
    }
    void ForgetManager() override {
        ++forgotten;
        manager_ = nullptr;
    }
    // Records the text, subject and beep flag the dialog opens with. It then acts as the user: it
    // sets the beep box to boxState and returns dialogResult.
    int ShowWarningDialog(const MessageRecord& record, bool& beepOn) override {
        dialogs.push_back(U8(record.text));
        subjects.push_back(U8(record.subject));
        beepOnSeen.push_back(beepOn);
        beepOn = boxState;
        return dialogResult;
    }
    void OpenUnitAt(const DataUnitRef& unit, int row, int column) override {
        opened.push_back({unit, row, column});
    }
    void OpenHelpTopic(int topic) override { helpTopics.push_back(topic); }

    // The unit, row and column of one OpenUnitAt call.
    struct Opened {
        DataUnitRef unit;
        int row;
        int column;
    };
    std::deque<std::string> lines;
    std::vector<int> deletedIndexes;
    int clears = 0;
    int forgotten = 0;
    std::vector<std::string> dialogs;
    std::vector<std::string> subjects;
    std::vector<bool> beepOnSeen;
    std::vector<Opened> opened;
    std::vector<int> helpTopics;
    // What the dialog returns; tests switch it to kDontWarn or kNoOwner.
    int dialogResult = 1;
    // The beep-box state left behind after each dialog.
    bool boxState = true;

private:
    MsgMgr* manager_ = nullptr;
};

// Beep is const, so its counters are mutable. lastKind starts at a value no test expects, so a
// match proves the kind was passed.
class CountingFeedback : public DesktopFeedback {
public:
    void Beep(int soundKind) const override {
        ++beeps;
        lastKind = soundKind;
    }
    mutable int beeps = 0;
    mutable int lastKind = -99;
};

class MsgMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts_.Set(3261, u"Column");
        texts_.Set(3262, u"Row");
        texts_.Set(kTextInvalidAmount, u"Invalid amount");
        texts_.Set(kTextAccountMissing, u"Account not found");
        // Each Install call returns the source it replaces; TearDown reinstalls it.
        previousTexts_ = InstallTextSource(&texts_);
        previousClock_ = InstallMonotonicClock(&clock_);
        previousFeedback_ = InstallDesktopFeedback(&feedback_);
        // Document serial 1 holds the Transactions unit with the Amount and Date columns.
        documents_.Open(1, kTransactions,
                        {"Transactions", {{kColumnAmount, "Amount"}, {kColumnDate, "Date"}}});
        manager_.SetTargetResolver(&documents_);
    }
    // Restores in reverse order of installation.
    void TearDown() override {
        InstallDesktopFeedback(previousFeedback_);
        InstallMonotonicClock(previousClock_);
        InstallTextSource(previousTexts_);
    }

    std::string Line(int index) {
        const MessageRecord* record = manager_.GetMessage(index);
        if (!record) return "<none>";
        MessageRecord copy(*record);
        return U8(copy.FormatLine(false, &documents_));
    }

    MapTextSource texts_;
    const TextSource* previousTexts_ = nullptr;
    // Starts at 1000000. Tests only move it forward, in the milliseconds that
    // BeepSpacingWithTheDialogOff names.
    ManualMonotonicClock clock_{1000000};
    const MonotonicClock* previousClock_ = nullptr;
    CountingFeedback feedback_;
    const DesktopFeedback* previousFeedback_ = nullptr;
    FakeDocuments documents_;
    MsgMgr manager_;
};

// Rows are stored 0-based and shown 1-based (row 4 shows as Row 5), and -1 means no row while
// column 0 means no column. A subject is quoted, and names appear only while the resolver finds
// the unit open. The last case shows 2147483647 as 2147483648, so adding one does not overflow.
TEST_F(MsgMgrTest, FormatsPositionSubjectAndText) {
    const DataUnitRef transactions(1, kTransactions);
    const DataUnitRef closed(7, kTransactions);
    struct Case {
        MessageRecord record;
        bool subjectOnOwnLine;
        const char* expected;
    };
    const Case cases[] = {
        {{transactions, 4, kColumnAmount, W("x"), W("Invalid amount"), 0},
         false,
         "[Transactions : Row 5,Column Amount] \"x\" Invalid amount"},
        {{transactions, 0, kColumnDate, CStringW(), W("t"), 0},
         false,
         "[Transactions : Row 1,Column Date] t"},
        {{transactions, 2, 0, CStringW(), W("t"), 0}, false, "[Transactions : Row 3] t"},
        {{transactions, -1, kColumnAmount, CStringW(), W("t"), 0}, false, "[Transactions : Column Amount] t"},
        {{transactions, -1, 0, CStringW(), W("t"), 0}, false, "[Transactions] t"},
        // A column the table does not have shows no column part.
        {{transactions, 2, 9999, CStringW(), W("t"), 0}, false, "[Transactions : Row 3] t"},
        {{transactions, 4, kColumnAmount, W("x"), W("t"), 0},
         true,
         "[Transactions : Row 5,Column Amount] \"x\"\r\nt"},
        // A unit no open document holds loses its names, never its row.
        {{closed, 4, kColumnAmount, W("x"), W("t"), 0}, false, "Row 5 \"x\" t"},
        {{closed, -1, kColumnAmount, CStringW(), W("t"), 0}, false, "t"},
        {{nullptr, 2, 0, CStringW(), W("t"), 0}, false, "Row 3 t"},
        {{nullptr, -1, 0, W("only subject"), CStringW(), 0}, false, "\"only subject\" "},
        {{nullptr, 2147483647, 0, CStringW(), W("t"), 0}, false, "Row 2147483648 t"},
    };
    for (const auto& c : cases) {
        MessageRecord record(c.record);
        EXPECT_EQ(U8(record.FormatLine(c.subjectOnOwnLine, &documents_)), c.expected);
    }

    // Without a resolver every unit counts as closed.
    MessageRecord record(transactions, 4, kColumnAmount, W("x"), W("t"), 0);
    // With no resolver even the open Transactions unit counts as closed, so only row, subject and
    // text remain.
    EXPECT_EQ(U8(record.FormatLine(false, nullptr)), "Row 5 \"x\" t");
}

// The record keeps the column name resolved at report time, and the window receives the same line
// the record formats.
TEST_F(MsgMgrTest, ReportsMakeTheirRecords) {
    FakeMessageWindow window(manager_);
    const DataUnitRef transactions(1, kTransactions);
    manager_.ReportValueAt(transactions, W("x"), kTextInvalidAmount, 4, kColumnAmount);

    ASSERT_EQ(manager_.GetCount(), 1);
    const MessageRecord* record = manager_.GetMessage(0);
    EXPECT_EQ(record->unit, transactions);
    EXPECT_EQ(record->helpId, kTextInvalidAmount);
    EXPECT_EQ(U8(record->columnName), "Amount");
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0], "[Transactions : Row 5,Column Amount] \"x\" Invalid amount");

    manager_.ReportText(W("plain"));
    manager_.ReportTextAt(transactions, CStringW(), W("explicit"), 0, 0);
    manager_.ReportDebug(CStringA("dbg"), 2, 0);
    manager_.Report(kTextAccountMissing);
    manager_.ReportInUnit(transactions, kTextAccountMissing);
    // Listed newest first, the reverse of report order. ReportText makes its argument the subject
    // with no text, and ReportDebug adds a fixed subject while its row 2 shows as Row 3.
    // ReportTextAt takes the subject before the text.
    const std::vector<std::string> expected = {
        "[Transactions] Account not found",
        "Account not found",
        "Row 3 \"ORV_DEBUG :\" dbg",
        "[Transactions : Row 1] explicit",
        "\"plain\" ",
        "[Transactions : Row 5,Column Amount] \"x\" Invalid amount",
    };
    ASSERT_EQ(manager_.GetCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(Line(i), expected[i]) << i;
        EXPECT_EQ(window.lines[i], expected[i]) << i;
    }
    EXPECT_EQ(manager_.GetMessage(0)->helpId, kTextAccountMissing);
    // The debug report, third newest, carries no help topic.
    EXPECT_EQ(manager_.GetMessage(2)->helpId, 0);

    // A message whose line is empty is not kept, but still goes through the dialog rule.
    const size_t dialogs = window.dialogs.size();
    // Empty subject and text give an empty line.
    manager_.ReportPlainText(CStringW(), CStringW());
    EXPECT_EQ(manager_.GetCount(), int(expected.size()));
    EXPECT_EQ(window.dialogs.size(), dialogs + 1);
}

// An import's line is named before the text of every message reported while
// it is prepared, the window's line included; an inner line gives way to the
// outer one again, and after the last scope nothing is named.
TEST_F(MsgMgrTest, MessagesNameTheSourceLineWhileItIsPrepared) {
    texts_.Set(MsgMgr::kSourceLineText, u"Line @1: @2");
    FakeMessageWindow window(manager_);
    const DataUnitRef transactions(1, kTransactions);
    {
        const MsgMgr::SourceLineScope outer(&manager_, 12);
        manager_.ReportValueAt(transactions, W("x"), kTextInvalidAmount, MessageRecord::kRowNone,
                               kColumnAmount);
        {
            const MsgMgr::SourceLineScope inner(&manager_, 0);
            manager_.Report(kTextAccountMissing);
        }
        manager_.Report(kTextAccountMissing);
    }
    manager_.Report(kTextAccountMissing);
    // Newest first: after both scopes, in the outer scope after the inner one ended, in the inner
    // scope, then the first report. That first report keeps its position and subject ahead of the
    // named line.
    const std::vector<std::string> expected = {
        "Account not found",
        "Line 12: Account not found",
        "Account not found",
        "[Transactions : Column Amount] \"x\" Line 12: Invalid amount",
    };
    ASSERT_EQ(manager_.GetCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(Line(i), expected[i]) << i;
        EXPECT_EQ(window.lines[i], expected[i]) << i;
    }
    // The record keeps its own help topic.
    EXPECT_EQ(manager_.GetMessage(3)->helpId, kTextInvalidAmount);
}

// 30001 reports overflow kMaxMessages by one. The oldest, m1, is dropped, and the window is asked
// to delete only its last line, index 29999.
TEST_F(MsgMgrTest, KeepsTheNewest30000) {
    FakeMessageWindow window(manager_);
    window.dialogResult = MessageWindow::kDontWarn; // the first dialog switches them off
    // The subject is empty, so each line is just the text.
    for (int i = 1; i <= 30001; ++i)
        manager_.ReportPlainText(CStringW(), Utf8ToText("m" + std::to_string(i)));

    ASSERT_EQ(manager_.GetCount(), MsgMgr::kMaxMessages);
    EXPECT_EQ(U8(manager_.GetMessage(0)->text), "m30001");
    EXPECT_EQ(U8(manager_.GetMessage(29999)->text), "m2");
    EXPECT_EQ(manager_.GetMessage(30000), nullptr);
    ASSERT_EQ(window.lines.size(), 30000u);
    EXPECT_EQ(window.lines.front(), "m30001");
    EXPECT_EQ(window.lines.back(), "m2");
    EXPECT_EQ(window.deletedIndexes, std::vector<int>{29999});
    EXPECT_EQ(window.dialogs.size(), 1u);
    EXPECT_FALSE(manager_.IsWarningDialogOn());
}

// Command mode is silent: reports are kept but open no dialog, and only a forced Clear(true)
// empties the list and the window. Outside it, Clear(false) empties the list as well.
TEST_F(MsgMgrTest, CommandModeKeepsMessagesAndStaysSilent) {
    EXPECT_TRUE(manager_.IsSilent()) << "no message window: nobody to ask";
    FakeMessageWindow window(manager_);
    EXPECT_FALSE(manager_.IsSilent());

    manager_.SetCommandMode(true);
    EXPECT_TRUE(manager_.IsSilent());
    manager_.Report(kTextAccountMissing);
    manager_.Report(kTextInvalidAmount);
    EXPECT_TRUE(window.dialogs.empty());
    manager_.Clear(false);
    EXPECT_EQ(manager_.GetCount(), 2);
    EXPECT_EQ(window.clears, 0);
    manager_.Clear(true);
    EXPECT_EQ(manager_.GetCount(), 0);
    EXPECT_EQ(window.clears, 1);
    EXPECT_TRUE(window.lines.empty());

    manager_.SetCommandMode(false);
    EXPECT_FALSE(manager_.IsSilent());
    manager_.Report(kTextAccountMissing);
    EXPECT_EQ(window.dialogs.size(), 1u);
    manager_.Clear(false);
    EXPECT_EQ(manager_.GetCount(), 0);
}

// A kept message survives Clear(false) while at least one KeepScope is open. The scopes nest, so
// the list fully empties at the first unforced clear after the outermost scope ends.
TEST_F(MsgMgrTest, KeptMessagesOutliveClearsUntilTheLastKeepCloses) {
    FakeMessageWindow window(manager_);
    // helpId 3141 marks the kept record so it can be told apart from reported ones.
    const MessageRecord kept(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, W("old.qv2"),
                             W("Converted"), 3141);
    manager_.Report(kTextAccountMissing);
    {
        MsgMgr::KeepScope outer(&manager_);
        manager_.AddKeptMessage(kept);
        {
            MsgMgr::KeepScope inner(&manager_);
            manager_.Report(kTextInvalidAmount);
            // Clears the Invalid amount report; only the kept message comes back.
            manager_.Clear(false);
        }
        // The inner keep's end does not end the outer one.
        manager_.Report(kTextInvalidAmount);
        manager_.Clear(false);
        ASSERT_EQ(manager_.GetCount(), 1);
        EXPECT_EQ(manager_.GetMessage(0)->helpId, 3141);
        ASSERT_EQ(window.lines.size(), 1u);
        EXPECT_EQ(window.lines.front(), "\"old.qv2\" Converted");
        // Brought back, not reported again: one dialog for it.
        EXPECT_EQ(std::count(window.dialogs.begin(), window.dialogs.end(), "Converted"), 1);
    }
    manager_.Clear(false);
    EXPECT_EQ(manager_.GetCount(), 0);

    // A forced clear (the user's) takes the kept ones too.
    MsgMgr::KeepScope keep(&manager_);
    manager_.AddKeptMessage(kept);
    // The forced clear also discards the kept message. The next Clear(false) has nothing to bring
    // back, though the KeepScope is still open.
    manager_.Clear(true);
    manager_.Clear(false);
    EXPECT_EQ(manager_.GetCount(), 0);
}

// SetWarningsHeld blocks the dialog whatever the dialog flag says, while lines still reach the
// window and IsSilent stays false. Releasing the hold lets dialogs open again.
TEST_F(MsgMgrTest, HeldWarningsReachTheWindowWithoutADialogAndQuestionsMayStillBeAsked) {
    FakeMessageWindow window(manager_);
    manager_.SetWarningsHeld(true);
    // Callers that want the dialog for their report cannot bring it back while held.
    manager_.SetWarningDialogOn(true);
    manager_.Report(kTextAccountMissing);
    EXPECT_TRUE(window.dialogs.empty());
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_FALSE(manager_.IsSilent());
    EXPECT_TRUE(manager_.IsWarningDialogOn()) << "the user's choice is left as it was";

    manager_.SetWarningsHeld(false);
    manager_.Report(kTextAccountMissing);
    EXPECT_EQ(window.dialogs.size(), 1u);
}

// kNoOwner leaves both flags as they were, even with the box unchecked.
TEST_F(MsgMgrTest, WarningDialogFlags) {
    FakeMessageWindow window(manager_);

    // No owner window yet: nothing changes.
    window.dialogResult = MessageWindow::kNoOwner;
    window.boxState = false;
    manager_.Report(kTextAccountMissing);
    EXPECT_TRUE(manager_.IsBeepOn());
    EXPECT_TRUE(manager_.IsWarningDialogOn());

    // The box's state is taken; "Don't warn" switches the dialog off.
    window.dialogResult = MessageWindow::kDontWarn;
    manager_.Report(kTextAccountMissing);
    EXPECT_FALSE(manager_.IsBeepOn());
    EXPECT_FALSE(manager_.IsWarningDialogOn());
    manager_.Report(kTextAccountMissing);
    EXPECT_EQ(window.dialogs.size(), 2u);

    // With the dialog on again, the box opens at the beep flag left by the last dialog, false. The
    // checked box then turns beeping back on.
    manager_.SetWarningDialogOn(true);
    window.dialogResult = 1;
    window.boxState = true;
    manager_.Report(kTextInvalidAmount);
    ASSERT_EQ(window.dialogs.size(), 3u);
    EXPECT_EQ(window.dialogs.back(), "Invalid amount");
    EXPECT_FALSE(window.beepOnSeen.back()) << "the box starts at the current beep flag";
    EXPECT_TRUE(manager_.IsBeepOn());
}

// A DialogBatchScope holds back dialogs until the outermost batch ends, then opens at most one.
// That is nothing for no messages, the message's own dialog for one, and otherwise the summary
// with @1 as the count and the batch's file name as subject. An inner batch only adds to the outer
// count, so 1 + 1 + 1 reports give 3. With the dialog off or in command mode nothing opens.
TEST_F(MsgMgrTest, ABatchOpensOneDialogForAllItsMessages) {
    constexpr int kSummary = 3502;
    texts_.Set(kSummary, u"@1 messages: see the message window");
    const struct {
        const char* name;
        int messages;
        bool dialogOn;
        bool commandMode;
        bool nested;
        std::vector<std::string> dialogs;
    } cases[] = {
        {"none", 0, true, false, false, {}},
        // One message needs no summary: it shows itself, when the batch ends.
        {"one", 1, true, false, false, {"Account not found"}},
        {"many", 60, true, false, false, {"60 messages: see the message window"}},
        {"nested batches end as one", 3, true, false, true, {"3 messages: see the message window"}},
        {"dialog switched off", 5, false, false, false, {}},
        {"command mode", 5, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh manager, but the clock and feedback are shared fixture state, so
        // the clock moves on and the beep count is reset.
        MsgMgr manager;
        FakeMessageWindow window(manager);
        manager.SetWarningDialogOn(c.dialogOn);
        manager.SetCommandMode(c.commandMode);
        clock_.Advance(10000);
        feedback_.beeps = 0;
        {
            // The summary id and file name are given up front and are used only if the batch ends
            // with more than one message.
            const MsgMgr::DialogBatchScope batch(&manager, W("statement.sta"), kSummary);
            for (int i = 0; i < c.messages; ++i) {
                if (c.nested && i == 1) {
                    const MsgMgr::DialogBatchScope inner(&manager, W("inner"), kSummary);
                    manager.Report(kTextAccountMissing);
                    EXPECT_TRUE(window.dialogs.empty()) << "an inner batch shows nothing";
                    continue;
                }
                manager.Report(kTextAccountMissing);
            }
            EXPECT_TRUE(window.dialogs.empty()) << "nothing opens while the batch is open";
        }
        EXPECT_EQ(window.dialogs, c.dialogs);
        // Every message reached the list and the window; the summary is only shown, about the file.
        ASSERT_EQ(manager.GetCount(), c.messages);
        EXPECT_EQ(window.lines.size(), size_t(c.messages));
        if (c.dialogs.size() == 1 && c.messages > 1) {
            EXPECT_EQ(window.subjects.back(), "statement.sta");
        }
        // A burst beeps once however many messages it holds.
        EXPECT_EQ(feedback_.beeps, c.messages > 0 ? 1 : 0);

        // After the batch every message opens its dialog again.
        window.dialogs.clear();
        manager.Report(kTextInvalidAmount);
        EXPECT_EQ(window.dialogs.size(), c.dialogOn && !c.commandMode ? 1u : 0u);
    }
}

// With the dialog off, a second beep needs a gap of more than 500: gaps of 100 and 500 give one
// beep, while 501 and 600 give two.
TEST_F(MsgMgrTest, BeepSpacingWithTheDialogOff) {
    manager_.SetWarningDialogOn(false);
    struct Case {
        int64_t gapMs;
        int beeps;
    };
    for (const Case c : {Case{100, 1}, Case{500, 1}, Case{501, 2}, Case{600, 2}}) {
        MsgMgr manager;
        manager.SetWarningDialogOn(false);
        feedback_.beeps = 0;
        clock_.Advance(10000);
        manager.Report(kTextAccountMissing);
        clock_.Advance(c.gapMs);
        manager.Report(kTextAccountMissing);
        EXPECT_EQ(feedback_.beeps, c.beeps) << c.gapMs;
        EXPECT_EQ(feedback_.lastKind, kSoundDefault);
    }

    // A burst keeps postponing the next beep: each message restarts the spacing.
    feedback_.beeps = 0;
    clock_.Advance(10000);
    // Ten reports 300 apart span 3000 without any gap over 500, so only the first beeps.
    for (int i = 0; i < 10; ++i) {
        manager_.Report(kTextAccountMissing);
        clock_.Advance(300);
    }
    EXPECT_EQ(feedback_.beeps, 1);

    // With the dialog on every message beeps.
    manager_.SetWarningDialogOn(true);
    feedback_.beeps = 0;
    manager_.Report(kTextAccountMissing);
    manager_.Report(kTextAccountMissing);
    EXPECT_EQ(feedback_.beeps, 2);
}

// A record holds the document serial, not just the unit number, so a new document with a
// same-numbered, same-named unit does not adopt it. The line loses its name, GoToMessageRow opens
// nothing, and the copied text shows the bare line.
TEST_F(MsgMgrTest, ClosedDocumentNeverResolvesToAnotherTable) {
    FakeMessageWindow window(manager_);
    window.dialogResult = MessageWindow::kDontWarn;
    const DataUnitRef first(1, kTransactions);
    manager_.ReportValueAt(first, W("x"), kTextInvalidAmount, 4, kColumnAmount);

    // The first document closes and another opens with a table of the same number and name.
    documents_.Close(1);
    documents_.Open(2, kTransactions, {"Transactions", {{kColumnAmount, "Amount"}}});
    EXPECT_EQ(Line(0), "Row 5 \"x\" Invalid amount");
    manager_.GoToMessageRow(0);
    EXPECT_TRUE(window.opened.empty());
    CStringW text;
    // GetMessagesText ends each line with CR LF, the last one included.
    manager_.GetMessagesText(text);
    EXPECT_EQ(U8(text), "Row 5 \"x\" Invalid amount\r\n");
}

// Purging needs a linked window with command mode off. Of the later reports, only the two in the
// open Bank unit that carry text survive; the unit-less one, the one with only a subject and the
// closed document's one all go. The window drops the same lines.
TEST_F(MsgMgrTest, PurgeKeepsOpenUnitsAndTheirRows) {
    manager_.SetWarningDialogOn(false);
    documents_.Open(2, kTransactions, {"Bank", {{kColumnAmount, "Amount"}}});
    const DataUnitRef first(1, kTransactions);
    const DataUnitRef second(2, kTransactions);

    // Without a window (or in command mode) nothing is purged.
    manager_.ReportAt(first, kTextInvalidAmount, 1, kColumnAmount);
    documents_.Close(1);
    manager_.RemoveMessagesOfClosedDocuments();
    EXPECT_EQ(manager_.GetCount(), 1);
    FakeMessageWindow window(manager_);
    window.dialogResult = MessageWindow::kDontWarn;
    manager_.SetCommandMode(true);
    manager_.RemoveMessagesOfClosedDocuments();
    EXPECT_EQ(manager_.GetCount(), 1);
    manager_.SetCommandMode(false);

    manager_.ReportAt(second, kTextInvalidAmount, 3, kColumnAmount);
    manager_.Report(kTextAccountMissing);
    manager_.ReportAt(second, kTextAccountMissing, 7, 0);
    manager_.ReportTextAt(second, W("no text"), CStringW(), 8, 0);
    manager_.RemoveMessagesOfClosedDocuments();

    const std::vector<std::string> expected = {
        "[Bank : Row 8] Account not found",
        "[Bank : Row 4,Column Amount] Invalid amount",
    };
    ASSERT_EQ(manager_.GetCount(), 2);
    ASSERT_EQ(window.lines.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Line(i), expected[i]);
        EXPECT_EQ(window.lines[i], expected[i]);
    }

    // Line i still opens message i's cell; a message without row opens nothing.
    manager_.GoToMessageRow(1);
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unit, second);
    EXPECT_EQ(window.opened[0].row, 3);
    EXPECT_EQ(window.opened[0].column, kColumnAmount);
    // Adds a newest message with no row. Opening it, or any index out of range, asks nothing of
    // the window.
    manager_.ReportInUnit(second, kTextAccountMissing);
    manager_.GoToMessageRow(0);
    manager_.GoToMessageRow(-1);
    manager_.GoToMessageRow(99);
    EXPECT_EQ(window.opened.size(), 1u);

    // Only index 0, the in-unit report just added, gets its help shown, and its topic is its text
    // id. Index 3 is past the three messages and -1 is before them.
    manager_.ShowMessageHelp(0);
    manager_.ShowMessageHelp(3);
    manager_.ShowMessageHelp(-1);
    EXPECT_EQ(window.helpTopics, std::vector<int>{kTextAccountMissing});
}

// ForgetWindow unlinks only the window actually linked, and SetMsgMgr returns the manager it
// replaces so the test can restore it. Destroying a manager calls ForgetManager on its linked
// window alone.
TEST_F(MsgMgrTest, WindowLinks) {
    FakeMessageWindow window;
    FakeMessageWindow other;
    auto manager = std::make_unique<MsgMgr>();
    manager->SetWindow(&window);
    manager->ForgetWindow(&other);
    EXPECT_EQ(manager->GetWindow(), &window);
    manager->ForgetWindow(&window);
    EXPECT_EQ(manager->GetWindow(), nullptr);

    manager->SetWindow(&window);
    MsgMgr* previous = SetMsgMgr(manager.get());
    EXPECT_EQ(GetMsgMgr(), manager.get());
    EXPECT_EQ(SetMsgMgr(previous), manager.get());
    // Destroying the manager tells its window to drop the link.
    manager.reset();
    EXPECT_EQ(window.forgotten, 1);
    EXPECT_EQ(other.forgotten, 0);
}

TEST_F(MsgMgrTest, LogFile) {
    // The log lists messages oldest first, each ending in CR LF, with a non-empty error text as
    // its first line. The UTF-8 subject is written unchanged.
    TempFolder folder;
    manager_.ReportValueAt(DataUnitRef(1, kTransactions), W("Z\xC3\xBCrich"), kTextInvalidAmount, 0,
                           kColumnAmount);
    manager_.Report(kTextAccountMissing);

    struct Case {
        const char* errorText;
        const char* expected;
    };
    const Case cases[] = {
        {"",
         "Account not found\r\n[Transactions : Row 1,Column Amount] \"Z\xC3\xBCrich\" Invalid amount\r\n"},
        {"004: COMMAND ERROR:File not found",
         "004: COMMAND ERROR:File not found\r\nAccount not found\r\n"
         "[Transactions : Row 1,Column Amount] \"Z\xC3\xBCrich\" Invalid amount\r\n"},
    };
    const std::string path = folder / "log.txt";
    // Writing again replaces the file, so the second expectation holds no copy of the first.
    for (const auto& c : cases) {
        ASSERT_TRUE(manager_.WriteLogFile(Utf8ToText(path), W(c.errorText)));
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str(), c.expected);
    }
    // A path whose folder does not exist makes WriteLogFile return false.
    EXPECT_FALSE(manager_.WriteLogFile(Utf8ToText(folder / "missing/log.txt"), CStringW()));
}

} // namespace
