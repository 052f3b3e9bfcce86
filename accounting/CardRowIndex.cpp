/*
 * Keeps, per kind and code, the rows that move that code, and a contra account per row. Add relies
 * on rows arriving in ascending order, so it drops only a repeat of the last row added.
 */
#include "accounting/CardRowIndex.h"

void CardRowIndex::Add(int kind, const CStringW& code, int row) {
    // A kind out of range is ignored rather than used as an index.
    if (kind < 0 || kind >= kKindCount || !code.HasText()) return;
    std::vector<int>& rows = rows_[kind][code];
    if (rows.empty() || rows.back() != row) rows.push_back(row);
}

const std::vector<int>* CardRowIndex::RowsOf(int kind, const CStringW& code) const {
    if (kind < 0 || kind >= kKindCount) return nullptr;
    const auto found = rows_[kind].find(code);
    return found == rows_[kind].end() ? nullptr : &found->second;
}

void CardRowIndex::SetContra(int row, const CStringW& contra) {
    if (contra.HasText())
        contras_[row] = contra;
    else
        contras_.erase(row);
}

CStringW CardRowIndex::ContraOf(int row) const {
    const auto found = contras_.find(row);
    return found == contras_.end() ? CStringW() : found->second;
}
