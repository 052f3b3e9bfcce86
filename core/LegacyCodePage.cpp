/*
 * Decodes windows-1250 to windows-1258 bytes into UTF-16 through a 256-entry table per code page.
 * All the tables are built together on the first call to TableFor and are shared by every
 * instance. The constructor and FromHeaderValue both bring the number into 1250..1258 first, so
 * TableFor only ever indexes inside its array.
 */
#include "core/LegacyCodePage.h"

#include "core/CodePage.h"

namespace {

bool IsLegacyNumber(int codePage) {
    return codePage >= LegacyCodePage::kFirst && codePage <= LegacyCodePage::kLast;
}

} // namespace

LegacyCodePage::LegacyCodePage(int codePage)
    : m_codePage(IsLegacyNumber(codePage) ? codePage : kDefault), m_table(&TableFor(m_codePage)) {}

LegacyCodePage LegacyCodePage::FromHeaderValue(uint32_t headerValue) {
    // The header value is checked while still unsigned, so a value above INT_MAX is never
    // converted to int: 1251 stays 1251, while 0 or 70000 give 1252.
    return LegacyCodePage(headerValue >= uint32_t(kFirst) && headerValue <= uint32_t(kLast)
                              ? int(headerValue)
                              : kDefault);
}

std::u16string LegacyCodePage::Decode(std::string_view bytes) const {
    std::u16string out;
    AppendDecoded(bytes, out);
    return out;
}

void LegacyCodePage::AppendDecoded(std::string_view bytes, std::u16string& out) const {
    const size_t start = out.size();
    // Each byte gives exactly one unit, so out grows by bytes.size() and whatever it already held
    // is kept.
    out.resize(start + bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        out[start + i] = (*m_table)[static_cast<unsigned char>(bytes[i])];
}

// One table per code page, made once from the converter; the byte-by-byte
// decode of a whole file then costs a lookup per byte.
const LegacyCodePage::Table& LegacyCodePage::TableFor(int codePage) {
    // A function-local static is initialised once, even when several threads reach it together.
    static const auto tables = [] {
        std::array<Table, kLast - kFirst + 1> all{};
        for (int cp = kFirst; cp <= kLast; ++cp) {
            Table& table = all[size_t(cp - kFirst)];
            for (int b = 0; b < 256; ++b) {
                const char in = static_cast<char>(b);
                std::u16string units;
                const bool known = BytesToUtf16(cp, std::string_view(&in, 1), units);
                // A byte keeps its own value when the converter fails, gives other than one unit,
                // or gives U+FFFD.
                table[size_t(b)] = known && units.size() == 1 && units[0] != u'\uFFFD'
                                       ? units[0]
                                       : static_cast<char16_t>(b);
            }
        }
        return all;
    }();
    return tables[size_t(codePage - kFirst)];
}
