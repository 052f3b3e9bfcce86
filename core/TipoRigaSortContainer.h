#pragma once
// The records of one sort, one per row in the rows' order. The caller adds a
// record per row, sets its key values, sorts, and gives the rows in the
// sorted order to its own list's nodes (rows are never copied). Removing a
// record deletes its values, never its row.
//
// Both sorts are stable by SortRow::ComesAfter and work on the records
// first..last only: a negative first counts as 0; a last that is negative or
// past the end counts as the last record; nothing is sorted when first is
// past the end or not below last.

#include "core/ListContainer.h"
#include "core/SortRow.h"

#include <vector>

class TipoRigaSortContainer : public ListContainer {
public:
    TipoRigaSortContainer() = default;
    ~TipoRigaSortContainer() override;

    // Appends a record for row; its key values are set on the record returned.
    SortRow* AddRow(void* row, int inputPosition);

    // Puts the records themselves in order. False, with the order unchanged,
    // when the node of a record in the range is pinned.
    bool Sort(int first, int last);
    // The rows of all records, those of first..last in sorted order; the
    // records stay where they are (for a caller that drops them afterwards).
    std::vector<void*> GetSortedRows(int first, int last) const;

    // The rows of the records in the container's order.
    std::vector<void*> GetRowsInOrder() const;

    void DestroyElement(void* element) override;

private:
    struct Entry;
    struct Summary;
    // The records in container order, first..last sorted; false when there is
    // nothing to sort.
    bool SortEntries(int& first, int& last, std::vector<Entry>& entries) const;
};
