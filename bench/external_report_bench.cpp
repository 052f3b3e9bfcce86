// Timing of the external accounting report and of the balance sheet by
// classes (9012) on a generated double-entry file: 10,000 (then 20,000)
// accounts over 500 report groups, each group summing into one of 20 parents;
// the Accounts table holds the same groups, so F9 sums the same tree.
// The report rows are put into unit 151 as OpenAccountingReport leaves them;
// the file read itself is not timed. Each must stay linear (20,000 accounts
// at most 2.2 times 10,000), and the report of 10,000 accounts at most 3
// times one F9 (RecalculateAll) of the same file.
// Processor time of this thread, best of seven rounds; each round runs both
// sizes in turn, so that both meet the same load on the machine.
#include "accounting/ContDoppia.h"
#include "accounting/ProspettoParam.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DerivedTableHost.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <utility>
#include <vector>

namespace {

constexpr int kGroups = 500;
constexpr int kParents = 20;
constexpr int kSmall = 10000;
constexpr int kLarge = 20000;
int rounds = 7;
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

struct Sized {
    int accountCount = 0;
    Bench bench;
    Timings best;
};

// Each round times every file once per work, the files in turn (their order
// alternating from round to round), so that a change of load on the machine
// falls on every size alike; the best round counts. One round before, not
// timed, makes the result tables and warms the caches for all alike.
void Measure(std::vector<Sized>& files) {
    const std::pair<double Timings::*, void (*)(Bench&)> works[] = {
        {&Timings::report, ExternalReport},
        {&Timings::byClasses, [](Bench& bench) { bench.logic->CmdBalanceSheetByClasses(); }},
        {&Timings::recalculation, [](Bench& bench) { bench.logic->RecalculateAll(); }},
    };
    for (int round = -1; round < rounds; ++round) {
        for (const auto& [slot, work] : works) {
            for (size_t k = 0; k < files.size(); ++k) {
                Sized& file = files[round % 2 == 0 ? k : files.size() - 1 - k];
                const double ms = Elapsed([&] { work(file.bench); });
                if (round >= 0) file.best.*slot = std::min(file.best.*slot, ms);
            }
        }
    }
    for (const Sized& file : files)
        std::printf("%6d accounts: external report %8.1f ms, by classes %8.1f ms, F9 %8.1f ms\n",
                    file.accountCount, file.best.report, file.best.byClasses, file.best.recalculation);
}

std::vector<Sized> MakeFiles(std::initializer_list<int> sizes) {
    std::vector<Sized> files;
    for (int accountCount : sizes) {
        Sized& file = files.emplace_back();
        file.accountCount = accountCount;
        file.bench = MakeFile(accountCount);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals(); // as the program does at start
    DerivedTableHost host;
    SetDocumentHost(&host);
    // One size alone, for a profiler: external_report_bench accounts [rounds].
    if (argc > 2) rounds = std::max(1, std::atoi(argv[2]));
    if (argc > 1) {
        std::vector<Sized> one = MakeFiles({std::max(1, std::atoi(argv[1]))});
        Measure(one);
        return 0;
    }
    std::vector<Sized> files = MakeFiles({kSmall, kLarge});
    Measure(files);
    const Timings& small = files[0].best;
    const Timings& large = files[1].best;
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
