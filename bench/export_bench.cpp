// Exporting a large table: 100,000 rows of 20 columns (and 200,000 for the
// linearity check) written as the program's XML, an Excel 2003 XML workbook
// (whole file, and one table with cell names) and an XHTML page, against
// saving the same document as .qv2. Targets: 200,000 rows take at most 2.2x
// the time of 100,000; each export at most 8x the .qv2 save; the extra peak
// memory of an export at most 3x the file it writes.
//
//   export_bench [folder]                         timings (best of 3) and the
//                                                 memory check per format
//   export_bench --export-only <format> <rows> <path>
//                                                 one export in a fresh process;
//                                                 prints the memory it took
//   export_bench --repeat <format> <rows> <path>  the document built once, then
//                                                 exported ten times (for a profiler)
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentLoader.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/TipoFileKovrel.h"
#include "export/ArchiviaToNormale.h"
#include "export/ArchiviaToSingolaTabella.h"
#include "services/MsgMgr.h"
#include "services/NamedValues.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, handed unchanged to each child started with posix_spawn for the memory
// check.
extern char** environ;

namespace {

// Columns are numbered from kFirstColumn, so the 20 columns are 1001 to 1020; kTableId names the
// one table both when it is built and when GetTable looks it up.
constexpr int kColumns = 20;
constexpr int kTableId = 100;
constexpr int kFirstColumn = 1001;
constexpr int kRuns = 3;

// The document needs an action object; this one adds nothing to OrvAction.
class BenchLogic : public OrvAction {
public:
    BenchLogic(OrvCartella* document, const NewFileDescriptor& descriptor)
        : OrvAction(document, &descriptor) {}
};

// Dates, amounts, texts and numbers, most cells filled.
std::unique_ptr<OrvCartella> MakeDocument(int rowCount, const std::string& path) {
    const NewFileDescriptor descriptor(990, 100, 100);
    // The descriptor's fileType is copied into the base data as well, and the action is given the
    // raw document pointer while the document takes ownership of it.
    auto document = std::make_unique<OrvCartella>(descriptor);
    document->GetBaseData().fileType = descriptor.fileType;
    document->SetAction(std::make_unique<BenchLogic>(document.get(), descriptor));
    document->EnsureParameterTable();
    // The document's file name is the .qv2 path that the timing run also saves to.
    document->SetFileName(Utf8ToText(path));
    auto table = std::make_unique<ODTabDati>(document.get(), kTableId);
    table->SetName(Utf8ToText("Transactions"));
    table->SetXmlName(Utf8ToText("Transactions"));
    table->SetSaveRows(true);
    table->SetSaveStructure(true);
    table->SetDisplayOrder(1);
    ColonnaList view;
    view.SetViewNumber(1);
    for (int c = 0; c < kColumns; ++c) {
        // Column 0 is a date, columns 5 and 7 are amounts with two decimals, and every other
        // column is text.
        FieldTypeInfo type(c == 0               ? FieldTypeInfo::kDate
                           : (c == 5 || c == 7) ? FieldTypeInfo::kAmount
                                                : FieldTypeInfo::kString);
        if (type.Type == FieldTypeInfo::kAmount) type.Decimals = 2;
        ColumnRecord record(Utf8ToText("Column" + std::to_string(c + 1)), kFirstColumn + c, type, 100);
        record.ID = Utf8ToText("Column" + std::to_string(c + 1));
        view.InsertColumn(record, -1);
    }
    table->GetViews().SetView(view);
    // The key column 1002 holds 10000 + i, so each row's key text is different.
    table->SetKeyColumn(kFirstColumn + 1);
    // A fixed seed gives the same amounts on every run, and the first 100,000 rows of the
    // 200,000-row document match the 100,000-row document cell for cell.
    std::mt19937 random(4711);
    // Amounts are drawn in hundredths and written as units.cents: 123456 becomes "1234.56".
    std::uniform_int_distribution<int> cents(1, 2000000);
    const char* words[] = {"Office supplies for the branch", "Rent of the warehouse, March",
                           "Invoice 2026-0042 Meyer & Sons", "Bank charges"};
    char buffer[96];
    RigaList& rows = table->GetRows();
    for (int i = 0; i < rowCount; ++i) {
        RowRecord row;
        auto set = [&](int column, const char* text) {
            row.SetCellText(kFirstColumn + column, Utf8ToText(text));
        };
        // Month is i % 12 + 1 and day is i % 28 + 1, so the day never goes past 28. For i = 13 the
        // fields are 02 and 14.
        std::snprintf(buffer, sizeof buffer, "2026%02d%02d", i % 12 + 1, i % 28 + 1);
        set(0, buffer);
        std::snprintf(buffer, sizeof buffer, "%d", 10000 + i);
        set(1, buffer);
        set(2, words[i % 4]);
        // One draw per row feeds both amount columns, so columns 5 and 7 hold the same text.
        const int amount = cents(random);
        std::snprintf(buffer, sizeof buffer, "%d.%02d", amount / 100, amount % 100);
        set(5, buffer);
        set(7, buffer);
        // These 15 columns plus columns 0, 1, 2, 5 and 7 make all 20, so every cell of every row
        // gets a value. For c = 3 and i = 100 the text is "V3-3".
        for (int c : {3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
            std::snprintf(buffer, sizeof buffer, "V%d-%d", c, i % 97);
            set(c, buffer);
        }
        // Row keys run from 1 to rowCount.
        row.SetRowKey(i + 1);
        rows.Append(row, true);
    }
    document->AddUnit(std::move(table));
    // The document is prepared for saving once, here, before any caller saves or exports it.
    document->PrepareForSave();
    return document;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Returns -1 when stat fails, and the sizes printed from it are then negative.
long FileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// Close is called even when Save fails, and the result is true only when both succeed.
bool SaveQv2(OrvCartella& document, const std::string& path) {
    TipoFileKovrel file(Utf8ToText(path));
    if (!file.Open(TipoFile::kWriteUpdate, false)) return false;
    DocumentLoader loader(&file, &document);
    const bool saved = loader.Save();
    return file.Close() && saved;
}

// "xml", "excel", "html" for the whole file; "excel1" for the one-table
// workbook with cell names.
bool Export(OrvCartella& document, const std::string& format, const std::string& path) {
    // cmd_p1 carries the output path. The same request is built for every format.
    NamedValues request;
    request.Set(CStringW(u"cmd_p1"), Utf8ToText(path));
    request.Set(CStringW(u"export_include"), CStringW(u"ab"));
    if (format == "excel1") {
        // "excel1" goes through the single-table exporter on table kTableId. That exporter reads
        // the request without first setting default options.
        ArchiviaToSingolaTabella exporter(static_cast<ODTabDati*>(document.GetTable(kTableId)), 3);
        exporter.ReadCommandParameters(request);
        return exporter.Execute(false);
    }
    // For every other name, ExportTypeFromName picks the type. The defaults are set before the
    // request is read, so the request's values are applied after them.
    ArchiviaToNormale exporter(&document, ExportTypeFromName(Utf8ToText(format)));
    exporter.SetDefaultOptions();
    exporter.ReadCommandParameters(request);
    return exporter.Execute(false);
}

// The second field of /proc/self/statm is the resident size in pages. Multiplying by page size /
// 1024 gives KiB, for example ×4 with 4096-byte pages. If the file cannot be read, the result is
// 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int ExportOnly(const std::string& format, int rows, const std::string& path) {
    // The ".qv2" name only sets the document's file name; nothing is saved in this process.
    auto document = MakeDocument(rows, path + ".qv2");
    // The peak so far (building the document) is forgotten: the peak below is the export's.
    std::ofstream("/proc/self/clear_refs") << "5";
    // Read after the reset, so it matches the reset peak and the subtraction below leaves only
    // what the export added.
    const long before = ResidentKiB();
    if (!Export(*document, format, path)) {
        std::printf("export failed\n");
        return 1;
    }
    long peak = 0;
    std::ifstream status("/proc/self/status");
    // VmHWM is given in kB. Parsing starts just past the six characters "VmHWM:", and atol skips
    // the spaces and stops at " kB". If the line is missing, peak stays 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
    const double fileMiB = double(FileSize(path)) / (1 << 20);
    const double peakMiB = double(peak - before) / 1024;
    std::printf("memory %-6s: file %.1f MiB, extra peak %.1f MiB (%.2fx the file)\n", format.c_str(), fileMiB,
                peakMiB, peakMiB / fileMiB);
    return 0;
}

// Takes the shortest of kRuns runs and returns -1 as soon as one run fails. Callers print that -1
// as a time.
double Best(const std::function<bool()>& run) {
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!run()) return -1;
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    // The globals and the message manager are set up before any document is built, and messages
    // lives until main returns.
    InitCoreGlobals();
    MsgMgr messages;
    SetMsgMgr(&messages);
    if (argc == 5 && std::strcmp(argv[1], "--export-only") == 0)
        return ExportOnly(argv[2], std::atoi(argv[3]), argv[4]);
    // Builds the document once and exports it ten times to the same path, overwriting the file
    // each time.
    if (argc == 5 && std::strcmp(argv[1], "--repeat") == 0) {
        auto document = MakeDocument(std::atoi(argv[3]), std::string(argv[4]) + ".qv2");
        for (int i = 0; i < 10; ++i)
            if (!Export(*document, argv[2], argv[4])) return 1;
        return 0;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const char* formats[] = {"xml", "excel", "excel1", "html"};
    // The 100,000-row pass fills at100k, and the 200,000-row pass divides by it. This only works
    // because 100000 comes first in the list below.
    double at100k[4] = {};
    for (const int rows : {100000, 200000}) {
        const std::string base = folder + "/export_bench_" + std::to_string(rows);
        // A new document is built for each size and freed when the iteration ends.
        auto document = MakeDocument(rows, base + ".qv2");
        const double save = Best([&] { return SaveQv2(*document, base + ".qv2"); });
        std::printf("%d rows: save .qv2 %.3f s (%.1f MiB)\n", rows, save,
                    double(FileSize(base + ".qv2")) / (1 << 20));
        // The row identifiers every XML and Excel export gives and takes back.
        ODTabDati* table = static_cast<ODTabDati*>(document->GetTable(kTableId));
        // Filling and clearing the identifiers are timed together as one run.
        const double identifiers = Best([&] {
            table->FillRowIdentifiers(CStringW(u"Transactions"));
            return table->ClearRowIdentifiers();
        });
        std::printf("  row identifiers given and removed: %.3f s\n", identifiers);
        for (int f = 0; f < 4; ++f) {
            const std::string path = base + "." + formats[f];
            // Each export is run kRuns times to the same path, and the file is measured and
            // removed only after the last run.
            const double seconds = Best([&] { return Export(*document, formats[f], path); });
            std::printf("  %-6s %.3f s (%.1f MiB), %.2fx the save", formats[f], seconds,
                        double(FileSize(path)) / (1 << 20), seconds / save);
            if (rows == 100000)
                at100k[f] = seconds;
            else
                std::printf(", %.2fx the time of 100,000 rows", seconds / at100k[f]);
            std::printf("\n");
            std::remove(path.c_str());
        }
        std::remove((base + ".qv2").c_str());
    }
    // Each format's memory is measured in a child started as --export-only with 100,000 rows. The
    // child prints its own line. A failed spawn and the child's exit status are both ignored here.
    for (const char* format : formats) {
        const std::string path = folder + "/export_bench_memory." + format;
        // posix_spawn takes non-const char pointers, so the fixed arguments are writable arrays
        // and the format and path are const_cast.
        char rows[] = "100000";
        char only[] = "--export-only";
        char* args[] = {argv[0], only, const_cast<char*>(format), rows, const_cast<char*>(path.c_str()),
                        nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        // Removes the export the child wrote. The child's ".qv2" name was never written.
        std::remove(path.c_str());
    }
    return 0;
}
