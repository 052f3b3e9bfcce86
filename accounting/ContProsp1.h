#pragma once
// The logic of an accounting-report file (kind 100.500): one table (unit 100)
// listing the groups of an external accounting report, the group each one is
// summed into and three display flags. The file holds no accounts and no
// amounts; double-entry files read it when they lay their accounts out along
// it. Groups are free texts: there is no recalculation and no row check.

#include "core/CStringW.h"
#include "document/OrvAction.h"

#include <memory>

class NewFileDescriptor;
class ODTabDati;
class OrvCartella;

class ContProsp1 : public OrvAction {
public:
    static constexpr int kReportTableId = 100;
    // Columns of the report table.
    static constexpr int kGroupColumn = 1010;
    static constexpr int kDescriptionColumn = 1012;
    static constexpr int kGrColumn = 1014;
    static constexpr int kTotalsOnlyColumn = 1018;
    static constexpr int kKeepRowsColumn = 1019;
    static constexpr int kWithMovementsColumn = 1020;
    // "AccountingRepor;Accounting report".
    static constexpr int kTableNameText = 6601;

    ContProsp1(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContProsp1() override;

    // The report table; null until created or bound.
    ODTabDati* GetReportTable() const { return table_; }
    // The report table of a new file: the eight columns, one view, one empty row.
    static std::unique_ptr<ODTabDati> CreateReportTable(OrvCartella* document);

    // OrvAction.
    bool CreateTables() override;
    bool CellChanged(int tableId, int row, int column) override;
    bool CellChanging(int tableId, int row, int column) override;
    void NormalizeCellText(int tableId, int column, CStringW& text) override;
    void UpdateInfoPane(int tableId, int row, int column) override;
    bool BindTables() override;
    // A version-2.02 accounting report: its table from the old table 100.
    bool ConvertVersion2Document(OrvCartella& old, const ContCampo& documentBag, int& failedTable) override;

private:
    // One level of the change guard entered and left again: false only when
    // the guard finds the change feeding itself.
    bool PassGuard(int tableId, int row, int column, bool changing);

    ODTabDati* table_ = nullptr;
};
