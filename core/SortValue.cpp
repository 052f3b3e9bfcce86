#include "core/SortValue.h"

#include <algorithm>
#include <bit>

namespace {

const AmountDecimal& DirectionAmount(bool ascending) {
    static const AmountDecimal one = AmountDecimal().SetOne();
    static const AmountDecimal zero;
    return ascending ? one : zero;
}

enum QuickClass {
    kNoQuick = 0,
    kQuickAmount,
    kQuickTextUp,
    kQuickTextDown,
    kQuickNaturalUp,
    kQuickNaturalDown,
};

constexpr int kQuickUnits = 4;
constexpr int kMaxIntegerDigits = 12;
constexpr int kMaxDecimalDigits = 6;
// AmountDecimal::SetText reads no further.
constexpr size_t kAmountTextUnits = 47;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The natural comparison takes A-Z as a-z.
char16_t FoldForNatural(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// The case-sensitive comparison of two texts, as CStringW::Compare does it:
// when either is empty the lengths decide, else the characters unit by unit.
int CompareCharacters(const SortValue::Quick& a, const SortValue::Quick& b) {
    if (a.empty || b.empty) return a.empty == b.empty ? 0 : (a.empty ? -1 : 1);
    const int c = a.characters.compare(b.characters);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The exact value of a plain amount text ([+-]digits[.digits]) in millionths;
// false for anything else (exponents, special values, malformed texts, too
// many digits), which the decimal comparison then handles.
bool ReadMillionths(std::u16string_view text, int64_t& out) {
    if (text.size() > kAmountTextUnits) return false;
    if (text.empty()) {
        out = 0; // the amount of an empty text is zero
        return true;
    }
    size_t i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        ++i;
    }
    int64_t whole = 0;
    int wholeDigits = 0, digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        if (whole == 0 && text[i] == u'0') continue; // leading zeros
        if (++wholeDigits > kMaxIntegerDigits) return false;
        whole = whole * 10 + (text[i] - u'0');
    }
    int64_t fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        size_t end = text.size();
        while (end > i && text[end - 1] == u'0') // trailing zeros do not change the value
            --end;
        int places = 0;
        for (size_t k = i; k < text.size(); ++k, ++digits) {
            if (!IsDigit(text[k])) return false;
            if (k >= end) continue;
            if (++places > kMaxDecimalDigits) return false;
            fraction = fraction * 10 + (text[k] - u'0');
        }
        for (; places < kMaxDecimalDigits; ++places)
            fraction *= 10;
        i = text.size();
    }
    if (i != text.size() || digits == 0) return false;
    const int64_t value = whole * 1000000 + fraction;
    out = negative ? -value : value;
    return true;
}

} // namespace

SortValue::SortValue(const CStringW& text, bool ascending, bool numberCompare)
    : kind_(kText), amount_(DirectionAmount(ascending)), text_(text), numberCompare_(numberCompare) {
    SetTextQuick(ascending);
}

SortValue::SortValue(const CStringWBase& amountText, bool ascending) : kind_(kDecimal) {
    amount_.SetText(amountText);
    if (!ascending) {
        AmountDecimal value(amount_);
        value.Negated(amount_);
    }
    SetDecimalQuick(amountText, ascending);
}

void SortValue::SetTextQuick(bool ascending) {
    // The first units of the characters; a text that ends sooner is padded
    // with zeros, which come before every unit as the end of a text does.
    const std::u16string_view characters = text_.Characters();
    uint64_t key = 0;
    int units = kQuickUnits;
    for (int k = 0; k < kQuickUnits; ++k) {
        char16_t c = size_t(k) < characters.size() ? characters[size_t(k)] : char16_t(0);
        if (numberCompare_ && IsDigit(c)) {
            // From a digit on, runs compare by value: only the units before it are sure.
            units = k;
            for (; k < kQuickUnits; ++k)
                key <<= 16;
            break;
        }
        if (numberCompare_) c = FoldForNatural(c);
        key = (key << 16) | c;
    }
    quick_.key = ascending ? key : ~key;
    quick_.characters = characters;
    quick_.empty = !text_.HasText();
    quick_.units = units;
    quick_.cls = numberCompare_ ? (ascending ? kQuickNaturalUp : kQuickNaturalDown)
                                : (ascending ? kQuickTextUp : kQuickTextDown);
}

void SortValue::SetDecimalQuick(const CStringWBase& amountText, bool ascending) {
    int64_t millionths = 0;
    if (!ReadMillionths(amountText.Characters(), millionths)) return;
    if (!ascending) millionths = -millionths;
    // Offset so that the unsigned order of the keys is the order of the values.
    quick_.key = uint64_t(millionths) ^ (uint64_t(1) << 63);
    quick_.units = kQuickUnits;
    quick_.cls = kQuickAmount;
}

int SortValue::QuickCompare(const Quick& a, const Quick& b) {
    if (a.cls == kNoQuick || a.cls != b.cls) return kUndecided;
    const uint64_t differ = a.key ^ b.key;
    if (differ != 0) {
        // The first unit that differs must be a sure one on both sides.
        const int unit = std::countl_zero(differ) / 16;
        if (unit < std::min(a.units, b.units)) return a.key < b.key ? -1 : 1;
    }
    // Texts of at most four characters, all of them in the keys: equal keys
    // (and both empty or both not) are equal texts (the natural comparison
    // folds case as the keys do), so short codes compare without reading
    // their characters.
    if (differ == 0 && a.cls != kQuickAmount && a.empty == b.empty && a.units == kQuickUnits &&
        b.units == kQuickUnits && a.characters.size() <= size_t(kQuickUnits) &&
        b.characters.size() <= size_t(kQuickUnits))
        return 0;
    switch (a.cls) {
    case kQuickAmount:
        return differ == 0 ? 0 : kUndecided;
    case kQuickTextUp:
        return CompareCharacters(a, b);
    case kQuickTextDown:
        return -CompareCharacters(a, b);
    default:
        return kUndecided;
    }
}

int SortValue::CompareTo(const SortValue& other) const {
    if (kind_ != other.kind_) return kind_ < other.kind_ ? -1 : 1;
    const int quick = QuickCompare(quick_, other.quick_);
    if (quick != kUndecided) return quick;
    if (kind_ == kDecimal) {
        // A not-a-number compares neither less nor greater than anything; left
        // so, it would be "equal" to every number and break the order.
        const bool nan = amount_.IsNaN(), otherNan = other.amount_.IsNaN();
        if (nan || otherNan) return nan == otherNan ? 0 : (nan ? 1 : -1);
        if (other.amount_ < amount_) return 1;
        if (amount_ < other.amount_) return -1;
        return 0;
    }
    const int r = numberCompare_ ? text_.CompareNatural(other.text_) : text_.Compare(other.text_, true);
    if (r == 0) return 0;
    const bool after = amount_.IsZero() ? r < 0 : r > 0;
    return after ? 1 : -1;
}
