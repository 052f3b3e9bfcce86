// The conversions of the wide text to and from 8-bit texts in a code page.

#include "core/CStringA.h"
#include "core/CStringW.h"
#include "core/CodePage.h"

#include <climits>
#include <string>
#include <string_view>

bool CStringW::FromNarrow(const CStringA& source, int codePage) {
    if (!source.HasText() || !source.GetData()) {
        Clear();
        return true;
    }
    // Every byte of the length is converted, zero bytes included; an unknown
    // code page gives no units, as the system conversion does.
    std::u16string units;
    BytesToUtf16(codePage, std::string_view(source.GetData(), source.GetLength()), units);
    if (units.empty()) {
        Clear();
        return true;
    }
    if (units.size() > UINT_MAX - 64) units.resize(UINT_MAX - 64);
    SetText(units.data(), unsigned(units.size()));
    return true;
}

bool CStringW::FromUtf8(const CStringA& source) {
    Clear();
    if (!source.HasText()) return true;
    return FromNarrow(source, kCodePageUtf8);
}

CStringA CStringW::ToNarrow(int codePage) const {
    CStringA result;
    result.SetFromWide(*this, codePage);
    return result;
}

CStringA CStringW::ToUtf8() const {
    if (!HasText()) return CStringA();
    return ToNarrow(kCodePageUtf8);
}
