/*
 * Copies a row into out one target column at a time and skips protected columns. A user column is
 * looked up in the source by its XML name, so a user column that is not found there is skipped
 * even when its number exists in the source.
 */
#include "import/CopyRowByColumns.h"

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"

void CopyRowByColumns(const ODTabDati& source, const RowRecord& sourceRow, ODTabDati& target, RowRecord& out,
                      bool userColumnsOnly) {
    const ColonnaList& columns = target.GetBaseColumns();
    const ColonnaList& sourceColumns = source.GetBaseColumns();
    for (int i = 0; i < columns.GetCount(); ++i) {
        const ColumnRecord* column = columns.ColumnAt(i);
        if (!column || column->SystemProtected) continue;
        // With userColumnsOnly the start is 0, so only a user column found by name below can
        // supply a source column, and every program column falls through to the skip.
        int sourceColumn = userColumnsOnly ? 0 : column->Number;
        if (column->IsUserColumn() && !sourceColumns.FindColumnById(column->GetXmlName(), sourceColumn, true))
            sourceColumn = 0;
        if (sourceColumn <= 0) continue;
        CStringW text;
        if (!sourceRow.GetCellText(sourceColumn, text) || !text.HasText()) continue;
        FieldTypeInfo type;
        if (!target.GetColumnType(column->Number, type)) continue;
        type.SanitizeStoredText(text);
        if (target.ValidateCellText(-1, column->Number, text)) out.SetCellText(column->Number, text);
    }
}
