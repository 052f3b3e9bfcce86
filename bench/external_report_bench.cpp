// Timing of the external accounting report and of the balance sheet by
// classes (9012) on a generated double-entry file: 10,000 (then 20,000)
// accounts over 500 report groups, each group summing into one of 20 parents;
// the Accounts table holds the same groups, so F9 sums the same tree.
// The report rows are put into unit 151 as OpenAccountingReport leaves them;
// the file read itself is not timed. Each must stay linear (20,000 accounts
// at most 2.2 times 10,000), and the report of 10,000 accounts at most 3
// times one F9 (RecalculateAll) of the same file.
// Processor time of this thread, the best of seven rounds (after one not
// timed) in each of four processes per size. Both sizes are measured on equal terms: each in a process of its
// own (a heap left by the other size would scatter the rows of the next),
// the processes of the two sizes taking turns so that both meet the same
// load on the machine, and each timed run starting from caches emptied of
// the file (the rows of 10,000 accounts would otherwise stay in the cache
// from one round to the next, those of 20,000 not).
#include "accounting/ContDoppia.h"
#include "accounting/ProspettoParam.h"
#include "core/Utf8.h"
#include "document/DerivedTableHost.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#include <time.h>

namespace {

constexpr int kGroups = 500;
constexpr int kParents = 20;
constexpr int kSmall = 10000;
constexpr int kLarge = 20000;
int rounds = 7;
// Processes per size.
constexpr int kProcesses = 4;
// More than the processor's caches hold.
constexpr size_t kEvictBytes = size_t(64) << 20;
constexpr double kMaxRatio = 2.2;
constexpr double kMaxToRecalculation = 3.0;

void AddRow(RigaList& rows, std::initializer_list<std::pair<int, std::string>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        if (!text.empty()) row.SetCellText(column, Utf8ToText(text));
    rows.Append(row, true);
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
    RigaList groups;
};

Bench MakeFile(int accountCount) {
    Bench bench;
    const NewFileDescriptor descriptor(100, 100, 100);
    bench.document = std::make_unique<OrvCartella>(descriptor);
    auto logic = std::make_unique<ContDoppia>(bench.document.get(), descriptor);
    bench.logic = logic.get();
    bench.document->SetAction(std::move(logic));
    bench.logic->CreateTables();
    bench.logic->BindTables();
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    ODTabDati* accounts = bench.logic->GetAccounts();
    accounts->ReplaceAllRows(RigaList());
    for (int i = 0; i < accountCount; ++i) {
        char opening[32];
        std::snprintf(opening, sizeof opening, "%d.%02d", i % 997 + 1, i % 100);
        const std::string group = "G" + std::to_string(i % kGroups);
        AddRow(accounts->GetRows(), {{1011, std::to_string(100000 + i)},
                                     {1013, std::to_string(1 + i % 4)},
                                     {1014, group},
                                     {1015, group},
                                     {1024, i % 3 == 0 ? "" : opening}});
    }
    // The same tree in Accounts as in the report, so that F9 sums what the report sums.
    for (RigaList* rows : {&accounts->GetRows(), &bench.groups}) {
        for (int g = 0; g < kGroups; ++g)
            AddRow(*rows, {{1010, "G" + std::to_string(g)}, {1014, "P" + std::to_string(g % kParents)}});
        for (int p = 0; p < kParents; ++p)
            AddRow(*rows, {{1010, "P" + std::to_string(p)}});
    }
    accounts->MarkKeyIndexDirty();
    bench.logic->RecheckAll();
    return bench;
}

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Elapsed(const std::function<void()>& work) {
    const double start = ThreadMilliseconds();
    work();
    return ThreadMilliseconds() - start;
}

void ExternalReport(Bench& bench) {
    ODTabDati* report = bench.document->CreateDerivedTable(ContDoppia::kAccountingReportId, 100);
    report->ReplaceAllRows(bench.groups);
    ProspettoParam options;
    options.groupingColumn = 1015;
    bench.logic->ComputeAccountingReport(report, options);
}

struct Timings {
    double report = 1e300;
    double byClasses = 1e300;
    double recalculation = 1e300;
};

// Writes and reads a buffer larger than the caches, so that the next work
// finds none of its rows there.
void EvictCaches() {
    static std::vector<unsigned char> buffer(kEvictBytes);
    volatile unsigned char* bytes = buffer.data();
    for (size_t i = 0; i < buffer.size(); i += 64)
        bytes[i] = static_cast<unsigned char>(bytes[i] + 1);
}

// One file of accountCount accounts; the best of the rounds, after one round
// not timed that makes the result tables for the first time.
Timings Measure(int accountCount) {
    Bench bench = MakeFile(accountCount);
    const std::pair<double Timings::*, void (*)(Bench&)> works[] = {
        {&Timings::report, ExternalReport},
        {&Timings::byClasses, [](Bench& b) { b.logic->CmdBalanceSheetByClasses(); }},
        {&Timings::recalculation, [](Bench& b) { b.logic->RecalculateAll(); }},
    };
    Timings best;
    for (int round = -1; round < rounds; ++round) {
        for (const auto& [slot, work] : works) {
            EvictCaches();
            const double ms = Elapsed([&] { work(bench); });
            if (round >= 0) best.*slot = std::min(best.*slot, ms);
        }
    }
    return best;
}

void Print(int accountCount, const Timings& t) {
    std::printf("%6d accounts: external report %8.1f ms, by classes %8.1f ms, F9 %8.1f ms\n", accountCount,
                t.report, t.byClasses, t.recalculation);
}

// The timings of one size measured by a process of this program.
bool MeasureInProcess(int accountCount, Timings& best) {
    // The shell popen starts is not this program: its own path is read first.
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return false;
    const std::string command =
        "'" + self + "' " + std::to_string(accountCount) + " " + std::to_string(rounds);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    char line[256];
    int count = 0;
    Timings t;
    bool read = false;
    while (std::fgets(line, sizeof line, child))
        read = read || std::sscanf(line, "%d accounts: external report %lf ms, by classes %lf ms, F9 %lf ms", &count,
                                   &t.report, &t.byClasses, &t.recalculation) == 4;
    if (pclose(child) != 0 || !read || count != accountCount) return false;
    best.report = std::min(best.report, t.report);
    best.byClasses = std::min(best.byClasses, t.byClasses);
    best.recalculation = std::min(best.recalculation, t.recalculation);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    DerivedTableHost host;
    SetDocumentHost(&host);
    // One size in this process (also for a profiler): external_report_bench accounts [rounds].
    if (argc > 2) rounds = std::max(1, std::atoi(argv[2]));
    if (argc > 1) {
        const int accountCount = std::max(1, std::atoi(argv[1]));
        Print(accountCount, Measure(accountCount));
        return 0;
    }
    Timings small, large;
    for (int k = 0; k < kProcesses; ++k) {
        const bool smallFirst = k % 2 == 0;
        if (!MeasureInProcess(smallFirst ? kSmall : kLarge, smallFirst ? small : large) ||
            !MeasureInProcess(smallFirst ? kLarge : kSmall, smallFirst ? large : small)) {
            std::printf("a measuring process failed\n");
            return 2;
        }
    }
    Print(kSmall, small);
    Print(kLarge, large);
    bool ok = true;
    auto check = [&ok](const char* what, double ratio, double limit) {
        std::printf("%-40s %5.2f (at most %.1f)\n", what, ratio, limit);
        ok = ok && ratio <= limit;
    };
    check("external report 20,000 / 10,000", large.report / small.report, kMaxRatio);
    check("by classes 20,000 / 10,000", large.byClasses / small.byClasses, kMaxRatio);
    check("external report / F9 at 10,000", small.report / small.recalculation, kMaxToRecalculation);
    std::printf(ok ? "ok\n" : "TOO SLOW\n");
    return ok ? 0 : 1;
}
