// Timing of the grid's row and cell clipboard commands through the view, in
// a Qt grid host on the offscreen platform:
//
//   paste      Paste of a clipboard text of 10,000 and of 20,000 lines of
//              three cells at the top of a table of 100,000 rows: linear,
//              at most 2.2 apart.
//   duplicate  Duplicate rows on 10,000 rows in the middle of a table of
//              100,000 and of 1,000,000 rows: at most 2 apart (the rows
//              below move once, not once per row); the undo of one of
//              them is printed as well.
//
// Each figure is the median of several runs, in milliseconds, and the
// fastest run, steadier on a busy machine.
#include "GridBench.h"

#include "document/StoriaUndo.h"
#include "platform/Clipboard.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace gridbench;

constexpr int kRuns = 15;

// A clipboard in memory.
class MemoryClipboard : public Clipboard {
public:
    bool Clear() override {
        text.clear();
        return true;
    }
    bool SetText(const std::u16string& t) override {
        text = t;
        return true;
    }
    bool GetText(std::u16string& out) override {
        out = text;
        return !text.empty();
    }
    bool HasText() override { return !text.empty(); }
    bool SetHtml(const std::string&) override { return true; }
    std::u16string text;
};

std::u16string ClipboardLines(int lines) {
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        const std::string line =
            "\"Pasted\tline\" " + std::to_string(i) + "\t" + std::to_string(i % 997) + ".25\t3.50\n";
        const CStringW converted = Utf8ToText(line.c_str());
        text += converted.Characters();
    }
    return text;
}

struct Figures {
    double median = 0;
    double fastest = 0;
};

Figures Summary(const std::vector<double>& times) {
    return {Median(times), *std::min_element(times.begin(), times.end())};
}

Figures MeasurePaste(int lines, Screen& screen, MemoryClipboard& clipboard) {
    Bench bench(100000, LedgerRows::kSeeded, screen);
    bench.document.GetUndoHistory().SetMaximum(5);
    clipboard.text = ClipboardLines(lines);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        bench.view->GoToCell(0, 0);
        times.push_back(Millis([&] { bench.view->CmdPaste(); }));
    }
    CStringW check;
    bench.table->GetCellText(lines - 1, kDescriptionColumn, check);
    std::printf("  %d lines: last pasted row reads \"%s\"\n", lines, TextToUtf8(check).c_str());
    return Summary(times);
}

Figures MeasureDuplicate(int rows, Screen& screen) {
    Bench bench(rows, LedgerRows::kSeeded, screen);
    bench.document.GetUndoHistory().SetMaximum(5);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        ZonaSelezione& selection = bench.view->GetSelection();
        selection.Set(Posizione(rows / 2, 0), true, false);
        selection.SetEnd(Posizione(rows / 2 + 9999, 0));
        times.push_back(Millis([&] { bench.view->DuplicateRows(); }));
    }
    const int before = bench.table->GetRowCount();
    const double undo = Millis([&] { bench.view->UndoLastStep(); });
    std::printf("  %d rows: undo of the last duplicate %.2f ms, %d rows less\n", rows, undo,
                before - bench.table->GetRowCount());
    std::printf("  %d rows: %d after %d runs\n", rows, bench.table->GetRowCount(), kRuns);
    return Summary(times);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();

    Screen screen;
    Asking asking;
    MemoryClipboard clipboard;
    InstallClipboard(&clipboard);

    std::printf("clipboard and row commands, median of %d runs, ms\n", kRuns);
    const Figures paste20 = MeasurePaste(20000, screen, clipboard);
    const Figures paste10 = MeasurePaste(10000, screen, clipboard);
    std::printf("paste text (median): 10,000 lines %.2f, 20,000 lines %.2f, ratio %.2f (at most 2.2)\n",
                paste10.median, paste20.median, paste20.median / paste10.median);
    std::printf("paste text (fastest): 10,000 lines %.2f, 20,000 lines %.2f, ratio %.2f\n", paste10.fastest,
                paste20.fastest, paste20.fastest / paste10.fastest);
    const Figures large = MeasureDuplicate(1000000, screen);
    const Figures small = MeasureDuplicate(100000, screen);
    std::printf(
        "duplicate 10,000 rows (median): in 100,000 %.2f, in 1,000,000 %.2f, ratio %.2f (at most 2)\n",
        small.median, large.median, large.median / small.median);
    std::printf("duplicate 10,000 rows (fastest): in 100,000 %.2f, in 1,000,000 %.2f, ratio %.2f\n",
                small.fastest, large.fastest, large.fastest / small.fastest);
    InstallClipboard(nullptr);
    return 0;
}
