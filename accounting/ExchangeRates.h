#pragma once
// Exchange rates over rate rows: the lookup of a rate for a pair of
// currencies (directly, reversed, across a third currency) and the
// conversion of an amount with a rate row.
//
// A rate row says how many units of its Currency (1010) one unit of its
// CurrencyReference (1018, empty: the basic currency) buys. Into the
// reference an amount is divided by the rate, out of it multiplied; a
// negative Multiplier (1013) marks a reversed row, which swaps the two.
// Every conversion of amounts between currencies goes through
// ConvertToReference, ConvertFromReference or ConvertThroughEuro.

#include "core/CStringW.h"

class AccountingProperties;
class RigaList;
class RowRecord;

namespace ExchangeRateColumns {
constexpr int kCurrency = 1010;
constexpr int kDescription = 1011;
constexpr int kMultiplier = 1013;
constexpr int kRate = 1014;
constexpr int kRateOpening = 1015;
constexpr int kRateMin = 1016;
constexpr int kRateMax = 1017;
constexpr int kCurrencyReference = 1018;
constexpr int kDate = 1019;
constexpr int kIsFixed = 1020;
constexpr int kDecimalPoints = 1022;
// Working cells of a cross rate, never stored in a table.
constexpr int kIntermediate = 1030;
constexpr int kFirstLegRate = 1031;
constexpr int kSecondLegRate = 1032;
constexpr int kFirstLegOpening = 1033;
constexpr int kSecondLegOpening = 1034;
} // namespace ExchangeRateColumns

// The intermediate currency whose route converts through the euro. A fixed
// code, not the loaded text: a translated language must not change amounts.
inline constexpr char16_t kEuroCode[] = u"EUR";

// A rate of currency against reference: the same currency gives rate 1,
// else the first direct row, else the first opposite row reversed. out is
// left as it was when nothing matches.
bool FindExchangeRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                      const CStringW& currency, RowRecord& out);
bool FindDirectRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                    const CStringW& currency, RowRecord& out);
bool FindReverseRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                     const CStringW& currency, RowRecord& out);
// True when the row now has reference as its CurrencyReference.
bool ReverseRateRow(const CStringW& reference, RowRecord& row);
// "2" for the euro; else the DecimalPoints of the first row of currency.
bool GetCurrencyDecimals(const RigaList& rows, const CStringW& currency, CStringW& out);
// A chain a -> X and b -> X: first is the row about a (reversed to a), second
// the rate of the other currency of that row against b.
bool FindRatePair(const RigaList& rows, const CStringW& date, const CStringW& a, const CStringW& b,
                  RowRecord& first, RowRecord& second);
// The row about intermediate expressed against it with its multiplier folded
// into Rate and RateOpening; false when the row is not about intermediate.
bool NormalizeRateRow(int decimals, int roundingType, const CStringW& intermediate, RowRecord& row);
// A working row of currency against reference across a third currency.
bool FindCrossRate(const RigaList& rows, const CStringW& date, const CStringW& reference,
                   const CStringW& currency, RowRecord& out, int decimals, int roundingType);
// The rate row of currency against the basic currency of the file: the fixed
// second currency, a direct or reversed row, or a cross rate.
bool GetCurrencyRateRow(const AccountingProperties& properties, const RigaList* rates,
                        const CStringW& currency, RowRecord& out);
// amount into the rate row's reference currency; false (out empty) when the
// rate is empty, zero or not a number. An empty amount gives true, out empty.
bool ConvertToReference(int decimals, int roundingType, const RowRecord& rateRow, const CStringW& amount,
                        CStringW& out);
// amount out of the reference currency; out empty when the rate is unusable.
bool ConvertFromReference(int decimals, int roundingType, const RowRecord& rateRow, const CStringW& amount,
                          CStringW& out);
// The rate (12 decimals) with which ConvertToReference turns first into
// second under the multiplier; false when a value is empty or zero.
bool RateFromTwoRates(int roundingType, const CStringW& multiplier, CStringW& out, const CStringW& first,
                      const CStringW& second);
// A cross rate through the euro: the amount into euro rounded to 3 decimals,
// then into the reference; the working row's Rate becomes the rate applied.
// False unless the row's intermediate currency is the euro.
bool ConvertThroughEuro(int decimals, int roundingType, RowRecord& working, const CStringW& amount,
                        CStringW& out);
