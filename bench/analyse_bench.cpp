// Timing of the account-row checks over an Accounts table of 5,000 and 10,000
// accounts in 4 levels of groups. A pass counts the table's groups and codes
// once and analyses every row with those counts; it must grow linearly (the
// 10,000-account pass at most 2.2 times the 5,000-account one). Also timed:
// one row analysed on its own, as after a single edit, which counts on the
// spot. Each figure is the best of several runs (thread processor time), the
// sizes taking turns.
#include "accounting/AccountKeyCounts.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoContiBase.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr int kRuns = 5;
constexpr int kRounds = 12;
constexpr int kSingleEdits = 200;
// Accounts per lowest group, groups per group above.
constexpr int kFanOut = 10;

volatile long g_sink = 0; // keeps the measured work from being optimised away

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
};

// Accounts in groups of kFanOut, each group totalled into one of the next
// level, up to level 4; every group row follows its members, as in a chart of
// accounts. A few codes appear twice so that the checks find something.
Bench MakeAccounts(int accountCount) {
    Bench bench;
    const NewFileDescriptor descriptor(100, 110, 100);
    bench.document = std::make_unique<OrvCartella>(descriptor);
    auto logic = std::make_unique<ContDoppia>(bench.document.get(), descriptor);
    bench.logic = logic.get();
    bench.document->SetAction(std::move(logic));
    bench.logic->CreateTables();
    bench.logic->BindTables();
    bench.accounts = bench.logic->GetAccounts();
    bench.accounts->ReplaceAllRows(RigaList());
    RigaList& rows = bench.accounts->GetRows();

    auto groupCode = [](int level, int index) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "G%d-%d", level, index);
        return std::string(buffer);
    };
    for (int i = 0; i < accountCount; ++i) {
        RowRecord row;
        // Every 997th account repeats the code before it.
        const int code = (i % 997 == 996) ? 10000 + i - 1 : 10000 + i;
        row.SetCellText(1011, Utf8ToText(std::to_string(code)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        row.SetCellText(1014, Utf8ToText(groupCode(1, i / kFanOut)));
        row.SetCellText(1024, Utf8ToText(std::to_string(i % 500) + ".25"));
        rows.Append(row, true);
        // Close every group this account ends.
        int members = i + 1;
        for (int level = 1; level <= 4 && members % kFanOut == 0; ++level) {
            members /= kFanOut;
            RowRecord group;
            group.SetCellText(1010, Utf8ToText(groupCode(level, members - 1) + ":Total"));
            if (level < 4) group.SetCellText(1014, Utf8ToText(groupCode(level + 1, (members - 1) / kFanOut)));
            rows.Append(group, true);
        }
    }
    bench.accounts->MarkKeyIndexDirty();
    return bench;
}

// This thread's processor time in milliseconds: the machine is shared, and
// time spent waiting for a processor is no time of the work.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <class Work> double BestOf(Work&& work) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const double start = ThreadMilliseconds();
        work();
        best = std::min(best, ThreadMilliseconds() - start);
    }
    return best;
}

// Counts once, then every row: what a recheck or the account-state pass does.
double TimePass(Bench& bench) {
    return BestOf([&] {
        const RigaList& rows = bench.accounts->GetRows();
        const AccountKeyCounts counts(rows);
        TipoContiBase out;
        long flagged = 0;
        for (int i = 0; i < rows.GetCount(); ++i) {
            bench.logic->AnalyseAccountRowBase(bench.accounts, i, *rows.RowAt(i), out, &counts);
            flagged += out.duplicateAccount + out.grNotFound + out.duplicateGroup;
        }
        g_sink = g_sink + flagged;
    });
}

// One row at a time without counts, as after typing into one cell; per row.
double TimeSingleEdit(Bench& bench) {
    const RigaList& rows = bench.accounts->GetRows();
    const int stride = std::max(1, rows.GetCount() / kSingleEdits);
    return BestOf([&] {
               TipoContiBase out;
               for (int n = 0; n < kSingleEdits; ++n) {
                   const int i = (n * stride) % rows.GetCount();
                   bench.logic->AnalyseAccountRowBase(bench.accounts, i, *rows.RowAt(i), out);
                   g_sink = g_sink + out.grRow;
               }
           }) /
           kSingleEdits;
}

} // namespace

int main() {
    InitCoreGlobals();
    Bench small = MakeAccounts(5000);
    Bench large = MakeAccounts(10000);
    // Alternating rounds, so that a slow spell of the machine hits both sizes.
    double passSmall = 1e300, passLarge = 1e300, editSmall = 1e300, editLarge = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        passSmall = std::min(passSmall, TimePass(small));
        passLarge = std::min(passLarge, TimePass(large));
        editSmall = std::min(editSmall, TimeSingleEdit(small));
        editLarge = std::min(editLarge, TimeSingleEdit(large));
    }
    std::printf("AnalyseAccountRowBase, Accounts in 4 levels (best of %d runs, processor time)\n",
                kRuns * kRounds);
    std::printf("  pass over every row,  5000 accounts (%d rows): %8.3f ms\n", small.accounts->GetRowCount(),
                passSmall);
    std::printf("  pass over every row, 10000 accounts (%d rows): %8.3f ms\n", large.accounts->GetRowCount(),
                passLarge);
    const double ratio = passLarge / passSmall;
    std::printf("  ratio 10000/5000: %.2f (limit 2.2) %s\n", ratio, ratio <= 2.2 ? "linear" : "NOT LINEAR");
    std::printf("  one row after an edit,  5000 accounts: %8.3f ms\n", editSmall);
    std::printf("  one row after an edit, 10000 accounts: %8.3f ms\n", editLarge);
    return ratio <= 2.2 ? 0 : 1;
}
