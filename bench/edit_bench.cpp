// Timing of the edit road: 100,000 cells edited one by one as the grid
// commits a typed value (parse, normalise, validate, CellChanging, store,
// CellChanged, input text cleared, modified flags, view notification, an
// undo step "Edit" holding the old row, the document's after-change hook).
// The time per edit must not grow with the table: the same 100,000 edits
// run on a table of 10,000 rows and on one of 100,000 rows, rows taken
// spread over the whole table. Each figure is the best of several runs.
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/ViewList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEdits = 100000;
constexpr int kColumns = 20;
constexpr int kFirstColumn = 1010;
constexpr int kAmountColumn = 1014;
constexpr int kTableId = 103;
constexpr int kRuns = 5;
// Spreads the edited rows over the table (prime, so every row comes up).
constexpr long long kRowStride = 7919;

// A logic with work in every hook, as a kind's logic has.
class BenchLogic : public OrvAction {
public:
    explicit BenchLogic(OrvCartella* document) : OrvAction(document, nullptr) {}
    void NormalizeCellText(int, int, CStringW& text) override { text.TrimChar(u' '); }
    bool ValidateCellText(int, int, CStringW& text) override { return text.GetLength() < 64; }
    bool CellChanging(int, int, int) override { return ++changing > 0; }
    bool CellChanged(int, int, int) override { return ++changed > 0; }
    void RecalculateIfDirty(bool) override { ++recalculations; }
    long changing = 0;
    long changed = 0;
    long recalculations = 0;
};

class CountingViewList : public ViewList {
public:
    void NotifyUnitViews(OrvDataUnit*, int, int, int) override { ++notifications; }
    void NotifyDocumentViews(OrvCartella*) override { ++documentNotifications; }
    void DeleteViewsOfUnit(OrvDataUnit*) override {}
    OrvDataView* FindView(const OrvDataUnit*, const OrvDataWindow*) const override { return nullptr; }
    OrvDataView* FindViewById(uint64_t) const override { return nullptr; }
    long notifications = 0;
    long documentNotifications = 0;
};

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ODTabDati* table = nullptr;
    BenchLogic* logic = nullptr;
};

Bench MakeDocument(int rows) {
    Bench bench;
    NewFileDescriptor descriptor(100, 110, 100);
    bench.document = std::make_unique<OrvCartella>(descriptor);
    auto logic = std::make_unique<BenchLogic>(bench.document.get());
    bench.logic = logic.get();
    bench.document->SetAction(std::move(logic));
    bench.document->EnsureParameterTable();

    auto table = std::make_unique<ODTabDati>(bench.document.get(), kTableId);
    table->SetSaveRows(true);
    table->SetSaveStructure(true);
    ColonnaList view;
    view.SetViewNumber(1);
    for (int c = 0; c < kColumns; ++c) {
        const int number = kFirstColumn + c;
        FieldTypeInfo type(number == kAmountColumn ? FieldTypeInfo::kAmount : FieldTypeInfo::kString);
        type.Decimals = 2;
        char name[16];
        std::snprintf(name, sizeof name, "C%d", number);
        view.InsertColumn(ColumnRecord(Utf8ToText(name), number, type, 100), -1);
    }
    table->GetViews().SetView(view);
    char buffer[64];
    for (int i = 0; i < rows; ++i) {
        RowRecord row;
        for (int c = 0; c < kColumns; ++c) {
            const int number = kFirstColumn + c;
            if (number == kAmountColumn)
                std::snprintf(buffer, sizeof buffer, "%d.%02d", i % 9973, i % 100);
            else
                std::snprintf(buffer, sizeof buffer, "Text %d of row %d", c, i);
            row.SetCellText(number, Utf8ToText(buffer));
        }
        table->GetRows().Append(row, true);
    }
    bench.table = table.get();
    bench.document->AddUnit(std::move(table));
    return bench;
}

// The grid's commit of one typed value, then the document's follow-up.
void CommitEdit(Bench& bench, const FieldTypeInfo& type, int row, const CStringW& typed) {
    ODTabDati& table = *bench.table;
    CStringW text = typed;
    type.ParseInput(text);
    RowRecord old;
    table.GetRows().GetRow(row, old);
    const bool wasModified = table.IsModified();
    bool stored = false;
    table.SetCellText(row, kAmountColumn, text, &stored);
    if (stored) {
        auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, &table);
        step->SetName(3337);
        step->AddSavedRow(old, row);
        step->SetUnitWasModified(wasModified);
        bench.document->GetUndoHistory().Add(std::move(step));
    }
    bench.document->UpdateAfterChange();
}

double RunEdits(Bench& bench, const std::vector<CStringW>& typed) {
    FieldTypeInfo type;
    bench.table->GetColumnType(kAmountColumn, type);
    const long long rows = bench.table->GetRowCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kEdits; ++i)
        CommitEdit(bench, type, int((i * kRowStride) % rows), typed[size_t(i) % typed.size()]);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / kEdits;
}

} // namespace

int main() {
    InitCoreGlobals();
    {
        CountingViewList views;
        SetViewList(&views);
        std::vector<CStringW> typed;
        char buffer[32];
        for (int i = 0; i < 997; ++i) {
            std::snprintf(buffer, sizeof buffer, " %d.%02d ", i * 37 % 5000, i % 100);
            typed.push_back(Utf8ToText(buffer));
        }
        Bench small = MakeDocument(10000);
        Bench large = MakeDocument(100000);
        double bestSmall = 1e30;
        double bestLarge = 1e30;
        // Alternating runs, so that a busy moment of the machine hits both sizes alike.
        for (int run = 0; run < kRuns; ++run) {
            bestSmall = std::min(bestSmall, RunEdits(small, typed));
            bestLarge = std::min(bestLarge, RunEdits(large, typed));
        }
        const long expectedHooks = long(kEdits) * kRuns;
        if (small.logic->changed != expectedHooks || large.logic->changed != expectedHooks ||
            large.logic->recalculations != expectedHooks || views.notifications != 2 * expectedHooks) {
            std::printf("the edits did not take the full road\n");
            return 1;
        }
        const double ratio = bestLarge / bestSmall;
        std::printf("edit road, %d edits, best of %d runs\n", kEdits, kRuns);
        std::printf("  table of  10,000 rows: %8.0f ns per edit\n", bestSmall);
        std::printf("  table of 100,000 rows: %8.0f ns per edit\n", bestLarge);
        std::printf("  ratio %.2f (limit 1.50): %s\n", ratio, ratio <= 1.5 ? "ok" : "OVER");
        SetViewList(nullptr);
    }
    DestroyCoreGlobals();
    return 0;
}
