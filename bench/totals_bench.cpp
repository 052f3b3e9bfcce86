// Timing of the group totals of an Accounts table: N accounts with amounts in
// eight columns, grouped ten to a group over four levels of groups (N / 10,
// N / 100, N / 1000 groups and one grand total), in chart order (each group
// row after its members). Timed for 5,000 and 10,000 accounts in one run; the
// run must be linear: 10,000 accounts at most 2.2 times the time of 5,000.
// Each figure is the best of several runs, in milliseconds of the thread's
// processor time, on a fresh copy of the rows.
#include "accounting/TotalsCalculator.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>

namespace {

constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kTotalsIntoColumn = 1014;
constexpr int kAmountColumns[] = {1024, 1026, 1027, 1025, 1030, 1031, 1032, 1033};
constexpr int kLevels = 4;
constexpr int kFanOut = 10;
constexpr int kRuns = 25;
constexpr double kMaxRatio = 2.2;

std::string GroupCode(int level, int index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "G%d-%d", level, index);
    return buffer;
}

// Adds the group row of `level` number `index` after all its members.
void AddGroup(RigaList& rows, int level, int index, int accounts) {
    if (level == 0) {
        // Ten accounts of the level-1 group `index`.
        for (int k = 0; k < kFanOut; ++k) {
            const int account = index * kFanOut + k;
            if (account >= accounts) return;
            RowRecord row;
            row.SetCellText(kAccountColumn, Utf8ToText(std::to_string(100000 + account)));
            row.SetCellText(kDescriptionColumn, Utf8ToText("Account " + std::to_string(account)));
            row.SetCellText(kTotalsIntoColumn, Utf8ToText(GroupCode(1, index)));
            for (size_t c = 0; c < std::size(kAmountColumns); ++c) {
                const int cents = (account * 7919 + int(c) * 104729) % 2000000 - 1000000;
                row.SetCellText(kAmountColumns[c],
                                Utf8ToText(std::to_string(cents / 100) + "." +
                                           std::to_string(100 + std::abs(cents % 100)).substr(1)));
            }
            rows.Append(row, true);
        }
        return;
    }
    for (int k = 0; k < kFanOut; ++k)
        if (level > 1) AddGroup(rows, level - 1, index * kFanOut + k, accounts);
    if (level == 1) AddGroup(rows, 0, index, accounts);
    RowRecord group;
    group.SetCellText(kGroupColumn, Utf8ToText(GroupCode(level, index)));
    group.SetCellText(kDescriptionColumn, Utf8ToText("Group " + GroupCode(level, index)));
    if (level < kLevels)
        group.SetCellText(kTotalsIntoColumn, Utf8ToText(GroupCode(level + 1, index / kFanOut)));
    rows.Append(group, true);
}

RigaList MakeAccounts(int accounts) {
    RigaList rows;
    // The top level: as many groups as needed for the accounts, then the grand total.
    int top = 1;
    for (int l = 0; l < kLevels; ++l)
        top *= kFanOut;
    const int topGroups = (accounts + top / kFanOut - 1) / (top / kFanOut);
    for (int g = 0; g < topGroups; ++g)
        AddGroup(rows, kLevels - 1, g, accounts);
    RowRecord total;
    total.SetCellText(kGroupColumn, Utf8ToText(GroupCode(kLevels, 0)));
    rows.Append(total, true);
    return rows;
}

TotalsCalculator MakeCalculator(bool sortAsTree) {
    TotalsCalculator calculator;
    calculator.groupColumn = kGroupColumn;
    calculator.totalsIntoColumn = kTotalsIntoColumn;
    for (size_t c = 0; c < std::size(kAmountColumns); ++c) {
        calculator.amountColumns[c] = kAmountColumns[c];
        calculator.amountFormats[c] = AmountFormat(2, 1);
    }
    calculator.signPrefix = true;
    calculator.styleByLevel = true;
    calculator.sortAsTree = sortAsTree;
    return calculator;
}

struct Timing {
    int rows = 0;
    double totals = 1e300;
    double totalsAndSort = 1e300;
    CStringW grandTotal;
};

// The thread's processor time in milliseconds: other programs running on a
// shared machine do not count.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double TimeOnce(const RigaList& source, RigaList& rows, const TotalsCalculator& configuration) {
    rows.Assign(source);
    TotalsCalculator calculator(configuration);
    const double start = ThreadMilliseconds();
    calculator.RecalculateGroupTotals(&rows, nullptr);
    return ThreadMilliseconds() - start;
}

// Both sizes are timed in turn within each run, so that a busy machine slows
// both alike.
void Measure(Timing& small, Timing& large) {
    const RigaList sources[2] = {MakeAccounts(5000), MakeAccounts(10000)};
    Timing* timings[2] = {&small, &large};
    const TotalsCalculator plain = MakeCalculator(false);
    const TotalsCalculator sorted = MakeCalculator(true);
    RigaList rows;
    for (int run = 0; run < kRuns; ++run) {
        for (int size = 0; size < 2; ++size) {
            Timing& timing = *timings[size];
            timing.rows = sources[size].GetCount();
            timing.totals = std::min(timing.totals, TimeOnce(sources[size], rows, plain));
            rows.GetCellText(rows.GetCount() - 1, kAmountColumns[0], timing.grandTotal);
            timing.totalsAndSort = std::min(timing.totalsAndSort, TimeOnce(sources[size], rows, sorted));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    // With a number of accounts: that size alone, once (for profilers).
    if (argc > 1) {
        const RigaList source = MakeAccounts(std::atoi(argv[1]));
        RigaList rows;
        std::printf("%d rows: %.2f ms\n", source.GetCount(), TimeOnce(source, rows, MakeCalculator(true)));
        return 0;
    }
    Timing small, large;
    Measure(small, large);
    std::printf(
        "group totals, %d levels of groups, %zu amount columns (processor time, best of %d runs, ms)\n",
        kLevels, std::size(kAmountColumns), kRuns);
    std::printf("  %-26s %10s %10s %7s\n", "", "5,000", "10,000", "ratio");
    std::printf("  %-26s %10d %10d\n", "rows", small.rows, large.rows);
    std::printf("  %-26s %10.2f %10.2f %7.2f\n", "totals with level styles", small.totals, large.totals,
                large.totals / small.totals);
    std::printf("  %-26s %10.2f %10.2f %7.2f\n", "totals and tree sort", small.totalsAndSort,
                large.totalsAndSort, large.totalsAndSort / small.totalsAndSort);
    std::printf("  grand total of the first column: %s / %s\n", TextToUtf8(small.grandTotal).c_str(),
                TextToUtf8(large.grandTotal).c_str());
    const bool linear =
        large.totals <= kMaxRatio * small.totals && large.totalsAndSort <= kMaxRatio * small.totalsAndSort;
    std::printf("  linear (at most %.1fx): %s\n", kMaxRatio, linear ? "yes" : "NO");
    return linear ? 0 : 1;
}
