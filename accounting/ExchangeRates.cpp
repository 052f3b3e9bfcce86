/*
 * Finds the rate row for a pair of currencies and converts amounts with such rows.
 * FindExchangeRate tries an identical pair (a made rate of 1), then a row in the asked direction,
 * then an opposite row turned round by ReverseInPlace, which swaps the two currencies and flips
 * the multiplier's sign. When neither is found, GetCurrencyRateRow falls back to FindCrossRate. It
 * takes a row about the reference and a rate of that row's other currency, folds both into rates
 * per unit of this intermediate currency, and stores their quotient in a working row that keeps
 * both legs. The conversions read Rate and Multiplier from a row, and the multiplier's sign
 * decides whether the rate divides or multiplies; ConvertThroughEuro runs the two legs of such a
 * working row one after the other.
 */
#include "accounting/ExchangeRates.h"

#include "accounting/AccountingProperties.h"
#include "core/AmountDecimal.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

using namespace ExchangeRateColumns;

namespace {

// Rates keep 12 decimals wherever they are computed.
constexpr int kRateDecimals = 12;
// The amount in euro between the two legs of a conversion through the euro.
constexpr int kEuroLegDecimals = 3;

CStringW Cell(const RowRecord& row, int column) {
    CStringW text;
    row.GetCellText(column, text);
    return text;
}

// The number in text; false for text that is not a decimal number.
bool ReadNumber(const CStringW& text, AmountDecimal& out) {
    out.SetText(text);
    return !out.IsSpecial();
}

// The multiplier of a rate row: empty or zero counts as 1; false when it is
// not a number.
bool ReadMultiplier(const RowRecord& row, AmountDecimal& out) {
    if (!ReadNumber(Cell(row, kMultiplier), out)) return false;
    // A zero multiplier becomes 1, so the conversions never divide by it.
    if (out.IsZero()) out.SetOne();
    return true;
}

AmountDecimal Abs(const AmountDecimal& value) {
    AmountDecimal out = value;
    // Negated writes into out; the conversions use this to take the size of a reversed row's
    // negative multiplier.
    if (value.Sign() < 0) value.Negated(out);
    return out;
}

CStringW RoundedText(const AmountDecimal& value, int decimals, int roundingType) {
    CStringW text;
    RoundDecimalToText(value, text, decimals, roundingType, false);
    return text;
}

// An empty text removes the cell instead of storing it, so a copied or swapped row never keeps a
// stale value where the source had none.
void SetOrRemove(RowRecord& row, int column, const CStringW& text) {
    if (text.HasText())
        row.SetCellText(column, text);
    else
        row.RemoveColumn(column);
}

// The sign of a multiplier text changed; empty or zero becomes "-1".
CStringW ReversedMultiplier(const CStringW& multiplier) {
    AmountDecimal value;
    multiplier.ToDecimal(value);
    // Examples: "100" gives "-100", "-100" gives "100", and both "" and "0" give "-1", so a
    // reversed row always carries a negative multiplier.
    if (!multiplier.HasText() || value.IsZero()) return CStringW(u"-1");
    CStringW out = multiplier;
    // The sign is toggled in the text, so the digits stay as written, e.g. "1.50" becomes "-1.50".
    if (out.GetAt(0) == u'-')
        out.DeleteFirst();
    else
        out.InsertChar(u'-', 0);
    return out;
}

void ReverseInPlace(RowRecord& row) {
    // Both currencies are read before either is written, since swapping in place would otherwise
    // lose one; an empty side ends up as a removed cell.
    const CStringW currency = Cell(row, kCurrency);
    const CStringW reference = Cell(row, kCurrencyReference);
    // Rate is kept as stored: the negative multiplier makes the conversions read the same rate the
    // other way round.
    row.SetCellText(kMultiplier, ReversedMultiplier(Cell(row, kMultiplier)));
    SetOrRemove(row, kCurrency, reference);
    SetOrRemove(row, kCurrencyReference, currency);
}

bool DateMatches(const RowRecord& row, const CStringW& date) {
    // Exact text comparison, so a row with any other date never counts, not even an earlier one.
    return Cell(row, kDate) == date;
}

} // namespace

bool FindExchangeRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                      const CStringW& currency, RowRecord& out) {
    // Identical currencies (both empty included) need no table row: a made row with rate 1 and no
    // multiplier, which the conversions read as 1, plus the currency's decimals when known.
    if (reference == currency) {
        RowRecord made;
        made.SetCellText(kRate, u"1");
        SetOrRemove(made, kCurrencyReference, currency);
        SetOrRemove(made, kCurrency, currency);
        CStringW decimals;
        if (GetCurrencyDecimals(rows, currency, decimals)) SetOrRemove(made, kDecimalPoints, decimals);
        out = made;
        return true;
    }
    // Direct first: when the table holds both directions, the stored direct row wins over a
    // reversed one.
    if (FindDirectRate(rows, date, reference, currency, out)) return true;
    return FindReverseRate(rows, date, reference, currency, out);
}

bool FindDirectRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                    const CStringW& currency, RowRecord& out) {
    // reference may be empty (the basic currency), currency may not.
    if (!currency.HasText()) return false;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        // The first matching row in table order wins.
        if (DateMatches(row, date) && Cell(row, kCurrencyReference) == reference &&
            Cell(row, kCurrency) == currency) {
            out = row;
            return true;
        }
    }
    return false;
}

bool FindReverseRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                     const CStringW& currency, RowRecord& out) {
    // Both need text here, because the opposite row would have to carry the empty side as its
    // Currency.
    if (!reference.HasText() || !currency.HasText()) return false;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        if (DateMatches(row, date) && Cell(row, kCurrency) == reference &&
            Cell(row, kCurrencyReference) == currency) {
            RowRecord reversed = row;
            // The found row has reference as its Currency, so it is turned round; e.g. asking CHF
            // against EUR finds EUR->CHF at 0.95 and yields CHF->EUR at 0.95 with multiplier -1.
            ReverseRateRow(reference, reversed);
            CStringW decimals;
            // DecimalPoints is replaced by the asked currency's, because the row's old value
            // belonged to its former Currency; when currency has no row of its own the old value
            // stays.
            if (GetCurrencyDecimals(rows, currency, decimals))
                SetOrRemove(reversed, kDecimalPoints, decimals);
            out = reversed;
            return true;
        }
    }
    return false;
}

bool ReverseRateRow(const CStringW& reference, RowRecord& row) {
    // Already oriented: unchanged and true. About neither currency: unchanged and false.
    if (Cell(row, kCurrencyReference) == reference) return true;
    if (Cell(row, kCurrency) != reference) return false;
    ReverseInPlace(row);
    return true;
}

bool GetCurrencyDecimals(const RigaList& rows, const CStringW& currency, CStringW& out) {
    if (!currency.HasText()) return false;
    // The euro is fixed at 2 decimals whatever the table says.
    if (currency == CStringW(kEuroCode)) {
        out = u"2";
        return true;
    }
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        // The first row with that Currency, of any date or reference; an empty DecimalPoints still
        // returns true with out empty.
        if (Cell(row, kCurrency) == currency) {
            out = Cell(row, kDecimalPoints);
            return true;
        }
    }
    return false;
}

bool FindRatePair(const RigaList& rows, const CStringW& date, const CStringW& a, const CStringW& b,
                  RowRecord& first, RowRecord& second) {
    if (!a.HasText() || !b.HasText()) return false;
    // Each row of the date touching a is tried in table order: its other currency X becomes the
    // intermediate, and a rate of X against b is sought (direct, reversed or identical). E.g. a
    // CHF, b USD and a row CHF->EUR: the rate of EUR against USD is sought.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        if (!DateMatches(row, date)) continue;
        bool found = false;
        RowRecord rate;
        if (Cell(row, kCurrencyReference) == a)
            found = FindExchangeRate(rows, date, b, Cell(row, kCurrency), rate) || found;
        if (Cell(row, kCurrency) == a)
            found = FindExchangeRate(rows, date, b, Cell(row, kCurrencyReference), rate) || found;
        if (!found) continue;
        first = row;
        // Turned round when a was its Currency, so first always has a as reference and the
        // intermediate as Currency.
        ReverseRateRow(a, first);
        second = rate;
        return true;
    }
    return false;
}

bool NormalizeRateRow(int /*decimals*/, int roundingType, const CStringW& intermediate, RowRecord& row) {
    if (Cell(row, kCurrencyReference) != intermediate && Cell(row, kCurrency) != intermediate) return false;
    // Turned round when needed so that intermediate becomes the reference; a row turned here then
    // carries a negative multiplier.
    if (Cell(row, kCurrency) == intermediate) ReverseInPlace(row);
    const CStringW multiplierText = Cell(row, kMultiplier);
    // No multiplier is left only when the row already had intermediate as reference and stored
    // none: its rate already gives the units and stays unrounded.
    if (!multiplierText.HasText()) return true;
    AmountDecimal multiplier;
    multiplierText.ToDecimal(multiplier);
    const int columns[] = {kRate, kRateOpening};
    for (int column : columns) {
        AmountDecimal rate;
        Cell(row, column).ToDecimal(rate);
        AmountDecimal units;
        // Units of the row's currency for one unit of the intermediate
        // currency: a reversed row (negative multiplier) holds the inverse.
        if (multiplier.Sign() < 0) {
            // A zero rate on a reversed row gives a default value instead of dividing by zero.
            if (rate.IsZero())
                units = AmountDecimal();
            else
                DecimalQuotient(units, Abs(multiplier), rate);
        } else if (multiplier.Sign() > 0) {
            // E.g. rate 0.9 with multiplier 100 gives 90; rate 0.9 with multiplier -1 above gives
            // 1.111111111111.
            DecimalProduct(units, rate, multiplier);
        } else {
            // A zero multiplier counts as 1, as in ReadMultiplier.
            units = rate;
        }
        SetOrRemove(row, column, RoundedText(units, kRateDecimals, roundingType));
    }
    // The multiplier is folded in and must go, or the conversions would apply it twice.
    row.RemoveColumn(kMultiplier);
    return true;
}

bool FindCrossRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                   const CStringW& currency, RowRecord& out, int decimals, int roundingType) {
    if (!reference.HasText() || !currency.HasText()) return false;
    RowRecord first;
    RowRecord second;
    // first has reference as CurrencyReference and the intermediate as Currency; second is a rate
    // of the intermediate against currency.
    if (!FindRatePair(rows, date, reference, currency, first, second)) return false;
    RowRecord made = first;
    // first is already oriented by FindRatePair, so this leaves it unchanged; the intermediate is
    // read from its Currency.
    ReverseRateRow(reference, made);
    const CStringW intermediate = Cell(made, kCurrency);
    made.SetCellText(kIntermediate, intermediate);

    RowRecord firstLeg = first;
    // Both legs become units of their other currency per one unit of the intermediate: firstLeg in
    // reference, secondLeg in currency.
    NormalizeRateRow(decimals, roundingType, intermediate, firstLeg);
    RowRecord secondLeg = second;
    NormalizeRateRow(decimals, roundingType, intermediate, secondLeg);
    SetOrRemove(made, kFirstLegRate, Cell(firstLeg, kRate));
    SetOrRemove(made, kFirstLegOpening, Cell(firstLeg, kRateOpening));
    SetOrRemove(made, kSecondLegRate, Cell(secondLeg, kRate));
    SetOrRemove(made, kSecondLegOpening, Cell(secondLeg, kRateOpening));

    // CurrencyReference stays reference from first; the min and max of that leg do not describe
    // the combined rate.
    SetOrRemove(made, kCurrency, currency);
    made.RemoveColumn(kRateMin);
    made.RemoveColumn(kRateMax);
    // IsFixed survives only when both legs have it set.
    if (!(Cell(made, kIsFixed).HasText() && Cell(second, kIsFixed).HasText())) made.RemoveColumn(kIsFixed);

    // The combined rate from the two normalised legs: both are units per one
    // unit of the intermediate currency, so their quotient needs no
    // multiplier, whichever way the stored rows were written.
    made.RemoveColumn(kMultiplier);
    const int pairs[][3] = {{kRate, kFirstLegRate, kSecondLegRate},
                            {kRateOpening, kFirstLegOpening, kSecondLegOpening}};
    for (const auto& pair : pairs) {
        AmountDecimal firstRate;
        AmountDecimal secondRate;
        Cell(made, pair[1]).ToDecimal(firstRate);
        Cell(made, pair[2]).ToDecimal(secondRate);
        AmountDecimal rate;
        // E.g. legs of 0.95 CHF and 1.10 USD per euro give 1.10 / 0.95 = 1.157894736842 USD per
        // CHF; a zero first leg leaves the rate unset rather than dividing by zero.
        if (!firstRate.IsZero()) DecimalQuotient(rate, secondRate, firstRate);
        SetOrRemove(made, pair[0], RoundedText(rate, kRateDecimals, roundingType));
    }
    // The first row's DecimalPoints described another currency; it is replaced by currency's, or
    // left absent when that is unknown.
    made.RemoveColumn(kDecimalPoints);
    CStringW currencyDecimals;
    if (GetCurrencyDecimals(rows, currency, currencyDecimals))
        SetOrRemove(made, kDecimalPoints, currencyDecimals);
    out = made;
    return true;
}

bool GetCurrencyRateRow(const AccountingProperties& properties, const RigaList* rates,
                        const CStringW& currency, RowRecord& out) {
    if (properties.secondCurrency) {
        // out is reset first, so any currency but the second one returns false with an empty row;
        // currency is upper-cased, while currency2 is compared as stored.
        out = RowRecord();
        CStringW upper = currency;
        upper.MakeUpper();
        if (upper != properties.currency2) return false;
        out.SetCellText(kIsFixed, u"1");
        SetOrRemove(out, kCurrencyReference, properties.baseCurrency);
        SetOrRemove(out, kCurrency, properties.currency2);
        SetOrRemove(out, kMultiplier, properties.currency2Multiplier);
        SetOrRemove(out, kRate, properties.currency2Rate);
        // Both rate cells take the one fixed rate.
        SetOrRemove(out, kRateOpening, properties.currency2Rate);
        CStringW decimals;
        decimals.SetInt(properties.currency2Format.decimals, false);
        SetOrRemove(out, kDecimalPoints, decimals);
        return true;
    }
    // Without a table, out stays as it was.
    if (!rates) return false;
    const CStringW none;
    // All three lookups use an empty date, so only undated rows match: first against an empty
    // reference, then against the basic currency's code, then a cross rate against it. An empty
    // currency always gets the made rate 1.
    if (FindExchangeRate(*rates, none, none, currency, out)) return true;
    if (FindExchangeRate(*rates, none, properties.baseCurrency, currency, out)) return true;
    return FindCrossRate(*rates, none, properties.baseCurrency, currency, out,
                         properties.currencyFormat.decimals, properties.currencyFormat.roundingType);
}

bool ConvertToReference(int decimals, int roundingType, const RowRecord& rateRow, const CStringW& amount,
                        CStringW& out) {
    out.Clear();
    // An empty amount converts to an empty one and counts as success.
    if (!amount.HasText()) return true;
    AmountDecimal value;
    AmountDecimal rate;
    AmountDecimal multiplier;
    if (!ReadNumber(amount, value) || !ReadNumber(Cell(rateRow, kRate), rate) || rate.IsZero()) return false;
    if (!ReadMultiplier(rateRow, multiplier)) return false;
    AmountDecimal result;
    // E.g. 110 with rate 1.10 and multiplier 1 gives 100; with rate 0.9 and multiplier -1, 100
    // gives 90.
    if (multiplier.Sign() > 0) {
        DecimalQuotient(result, value, rate);
        DecimalQuotient(result, result, multiplier);
    } else {
        DecimalProduct(result, value, rate);
        DecimalQuotient(result, result, Abs(multiplier));
    }
    // A result that is not a number fails instead of being rounded to text.
    if (result.IsSpecial()) return false;
    out = RoundedText(result, decimals, roundingType);
    return true;
}

bool ConvertFromReference(int decimals, int roundingType, const RowRecord& rateRow, const CStringW& amount,
                          CStringW& out) {
    out.Clear();
    AmountDecimal value;
    AmountDecimal rate;
    AmountDecimal multiplier;
    // Each failure returns true with out empty, unlike ConvertToReference; the empty out is the
    // only sign of it.
    if (!amount.HasText() || !ReadNumber(amount, value)) return true;
    if (!ReadNumber(Cell(rateRow, kRate), rate) || rate.IsZero()) return true;
    if (!ReadMultiplier(rateRow, multiplier)) return true;
    AmountDecimal result;
    // The inverse of ConvertToReference: e.g. 100 with rate 1.10 and multiplier 1 gives 110.
    if (multiplier.Sign() > 0) {
        DecimalProduct(result, value, rate);
        DecimalProduct(result, result, multiplier);
    } else {
        DecimalQuotient(result, value, rate);
        DecimalProduct(result, result, Abs(multiplier));
    }
    if (!result.IsSpecial()) out = RoundedText(result, decimals, roundingType);
    return true;
}

bool RateFromTwoRates(int roundingType, const CStringW& multiplierText, CStringW& out, const CStringW& first,
                      const CStringW& second) {
    out.Clear();
    AmountDecimal x;
    AmountDecimal y;
    // Both amounts must be nonzero numbers, since either may become a divisor.
    if (!ReadNumber(first, x) || !ReadNumber(second, y) || x.IsZero() || y.IsZero()) return false;
    AmountDecimal multiplier;
    if (!ReadNumber(multiplierText, multiplier)) return false;
    if (multiplier.IsZero()) multiplier.SetOne();
    // The inverse of ConvertToReference, so that the rate written converts
    // first back into second: y = x / r / m, or y = x * r / |m| when reversed.
    AmountDecimal rate;
    AmountDecimal one;
    one.SetOne();
    if (multiplier.Sign() > 0) {
        // E.g. first 110, second 100, multiplier 1: rate 1.1, and 110 / 1.1 / 1 gives 100 back.
        DecimalQuotient(rate, x, y);
        // The common multiplier 1 changes nothing; a division costs.
        if (!(multiplier == one)) DecimalQuotient(rate, rate, multiplier);
    } else {
        // E.g. first 100, second 90, multiplier -1: rate 90 * 1 / 100 = 0.9, and 100 * 0.9 / 1
        // gives 90 back.
        DecimalProduct(rate, y, Abs(multiplier));
        DecimalQuotient(rate, rate, x);
    }
    out = RoundedText(rate, kRateDecimals, roundingType);
    return true;
}

bool ConvertThroughEuro(int decimals, int roundingType, RowRecord& working, const CStringW& amount,
                        CStringW& out) {
    out.Clear();
    // Only a working row whose intermediate is the euro; otherwise out stays empty.
    if (Cell(working, kIntermediate) != CStringW(kEuroCode)) return false;
    const CStringW multiplier = Cell(working, kMultiplier);
    // The euro leg keeps rounding type 1 and uses 3 for any other, whatever the final rounding.
    const int legRounding = roundingType == 1 ? 1 : 3;
    RowRecord secondLeg;
    SetOrRemove(secondLeg, kMultiplier, multiplier);
    // amount is in the row's Currency, and the second leg (units per euro) takes it into euro; a
    // row from FindCrossRate has no multiplier, so both legs read it as 1.
    SetOrRemove(secondLeg, kRate, Cell(working, kSecondLegRate));
    CStringW euro;
    // E.g. 110 USD at 1.10 per euro gives 100.000 EUR; then at 0.95 CHF per euro, 95.00 CHF.
    if (!ConvertToReference(kEuroLegDecimals, legRounding, secondLeg, amount, euro)) return false;
    RowRecord firstLeg;
    SetOrRemove(firstLeg, kMultiplier, multiplier);
    SetOrRemove(firstLeg, kRate, Cell(working, kFirstLegRate));
    // Its result is not checked; when out comes back zero, RateFromTwoRates fails and Rate keeps
    // the cross rate.
    ConvertFromReference(decimals, roundingType, firstLeg, euro, out);
    CStringW applied;
    // The rate the two rounded legs applied, so that the row's own check
    // with that rate finds the same amount.
    if (RateFromTwoRates(roundingType, multiplier, applied, amount, out)) working.SetCellText(kRate, applied);
    // True once the euro leg succeeded, whatever the second leg gave.
    return true;
}
