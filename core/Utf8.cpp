/*
 * Converts between UTF-8 byte strings and the program's UTF-16 texts through the code-page
 * converters.
 */
#include "core/Utf8.h"

#include "core/CodePage.h"

#include <climits>

CStringW Utf8ToText(std::string_view utf8) {
    CStringW text;
    std::u16string units;
    BytesToUtf16(kCodePageUtf8, utf8, units);
    // Very long input is cut so that its length fits the unsigned count SetText takes.
    if (units.size() > UINT_MAX - 64) units.resize(UINT_MAX - 64);
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

std::string TextToUtf8(const CStringWBase& text) {
    std::string bytes;
    if (!text.HasText() || !text.GetData()) return bytes;
    Utf16ToBytes(kCodePageUtf8, std::u16string_view(text.GetData(), text.GetLength()), bytes);
    return bytes;
}
