#pragma once
// How a number text from outside the stored form reads as a number: a cell of
// an imported text, or what the user typed once the user's marks are
// normalised. One reader, so that typing and importing take and refuse the
// same texts.

#include "core/CStringW.h"

#include <cstddef>
#include <string_view>

// Blanks, tabs and no-break spaces around the text do not count. A number
// ("-12", "+12", "3.50", ".5"; a leading '+' is left out of it) followed by
// blanks and one word without digits ("12.50 CHF", "100 EUR") is that number
// with its word left out, as the text format always read it; any other text
// that is not a number whole ("12abc", "12 500", "1.234.50", "+-12", "1e3",
// "abc") is none, for cutting it would enter another amount or none at all.
struct ImportedNumber {
    enum Kind { kEmpty, kNumber, kNumberAndWord, kNotANumber };
    Kind kind = kEmpty;
    // The number alone in its stored form (kNumber, kNumberAndWord), else empty.
    CStringW number;
    // The whole text without the blanks around it.
    CStringW trimmed;
};

// The plain form above, else the form the program shows a number in: the
// user's decimal mark and the user's thousands mark between groups of three
// digits of the whole part ("1'250.00", "-1'081.00", "1.250,00"), one sign at
// most, with a word after it as above. The plain form wins where both read,
// so that a "1.250" another program wrote stays 1.25 whatever the user's
// marks. A thousands mark anywhere else ("12'50.00", "1'2'3") makes none.
ImportedNumber ReadImportedNumber(const CStringW& text);
// The plain form only, for a text whose marks are plain already.
ImportedNumber ReadPlainImportedNumber(const CStringW& text);
// How many units at the start of s are a whole part as the program shows
// one: digits, or a first group of one to three digits followed by groups of
// the thousands mark (0: none) and exactly three digits ("1'250",
// "12'345'678"). A mark not between such groups ends it ("1'25", "12'3456").
// Typing and the imports take a thousands mark only where this does.
size_t GroupedDigitsLength(std::u16string_view s, char16_t thousands);
