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
#include "core/AmountDecimal.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/GridDataWindow.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "grid/WindowTestoIns.h"
#include "platform/qt/QtGridHost.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSystemColours.h"
#include "services/ProgramSettings.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRuns = 400;
constexpr int kSumRuns = 15;
// Column numbers, from the first.
constexpr int kFirstColumn = 1000;
constexpr int kDescriptionColumn = kFirstColumn;
constexpr int kDebitColumn = kFirstColumn + 1;
constexpr int kCreditColumn = kFirstColumn + 2;
constexpr int kDateColumn = kFirstColumn + 3;

class BenchWindow : public GridDataWindow {
public:
    BenchWindow(GridHost& host, OrvCartella* document) : host_(host), document_(document) {}
    GridHost& Host() override { return host_; }
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return current; }
    void GetPlacement(DataWindowPlacement& out) const override { out = DataWindowPlacement(); }
    bool OpenDataUnit(const DataUnitPosition&) override { return false; }
    void Notify(int, int, int) override {}
    void DetachDocument() override { document_ = nullptr; }
    int GetWindowNumber() const override { return 0; }
    void SetWindowNumber(int) override {}
    const void* GetFrame() const override { return nullptr; }

    OrvDataView* current = nullptr;

private:
    GridHost& host_;
    OrvCartella* document_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Fn> double Millis(Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char16_t* AmountText(int i) {
    static const char16_t* const kTexts[] = {u"1234.50", u"-12.25", u"", u"99999.99", u"0.05"};
    return kTexts[i % 5];
}

ODTabDati* MakeTable(OrvCartella& document, int rows) {
    auto table = std::make_unique<ODTabDati>(&document, 100);
    table->SetName(CStringW(u"Ledger"));
    table->SetShown(true);
    ColonnaList view;
    view.SetViewNumber(1);
    view.SetViewName(CStringW(u"Base"), false);
    FieldTypeInfo amountType(FieldTypeInfo::kAmount);
    amountType.Decimals = 2;
    view.InsertColumn(ColumnRecord(CStringW(u"Description"), kDescriptionColumn,
                                   FieldTypeInfo(FieldTypeInfo::kString), 600),
                      -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Debit"), kDebitColumn, amountType, 300), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Credit"), kCreditColumn, amountType, 300), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDateColumn, FieldTypeInfo(FieldTypeInfo::kDate), 250),
                      -1);
    table->GetViews().SetView(view);
    RigaList& list = table->GetRows();
    for (int i = 0; i < rows; ++i) {
        RowRecord row;
        const std::string text = "Office supplies, invoice " + std::to_string(i + 1);
        row.SetCellText(kDescriptionColumn, Utf8ToText(text.c_str()));
        row.SetCellText(kDebitColumn, CStringW(AmountText(i)));
        row.SetCellText(kCreditColumn, CStringW(AmountText(i + 2)));
        row.SetCellText(kDateColumn, CStringW(u"20240115"));
        list.Append(row, true);
    }
    ODTabDati* raw = table.get();
    document.AddUnit(std::move(table));
    return raw;
}

// A document with one table in a shown grid host.
struct Bench {
    explicit Bench(int rows, GridViewList& views, GridWindowList& windows)
        : descriptor(100, 110, 100), document(descriptor), window(host, &document) {
        document.SetAction(std::make_unique<OrvAction>(&document, &descriptor));
        table = MakeTable(document, rows);
        host.resize(kWidth, kHeight);
        auto owned = std::make_unique<ODTView>(table, &window);
        view = owned.get();
        views.Add(std::move(owned));
        windows.Add(&window);
        document.SetActiveWindow(&window);
        window.current = view;
        host.SetClient(view);
        host.show();
        QApplication::processEvents();
        DataUnitPosition at;
        at.unitId = table->GetUnitId();
        at.row = rows / 2;
        at.column = 1;
        view->ShowAt(at);
        host.repaint();
    }
    void End(GridViewList& views, GridWindowList& windows) {
        host.SetClient(nullptr);
        views.DeleteAll();
        windows.Remove(&window);
    }

    NewFileDescriptor descriptor;
    OrvCartella document;
    QtGridHost host;
    BenchWindow window;
    ODTabDati* table = nullptr;
    ODTView* view = nullptr;
};

struct Figures {
    double move = 0;
    double pageDown = 0;
    double commit = 0;
};

Figures MeasureEditing(int rows, GridViewList& views, GridWindowList& windows, WindowTestoIns& editor) {
    Bench bench(rows, views, windows);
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
    bench.End(views, windows);
    return figures;
}

struct SumFigures {
    double sum = 0;
    double parse = 0;
    // The fastest runs: on a busy machine they show the cost without the waits.
    double bestSum = 0;
    double bestParse = 0;
};

SumFigures MeasureSum(int rows, GridViewList& views, GridWindowList& windows) {
    Bench bench(rows, views, windows);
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
    bench.End(views, windows);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();

    QtSystemColours colours;
    InstallSystemColours(&colours);
    QtImageCanvas screen(1, 1, 96);
    InstallScreenCanvas(&screen.GetCanvas());
    ProgramSettings settings;
    settings.guiFontName = CStringW(u"DejaVu Sans");
    settings.FontName = CStringW(u"DejaVu Sans");
    SetScreenFontSettings(CStringW(u"DejaVu Sans"), 100);
    SetScreenDrawingSet(std::make_unique<DrawingSet>(screen.GetCanvas(), false, 100, settings));
    GridViewList views;
    GridWindowList windows;
    SetViewList(&views);
    SetWindowList(&windows);
    WindowTestoIns editor;
    SetCellEditor(&editor);

    std::printf("grid editing, %d x %d window, median ms\n", kWidth, kHeight);
    const Figures small = MeasureEditing(1000, views, windows, editor);
    const Figures large = MeasureEditing(1000000, views, windows, editor);
    std::printf("%-10s %12s %16s %10s\n", "rows", "cursor move", "Shift+PageDown", "commit");
    std::printf("%-10d %12.4f %16.4f %10.4f\n", 1000, small.move, small.pageDown, small.commit);
    std::printf("%-10d %12.4f %16.4f %10.4f\n", 1000000, large.move, large.pageDown, large.commit);
    std::printf("ratio 1,000,000 / 1,000: cursor move %.2f, Shift+PageDown %.2f, commit %.2f\n",
                large.move / small.move, large.pageDown / small.pageDown, large.commit / small.commit);

    const SumFigures hundred = MeasureSum(100000, views, windows);
    const SumFigures twoHundred = MeasureSum(200000, views, windows);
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
    SetViewList(nullptr);
    SetWindowList(nullptr);
    ScreenFontCache().Clear();
    SetScreenDrawingSet(nullptr);
    InstallScreenCanvas(nullptr);
    InstallSystemColours(nullptr);
    return 0;
}
