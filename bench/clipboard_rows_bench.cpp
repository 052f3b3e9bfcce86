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
#include "platform/Clipboard.h"
#include "platform/qt/QtGridHost.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSystemColours.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"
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
constexpr int kRuns = 15;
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
    unsigned seed = 7;
    for (int i = 0; i < rows; ++i) {
        RowRecord row;
        const std::string text =
            (i % 100 == 37 ? "Matched supplies, invoice " : "Office supplies, invoice ") +
            std::to_string(i + 1);
        row.SetCellText(kDescriptionColumn, Utf8ToText(text.c_str()));
        seed = seed * 1103515245u + 12345u;
        const std::string amount = std::to_string(seed % 1000000) + "." + std::to_string(10 + seed % 90);
        row.SetCellText(kDebitColumn, Utf8ToText(amount.c_str()));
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

// Keeps the message manager out of silent mode so the dialogs are asked.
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

Figures MeasurePaste(int lines, GridViewList& views, GridWindowList& windows, MemoryClipboard& clipboard) {
    Bench bench(100000, views, windows);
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
    bench.End(views, windows);
    return Summary(times);
}

Figures MeasureDuplicate(int rows, GridViewList& views, GridWindowList& windows) {
    Bench bench(rows, views, windows);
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
    bench.End(views, windows);
    return Summary(times);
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
    Listening listening;
    MsgMgr messages;
    messages.SetWindow(&listening);
    SetMsgMgr(&messages);
    PromptService prompts;
    SetPromptService(&prompts);
    MemoryClipboard clipboard;
    InstallClipboard(&clipboard);

    std::printf("clipboard and row commands, median of %d runs, ms\n", kRuns);
    const Figures paste20 = MeasurePaste(20000, views, windows, clipboard);
    const Figures paste10 = MeasurePaste(10000, views, windows, clipboard);
    std::printf("paste text (median): 10,000 lines %.2f, 20,000 lines %.2f, ratio %.2f (at most 2.2)\n",
                paste10.median, paste20.median, paste20.median / paste10.median);
    std::printf("paste text (fastest): 10,000 lines %.2f, 20,000 lines %.2f, ratio %.2f\n", paste10.fastest,
                paste20.fastest, paste20.fastest / paste10.fastest);
    const Figures large = MeasureDuplicate(1000000, views, windows);
    const Figures small = MeasureDuplicate(100000, views, windows);
    std::printf(
        "duplicate 10,000 rows (median): in 100,000 %.2f, in 1,000,000 %.2f, ratio %.2f (at most 2)\n",
        small.median, large.median, large.median / small.median);
    std::printf("duplicate 10,000 rows (fastest): in 100,000 %.2f, in 1,000,000 %.2f, ratio %.2f\n",
                small.fastest, large.fastest, large.fastest / small.fastest);
    InstallClipboard(nullptr);
    SetPromptService(nullptr);
    SetMsgMgr(nullptr);
    messages.SetWindow(nullptr);
    return 0;
}
