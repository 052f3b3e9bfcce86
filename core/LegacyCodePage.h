#pragma once
// The 8-bit code page the texts of an old document file were written in:
// windows-1250 to windows-1258. Each byte becomes one UTF-16 unit; a byte the
// code page leaves undefined keeps its own value, so nothing is lost.

#include <array>
#include <cstdint>
#include <string_view>
#include <string>

class LegacyCodePage {
public:
    static constexpr int kFirst = 1250;
    static constexpr int kLast = 1258;
    static constexpr int kDefault = 1252;

    // A number outside 1250..1258 gives windows-1252.
    explicit LegacyCodePage(int codePage = kDefault);
    // The code page a file header names: its value when it is 1250..1258,
    // windows-1252 for anything else (0 included).
    static LegacyCodePage FromHeaderValue(uint32_t headerValue);

    int Number() const { return m_codePage; }
    char16_t Decode(unsigned char byte) const { return (*m_table)[byte]; }
    std::u16string Decode(std::string_view bytes) const;
    // Appends the decoded units of bytes to out.
    void AppendDecoded(std::string_view bytes, std::u16string& out) const;

private:
    using Table = std::array<char16_t, 256>;
    static const Table& TableFor(int codePage);

    int m_codePage;
    const Table* m_table;
};
