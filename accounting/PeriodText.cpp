#include "accounting/PeriodText.h"

namespace {

CStringW DateOrEllipsis(const CStringW& date) {
    CStringW text(date);
    // FormatDate clears a date it cannot read; that end shows as open rather than blank.
    if (!text.HasText() || !text.FormatLocaleDate() || !text.HasText()) return CStringW(u"...");
    return text;
}

} // namespace

CStringW& FormatPeriodText(CStringW& out, const CStringW& dateBegin, const CStringW& dateEnd) {
    out = DateOrEllipsis(dateBegin);
    out += CStringW(u"\\");
    out += DateOrEllipsis(dateEnd);
    return out;
}
