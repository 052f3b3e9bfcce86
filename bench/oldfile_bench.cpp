// Opening double-entry files of the older versions at the size of a large
// accounting file. For each version and for 100,000 and 200,000 transactions
// a file is generated, opened with its conversion (read, convert, recheck),
// saved in the current format and that file loaded and rechecked, all in the
// same run. The conversion must be linear (200,000 at most 2.2 times 100,000)
// and take at most 3 times the load and recheck of the converted file.
//
//   oldfile_bench [folder]      best processor time of five runs per measurement
//
// The runs go in rounds: each round converts the files of both sizes, then
// loads and rechecks both current files, so that a busy spell of the
// machine falls on both sizes rather than on one. No run counts the release
// of the document it opened. (One run per measurement, first one size and
// then the other, measured the first size on a heap the earlier versions had
// already grown and the second on a heap that still had to grow.)
//
// Exit code 0 when every limit holds, 1 otherwise.
#include "BenchClock.h"

#include "../tests/support/OldFile202Writer.h"
#include "../tests/support/OldFileWriter.h"

#include "accounting/AccountingKinds.h"
#include "core/CoreGlobals.h"
#include "core/TipoFile.h"
#include "core/Utf8.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentLoader.h"
#include "document/FileKinds.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/TipoFileKovrel.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kAccounts = 200;
constexpr double kLinearLimit = 2.2;
constexpr double kLoadLimit = 3.0;

std::string Number(int n) {
    return std::to_string(n);
}

// An old double-entry file: accounts, then transactions with a date, a
// document number, a description, two accounts and an amount. The column
// numbers are the old ones (10..49 and 50..99), the same for both versions.
void WriteDoubleEntry(OldFileWriter& w, int version, int transactions) {
    auto table = [&](int id, const std::vector<std::pair<int, const char*>>& columns, int rows,
                     const std::function<std::vector<OldFileWriter::Item>(int)>& row) {
        w.Record(1, 1111);
        w.Record(2, 1110);
        w.Record(3, 1, {{1, Number(id)}, {10, "1"}, {11, "1"}, {12, "1"}});
        w.Record(2, 1, {{1, "0"}});
        w.Record(2, 1106);
        w.Record(3, 1, {{1, "1"}});
        w.Record(3, 1104);
        w.Record(4, 1, {{1, "Base"}, {2, "1"}, {3, "1"}});
        for (const auto& [number, name] : columns) {
            w.Record(4, 1105);
            w.Record(5, 1, {{1, name}, {10, Number(number)}, {12, "1"}});
        }
        auto list = [&](int count, int kind) {
            w.Record(2, 1102);
            w.Record(3, 1, {{2, Number(count)}, {3, Number(kind)}});
            for (int i = 0; i < count; ++i) {
                w.Record(3, 1103);
                w.Record(4, 2, row(i));
            }
        };
        // 3.00 gives the second list first.
        if (version == 300) list(0, 2);
        list(rows, 1);
        if (version != 300) list(0, 2);
    };
    w.Record(0, 1102);
    w.Record(1, 1, {{1, "103"}});
    w.Record(1, 1103);
    w.Record(2, 1, {{10, "Bench"}, {20, "2"}});
    table(100, {{10, "Group"}, {11, "Account"}, {12, "Description"}}, kAccounts, [](int i) {
        return std::vector<OldFileWriter::Item>{{11, Number(1000 + i)}, {12, "Account " + Number(i)}};
    });
    table(103,
          {{10, "Date"}, {11, "Doc"}, {12, "Description"}, {50, "Debit"}, {51, "Credit"}, {52, "Amount"}},
          transactions, [](int i) {
              return std::vector<OldFileWriter::Item>{{10, "2024" + std::string(i % 12 < 9 ? "0" : "") +
                                                               Number(i % 12 + 1) + "15"},
                                                      {11, Number(i + 1)},
                                                      {12, "Transaction " + Number(i)},
                                                      {50, Number(1000 + i % kAccounts)},
                                                      {51, Number(1000 + (i + 7) % kAccounts)},
                                                      {52, Number(i % 997 + 1) + ".25"}};
          });
    if (version == 400) {
        table(120, {{10, "Date"}}, 0, [](int) { return std::vector<OldFileWriter::Item>{}; });
        table(150, {{10, "Group"}}, 0, [](int) { return std::vector<OldFileWriter::Item>{}; });
        table(50, {{1010, "Key"}}, 1, [](int) {
            return std::vector<OldFileWriter::Item>{
                {1010, "CARTELLA"}, {1011, "DATIBASECARTELLA"}, {1012, "LangID_current"}, {1020, "0"}};
        });
    }
    w.Record(1, 9999);
}

// The file generators by version (2.02 files have no header and open
// through their import).
struct Generator {
    const char* name;
    int version;
    std::function<bool(const std::string& path, int transactions)> write;
};

std::vector<Generator> Generators() {
    std::vector<Generator> generators;
    for (const int version : {300, 400}) {
        generators.push_back({version == 300 ? "3.00" : "4.00", version, [version](const std::string& path, int n) {
                                  OldFileWriter w(100, 100, version);
                                  WriteDoubleEntry(w, version, n);
                                  return w.WriteTo(path);
                              }});
    }
    generators.push_back({"2.02", 202, [](const std::string& path, int n) {
                              return OldFile202Writer::WriteDoubleEntryFile(path, n);
                          }});
    return generators;
}

// The open road without the list: header, the document of its type, Load.
std::unique_ptr<OrvCartella> Open(const std::string& path) {
    if (IsVersion2File(Utf8ToText(path))) return ImportVersion2File(Utf8ToText(path), nullptr, false);
    TipoFileKovrel file(Utf8ToText(path));
    if (!file.Open(TipoFile::kRead, false)) return nullptr;
    DocumentFileHeader header;
    if (!ReadDocumentFileHeader(file, header)) return nullptr;
    const NewFileDescriptor descriptor(header.group, header.kind, 100);
    auto document = std::make_unique<OrvCartella>(descriptor);
    document->SetAction(CreateFileKindLogic(document.get(), descriptor));
    DocumentLoader loader(&file, document.get());
    const bool loaded = loader.Load();
    if (loader.GetDocument() != document.get()) {
        (void)document.release();
        document.reset(loader.GetDocument());
    }
    if (!loaded) return nullptr;
    return document;
}

bool Save(OrvCartella& document, const std::string& path) {
    TipoFileKovrel file(Utf8ToText(path));
    if (!file.Open(TipoFile::kWriteUpdate, false)) return false;
    DocumentLoader loader(&file, &document);
    const bool saved = loader.Save();
    file.Close();
    return saved;
}

// The processor time of open; the document is released after its time is
// taken (or goes to kept when given). -1 when it fails.
template <class Fn> double Timed(Fn open, std::unique_ptr<OrvCartella>* kept = nullptr) {
    const double start = CpuSeconds();
    std::unique_ptr<OrvCartella> document = open();
    const double seconds = CpuSeconds() - start;
    if (!document) return -1;
    if (kept) *kept = std::move(document);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    MsgMgr messages;
    messages.SetCommandMode(true);
    SetMsgMgr(&messages);
    RegisterAccountingKinds();
    std::string folder = argc > 1 ? argv[1] : "/tmp";
    folder += "/oldfile-bench-" + std::to_string(getpid());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return 2;

    // Each line as soon as it is measured: a run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool ok = true;
    for (const Generator& generator : Generators()) {
        const int sizes[2] = {100000, 200000};
        std::string old[2];
        std::string saved[2];
        for (int i = 0; i < 2; ++i) {
            old[i] = folder + "/old-" + Number(sizes[i]) + ".qv2";
            saved[i] = folder + "/current-" + Number(sizes[i]) + ".qv2";
            if (!generator.write(old[i], sizes[i])) return 2;
        }
        double conversion[2] = {1e9, 1e9};
        double current[2] = {1e9, 1e9};
        for (int run = 0; run < kRuns; ++run) {
            for (int i = 0; i < 2; ++i) {
                std::unique_ptr<OrvCartella> converted;
                const double seconds = Timed([&] { return Open(old[i]); }, run == 0 ? &converted : nullptr);
                // The first conversion of each size gives its current file.
                if (seconds < 0 || (run == 0 && !Save(*converted, saved[i]))) {
                    std::printf("%s: %d transactions: the conversion failed\n", generator.name, sizes[i]);
                    return 2;
                }
                conversion[i] = std::min(conversion[i], seconds);
            }
            for (int i = 0; i < 2; ++i) {
                const double seconds = Timed([&] {
                    std::unique_ptr<OrvCartella> loaded = Open(saved[i]);
                    if (!loaded || !loaded->GetAction()) return std::unique_ptr<OrvCartella>();
                    loaded->GetAction()->RecheckAll();
                    return loaded;
                });
                if (seconds < 0) {
                    std::printf("%s: %d transactions: the converted file does not load\n", generator.name, sizes[i]);
                    return 2;
                }
                current[i] = std::min(current[i], seconds);
            }
        }
        for (int i = 0; i < 2; ++i) {
            const double ratio = conversion[i] / current[i];
            std::printf("%s: %d transactions: conversion %.3f s, load+recheck of the current file %.3f s (%.2fx)\n",
                        generator.name, sizes[i], conversion[i], current[i], ratio);
            if (ratio > kLoadLimit) ok = false;
        }
        const double linear = conversion[1] / conversion[0];
        std::printf("%s: 200,000 / 100,000 = %.2f (limit %.1f)\n", generator.name, linear, kLinearLimit);
        if (linear > kLinearLimit) ok = false;
    }
    std::filesystem::remove_all(folder, error);
    std::printf("%s\n", ok ? "all limits hold" : "a limit is exceeded");
    return ok ? 0 : 1;
}
