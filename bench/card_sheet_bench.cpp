// Timing of sheet 5341 "Account/Category cards" on Qt's offscreen platform:
// the sheet built over 5,000 and then 50,000 accounts, shown and closed, in
// one run. Ten times the accounts may cost at most twelve times the time,
// and each size at most twice the list box (dialog 4023) of as many rows
// built and shown, as dialog_bench measures it. Each figure is the median
// of several runs, in milliseconds.
#include "DoubleEntryBench.h"
#include "ListBoxTiming.h"

#include "accounting/SchedaConto_Parametri.h"
#include "app/frame/QtAccountingSheets.h"
#include "core/ContCampo.h"
#include "core/CoreGlobals.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr double kMaxRatio = 12.0;
constexpr double kMaxToListBox = 2.0;

// Closes the modal dialog as soon as the event loop runs it.
void CloseWhenShown() {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
}

struct Figures {
    double sheet = 0;
    double listBox = 0;
};

Figures Measure(int count) {
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile(100);
    ODTabDati* accounts = file.logic->GetAccounts();
    RigaList rows;
    ListaContCampo listRows;
    for (int i = 0; i < count; ++i) {
        std::string code = std::to_string(100000 + i);
        std::string description = "Account ";
        description += std::to_string(i);
        description += " of the chart";
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(code));
        row.SetCellText(1012, Utf8ToText(description));
        rows.Append(row, true);
        ContCampo item;
        item.SetText(1, Utf8ToText(code));
        item.SetText(3, Utf8ToText(code + " \t" + description));
        listRows.Add(item);
    }
    accounts->ReplaceAllRows(rows);
    SchedaConto_Parametri options;
    options.selection.Fill(accounts, 0, 1, CStringW(), true);

    QtAccountingSheets sheets;
    std::vector<double> sheetTimes;
    std::vector<double> boxTimes;
    for (int run = 0; run < kRuns; ++run) {
        sheetTimes.push_back(TimeOnce([&] {
            SchedaConto_Parametri edited(options);
            CloseWhenShown();
            sheets.EditAccountCardOptions(*file.logic, edited);
        }));
        boxTimes.push_back(TimeListBoxShown(listRows, listRows.GetTextAt(count - 1)));
    }
    return {Median(sheetTimes), Median(boxTimes)};
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();
    const Figures small = Measure(5000);
    const Figures large = Measure(50000);
    const double ratio = large.sheet / small.sheet;
    std::printf("sheet 5341     5,000 accounts: %8.2f ms  50,000 accounts: %8.2f ms  ratio %.2f (at most %.0f)\n",
                small.sheet, large.sheet, ratio, kMaxRatio);
    std::printf("list box       5,000 rows:     %8.2f ms  50,000 rows:     %8.2f ms\n", small.listBox,
                large.listBox);
    std::printf("sheet / list box: %.2f and %.2f (at most %.0f)\n", small.sheet / small.listBox,
                large.sheet / large.listBox, kMaxToListBox);
    const bool ok = ratio <= kMaxRatio && small.sheet <= kMaxToListBox * small.listBox &&
                    large.sheet <= kMaxToListBox * large.listBox;
    std::printf("%s\n", ok ? "within bounds" : "OUT OF BOUNDS");
    return ok ? 0 : 1;
}
