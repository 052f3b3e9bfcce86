// Timing of the imports from other program files and through a filter, into
// a double-entry file with 40 accounts. Processor time, best of three runs:
// - a cash book of 100,000 and 200,000 movements, every movement and monthly
//   totals, and as many transactions of another double-entry file: 200,000 at
//   most 2.2 times 100,000;
// - wall time: a filter that exits at once, run through its definition, at
//   most 2 times starting and reaping the same script directly.
#include "CpuTiming.h"
#include "ImportBenchEnvironment.h"

#include "../tests/accounting/RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/ProgramFolderLookup.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/WindowList.h"
#include "import/CashBookImporter.h"
#include "import/ImportFilterDefinition.h"
#include "import/TransactionsImporter.h"
#include "platform/Shell.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "document/DocumentHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Accounts are numbered from 3000 up to 3039.
constexpr int kAccounts = 40;
constexpr int kRuns = 3;

// The document owns the logic, and logic is only a pointer into it. The window lives as long as
// the File.
struct File {
    std::unique_ptr<OrvCartella> document;
    ContBase* logic = nullptr;
    std::unique_ptr<RecordingWindow> window;
};

std::string Account(int i) {
    return std::to_string(3000 + i);
}

std::string Date(int i) {
    char date[16];
    // Month is 1 + (i / 28) % 12 and day is 1 + i % 28. For i = 30 the month field is 02 and the
    // day field is 03.
    std::snprintf(date, sizeof date, "2024%02d%02d", 1 + (i / 28) % 12, 1 + i % 28);
    return date;
}

// NewBenchDocument sets logic to the new document's logic. For group 130, the cash book, the 40
// rows go into the categories table and no 1020 row is added.
template <class Logic>
File MakeFile(OneWindowList& windows, int group) {
    File file;
    Logic* logic = nullptr;
    file.document = NewBenchDocument(group, logic);
    file.logic = logic;
    ODTabDati* accounts = group == 130 ? file.logic->GetCategories() : file.logic->GetAccounts();
    RigaList rows;
    for (int i = 0; i < kAccounts; ++i) {
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(Account(i)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        rows.Append(row, true);
    }
    // Only double-entry files get account 1020, which is the destination account the cash-book
    // import uses.
    if (group != 130) {
        RowRecord cash;
        cash.SetCellText(1011, u"1020");
        rows.Append(cash, true);
    }
    // Replaces any existing rows of the accounts or categories table and empties the transactions,
    // so each file starts with only the 40 accounts.
    accounts->ReplaceAllRows(rows);
    file.logic->GetTransactions()->ReplaceAllRows(RigaList());
    file.window = std::make_unique<RecordingWindow>(file.document.get());
    // windows.window is overwritten by each new file, so it always points to the window of the
    // file made last.
    windows.window = file.window.get();
    file.document->SetActiveWindow(file.window.get());
    return file;
}

void FillCashBook(File& file, int count) {
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        row.SetCellText(1010, Utf8ToText(Date(i)));
        row.SetCellText(1012, Utf8ToText("Row " + std::to_string(i)));
        row.SetCellText(1350, Utf8ToText(Account(i % kAccounts)));
        // The amount goes into column 1351 on two rows of every three and into 1352 on every
        // third. 10 + i % 90 always gives two digits: for i = 5 the text is "6.15".
        row.SetCellText(i % 3 ? 1351 : 1352, Utf8ToText(std::to_string(1 + i % 97) + "." + std::to_string(10 + i % 90)));
        rows.Append(row, true);
    }
    file.logic->GetTransactions()->ReplaceAllRows(rows);
    // Unlike FillDoubleEntry, the cash book is rechecked after its rows are replaced.
    file.logic->RecheckAll();
}

void FillDoubleEntry(File& file, int count) {
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        row.SetCellText(1010, Utf8ToText(Date(i)));
        row.SetCellText(1011, Utf8ToText(std::to_string(i)));
        row.SetCellText(1012, Utf8ToText("Row " + std::to_string(i)));
        row.SetCellText(1350, Utf8ToText(Account(i % kAccounts)));
        // The second account is offset by 7: for i = 35 the accounts are 3035 and 3002.
        row.SetCellText(1351, Utf8ToText(Account((i + 7) % kAccounts)));
        row.SetCellText(1352, Utf8ToText(std::to_string(1 + i % 97) + "." + std::to_string(10 + i % 90)));
        rows.Append(row, true);
    }
    file.logic->GetTransactions()->ReplaceAllRows(rows);
}

// Fields start very high so that the first std::min always replaces them.
struct Figures {
    double all = 1e18;
    double monthly = 1e18;
    double doubleEntry = 1e18;
};

// Each call builds the source files anew, and each import writes into a fresh target, so imported
// rows never pile up from one run to the next.
void Measure(OneWindowList& windows, int rows, Figures& best) {
    File cash = MakeFile<ContCassa>(windows, 130);
    FillCashBook(cash, rows);
    File other = MakeFile<ContDoppia>(windows, 100);
    FillDoubleEntry(other, rows);
    for (int months : {0, 1}) {
        File target = MakeFile<ContDoppia>(windows, 100);
        CashBookImporter importer(*target.logic, CStringW());
        importer.SetSource(cash.logic->AsContCassa());
        // Months 0 imports every movement and 1 imports monthly totals. Only the every-movement
        // import must bring in at least rows rows; the monthly import only needs to bring in
        // something.
        importer.GetParams().periodMonths = months;
        importer.GetParams().destinationAccount = u"1020";
        const double ms = Time([&] { importer.Run(); });
        double& slot = months ? best.monthly : best.all;
        slot = std::min(slot, ms);
        const int count = target.logic->GetTransactions()->GetRowCount();
        if ((months == 0 && count < rows) || count == 0) std::printf("  cash book: only %d rows came in\n", count);
    }
    File target = MakeFile<ContDoppia>(windows, 100);
    TransactionsImporter importer(*target.logic, CStringW(), false);
    best.doubleEntry =
        std::min(best.doubleEntry, Time([&] { importer.ImportFromDoubleEntryFile(false, other.document.get()); }));
    if (target.logic->GetTransactions()->GetRowCount() < rows)
        std::printf("  double entry: only %d rows came in\n", target.logic->GetTransactions()->GetRowCount());
}

// Elapsed real time, so the time spent waiting for the child script is counted.
double WallMilliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A filter that answers at once: through its definition, and the same script
// started and reaped directly. Best of 50 each.
void MeasureFilter(const std::string& folder) {
    const std::string tools = folder + "/ExternalTools";
    const std::string temp = folder + "/temp";
    // The mkdir results are ignored, so folders left from an earlier run are reused.
    mkdir(tools.c_str(), 0700);
    mkdir(temp.c_str(), 0700);
    const std::string script = tools + "/quick.sh";
    // The script writes one line, "Date", to the file named by its second argument.
    std::ofstream(script) << "#!/bin/sh\nprintf 'Date\\n' > \"$2\"\n";
    chmod(script.c_str(), 0700);
    std::ofstream(tools + "/quick.ini") << "fileexecute=quick.sh\nwaitmaxsecond=60\n";
    // The lambda captures tools and temp by reference, so the lookup must be reset at the end of
    // this function, before those locals are gone.
    SetProgramFolderLookup([&](int kind) {
        if (kind == kProgramFolderKindExternalTools) return Utf8ToText(tools + "/");
        if (kind == kProgramFolderKindTemp) return Utf8ToText(temp + "/");
        return CStringW();
    });
    CurrentProgramSettings().AllowThirdPartiesExternalTools = true;
    const std::string output = temp + "/out.txt";
    double throughFilter = 1e18, direct = 1e18;
    int failures = 0;
    for (int i = 0; i < 50; ++i) {
        // A fresh definition is made each time, and ReadFile is inside the timed part, so reading
        // the definition counts in the filter time.
        ImportFilterDefinition filter;
        throughFilter = std::min(throughFilter, WallMilliseconds([&] {
                                     filter.ReadFile(Utf8ToText(tools + "/quick.ini"));
                                     filter.outputPath = Utf8ToText(output);
                                     if (filter.Run(nullptr) != ImportFilterDefinition::kOk) ++failures;
                                 }));
        direct = std::min(direct, WallMilliseconds([&] {
                              // With the script as the first element, $1 is "" and $2 is output,
                              // the same file the filter run writes to.
                              Shell::StartProgram({script, "", output, "enu", "", "", tools + "/quick.ini"}, 60000);
                          }));
    }
    if (failures) std::printf("  filter: %d runs failed\n", failures);
    std::printf("filter that exits at once: %.2f ms through its definition, %.2f ms directly, ratio %.2f (at most 2)\n",
                throughFilter, direct, throughFilter / direct);
    SetProgramFolderLookup(ProgramFolderLookup());
}

} // namespace

int main() {
    // If the environment has no folder, the benchmark stops with 1.
    ImportBenchEnvironment environment("orv-file-import-bench");
    if (environment.folder.empty()) return 1;
    OneWindowList& windows = environment.windows;

    Figures small, large;
    // Each run measures 100,000 rows and then 200,000, so a change of load on the machine affects
    // both sizes. The messages collected are cleared after each run.
    for (int run = 0; run < kRuns; ++run) {
        Measure(windows, 100000, small);
        Measure(windows, 200000, large);
        environment.messages.Clear(true);
    }
    const auto line = [](const char* what, double a, double b) {
        // The ratio is the 200,000-row time divided by the 100,000-row time.
        std::printf("%-44s %9.0f ms %9.0f ms  ratio %.2f (at most 2.2)\n", what, a, b, b / a);
    };
    std::printf("%-44s %12s %12s\n", "", "100,000", "200,000");
    line("cash book, every movement", small.all, large.all);
    line("cash book, monthly totals", small.monthly, large.monthly);
    line("double-entry file's transactions", small.doubleEntry, large.doubleEntry);
    // The filter is measured once, after all import runs, inside the environment's folder.
    MeasureFilter(environment.folder);
    return 0;
}
