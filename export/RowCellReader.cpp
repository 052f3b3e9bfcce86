/*
 * Maps each requested column number to a shared slot once, then for each row walks the row's
 * values a single time, keeping the first item position per slot, and answers each column's text
 * from that position. Read must come before GetView or GetText. A column with an invalid number,
 * or one whose key the row lacks, reads as empty text. Repeated numbers share one slot, so the
 * walk can stop once every distinct number is found.
 */
#include "export/RowCellReader.h"

#include "core/ContCampo.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// An item is its key unit, then a 32-bit length in two units, then the text, so the value starts 3
// units after the item.
constexpr unsigned kHeaderUnits = 3;

} // namespace

RowCellReader::RowCellReader(const std::vector<int>& columnNumbers) {
    int largest = 0;
    for (const int number : columnNumbers)
        if (ContCampo::IsValidFieldKey(number)) largest = std::max(largest, number);
    // Sized so that any valid number indexes it directly: columns {5, 2, 5} give 6 entries.
    slotOfNumber_.assign(size_t(largest) + 1, -1);
    for (const int number : columnNumbers) {
        if (!ContCampo::IsValidFieldKey(number)) {
            slotOfColumn_.push_back(-1);
            continue;
        }
        int& slot = slotOfNumber_[size_t(number)];
        // A repeated number reuses its first slot: {5, 2, 5} gives slots 0, 1, 0 and two
        // positions.
        if (slot < 0) slot = int(positions_.size()), positions_.push_back(ContCampo::kNoItem);
        slotOfColumn_.push_back(slot);
    }
}

void RowCellReader::Read(const RowRecord& row) {
    values_ = &row.Values();
    // Clears the previous row's positions, so a key this row lacks reads as no item.
    std::fill(positions_.begin(), positions_.end(), ContCampo::kNoItem);
    const char16_t* units = values_->GetData();
    size_t left = positions_.size();
    // The walk the look-up by key makes; the first item of a key is its cell.
    for (unsigned pos = values_->NextItem(ContCampo::kNoItem); left > 0 && pos != ContCampo::kNoItem;
         pos = values_->NextItem(pos)) {
        const unsigned key = units[pos];
        // Keys above the largest requested number belong to no column.
        if (key >= slotOfNumber_.size()) continue;
        const int slot = slotOfNumber_[key];
        if (slot < 0 || positions_[size_t(slot)] != ContCampo::kNoItem) continue;
        positions_[size_t(slot)] = pos;
        // Once every slot is found, the walk stops early.
        --left;
    }
}

std::u16string_view RowCellReader::GetView(size_t index, std::u16string& scratch) const {
    const int slot = index < slotOfColumn_.size() ? slotOfColumn_[index] : -1;
    const unsigned pos = slot < 0 || !values_ ? ContCampo::kNoItem : positions_[size_t(slot)];
    if (pos == ContCampo::kNoItem) return {};
    // As the bag reads a value: nothing when it does not fit in the text,
    // and without its zero units.
    const char16_t* units = values_->GetData();
    uint32_t length;
    // The low half of the length is in the first unit, which a little-endian copy reads the same
    // way.
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&length, units + pos + 1, sizeof length);
    else
        length = uint32_t(units[pos + 1]) | (uint32_t(units[pos + 2]) << 16);
    // Summed in 64 bits so that a huge length cannot wrap past the check.
    if (uint64_t(pos) + kHeaderUnits + length > values_->GetLength()) return {};
    const std::u16string_view value(units + pos + kHeaderUnits, length);
    if (value.find(u'\0') == std::u16string_view::npos) return value;
    // The returned view then points into scratch and lives only as long as scratch is unchanged.
    scratch.clear();
    for (const char16_t c : value)
        if (c) scratch.push_back(c);
    return scratch;
}

void RowCellReader::GetText(size_t index, CStringW& out) const {
    std::u16string scratch;
    const std::u16string_view value = GetView(index, scratch);
    if (value.empty())
        out.Clear();
    else
        out.SetText(value.data(), unsigned(value.size()));
}
