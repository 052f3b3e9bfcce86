/*
 * Holds one row's prepared key values and its input position, and gives the strict ordering test a
 * sort uses to place rows. Values are made by SetValue from the request and then compared key by
 * key.
 */
#include "core/SortRow.h"

#include <algorithm>

SortRow::SortRow(void* row, int inputPosition) : row_(row), inputPosition_(inputPosition) {}

SortRow::~SortRow() = default;

const SortValue* SortRow::GetValue(int position) const {
    if (position < 0 || position >= StruCampiChiaviSort::kKeyCount) return nullptr;
    return value_[position].get();
}

void SortRow::SetValue(const StruCampiChiaviSort& request, int position, const CStringW& text) {
    if (position < 0 || position >= StruCampiChiaviSort::kKeyCount) return;
    value_[position].reset();
    // A set decimal flag picks the amount constructor, which ignores the number flag.
    if (request.decimal[position] != 0)
        value_[position] = std::make_unique<SortValue>(text, request.ascending[position]);
    else
        value_[position] =
            std::make_unique<SortValue>(text, request.ascending[position], request.number[position]);
}

bool SortRow::ComesAfterFrom(const SortRow& other, int position) const {
    // A negative starting position is taken as 0, so every key is compared.
    for (int i = std::max(position, 0); i < StruCampiChiaviSort::kKeyCount; ++i) {
        const SortValue* mine = value_[i].get();
        const SortValue* theirs = other.value_[i].get();
        if (mine && theirs) {
            const int r = mine->CompareTo(*theirs);
            if (r != 0) return r > 0;
        } else if (mine || theirs) {
            // Only one value present: the row without it follows, so this row comes after exactly
            // when its own value is missing.
            return !mine;
        }
    }
    // On a full tie, the later input position follows. This keeps the sort stable, and a row never
    // comes after itself.
    return other.inputPosition_ < inputPosition_;
}
