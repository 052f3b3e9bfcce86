// Timing of the transaction lock on a generated double-entry file of 100,000
// and then 200,000 transactions: locking every row (numbers, running amount,
// both digests) and verifying the chain. Both must stay linear: 200,000 rows
// at most 2.2 times 100,000. Processor time, best of several rounds, sizes
// taking turns; undo is off, as in a file that was just opened.
#include "DoubleEntryBench.h"
#include "BenchClock.h"

#include "accounting/ContDoppia.h"
#include "accounting/TransactionLockInfo.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kRounds = 3;

struct File {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

File MakeFile(int count) {
    File file;
    DoubleEntryBenchFile made = MakeDoubleEntryBenchFile(100);
    file.document = std::move(made.document);
    file.logic = made.logic;
    file.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    file.document->GetUndoHistory().SetMaximum(0);
    const RigaList rows =
        MakeBenchTransactions(count, [](int i) { return std::pair{1000 + i % 300 * 10, 3000 + i % 50 * 10}; });
    file.logic->GetTransactions()->ReplaceAllRows(rows);
    return file;
}

struct Times {
    double lock = 1e9;
    double verify = 1e9;
};

void Measure(int count, Times& best) {
    File file = MakeFile(count);
    double start = CpuSeconds();
    const bool locked = file.logic->ApplyTransactionLock(Utf8ToText("20241231"), CStringW());
    best.lock = std::min(best.lock, CpuSeconds() - start);
    TransactionLockInfo info;
    start = CpuSeconds();
    const bool valid = file.logic->VerifyTransactionLock(info);
    best.verify = std::min(best.verify, CpuSeconds() - start);
    if (!locked || !valid || info.lastNumber != count) {
        std::fprintf(stderr, "lock_bench: %d rows did not lock and verify (last %d)\n", count,
                     info.lastNumber);
        std::exit(1);
    }
}

} // namespace

int main() {
    InitCoreGlobals(); // as the program does at start
    Times small;
    Times large;
    for (int round = 0; round < kRounds; ++round) {
        Measure(kSmall, small);
        Measure(kLarge, large);
    }
    std::printf("lock   %6d rows: %.3f s   %6d rows: %.3f s   ratio %.2f\n", kSmall, small.lock, kLarge,
                large.lock, large.lock / small.lock);
    std::printf("verify %6d rows: %.3f s   %6d rows: %.3f s   ratio %.2f\n", kSmall, small.verify, kLarge,
                large.verify, large.verify / small.verify);
    const bool linear = large.lock <= 2.2 * small.lock && large.verify <= 2.2 * small.verify;
    std::printf("%s\n", linear ? "linear: yes" : "linear: NO");
    return linear ? 0 : 1;
}
