/*
 * Default sort request: keys 0, ascending, natural comparison, no amounts, all rows.
 */
#include "core/StruCampiChiaviSort.h"

StruCampiChiaviSort::StruCampiChiaviSort() : selectedRowsOnly(false), firstRow(-1), lastRow(-1) {
    for (int i = 0; i < kKeyCount; ++i) {
        key[i] = 0;
        ascending[i] = true;
        number[i] = true;
        decimal[i] = 0;
    }
}

StruCampiChiaviSort::~StruCampiChiaviSort() = default;

// Delegates to the defaulted copy assignment.
StruCampiChiaviSort& StruCampiChiaviSort::Assign(const StruCampiChiaviSort& other) {
    *this = other;
    return *this;
}
