// Saving and loading a document file at the size of a large accounting file:
// one table of 100,000 transaction-like rows of 20 columns. Save and load must
// each run at 100 MB/s of file size or more, and the loaded document may take
// at most three times the file size in memory.
//
//   file_bench [folder]            build, save and load (best of 3), then the
//                                  memory check in a fresh process
//   file_bench --load-only <path>  one load; prints the memory the load took
//   file_bench --save-only <path>  writes the file and keeps it (for checks by
//                                  hand, e.g. /usr/bin/time -v ... --load-only)
//
// Memory is the peak resident size (getrusage) less the resident size before
// the load, in a process that did nothing else.
#include "services/MsgMgr.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentLoader.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/TipoFileKovrel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment passed unchanged to the child that runs the memory check.
extern char** environ;

namespace {

// kRows is used both to build the table and to check the row count after each load.
constexpr int kRows = 100000;
constexpr int kColumns = 20;
constexpr int kTableId = 100;
constexpr int kFirstColumn = 1001;
constexpr int kRuns = 3;
// kGroup and kKind go into the descriptor for both the built and the loaded document, so both have
// the same kind.
constexpr int kGroup = 990;
constexpr int kKind = 100;

// A logic that accepts the loaded document when its table is there.
class BenchLogic : public OrvAction {
public:
    BenchLogic(OrvCartella* document, const NewFileDescriptor& descriptor)
        : OrvAction(document, &descriptor) {}
    bool BindTables() override { return GetDocument()->GetTable(kTableId) != nullptr; }
};

// MakeDocument and Load both use NewDocument, so the saved and the loaded document start from the
// same descriptor and the same BenchLogic.
std::unique_ptr<OrvCartella> NewDocument() {
    const NewFileDescriptor descriptor(kGroup, kKind, 100);
    auto document = std::make_unique<OrvCartella>(descriptor);
    document->GetBaseData().fileType = descriptor.fileType;
    document->SetAction(std::make_unique<BenchLogic>(document.get(), descriptor));
    return document;
}

// Date, document number, description, accounts, amounts, VAT code and amount,
// cost centres, currency, quantity, notes: 20 columns, most of them filled.
std::unique_ptr<OrvCartella> MakeDocument() {
    auto document = NewDocument();
    // Only the built document gets its parameter table here; a loaded document gets its tables
    // from the file.
    document->EnsureParameterTable();
    auto table = std::make_unique<ODTabDati>(document.get(), kTableId);
    table->SetName(Utf8ToText("Transactions"));
    table->SetSaveRows(true);
    table->SetSaveStructure(true);
    table->SetShown(true);
    ColonnaList view;
    view.SetViewNumber(1);
    // Unlike the export benchmark, all 20 columns here are text.
    for (int c = 0; c < kColumns; ++c)
        view.InsertColumn(ColumnRecord(Utf8ToText("Column" + std::to_string(c + 1)), kFirstColumn + c,
                                       FieldTypeInfo(FieldTypeInfo::kString), 100),
                          -1);
    table->GetViews().SetView(view);
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> cents(1, 2000000);
    // pick draws an index from 0 to 5 for the six-entry words and accounts arrays. Its draws are
    // interleaved with cents, so with the fixed seed the order of calls decides every value.
    std::uniform_int_distribution<int> pick(0, 5);
    const char* words[] = {"Office supplies for the branch",
                           "Rent of the warehouse, March",
                           "Invoice 2026-0042 Meyer & Sons",
                           "Bank charges",
                           "Salary advance",
                           "Travel expenses"};
    const char* accounts[] = {"1000", "1020", "3000", "4000", "6500", "2200"};
    char buffer[96];
    RigaList& rows = table->GetRows();
    for (int i = 0; i < kRows; ++i) {
        RowRecord row;
        auto set = [&](int column, const char* text) {
            row.SetCellText(kFirstColumn + column, Utf8ToText(text));
        };
        std::snprintf(buffer, sizeof buffer, "2026%02d%02d", i % 12 + 1, i % 28 + 1);
        set(0, buffer);
        std::snprintf(buffer, sizeof buffer, "%d", 10000 + i);
        set(1, buffer);
        set(2, words[pick(random)]);
        set(3, accounts[pick(random)]);
        set(4, accounts[pick(random)]);
        const int amount = cents(random);
        std::snprintf(buffer, sizeof buffer, "%d.%02d", amount / 100, amount % 100);
        set(5, buffer);
        set(6, "V81");
        // Eight percent of the amount, cut down to whole hundredths. For amount 123456, 987648 /
        // 10000 = 98 and 987648 / 100 % 100 = 76, giving "98.76". The largest amount times 8 is
        // 16,000,000, which fits in an int.
        std::snprintf(buffer, sizeof buffer, "%d.%02d", amount * 8 / 10000, amount * 8 / 100 % 100);
        set(7, buffer);
        std::snprintf(buffer, sizeof buffer, "CC%d", i % 40);
        set(8, buffer);
        set(9, "CHF");
        // Column 10 repeats the amount text of column 5.
        std::snprintf(buffer, sizeof buffer, "%d.%02d", amount / 100, amount % 100);
        set(10, buffer);
        set(11, "1.0000");
        std::snprintf(buffer, sizeof buffer, "%d", i % 7 + 1);
        set(12, buffer);
        set(13, i % 3 ? "" : "checked");
        // i * 7 is padded to eight digits: i = 3 gives "REF-00000021". The largest, 699993, still
        // fits.
        std::snprintf(buffer, sizeof buffer, "REF-%08d", i * 7);
        set(14, buffer);
        set(15, "2026");
        std::snprintf(buffer, sizeof buffer, "Segment %d", i % 9);
        set(16, buffer);
        set(17, i % 5 ? "0" : "1");
        std::snprintf(buffer, sizeof buffer, "%d", i);
        set(18, buffer);
        set(19, "Posted");
        rows.Append(row, true);
    }
    document->AddUnit(std::move(table));
    document->PrepareForSave();
    return document;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

long FileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

bool Save(OrvCartella& document, const std::string& path) {
    // Each byte of the path becomes one 16-bit unit of the file name.
    TipoFileKovrel file(CStringW(std::u16string(path.begin(), path.end()).c_str()));
    if (!file.Open(TipoFile::kWriteUpdate, false)) return false;
    DocumentLoader loader(&file, &document);
    const bool saved = loader.Save();
    return file.Close() && saved;
}

std::unique_ptr<OrvCartella> Load(const std::string& path) {
    TipoFileKovrel file(CStringW(std::u16string(path.begin(), path.end()).c_str()));
    DocumentFileHeader header;
    // The header is read before any document is built. If the open or the header read fails, the
    // result is nullptr.
    if (!file.Open(TipoFile::kRead, false) || !ReadDocumentFileHeader(file, header)) return nullptr;
    auto document = NewDocument();
    DocumentLoader loader(&file, document.get());
    // If the load fails, the partly loaded document is dropped and nullptr is returned.
    if (!loader.Load()) return nullptr;
    return document;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The resident size is read before the load, because ru_maxrss also counts everything the process
// used before the load started.
int LoadOnly(const std::string& path) {
    const long before = ResidentKiB();
    auto document = Load(path);
    if (!document) {
        std::printf("load failed\n");
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Read while the loaded document is still alive, so held memory is what the document keeps
    // after the load has finished.
    const long after = ResidentKiB();
    const double fileMiB = double(FileSize(path)) / (1 << 20);
    // On Linux ru_maxrss is in KiB, the same unit as ResidentKiB, so the difference divided by
    // 1024 is MiB.
    const double peakMiB = double(usage.ru_maxrss - before) / 1024;
    const double heldMiB = double(after - before) / 1024;
    std::printf(
        "memory: file %.1f MiB, peak during load %.1f MiB (%.2fx), held after load %.1f MiB (%.2fx)\n",
        fileMiB, peakMiB, peakMiB / fileMiB, heldMiB, heldMiB / fileMiB);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    MsgMgr messages;
    SetMsgMgr(&messages);
    if (argc == 3 && std::strcmp(argv[1], "--load-only") == 0) return LoadOnly(argv[2]);
    // Builds the document and saves it, and leaves the file in place for later checks.
    if (argc == 3 && std::strcmp(argv[1], "--save-only") == 0) return Save(*MakeDocument(), argv[2]) ? 0 : 1;

    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string path = folder + "/file_bench.qv2";
    auto document = MakeDocument();
    double bestSave = 1e9;
    // Each run saves the same document over the same path, and any failed save ends the program
    // with 1.
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!Save(*document, path)) {
            std::printf("save failed\n");
            return 1;
        }
        bestSave = std::min(bestSave, Seconds(std::chrono::steady_clock::now() - start));
    }
    // Size in decimal megabytes, to match the MB/s targets; the memory line uses MiB.
    const double mb = double(FileSize(path)) / 1e6;
    // Frees the built document before the load runs, so its memory is not still held during the
    // load timings.
    document.reset();
    double bestLoad = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto loaded = Load(path);
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        // A load only counts if table kTableId comes back with exactly kRows rows.
        if (!loaded || loaded->GetTable(kTableId)->GetRowCount() != kRows) {
            std::printf("load failed\n");
            return 1;
        }
        bestLoad = std::min(bestLoad, seconds);
    }
    std::printf("file: %d rows x %d columns, %.1f MB\n", kRows, kColumns, mb);
    std::printf("save: %.0f ms, %.0f MB/s (target 100)\n", bestSave * 1000, mb / bestSave);
    std::printf("load: %.0f ms, %.0f MB/s (target 100)\n", bestLoad * 1000, mb / bestLoad);
    // Flushed so this output appears before the child's line when both write to the same piped
    // stdout.
    std::fflush(stdout);

    // The memory check in a process that holds nothing else.
    pid_t child = 0;
    char loadOnly[] = "--load-only";
    char* childArgs[] = {argv[0], loadOnly, const_cast<char*>(path.c_str()), nullptr};
    int status = 1;
    // /proc/self/exe starts this same program whatever argv[0] holds.
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, childArgs, environ) == 0)
        waitpid(child, &status, 0);
    // Removes the file only after the child has finished reading it.
    std::remove(path.c_str());
    return status == 0 ? 0 : 1;
}
