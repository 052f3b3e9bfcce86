// Timing of the external accounting report and of the balance sheet by
// classes (9012) on a generated double-entry file: 10,000 (then 20,000)
// accounts over 500 report groups, each group summing into one of 20 parents;
// the Accounts table holds the same groups, so F9 sums the same tree.
// The report rows are put into unit 151 as OpenAccountingReport leaves them;
// the file read itself is not timed. Each must stay linear (20,000 accounts
// at most 2.2 times 10,000), and the report of 10,000 accounts at most 3
// times one F9 (RecalculateAll) of the same file.
// Processor time of this thread, best of seven runs.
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
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr int kGroups = 500;
constexpr int kParents = 20;
constexpr int kSmall = 10000;
constexpr int kLarge = 20000;
constexpr int kRounds = 7;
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

double Best(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const double start = ThreadMilliseconds();
        work();
        best = std::min(best, ThreadMilliseconds() - start);
    }
    return best;
}

struct Timings {
    double report = 0;
    double byClasses = 0;
    double recalculation = 0;
};

Timings Measure(int accountCount) {
    Bench bench = MakeFile(accountCount);
    Timings t;
    t.report = Best([&bench] {
        ODTabDati* report = bench.document->CreateDerivedTable(ContDoppia::kAccountingReportId, 100);
        report->ReplaceAllRows(bench.groups);
        ProspettoParam options;
        options.groupingColumn = 1015;
        bench.logic->ComputeAccountingReport(report, options);
    });
    t.byClasses = Best([&bench] { bench.logic->CmdBalanceSheetByClasses(); });
    t.recalculation = Best([&bench] { bench.logic->RecalculateAll(); });
    std::printf("%6d accounts: external report %8.1f ms, by classes %8.1f ms, F9 %8.1f ms\n", accountCount,
                t.report, t.byClasses, t.recalculation);
    return t;
}

} // namespace

int main() {
    DerivedTableHost host;
    SetDocumentHost(&host);
    const Timings small = Measure(kSmall);
    const Timings large = Measure(kLarge);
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
