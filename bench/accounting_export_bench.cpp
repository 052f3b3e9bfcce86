// The accounting text export (command 5020, format 104) of a double-entry
// file with 100,000 and then 200,000 transactions, against the rows-text
// export of the same Transactions table (cells to text, then the safe write,
// as rows_text_bench times it) in the same run. Every tenth description holds
// a tab or a line break, so quoting is part of the work.
// Targets: linear (200,000 at most 2.2x the time of 100,000) and at most 1.5x
// the rows-text export. Figures are the best of nine runs, with MB/s of the
// file written: processor time (steady on a busy machine), then the time on
// the clock, which adds the disk's flush of the safe write.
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
#include "services/MsgMgr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

Bench MakeFile(const std::string& folder, int transactionCount) {
    Bench bench;
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile();
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    bench.document->SetFileName(Utf8ToText(folder + "/accounting_export_bench.qv2"));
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

Timing Best(const std::function<void()>& run) {
    Timing best;
    for (int r = 0; r < kRuns; ++r) {
        const double processor = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        best.clock = std::min(
            best.clock, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        best.processor = std::min(best.processor, ProcessorSeconds() - processor);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    MsgMgr messages;
    SetMsgMgr(&messages);
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    // A second argument changes the base count (twice it for the check).
    const int base = argc > 2 ? std::max(1000, std::atoi(argv[2])) : 100000;
    Timing first[2];
    bool failed = false;
    for (const int count : {base, 2 * base}) {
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
    return failed ? 1 : 0;
}
