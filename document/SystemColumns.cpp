/*
 * Gives each table a text column titled in the chosen language, Index first and then SysCod,
 * appended at the list's end.
 */
#include "document/SystemColumns.h"

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"

#include <utility>

namespace {

constexpr int kIndexColumn = 1;
constexpr int kSysCodColumn = 2;
constexpr int kIndexText = 3360;  // "Index;Index"
constexpr int kSysCodText = 3361; // "SysCod;SysCod"
constexpr int kWidth = 100;

} // namespace

void AddSystemColumns(int language, ColonnaList& columns) {
    // Pairs each column number with the id of its title text.
    for (const auto& [column, textId] :
         {std::pair{kIndexColumn, kIndexText}, std::pair{kSysCodColumn, kSysCodText}}) {
        ColumnRecord record(language, textId, column, FieldTypeInfo(FieldTypeInfo::kString), kWidth);
        // The user may hide them but never delete them.
        record.System = true;
        columns.InsertColumn(record, -1);
    }
}
