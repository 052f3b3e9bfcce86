// Timing of the grid's Search and Replace through the view, with the Search
// dialog answered by a scripted prompt service, in a Qt grid host on the
// offscreen platform:
//
//   find         Data > Search on a table of 10 text columns whose only match
//                is its last cell, from the first cell: 100,000 and 200,000
//                rows, linear (at most 2.2 apart).
//   replace all  Data > Replace, "Replace all", over 10,000 and 20,000
//                matches (one per row, rows of 10 columns) with its undo step:
//                linear (at most 2.2 apart). With the argument "replace",
//                only Replace all, also over 80,000 and 160,000 matches
//                (linear: 8 and 16 times the 10,000 figure).
//
// Each figure is the median of several runs, in milliseconds; the fastest
// runs are printed as well, steadier on a busy machine.
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/StoriaUndo.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/GridDataWindow.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSystemColours.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "services/SearchParams.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The host is resized to this size in each Bench, so every grid view is laid out in a full-screen
// area.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// With nine runs, Median returns the fifth smallest of them, index 9 / 2 = 4 after sorting.
constexpr int kRuns = 9;
constexpr int kColumns = 10;
// Cells are addressed by column id, so the ten columns have the ids 1000 to 1009, not 0 to 9.
constexpr int kFirstColumn = 1000;

// A grid window with no real frame: it returns the host and document it was built with, and the
// view that Bench stores in current; placement, number and frame are empty, and opening another
// unit is refused.
class BenchWindow : public GridDataWindow {
public:
    BenchWindow(GridHost& host, OrvCartella* document) : host_(host), document_(document) {}
    GridHost& Host() override { return host_; }
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return current; }
    void GetPlacement(DataWindowPlacement& out) const override { out = DataWindowPlacement(); }
    bool OpenDataUnit(const DataUnitPosition&) override { return false; }
    void Notify(int, int, int) override {}
    // The document pointer is dropped here, so GetDocument returns null afterwards.
    void DetachDocument() override { document_ = nullptr; }
    int GetWindowNumber() const override { return 0; }
    void SetWindowNumber(int) override {}
    const void* GetFrame() const override { return nullptr; }

    // Set by Bench to its ODTView and returned by GetCurrentView.
    OrvDataView* current = nullptr;

private:
    GridHost& host_;
    OrvCartella* document_;
};

// Takes a copy so the caller's run order is kept; for an even count it returns the upper of the
// two middle values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Wall-clock time of one call in milliseconds, measured with the steady clock.
template <class Fn> double Millis(Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Rows of 10 text cells "Office supplies <row>-<column>"; the cells for which
// matched answers true hold "Needle" in the middle instead.
template <class Matched> ODTabDati* MakeTable(OrvCartella& document, int rows, Matched matched) {
    auto table = std::make_unique<ODTabDati>(&document, 100);
    table->SetName(CStringW(u"Ledger"));
    table->SetShown(true);
    ColonnaList view;
    view.SetViewNumber(1);
    view.SetViewName(CStringW(u"Base"), false);
    // All ten columns are string columns 300 wide and named "Text"; only their ids tell them
    // apart.
    for (int c = 0; c < kColumns; ++c)
        view.InsertColumn(
            ColumnRecord(CStringW(u"Text"), kFirstColumn + c, FieldTypeInfo(FieldTypeInfo::kString), 300),
            -1);
    table->GetViews().SetView(view);
    RigaList& list = table->GetRows();
    for (int r = 0; r < rows; ++r) {
        RowRecord row;
        for (int c = 0; c < kColumns; ++c) {
            // For example, row 5, column 3 holds "Office supplies 5-3", or "Office Needle 5-3"
            // where matched(5, 3) is true, so every cell's text is distinct.
            const std::string text = (matched(r, c) ? "Office Needle " : "Office supplies ") +
                                     std::to_string(r) + "-" + std::to_string(c);
            row.SetCellText(kFirstColumn + c, Utf8ToText(text.c_str()));
        }
        list.Append(row, true);
    }
    ODTabDati* raw = table.get();
    document.AddUnit(std::move(table));
    return raw;
}

// Members are built in declaration order: the descriptor comes before the document made from it,
// and the host before the window that keeps a reference to it.
struct Bench {
    template <class Matched>
    Bench(int rows, Matched matched, GridViewList& views, GridWindowList& windows)
        : descriptor(100, 110, 100), document(descriptor), window(host, &document) {
        document.SetAction(std::make_unique<OrvAction>(&document, &descriptor));
        table = MakeTable(document, rows, matched);
        host.resize(kWidth, kHeight);
        // The views list takes ownership of the view; Bench keeps only the raw pointer, which is
        // valid until End.
        auto owned = std::make_unique<ODTView>(table, &window);
        view = owned.get();
        views.Add(std::move(owned));
        windows.Add(&window);
        document.SetActiveWindow(&window);
        window.current = view;
        host.SetClient(view);
        host.show();
        // Lets the shown host handle its pending events before the cursor is placed and the first
        // paint is forced.
        QApplication::processEvents();
        DataUnitPosition at;
        at.unitId = table->GetUnitId();
        at.row = 0;
        at.column = 0;
        view->ShowAt(at);
        host.repaint();
    }
    // The host lets go of the view before DeleteAll destroys it, and the window leaves the list
    // before Bench destroys it.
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

// Stands in as the message window: it discards every line, and any warning dialog returns 0
// without being shown.
class Listening : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    int ShowWarningDialog(const MessageRecord&, bool&) override { return 0; }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
};

// Replaces the Search dialog: each time it would open, it sets the search and replace texts,
// searches the whole table rather than a selection, and returns answer as the dialog's result;
// find passes 1 and Replace all passes 3.
void ScriptDialog(PromptService& prompts, const char16_t* search, const char16_t* replaceWith, int answer) {
    prompts.ScriptSearch([=](SearchParams& params) {
        params.selectedArea = false;
        params.replaceText = CStringW(replaceWith);
        params.SetSearchText(CStringW(search));
        return answer;
    });
}

struct Figures {
    double median = 0;
    double fastest = 0;
};

// The only match is the last cell (rows - 1, 9), so every search from (0, 0) passes every other
// cell first.
Figures MeasureFind(int rows, GridViewList& views, GridWindowList& windows, PromptService& prompts) {
    Bench bench(
        rows, [rows](int r, int c) { return r == rows - 1 && c == kColumns - 1; }, views, windows);
    ScriptDialog(prompts, u"needle", u"", 1);
    std::vector<double> times;
    bool found = true;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts from the first cell again; otherwise the cursor would already stand on
        // the match.
        bench.view->GoToCell(0, 0);
        // found stays true only if every run's search succeeds, so a single miss is reported.
        times.push_back(Millis([&] { found = bench.view->CmdSearch() && found; }));
    }
    if (!found || bench.view->GetCursorPosition() != Posizione(rows - 1, kColumns - 1))
        std::printf("  find in %d rows: the match was not found\n", rows);
    bench.End(views, windows);
    return {Median(times), *std::min_element(times.begin(), times.end())};
}

Figures MeasureReplaceAll(int matches, GridViewList& views, GridWindowList& windows, PromptService& prompts) {
    // Only column 4 matches, once in each row, so the table has as many rows as matches.
    Bench bench(
        matches, [](int, int c) { return c == 4; }, views, windows);
    // A short history: each run also frees the step two runs back, as a full history does.
    bench.document.GetUndoHistory().SetMaximum(2);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        // Each run turns the matches into the next run's search text.
        const bool even = run % 2 == 0;
        // Run 0 turns Needle into Pin, run 1 turns Pin back into Needle, and so on, so every run
        // replaces the full set of matches.
        ScriptDialog(prompts, even ? u"Needle" : u"Pin", even ? u"Pin" : u"Needle", 3);
        bench.view->GoToCell(0, 0);
        times.push_back(Millis([&] { bench.view->CmdReplace(); }));
    }
    CStringW last;
    // After nine runs the last run is run 8, an even one, so with 10,000 matches this cell should
    // read "Office Pin 9999-4".
    bench.table->GetCellText(matches - 1, kFirstColumn + 4, last);
    std::printf("  replace all %d: last cell now \"%s\"\n", matches, TextToUtf8(last).c_str());
    bench.End(views, windows);
    return {Median(times), *std::min_element(times.begin(), times.end())};
}

} // namespace

int main(int argc, char** argv) {
    // The platform must be chosen before QApplication exists; an outside setting is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();

    QtSystemColours colours;
    InstallSystemColours(&colours);
    // A 1 x 1 image canvas at 96 dpi stands for the screen, so text measurements do not depend on
    // a display.
    QtImageCanvas screen(1, 1, 96);
    InstallScreenCanvas(&screen.GetCanvas());
    ProgramSettings settings;
    settings.guiFontName = CStringW(u"DejaVu Sans");
    settings.FontName = CStringW(u"DejaVu Sans");
    SetScreenFontSettings(CStringW(u"DejaVu Sans"), 100);
    SetScreenDrawingSet(std::make_unique<DrawingSet>(screen.GetCanvas(), false, 100, settings));
    // These lists and services live in main, so they outlive every Bench built and destroyed in
    // the measurements.
    GridViewList views;
    GridWindowList windows;
    SetViewList(&views);
    SetWindowList(&windows);
    Listening listening;
    MsgMgr messages;
    messages.SetWindow(&listening);
    SetMsgMgr(&messages);
    PromptService prompts;
    SetPromptService(&prompts);
    SearchParams kept;
    SetKeptSearchParams(&kept);

    // "replace" as the argument measures Replace all only, at the larger sizes too.
    const bool replaceOnly = argc > 1 && std::string(argv[1]) == "replace";
    // The limits are only printed; the program returns 0 whatever the ratios are.
    std::printf("search and replace, median of %d runs, ms\n", kRuns);
    if (!replaceOnly) {
        const Figures findLarge = MeasureFind(200000, views, windows, prompts);
        const Figures findSmall = MeasureFind(100000, views, windows, prompts);
        std::printf("find, only match in the last cell of 10 columns (median): 100,000 rows %.2f, 200,000 rows "
                    "%.2f, ratio %.2f (at most 2.2)\n",
                    findSmall.median, findLarge.median, findLarge.median / findSmall.median);
        std::printf("find (fastest): 100,000 rows %.2f, 200,000 rows %.2f, ratio %.2f\n", findSmall.fastest,
                    findLarge.fastest, findLarge.fastest / findSmall.fastest);
    }
    const Figures replaceLarge = MeasureReplaceAll(20000, views, windows, prompts);
    const Figures replaceSmall = MeasureReplaceAll(10000, views, windows, prompts);
    std::printf("replace all (median): 10,000 matches %.2f, 20,000 matches %.2f, ratio %.2f (at most 2.2)\n",
                replaceSmall.median, replaceLarge.median, replaceLarge.median / replaceSmall.median);
    std::printf("replace all (fastest): 10,000 matches %.2f, 20,000 matches %.2f, ratio %.2f\n",
                replaceSmall.fastest, replaceLarge.fastest, replaceLarge.fastest / replaceSmall.fastest);
    if (replaceOnly) {
        // Linear: 8 and 16 times the 10,000 figure.
        for (const int matches : {80000, 160000}) {
            const Figures large = MeasureReplaceAll(matches, views, windows, prompts);
            std::printf("replace all %d matches: median %.2f (%.2fx the 10,000 figure), fastest %.2f (%.2fx)\n",
                        matches, large.median, large.median / replaceSmall.median, large.fastest,
                        large.fastest / replaceSmall.fastest);
        }
    }
    // The globals are cleared before the locals they point to are destroyed on return.
    SetKeptSearchParams(nullptr);
    SetPromptService(nullptr);
    SetMsgMgr(nullptr);
    messages.SetWindow(nullptr);
    return 0;
}
