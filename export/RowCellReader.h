#pragma once
// Reads the cells of many columns from one row with a single walk over the
// row's values, where a look-up per column would walk them again for every
// cell. Reads exactly what RowRecord::GetCellText gives for each column.

#include "core/CStringW.h"

#include <string>
#include <string_view>
#include <vector>

class ContCampo;
class RowRecord;

class RowCellReader {
public:
    // The column numbers, in the order the writer asks for them.
    explicit RowCellReader(const std::vector<int>& columnNumbers);

    // Finds the row's items of every column.
    void Read(const RowRecord& row);
    // The text of the index-th column of the last row read.
    void GetText(size_t index, CStringW& out) const;
    // The same text without a copy: a view into the row (valid while the row
    // is unchanged), or into scratch when the stored value holds zero units.
    std::u16string_view GetView(size_t index, std::u16string& scratch) const;

private:
    // Per column its slot (one per distinct number), -1 for a number no
    // cell can have.
    std::vector<int> slotOfColumn_;
    // Per number up to the largest, its slot or -1.
    std::vector<int> slotOfNumber_;
    // Per slot the item's position in the row's values, or "no item".
    std::vector<unsigned> positions_;
    const ContCampo* values_ = nullptr;
};
