#include "document/FieldTypeInfo.h"

#include "core/CharClass.h"
#include "core/DateUtils.h"
#include "document/NameParts.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int kYesText = 3450;
// The longest written value a Number or Amount column accepts, sign not counted.
constexpr unsigned kMaxNumberUnits = 28;

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int DigitsValue(std::u16string_view s) {
    int value = 0;
    for (char16_t c : s)
        value = value * 10 + (c - u'0');
    return value;
}

bool HoldsDigit(const CStringW& text) {
    const std::u16string_view s = text.Units();
    return std::any_of(s.begin(), s.end(), IsAsciiDigit);
}

bool HoldsLetter(const CStringW& text) {
    const std::u16string_view s = text.Units();
    return std::any_of(s.begin(), s.end(), IsLetterW);
}

bool IsAllDigits(const CStringW& text) {
    const std::u16string_view s = text.Units();
    return std::all_of(s.begin(), s.end(), IsAsciiDigit);
}

// A typed date to its stored form. When the parser cannot read a date from
// it (or only by dropping digits), the text stays as typed: the date check
// that follows refuses it and its message quotes what the user typed. Only a
// text that check would take as typed (digits alone) goes on as parsed, to
// be refused as before.
bool ParseTypedDate(CStringW& text) {
    CStringW date(text);
    const bool whole = date.ParseDate(CStringW());
    CStringW checked(date);
    if (whole && ValidateDateText(checked) == kValidOk) {
        text = date;
        return true;
    }
    CStringW typed(text);
    if (ValidateDateText(typed) == kValidOk) text = date;
    return false;
}

// A sign, digits and at most one point, with at least one digit.
bool IsPlainNumberText(std::u16string_view s) {
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) s.remove_prefix(1);
    bool digit = false, point = false;
    for (char16_t c : s) {
        if (IsAsciiDigit(c))
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool IsTypedDigit(char16_t c) {
    return IsAsciiDigit(c) || (c >= 0xFF10 && c <= 0xFF19);
}

bool IsTrailingBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u202f';
}

// A typed number to its stored form. Each 'm' that ends it multiplies the
// number by a thousand ("1.5m" 1500, "1mm" a million), in decimals so that
// no digit is lost; an 'm' anywhere else ("m5", "1m5", "2m EUR") makes the
// text no number, as does any other mark the number reader does not take.
bool ParseTypedNumber(CStringW& text) {
    constexpr size_t kMostThousands = 11;
    const std::u16string_view s = text.Units();
    size_t end = s.size();
    while (end > 0 && IsTrailingBlank(s[end - 1]))
        --end;
    size_t first = end;
    while (first > 0 && s[first - 1] == u'm')
        --first;
    const size_t thousands = end - first;
    if (s.substr(0, first).find(u'm') != std::u16string_view::npos) return false;
    if (thousands > kMostThousands || (thousands > 0 && (first == 0 || !IsTypedDigit(s[first - 1]))))
        return false;
    CStringW number;
    number.SetText(s.data(), unsigned(first));
    if (!number.NormalizeFormattedNumber()) return false;
    if (thousands > 0) {
        // The number before the 'm' ends in a digit: the reader took it
        // whole, with no word after it.
        AmountDecimal value;
        number.ToDecimal(value);
        if (value.IsSpecial()) return false;
        // One digit with exponent 3: the product keeps the typed digits and
        // only moves the point ("1.5m" gives 1500, not 1500.0).
        AmountDecimal thousand;
        thousand.SetText(CStringW(u"1E3"));
        for (size_t i = 0; i < thousands; ++i)
            value *= thousand;
        value.ToText(number, true);
    }
    text = number;
    return true;
}

// Milliseconds of a stored time are characters 6 to 8.
bool HasMilliseconds(const CStringW& time) {
    const std::u16string_view s = time.Units();
    if (s.size() <= 6) return false;
    const std::u16string_view ms = s.substr(6, 3);
    for (char16_t c : ms)
        if (c != u'0') return true;
    return false;
}

} // namespace

FieldTypeInfo::FieldTypeInfo(int type) : Type(type) {
    if (type == kBool) MaxLength = 5;
}

int FieldTypeInfo::Validate(CStringW& text) const {
    if (!text.HasText()) return kValidOk;
    switch (Type) {
    case kString:
        return ValidateString(text);
    case kNumber:
    case kAmount:
        return ValidateNumber(text);
    case kDate:
        return ValidateDateText(text);
    case kTime:
        return ValidateTimeText(text);
    case kBool:
        text.TrimCharAtSide(true, u' ');
        text.TrimCharAtSide(true, u'0');
        if (text.HasText()) text = CStringW(u"1");
        return kValidOk;
    default:
        return kValidUnknownType;
    }
}

int FieldTypeInfo::ValidateString(CStringW& text) const {
    // A MaxLength read from a damaged file may be negative; it limits like 0.
    const unsigned limit = MaxLength > 0 ? unsigned(MaxLength) : unsigned(kUnlimitedLength);
    if (text.GetLength() > limit) text.Truncate(limit);
    if (MinLength > 0 && text.GetLength() < unsigned(MinLength)) return kValidOk;
    if (UpperCase) text.MakeUpper();
    if (MinValue.HasText() && text.Compare(MinValue, true) < 0) return kValidBelowMinimum;
    if (MaxValue.HasText() && text.Compare(MaxValue, true) > 0) return kValidAboveMaximum;
    return kValidOk;
}

int FieldTypeInfo::ValidateNumber(CStringW& text) const {
    // Only digits with a sign and a point are a number here: the decimal
    // reader would also take "1e5" or "Inf", which no user types as an amount.
    if (!IsPlainNumberText(text.Units())) return kValidNotNumeric;
    AmountDecimal value;
    text.ToDecimal(value);
    // What the number reader cannot read is no number; storing it as an
    // empty cell would lose what was given without a word.
    if (value.IsNaN()) return kValidNotNumeric;
    if (value.IsZero()) {
        text.Clear();
        return kValidOk;
    }
    const bool negative = value.Sign() < 0;
    if (MinValue.HasText()) {
        AmountDecimal limit;
        if (value < MinValue.ToDecimal(limit)) return kValidBelowMinimum;
    }
    if (MaxValue.HasText()) {
        AmountDecimal limit;
        if (MaxValue.ToDecimal(limit) < value) return kValidAboveMaximum;
    }

    // Written with the zero kept, so that a value too large to write (which
    // gives the empty text) is told apart from one that rounds to zero.
    CStringW written;
    written.SetDecimal(value, Decimals, RoundingType, true);
    const unsigned longest = (Decimals != 0 ? kMaxNumberUnits - 1 : kMaxNumberUnits) + (negative ? 1 : 0);
    if (!written.HasText() || written.GetLength() > longest)
        return negative ? kValidBelowMinimum : kValidAboveMaximum;
    AmountDecimal rounded;
    if (written.ToDecimal(rounded).IsZero()) written.Clear();
    text = written;
    return kValidOk;
}

bool FieldTypeInfo::ParseInput(CStringW& text) const {
    if (!text.HasText() || text.GetAt(0) == u'=') return true;
    switch (Type) {
    case kString:
        text.RemoveControlChars();
        return true;
    case kNumber:
    case kAmount:
        // What is no number stays as typed, for the check to refuse in the
        // user's words.
        return ParseTypedNumber(text);
    case kDate:
        return ParseTypedDate(text);
    case kTime:
        return text.NormalizeTimeDigits();
    case kBool:
        return true;
    default:
        return false;
    }
}

bool FieldTypeInfo::FormatForDisplay(CStringW& value, const CStringW& format, int language) const {
    if (!value.HasText()) return false;
    switch (Type) {
    case kNumber:
        value.FormatWithMaskPlain(format, RoundingType);
        return true;
    case kAmount:
        value.FormatWithMask(format, RoundingType);
        return true;
    case kDate:
        return value.FormatDate(format);
    case kTime:
        return value.FormatTime(format);
    case kBool:
        value = LoadTextInLanguage(kYesText, language);
        return true;
    default:
        return false;
    }
}

bool FieldTypeInfo::ToEditText(CStringW& value, int language) const {
    if (!value.HasText()) return Type >= kString && Type <= kBool;
    switch (Type) {
    case kString:
        return true;
    case kNumber:
    case kAmount:
        value.ApplyLocaleDecimalPoint();
        return true;
    case kDate:
        return value.FormatLocaleDateFullYear();
    case kTime:
        return value.FormatTime(CStringW(HasMilliseconds(value) ? u"hh:mm:ss:iii" : u"hh:mm:ss"));
    case kBool:
        value = LoadTextInLanguage(kYesText, language);
        return true;
    default:
        return false;
    }
}

bool FieldTypeInfo::ToIsoText(CStringW& value) const {
    if (!value.HasText()) return false;
    switch (Type) {
    case kDate:
        return value.FormatIsoDate();
    case kTime:
        return value.FormatTimeWithMs();
    case kString:
    case kNumber:
    case kAmount:
    case kBool:
        return true;
    default:
        return false;
    }
}

bool FieldTypeInfo::SanitizeStoredText(CStringW& text) const {
    switch (Type) {
    case kString:
        text.RemoveControlChars();
        return true;
    case kNumber:
    case kAmount:
        text.CutAtNonNumeric();
        return true;
    case kDate:
        text.NormalizeDateDigits();
        return true;
    case kTime:
        text.KeepTimeDigits();
        return true;
    case kBool:
        return true;
    default:
        return false;
    }
}

bool FieldTypeInfo::NormalizeImportedText(CStringW& text) const {
    if (Type == kTime) return text.NormalizeTimeDigits();
    if (Type == kDate) {
        CStringW date(text);
        date.NormalizeDateDigits();
        CStringW checked(date);
        // A text with digits that give no date, with letters, or with more
        // than the reader would keep (a sign before it, a ninth digit, other
        // marks) stays as it came, so that its refusal quotes it; one without
        // digits or letters is no date.
        if (HoldsLetter(text)) return true;
        const bool whole = IsPlainDateText(text.Units());
        if ((whole && date.HasText() && ValidateDateText(checked) == kValidOk) || !HoldsDigit(text))
            text = date;
        return true;
    }
    return SanitizeStoredText(text);
}

int ValidateDateText(CStringW& text) {
    // Digits among other characters are a date that was not read (typed or
    // imported as it came); only a text without digits counts as no date.
    if (HoldsDigit(text) && !IsAllDigits(text)) return kValidBadDate;
    // Nor is a word a date, though the date check would take it for none.
    if (HoldsLetter(text)) return kValidBadDate;
    if (!CheckDateText(text)) return kValidBadDate;
    // A stored date is the 8-digit form that every reader of a date expects;
    // six digits or a longer text would be kept as typed and show nothing.
    return !text.HasText() || text.GetLength() == 8 ? kValidOk : kValidBadDate;
}

int ValidateTimeText(CStringW& text) {
    if (text.ToLong() == 0) {
        text.Clear();
        return kValidOk;
    }
    // Only the stored form is a time; anything shorter, longer or not all
    // digits would otherwise be read past its end.
    const std::u16string_view s = text.Units();
    if (s.size() != 9) return kValidBadTime;
    for (char16_t c : s)
        if (!IsAsciiDigit(c)) return kValidBadTime;
    const int hours = DigitsValue(s.substr(0, 2));
    const int minutes = DigitsValue(s.substr(2, 2));
    const int seconds = DigitsValue(s.substr(4, 2));
    const int millis = DigitsValue(s.substr(6, 3));
    if (hours > 24 || minutes > 59 || seconds > 59) return kValidBadTime;
    if (hours == 24 && (minutes != 0 || seconds != 0 || millis != 0)) return kValidBadTime;
    return kValidOk;
}

int ValidationMessageId(int code) {
    switch (code) {
    case kValidUnknownType:
        return 3027;
    case kValidRowInUse:
        return 3028;
    case kValidNoSuchColumn:
        return 3029;
    case kValidBelowMinimum:
        return 3023;
    case kValidAboveMaximum:
        return 3022;
    case kValidBadDate:
        return 3024;
    case kValidNotNumeric:
        return 3026;
    case kValidBadTime:
        return 3025;
    case kValidRowTooLong:
        return 3030;
    default:
        return 3010;
    }
}

void FieldTypeInfo::ReadRecordBag(const ContCampo& bag) {
    CStringW minValue;
    CStringW maxValue;
    bag.GetText(1, minValue);
    bag.GetText(2, maxValue);
    MinValue = minValue;
    MaxValue = maxValue;
    Type = bag.GetInt(3);
    MaxLength = bag.GetInt(4);
    MinLength = bag.GetInt(5);
    Decimals = bag.GetInt(6);
    UpperCase = bag.GetInt(7) != 0;
}
