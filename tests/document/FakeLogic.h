#pragma once
// A logic object for tests: records every hook the tables, the document and
// the undo history call, with its arguments, and answers as it is told.
// CellChanging can refuse (always or at one cell), CellChanged can answer
// false, ValidateCellText can refuse, NormalizeCellText can rewrite the text.
// RowRemoving/RowInserted keep the base behaviour (they run CellChanging /
// CellChanged with column -1), so both the row call and the cell call it
// makes are recorded.

#include "core/CStringW.h"
#include "document/OrvAction.h"

#include <string>
#include <vector>

class FakeLogic : public OrvAction {
public:
    struct Call {
        std::string name;
        int tableId = 0;
        int row = 0;
        int column = 0;
        CStringW text;
        bool operator==(const Call& other) const {
            return name == other.name && tableId == other.tableId && row == other.row &&
                   column == other.column && text == other.text;
        }
    };

    explicit FakeLogic(OrvCartella* document = nullptr) : OrvAction(document, nullptr) {}

    // Answers.
    bool refuseChanging = false;
    bool changedResult = true;
    bool validateResult = true;
    // Not empty: NormalizeCellText replaces the text with it.
    CStringW normalizeTo;
    // A cell (table, row, column) at which CellChanging refuses / CellChanged answers false.
    struct Cell {
        int tableId = -1;
        int row = -1;
        int column = -2;
        bool Is(int t, int r, int c) const { return t == tableId && r == row && c == column; }
    };
    Cell refuseChangingAt;
    Cell failChangedAt;

    std::vector<Call> calls;

    void Clear() { calls.clear(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Call& call : calls)
            if (call.name == name) ++n;
        return n;
    }
    // The calls of that name, in order.
    std::vector<Call> Calls(const std::string& name) const {
        std::vector<Call> out;
        for (const Call& call : calls)
            if (call.name == name) out.push_back(call);
        return out;
    }

    bool CellChanging(int tableId, int row, int column) override {
        Record("CellChanging", tableId, row, column);
        return !refuseChanging && !refuseChangingAt.Is(tableId, row, column);
    }
    bool CellChanged(int tableId, int row, int column) override {
        Record("CellChanged", tableId, row, column);
        return changedResult && !failChangedAt.Is(tableId, row, column);
    }
    bool RowRemoving(int tableId, int row) override {
        Record("RowRemoving", tableId, row, -1);
        return OrvAction::RowRemoving(tableId, row);
    }
    bool RowInserted(int tableId, int row) override {
        Record("RowInserted", tableId, row, -1);
        return OrvAction::RowInserted(tableId, row);
    }
    void NormalizeCellText(int tableId, int column, CStringW& text) override {
        Record("NormalizeCellText", tableId, -1, column, text);
        if (normalizeTo.HasText()) text = normalizeTo;
    }
    bool ValidateCellText(int tableId, int column, CStringW& text) override {
        Record("ValidateCellText", tableId, -1, column, text);
        return validateResult;
    }
    void RecalculateIfDirty(bool force) override { Record("RecalculateIfDirty", 0, force ? 1 : 0, 0); }
    void ProcessImportedRow(int tableId, RowRecord* /*row*/) override {
        Record("ProcessImportedRow", tableId, 0, 0);
    }
    void CellEdited(int tableId, int row, int column, const CStringW& text) override {
        Record("CellEdited", tableId, row, column, text);
    }
    void OnCellCommitted(OrvDataWindow* /*window*/, int tableId, int row, int column) override {
        Record("OnCellCommitted", tableId, row, column);
    }
    bool PrepareNewRow(ODTabDati* /*table*/, RowRecord& /*row*/) override {
        Record("PrepareNewRow", 0, 0, 0);
        return prepareNewRowResult;
    }
    bool prepareNewRowResult = true;
    void LoadKindSettings() override { Record("LoadKindSettings", 0, 0, 0); }
    void SaveKindSettings() override { Record("SaveKindSettings", 0, 0, 0); }
    bool BindTables() override {
        Record("BindTables", 0, 0, 0);
        return bindTablesResult;
    }
    bool bindTablesResult = true;
    bool CreateTables() override {
        Record("CreateTables", 0, 0, 0);
        return createTablesResult;
    }
    bool createTablesResult = true;
    void UpgradeAfterLoad() override { Record("UpgradeAfterLoad", 0, 0, 0); }
    void CopySettingsFrom(OrvCartella* /*other*/, int mode) override {
        Record("CopySettingsFrom", 0, 0, mode);
    }

private:
    void Record(const char* name, int tableId, int row, int column, const CStringW& text = CStringW()) {
        calls.push_back(Call{name, tableId, row, column, text});
    }
};
