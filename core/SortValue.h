#pragma once
// The value of one sort key of one row, prepared once so that the many
// comparisons of a sort need no parsing. Text values compare as texts (digit
// runs by value when asked); decimal values as amounts, stored negated for a
// descending key so one test serves both directions.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"

#include <cstdint>
#include <string_view>

class SortValue {
public:
    enum Kind { kText = 0, kDecimal = 1 };

    // A text value; numberCompare compares digit runs by value.
    SortValue(const CStringW& text, bool ascending, bool numberCompare);
    // A decimal value of the amount's text (empty reads as 0).
    SortValue(const CStringWBase& amountText, bool ascending);

    int GetKind() const { return kind_; }
    // The compared amount: the key's value, negated for a descending key.
    const AmountDecimal& GetAmount() const { return amount_; }
    const CStringW& GetText() const { return text_; }

    // > 0 when this value's row must follow the other's, < 0 when it must come
    // first, 0 when this key does not decide. A text that is not a number
    // gives a decimal value that follows every number in either direction, so
    // the order stays strict and the numbers keep theirs.
    int CompareTo(const SortValue& other) const;

    // A summary of the value that most comparisons of a sort can settle with,
    // kept by the sort next to its records so that they need not read the
    // value itself. Key: up to four 16-bit units, the first the most
    // significant; for an amount of at most 12 integer and 6 decimal digits,
    // its value in millionths. Units: how many leading units of the key are
    // sure. Values of different classes (or of class 0) are not compared this
    // way. Plain texts also carry their characters, read in place.
    struct Quick {
        uint64_t key = 0;
        std::u16string_view characters;
        int units = 0;
        int cls = 0;
        bool empty = true;
    };
    static constexpr int kUndecided = 2;
    const Quick& GetQuick() const { return quick_; }
    // As CompareTo of the two values (-1, 0, 1), or kUndecided when only the
    // values themselves can tell. Never disagrees with CompareTo.
    static int QuickCompare(const Quick& a, const Quick& b);

private:
    void SetTextQuick(bool ascending);
    void SetDecimalQuick(const CStringWBase& amountText, bool ascending);

    int kind_;
    // Decimal kind: the value; text kind: the direction, 1 ascending, 0 descending.
    AmountDecimal amount_;
    CStringW text_;
    bool numberCompare_ = false;
    // Its characters point into text_'s buffer, which copies of the value share.
    Quick quick_;
};
