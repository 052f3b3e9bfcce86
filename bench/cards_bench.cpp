// Timing of the account cards and the balances by period on a generated
// double-entry file with VAT: 300 accounts and 100,000 (then 200,000)
// transactions, every fifth with 22 % VAT, posted once before timing.
// Measured, each on both sizes in one run:
// - one card (the busiest account),
// - fifty cards joined for printing (BuildAccountCards),
// - "acc_balanceperiod" for the second quarter through RunNamedCommand.
// Each must stay linear: 200,000 rows at most 2.2 times 100,000.
// Processor time of this thread, best of three runs.
#include "DoubleEntryBench.h"

#include "accounting/ContDoppia.h"
#include "accounting/SchedaConto_Parametri.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/CmdExecute_param.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <time.h>

namespace {

// The chart has 300 accounts, with codes 1000 to 3990 in steps of ten.
constexpr int kAccountCount = 300;
// Index 80 is the VAT account. AccountIndex skips it, so transactions never name it as debit or
// credit.
constexpr int kVatAccountIndex = 80;
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kRounds = 3;
constexpr double kMaxRatio = 2.2;

std::string AccountCode(int index) {
    return std::to_string(1000 + index * 10);
}

// Maps any non-negative value to an account index from 0 to 299. Index 80 is moved to 81, so
// account 81 takes two residues.
int AccountIndex(long long value) {
    const int index = int(value % kAccountCount);
    return index == kVatAccountIndex ? index + 1 : index;
}

// Cells with empty text are left unset. This is how four in five transactions get no VAT code.
void AddRow(RigaList& rows, std::initializer_list<std::pair<int, std::string>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        if (!text.empty()) row.SetCellText(column, Utf8ToText(text));
    rows.Append(row, true);
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

// Each call builds a whole new file, so the two sizes share no state. None of the setup here is
// timed.
Bench MakeFile(int transactionCount) {
    Bench bench;
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile();
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    // The VAT account is set to the code of index 80, which is "1800".
    bench.logic->GetProperties().vatAccount = Utf8ToText(AccountCode(kVatAccountIndex));

    ODTabDati* accounts = bench.logic->GetAccounts();
    accounts->ReplaceAllRows(RigaList());
    for (int i = 0; i < kAccountCount; ++i)
        AddRow(accounts->GetRows(), {{1011, AccountCode(i)},
                                     {1012, "Account " + std::to_string(i)},
                                     {1013, std::to_string(1 + i * 4 / kAccountCount)}});
    accounts->MarkKeyIndexDirty();
    ODTabDati* codes = bench.logic->GetVatCodes();
    codes->ReplaceAllRows(RigaList());
    AddRow(codes->GetRows(), {{1011, "V22"}, {1016, "22"}});
    codes->MarkKeyIndexDirty();

    ODTabDati* transactions = bench.logic->GetTransactions();
    transactions->ReplaceAllRows(RigaList());
    for (long long t = 0; t < transactionCount; ++t) {
        // Spreads the transactions evenly over 336 days, which is 12 months of 28 days. For
        // example, t = count/2 gives day 168, which becomes "20240701".
        const long long day = t * 336 / transactionCount;
        char date[16];
        std::snprintf(date, sizeof date, "2024%02lld%02lld", 1 + day / 28, 1 + day % 28);
        // Account 0 is in every tenth row: the busiest card.
        int debit = t % 10 == 0 ? 0 : AccountIndex(t * 7);
        int credit = AccountIndex(t * 13 + 5);
        // The debit and credit accounts must differ. If they match, the next index is taken; it
        // skips 80 and wraps 299 to 0. This cannot hit debit 0 again, because a clash with 0 moves
        // the credit to 1.
        if (credit == debit) credit = AccountIndex(credit + 1);
        char amount[32];
        // The units run from 1 to 997 and the cents from 00 to 99. For example, t = 1234 gives
        // "238.34".
        std::snprintf(amount, sizeof amount, "%lld.%02lld", t % 997 + 1, t % 100);
        AddRow(transactions->GetRows(), {{1010, date},
                                         {1012, "Transaction " + std::to_string(t)},
                                         {1350, AccountCode(debit)},
                                         {1351, AccountCode(credit)},
                                         {1352, amount},
                                         {1111, t % 5 == 0 ? "V22" : ""}});
    }
    // The rows were appended directly, so the key index is marked stale before the recheck posts
    // them. The timings below therefore start from a posted file.
    transactions->MarkKeyIndexDirty();
    bench.logic->RecheckAll();
    return bench;
}

// Uses this thread's processor time, so time spent waiting for a processor is not counted.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Keeps the fastest of kRounds runs. Each run repeats the same work on the same file.
double Best(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const double start = ThreadMilliseconds();
        work();
        best = std::min(best, ThreadMilliseconds() - start);
    }
    return best;
}

struct Figures {
    double oneCard = 0;
    double fiftyCards = 0;
    double periods = 0;
    int cardRows = 0;
};

// Each Best block builds its options afresh. That way no selection carries over between runs.
Figures Measure(int transactionCount) {
    Bench bench = MakeFile(transactionCount);
    ContDoppia& logic = *bench.logic;
    Figures figures;
    figures.oneCard = Best([&] {
        SchedaConto_Parametri options;
        options.currentAccount = Utf8ToText(AccountCode(0));
        logic.BuildAccountCard(options);
    });
    // Read after the last run of the one-card timing, as a check that both sizes built a card.
    figures.cardRows = logic.GetAccountCard()->GetRowCount();
    figures.fiftyCards = Best([&] {
        SchedaConto_Parametri options;
        // The fifty accounts are indexes 0 to 49, with codes 1000 to 1490. Those without
        // transactions are included too.
        options.includeWithoutTransactions = true;
        for (int i = 0; i < 50; ++i)
            options.selection.AddItem(Utf8ToText(AccountCode(i)));
        logic.BuildAccountCards(options);
    });
    figures.periods = Best([&] {
        CmdExecute_param request;
        request.cmd = u"acc_balanceperiod";
        // The period is the second quarter, which covers about a quarter of the generated days.
        request.values.Set(CStringW(u"period_begin"), CStringW(u"2024-04-01"));
        request.values.Set(CStringW(u"period_end"), CStringW(u"2024-06-30"));
        logic.RunNamedCommand(request);
    });
    return figures;
}

} // namespace

int main() {
    InitCoreGlobals(); // as the program does at start
    const Figures small = Measure(kSmall);
    const Figures large = Measure(kLarge);
    std::printf("transactions        %10d %10d  ratio\n", kSmall, kLarge);
    bool linear = true;
    // A single ratio above kMaxRatio marks that line TOO SLOW and makes main return 1. For
    // example, 40 ms against 90 ms gives 2.25, which fails.
    auto line = [&](const char* name, double a, double b) {
        const double ratio = b / a;
        linear = linear && ratio <= kMaxRatio;
        std::printf("%-18s %8.1f ms %8.1f ms  %.2f%s\n", name, a, b, ratio,
                    ratio <= kMaxRatio ? "" : "  TOO SLOW");
    };
    line("one card", small.oneCard, large.oneCard);
    line("fifty cards", small.fiftyCards, large.fiftyCards);
    line("acc_balanceperiod", small.periods, large.periods);
    std::printf("rows of the one card: %d and %d\n", small.cardRows, large.cardRows);
    return linear ? 0 : 1;
}
