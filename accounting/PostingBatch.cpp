#include "accounting/PostingBatch.h"

#include "accounting/TotalsHelpers.h"
#include "document/ODTabDati.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

constexpr int kOpAdd = 1;

// Lengths of the integer and decimal parts of a plain decimal text; false
// for anything else (exponents, blanks, signs inside, no digits).
bool SplitPlainDecimal(const CStringW& text, unsigned& integerDigits, unsigned& decimalDigits,
                       bool& nonZero) {
    const unsigned length = text.GetLength();
    unsigned i = length > 0 && text.GetAt(0) == u'-' ? 1 : 0;
    integerDigits = decimalDigits = 0;
    nonZero = false;
    for (; i < length && text.GetAt(i) >= u'0' && text.GetAt(i) <= u'9'; ++i, ++integerDigits)
        nonZero |= text.GetAt(i) != u'0';
    if (i < length && text.GetAt(i) == u'.') {
        for (++i; i < length && text.GetAt(i) >= u'0' && text.GetAt(i) <= u'9'; ++i, ++decimalDigits)
            nonZero |= text.GetAt(i) != u'0';
    }
    return i == length && integerDigits + decimalDigits > 0;
}

} // namespace

bool HasAtMostDecimals(const CStringW& text, int decimals) {
    unsigned integerDigits = 0, decimalDigits = 0;
    bool nonZero = false;
    return SplitPlainDecimal(text, integerDigits, decimalDigits, nonZero) && decimals >= 0 &&
           decimalDigits <= unsigned(decimals);
}

bool IsFormattedAmount(const CStringW& text, int decimals) {
    unsigned integerDigits = 0, decimalDigits = 0;
    bool nonZero = false;
    if (!SplitPlainDecimal(text, integerDigits, decimalDigits, nonZero) || !nonZero || decimals < 0)
        return false;
    const unsigned start = text.GetAt(0) == u'-' ? 1 : 0;
    // "0.50" keeps its one zero; "00.50" and ".50" are not the written form.
    if (integerDigits == 0 || (integerDigits > 1 && text.GetAt(start) == u'0')) return false;
    const bool hasPoint = start + integerDigits < text.GetLength();
    if (decimals == 0) return !hasPoint;
    return hasPoint && decimalDigits == unsigned(decimals);
}

bool RoundOperand(const CStringW& amount, AmountFormat format, CStringW& text, AmountDecimal& value) {
    value = AmountDecimal();
    if (HasAtMostDecimals(amount, format.decimals)) {
        text = amount;
        amount.ToDecimal(value);
        if (value.IsZero()) text.Clear();
    } else {
        AmountDecimal exact;
        amount.ToDecimal(exact);
        text.SetDecimal(exact, format.decimals, format.roundingType, false);
        text.ToDecimal(value);
    }
    return text.HasText();
}

namespace {

// The value of a plain decimal text ("-" digits ["." digits], digits on at
// least one side) with at most `decimals` decimals, in 10^-decimals; false
// when it is no such text or does not fit in 64 bits.
bool ReadUnits(const CStringW& text, int decimals, int64_t& units) {
    if (decimals < 0 || decimals > 18) return false;
    const std::u16string_view chars = text.Units();
    size_t i = !chars.empty() && chars[0] == u'-' ? 1 : 0;
    const bool negative = i == 1;
    // Eighteen digits always fit, so no digit needs a check of its own.
    uint64_t value = 0;
    unsigned digits = 0, decimalDigits = 0;
    bool point = false;
    for (; i < chars.size(); ++i) {
        const unsigned digit = unsigned(chars[i]) - u'0';
        if (digit <= 9) {
            value = value * 10 + digit;
            ++digits;
            decimalDigits += point;
        } else if (chars[i] == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
        if (digits > 18) return false;
    }
    if (digits == 0 || decimalDigits > unsigned(decimals)) return false;
    // The scaled value may pass 18 digits: 10^18 * 9.2 is the limit.
    for (unsigned k = decimalDigits; k < unsigned(decimals); ++k)
        if (__builtin_mul_overflow(value, uint64_t(10), &value)) return false;
    if (value > uint64_t(INT64_MAX)) return false;
    units = negative ? -int64_t(value) : int64_t(value);
    return true;
}

// units in 10^-decimals as the amount format writes it: "-" digits "." decimals,
// "0.00" for zero.
CStringW UnitsText(int64_t units, int decimals) {
    const bool negative = units < 0;
    // The magnitude of INT64_MIN does not fit in an int64_t, it does in a uint64_t.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(units) : uint64_t(units);
    char16_t buffer[48];
    int at = 48;
    int written = 0;
    do {
        if (written == decimals && decimals > 0) buffer[--at] = u'.';
        buffer[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
        ++written;
    } while (magnitude != 0 || written <= decimals);
    if (negative) buffer[--at] = u'-';
    CStringW text;
    text.SetText(buffer + at, unsigned(48 - at));
    return text;
}

AmountDecimal UnitsValue(int64_t units, int decimals) {
    AmountDecimal value;
    value.SetText(UnitsText(units, decimals));
    return value;
}

} // namespace

PostingOperand::PostingOperand(const CStringW& amount, AmountFormat format) {
    // Every leading minus goes; the rest is the magnitude.
    const std::u16string_view all = amount.Units();
    const size_t signs = std::min(all.find_first_not_of(u'-'), all.size());
    negative = signs > 0;
    CStringW magnitude = amount;
    if (negative) magnitude.SetText(all.data() + signs, unsigned(all.size() - signs));
    // A plain text with no more decimals than the format is taken as it is (RoundOperand).
    if (ReadUnits(magnitude, format.decimals, units)) {
        scaled = true;
        decimals = format.decimals;
        if (units != 0) text = magnitude;
        return;
    }
    RoundOperand(magnitude, format, text, value);
    if (text.HasText() && ReadUnits(text, format.decimals, units)) {
        scaled = true;
        decimals = format.decimals;
    }
}

AmountDecimal PostingOperand::Value() const {
    return scaled ? UnitsValue(units, decimals) : value;
}

void PostingBatch::Pending::Add(const PostingOperand& operand, bool add, AmountFormat formatIn) {
    format = formatIn;
    if (scaled && operand.scaled && (scale < 0 || scale == operand.decimals)) {
        int64_t result = 0;
        const bool fits = add ? !__builtin_add_overflow(units, operand.units, &result)
                              : !__builtin_sub_overflow(units, operand.units, &result);
        if (fits) {
            units = result;
            scale = operand.decimals;
            return;
        }
    }
    if (scaled) {
        // From here on a decimal: the sum so far is exact, so nothing is lost.
        sum = UnitsValue(units, std::max(scale, 0));
        scaled = false;
    }
    if (add)
        sum += operand.Value();
    else
        sum -= operand.Value();
}

CStringW PostingBatch::Pending::Text() const {
    if (scaled && scale >= 0 && scale == format.decimals) return UnitsText(units, scale);
    // Sums of operands rounded to the format need no further rounding.
    CStringW text;
    text.SetDecimal(scaled ? UnitsValue(units, std::max(scale, 0)) : sum, format.decimals,
                    format.roundingType, true);
    return text;
}

namespace {

size_t SlotHash(uint32_t table, int row, int column) {
    const uint64_t h =
        ((uint64_t(table) << 48) ^ (uint64_t(uint32_t(row)) << 16) ^ uint64_t(uint32_t(column))) *
        0x9E3779B97F4A7C15ull;
    return size_t(h >> 32);
}

} // namespace

PostingBatch::Pending& PostingBatch::CellFor(ODTabDati* table, int row, int column) {
    if (table != lastTable_) {
        uint32_t index = 0;
        while (index < tables_.size() && tables_[index] != table)
            ++index;
        if (index == tables_.size()) tables_.push_back(table);
        lastTable_ = table;
        lastTableIndex_ = index + 1; // 0 marks a free slot
    }
    const uint32_t tableIndex = lastTableIndex_;
    if ((pending_.size() + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = SlotHash(tableIndex, row, column) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.table == tableIndex && slot.row == row && slot.column == column)
            return pending_[slot.pending];
        if (slot.table == 0) {
            slot = Slot{tableIndex, uint32_t(pending_.size()), row, column};
            return pending_.emplace_back();
        }
    }
}

void PostingBatch::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot());
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.table == 0) continue;
        size_t i = SlotHash(slot.table, slot.row, slot.column) & mask;
        while (slots_[i].table != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void PostingBatch::Post(ODTabDati* table, int row, int column, const PostingOperand& operand, bool add,
                        AmountFormat format) {
    if (!table || operand.IsEmpty()) return;
    CellFor(table, row, column).Add(operand, add, format);
}

void PostingBatch::PostToTotal(CStringW* total, const PostingOperand& operand, bool add,
                               AmountFormat format) {
    if (!total || operand.IsEmpty()) return;
    totals_[total].Add(operand, add, format);
}

void PostingBatch::Flush() {
    for (const Slot& slot : slots_) {
        if (slot.table == 0) continue;
        const Pending& pending = pending_[slot.pending];
        const CStringW text = pending.Text();
        tables_[slot.table - 1]->ApplyCellAmountNoHooks(slot.row, slot.column, text, pending.format.decimals,
                                                        pending.format.roundingType, kOpAdd);
    }
    for (const auto& [total, pending] : totals_) {
        const CStringW text = pending.Text();
        AddOrSubtractAmount(*total, text, true, pending.format);
    }
    slots_.clear();
    pending_.clear();
    tables_.clear();
    lastTable_ = nullptr;
    lastTableIndex_ = 0;
    totals_.clear();
}
