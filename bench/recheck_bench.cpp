// Timing of the double-entry engine on a generated file with VAT: 300
// accounts in groups and 100,000 (then 200,000) transactions, every fifth
// with 22 % VAT. Measured:
// - the full recheck (Shift+F9), which clears the computed cells and posts
//   every row again; it must stay linear (200,000 rows at most 2.2 times
//   100,000) and within 1 second for 100,000;
// - one typed amount with automatic recalculation (edit road, postings out
//   and in, group totals, account states), within 50 ms;
// - the same postings written as a ledger journal and balanced by
//   `ledger -f FILE balance`, in the same run, for the ratio; ledger's
//   account totals are compared with ours, so both did the same work.
// - the whole program as a process, `orvane -cmd=calc_all -cmd_file=FILE
//   -cmd_exit=1` on the saved 100,000 transactions (start, open, recheck,
//   close), beside ledger's process;
// Processor times (ledger's as a child process), wall clock beside them; best
// of several runs, sizes taking turns. "--once" and "--warm" run one recheck for a profiler.
#include "DoubleEntryBench.h"

#include "accounting/ContDoppia.h"
#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentSaver.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kAccountCount = 300;
constexpr int kAccountsPerGroup = 30;
constexpr int kVatAccountIndex = 80;
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kRounds = 3;
constexpr int kEdits = 200;
constexpr long long kRowStride = 7919;

// Transactions.
constexpr int kDate = 1010;
constexpr int kDescription = 1012;
constexpr int kVatCode = 1111;
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
constexpr int kVatPosted = 1205;
constexpr int kDebitSide = 1400;
constexpr int kCreditSide = 1402;
// Accounts.
constexpr int kAccount = 1011;
constexpr int kBalance = 1025;

CStringW Text(const std::string& s) {
    return Utf8ToText(s);
}

std::string Cell(const RowRecord& row, int column) {
    return TextToUtf8(row.CellText(column));
}

// Empty is zero; ledger drops trailing zeros, so amounts compare as numbers.
AmountDecimal Decimal(const std::string& text) {
    AmountDecimal value;
    Text(text).ToDecimal(value);
    return value;
}

std::string AccountCode(int index) {
    return std::to_string(1000 + index * 10);
}

// A group code: the prefix and the number.
std::string GroupCode(char prefix, int number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%d", prefix, number);
    return buffer;
}

// Any account but the VAT account, which a row naming it as well would misuse.
int AccountIndex(long long value) {
    const int index = int(value % kAccountCount);
    return index == kVatAccountIndex ? index + 1 : index;
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
};

void AddRow(RigaList& rows, std::initializer_list<std::pair<int, std::string>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        if (!text.empty()) row.SetCellText(column, Text(text));
    rows.Append(row, true);
}

// Accounts in groups of 30 under four class groups, as a chart of accounts;
// transactions as a loaded file holds them, not posted yet.
Bench MakeFile(int transactionCount) {
    Bench bench;
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile();
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    bench.logic->GetProperties().vatAccount = Text(AccountCode(kVatAccountIndex));
    bench.accounts = bench.logic->GetAccounts();
    bench.transactions = bench.logic->GetTransactions();

    bench.accounts->ReplaceAllRows(RigaList());
    RigaList& accounts = bench.accounts->GetRows();
    for (int i = 0; i < kAccountCount; ++i) {
        const int bclass = 1 + i * 4 / kAccountCount;
        AddRow(accounts, {{kAccount, AccountCode(i)},
                          {kDescription, GroupCode('A', i)},
                          {1013, std::to_string(bclass)},
                          {1014, GroupCode('G', i / kAccountsPerGroup)}});
        if ((i + 1) % kAccountsPerGroup == 0) {
            const int group = i / kAccountsPerGroup;
            AddRow(accounts, {{1010, GroupCode('G', group)}, {1014, GroupCode('C', bclass)}});
        }
    }
    for (int bclass = 1; bclass <= 4; ++bclass)
        AddRow(accounts, {{1010, GroupCode('C', bclass)}, {1014, "ALL"}});
    AddRow(accounts, {{1010, "ALL"}});
    bench.accounts->MarkKeyIndexDirty();

    bench.logic->GetVatCodes()->ReplaceAllRows(RigaList());
    RigaList& vatCodes = bench.logic->GetVatCodes()->GetRows();
    AddRow(vatCodes, {{1011, "V22"}, {1016, "22"}});
    bench.logic->GetVatCodes()->MarkKeyIndexDirty();

    bench.transactions->ReplaceAllRows(RigaList());
    RigaList& rows = bench.transactions->GetRows();
    for (long long t = 0; t < transactionCount; ++t) {
        const long long dayOfYear = t * 336 / transactionCount;
        char date[16];
        std::snprintf(date, sizeof date, "2024%02lld%02lld", 1 + dayOfYear / 28, 1 + dayOfYear % 28);
        int debit = AccountIndex(t * 7);
        int credit = AccountIndex(t * 13 + 5);
        if (credit == debit) credit = AccountIndex(credit + 1);
        char amount[32];
        std::snprintf(amount, sizeof amount, "%lld.%02lld", t % 997 + 1, t % 100);
        AddRow(rows, {{kDate, date},
                      {kDescription, GroupCode('T', int(t))},
                      {kDebitAccount, AccountCode(debit)},
                      {kCreditAccount, AccountCode(credit)},
                      {kAmount, amount},
                      {kVatCode, t % 5 == 0 ? "V22" : ""}});
    }
    bench.transactions->MarkKeyIndexDirty();
    return bench;
}

// Processor time in milliseconds: the machine is shared, and time spent
// waiting for a processor is no time of the work. Ledger runs as a child
// process, so its time is the children's.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double ChildrenMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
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

template <class Work> Timing TimeOnce(Work&& work, double (*cpuClock)() = ThreadMilliseconds) {
    const double cpu = cpuClock();
    const double wall = WallMilliseconds();
    work();
    return {cpuClock() - cpu, WallMilliseconds() - wall};
}

// The posted sides (and VAT) of every row as ledger transactions.
bool WriteJournal(const Bench& bench, const std::string& path) {
    std::ofstream out(path);
    const RigaList& rows = bench.transactions->GetRows();
    const std::string vatAccount = AccountCode(kVatAccountIndex);
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        const std::string date = Cell(row, kDate);
        out << date.substr(0, 4) << '/' << date.substr(4, 2) << '/' << date.substr(6, 2) << ' '
            << Cell(row, kDescription) << '\n';
        out << "    " << Cell(row, kDebitAccount) << "    " << Cell(row, kDebitSide) << '\n';
        const std::string vat = Cell(row, kVatPosted);
        if (!vat.empty()) out << "    " << vatAccount << "    " << vat << '\n';
        out << "    " << Cell(row, kCreditAccount) << "    " << Cell(row, kCreditSide) << "\n\n";
    }
    return bool(out);
}

// Accounts whose balance ledger gives differently from ours (-1: ledger failed).
int CompareWithLedger(const Bench& bench, const std::string& path) {
    const std::string command = "ledger -f " + path + " balance --flat --no-total 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::map<std::string, std::string> theirs;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char amount[128], account[128];
        if (std::sscanf(line, "%127s %127s", amount, account) != 2) continue;
        std::string value(amount);
        value.erase(std::remove(value.begin(), value.end(), ','), value.end());
        theirs[account] = value;
    }
    if (pclose(pipe) != 0) return -1;
    int differences = 0;
    const RigaList& rows = bench.accounts->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const std::string code = Cell(*rows.RowAt(i), kAccount);
        if (code.empty()) continue;
        const std::string ours = Cell(*rows.RowAt(i), kBalance);
        const auto found = theirs.find(code);
        const std::string ledger = found == theirs.end() ? std::string() : found->second;
        if (AmountsDiffer(Decimal(ours), Decimal(ledger))) {
            if (differences < 5)
                std::printf("  differs: %s ours '%s' ledger '%s'\n", code.c_str(), ours.c_str(),
                            ledger.c_str());
            ++differences;
        }
    }
    return differences;
}

// False when ledger could not run.
bool TimeLedger(const std::string& path, Timing& best) {
    const std::string command = "ledger -f " + path + " balance > /dev/null 2>&1";
    int rc = 0;
    best.Keep(TimeOnce([&] { rc = std::system(command.c_str()); }, ChildrenMilliseconds));
    return rc == 0;
}

// The program run as a caller would run it, with its settings in the folder.
int TimeProgram(const std::string& folder, const std::string& path, const char* name, Timing& best) {
    const std::string command = "env QT_QPA_PLATFORM=offscreen HOME=" + folder +
                                " XDG_CONFIG_HOME=" + folder + " XDG_RUNTIME_DIR=" + folder +
                                " " ORV_PROGRAM " -cmd=" + name + " -cmd_file=" + path +
                                " -cmd_exit=1 > /dev/null 2>&1";
    int rc = 0;
    best.Keep(TimeOnce([&] { rc = std::system(command.c_str()); }, ChildrenMilliseconds));
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Typed amounts with automatic recalculation, as the grid commits them.
void TimeEdits(Bench& bench, double& mean, double& worst) {
    double total = 0;
    worst = 0;
    const int count = bench.transactions->GetRowCount();
    for (int e = 0; e < kEdits; ++e) {
        const int row = int((e * kRowStride) % count);
        CStringW amount = Text(std::to_string(e % 50 + 1) + ".50");
        const double ms = TimeOnce([&] {
                              bench.transactions->SetCellText(row, kAmount, amount);
                              bench.document->UpdateAfterChange(true);
                          }).cpu;
        total += ms;
        worst = std::max(worst, ms);
    }
    mean = total / kEdits;
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    Bench small = MakeFile(kSmall);
    // "--once": one recheck of the smaller file and nothing else, for a profiler.
    // "--warm": the same after a first recheck has stored the computed cells,
    // as in a file that was saved (profile with callgrind's --toggle-collect
    // on the second call).
    if (argc > 1 && (std::string(argv[1]) == "--once" || std::string(argv[1]) == "--warm")) {
        if (std::string(argv[1]) == "--warm") small.logic->RecheckAll();
        std::printf("recheck %d transactions: %.1f ms\n", kSmall,
                    TimeOnce([&] { small.logic->RecheckAll(); }).cpu);
        return 0;
    }
    Bench large = MakeFile(kLarge);

    Timing recheckSmall, recheckLarge;
    for (int round = 0; round < kRounds; ++round) {
        recheckSmall.Keep(TimeOnce([&] { small.logic->RecheckAll(); }));
        recheckLarge.Keep(TimeOnce([&] { large.logic->RecheckAll(); }));
    }
    const bool balanced =
        !small.logic->HasAccountingDifferences() && !large.logic->HasAccountingDifferences();

    char folder[] = "/tmp/orv-recheck-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    const std::string journal = std::string(folder) + "/journal.ledger";
    int differences = -1;
    Timing ledger;
    bool ledgerRan = false;
    if (WriteJournal(small, journal)) {
        differences = CompareWithLedger(small, journal);
        ledgerRan = differences >= 0;
        for (int round = 0; round < kRounds && ledgerRan; ++round)
            ledgerRan = TimeLedger(journal, ledger);
    }
    std::remove(journal.c_str());

    // The same file saved, then opened and rechecked by the program.
    const std::string saved = std::string(folder) + "/recheck.qv2";
    Timing program;
    // A file needs its parameter table, which the timed document did without.
    small.document->EnsureParameterTable();
    const bool savedFile = DocumentSaver::SaveToPath(*small.document, Text(saved));
    int programExit = savedFile ? 0 : -1;
    for (int round = 0; round < kRounds && programExit == 0; ++round)
        programExit = TimeProgram(folder, saved, "calc_all", program);
    // The open alone: the same process with a command that only opens the file.
    Timing opening;
    for (int round = 0; round < kRounds && programExit == 0; ++round)
        programExit = TimeProgram(folder, saved, "file_open", opening);
    // What every run costs whatever the file: start-up and close, measured on a
    // file of one transaction; taken off the two runs above it leaves the open
    // and the recheck themselves.
    Timing fixedCost;
    const std::string tiny = std::string(folder) + "/tiny.qv2";
    {
        Bench one = MakeFile(1);
        one.document->EnsureParameterTable();
        if (!DocumentSaver::SaveToPath(*one.document, Text(tiny))) programExit = -1;
    }
    for (int round = 0; round < kRounds && programExit == 0; ++round)
        programExit = TimeProgram(folder, tiny, "file_open", fixedCost);
    std::error_code sizeError;
    const double fileMegabytes = double(std::filesystem::file_size(saved, sizeError)) / 1e6;
    const bool programRan = programExit == 0;
    // ORV_BENCH_KEEP set: the saved file stays, for a profiler of the open.
    std::error_code ignored;
    if (std::getenv("ORV_BENCH_KEEP"))
        std::printf("kept: %s\n", saved.c_str());
    else
        std::filesystem::remove_all(folder, ignored);

    double editMean = 0, editWorst = 0;
    TimeEdits(small, editMean, editWorst);

    std::printf("Double-entry recheck, %d accounts, every fifth transaction with VAT\n", kAccountCount);
    std::printf("(best of %d; processor time, wall clock in brackets)\n", kRounds);
    std::printf("  recheck %6d transactions: %8.1f ms (%8.1f) limit 1000\n", kSmall, recheckSmall.cpu,
                recheckSmall.wall);
    std::printf("  recheck %6d transactions: %8.1f ms (%8.1f)\n", kLarge, recheckLarge.cpu,
                recheckLarge.wall);
    const double ratio = recheckLarge.cpu / recheckSmall.cpu;
    std::printf("  ratio 200000/100000: %.2f (limit 2.2) %s\n", ratio,
                ratio <= 2.2 ? "linear" : "NOT LINEAR");
    std::printf("  file balanced after the recheck: %s\n", balanced ? "yes" : "NO");
    if (ledgerRan) {
        std::printf("  ledger -f FILE balance, same %d transactions: %8.1f ms (%8.1f)\n", kSmall, ledger.cpu,
                    ledger.wall);
        std::printf("  recheck / ledger: %.2f (wall clock %.2f)\n", recheckSmall.cpu / ledger.cpu,
                    recheckSmall.wall / ledger.wall);
        std::printf("  accounts whose balance differs from ledger's: %d\n", differences);
    } else {
        std::printf("  ledger: not run (install the Debian package ledger)\n");
    }
    if (programRan) {
        std::printf("  orvane -cmd=calc_all, same %d transactions saved: %8.1f ms (%8.1f)\n", kSmall,
                    program.cpu, program.wall);
        if (ledgerRan)
            std::printf("  program / ledger: %.2f (wall clock %.2f)\n", program.cpu / ledger.cpu,
                        program.wall / ledger.wall);
        std::printf("  orvane -cmd=file_open, same file (%.1f MB): %8.1f ms (%8.1f), %.0f MB/s of file\n",
                    fileMegabytes, opening.cpu, opening.wall, fileMegabytes / (opening.cpu / 1000.0));
        const double openAlone = opening.cpu - fixedCost.cpu;
        const double openAndRecheck = program.cpu - fixedCost.cpu;
        std::printf("  start-up and close (file_open of one transaction): %8.1f ms (%8.1f)\n", fixedCost.cpu,
                    fixedCost.wall);
        std::printf("  open alone (file_open less start-up and close): %8.1f ms, %.0f MB/s of file\n",
                    openAlone, fileMegabytes / (openAlone / 1000.0));
        if (ledgerRan)
            std::printf("  open + recheck (calc_all less start-up and close) / ledger: %.2f\n",
                        openAndRecheck / ledger.cpu);
    } else {
        std::printf("  program: not run (%s %d)\n", savedFile ? "exit code" : "file not saved", programExit);
    }
    std::printf("  one typed amount with automatic recalculation: mean %.3f ms, worst %.3f ms (limit 50)\n",
                editMean, editWorst);
    const bool ok = balanced && ratio <= 2.2 && editWorst <= 50 && differences <= 0;
    return ok ? 0 : 1;
}
