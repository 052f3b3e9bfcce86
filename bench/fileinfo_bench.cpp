// Timing of the Accounts section of the file information with the row
// identifiers of Accounts, over 10,000 and 20,000 accounts, and of merging a
// file of 100,000 and 200,000 transactions into an empty one. Twice the size
// must take at most 2.2 times as long. Processor time, best of several rounds.
#include "DoubleEntryBench.h"
#include "BenchClock.h"

#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DerivedTables.h"
#include "document/DocumentHost.h"
#include "document/FileInfoBuilder.h"
#include "document/FileMerge.h"
#include "document/MergeFileDialogs.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kRounds = 3;

// Commits the memorized texts as the window's host does.
class CommittingHost : public DocumentHost {
public:
    bool CommitMemorizedTextTable(OrvCartella& document) override { return ::CommitMemorizedTextTable(document); }
};

// The headers stay the document's own.
class NoHeadersDialogs : public MergeFileDialogs {};

DoubleEntryBenchFile FileWithAccounts(int count) {
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile(100);
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        if (i % 10 == 9) {
            row.SetCellText(1010, Utf8ToText(std::to_string(i)));
        } else {
            row.SetCellText(1011, Utf8ToText(std::to_string(10000 + i)));
            row.SetCellText(1013, Utf8ToText(std::to_string(1 + i % 4)));
            row.SetCellText(1024, Utf8ToText(std::to_string(i % 500) + ".50"));
            row.SetCellText(1025, Utf8ToText(std::to_string(i % 700) + ".25"));
        }
        rows.Append(row, true);
    }
    file.logic->GetAccounts()->ReplaceAllRows(rows);
    return file;
}

DoubleEntryBenchFile FileWithTransactions(int count) {
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile(100);
    file.document->GetUndoHistory().SetMaximum(0);
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        row.SetCellText(1010, Utf8ToText("2024" + std::to_string(10 + i % 3) + std::to_string(10 + i % 18)));
        row.SetCellText(1011, Utf8ToText(std::to_string(i + 1)));
        row.SetCellText(1350, Utf8ToText(std::to_string(1000 + i % 30 * 10)));
        row.SetCellText(1351, Utf8ToText(std::to_string(3000 + i % 20 * 10)));
        row.SetCellText(1352, Utf8ToText(std::to_string(1 + i % 997) + ".10"));
        rows.Append(row, true);
    }
    file.logic->GetTransactions()->ReplaceAllRows(rows);
    return file;
}

double TimeFileInfo(int accounts) {
    double best = 1e9;
    double bestInfo = 1e9;
    double bestIds = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        DoubleEntryBenchFile file = FileWithAccounts(accounts);
        const double start = CpuSeconds();
        FileInfoBuilder info(file.document.get());
        file.logic->AddAccountFileInfo(info, file.logic->GetAccounts());
        const double middle = CpuSeconds();
        file.logic->GetAccounts()->FillRowIdentifiers(Utf8ToText("Accounts"));
        const double end = CpuSeconds();
        best = std::min(best, end - start);
        bestInfo = std::min(bestInfo, middle - start);
        bestIds = std::min(bestIds, end - middle);
    }
    // The two parts, so that a figure out of line shows where it comes from.
    std::printf("  %d accounts: file information %.3f s, identifiers %.3f s\n", accounts, bestInfo, bestIds);
    return best;
}

double TimeMerge(int transactions) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        DoubleEntryBenchFile other = FileWithTransactions(transactions);
        DoubleEntryBenchFile target = MakeDoubleEntryBenchFile(100);
        target.document->GetUndoHistory().SetMaximum(0);
        NoHeadersDialogs dialogs;
        const double start = CpuSeconds();
        if (!MergeDocumentFrom(*target.document, *other.document, dialogs)) {
            std::fprintf(stderr, "fileinfo_bench: the merge of %d rows failed\n", transactions);
            std::exit(1);
        }
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

bool ShowRatio(const char* what, int small, double smallTime, int large, double largeTime) {
    const double ratio = largeTime / std::max(smallTime, 1e-9);
    std::printf("%s: %d in %.3f s, %d in %.3f s, ratio %.2f (at most 2.2)\n", what, small, smallTime, large,
                largeTime, ratio);
    return ratio <= 2.2;
}

} // namespace

// "info" as the argument times the file information alone.
int main(int argc, char** argv) {
    InitCoreGlobals(); // as the program does at start
    const bool infoOnly = argc > 1 && std::string(argv[1]) == "info";
    CommittingHost host;
    DocumentHost* previous = SetDocumentHost(&host);
    // An untimed round of the larger size first: the first rows made pay for
    // fresh memory pages, which would be charged to whichever size ran first.
    TimeFileInfo(20000);
    // The smaller size first, each on its own line: the order of arguments is unspecified.
    const double infoSmall = TimeFileInfo(10000);
    const double infoLarge = TimeFileInfo(20000);
    const bool infoOk = ShowRatio("file information + identifiers", 10000, infoSmall, 20000, infoLarge);
    bool mergeOk = true;
    if (!infoOnly) {
        const double mergeSmall = TimeMerge(100000);
        const double mergeLarge = TimeMerge(200000);
        mergeOk = ShowRatio("merge", 100000, mergeSmall, 200000, mergeLarge);
    }
    SetDocumentHost(previous);
    return infoOk && mergeOk ? 0 : 1;
}
