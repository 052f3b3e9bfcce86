#pragma once
// A period as the reports and their dialogs show it: both dates in the user's
// short date format joined by a backslash, "..." standing for an open end.

#include "core/CStringW.h"

// Dates are "yyyymmdd"; an empty or unreadable date shows as "...". Returns out.
CStringW& FormatPeriodText(CStringW& out, const CStringW& dateBegin, const CStringW& dateEnd);
