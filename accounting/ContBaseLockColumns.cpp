// ContBase: the lock cells of a transaction row that is not locked.

#include "accounting/ContBase.h"
#include "document/RowRecord.h"

namespace {

constexpr int kLockNumberColumn = 1050;
constexpr int kLockDigestColumns[] = {1051, 1052, 1053};

} // namespace

bool ContBase::ClearLockColumnsOfUnlockedRow(RowRecord& row) {
    // A row copied or pasted from a locked row must not pass for locked.
    if (row.GetProtection() == RowRecord::kLocked) return false;
    CStringW number;
    if (!row.GetCellText(kLockNumberColumn, number) || !number.HasText()) return false;
    row.RemoveColumn(kLockNumberColumn);
    for (int column : kLockDigestColumns)
        row.RemoveColumn(column);
    return true;
}
