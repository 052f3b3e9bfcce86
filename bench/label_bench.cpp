// Timing of the label printout. Address books of 20,000 and 40,000 rows
// (salutation, name, two address lines, postal code, town, country), 3 x 8
// labels a page, on the recording canvas: building the labels and the fit
// test over every page may take at most 2.2 times as long for twice the
// rows, and painting page 800 at most 1.2 times painting page 1. The fastest
// of several runs.
#include "core/CoreGlobals.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "platform/test/RecordingCanvas.h"
#include "reports/OrvRubrica.h"
#include "reports/PrintoutEtichette.h"
#include "reports/StruStampaEtichette.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Each figure is the lowest of this many runs.
constexpr int kRuns = 5;

template <class Fn> double Millis(Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Only the name and first street line carry the row number. All other cells are the same in every
// row, so label texts differ only in their digits.
std::unique_ptr<ODTabDati> MakeBook(int rows) {
    std::unique_ptr<ODTabDati> table = OrvRubrica::BuildTable(nullptr, 2);
    RigaList list;
    for (int i = 0; i < rows; ++i) {
        RowRecord row;
        const std::string n = std::to_string(i);
        row.SetCellText(1024, CStringW(u"Ms"));
        row.SetCellText(1011, Utf8ToText("Anna Meier " + n));
        row.SetCellText(1014, Utf8ToText("Main Street " + n));
        row.SetCellText(1015, CStringW(u"PO Box 12"));
        row.SetCellText(1017, CStringW(u"8000"));
        row.SetCellText(1018, CStringW(u"Zurich"));
        row.SetCellText(1020, CStringW(u"Switzerland"));
        list.Append(row, true);
    }
    table->ReplaceAllRows(list);
    return table;
}

struct Times {
    double buildAndFit = 1e300;
    double page1 = 1e300;
    double page800 = 1e300;
    int64_t pages = 0;
};

// The table, the layout and the canvas are built once per size, outside the timed parts. Each run
// rebuilds the labels and the printout.
Times Measure(int rows) {
    std::unique_ptr<ODTabDati> table = MakeBook(rows);
    StruStampaEtichette layout;
    layout.SetArrangement(OrvRubrica::DefaultArrangement(2));
    RecordingCanvas canvas(254, true);
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
    Times times;
    for (int run = 0; run < kRuns; ++run) {
        ListaContCampo labels;
        std::unique_ptr<PrintoutEtichette> printout;
        bool fits = false;
        // Timed together: building the labels, creating the printout, binding it to the canvas and
        // testing every page.
        times.buildAndFit = std::min(times.buildAndFit, Millis([&] {
            layout.BuildLabels(*table, labels);
            printout = std::make_unique<PrintoutEtichette>(u"Bench", labels, layout);
            printout->SetPrintParams(&canvas);
            fits = printout->TestAllPages();
        }));
        if (!fits) std::printf("  (some labels too long)\n");
        // The page count printed is the one from the last run.
        times.pages = printout->PageCount();
        // Called once before any page is printed in this run.
        printout->BeginDocument(1, 1);
        times.page1 = std::min(times.page1, Millis([&] { printout->PrintPage(1, canvas); }));
        // The recorded operations are cleared after each page so they do not pile up across pages
        // and runs.
        canvas.ClearOps();
        // At 24 labels a page and one label per row, 20,000 rows make 834 pages, so page 800
        // exists at both sizes.
        times.page800 = std::min(times.page800, Millis([&] { printout->PrintPage(800, canvas); }));
        canvas.ClearOps();
    }
    return times;
}

} // namespace

int main() {
    InitCoreGlobals();
    const Times small = Measure(20000);
    const Times large = Measure(40000);
    std::printf("rows    pages  build+fit ms  page 1 ms  page 800 ms\n");
    std::printf("%6d %6lld %12.2f %10.3f %12.3f\n", 20000, (long long)small.pages, small.buildAndFit, small.page1,
                small.page800);
    std::printf("%6d %6lld %12.2f %10.3f %12.3f\n", 40000, (long long)large.pages, large.buildAndFit, large.page1,
                large.page800);
    // Build time is compared across the two sizes, but the page ratio uses only the 40,000-row
    // book. Either limit exceeded makes main return 1.
    const double growth = large.buildAndFit / small.buildAndFit;
    const double pageRatio = large.page800 / large.page1;
    std::printf("build+fit 40,000 / 20,000: %.2fx (at most 2.2x) %s\n", growth, growth <= 2.2 ? "ok" : "TOO SLOW");
    std::printf("page 800 / page 1 (40,000 rows): %.2fx (at most 1.2x) %s\n", pageRatio,
                pageRatio <= 1.2 ? "ok" : "TOO SLOW");
    return growth <= 2.2 && pageRatio <= 1.2 ? 0 : 1;
}
