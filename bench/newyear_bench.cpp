// Timing of the new year on generated double-entry files (100.100):
// "Create New Year" on 2,000 accounts with 100,000 and then 200,000
// transactions, against the recheck of the old file; "Update opening
// balances" between files of 5,000 and then 10,000 accounts, against the
// recheck of the new file. Twice the size may take at most 2.2 times as
// long; the new year at most as long as the old file's recheck, the update
// at most 3 times the new file's. Processor time, best of several rounds;
// the dialogs are answered OK by script.
#include "BenchClock.h"
#include "../tests/accounting/RecordingWindow.h"
#include "DoubleEntryBench.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContDoppia.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/LanguageModules.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kNewYearAccounts = 2000;
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kSmallAccounts = 5000;
constexpr int kLargeAccounts = 10000;
// Transactions per account in the files of the opening update.
constexpr int kUpdateTransactionsPerAccount = 4;
constexpr int kUpdateRepeats = 5;
// Rounds unless the command line gives another number.
constexpr int kRounds = 3;

// The commands need the document shown in a window.
void Show(TestWindows& windows, OrvCartella* document) {
    windows.windows.push_back(std::make_unique<RecordingWindow>(document));
    document->SetActiveWindow(windows.windows.back().get());
}

// The list makes the documents; the new year's file is noted and gets a window.
class BenchHost : public DocumentHost {
public:
    BenchHost(DocumentList& list, TestWindows& windows) : list_(list), windows_(windows) {}
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings) override {
        return list_.NewDocument(descriptor, askSettings);
    }
    bool OpenDocumentWindow(OrvCartella* document, int) override {
        made = document;
        Show(windows_, document);
        return true;
    }
    OrvCartella* made = nullptr;

private:
    DocumentList& list_;
    TestWindows& windows_;
};

std::string Code(int n) {
    return std::to_string(n);
}

// Half the accounts in the balance sheet (classes 1 and 2, openings in
// pairs that cancel out), half in profit and loss; count transactions
// between the two halves, rechecked as a saved file would be.
ContDoppia* MakeCompany(DocumentList& list, TestWindows& windows, const char* name, int accountCount, int count) {
    OrvCartella* document = list.NewDocument(NewFileDescriptor(100, 100, 100), false);
    auto* logic = document ? dynamic_cast<ContDoppia*>(document->GetAction()) : nullptr;
    if (!logic) {
        std::fprintf(stderr, "no double-entry file made\n");
        std::exit(1);
    }
    document->SetFileName(Utf8ToText(std::string("/tmp/") + name));
    document->GetBaseData().amountFormat = AmountFormat(2, 1);
    document->GetBaseData().Intestazione1 = u"2024 accounts";
    logic->GetProperties().openingDate = u"20240101";
    logic->GetProperties().closingDate = u"20241231";
    const int balanceAccounts = accountCount / 2;
    RigaList accounts;
    for (int i = 0; i < accountCount; ++i) {
        RowRecord row;
        const bool profitLoss = i >= balanceAccounts;
        row.SetCellText(1011, Utf8ToText(Code((profitLoss ? 30000 : 10000) + i)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        row.SetCellText(1013, Utf8ToText(profitLoss ? (i % 2 ? "3" : "4") : (i % 2 ? "2" : "1")));
        if (!profitLoss && i % 4 < 2) {
            const std::string amount = std::to_string(100 + i / 2) + ".00";
            row.SetCellText(1024, Utf8ToText(i % 2 ? "-" + amount : amount));
        }
        accounts.Append(row, true);
    }
    logic->GetAccounts()->ReplaceAllRows(accounts);
    const RigaList rows = MakeBenchTransactions(
        count, [&](int i) { return BalanceAgainstProfitLoss(i, balanceAccounts, accountCount - balanceAccounts); });
    logic->GetTransactions()->ReplaceAllRows(rows);
    logic->RecheckAll();
    Show(windows, document);
    return logic;
}

struct Times {
    double oldRecheck = 1e9;
    double newYear = 1e9;
    double newRecheck = 1e9;
    double update = 1e9;
};

ContDoppia* NewYearOf(ContDoppia* old, BenchHost& host, ScriptedAccountingSheets& sheets, double* seconds) {
    sheets.ScriptCarryForward({});
    host.made = nullptr;
    const double start = CpuSeconds();
    const bool done = old->CmdCreateNewYear();
    if (seconds) *seconds = CpuSeconds() - start;
    auto* next = host.made ? dynamic_cast<ContDoppia*>(host.made->GetAction()) : nullptr;
    if (!done || !next || next->GetTransactions()->GetRowCount() != 1) {
        std::fprintf(stderr, "no new year made (%s, %s, %d transactions)\n", done ? "done" : "refused",
                     host.made ? "a file" : "no file", next ? next->GetTransactions()->GetRowCount() : -1);
        std::exit(1);
    }
    return next;
}

void MeasureNewYear(DocumentList& list, TestWindows& windows, BenchHost& host, ScriptedAccountingSheets& sheets,
                    int count, Times& best) {
    ContDoppia* old = MakeCompany(list, windows, "newyear-2024.ac2", kNewYearAccounts, count);
    double start = CpuSeconds();
    old->RecheckAll();
    best.oldRecheck = std::min(best.oldRecheck, CpuSeconds() - start);
    double seconds = 0;
    NewYearOf(old, host, sheets, &seconds);
    best.newYear = std::min(best.newYear, seconds);
    list.CloseAllWithoutQuestion();
    windows.windows.clear();
}

void MeasureUpdate(DocumentList& list, TestWindows& windows, BenchHost& host, ScriptedAccountingSheets& sheets,
                   int accountCount, Times& best) {
    ContDoppia* old = MakeCompany(list, windows, "update-2024.ac2", accountCount,
                                  accountCount * kUpdateTransactionsPerAccount);
    ContDoppia* next = NewYearOf(old, host, sheets, nullptr);
    next->GetDocument()->SetFileName(Utf8ToText("/tmp/update-2025.ac2"));
    // Last year changes after the new file was made.
    ODTabDati* transactions = old->GetTransactions();
    transactions->AppendEmptyRow();
    const int last = transactions->GetRowCount() - 1;
    for (const auto& [column, text] : {std::pair{1010, Code(20241215)}, std::pair{1350, Code(10000)},
                                       std::pair{1351, Code(30000 + accountCount / 2)}, std::pair{1352, Code(50)}}) {
        CStringW value = Utf8ToText(text);
        transactions->SetCellText(last, column, value);
    }
    old->RecheckAll();

    double start = CpuSeconds();
    next->RecheckAll();
    best.newRecheck = std::min(best.newRecheck, CpuSeconds() - start);
    // An update takes a few tenths of a second: timed several times (a second
    // run gives the same openings).
    bool done = true;
    for (int repeat = 0; repeat < kUpdateRepeats; ++repeat) {
        sheets.ScriptPreviousYear({true, CStringW(u"update-2024.ac2"), std::nullopt});
        sheets.ScriptCarryForward({});
        start = CpuSeconds();
        done = next->CmdUpdateOpeningBalances() && done;
        best.update = std::min(best.update, CpuSeconds() - start);
    }
    int row1000 = -1;
    CStringW prior;
    if (!done || !next->GetAccounts()->FindRowByKey(1011, Utf8ToText(Code(10000)), row1000) ||
        !next->GetAccounts()->GetCellText(row1000, 1037, prior) || !prior.HasText()) {
        std::fprintf(stderr, "openings not taken over\n");
        std::exit(1);
    }
    list.CloseAllWithoutQuestion();
    windows.windows.clear();
}

void Check(const char* what, double ratio, double limit, bool& ok) {
    const bool within = ratio <= limit;
    std::printf("%-50s %6.2f (at most %.1f) %s\n", what, ratio, limit, within ? "ok" : "TOO SLOW");
    ok = ok && within;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals(); // as the program does at start
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    ProgramSettings settings;
    DocumentList list(&settings);
    TestWindows windows;
    BenchHost host(list, windows);
    ScriptedAccountingSheets sheets;
    SetDocumentHost(&host);
    SetDocumentList(&list);
    SetWindowList(&windows);
    SetAccountingSheets(&sheets);
    // The Totals rows take their keys from the English texts.
    CreateLanguageModules();
    RegisterAccountingKinds();

    Times small;
    Times large;
    for (int round = 0; round < rounds; ++round) {
        MeasureNewYear(list, windows, host, sheets, kSmall, small);
        MeasureNewYear(list, windows, host, sheets, kLarge, large);
        MeasureUpdate(list, windows, host, sheets, kSmallAccounts, small);
        MeasureUpdate(list, windows, host, sheets, kLargeAccounts, large);
    }
    std::printf("%-50s %10s %10s\n", "seconds (processor, best of the rounds)", "small", "large");
    std::printf("%-50s %10.3f %10.3f\n", "recheck of the old file (100,000 / 200,000)", small.oldRecheck,
                large.oldRecheck);
    std::printf("%-50s %10.3f %10.3f\n", "Create New Year (2,000 accounts)", small.newYear, large.newYear);
    std::printf("%-50s %10.3f %10.3f\n", "recheck of the new file (5,000 / 10,000 accounts)", small.newRecheck,
                large.newRecheck);
    std::printf("%-50s %10.3f %10.3f\n", "Update opening balances", small.update, large.update);

    bool ok = true;
    Check("Create New Year, 200,000 / 100,000", large.newYear / small.newYear, 2.2, ok);
    Check("Update opening balances, 10,000 / 5,000", large.update / small.update, 2.2, ok);
    Check("Create New Year / old file's recheck (200,000)", large.newYear / large.oldRecheck, 1.0, ok);
    Check("Update / new file's recheck (10,000)", large.update / large.newRecheck, 3.0, ok);

    UnregisterAccountingKinds();
    DestroyLanguageModules();
    SetAccountingSheets(nullptr);
    SetWindowList(nullptr);
    SetDocumentList(nullptr);
    SetDocumentHost(nullptr);
    return ok ? 0 : 1;
}
