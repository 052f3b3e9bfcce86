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

#include <cstdint>
#include <map>
#include <vector>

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

// A posted amount as its cells take it: the magnitude rounded to the format
// (RoundOperand), the sign apart (a negative amount goes to the other side).
// The number is kept as a count of the format's smallest units when it fits
// in 64 bits, which is what a batch sums; otherwise as a decimal.
struct PostingOperand {
    PostingOperand(const CStringW& amount, AmountFormat format);
    bool IsEmpty() const { return !text.HasText(); }
    // The number as a decimal, whichever way it is kept.
    AmountDecimal Value() const;

    CStringW text;
    bool negative = false;
    bool scaled = false;
    int64_t units = 0;   // when scaled: the magnitude in 10^-decimals
    int decimals = 0;    // when scaled
    AmountDecimal value; // when not scaled
};

class PostingBatch {
public:
    // Adds (or subtracts) the operand, rounded to format, into the pending sum of the cell.
    void Post(ODTabDati* table, int row, int column, const PostingOperand& operand, bool add,
              AmountFormat format);
    // Adds or subtracts into a running text total (the file's differences).
    void PostToTotal(CStringW* total, const PostingOperand& operand, bool add, AmountFormat format);
    // Writes every pending sum into its cell and total; the batch is empty afterwards.
    void Flush();
    bool IsEmpty() const { return pending_.empty() && totals_.empty(); }

    // A cell's sum: whole units of the format while every operand had them and
    // the sum fits, else a decimal.
    struct Pending {
        void Add(const PostingOperand& operand, bool add, AmountFormat format);
        CStringW Text() const;

        bool scaled = true;
        int64_t units = 0;
        int scale = -1; // the decimals of units; -1 before the first operand
        AmountDecimal sum;
        AmountFormat format;
    };

private:
    struct Slot {
        uint32_t table = 0;   // index in tables_ plus one; 0 for a free slot
        uint32_t pending = 0; // index in pending_
        int row = 0;
        int column = 0;
    };
    Pending& CellFor(ODTabDati* table, int row, int column);
    void Grow();

    // Open addressing with linear probing over small slots; the capacity is a
    // power of two, at most half used. The sums sit apart, in posting order.
    std::vector<Slot> slots_;
    std::vector<Pending> pending_;
    std::vector<ODTabDati*> tables_;
    ODTabDati* lastTable_ = nullptr;
    uint32_t lastTableIndex_ = 0;
    std::map<CStringW*, Pending> totals_;
};
