/*
 * Builds and drives an accounting-report document around its single report table. The constructor
 * sets the document's kind and main table. CreateTables builds the table through
 * CreateReportTable, hands it to the document and keeps a raw pointer, while BindTables finds the
 * same table again in a loaded file. Cell-change notifications only pass through the change guard,
 * and the version-2 conversion fills the table from the old table 100 by a column map.
 */
#include "accounting/ContProsp1.h"

#include "accounting/AccountingSchemas.h"
#include "document/ColonnaList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"
#include "document/Version2Conversion.h"
#include "services/InfoPane.h"
#include "services/StackNotifyChange.h"

namespace {

using S = AccountingSchemas;
constexpr int kListOrder = 1;

} // namespace

// A null document is accepted and left unconfigured.
ContProsp1::ContProsp1(OrvCartella* document, const NewFileDescriptor& descriptor)
    : OrvAction(document, &descriptor) {
    if (document) {
        document->SetKindCode(OrvCartella::kKindAccountingReport);
        document->SetMainTableId(kReportTableId);
    }
}

// The table belongs to the document.
ContProsp1::~ContProsp1() = default;

std::unique_ptr<ODTabDati> ContProsp1::CreateReportTable(OrvCartella* document) {
    SchemaOptions o;
    // Without a document the options keep their default language.
    if (document) o.language = document->GetBaseData().LangID_current;
    ColonnaList columns;
    AddSystemColumns(o.language, columns);
    const FieldTypeInfo upper = S::TextType(true);
    const FieldTypeInfo flag(FieldTypeInfo::kBool);
    // The six report columns follow the system columns: group and Gr as upper-case text, the last
    // three as boolean user columns.
    columns.InsertColumn(S::MakeColumn(o, 5020, kGroupColumn, upper, 150, S::kUpper), -1);
    columns.InsertColumn(S::MakeColumn(o, 5022, kDescriptionColumn, S::TextType(false), 600, 0), -1);
    columns.InsertColumn(S::MakeColumn(o, 5024, kGrColumn, upper, 100, S::kUpper), -1);
    columns.InsertColumn(S::MakeColumn(o, 5028, kTotalsOnlyColumn, flag, 200, S::kUserColumn), -1);
    columns.InsertColumn(S::MakeColumn(o, 5029, kKeepRowsColumn, flag, 200, S::kUserColumn), -1);
    columns.InsertColumn(S::MakeColumn(o, 5030, kWithMovementsColumn, flag, 200, S::kUserColumn), -1);

    auto table = std::make_unique<ODTabDati>(document, kReportTableId);
    table->SetNamesFromString(kTableNameText);
    TipoVisteList& views = table->GetViews();
    views.SetView(S::MakeView(o, columns, TipoVisteList::kBaseView, S::kBaseViewText));
    views.SetCurrentView(TipoVisteList::kBaseView);
    table->SetKeyColumn(kGroupColumn);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(kListOrder);
    // The starter row is added before SetModified(false), so a new file does not start out as
    // changed.
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

bool ContProsp1::CreateTables() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    std::unique_ptr<ODTabDati> table = CreateReportTable(document);
    // The pointer is taken before the move empties the unique_ptr; if AddUnit refuses the table,
    // table_ is reset, yet CreateTables still returns true.
    table_ = table.get();
    if (!document->AddUnit(std::move(table))) table_ = nullptr;
    return true;
}

bool ContProsp1::PassGuard(int tableId, int row, int column, bool changing) {
    OrvCartella* document = GetDocument();
    OrvDataUnit* unit = document ? document->FindUnit(tableId) : nullptr;
    // Changes in unknown tables, or with no guard, always pass.
    if (!unit) return true;
    StackNotifyChange* guard = GetStackNotifyChange();
    if (!guard) return true;
    if (!guard->Push(unit->GetUnitRef(), row, column, changing)) return false;
    return guard->LeaveLevel();
}

bool ContProsp1::CellChanged(int tableId, int row, int column) {
    return PassGuard(tableId, row, column, false);
}

bool ContProsp1::CellChanging(int tableId, int row, int column) {
    return PassGuard(tableId, row, column, true);
}

void ContProsp1::NormalizeCellText(int tableId, int /*column*/, CStringW& text) {
    // Only texts of the report table are trimmed, in every column.
    if (tableId == kReportTableId) text.TrimChar(u' ');
}

void ContProsp1::UpdateInfoPane(int /*tableId*/, int /*row*/, int /*column*/) {
    if (InfoPane* pane = GetInfoPane()) {
        pane->SetMode(InfoPane::kModeText);
        pane->Clear();
    }
}

bool ContProsp1::BindTables() {
    OrvCartella* document = GetDocument();
    // False when there is no document or it has no unit 100.
    table_ = document ? document->GetTable(kReportTableId) : nullptr;
    return table_ != nullptr;
}

bool ContProsp1::ConvertVersion2Document(OrvCartella& old, const ContCampo&, int& failedTable) {
    // Preset so each early return names the report table; cleared only on success.
    failedTable = kReportTableId;
    ODTabDati* table = table_ ? table_ : (GetDocument() ? GetDocument()->GetTable(kReportTableId) : nullptr);
    const ODTabDati* oldTable = old.GetTable(kReportTableId);
    if (!table || !oldTable) return false;
    Version2Conversion::CopyUserColumns(table, oldTable);
    // The copy's result is not checked; no old column feeds kWithMovementsColumn, so it gets no
    // old data.
    Version2Conversion::CopyTableByMap(table, oldTable,
                                       {{2, kDescriptionColumn}, {31, kGroupColumn}, {33, kGrColumn},
                                        {35, kTotalsOnlyColumn}, {36, kKeepRowsColumn}});
    table->MarkKeyIndexDirty();
    failedTable = 0;
    return true;
}
