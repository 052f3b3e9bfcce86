#pragma once
// Postings summed in memory while a pass over every row runs, and written
// once per cell when the pass ends. A recheck posts each transaction into a
// handful of the same few hundred cells; writing a cell means reading,
// adding and formatting its text, so writing each cell once instead of once
// per row is what keeps a recheck of a large file fast. The operands are
// rounded to the cell's format before they are summed, so the written sums
// equal those of posting row by row.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"

#include <cstddef>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

class ODTabDati;

// A plain decimal text ("-" digits ["." digits]) with at most `decimals`
// decimals: rounding it to that many decimals changes nothing, so the text can
// be read as it is. Postings meet such texts almost always.
bool HasAtMostDecimals(const CStringW& text, int decimals);
// text = amount rounded to format (empty for zero), value = its number;
// false when nothing is left to post.
bool RoundOperand(const CStringW& amount, AmountFormat format, CStringW& text, AmountDecimal& value);
// A non-zero amount written exactly as the amount format writes it (no
// leading zeros, exactly `decimals` decimals).
bool IsFormattedAmount(const CStringW& text, int decimals);

class PostingBatch {
public:
    // Adds (or subtracts) operand, already rounded to format (RoundOperand),
    // into the pending sum of the cell.
    void Post(ODTabDati* table, int row, int column, const AmountDecimal& operand, bool add,
              AmountFormat format);
    // Adds or subtracts into a running text total (the file's differences).
    void PostToTotal(CStringW* total, const AmountDecimal& operand, bool add, AmountFormat format);
    // Writes every pending sum into its cell and total; the batch is empty afterwards.
    void Flush();
    bool IsEmpty() const { return cells_.empty() && totals_.empty(); }

    struct Pending {
        AmountDecimal sum;
        AmountFormat format;
    };

private:
    using CellKey = std::tuple<ODTabDati*, int, int>;
    struct CellKeyHash {
        std::size_t operator()(const CellKey& key) const {
            const auto& [table, row, column] = key;
            return std::hash<const void*>()(table) ^ (std::size_t(unsigned(row)) * 1000003u) ^
                   (std::size_t(unsigned(column)) * 0x9E3779B1u);
        }
    };
    // Written in any order: every cell takes its own sum.
    std::unordered_map<CellKey, Pending, CellKeyHash> cells_;
    std::map<CStringW*, Pending> totals_;
};
