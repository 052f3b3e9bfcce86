// The accounting text export (command 5020, format 104) of a double-entry
// file with 100,000 and then 200,000 transactions, against the rows-text
// export of the same Transactions table (cells to text, then the safe write,
// as rows_text_bench times it) in the same run. Every tenth description holds
// a tab or a line break, so quoting is part of the work.
// Targets: linear (200,000 at most 2.2x the time of 100,000) and at most 1.5x
// the rows-text export. Figures are the best of nine runs, with MB/s of the
// file written: processor time (steady on a busy machine), then the time on
// the clock, which adds the disk's flush of the safe write.
//
// Then the whole export of a file with VAT to an Excel workbook (300
// accounts, 100,000 and 200,000 transactions, two thirds with a VAT code)
// with every part: 12 monthly column groups, 4 quarters of the VAT report and
// every account's card. Each part's time is the whole export with it less the
// export of the tables alone, against the recheck of the same file (best of
// five runs, the two sizes timed by turns; "whole" as third argument runs
// this part only; "one INCLUDE" as third and fourth runs one export of the
// base count, for a profiler). Targets:
// linear (200,000 at most 2.2x 100,000), and the peak memory the export adds
// at most half the workbook written (the parts stream).
#include "DoubleEntryBench.h"

#include "accounting/ContDoppia.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/RowsTextExport.h"
#include "export/AccountingTextExport.h"
#include "export/CB_ArchiviaTo.h"
#include "reports/RiassuntoIvaLauncher.h"
#include "services/CmdExecute_param.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int kRuns = 9;

RowRecord TransactionRow(int i) {
    RowRecord row;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "2024%02d%02d", 1 + (i / 28) % 12, 1 + i % 28);
    row.SetCellText(1010, Utf8ToText(buffer));
    row.SetCellText(1011, Utf8ToText(std::to_string(i + 1)));
    const char* description = i % 10 == 0   ? "Invoice\t\"42\""
                              : i % 10 == 5 ? "Rent\r\nMarch"
                                            : "Office supplies";
    row.SetCellText(1012, Utf8ToText(description));
    row.SetCellText(1350, Utf8ToText(std::to_string(1000 + i % 50)));
    row.SetCellText(1351, Utf8ToText(std::to_string(3000 + i % 20)));
    std::snprintf(buffer, sizeof buffer, "%d.%02d", 1 + i * 7 % 10000, i % 100);
    row.SetCellText(1352, Utf8ToText(buffer));
    if (i % 4 == 0) row.SetCellText(1111, CStringW(u"V81"));
    if (i % 8 == 0) row.SetCellText(1020, CStringW(u"P1"));
    return row;
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

// An empty double-entry file with VAT named in the folder.
Bench MakeEmptyFile(const std::string& folder) {
    Bench bench;
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile();
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    bench.document->SetFileName(Utf8ToText(folder + "/accounting_export_bench.qv2"));
    return bench;
}

Bench MakeFile(const std::string& folder, int transactionCount) {
    Bench bench = MakeEmptyFile(folder);
    RigaList rows;
    for (int i = 0; i < transactionCount; ++i)
        rows.Append(TransactionRow(i), true);
    bench.logic->GetTransactions()->ReplaceAllRows(rows);
    return bench;
}

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Timing {
    double processor = 1e9;
    double clock = 1e9;
};

Timing Best(const std::function<void()>& run, int runs = kRuns) {
    Timing best;
    for (int r = 0; r < runs; ++r) {
        const double processor = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        best.clock = std::min(
            best.clock, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        best.processor = std::min(best.processor, ProcessorSeconds() - processor);
    }
    return best;
}

// The whole-file export's file: 300 accounts, 20 VAT codes, the VAT account
// set, transactions spread over 2024.
constexpr int kAccountCount = 300;
constexpr int kVatAccountIndex = 80;
constexpr int kCodeCount = 20;
// The whole export takes seconds: the best of fewer runs.
constexpr int kWholeRuns = 5;

std::string AccountCode(int index) {
    return std::to_string(1000 + index * 10);
}

void AddRow(RigaList& rows, std::initializer_list<std::pair<int, std::string>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        if (!text.empty()) row.SetCellText(column, Utf8ToText(text));
    rows.Append(row, true);
}

Bench MakeVatFile(const std::string& folder, int transactionCount) {
    Bench bench = MakeEmptyFile(folder);
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    bench.logic->GetProperties().vatAccount = Utf8ToText(AccountCode(kVatAccountIndex));
    RigaList accounts;
    for (int i = 0; i < kAccountCount; ++i)
        AddRow(accounts, {{1011, AccountCode(i)},
                          {1012, "Account " + std::to_string(i)},
                          {1013, std::to_string(1 + i * 4 / kAccountCount)}});
    bench.logic->GetAccounts()->ReplaceAllRows(accounts);
    RigaList codes;
    for (int c = 0; c < kCodeCount; ++c)
        AddRow(codes, {{1011, std::string(c % 2 ? "I" : "V") + std::to_string(c)},
                       {1012, "Code " + std::to_string(c)},
                       {1015, c % 2 ? "" : "1"},
                       {1016, std::to_string(2 + c % 4 * 6)}});
    bench.logic->GetVatCodes()->ReplaceAllRows(codes);
    RigaList rows;
    auto account = [](long long value) {
        const int index = int(value % kAccountCount);
        return index == kVatAccountIndex ? index + 1 : index;
    };
    for (long long t = 0; t < transactionCount; ++t) {
        const long long day = t * 336 / transactionCount;
        char date[32];
        std::snprintf(date, sizeof date, "2024%02lld%02lld", 1 + day / 28, 1 + day % 28);
        const int debit = account(t * 7);
        int credit = account(t * 13 + 5);
        if (credit == debit) credit = account(credit + 1);
        char amount[32];
        std::snprintf(amount, sizeof amount, "%lld.%02lld", t % 997 + 1, t % 100);
        const int code = int(t % kCodeCount);
        AddRow(rows, {{1010, date},
                      {1012, "T" + std::to_string(t)},
                      {1350, AccountCode(debit)},
                      {1351, AccountCode(credit)},
                      {1352, amount},
                      {1111, t % 3 == 2 ? std::string() : std::string(code % 2 ? "I" : "V") + std::to_string(code)}});
    }
    bench.logic->GetTransactions()->ReplaceAllRows(rows);
    bench.logic->RebuildKeyIndexes(true);
    return bench;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long long StatusKilobytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size());
    return -1;
}

// The peak of the resident memory starts again from what is resident now.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

bool ExportWorkbook(Bench& bench, const std::string& include, const std::string& path) {
    CmdExecute_param request;
    request.ReadCommandString(Utf8ToText("cmd=export export_include=" + include +
                                         " export_include_ma=1 export_include_mv=3 cmd_p1=" + path));
    CB_ArchiviaTo exporter(bench.document.get(), 3);
    exporter.SetDefaultOptions();
    exporter.ReadCommandParameters(request.values);
    return exporter.Execute(false);
}

bool WholeFileSection(const std::string& folder, int base) {
    RiassuntoIvaLauncher launcher;
    SetVatReportLauncher(&launcher);
    const std::string path = folder + "/accounting_export_bench.excel.xml";
    // The tables alone, then with each part, then with every part.
    const struct {
        const char* name;
        const char* include;
    } kVariants[] = {{"tables", "Hilna"}, {"+ accounts by month", "HIlna"}, {"+ VAT by quarter", "HiLna"},
                     {"+ account cards", "HilNa"}, {"every part", "HILNa"}};
    constexpr int kVariantCount = int(std::size(kVariants));
    // Both sizes are made at the start and timed by turns (the smaller
    // first, then the larger first), so that a slow spell of a shared
    // machine falls on both alike rather than on whichever ran then.
    const int counts[2] = {base, 2 * base};
    Bench files[2] = {MakeVatFile(folder, counts[0]), MakeVatFile(folder, counts[1])};
    bool ok = true;
    auto byTurns = [&](const std::function<void(int)>& run, Timing (&best)[2]) {
        for (int r = 0; r < kWholeRuns; ++r)
            for (int k = 0; k < 2; ++k) {
                const int size = (r % 2 == 0) ? k : 1 - k;
                const Timing t = Best([&] { run(size); }, 1);
                best[size].processor = std::min(best[size].processor, t.processor);
                best[size].clock = std::min(best[size].clock, t.clock);
            }
    };
    Timing recheck[2];
    byTurns([&](int size) { files[size].logic->RecheckAll(); }, recheck);
    Timing seconds[kVariantCount][2];
    for (int v = 0; v < kVariantCount; ++v) {
        byTurns(
            [&](int size) { ok = ExportWorkbook(files[size], kVariants[v].include, path) && ok; }, seconds[v]);
    }
    for (int size = 0; size < 2; ++size) {
        std::printf("whole export to Excel, %d transactions: recheck processor %.3f s", counts[size],
                    recheck[size].processor);
        if (size == 1) std::printf(" (%.2fx %d)", recheck[1].processor / recheck[0].processor, base);
        std::printf("\n");
        for (int v = 0; v < kVariantCount; ++v) {
            const auto part = [&](int k) {
                return v == 0 || v == kVariantCount - 1 ? seconds[v][k].processor
                                                        : seconds[v][k].processor - seconds[0][k].processor;
            };
            std::printf("  %-20s processor %.3f s (part %.3f s, %.2fx the recheck)", kVariants[v].name,
                        seconds[v][size].processor, part(size), part(size) / recheck[size].processor);
            if (size == 1) {
                std::printf("  whole %.2fx %d", seconds[v][1].processor / seconds[v][0].processor, base);
                if (v != 0 && v != kVariantCount - 1) std::printf(", part %.2fx", part(1) / part(0));
            }
            std::printf("   clock %.3f s\n", seconds[v][size].clock);
        }
        // The memory the export adds at its peak, against the workbook's size.
        const long long resident = StatusKilobytes("VmRSS");
        const bool reset = ResetPeakMemory();
        ok = ExportWorkbook(files[size], "HILNa", path) && ok;
        const long long peak = StatusKilobytes("VmHWM");
        const double megabytes = double(std::filesystem::file_size(path)) / 1e6;
        if (reset)
            std::printf("  workbook %.1f MB; extra peak memory %.1f MB (%.2fx the workbook)\n", megabytes,
                        double(peak - resident) / 1e3, double(peak - resident) / 1e3 / megabytes);
        else
            std::printf("  workbook %.1f MB; the peak memory cannot be reset here\n", megabytes);
        std::remove(path.c_str());
    }
    SetVatReportLauncher(nullptr);
    if (!ok) std::printf("  a whole export failed\n");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    MsgMgr messages;
    SetMsgMgr(&messages);
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    // A second argument changes the base count (twice it for the check).
    const int base = argc > 2 ? std::max(1000, std::atoi(argv[2])) : 100000;
    // A third argument "whole" times the whole-file export only.
    const bool wholeOnly = argc > 3 && std::string(argv[3]) == "whole";
    // "one INCLUDE": one whole export of the base count with these include
    // letters, after a recheck (a profiler's run).
    if (argc > 4 && std::string(argv[3]) == "one") {
        RiassuntoIvaLauncher launcher;
        SetVatReportLauncher(&launcher);
        Bench bench = MakeVatFile(folder, base);
        bench.logic->RecheckAll();
        const std::string path = folder + "/accounting_export_bench.excel.xml";
        const double start = ProcessorSeconds();
        const bool written = ExportWorkbook(bench, argv[4], path);
        std::printf("export %s of %d transactions: processor %.3f s%s\n", argv[4], base, ProcessorSeconds() - start,
                    written ? "" : " (failed)");
        std::remove(path.c_str());
        SetVatReportLauncher(nullptr);
        return written ? 0 : 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Timing first[2];
    bool failed = false;
    for (const int count : {base, 2 * base}) {
        if (wholeOnly) break;
        Bench bench = MakeFile(folder, count);
        ODTabDati* transactions = bench.logic->GetTransactions();
        const std::string accountingPath = folder + "/accounting_export_bench.txt";
        const std::string rowsPath = folder + "/accounting_export_bench_rows.txt";
        bool written = true;
        const Timing exported = Best([&] {
            AccountingTextExport writer(bench.logic, Utf8ToText(accountingPath), true);
            written = writer.ExportTransactions() && written;
        });
        DefStrutDatiExport options;
        const std::vector<int> columns =
            GetRowsTextColumns(*transactions, transactions->GetBaseColumns(), false);
        const Timing rowsText = Best([&] {
            CStringW text;
            BuildRowsText(*transactions, options, columns, 0, count - 1, 0, text);
            written = WriteRowsTextFile(*transactions, Utf8ToText(rowsPath), text, true) && written;
        });
        if (!written || messages.GetCount() != 0) {
            std::printf("  a write failed\n");
            failed = true;
        }
        const double megabytes = double(std::filesystem::file_size(accountingPath)) / 1e6;
        const double rowsMegabytes = double(std::filesystem::file_size(rowsPath)) / 1e6;
        std::printf("%d transactions (%.1f MB text, rows text %.1f MB, %zu columns):\n", count, megabytes,
                    rowsMegabytes, columns.size());
        const char* names[2] = {"accounting text", "rows text"};
        const Timing figures[2] = {exported, rowsText};
        const double sizes[2] = {megabytes, rowsMegabytes};
        for (int k = 0; k < 2; ++k) {
            const Timing& t = figures[k];
            std::printf("  %-16s processor %.3f s  %.1f MB/s", names[k], t.processor, sizes[k] / t.processor);
            if (count != base) std::printf(" (%.2fx %d)", t.processor / first[k].processor, base);
            std::printf("   clock %.3f s", t.clock);
            if (count != base) std::printf(" (%.2fx %d)", t.clock / first[k].clock, base);
            std::printf("\n");
            if (count == base) first[k] = t;
        }
        std::printf("  accounting text / rows text: processor %.2fx, clock %.2fx\n",
                    exported.processor / rowsText.processor, exported.clock / rowsText.clock);
        std::remove(accountingPath.c_str());
        std::remove(rowsPath.c_str());
    }
    if (!WholeFileSection(folder, base)) failed = true;
    return failed ? 1 : 0;
}
