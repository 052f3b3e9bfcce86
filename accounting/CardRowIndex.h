#pragma once
// The Transactions rows each code moves, gathered in one reading of the table
// for a run of cards: each card of the run then reads only its own rows
// instead of the whole table. Codes are kept per kind (accounts, VAT accounts
// and categories under 0, the three cost-centre columns under 1 to 3).

#include "core/CStringW.h"

#include <string_view>
#include <unordered_map>
#include <vector>

class CardRowIndex {
public:
    static constexpr int kAccounts = 0;
    static constexpr int kKindCount = 4;

    // Row (rows come in ascending order) moves code of kind; a row named
    // twice for the same code is kept once. Nothing for an empty code.
    void Add(int kind, const CStringW& code, int row);
    // The rows of code in table order; null for a code no row moves.
    const std::vector<int>* RowsOf(int kind, const CStringW& code) const;

    // The contra account a card shows for a row that names one side only,
    // as the reading in table order found it; empty when none was kept.
    void SetContra(int row, const CStringW& contra);
    CStringW ContraOf(int row) const;

private:
    struct CodeHash {
        size_t operator()(const CStringW& code) const {
            return std::hash<std::u16string_view>()(code.Characters());
        }
    };
    std::unordered_map<CStringW, std::vector<int>, CodeHash> rows_[kKindCount];
    std::unordered_map<int, CStringW> contras_;
};
