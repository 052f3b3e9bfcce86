#include "accounting/VatSplit.h"

namespace {

bool ReadNumber(const CStringW& text, AmountDecimal& out) {
    if (!text.HasText()) return false;
    out.SetText(text);
    return !out.IsSpecial();
}

CStringW Rounded(const AmountDecimal& value, AmountFormat format) {
    CStringW out;
    RoundDecimalToText(value, out, format, false);
    return out;
}

CStringW RoundedText(const CStringW& text, AmountFormat format) {
    AmountDecimal value;
    return ReadNumber(text, value) ? Rounded(value, format) : CStringW();
}

CStringW ToStep(const AmountDecimal& value, const CStringW& step, AmountFormat format) {
    CStringW out;
    out.SetDecimalToUnit(value, format.decimals, format.roundingType, step, false);
    return out;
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

// |rate / 100|; false when the rate is absent or zero.
bool RateFactor(const CStringW& rate, AmountDecimal& out) {
    AmountDecimal r;
    if (!ReadNumber(rate, r)) return false;
    r /= Hundred();
    out = Absolute(r);
    return !out.IsZero();
}

AmountDecimal ReadOrZero(const CStringW& text) {
    AmountDecimal value;
    if (!ReadNumber(text, value)) value.SetInt(0);
    return value;
}

} // namespace

bool GrossUpForCardCommission(const CStringW& amount, const CStringW& percentage, AmountFormat format,
                              CStringW& withCommission, CStringW& commission) {
    withCommission = RoundedText(amount, format);
    commission.Clear();
    AmountDecimal a, p;
    if (!ReadNumber(amount, a) || !ReadNumber(percentage, p) || p.Sign() <= 0) return true;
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
    AmountDecimal gross = a;
    gross /= f;
    withCommission = Rounded(gross, format);
    AmountDecimal difference;
    DecimalDifference(difference, ReadOrZero(withCommission), a);
    commission = Rounded(difference, format);
    return true;
}

void SplitGrossAmount(const CStringW& gross, const CStringW& rate, const CStringW& step, AmountFormat format,
                      CStringW& vat, CStringW& taxable) {
    vat.Clear();
    taxable = RoundedText(gross, format);
    AmountDecimal g, r;
    if (!ReadNumber(gross, g) || !ReadNumber(rate, r)) return;
    AmountDecimal d;
    d.SetOne();
    r /= Hundred();
    d += r;
    d = Absolute(d);
    if (d.IsZero()) return;
    AmountDecimal net = g;
    net /= d;
    AmountDecimal v;
    DecimalDifference(v, g, net);
    vat = ToStep(v, step, format);
    AmountDecimal t;
    DecimalDifference(t, g, ReadOrZero(vat));
    taxable = Rounded(t, format);
}

void SplitNetAmount(const CStringW& net, const CStringW& rate, const CStringW& step, AmountFormat format,
                    CStringW& vat, CStringW& gross) {
    vat.Clear();
    gross = RoundedText(net, format);
    AmountDecimal n, r;
    if (!ReadNumber(net, n) || !RateFactor(rate, r)) return;
    AmountDecimal v;
    DecimalProduct(v, n, r);
    vat = ToStep(v, step, format);
    AmountDecimal g;
    DecimalSum(g, n, ReadOrZero(vat));
    gross = Rounded(g, format);
}

void SplitVatAmount(const CStringW& vat, const CStringW& rate, const CStringW& step, AmountFormat format,
                    CStringW& net, CStringW& gross) {
    net.Clear();
    gross.Clear();
    AmountDecimal v, r;
    if (!ReadNumber(vat, v) || !RateFactor(rate, r)) return;
    AmountDecimal n;
    DecimalQuotient(n, v, r);
    net = ToStep(n, step, format);
    AmountDecimal g;
    DecimalSum(g, ReadOrZero(net), v);
    gross = Rounded(g, format);
}

void DeductibleVat(const CStringW& vat, const CStringW& nonDeductible, const CStringW& step,
                   AmountFormat format, CStringW& out) {
    out = RoundedText(vat, format);
    AmountDecimal v, p;
    if (!ReadNumber(vat, v) || !ReadNumber(nonDeductible, p) || p.IsZero()) return;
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
    DecimalProduct(result, v, share);
    result /= hundred;
    out = ToStep(result, step, format);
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
