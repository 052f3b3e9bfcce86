// Timing of the exchange-rate history file on a generated rates table of
// 100,000 (then 200,000) rows: a rate a day for each of 40 currencies against
// two references, every twentieth row a current rate without a date.
// Measured, each on a fresh copy of the table:
// - a new exchange-rate series (one pass over the rows, the current rates
//   appended as dated copies with their undo step);
// - the sort by date and the sort by currency.
// Each must stay linear enough: 200,000 rows at most 2.2 times 100,000.
// Processor time of the thread, wall clock beside it; best of several runs,
// sizes taking turns.
#include "accounting/StoricoCambi.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kRounds = 5;
constexpr int kCurrencies = 40;
constexpr long long kRowStride = 7919;

constexpr int kCurrency = 1010;
constexpr int kDescription = 1011;
constexpr int kRate = 1014;
constexpr int kReference = 1018;
constexpr int kDate = 1019;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double WallMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Timing {
    double cpu = 1e300;
    double wall = 1e300;
    void Keep(const Timing& other) {
        cpu = std::min(cpu, other.cpu);
        wall = std::min(wall, other.wall);
    }
};

std::string CurrencyCode(int index) {
    std::string code = "C";
    code += char('A' + index / 26);
    code += char('A' + index % 26);
    return code;
}

// A history as it grows: each day a rate of every currency (against the
// first reference, every third currency against the second), the rows in a
// scattered order as years of typing and imports leave them.
RigaList MakeRows(int count) {
    RigaList rows;
    char text[32];
    for (int i = 0; i < count; ++i) {
        const long long t = (i * kRowStride) % count;
        const int currency = int(t % kCurrencies);
        const long long day = t / kCurrencies;
        RowRecord row;
        row.SetCellText(kReference, Utf8ToText(currency % 3 == 0 ? "EUR" : "CHF"));
        row.SetCellText(kCurrency, Utf8ToText(CurrencyCode(currency)));
        row.SetCellText(kDescription, Utf8ToText("Rate " + std::to_string(t)));
        std::snprintf(text, sizeof text, "%lld.%04lld", t % 3 + 1, t % 10000);
        row.SetCellText(kRate, Utf8ToText(text));
        // Every twentieth row is a current rate.
        if (i % 20 != 0) {
            std::snprintf(text, sizeof text, "%04lld%02lld%02lld", 1980 + day / 336, 1 + day % 336 / 28,
                          1 + day % 28);
            row.SetCellText(kDate, Utf8ToText(text));
        }
        rows.Append(row, true);
    }
    return rows;
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    StoricoCambi* logic = nullptr;
    ODTabDati* rates = nullptr;
};

Bench MakeFile() {
    Bench bench;
    const NewFileDescriptor descriptor(100, 200, 100);
    bench.document = std::make_unique<OrvCartella>(descriptor);
    auto logic = std::make_unique<StoricoCambi>(bench.document.get(), descriptor);
    bench.logic = logic.get();
    bench.document->SetAction(std::move(logic));
    bench.logic->CreateTables();
    bench.logic->BindTables();
    bench.rates = bench.logic->GetRatesTable();
    return bench;
}

// One run of work on a fresh copy of rows; the copy is not timed.
Timing Measure(const RigaList& rows, const std::function<bool(StoricoCambi&)>& work, int& rowsAfter) {
    Bench bench = MakeFile();
    bench.rates->ReplaceAllRows(rows);
    const double cpu = ThreadMilliseconds();
    const double wall = WallMilliseconds();
    if (!work(*bench.logic)) std::printf("  the command did nothing\n");
    Timing timing{ThreadMilliseconds() - cpu, WallMilliseconds() - wall};
    rowsAfter = bench.rates->GetRowCount();
    return timing;
}

} // namespace

int main() {
    InitCoreGlobals();
    const RigaList small = MakeRows(kSmall);
    const RigaList large = MakeRows(kLarge);
    struct Operation {
        const char* name;
        std::function<bool(StoricoCambi&)> work;
        Timing small{}, large{};
        int smallRows = 0, largeRows = 0;
    };
    Operation operations[] = {
        {"new exchange rate series",
         [](StoricoCambi& s) { return s.CreateNewExchangeRateSeries(u"20250101"); }},
        {"sort by date", [](StoricoCambi& s) { return s.CmdSortByDate(); }},
        {"sort by currency", [](StoricoCambi& s) { return s.CmdSortByCurrency(); }},
    };
    for (int round = 0; round < kRounds; ++round)
        for (Operation& operation : operations) {
            operation.small.Keep(Measure(small, operation.work, operation.smallRows));
            operation.large.Keep(Measure(large, operation.work, operation.largeRows));
        }

    std::printf("Exchange-rate history, %d currencies, every twentieth row a current rate\n", kCurrencies);
    std::printf("(best of %d; processor time, wall clock in brackets)\n", kRounds);
    bool linear = true;
    for (const Operation& operation : operations) {
        const double ratio = operation.large.cpu / operation.small.cpu;
        linear = linear && ratio <= 2.2;
        std::printf("  %-26s %6d rows: %8.1f ms (%8.1f), %d rows after\n", operation.name, kSmall,
                    operation.small.cpu, operation.small.wall, operation.smallRows);
        std::printf("  %-26s %6d rows: %8.1f ms (%8.1f), %d rows after\n", operation.name, kLarge,
                    operation.large.cpu, operation.large.wall, operation.largeRows);
        std::printf("  %-26s ratio: %.2f (limit 2.2) %s\n", operation.name, ratio,
                    ratio <= 2.2 ? "ok" : "TOO HIGH");
    }
    DestroyCoreGlobals();
    return linear ? 0 : 1;
}
