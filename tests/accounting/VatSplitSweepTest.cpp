// The VAT split against the calculation it replaced, kept here as it was: it
// read every amount from its text at each step. Over a seeded sweep of
// amounts, rates, steps, percentages, amount types and formats both must give
// the same texts, the same flags and the same stored row, byte for byte.
#include "AccountingDocumentFixture.h"

#include "accounting/CalcoloIva.h"
#include "accounting/ContBase.h"
#include "accounting/VatSplit.h"
#include "document/DocumentBaseData.h"

#include <random>
#include <string>
#include <vector>

namespace {

namespace before {

namespace helpers {

// False on empty text or when the parsed value is special. In the second case out has already been
// overwritten by SetText, so callers ignore it after false.
bool ReadNumber(const CStringW& text, AmountDecimal& out) {
    if (!text.HasText()) return false;
    out.SetText(text);
    return !out.IsSpecial();
}

// Rounds to the format's decimals and rounding type. It is the plain rounding used in namespace
// helpers; ToStep is the one that rounds to a step.
CStringW Rounded(const AmountDecimal& value, AmountFormat format) {
    CStringW out;
    RoundDecimalToText(value, out, format, false);
    return out;
}

// Unreadable or empty input gives an empty text rather than zero. So an amount such as 'abc'
// leaves the default outputs of the split functions empty.
CStringW RoundedText(const CStringW& text, AmountFormat format) {
    AmountDecimal value;
    return ReadNumber(text, value) ? Rounded(value, format) : CStringW();
}

// Rounds to a step such as 0.05 instead of only to the decimals. The sweep feeds SetDecimalToUnit
// empty, zero, negative and non-numeric steps through kSteps, and both versions must treat them
// alike.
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
    // Parsing fails before any division. Examples: '22' gives 0.22, '-22' also gives 0.22, and '0'
    // returns false.
    AmountDecimal r;
    if (!ReadNumber(rate, r)) return false;
    r /= Hundred();
    out = Absolute(r);
    return !out.IsZero();
}

// Reads back a text just produced by rounding, where an empty text must count as 0 in the
// following sum or difference.
AmountDecimal ReadOrZero(const CStringW& text) {
    AmountDecimal value;
    if (!ReadNumber(text, value)) value.SetInt(0);
    return value;
}

} // namespace helpers
using namespace helpers;

// Grosses the amount up so that what remains after a commission of p% is the amount: gross = a /
// (1 - p/100), and commission = gross - a. Example: a 97, p 3 gives f 0.97, gross 100 and
// commission 3. It returns false only when p is 100 or more. An unreadable amount or percentage,
// or p <= 0, returns true with the rounded amount and no commission.
bool OldGrossUpForCardCommission(const CStringW& amount, const CStringW& percentage, AmountFormat format,
                                 CStringW& withCommission, CStringW& commission) {
    // The default outputs are set first, so every early return leaves the rounded amount and an
    // empty commission.
    withCommission = RoundedText(amount, format);
    commission.Clear();
    AmountDecimal a, p;
    // A zero or negative percentage means no commission, and the call still succeeds.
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
    // The commission is taken from the rounded gross text, not from the exact quotient, so the
    // amount plus the commission gives the gross as shown.
    DecimalDifference(difference, ReadOrZero(withCommission), a);
    commission = Rounded(difference, format);
    return true;
}

// net = g / |1 + r/100|, then vat = g - net rounded to the step, then taxable = g - vat as
// rounded. Example: g 122 and r 22 give d 1.22, net 100, vat 22 and taxable 100. Unlike the net
// and VAT splits, a zero rate still divides, by 1, giving vat 0.
void OldSplitGrossAmount(const CStringW& gross, const CStringW& rate, const CStringW& step,
                         AmountFormat format, CStringW& vat, CStringW& taxable) {
    vat.Clear();
    taxable = RoundedText(gross, format);
    AmountDecimal g, r;
    if (!ReadNumber(gross, g) || !ReadNumber(rate, r)) return;
    AmountDecimal d;
    d.SetOne();
    r /= Hundred();
    d += r;
    // The absolute value keeps a rate below -100 dividing by a positive factor: -150 gives d =
    // -0.5, which becomes 0.5. A rate of exactly -100 gives d 0, so vat stays empty and taxable is
    // the rounded gross.
    d = Absolute(d);
    if (d.IsZero()) return;
    AmountDecimal net = g;
    net /= d;
    AmountDecimal v;
    DecimalDifference(v, g, net);
    vat = ToStep(v, step, format);
    AmountDecimal t;
    // Taxable comes from the stepped vat text, so vat and taxable add back to the gross before the
    // final rounding.
    DecimalDifference(t, g, ReadOrZero(vat));
    taxable = Rounded(t, format);
}

// vat = n * |r|/100 rounded to the step, then gross = n + vat as rounded. Example: n 100 and r 22
// give vat 22 and gross 122. An absent or zero rate leaves vat empty and the gross equal to the
// rounded net.
void OldSplitNetAmount(const CStringW& net, const CStringW& rate, const CStringW& step, AmountFormat format,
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

// net = v / (|r|/100) rounded to the step, then gross = net + v. Example: v 22 and r 22 give net
// 100 and gross 122. Unlike the other splits, bad input leaves both outputs empty rather than
// echoing the input.
void OldSplitVatAmount(const CStringW& vat, const CStringW& rate, const CStringW& step, AmountFormat format,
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

// out = v * (100 - |p|) / 100 rounded to the step. Example: v 22 and p 50 give 11, and p -50 gives
// the same. An absent, unreadable or zero p returns the rounded VAT unchanged. |p| of 100 or more
// returns an empty text.
void OldDeductibleVat(const CStringW& vat, const CStringW& nonDeductible, const CStringW& step,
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

// Converts a rate on gross to the rate on net: r / (100 - r) * 100, so 20 gives 20/80*100 = 25.
// With no marker or no rate the rate passes through as given. Otherwise only rates strictly
// between 0 and 100 give a result, which is written unrounded.
void OldRateOnNetFromRateOnGross(const CStringW& rateOnGross, const CStringW& rate, CStringW& out) {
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

// The calculation as it was; its texts and flags are the base class's.
class OldCalcoloIva : public CalcoloIva {
public:
    using CalcoloIva::CalcoloIva;
    void Reset(bool alsoTexts);
    bool LoadVatCode(const RowRecord& row);
    bool Calculate(const RowRecord& row, const CStringW& amount);
    bool CalculateAndStore(RowRecord& row, const CStringW& amount);
    bool StoreInRow(RowRecord& row);
    bool ClearFromRow(RowRecord& row);

private:
    // Pairs a row column with a pointer to the text member that fills it. StoreInRow and
    // ClearFromRow both walk kStoredCells, so they touch the same 16 cells in the same order.
    struct StoredCell {
        int column;
        CStringW CalcoloIva::*text;
    };
    static const StoredCell kStoredCells[16];
};

const OldCalcoloIva::StoredCell OldCalcoloIva::kStoredCells[16] = {
    {kVatRateColumn, &CalcoloIva::vatRate},
    {kEffectiveRateColumn, &CalcoloIva::effectiveRate},
    {kTaxableColumn, &CalcoloIva::taxableAmount},
    {kVatAmountColumn, &CalcoloIva::vatAmount},
    {kCardCommissionColumn, &CalcoloIva::cardCommission},
    {kNegativeMarkerColumn, &CalcoloIva::negativeMarker},
    {kNonDeductibleVatColumn, &CalcoloIva::nonDeductibleVat},
    {kPostedVatColumn, &CalcoloIva::postedVat},
    {kVatAccountColumn, &CalcoloIva::vatAccount},
    {kDueMarkerColumn, &CalcoloIva::dueMarker},
    {kTooLargeMarkerColumn, &CalcoloIva::tooLargeMarker},
    {kAmountTypeColumn, &CalcoloIva::amountTypeText},
    {kRateOnGrossColumn, &CalcoloIva::rateOnGross},
    {kRoundingStepColumn, &CalcoloIva::roundingStep},
    {kGrossColumn, &CalcoloIva::grossAmount},
    {kGrossLessPostedVatColumn, &CalcoloIva::grossLessPostedVat},
};

namespace calc {

// Removes a leading minus; true when there was one.
bool TakeLeadingMinus(CStringW& text) {
    // Only the sign is inspected and removed; the rest of the text is left as it was.
    if (text.GetSign() >= 0) return false;
    text.RemoveSign();
    return true;
}

// Empty or special text reads as zero. So in Calculate an empty VAT compares as 0 and cannot count
// as larger than the amount.
AmountDecimal Read(const CStringW& text) {
    AmountDecimal value;
    if (text.HasText()) value.SetText(text);
    if (value.IsSpecial()) value.SetInt(0);
    return value;
}

// a + b / a - b with the format; zero is the empty text.
CStringW Sum(CStringW a, const CStringW& b, AmountFormat format) {
    a.AddAmount(b, format.decimals, format.roundingType);
    return a;
}

CStringW Difference(CStringW a, const CStringW& b, AmountFormat format) {
    a.SubtractAmount(b, format.decimals, format.roundingType);
    return a;
}

// The rate the split uses: a rate on gross becomes the rate on net; the
// sign of a stored (negative) rate stays with the result.
CStringW RateUsedFor(const CStringW& rate, const CStringW& onGross) {
    CStringW unsignedRate = rate;
    const bool minus = TakeLeadingMinus(unsignedRate);
    CStringW out;
    OldRateOnNetFromRateOnGross(onGross, unsignedRate, out);
    if (minus) out.MakeNegative();
    return out;
}

} // namespace calc
using namespace calc;

// The flags are cleared on every call, the texts only when alsoTexts holds. A vatCodeRow of -1
// marks that no code row has been found. Calculate passes true, so nothing from an earlier amount
// survives.
void OldCalcoloIva::Reset(bool alsoTexts) {
    vatCodeRow = -1;
    codeNotFound = false;
    vatGreaterThanAmount = false;
    rowChanged = false;
    minusPrefix = false;
    isDue = false;
    negative = false;
    cardPercentageTooLarge = false;
    amountType = 0;
    if (!alsoTexts) return;
    for (CStringW* text : {&cardPercentage,
                           &cardCommission,
                           &nonDeductiblePercentage,
                           &nonDeductibleVat,
                           &postedVat,
                           &taxableAmount,
                           &amountWithCommission,
                           &vatAmount,
                           &vatRate,
                           &rateUsed,
                           &effectiveRate,
                           &rateOnGross,
                           &vatCode,
                           &vatAccount,
                           &amountTypeText,
                           &dueMarker,
                           &negativeMarker,
                           &roundingStep,
                           &grossAmount,
                           &grossLessPostedVat,
                           &tooLargeMarker,
                           &unsignedAmount})
        text->Clear();
}

// A leading minus on the code cell is moved into minusPrefix before the lookup, so '-C3' finds C3.
// An empty code returns false without setting codeNotFound, which makes CalculateAndStore empty
// the row. An unknown code sets codeNotFound.
bool OldCalcoloIva::LoadVatCode(const RowRecord& row) {
    vatCode = row.CellText(kVatCodeColumn);
    minusPrefix = TakeLeadingMinus(vatCode);
    if (!vatCode.HasText()) return false;
    ODTabDati* codes = owner ? owner->GetVatCodes() : nullptr;
    if (!FindVatCodeRow(codes, vatCode, vatCodeRow)) {
        codeNotFound = true;
        return false;
    }
    // owner is non-null here because Calculate checks it before calling.
    const AccountingProperties& properties = owner->GetProperties();
    cardPercentage = row.CellText(kCardPercentageColumn);
    nonDeductiblePercentage = row.CellText(kNonDeductiblePercentageColumn);
    const RigaList& rows = codes->GetRows();
    rows.GetCellText(vatCodeRow, kCodeRateColumn, vatRate);
    rows.GetCellText(vatCodeRow, kCodeRateOnGrossColumn, rateOnGross);
    rows.GetCellText(vatCodeRow, kCodeVatAccountColumn, vatAccount);
    // An empty account or rounding step on the code falls back to the document properties.
    if (!vatAccount.HasText()) vatAccount = properties.vatAccount;
    rows.GetCellText(vatCodeRow, kCodeIsDueColumn, dueMarker);
    // Any non-empty text in the due column counts as due.
    isDue = dueMarker.HasText();
    rows.GetCellText(vatCodeRow, kCodeRoundingColumn, roundingStep);
    if (!roundingStep.HasText()) roundingStep = properties.vatRounding;
    rows.GetCellText(vatCodeRow, kCodeAmountTypeColumn, amountTypeText);
    amountType = amountTypeText.ToInt();
    // It must follow the loading of vatRate and rateOnGross, since it reads both.
    rateUsed = RateUsedFor(vatRate, rateOnGross);
    return true;
}

bool OldCalcoloIva::Calculate(const RowRecord& row, const CStringW& amount) {
    Reset(true);
    if (!owner || !owner->GetVatCodes() || !LoadVatCode(row)) return false;
    // The amount's own sign is dropped. The sign of the results comes only from the code's minus
    // and the due flag further down.
    unsignedAmount = amount;
    unsignedAmount.RemoveSign();

    // kAmountExcludesVat splits from the net and kAmountIsVat from the VAT. Every other type
    // value, unreadable texts included, reaches the default branch.
    switch (amountType) {
    case kAmountExcludesVat:
        taxableAmount = unsignedAmount;
        OldSplitNetAmount(taxableAmount, rateUsed, roundingStep, format, vatAmount, amountWithCommission);
        break;
    case kAmountIsVat:
        vatAmount = unsignedAmount;
        OldSplitVatAmount(vatAmount, rateUsed, roundingStep, format, taxableAmount, amountWithCommission);
        break;
    default:
        // Any other type is read as the default one: the amount includes VAT.
        if (!OldGrossUpForCardCommission(unsignedAmount, cardPercentage, format, amountWithCommission,
                                         cardCommission)) {
            // A percentage of 100 or more stops here, before any VAT split, so vatAmount stays
            // empty and CalculateAndStore empties the row.
            cardPercentageTooLarge = true;
            cardCommission.Clear();
            return false;
        }
        // The gross split runs on the amount with the commission, so the VAT also covers the
        // commission.
        OldSplitGrossAmount(amountWithCommission, rateUsed, roundingStep, format, vatAmount, taxableAmount);
        break;
    }

    // Example: excluding VAT, an amount of 10 at rate 150 gives vat 15, which exceeds 10. Both
    // results are emptied, and the flag makes CalculateAndStore write the too-large marker.
    if (Read(unsignedAmount) < Read(vatAmount)) {
        vatAmount.Clear();
        taxableAmount.Clear();
        vatGreaterThanAmount = true;
        return false;
    }

    // nonDeductibleVat is derived from the same two texts as postedVat, so posted plus kept-back
    // gives vatAmount in the format.
    OldDeductibleVat(vatAmount, nonDeductiblePercentage, roundingStep, format, postedVat);
    nonDeductibleVat = Difference(vatAmount, postedVat, format);

    // Excluding VAT, the gross is amount + VAT. For a VAT amount it is the VAT alone, rounded in
    // the format by adding the empty text. Otherwise it is the amount before commission.
    if (amountType == kAmountExcludesVat)
        grossAmount = Sum(unsignedAmount, vatAmount, format);
    else if (amountType == kAmountIsVat)
        grossAmount = Sum(vatAmount, CStringW(), format);
    else
        grossAmount = Sum(unsignedAmount, CStringW(), format);
    grossLessPostedVat = Difference(grossAmount, postedVat, format);

    // Negative when exactly one of the due flag and the code's minus holds. A due code gives
    // negative results, while '-' in front of a due code gives positive ones.
    negative = isDue != minusPrefix;
    if (negative) {
        negativeMarker = u"1";
        vatRate.MakeNegative();
        vatAmount.MakeNegative();
        postedVat.MakeNegative();
        // Rounding may post more than the VAT, so the part kept back can be
        // negative already: its sign turns, so posted + kept back stays the VAT.
        nonDeductibleVat.ToggleSign();
    }

    // Without both texts the code's rate stays, signed as above. With both, it is vat / taxable *
    // 100 at 2 decimals, so vat 22 on taxable 100 gives 22.00. The VAT is already signed while
    // taxable is not yet, so a negative row gets a negative effective rate.
    effectiveRate = vatRate;
    if (vatAmount.HasText() && taxableAmount.HasText()) {
        AmountDecimal rate;
        DecimalQuotient(rate, Read(vatAmount), Read(taxableAmount));
        AmountDecimal hundred;
        hundred.SetInt(100);
        rate *= hundred;
        RoundDecimalToText(rate, effectiveRate, 2, format.roundingType, false);
    }

    // Taxable takes a minus only from the code's prefix, and only after the effective rate has
    // used its unsigned value.
    if (minusPrefix) taxableAmount.MakeNegative();
    return true;
}

// On success the cells are written, and rowChanged tells whether any differed. A code that is not
// found leaves the row as it is. An oversized VAT writes marker '1' and empties the other cells.
// Any other failure empties all cells, the marker included.
bool OldCalcoloIva::CalculateAndStore(RowRecord& row, const CStringW& amount) {
    if (Calculate(row, amount)) {
        rowChanged = StoreInRow(row);
        return true;
    }
    // The cells of a code that is not found stay until the code is mended.
    if (codeNotFound) {
        rowChanged = false;
        return false;
    }
    if (vatGreaterThanAmount) tooLargeMarker = u"1";
    rowChanged = ClearFromRow(row);
    return false;
}

// Every cell is compared before any is written, so an unchanged row is left untouched and reports
// false.
bool OldCalcoloIva::StoreInRow(RowRecord& row) {
    bool differs = false;
    for (const StoredCell& cell : kStoredCells)
        if (!row.CellEquals(cell.column, this->*cell.text)) differs = true;
    if (!differs) return false;
    for (const StoredCell& cell : kStoredCells)
        row.SetCellText(cell.column, this->*cell.text);
    return true;
}

// Same two passes as StoreInRow, but the target is empty text for every cell except the too-large
// marker, which gets tooLargeMarker.
bool OldCalcoloIva::ClearFromRow(RowRecord& row) {
    bool changed = false;
    for (const StoredCell& cell : kStoredCells) {
        if (cell.column == kTooLargeMarkerColumn) {
            if (!row.CellEquals(cell.column, tooLargeMarker)) changed = true;
        } else if (!row.CellEquals(cell.column, CStringW())) {
            changed = true;
        }
    }
    if (!changed) return false;
    for (const StoredCell& cell : kStoredCells)
        row.SetCellText(cell.column, cell.column == kTooLargeMarkerColumn ? tooLargeMarker : CStringW());
    return true;
}

} // namespace before

// Covers absent, zero, whole and fractional rates, negatives, above 100, unreadable text, and
// -100, which makes 1 + r/100 zero.
const char* const kRates[] = {"",    "0",   "100", "7.7",   "2.5",    "22",  "8",
                              "-22", "150", "x",   "0.001", "33.333", "-100"};
// The empty step is listed three times, so about 3 draws in 10 have no step.
const char* const kSteps[] = {"", "", "", "0.05", "1", "0.01", "-1", "0", "abc", "0.1"};
// 100 and 150 reach the limits in the gross-up and the deductible split; the negatives go through
// Absolute.
const char* const kPercentages[] = {"",     "",    "",    "0",    "3", "-3",  "50",
                                    "99.9", "100", "150", "12.5", "x", "-50", "0.5"};

// Amount texts of every kind the cells may hold: already rounded ones for the
// format most often, then other decimals, odd forms, huge and tiny values.
class AmountMaker {
public:
    // A fixed seed makes each run draw the same sequence, so a failure can be repeated.
    explicit AmountMaker(unsigned seed) : random_(seed) {}

    // Of 12 picks: 0 gives free digits and decimals, 1 an odd form, 2 a number of 26 to 35 digits,
    // and 3 a value below one. Picks 4 to 11 give text already at the format's decimals. One
    // non-empty text in five gets a minus, so odd forms can become '--3'.
    CStringW Make(int decimals) {
        std::string text;
        switch (Pick(12)) {
        case 0:
            text = Digits(1 + Pick(3)) + Decimals(Pick(7));
            break;
        case 1: {
            const char* odd[] = {"",   "abc",    "0",   "0.00", "-0.00",    "1e3", ".5",    "5.",     "+5",
                                 " 5", "007.50", "--3", "1,5",  "Infinity", "NaN", "0.005", "0.0049", "-"};
            text = odd[Pick(sizeof odd / sizeof odd[0])];
            break;
        }
        case 2:
            text = Digits(26 + Pick(10)) + Decimals(Pick(5));
            break;
        case 3:
            text = "0" + Decimals(1 + Pick(6));
            break;
        default:
            text = Digits(1 + Pick(7)) + Decimals(decimals);
            break;
        }
        if (!text.empty() && Pick(5) == 0) text = "-" + text;
        return Utf8ToText(text.c_str());
    }
    // Make, PickText and the tests all draw from this one generator. n must not be zero.
    unsigned Pick(unsigned n) { return unsigned(random_() % n); }

private:
    // The first digit is 1 to 9, so the generated integers have no leading zeros.
    std::string Digits(unsigned count) {
        std::string out;
        for (unsigned i = 0; i < count; ++i)
            out += char('0' + (i == 0 ? 1 + Pick(9) : Pick(10)));
        return out;
    }
    std::string Decimals(unsigned count) {
        if (count == 0) return "";
        std::string out = ".";
        for (unsigned i = 0; i < count; ++i)
            out += char('0' + Pick(10));
        return out;
    }
    std::mt19937 random_;
};

// Chooses one entry of a text table with the shared generator.
template <size_t N> CStringW PickText(AmountMaker& maker, const char* const (&texts)[N]) {
    return Utf8ToText(texts[maker.Pick(N)]);
}

// Compares texts as UTF-8 so that failures print readable values.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

// Each draw feeds the same inputs to the functions in namespace before and to the library ones.
// The texts and the success flag must match exactly.
TEST(VatSplitSweepTest, SplitFunctionsGiveTheTextsTheyGaveBefore) {
    AmountMaker maker(20261214);
    for (int n = 0; n < 20000; ++n) {
        // Decimals range from 0 to 4 and rounding types from 0 to 3.
        const AmountFormat format(int(maker.Pick(5)), int(maker.Pick(4)));
        const CStringW amount = maker.Make(format.decimals);
        const CStringW rate = PickText(maker, kRates);
        const CStringW step = PickText(maker, kSteps);
        const CStringW percentage = PickText(maker, kPercentages);
        SCOPED_TRACE("amount '" + S(amount) + "' rate '" + S(rate) + "' step '" + S(step) + "' percentage '" +
                     S(percentage) + "' decimals " + std::to_string(format.decimals) + " rounding " +
                     std::to_string(format.roundingType));
        CStringW oldA, oldB, newA, newB;
        const bool oldDone = before::OldGrossUpForCardCommission(amount, percentage, format, oldA, oldB);
        ASSERT_EQ(GrossUpForCardCommission(amount, percentage, format, newA, newB), oldDone);
        ASSERT_EQ(S(newA), S(oldA));
        ASSERT_EQ(S(newB), S(oldB));
        before::OldSplitGrossAmount(amount, rate, step, format, oldA, oldB);
        SplitGrossAmount(amount, rate, step, format, newA, newB);
        ASSERT_EQ(S(newA), S(oldA)) << "gross";
        ASSERT_EQ(S(newB), S(oldB)) << "gross";
        before::OldSplitNetAmount(amount, rate, step, format, oldA, oldB);
        SplitNetAmount(amount, rate, step, format, newA, newB);
        ASSERT_EQ(S(newA), S(oldA)) << "net";
        ASSERT_EQ(S(newB), S(oldB)) << "net";
        before::OldSplitVatAmount(amount, rate, step, format, oldA, oldB);
        SplitVatAmount(amount, rate, step, format, newA, newB);
        ASSERT_EQ(S(newA), S(oldA)) << "vat";
        ASSERT_EQ(S(newB), S(oldB)) << "vat";
        before::OldDeductibleVat(amount, percentage, step, format, oldA);
        DeductibleVat(amount, percentage, step, format, newA);
        ASSERT_EQ(S(newA), S(oldA)) << "deductible";
    }
}

class VatSplitSweepDocumentTest : public AccountingDocumentFixture {
protected:
    // Builds 60 codes whose properties vary together, so the rows can reach every branch of
    // Calculate.
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        // The fallback account for codes that have no account of their own.
        logic->GetProperties().vatAccount = u"2200";
        ODTabDati* codes = logic->GetVatCodes();
        ASSERT_NE(codes, nullptr);
        ClearRows(codes);
        // Codes crossing rate, amount type, due flag, rate on gross, rounding step and account.
        AmountMaker maker(7);
        const char* const types[] = {"", "0", "1", "2", "3", "x"};
        // The types cycle every 6 codes, the due flag every 4, the rate on gross every 5 and the
        // account every 3. These different cycles mix the combinations.
        for (int i = 0; i < 60; ++i) {
            Cells cells = {{1011, "C" + std::to_string(i)}};
            // Empty texts are skipped, so those cells stay unset rather than holding an empty
            // text.
            auto add = [&](int column, const CStringW& text) {
                if (text.HasText()) cells.push_back({column, S(text)});
            };
            add(1016, PickText(maker, kRates));
            add(1018, Utf8ToText(types[i % 6]));
            add(1015, CStringW(i % 4 == 1 ? u"1" : u""));
            add(1019, CStringW(i % 5 == 2 ? u"1" : u""));
            add(1021, PickText(maker, kSteps));
            add(1017, CStringW(i % 3 == 0 ? u"2201" : u""));
            AddRow(codes, cells);
            codeCount = i + 1;
        }
    }

    // Both calculations on copies of row, each with a new calculator as the
    // kinds make one per row; everything either leaves behind must agree.
    void ExpectSameAsBefore(const RowRecord& row, const CStringW& amount) {
        // A new calculator on each side means both start from the state their constructors give.
        before::OldCalcoloIva old(logic);
        RowRecord oldRow(row);
        const bool oldDone = old.CalculateAndStore(oldRow, amount);
        CalcoloIva now(logic);
        RowRecord newRow(row);
        ASSERT_EQ(now.CalculateAndStore(newRow, amount), oldDone);
        // Mirrors the list of texts that Reset clears. The index in the failure message names the
        // text that differs.
        const CStringW CalcoloIva::*texts[] = {&CalcoloIva::cardPercentage,
                                               &CalcoloIva::cardCommission,
                                               &CalcoloIva::nonDeductiblePercentage,
                                               &CalcoloIva::nonDeductibleVat,
                                               &CalcoloIva::postedVat,
                                               &CalcoloIva::taxableAmount,
                                               &CalcoloIva::amountWithCommission,
                                               &CalcoloIva::vatAmount,
                                               &CalcoloIva::vatRate,
                                               &CalcoloIva::rateUsed,
                                               &CalcoloIva::effectiveRate,
                                               &CalcoloIva::rateOnGross,
                                               &CalcoloIva::vatCode,
                                               &CalcoloIva::vatAccount,
                                               &CalcoloIva::amountTypeText,
                                               &CalcoloIva::dueMarker,
                                               &CalcoloIva::negativeMarker,
                                               &CalcoloIva::roundingStep,
                                               &CalcoloIva::grossAmount,
                                               &CalcoloIva::grossLessPostedVat,
                                               &CalcoloIva::tooLargeMarker,
                                               &CalcoloIva::unsignedAmount};
        for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
            ASSERT_EQ(S(now.*texts[i]), S(old.*texts[i])) << "text " << i;
        ASSERT_EQ(now.vatCodeRow, old.vatCodeRow);
        ASSERT_EQ(now.amountType, old.amountType);
        ASSERT_EQ(now.codeNotFound, old.codeNotFound);
        ASSERT_EQ(now.vatGreaterThanAmount, old.vatGreaterThanAmount);
        ASSERT_EQ(now.rowChanged, old.rowChanged);
        ASSERT_EQ(now.minusPrefix, old.minusPrefix);
        ASSERT_EQ(now.isDue, old.isDue);
        ASSERT_EQ(now.negative, old.negative);
        ASSERT_EQ(now.cardPercentageTooLarge, old.cardPercentageTooLarge);
        // Every stored value and input text of the row must match, not only the cells in
        // kStoredCells.
        ASSERT_EQ(newRow.Values().Units(), oldRow.Values().Units());
        ASSERT_EQ(newRow.InputTexts().Units(), oldRow.InputTexts().Units());
    }

    HookCountingContDoppia* logic = nullptr;
    int codeCount = 0;
};

// Random rows through both calculators, checking the flags, the texts and the stored row.
TEST_F(VatSplitSweepDocumentTest, RowsGetTheCellsTheyGotBefore) {
    AmountMaker maker(4242);
    for (int n = 0; n < 6000; ++n) {
        const AmountFormat format(int(maker.Pick(5)), int(maker.Pick(4)));
        // The format is set on the document before ExpectSameAsBefore builds the calculators.
        document->GetBaseData().amountFormat = format;
        // Every seventh row has a document rounding step, which codes without their own step fall
        // back to.
        logic->GetProperties().vatRounding = n % 7 == 3 ? CStringW(u"0.05") : CStringW();
        // One code in 20 is absent from the table, taking the not-found path. One in 4 gets a
        // minus, and one in 30 is empty.
        std::string code =
            maker.Pick(20) == 0 ? "NONE" : "C" + std::to_string(maker.Pick(unsigned(codeCount)));
        if (maker.Pick(4) == 0) code = "-" + code;
        if (maker.Pick(30) == 0) code.clear();
        RowRecord row;
        row.SetCellText(1010, u"20240105");
        // Some rows hold cells of an earlier calculation, with other cells after them.
        if (maker.Pick(3) == 0) {
            row.SetCellText(1115, u"5.00");
            row.SetCellText(1100, u"20.00");
            row.SetCellText(1121, u"25.00");
            row.SetCellText(1125, u"1");
            row.SetCellText(1350, u"1000");
        }
        row.SetCellText(1111, Utf8ToText(code.c_str()));
        row.SetCellText(1113, PickText(maker, kPercentages));
        row.SetCellText(1116, PickText(maker, kPercentages));
        const CStringW amount = maker.Make(format.decimals);
        SCOPED_TRACE("code " + code + " amount '" + S(amount) + "' card '" + S(row.CellText(1113)) +
                     "' non-deductible '" + S(row.CellText(1116)) + "' decimals " +
                     std::to_string(format.decimals) + " rounding " + std::to_string(format.roundingType));
        ExpectSameAsBefore(row, amount);
        // An ASSERT inside the helper only leaves the helper, so the loop stops here on the first
        // failure.
        if (HasFatalFailure()) return;
        // Again on the row as the first calculation left it: nothing or everything changes alike.
        RowRecord stored(row);
        CalcoloIva(logic).CalculateAndStore(stored, amount);
        ExpectSameAsBefore(stored, amount);
        ExpectSameAsBefore(stored, maker.Make(format.decimals));
        if (HasFatalFailure()) return;
    }
}

} // namespace
