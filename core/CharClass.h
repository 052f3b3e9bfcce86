#pragma once
// Character classes and case mapping of single UTF-16 units and of 8-bit
// ANSI (windows-1252) bytes. Case mapping is the simple one-to-one mapping, so
// a text keeps its length and every position in it stays valid.

#include <cstddef>

// Decimal digits of any script (general category Nd, full-width digits too);
// code that reads a digit's value must check '0'-'9' itself.
bool IsDigitW(char16_t ch);
bool IsLetterW(char16_t ch);
bool IsLetterOrDigitW(char16_t ch);
bool IsLowerW(char16_t ch);
bool IsUpperW(char16_t ch);
// Punctuation and symbols (for ASCII: the printable characters other than
// letters, digits and blank).
bool IsPunctuationW(char16_t ch);
char16_t ToUpperW(char16_t ch);
char16_t ToLowerW(char16_t ch);
void UpperCaseBufferW(char16_t* p, size_t n);
void LowerCaseBufferW(char16_t* p, size_t n);

// 8-bit forms: the byte is read as a character of the ANSI code page.
bool IsCharAlphaA(char ch);
bool IsCharAlphaNumericA(char ch);
bool IsCharLowerA(char ch);
bool IsCharUpperA(char ch);
// '0'-'9' only.
bool IsDigitA(char ch);
void UpperCaseBufferA(char* p, size_t n);
void LowerCaseBufferA(char* p, size_t n);
