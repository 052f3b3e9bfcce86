// Date and time texts on 8-bit text. The rules are those of the 16-bit text;
// the bytes are ANSI, which maps one byte to one unit and back, so each
// operation runs on the 16-bit form and writes the result back as ANSI bytes.

#include "core/CStringA.h"

#include "core/CodePage.h"
#include "core/LocaleInfo.h"

namespace {

// Applies a 16-bit date or time operation to an 8-bit text.
template <typename Operation> bool ViaWide(CStringA& text, Operation operation) {
    CStringW wide = text.ToWide();
    const bool result = operation(wide);
    text.SetFromWide(wide, kCodePageAnsi);
    return result;
}

} // namespace

bool CStringA::ParseDateText(const CStringA& orderPattern, int defaultYear, int defaultMonth,
                             int defaultDay) {
    const CStringW pattern = (orderPattern.HasText() ? orderPattern : GetShortDatePatternA(true)).ToWide();
    return ViaWide(
        *this, [&](CStringW& w) { return w.ParseDateText(pattern, defaultYear, defaultMonth, defaultDay); });
}

bool CStringA::ParseDate(CStringA orderPattern) {
    return ParseDateText(orderPattern, 0, 0, 0);
}

bool CStringA::NormalizeTimeDigits() {
    return ViaWide(*this, [](CStringW& w) { return w.NormalizeTimeDigits(); });
}

// Day and month names come in as 16-bit texts and leave as ANSI bytes with the
// rest of the result.
bool CStringA::FormatDate(const CStringA& pattern) {
    const CStringW widePattern = pattern.ToWide();
    return ViaWide(*this, [&](CStringW& w) { return w.FormatDate(widePattern); });
}

bool CStringA::FormatIsoDate() {
    return FormatDate(CStringA("yyyy-mm-dd"));
}

bool CStringA::FormatLocaleDate() {
    if (!HasText()) return true;
    return FormatDate(GetShortDatePatternA(false));
}

bool CStringA::FormatLocaleDateFullYear() {
    if (!HasText()) return true;
    CStringA pattern = GetShortDatePatternA(true);
    if (!pattern.ContainsText("yyyy")) pattern.ReplaceFirst(CStringA("yy"), CStringA("yyyy"));
    return FormatDate(pattern);
}

bool CStringA::FormatTime(const CStringA& pattern) {
    const CStringW widePattern = pattern.ToWide();
    return ViaWide(*this, [&](CStringW& w) { return w.FormatTime(widePattern); });
}

bool CStringA::FormatTimeSeconds() {
    return FormatTime(CStringA("hh:mm:ss"));
}

bool CStringA::FormatTimeWithMs() {
    return FormatTime(CStringA("hh:mm:ss.iii"));
}
