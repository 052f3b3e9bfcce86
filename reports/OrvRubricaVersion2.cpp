// The import of version-2.02 address books: the rows of the old table 100
// kept whole, and each of its columns below 4096 a user column of its own,
// so that no old field lands on a column the address book now uses.

#include "reports/OrvRubrica.h"

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/TipoVisteList.h"
#include "document/Version2Conversion.h"

bool OrvRubrica::ConvertVersion2Document(OrvCartella& old, const ContCampo&, int& failedTable) {
    failedTable = kTableId;
    ODTabDati* table = table_ ? table_ : (GetDocument() ? GetDocument()->GetTable(kTableId) : nullptr);
    const ODTabDati* oldTable = old.GetTable(kTableId);
    if (!table || !oldTable) return false;
    Version2Conversion::CopyUserColumns(table, oldTable);
    table->GetRows().Assign(oldTable->GetRows());
    table->GetSecondRows().Assign(oldTable->GetSecondRows());

    ColonnaList view;
    table->GetViews().GetView(view, 0);
    ColonnaList oldView;
    oldTable->GetViews().GetView(oldView, 0);
    for (int i = 0; const ColumnRecord* column = oldView.ColumnAt(i); ++i) {
        if (column->Number >= ColumnRecord::kFirstUserColumn) continue;
        const int number = view.NextFreeUserColumnNumber();
        table->GetRows().RenameColumn(column->Number, number);
        table->GetSecondRows().RenameColumn(column->Number, number);
        ColumnRecord moved(*column);
        moved.Number = number;
        moved.Visible = true;
        view.InsertColumn(moved, -1);
    }
    table->GetViews().SetView(view);
    table->MarkKeyIndexDirty();
    failedTable = 0;
    return true;
}
