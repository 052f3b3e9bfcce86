// Timing of the list choice on Qt's offscreen platform: FillListFromRows into
// a list box, and the list box (dialog 4023) built, filled and shown, for
// 10,000 and 100,000 rows in the same run. Ten times the rows may cost at
// most twelve times the time (the ratio is printed). Each figure is the
// median of several runs, in milliseconds.
#include "ListBoxTiming.h"

#include "app/frame/DialogControls.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"
#include "core/CoreGlobals.h"
#include "core/ListaContCampo.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;

CStringW Text(const std::string& ascii) {
    const std::u16string units(ascii.begin(), ascii.end());
    return CStringW(units.c_str());
}

ListaContCampo MakeRows(int count) {
    ListaContCampo rows;
    for (int i = 0; i < count; ++i) {
        ContCampo row;
        // Appended piece by piece: GCC 12 warns falsely on "literal" + string.
        std::string key = "K";
        key += std::to_string(i);
        std::string text = "Account ";
        text += std::to_string(i);
        text += " of the chart";
        row.SetText(1, Text(key));
        row.SetText(3, Text(text));
        rows.Add(row);
    }
    return rows;
}

struct Figures {
    double fill = 0;
    double box = 0;
};

Figures Measure(int count) {
    ListaContCampo rows = MakeRows(count);
    // The last row is preselected: the whole list is walked.
    std::string lastKey = "K";
    lastKey += std::to_string(count - 1);
    const CStringW last = Text(lastKey);
    std::vector<double> fills;
    std::vector<double> boxes;
    for (int run = 0; run < kRuns; ++run) {
        QWidget owner;
        TLListBox list(&owner, 23);
        fills.push_back(TimeOnce([&] { DialogControls::FillListFromRows(&list, rows, last, false); }));
        boxes.push_back(TimeListBoxShown(rows, last));
    }
    return {Median(fills), Median(boxes)};
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();
    const Figures small = Measure(10000);
    const Figures large = Measure(100000);
    std::printf("FillListFromRows   10,000 rows: %8.2f ms  100,000 rows: %8.2f ms  ratio %.2f\n", small.fill,
                large.fill, large.fill / small.fill);
    std::printf("list box shown     10,000 rows: %8.2f ms  100,000 rows: %8.2f ms  ratio %.2f\n", small.box,
                large.box, large.box / small.box);
    return 0;
}
