#pragma once
// One record of a sort: the row being sorted (the storage of its list node),
// its position before the sort and the values of up to five keys. Equal rows
// keep their input order, so the order of records is strict.

#include "core/SortValue.h"
#include "core/StruCampiChiaviSort.h"

#include <memory>

class SortRow {
public:
    SortRow(void* row, int inputPosition);
    SortRow(const SortRow&) = delete;
    SortRow& operator=(const SortRow&) = delete;
    ~SortRow();

    void* GetRow() const { return row_; }
    int GetInputPosition() const { return inputPosition_; }
    // Null until set.
    const SortValue* GetValue(int position) const;

    // The value of key position (0-4) becomes text, read as the request says
    // for that position: an amount when its decimal flag is set, else a text
    // with its ascending and number flags. Other positions are ignored.
    void SetValue(const StruCampiChiaviSort& request, int position, const CStringW& text);

    // True when this row must follow other: the first key whose values differ
    // decides, a missing value follows a present one, and rows equal on every
    // key keep their input positions.
    bool ComesAfter(const SortRow& other) const { return ComesAfterFrom(other, 0); }
    // The same test, the keys before position taken as equal.
    bool ComesAfterFrom(const SortRow& other, int position) const;

private:
    void* row_;
    int inputPosition_;
    std::unique_ptr<SortValue> value_[StruCampiChiaviSort::kKeyCount];
};
