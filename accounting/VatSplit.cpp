#include "accounting/VatSplit.h"

#include <string>
#include <string_view>

namespace {

// Longest rounded text taken as it is: its value then has at most 30 digits,
// so rounding it again (with two guard decimals) stays within 34 digits.
constexpr unsigned kMaxRoundedLength = 30;

bool ReadNumber(const CStringW& text, AmountDecimal& out) {
    if (!text.HasText()) return false;
    out.SetText(text);
    return !out.IsSpecial();
}

AmountDecimal Absolute(const AmountDecimal& value) {
    AmountDecimal out = value;
    if (value.Sign() < 0) value.Negated(out);
    return out;
}

AmountDecimal Hundred() {
    AmountDecimal value;
    value.SetInt(100);
    return value;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The text rounding gives for a non-zero value of at most 30 digits: an
// optional minus, integer digits without leading zeros ("0" before the point
// of a value below one) and exactly the format's decimals.
bool IsRoundedText(std::u16string_view text, AmountFormat format) {
    const int decimals = format.decimals;
    if (decimals < 0 || decimals > 20 || text.empty() || text.size() > kMaxRoundedLength) return false;
    size_t i = text[0] == u'-' ? 1 : 0;
    const size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const size_t integerDigits = i - integerStart;
    if (integerDigits == 0) return false;
    if (integerDigits > 1 && text[integerStart] == u'0') return false;
    if (decimals == 0) {
        if (i != text.size()) return false;
    } else {
        if (i == text.size() || text[i] != u'.' || text.size() - i - 1 != size_t(decimals)) return false;
        for (size_t k = i + 1; k < text.size(); ++k)
            if (!IsDigit(text[k])) return false;
    }
    for (size_t k = integerStart; k < text.size(); ++k)
        if (text[k] != u'0' && text[k] != u'.') return true;
    return false; // zero rounds to the empty text
}

// An operand of a sum is a number, the empty text (zero) or a text that is
// not a number.
bool IsNotANumber(const VatSplit::Amount& amount) {
    return amount.text.HasText() && !amount.present;
}

// Exact for rounded amounts; a zero operand (the empty text) reads as a zero
// without decimals, which leaves the other's decimals.
bool AddsExactly(const VatSplit::Amount& amount) {
    return amount.rounded || !amount.text.HasText();
}

VatSplit::Amount Combine(const VatSplit::Amount& a, const VatSplit::Amount& b, bool subtract,
                         AmountFormat format) {
    VatSplit::Amount out;
    // A text that is not a number reads as not-a-number, which rounds to nothing.
    if (IsNotANumber(a) || IsNotANumber(b)) return out;
    // A number less itself is zero (the VAT less the posted VAT when all of it is posted).
    if (subtract && a.present && a.text.Units() == b.text.Units()) return out;
    AmountDecimal result;
    if (subtract)
        DecimalDifference(result, a.value, b.value);
    else
        DecimalSum(result, a.value, b.value);
    if (result.IsZero()) return out;
    if (AddsExactly(a) && AddsExactly(b)) {
        // Both hold the format's decimals: the result does too and rounding
        // would give its own digits.
        result.ToText(out.text, false);
        if (out.text.GetLength() <= kMaxRoundedLength) {
            out.value = result;
            out.present = out.rounded = true;
            return out;
        }
    }
    out.SetRounded(result, format);
    return out;
}

void ReadBack(VatSplit::Amount& amount) {
    amount.value = AmountDecimal();
    amount.present = amount.rounded = false;
    if (!amount.text.HasText()) return;
    amount.value.SetText(amount.text);
    // Every rounded text is a number; it keeps its decimals when short enough.
    amount.present = !amount.value.IsSpecial();
    if (!amount.present) amount.value = AmountDecimal();
    amount.rounded = amount.present && amount.text.GetLength() <= kMaxRoundedLength;
}

} // namespace

void VatSplit::Amount::Read(const CStringW& amount, AmountFormat format) {
    text = amount;
    value = AmountDecimal();
    present = ReadNumber(text, value);
    if (!present) value = AmountDecimal();
    rounded = present && IsRoundedText(text.Units(), format);
}

void VatSplit::Amount::Clear() {
    text.Clear();
    value = AmountDecimal();
    present = rounded = false;
}

void VatSplit::Amount::SetRounded(const AmountDecimal& amount, AmountFormat format) {
    RoundDecimalToText(amount, text, format, false);
    ReadBack(*this);
}

void VatSplit::Amount::SetRoundedToStep(const AmountDecimal& amount, const CStringW& step,
                                        AmountFormat format) {
    text.SetDecimalToUnit(amount, format.decimals, format.roundingType, step, false);
    ReadBack(*this);
}

void VatSplit::Rate::Read(const CStringW& rate) {
    // Most rows of a file share a few rates: the last one read is kept (per
    // thread, as a plain copy of the units) to spare its division.
    thread_local std::u16string lastText;
    thread_local Rate last;
    thread_local bool haveLast = false;
    const std::u16string_view units = rate.Units();
    if (haveLast && units == lastText) {
        *this = last;
        return;
    }
    *this = Rate();
    AmountDecimal r;
    present = ReadNumber(rate, r);
    if (present) {
        r /= Hundred();
        share = Absolute(r);
        AmountDecimal d;
        d.SetOne();
        d += r;
        onePlus = Absolute(d);
    }
    lastText.assign(units);
    last = *this;
    haveLast = true;
}

VatSplit::Amount VatSplit::Rounded(const Amount& amount, AmountFormat format) {
    if (!amount.present) return Amount();
    if (amount.rounded) return amount;
    Amount out;
    out.SetRounded(amount.value, format);
    return out;
}

VatSplit::Amount VatSplit::Sum(const Amount& a, const Amount& b, AmountFormat format) {
    return Combine(a, b, false, format);
}

VatSplit::Amount VatSplit::Difference(const Amount& a, const Amount& b, AmountFormat format) {
    return Combine(a, b, true, format);
}

bool VatSplit::GrossUpForCardCommission(const Amount& amount, const CStringW& percentage, AmountFormat format,
                                        Amount& withCommission, Amount& commission) {
    commission.Clear();
    AmountDecimal p;
    if (!amount.present || !ReadNumber(percentage, p) || p.Sign() <= 0) {
        withCommission = Rounded(amount, format);
        return true;
    }
    AmountDecimal f;
    f.SetOne();
    AmountDecimal share = p;
    share /= Hundred();
    f -= share;
    if (f.Sign() <= 0) {
        // Nothing is left of the amount after such a commission.
        withCommission.Clear();
        return false;
    }
    AmountDecimal gross = amount.value;
    gross /= f;
    withCommission.SetRounded(gross, format);
    AmountDecimal difference;
    DecimalDifference(difference, withCommission.value, amount.value);
    commission.SetRounded(difference, format);
    return true;
}

void VatSplit::SplitGrossAmount(const Amount& gross, const Rate& rate, const CStringW& step,
                                AmountFormat format, Amount& vat, Amount& taxable) {
    vat.Clear();
    if (!gross.present || !rate.present || rate.onePlus.IsZero()) {
        taxable = Rounded(gross, format);
        return;
    }
    AmountDecimal net = gross.value;
    net /= rate.onePlus;
    AmountDecimal v;
    DecimalDifference(v, gross.value, net);
    vat.SetRoundedToStep(v, step, format);
    taxable = Difference(gross, vat, format);
}

void VatSplit::SplitNetAmount(const Amount& net, const Rate& rate, const CStringW& step, AmountFormat format,
                              Amount& vat, Amount& gross) {
    vat.Clear();
    if (!net.present || !rate.present || rate.share.IsZero()) {
        gross = Rounded(net, format);
        return;
    }
    AmountDecimal v;
    DecimalProduct(v, net.value, rate.share);
    vat.SetRoundedToStep(v, step, format);
    gross = Sum(net, vat, format);
}

void VatSplit::SplitVatAmount(const Amount& vat, const Rate& rate, const CStringW& step, AmountFormat format,
                              Amount& net, Amount& gross) {
    net.Clear();
    gross.Clear();
    if (!vat.present || !rate.present || rate.share.IsZero()) return;
    AmountDecimal n;
    DecimalQuotient(n, vat.value, rate.share);
    net.SetRoundedToStep(n, step, format);
    gross = Sum(net, vat, format);
}

void VatSplit::DeductibleVat(const Amount& vat, const CStringW& nonDeductible, const CStringW& step,
                             AmountFormat format, Amount& out) {
    AmountDecimal p;
    if (!vat.present || !ReadNumber(nonDeductible, p) || p.IsZero()) {
        out = Rounded(vat, format);
        return;
    }
    p = Absolute(p);
    const AmountDecimal hundred = Hundred();
    // More than the whole VAT cannot be non-deductible.
    if (!(p < hundred)) {
        out.Clear();
        return;
    }
    AmountDecimal share;
    DecimalDifference(share, hundred, p);
    AmountDecimal result;
    DecimalProduct(result, vat.value, share);
    result /= hundred;
    out.SetRoundedToStep(result, step, format);
}

bool GrossUpForCardCommission(const CStringW& amount, const CStringW& percentage, AmountFormat format,
                              CStringW& withCommission, CStringW& commission) {
    VatSplit::Amount a, gross, part;
    a.Read(amount, format);
    const bool done = VatSplit::GrossUpForCardCommission(a, percentage, format, gross, part);
    withCommission = gross.text;
    commission = part.text;
    return done;
}

namespace {

using SplitStep = void (*)(const VatSplit::Amount&, const VatSplit::Rate&, const CStringW&, AmountFormat,
                           VatSplit::Amount&, VatSplit::Amount&);

// A split of one amount into two, from texts to texts.
void SplitTexts(SplitStep split, const CStringW& amount, const CStringW& rate, const CStringW& step,
                AmountFormat format, CStringW& first, CStringW& second) {
    VatSplit::Amount in, a, b;
    in.Read(amount, format);
    VatSplit::Rate r;
    r.Read(rate);
    split(in, r, step, format, a, b);
    first = a.text;
    second = b.text;
}

} // namespace

void SplitGrossAmount(const CStringW& gross, const CStringW& rate, const CStringW& step, AmountFormat format,
                      CStringW& vat, CStringW& taxable) {
    SplitTexts(&VatSplit::SplitGrossAmount, gross, rate, step, format, vat, taxable);
}

void SplitNetAmount(const CStringW& net, const CStringW& rate, const CStringW& step, AmountFormat format,
                    CStringW& vat, CStringW& gross) {
    SplitTexts(&VatSplit::SplitNetAmount, net, rate, step, format, vat, gross);
}

void SplitVatAmount(const CStringW& vat, const CStringW& rate, const CStringW& step, AmountFormat format,
                    CStringW& net, CStringW& gross) {
    SplitTexts(&VatSplit::SplitVatAmount, vat, rate, step, format, net, gross);
}

void DeductibleVat(const CStringW& vat, const CStringW& nonDeductible, const CStringW& step,
                   AmountFormat format, CStringW& out) {
    VatSplit::Amount v, result;
    v.Read(vat, format);
    VatSplit::DeductibleVat(v, nonDeductible, step, format, result);
    out = result.text;
}

void RateOnNetFromRateOnGross(const CStringW& rateOnGross, const CStringW& rate, CStringW& out) {
    out = rate;
    if (!rateOnGross.HasText() || !rate.HasText()) return;
    out.Clear();
    AmountDecimal r;
    const AmountDecimal hundred = Hundred();
    if (!ReadNumber(rate, r) || r.Sign() <= 0 || !(r < hundred)) return;
    AmountDecimal rest;
    DecimalDifference(rest, hundred, r);
    AmountDecimal result;
    DecimalQuotient(result, r, rest);
    result *= hundred;
    result.ToText(out, false);
}
