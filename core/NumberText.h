#pragma once
// Free helpers of number texts: the Base32 encoder and the names of the
// rounding types.

#include "core/CStringW.h"

#include <string_view>

// Base32 of a byte string: each character carries the next five bits counted
// from the lowest bit of the first byte upward; alphabet A-Z 2-7, no padding.
// Empty for null data or a length that is not positive.
CStringW EncodeBase32(const unsigned char* data, int length);
// The character of value 0..31; a blank for anything larger.
char Base32Char(unsigned value);

// The leading integer of the units as the C run-time reads it in base 10
// (blanks, sign, digits), saturated to the int range; 0 when there is none.
int ReadLeadingInt(std::u16string_view s);

// The string-table number of a rounding type's name; 0 for an unknown type.
int GetRoundingTypeTextId(int roundingType);
