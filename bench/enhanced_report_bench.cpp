// Timing of the enhanced balance sheet on a generated double-entry file:
// 10,000 (then 20,000) accounts of classes 1 to 4 whose openings balance, so
// that no check question stops the build, in 500 groups summing into 20
// parents, as a chart of accounts has them (F9 sums that tree). Timed: the build into an item list
// and its pagination on the recording canvas (A4 at 254 dpi). It must stay
// linear (20,000 accounts at most 2.2 times 10,000), and 10,000 accounts at
// most 5 times one F9 (RecalculateAll) of the same file.
// Processor time, best of seven runs.
#include "CpuTiming.h"
#include "DoubleEntryBench.h"

#include "accounting/ContDoppia.h"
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
#include "reports/ReportStampa.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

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

double Best(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round)
        best = std::min(best, Time(work));
    return best;
}

struct Timings {
    double report = 0;
    double recalculation = 0;
    int pages = 0;
    bool built = false;
    double buildOnly = 0;
};

Timings Measure(int accountCount) {
    DoubleEntryBenchFile bench = MakeFile(accountCount);
    Timings t;
    t.report = Best([&] {
        ReportItemList list;
        ReportBilancio builder(bench.logic, &list);
        t.built = builder.Build();
        RecordingCanvas canvas(254, true);
        canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
        ReportStampa printout(u"Bench", list);
        printout.SetPrintParams(&canvas);
        printout.BeginPrinting();
        t.pages = printout.GetPageCount();
        printout.EndPrinting();
        printout.SetPrintParams(nullptr);
    });
    t.recalculation = Best([&bench] { bench.logic->RecalculateAll(); });
    t.buildOnly = Best([&] {
        ReportItemList list;
        ReportBilancio builder(bench.logic, &list);
        builder.Build();
    });
    std::printf("%6d accounts: balance sheet %8.1f ms (build alone %.1f ms, %d pages%s), F9 %8.1f ms\n",
                accountCount, t.report, t.buildOnly, t.pages, t.built ? "" : ", NOT BUILT", t.recalculation);
    return t;
}

} // namespace

int main() {
    DerivedTableHost host;
    SetDocumentHost(&host);
    const Timings small = Measure(kSmall);
    const Timings large = Measure(kLarge);
    bool ok = small.built && large.built;
    auto check = [&ok](const char* what, double ratio, double limit) {
        std::printf("%-40s %5.2f (at most %.1f)\n", what, ratio, limit);
        ok = ok && ratio <= limit;
    };
    check("balance sheet 20,000 / 10,000", large.report / small.report, kMaxRatio);
    check("balance sheet / F9 at 10,000", small.report / small.recalculation, kMaxToRecalculation);
    std::printf(ok ? "ok\n" : "TOO SLOW\n");
    return ok ? 0 : 1;
}
