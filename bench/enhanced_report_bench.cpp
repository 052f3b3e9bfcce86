// Timing of the enhanced balance sheet on a generated double-entry file:
// 10,000 (then 20,000) accounts of classes 1 to 4 whose openings balance, so
// that no check question stops the build, in 500 groups summing into 20
// parents, as a chart of accounts has them (F9 sums that tree). Timed: the build into an item list
// and its pagination on the recording canvas (A4 at 254 dpi). It must stay
// linear (20,000 accounts at most 2.2 times 10,000), and 10,000 accounts at
// most 5 times one F9 (RecalculateAll) of the same file.
// The enhanced statement the same way on a simple-accounting file of 10,000
// (then 20,000) rows, half accounts and half categories, each in 100 groups,
// with one transaction per category between it and an account, so that both
// parts give the same result and no question stops the build.
// Processor time, best of seven runs; the two sizes take turns run by run, so
// that both see the same load on the machine. The core's globals are made
// first, as the program makes them at start: without the text pool and the
// shared empty text every empty text costs an allocation, which the program
// never pays.
#include "CashBookBench.h"
#include "CpuTiming.h"
#include "DoubleEntryBench.h"

#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DerivedTableHost.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "platform/test/RecordingCanvas.h"
#include "reports/ReportBilancio.h"
#include "reports/ReportItemList.h"
#include "reports/ReportSemplice.h"
#include "reports/ReportStampa.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr int kGroups = 500;
constexpr int kParents = 20;
constexpr int kSmall = 10000;
constexpr int kLarge = 20000;
constexpr int kRounds = 7;
constexpr double kMaxRatio = 2.2;
constexpr double kMaxToRecalculation = 5.0;

DoubleEntryBenchFile MakeFile(int accountCount) {
    DoubleEntryBenchFile bench = MakeDoubleEntryBenchFile(100);
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    ODTabDati* accounts = bench.logic->GetAccounts();
    accounts->ReplaceAllRows(RigaList());
    for (int i = 0; i < accountCount; ++i) {
        // Four accounts in a row share an amount: debit for classes 1 and 3,
        // credit for 2 and 4, so both statements give the same result.
        const int bclass = 1 + i % 4;
        char opening[32];
        std::snprintf(opening, sizeof opening, "%s%d.%02d", bclass % 2 == 0 ? "-" : "", (i / 4) % 997 + 1,
                      (i / 4) % 100);
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(std::to_string(100000 + i)));
        row.SetCellText(1012, Utf8ToText("Account number " + std::to_string(i)));
        row.SetCellText(1013, Utf8ToText(std::to_string(bclass)));
        row.SetCellText(1024, Utf8ToText(opening));
        row.SetCellText(1014, Utf8ToText("G" + std::to_string(i % kGroups)));
        accounts->GetRows().Append(row, true);
    }
    for (int g = 0; g < kGroups; ++g) {
        RowRecord group;
        group.SetCellText(1010, Utf8ToText("G" + std::to_string(g)));
        group.SetCellText(1014, Utf8ToText("P" + std::to_string(g % kParents)));
        accounts->GetRows().Append(group, true);
    }
    for (int p = 0; p < kParents; ++p) {
        RowRecord parent;
        parent.SetCellText(1010, Utf8ToText("P" + std::to_string(p)));
        accounts->GetRows().Append(parent, true);
    }
    accounts->MarkKeyIndexDirty();
    bench.logic->RecheckAll();
    return bench;
}

// The best time of each work, the works taking turns round by round.
std::pair<double, double> BestInTurns(const std::function<void()>& first,
                                      const std::function<void()>& second) {
    double best[2] = {1e300, 1e300};
    for (int round = 0; round < kRounds; ++round) {
        best[0] = std::min(best[0], Time(first));
        best[1] = std::min(best[1], Time(second));
    }
    return {best[0], best[1]};
}

struct Timings {
    double report = 0;
    double recalculation = 0;
    int pages = 0;
    bool built = false;
    double buildOnly = 0;
};

// The list paginated on the recording canvas (A4 at 254 dpi); its page count.
int Paginate(ReportItemList& list) {
    RecordingCanvas canvas(254, true);
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
    ReportStampa printout(u"Bench", list);
    printout.SetPrintParams(&canvas);
    printout.BeginPrinting();
    const int pages = printout.GetPageCount();
    printout.EndPrinting();
    printout.SetPrintParams(nullptr);
    return pages;
}

// The report built and paginated, built alone, and one F9, on two files
// whose logics the builder takes, in turns; what names the report and its rows
// in the lines.
template <class Builder, class Logic>
std::pair<Timings, Timings> MeasureReports(Logic* smallLogic, int smallCount, Logic* largeLogic,
                                           int largeCount, const char* what) {
    Timings t[2];
    Logic* logics[2] = {smallLogic, largeLogic};
    auto report = [&](int i) {
        return [&, i] {
            ReportItemList list;
            Builder builder(logics[i], &list);
            t[i].built = builder.Build();
            t[i].pages = Paginate(list);
        };
    };
    auto recalculation = [&](int i) { return [&, i] { logics[i]->RecalculateAll(); }; };
    auto buildOnly = [&](int i) {
        return [&, i] {
            ReportItemList list;
            Builder builder(logics[i], &list);
            builder.Build();
        };
    };
    std::tie(t[0].report, t[1].report) = BestInTurns(report(0), report(1));
    std::tie(t[0].recalculation, t[1].recalculation) = BestInTurns(recalculation(0), recalculation(1));
    std::tie(t[0].buildOnly, t[1].buildOnly) = BestInTurns(buildOnly(0), buildOnly(1));
    const int counts[2] = {smallCount, largeCount};
    for (int i : {0, 1})
        std::printf("%6d %s %8.1f ms (build alone %.1f ms, %d pages%s), F9 %8.1f ms\n", counts[i], what,
                    t[i].report, t[i].buildOnly, t[i].pages, t[i].built ? "" : ", NOT BUILT",
                    t[i].recalculation);
    return {t[0], t[1]};
}

std::pair<Timings, Timings> Measure(int smallCount, int largeCount) {
    DoubleEntryBenchFile small = MakeFile(smallCount);
    DoubleEntryBenchFile large = MakeFile(largeCount);
    return MeasureReports<ReportBilancio>(small.logic, smallCount, large.logic, largeCount,
                                          "accounts: balance sheet");
}

RowRecord CodedRow(const std::string& code, const std::string& description, const std::string& group) {
    RowRecord row;
    row.SetCellText(1011, Utf8ToText(code));
    row.SetCellText(1012, Utf8ToText(description));
    row.SetCellText(1014, Utf8ToText(group));
    return row;
}

// rowCount / 2 accounts with openings and as many categories, each table in
// 100 groups; transaction i moves category i against account i.
CashBookBenchFile MakeSimpleFile(int rowCount) {
    constexpr int kSimpleGroups = 100;
    CashBookBenchFile bench = MakeCashBookBenchFile(ContCassa::kGroupSimple);
    ODTabDati* accounts = bench.logic->GetAccounts();
    ODTabDati* categories = bench.logic->GetCategories();
    ODTabDati* transactions = bench.logic->GetTransactions();
    RigaList accountRows, categoryRows, transactionRows;
    const int half = rowCount / 2;
    for (int i = 0; i < half; ++i) {
        const std::string group = std::to_string(i % kSimpleGroups);
        RowRecord account =
            CodedRow("A" + std::to_string(100000 + i), "Account " + std::to_string(i), "GA" + group);
        account.SetCellText(1024, Utf8ToText(std::to_string(100 + i % 997) + ".50"));
        accountRows.Append(account, true);
        categoryRows.Append(
            CodedRow("C" + std::to_string(100000 + i), "Category " + std::to_string(i), "GC" + group), true);
        RowRecord transaction;
        char date[16];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
        transaction.SetCellText(1010, Utf8ToText(date));
        transaction.SetCellText(1357, Utf8ToText("A" + std::to_string(100000 + i)));
        transaction.SetCellText(1350, Utf8ToText("C" + std::to_string(100000 + i)));
        transaction.SetCellText(i % 3 == 0 ? 1352 : 1351, Utf8ToText(std::to_string(1 + i % 97) + ".25"));
        transactionRows.Append(transaction, true);
    }
    for (int g = 0; g < kSimpleGroups; ++g) {
        RowRecord accountGroup, categoryGroup;
        accountGroup.SetCellText(1010, Utf8ToText("GA" + std::to_string(g)));
        categoryGroup.SetCellText(1010, Utf8ToText("GC" + std::to_string(g)));
        accountRows.Append(accountGroup, true);
        categoryRows.Append(categoryGroup, true);
    }
    accounts->ReplaceAllRows(accountRows);
    categories->ReplaceAllRows(categoryRows);
    transactions->ReplaceAllRows(transactionRows);
    bench.logic->RecheckAll();
    return bench;
}

std::pair<Timings, Timings> MeasureStatement(int smallCount, int largeCount) {
    CashBookBenchFile small = MakeSimpleFile(smallCount);
    CashBookBenchFile large = MakeSimpleFile(largeCount);
    return MeasureReports<ReportSemplice>(small.logic, smallCount, large.logic, largeCount,
                                          "accounts and categories: statement");
}

} // namespace

int main() {
    InitCoreGlobals();
    DerivedTableHost host;
    SetDocumentHost(&host);
    const auto [small, large] = Measure(kSmall, kLarge);
    bool ok = small.built && large.built;
    auto check = [&ok](const char* what, double ratio, double limit) {
        std::printf("%-40s %5.2f (at most %.1f)\n", what, ratio, limit);
        ok = ok && ratio <= limit;
    };
    check("balance sheet 20,000 / 10,000", large.report / small.report, kMaxRatio);
    check("balance sheet / F9 at 10,000", small.report / small.recalculation, kMaxToRecalculation);
    const auto [smallStatement, largeStatement] = MeasureStatement(kSmall, kLarge);
    ok = ok && smallStatement.built && largeStatement.built;
    check("statement 20,000 / 10,000", largeStatement.report / smallStatement.report, kMaxRatio);
    check("statement / F9 at 10,000", smallStatement.report / smallStatement.recalculation,
          kMaxToRecalculation);
    std::printf(ok ? "ok\n" : "TOO SLOW\n");
    return ok ? 0 : 1;
}
