// Timing of the grid's painting on screen: a grid host of 1920 x 1080 on Qt's
// offscreen platform showing a table of 15 columns (five times a text, an
// amount with 2 decimals and a date) that fill the window.
//
//   full repaint  the whole window painted through the Qt canvas
//   page down     one page of rows scrolled and the rows area painted
//
// Both are timed for a table of 1,000 rows and one of 1,000,000 rows in the
// same run: the view walks only the rows on screen, so the two must cost the
// same (the ratio is printed; at most 1.2 is expected). Each figure is the
// median of many runs, in milliseconds.
#include "GridBench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace gridbench;

constexpr int kTrios = 5;
constexpr int kFullRuns = 200;
constexpr int kPageRuns = 400;

ODTabDati* MakeTable(OrvCartella& document, int rows) {
    auto table = std::make_unique<ODTabDati>(&document, 100);
    table->SetName(CStringW(u"Ledger"));
    table->SetShown(true);
    ColonnaList view;
    view.SetViewNumber(1);
    view.SetViewName(CStringW(u"Base"), false);
    FieldTypeInfo amountType(FieldTypeInfo::kAmount);
    amountType.Decimals = 2;
    RowRecord row;
    for (int t = 0; t < kTrios; ++t) {
        const int base = 1000 + 10 * t;
        view.InsertColumn(
            ColumnRecord(CStringW(u"Description"), base, FieldTypeInfo(FieldTypeInfo::kString), 600), -1);
        ColumnRecord amount(CStringW(u"Amount"), base + 1, amountType, 300);
        amount.Alignment = ColumnRecord::kAlignRight;
        amount.Format = CStringW(u"#.00");
        view.InsertColumn(amount, -1);
        view.InsertColumn(ColumnRecord(CStringW(u"Date"), base + 2, FieldTypeInfo(FieldTypeInfo::kDate), 250),
                          -1);
        row.SetCellText(base + 1, CStringW(t % 2 ? u"-12.5" : u"1234567.25"));
        row.SetCellText(base + 2, CStringW(u"20240115"));
    }
    table->GetViews().SetView(view);
    RigaList& list = table->GetRows();
    for (int i = 0; i < rows; ++i) {
        RowRecord copy(row);
        const std::string text = "Office supplies, invoice " + std::to_string(i + 1);
        copy.SetCellText(1000, Utf8ToText(text.c_str()));
        list.Append(copy, true);
    }
    ODTabDati* raw = table.get();
    document.AddUnit(std::move(table));
    return raw;
}

struct Figures {
    double fullRepaint = 0;
    double pageDown = 0;
    int rowsPerPage = 0;
};

Figures Measure(int rows, GridViewList& views) {
    NewFileDescriptor descriptor(100, 110, 100);
    OrvCartella document(descriptor);
    document.SetAction(std::make_unique<OrvAction>(&document, &descriptor));
    ODTabDati* table = MakeTable(document, rows);

    QtGridHost host;
    host.resize(kWidth, kHeight);
    BenchWindow window(host, &document);
    auto owned = std::make_unique<ODTView>(table, &window);
    ODTView* view = owned.get();
    views.Add(std::move(owned));
    window.current = view;
    host.SetClient(view);
    host.show();
    QApplication::processEvents();

    const int middle = rows / 2;
    DataUnitPosition at;
    at.unitId = table->GetUnitId();
    at.row = middle;
    at.column = 0;
    view->ShowAt(at);
    host.repaint();

    Figures figures;
    std::vector<double> full;
    for (int i = 0; i < kFullRuns; ++i)
        full.push_back(Millis([&] { host.repaint(); }));
    figures.fullRepaint = Median(full);

    std::vector<double> pages;
    view->SetFirstRow(middle - 300);
    host.repaint();
    for (int i = 0; i < kPageRuns; ++i) {
        if (view->FirstVisibleRow() > middle + 300) {
            view->SetFirstRow(middle - 300);
            host.repaint();
        }
        const int before = view->FirstVisibleRow();
        pages.push_back(Millis([&] {
            view->PageDown();
            host.UpdateNow();
        }));
        figures.rowsPerPage = view->FirstVisibleRow() - before;
    }
    figures.pageDown = Median(pages);

    host.SetClient(nullptr);
    views.DeleteAll();
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();

    Screen screen;

    std::printf("grid painting, %d x %d window, %d columns, median ms\n", kWidth, kHeight, 3 * kTrios);
    const Figures small = Measure(1000, screen.views);
    const Figures large = Measure(1000000, screen.views);
    std::printf("%-12s %14s %14s\n", "rows", "full repaint", "page down");
    std::printf("%-12d %14.3f %14.3f   (%d rows a page)\n", 1000, small.fullRepaint, small.pageDown,
                small.rowsPerPage);
    std::printf("%-12d %14.3f %14.3f   (%d rows a page)\n", 1000000, large.fullRepaint, large.pageDown,
                large.rowsPerPage);
    std::printf("ratio 1,000,000 / 1,000: full repaint %.2f, page down %.2f\n",
                large.fullRepaint / small.fullRepaint, large.pageDown / small.pageDown);

    return 0;
}
