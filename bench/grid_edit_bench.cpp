// Timing of editing a table in the grid, in a Qt grid host of 1920 x 1080 on
// the offscreen platform:
//
//   cursor move       Down and Up in turn in the middle of the table
//   Shift+PageDown    the selection's end one page further down
//   commit            a typed amount stored through the table's validation
//                     as one undo step (the input line ended)
//
// each for a table of 1,000 rows and one of 1,000,000 rows in the same run:
// the ratio must stay at most 1.3. Then the selection's sum over a select-all
// with two Amount columns for 100,000 and 200,000 rows (linear: at most 2.2
// apart) against parsing the same texts with the decimal type alone (at most
// 3 times that). Each figure is the median of many runs, in milliseconds;
// for the sum the fastest runs are printed as well, steadier on a busy machine.
#include "GridBench.h"

#include "core/AmountDecimal.h"
#include "grid/WindowTestoIns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace gridbench;

constexpr int kRuns = 400;
constexpr int kSumRuns = 15;

struct Figures {
    double move = 0;
    double pageDown = 0;
    double commit = 0;
};

Figures MeasureEditing(int rows, Screen& screen, WindowTestoIns& editor) {
    Bench bench(rows, LedgerRows::kRepeating, screen);
    ODTView& view = *bench.view;
    Figures figures;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(Millis([&] {
            view.MoveCursor(i % 2 ? 3 : 4);
            bench.host.UpdateNow();
        }));
    figures.move = Median(times);

    times.clear();
    const int middle = rows / 2;
    for (int i = 0; i < kRuns; ++i) {
        // A few pages from the middle: the small table's end is never reached,
        // so every step paints a full page.
        if (i % 4 == 0) view.GoToCell(middle, 1);
        times.push_back(Millis([&] {
            view.GetSelection().Extend(6);
            bench.host.UpdateNow();
        }));
    }
    figures.pageDown = Median(times);

    times.clear();
    view.GoToCell(middle, 1);
    for (int i = 0; i < kRuns; ++i) {
        editor.ShowCellText(&view, CStringW(), 0, false);
        editor.StartEditWithText(CStringW(i % 2 ? u"12.5" : u"7"));
        times.push_back(Millis([&] {
            editor.EndEdit();
            bench.host.UpdateNow();
        }));
    }
    figures.commit = Median(times);
    return figures;
}

struct SumFigures {
    double sum = 0;
    double parse = 0;
    // The fastest runs: on a busy machine they show the cost without the waits.
    double bestSum = 0;
    double bestParse = 0;
};

SumFigures MeasureSum(int rows, Screen& screen) {
    Bench bench(rows, LedgerRows::kRepeating, screen);
    SumFigures figures;
    std::vector<double> times;
    bench.view->GetSelection().Set(Posizione(0, 0), true, true);
    for (int i = 0; i < kSumRuns; ++i)
        times.push_back(Millis([&] { bench.view->ShowSelectionSum(); }));
    figures.sum = Median(times);
    figures.bestSum = *std::min_element(times.begin(), times.end());

    std::vector<CStringW> texts;
    texts.reserve(size_t(rows) * 2);
    for (int i = 0; i < rows; ++i) {
        texts.emplace_back(AmountText(i));
        texts.emplace_back(AmountText(i + 2));
    }
    times.clear();
    for (int i = 0; i < kSumRuns; ++i)
        times.push_back(Millis([&] {
            AmountDecimal sum;
            AmountDecimal value;
            for (const CStringW& text : texts)
                if (text.HasText()) sum += value.SetText(text);
            if (sum.IsNaN()) std::printf("?");
        }));
    figures.parse = Median(times);
    figures.bestParse = *std::min_element(times.begin(), times.end());
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();

    Screen screen;
    WindowTestoIns editor;
    SetCellEditor(&editor);

    std::printf("grid editing, %d x %d window, median ms\n", kWidth, kHeight);
    const Figures small = MeasureEditing(1000, screen, editor);
    const Figures large = MeasureEditing(1000000, screen, editor);
    std::printf("%-10s %12s %16s %10s\n", "rows", "cursor move", "Shift+PageDown", "commit");
    std::printf("%-10d %12.4f %16.4f %10.4f\n", 1000, small.move, small.pageDown, small.commit);
    std::printf("%-10d %12.4f %16.4f %10.4f\n", 1000000, large.move, large.pageDown, large.commit);
    std::printf("ratio 1,000,000 / 1,000: cursor move %.2f, Shift+PageDown %.2f, commit %.2f\n",
                large.move / small.move, large.pageDown / small.pageDown, large.commit / small.commit);

    const SumFigures hundred = MeasureSum(100000, screen);
    const SumFigures twoHundred = MeasureSum(200000, screen);
    std::printf("selection sum, select-all, two Amount columns, median ms\n");
    std::printf("%-10s %12s %16s %10s\n", "rows", "sum", "parse alone", "ratio");
    std::printf("%-10d %12.3f %16.3f %10.2f\n", 100000, hundred.sum, hundred.parse,
                hundred.sum / hundred.parse);
    std::printf("%-10d %12.3f %16.3f %10.2f\n", 200000, twoHundred.sum, twoHundred.parse,
                twoHundred.sum / twoHundred.parse);
    std::printf("ratio 200,000 / 100,000: %.2f\n", twoHundred.sum / hundred.sum);
    std::printf("fastest runs: sum %.3f / %.3f ms (ratio %.2f), against parsing alone %.2f / %.2f\n",
                hundred.bestSum, twoHundred.bestSum, twoHundred.bestSum / hundred.bestSum,
                hundred.bestSum / hundred.bestParse, twoHundred.bestSum / twoHundred.bestParse);

    SetCellEditor(nullptr);
    return 0;
}
