// Timing of the grid's table-wide commands through the view, with the
// dialogs answered by a scripted prompt service, in a Qt grid host on the
// offscreen platform:
//
//   sort        Data > Sort rows on an Amount column of 100,000 rows in
//               random order, descending, with its undo step (a copy of the
//               whole row list), against the table sort alone on the same
//               rows: at most 1.5 times.
//   extraction  Data > Extract rows keeping 1 % of 100,000 and of 200,000
//               rows into the Selections table: linear, at most 2.2 apart.
//
// Each figure is the median of several runs, in milliseconds; for the
// extraction the fastest runs are printed as well, steadier on a busy machine.
#include "GridBench.h"

#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "document/StoriaUndo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace gridbench;

constexpr int kRuns = 7;
constexpr int kExtractRuns = 25;

struct SortFigures {
    double command = 0;
    double sortOnly = 0;
};

SortFigures MeasureSort(int rows, Screen& screen, PromptService& prompts) {
    Bench bench(rows, LedgerRows::kSeeded, screen);
    bench.document.GetUndoHistory().SetMaximum(5);
    const RigaList original(bench.table->GetRows());
    prompts.ScriptSortRequest([](StruCampiChiaviSort& request) {
        request.key[0] = kDebitColumn;
        request.ascending[0] = false;
        request.selectedRowsOnly = false;
        return true;
    });
    StruCampiChiaviSort request;
    request.key[0] = kDebitColumn;
    request.ascending[0] = false;
    std::vector<double> command;
    std::vector<double> alone;
    for (int run = 0; run < kRuns; ++run) {
        bench.table->ReplaceAllRows(original);
        bench.view->GoToCell(0, 1);
        command.push_back(Millis([&] { bench.view->SortRows(); }));
        bench.table->ReplaceAllRows(original);
        alone.push_back(Millis([&] { bench.table->Sort(request); }));
    }
    return {Median(command), Median(alone)};
}

struct ExtractFigures {
    double median = 0;
    double fastest = 0;
};

ExtractFigures MeasureExtraction(int rows, Screen& screen, PromptService& prompts) {
    Bench bench(rows, LedgerRows::kSeeded, screen);
    prompts.ScriptExtraction([](ExtractionCondition& condition) {
        condition.SetColumn(kDescriptionColumn);
        condition.SetCondition(ExtractionCondition::kContains);
        condition.SetComparisonText(CStringW(u"Matched"));
        return true;
    });
    std::vector<double> times;
    int kept = 0;
    for (int run = 0; run < kExtractRuns; ++run) {
        times.push_back(Millis([&] { bench.view->ExtractRows(kDescriptionColumn, CStringW(), -1, true); }));
        kept = bench.document.GetTable(1000)->GetRowCount();
    }
    std::printf("  %d rows: %d kept\n", rows, kept);
    return {Median(times), *std::min_element(times.begin(), times.end())};
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();

    Screen screen;
    Asking asking;

    std::printf("table commands, median of %d runs, ms\n", kRuns);
    const SortFigures sort = MeasureSort(100000, screen, asking.prompts);
    std::printf(
        "sort 100,000 rows: command with undo step %.2f, table sort alone %.2f, ratio %.2f (at most 1.5)\n",
        sort.command, sort.sortOnly, sort.command / sort.sortOnly);
    // The larger table first: the heap left by the sort runs must not favour it.
    const ExtractFigures large = MeasureExtraction(200000, screen, asking.prompts);
    const ExtractFigures small = MeasureExtraction(100000, screen, asking.prompts);
    std::printf(
        "extract 1 %% (median of %d): 100,000 rows %.2f, 200,000 rows %.2f, ratio %.2f (at most 2.2)\n",
        kExtractRuns, small.median, large.median, large.median / small.median);
    std::printf("extract 1 %% (fastest): 100,000 rows %.2f, 200,000 rows %.2f, ratio %.2f\n", small.fastest,
                large.fastest, large.fastest / small.fastest);
    return 0;
}
