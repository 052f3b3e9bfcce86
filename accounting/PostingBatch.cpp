#include "accounting/PostingBatch.h"

#include "accounting/TotalsHelpers.h"
#include "document/ODTabDati.h"

namespace {

constexpr int kOpAdd = 1;

// Sums of operands rounded to the format need no further rounding.
CStringW Exact(const PostingBatch::Pending& pending) {
    CStringW text;
    text.SetDecimal(pending.sum, pending.format.decimals, pending.format.roundingType, true);
    return text;
}

} // namespace

namespace {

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

void PostingBatch::Post(ODTabDati* table, int row, int column, const AmountDecimal& operand, bool add,
                        AmountFormat format) {
    if (!table) return;
    Pending& pending = cells_[CellKey(table, row, column)];
    pending.format = format;
    if (add)
        pending.sum += operand;
    else
        pending.sum -= operand;
}

void PostingBatch::PostToTotal(CStringW* total, const AmountDecimal& operand, bool add, AmountFormat format) {
    if (!total) return;
    Pending& pending = totals_[total];
    pending.format = format;
    if (add)
        pending.sum += operand;
    else
        pending.sum -= operand;
}

void PostingBatch::Flush() {
    for (const auto& [key, pending] : cells_) {
        const auto& [table, row, column] = key;
        const CStringW text = Exact(pending);
        table->ApplyCellAmountNoHooks(row, column, text, pending.format.decimals, pending.format.roundingType,
                                      kOpAdd);
    }
    for (const auto& [total, pending] : totals_) {
        const CStringW text = Exact(pending);
        AddOrSubtractAmount(*total, text, true, pending.format);
    }
    cells_.clear();
    totals_.clear();
}
