#pragma once
// Conversions between 8-bit code pages and UTF-16. Code page 0 is the ANSI code
// page (windows-1252), 1 the OEM code page (850), 65001 UTF-8; any other
// number names a Windows code page (1250-1258, 437, 850, 852, ...).
// Invalid input is replaced, never rejected; unmappable characters become the
// code page's substitution character.

#include <string>
#include <string_view>

inline constexpr int kCodePageAnsi = 0;
inline constexpr int kCodePageOem = 1;
inline constexpr int kCodePageUtf8 = 65001;

// False (out empty) only for a code page that is not known.
bool BytesToUtf16(int codePage, std::string_view bytes, std::u16string& out);
bool Utf16ToBytes(int codePage, std::u16string_view units, std::string& out);
// In-place OEM <-> ANSI conversion of single-byte texts (same length).
void OemToAnsiInPlace(char* p, size_t n);
void AnsiToOemInPlace(char* p, size_t n);
