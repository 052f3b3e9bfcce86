#pragma once
// What the grid view tests share: a data window around any grid host, a
// document with the program-wide view and window lists installed and a
// ledger table (text, amount with 2 decimals, date) of any size, and a view
// of it in a recording host.

#include "GridTestSupport.h"

#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "grid/GridDataWindow.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "platform/GridHost.h"
#include "platform/test/RecordingGridHost.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A data window reduced to its host, its current view and what it was told.
class TestDataWindow : public GridDataWindow {
public:
    TestDataWindow(GridHost& host, OrvCartella* document) : host_(host), document_(document) {}

    GridHost& Host() override { return host_; }
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return current; }
    void GetPlacement(DataWindowPlacement& out) const override { out = DataWindowPlacement(); }
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        return false;
    }
    void Notify(int code, int, int) override { notes.push_back(code); }
    void DetachDocument() override {
        document_ = nullptr;
        detached = true;
    }
    int GetWindowNumber() const override { return number_; }
    void SetWindowNumber(int number) override {
        number_ = number;
        ++captionUpdates;
    }
    const void* GetFrame() const override { return frame; }
    bool BuildWindowMenu(OrvDataView&) override {
        ++menuBuilds;
        return true;
    }
    void SetInfoPaneView(OrvDataView* view) override { infoPaneView = view; }
    void ShowStatusText(const CStringW& text) override { statusTexts.push_back(text); }
    void BringToFront() override { ++broughtToFront; }
    void ShowPopupMenu(const std::vector<int>& commands, int x, int y) override {
        popups.push_back(commands);
        popupPoints.push_back({x, y});
    }
    int GetLastKeyDown() const override { return lastKeyDown; }

    OrvDataView* current = nullptr;
    const void* frame = nullptr;
    std::vector<int> notes;
    bool detached = false;
    int captionUpdates = 0;
    int menuBuilds = 0;
    OrvDataView* infoPaneView = nullptr;
    std::vector<CStringW> statusTexts;
    int broughtToFront = 0;
    std::vector<std::vector<int>> popups;
    std::vector<std::pair<int, int>> popupPoints;
    int lastKeyDown = 0;
    std::vector<DataUnitPosition> opened;

private:
    GridHost& host_;
    OrvCartella* document_;
    int number_ = 0;
};

// A document with the base logic and the grid's program-wide lists.
class GridDocument {
public:
    static constexpr int kTextColumn = 1010;
    static constexpr int kAmountColumn = 1020;
    static constexpr int kDateColumn = 1030;
    static constexpr int kLedgerId = 100;
    // The amount of every ledger row but one.
    static constexpr const char16_t* kAmount = u"1234.5";

    GridDocument() {
        previousViews_ = SetViewList(&views);
        previousWindows_ = SetWindowList(&windows);
        NewFileDescriptor descriptor(100, 110, 100);
        document = std::make_unique<OrvCartella>(descriptor);
        document->GetBaseData().fileType = descriptor.fileType;
        document->SetAction(std::make_unique<OrvAction>(document.get(), &descriptor));
    }
    ~GridDocument() {
        // The document deletes its tables, and they their views, while the
        // lists are still installed.
        document.reset();
        views.DeleteAll();
        SetWindowList(previousWindows_);
        SetViewList(previousViews_);
    }

    static FieldTypeInfo AmountType() {
        FieldTypeInfo type(FieldTypeInfo::kAmount);
        type.Decimals = 2;
        return type;
    }

    // The three columns of the ledger in one view "Base"; widths in tenths of
    // a millimetre (400 is 151 pixels at 96 dpi, 250 is 94).
    static ColonnaList LedgerView() {
        ColonnaList view;
        view.SetViewNumber(1);
        view.SetViewName(CStringW(u"Base"), false);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Description"), kTextColumn, FieldTypeInfo(FieldTypeInfo::kString), 400),
            -1);
        ColumnRecord amount(CStringW(u"Amount"), kAmountColumn, AmountType(), 250);
        amount.Alignment = ColumnRecord::kAlignRight;
        amount.Format = CStringW(u"#.00");
        view.InsertColumn(amount, -1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Date"), kDateColumn, FieldTypeInfo(FieldTypeInfo::kDate), 250), -1);
        return view;
    }

    // Rows "Row <n>", amount kAmount, date 15.01.2024; the row at
    // negativeRow has the amount -12.5.
    ODTabDati* MakeLedger(int rows, int negativeRow = -1, int id = kLedgerId) {
        auto table = std::make_unique<ODTabDati>(document.get(), id);
        table->SetName(CStringW(u"Ledger"));
        table->SetShown(true);
        table->SetDisplayOrder(id);
        table->GetViews().SetView(LedgerView());
        RigaList& list = table->GetRows();
        for (int i = 0; i < rows; ++i) {
            RowRecord row;
            const std::string text = "Row " + std::to_string(i + 1);
            row.SetCellText(kTextColumn, Utf8ToText(text.c_str()));
            row.SetCellText(kAmountColumn, CStringW(i == negativeRow ? u"-12.5" : kAmount));
            row.SetCellText(kDateColumn, CStringW(u"20240115"));
            list.Append(row, true);
        }
        ODTabDati* raw = table.get();
        document->AddUnit(std::move(table));
        return raw;
    }

    // A view of the table in the window, owned by the view list, current in
    // the window and the client of its host.
    ODTView* OpenView(ODTabDati* table, TestDataWindow& window) {
        auto view = std::make_unique<ODTView>(table, &window);
        ODTView* raw = view.get();
        views.Add(std::move(view));
        window.current = raw;
        window.Host().SetClient(raw);
        return raw;
    }

    GridViewList views;
    GridWindowList windows;
    std::unique_ptr<OrvCartella> document;

private:
    ViewList* previousViews_ = nullptr;
    WindowList* previousWindows_ = nullptr;
};

// A grid view in a recording host of 800 x 600 at 96 dpi, with the fixed
// fonts of the painting tests: a 10-point line is 19 pixels high, a column
// title 20, a character 6 wide.
class GridViewFixture : public ::testing::Test {
protected:
    GridViewFixture() : host(800, 600, 96), window(host, grid.document.get()) {
        SetScreenFontSettings(CStringW(u"Test Sans"), 100);
        SetScreenDrawingSet(std::make_unique<DrawingSet>(env.Screen(), false, 100, env.Settings()));
    }
    ~GridViewFixture() override {
        grid.document.reset();
        grid.views.DeleteAll();
        SetScreenDrawingSet(nullptr);
    }

    // A ledger of rows rows shown at (row, column index).
    ODTView* Show(int rows, int row = 0, int column = 0, int negativeRow = -1) {
        return ShowTable(grid.MakeLedger(rows, negativeRow), row, column);
    }
    ODTView* ShowTable(ODTabDati* table, int row = 0, int column = 0) {
        ODTView* view = grid.OpenView(table, window);
        DataUnitPosition at;
        at.unitId = table->GetUnitId();
        at.row = row;
        at.column = column;
        view->ShowAt(at);
        host.PaintPending();
        return view;
    }

    // Texts drawn since the log was cleared, in order.
    std::vector<CanvasOp> Texts() {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : host.PaintCanvas().Ops())
            if (op.kind == CanvasOp::kText || op.kind == CanvasOp::kTextInRect) out.push_back(op);
        return out;
    }
    bool Drew(const char16_t* text) {
        for (const CanvasOp& op : Texts())
            if (op.text == text) return true;
        return false;
    }
    // Paints what is pending, then forgets what was recorded.
    void ClearLogs() {
        host.PaintPending();
        host.ClearLog();
        host.PaintCanvas().ClearOps();
    }
    std::vector<PixelRect> Invalidated() const {
        std::vector<PixelRect> out;
        for (const auto& e : host.EventsOfKind(RecordingGridHost::Event::kInvalidate))
            out.push_back(e.rect);
        return out;
    }

    ScopedPaintingEnvironment env;
    GridDocument grid;
    RecordingGridHost host;
    TestDataWindow window;
};
