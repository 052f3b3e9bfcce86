/*
 * Implements a row's cells over its ContCampo bags: values_ holds the cell texts and inputTexts_
 * the typed texts, and most operations hand on to the bag. Each row object takes its identity from
 * a process-wide atomic counter, both when built and when copied, while assignment keeps the
 * target's identity. The in-passing reads work on the bag's raw stored units and fall back to the
 * usual reads when a zero unit is present.
 */
#include "document/RowRecord.h"

#include <atomic>

namespace {

std::uint64_t NextRowIdentity() {
    // One count for every row, whichever thread builds it.
    static std::atomic<std::uint64_t> last{0};
    // Only uniqueness matters, so relaxed ordering is enough; the +1 makes the first identity 1,
    // so 0 is never handed out.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

RowRecord::Identity::Identity() : value(NextRowIdentity()) {}

// The source's number is ignored: a copy is a different row object and takes the next number.
RowRecord::Identity::Identity(const Identity&) : value(NextRowIdentity()) {}

// Delegates to the copy constructor, so the new row also takes a fresh identity, not the source's.
RowRecord::RowRecord(const RowRecord& other, int indexTag) : RowRecord(other) {
    indexTag_ = indexTag;
}

int RowRecord::SetBagText(ContCampo& bag, int column, const CStringW& text) {
    // A bag that cannot grow keeps its old value (and the row stays as it was).
    return bag.SetText(column, text);
}

bool RowRecord::GetCellText(int column, CStringW& out) const {
    return values_.GetText(column, out);
}

int RowRecord::GetCellInt(int column) const {
    return values_.GetLong(column);
}

int RowRecord::SetCellText(int column, const CStringW& text) {
    return SetBagText(values_, column, text);
}

int RowRecord::SetCellInt(int column, int value) {
    CStringW text;
    text.SetInt(value, false);
    return SetCellText(column, text);
}

bool RowRecord::SetCellTextIfChanged(int column, const CStringW& text) {
    // An invalid column or an unchanged text returns false with nothing written; true only when
    // SetCellText reports 0.
    if (!ContCampo::IsValidFieldKey(column) || values_.TextEquals(column, text)) return false;
    return SetCellText(column, text) == 0;
}

bool RowRecord::CellEquals(int column, const CStringW& text) const {
    return values_.TextEquals(column, text);
}

// A value holding a zero unit (only from a damaged file) is read the usual way,
// which leaves such units out.
bool RowRecord::GetCellTextInPassing(int column, CStringW& out) const {
    const std::u16string_view units = values_.StoredUnits(column);
    // A zero unit in the raw units sends the read down the usual path, which leaves such units
    // out.
    if (units.find(u'\0') != std::u16string_view::npos) return GetCellText(column, out);
    // Otherwise the stored units are copied as they stand, with no index built over the row.
    out.SetText(units.data(), unsigned(units.size()));
    return true;
}

bool RowRecord::CellEqualsInPassing(int column, const CStringW& text) const {
    const std::u16string_view units = values_.StoredUnits(column);
    if (units.find(u'\0') != std::u16string_view::npos) return CellEquals(column, text);
    return units == text.Characters();
}

bool RowRecord::CopyCell(int column, const RowRecord& other) {
    if (!ContCampo::IsValidFieldKey(column)) return false;
    // For a different row the bag copies the item itself; for the same row the value is read into
    // a copy first and written back through SetCellText.
    if (&other != this) return values_.CopyKeyFrom(column, other.values_);
    CStringW value;
    other.values_.GetText(column, value);
    SetCellText(column, value);
    return true;
}

int RowRecord::ApplyAmount(int column, const CStringW& amount, int decimals, int roundingType, int op) {
    // The input text goes even when the amount operation fails, because only values_ is restored.
    inputTexts_.RemoveKey(column);
    CStringW operand(amount);
    // A snapshot of the whole bag, so a non-zero result leaves the values exactly as they were
    // before the operation.
    const ContCampo before(values_);
    const int result = values_.ApplyAmountOp(column, operand, decimals, roundingType, op);
    if (result != 0) values_ = before;
    return result;
}

void RowRecord::RemoveColumn(int column) {
    inputTexts_.RemoveKey(column);
    values_.RemoveKey(column);
}

void RowRecord::RemoveColumnRange(int first, int last) {
    inputTexts_.RemoveKeyRange(first, last);
    values_.RemoveKeyRange(first, last);
}

void RowRecord::RenameColumn(int oldColumn, int newColumn) {
    if (!ContCampo::IsValidFieldKey(oldColumn) || !ContCampo::IsValidFieldKey(newColumn) ||
        oldColumn == newColumn)
        return;
    // Two items with one key would leave the second unreadable and stale.
    for (ContCampo* bag : {&values_, &inputTexts_}) {
        // A bag without oldColumn is skipped, so a cell it holds under newColumn survives there.
        if (!bag->HasAnyKey(oldColumn, 0, 0)) continue;
        bag->RemoveKey(newColumn);
        bag->RenameKey(oldColumn, newColumn);
    }
}

bool RowRecord::HasAnyColumn(int c1, int c2, int c3) const {
    return values_.HasAnyKey(c1, c2, c3) || inputTexts_.HasAnyKey(c1, c2, c3);
}

bool RowRecord::HasAnyColumn(std::initializer_list<int> columns) const {
    return values_.HasAnyKey(columns) || inputTexts_.HasAnyKey(columns);
}

bool RowRecord::GetInputText(int column, CStringW& out) const {
    return inputTexts_.GetText(column, out);
}

int RowRecord::SetInputText(int column, const CStringW& text) {
    return SetBagText(inputTexts_, column, text);
}

bool RowRecord::SetState(int state) {
    // Setting the same state again reports no change, so callers only react to real changes.
    if (state_ == state) return false;
    state_ = state;
    return true;
}

bool RowRecord::IsEmpty() const {
    // The extra bags, the work text and the attributes do not count: a row with only a style or a
    // page break is still empty.
    return values_.CountItems() == 0 && inputTexts_.CountItems() == 0;
}
