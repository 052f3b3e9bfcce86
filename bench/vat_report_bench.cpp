// Timing of the VAT/Sales tax report on a generated double-entry file with
// VAT: 300 accounts, 20 VAT codes (half due, half recoverable) and 100,000
// (then 200,000) transactions, two thirds of them with a code. Measured:
// - the recheck (Shift+F9) of the file, which also writes the VAT cells the
//   report reads;
// - the report's Build with the default options and with totals by account.
// The build must stay linear (200,000 rows at most 2.2 times 100,000) and at
// most 1.5 times the recheck of the same file in the same run. Processor
// time, wall clock beside it; best of several runs.
#include "DoubleEntryBench.h"

#include "accounting/ContDoppia.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "reports/RiassuntoIva.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <time.h>

namespace {

// Account 80 is the VAT account; the generator keeps every transaction off it, so the VAT postings
// are the only movements on it.
constexpr int kAccountCount = 300;
constexpr int kVatAccountIndex = 80;
constexpr int kCodeCount = 20;
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kRounds = 3;

// Turns the generator's UTF-8 text into the program's text type.
CStringW Text(const std::string& s) {
    return Utf8ToText(s);
}

// Codes step by ten from 1000, so index 80 gives "1800", the code stored as the VAT account.
std::string AccountCode(int index) {
    return std::to_string(1000 + index * 10);
}

// Maps a number onto an account index from 0 to 299 and moves 80 to 81, so a debit or credit never
// lands on the VAT account; value 380 gives 80 and so 81.
int AccountIndex(long long value) {
    const int index = int(value % kAccountCount);
    return index == kVatAccountIndex ? index + 1 : index;
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

// Cells whose text is empty are not set at all, so rows without a VAT code leave column 1111
// unset.
void AddRow(RigaList& rows, std::initializer_list<std::pair<int, std::string>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        if (!text.empty()) row.SetCellText(column, Text(text));
    rows.Append(row, true);
}

Bench MakeFile(int transactionCount) {
    Bench bench;
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile();
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    bench.logic->GetProperties().vatAccount = Text(AccountCode(kVatAccountIndex));

    // The tables are emptied through ReplaceAllRows, then filled directly through GetRows, and the
    // key index is marked dirty afterwards so lookups are rebuilt over the new rows.
    ODTabDati* accounts = bench.logic->GetAccounts();
    accounts->ReplaceAllRows(RigaList());
    for (int i = 0; i < kAccountCount; ++i)
        AddRow(accounts->GetRows(), {{1011, AccountCode(i)},
                                     {1012, "Account " + std::to_string(i)},
                                     {1013, std::to_string(1 + i * 4 / kAccountCount)}});
    accounts->MarkKeyIndexDirty();

    ODTabDati* codes = bench.logic->GetVatCodes();
    codes->ReplaceAllRows(RigaList());
    // Odd codes are "I" codes and even codes are "V" codes with column 1015 set to "1"; column
    // 1016 cycles through 2, 8, 14 and 20.
    for (int c = 0; c < kCodeCount; ++c)
        AddRow(codes->GetRows(), {{1011, std::string(c % 2 ? "I" : "V") + std::to_string(c)},
                                  {1012, "Code " + std::to_string(c)},
                                  {1015, c % 2 ? "" : "1"},
                                  {1016, std::to_string(2 + c % 4 * 6)}});
    codes->MarkKeyIndexDirty();

    ODTabDati* transactions = bench.logic->GetTransactions();
    transactions->ReplaceAllRows(RigaList());
    for (long long t = 0; t < transactionCount; ++t) {
        // Spreads the transactions evenly over 336 days, which become twelve months of 28 days:
        // with 100,000 transactions, row 50,000 gives day 168, which is "20240701".
        const long long dayOfYear = t * 336 / transactionCount;
        char date[48];
        std::snprintf(date, sizeof date, "2024%02lld%02lld", 1 + dayOfYear / 28, 1 + dayOfYear % 28);
        int debit = AccountIndex(t * 7);
        int credit = AccountIndex(t * 13 + 5);
        // The replacement is one or two indexes away from the clash, so it can never equal the
        // debit again; 299 wraps to 0.
        if (credit == debit) credit = AccountIndex(credit + 1);
        char amount[32];
        // Row 1234 gives "238.34": 1234 % 997 + 1 and 1234 % 100.
        std::snprintf(amount, sizeof amount, "%lld.%02lld", t % 997 + 1, t % 100);
        const int code = int(t % kCodeCount);
        // Every third row (t % 3 == 2) has no code; the others take code t % 20, with the letter
        // matching the code table.
        const std::string vat =
            t % 3 == 2 ? std::string() : std::string(code % 2 ? "I" : "V") + std::to_string(code);
        AddRow(transactions->GetRows(), {{1010, date},
                                         {1012, "T" + std::to_string(t)},
                                         {1350, AccountCode(debit)},
                                         {1351, AccountCode(credit)},
                                         {1352, amount},
                                         {1111, vat}});
    }
    transactions->MarkKeyIndexDirty();
    return bench;
}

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
};

// Runs the work once and keeps the lower processor and wall figures; the starting 1e300 means the
// first run always counts.
template <class Work> void TimeBest(Timing& best, Work&& work) {
    const double cpu = ThreadMilliseconds();
    const double wall = WallMilliseconds();
    work();
    best.cpu = std::min(best.cpu, ThreadMilliseconds() - cpu);
    best.wall = std::min(best.wall, WallMilliseconds() - wall);
}

struct Figures {
    Timing recheck;
    Timing report;
    Timing byAccount;
    int rows = 0;
};

// Each round rechecks first, because the recheck writes the VAT cells that the report reads. The
// stored option is switched before each builder is made, and the builder's construction falls
// inside the timing.
void Measure(Bench& bench, Figures& out) {
    RiassuntoIva_Parametri& stored = bench.logic->GetProperties().vatReportOptions;
    for (int round = 0; round < kRounds; ++round) {
        TimeBest(out.recheck, [&] { bench.logic->RecheckAll(); });
        stored.flags[RiassuntoIva_Parametri::kTotalsByAccount] = false;
        TimeBest(out.report, [&] {
            RiassuntoIva builder(bench.logic, CStringW());
            builder.Build();
        });
        // Read after the default build, so the printed row count is that of the report without
        // totals by account.
        out.rows = bench.logic->GetVatReport()->GetRowCount();
        stored.flags[RiassuntoIva_Parametri::kTotalsByAccount] = true;
        TimeBest(out.byAccount, [&] {
            RiassuntoIva builder(bench.logic, CStringW());
            builder.Build();
        });
    }
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    // "--once [count]": one recheck and one report, for a profiler.
    if (argc > 1 && std::string(argv[1]) == "--once") {
        // A missing or non-numeric count falls back: atoi gives 0, which is raised to 1.
        const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : kSmall;
        Bench once = MakeFile(count);
        // The recheck is not timed here, only the report that follows it.
        once.logic->RecheckAll();
        Timing time;
        TimeBest(time, [&] {
            RiassuntoIva builder(once.logic, CStringW());
            builder.Build();
        });
        std::printf("report %d transactions: %.1f ms\n", count, time.cpu);
        return 0;
    }
    // One file at a time: the texts of both would share the program's text
    // pool and the second would pay for the first's.
    Figures s, l;
    {
        Bench small = MakeFile(kSmall);
        Measure(small, s);
    }
    {
        Bench large = MakeFile(kLarge);
        Measure(large, l);
    }

    std::printf("VAT/Sales tax report, %d accounts, %d codes, two thirds of the transactions coded\n",
                kAccountCount, kCodeCount);
    std::printf("(best of %d; processor time, wall clock in brackets)\n", kRounds);
    bool ok = true;
    for (const auto& [count, f] : {std::pair<int, const Figures*>{kSmall, &s}, {kLarge, &l}}) {
        std::printf("  %6d transactions: recheck %8.1f ms (%8.1f), report %8.1f ms (%8.1f), "
                    "by account %8.1f ms (%8.1f), %d report rows\n",
                    count, f->recheck.cpu, f->recheck.wall, f->report.cpu, f->report.wall, f->byAccount.cpu,
                    f->byAccount.wall, f->rows);
        // Only processor times are compared; the wall clock is printed for reference. A recheck of
        // 400 ms and a report of 560 ms give 1.40, which passes.
        const double r1 = f->report.cpu / f->recheck.cpu;
        const double r2 = f->byAccount.cpu / f->recheck.cpu;
        std::printf("    report / recheck %.2f, by account / recheck %.2f (limit 1.5)\n", r1, r2);
        ok = ok && r1 <= 1.5 && r2 <= 1.5;
    }
    // A report of 100 ms at 100,000 rows and 230 ms at 200,000 rows gives 2.30, which fails.
    const double linear1 = l.report.cpu / s.report.cpu;
    const double linear2 = l.byAccount.cpu / s.byAccount.cpu;
    std::printf("  ratio 200000/100000: report %.2f, by account %.2f (limit 2.2)\n", linear1, linear2);
    ok = ok && linear1 <= 2.2 && linear2 <= 2.2;
    // The exit code is 0 only if both per-size ratios hold for both sizes and both growth ratios
    // are within 2.2.
    return ok ? 0 : 1;
}
