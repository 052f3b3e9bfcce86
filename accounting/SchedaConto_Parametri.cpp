/*
 * Reads, loads and saves the account-card options. Each step first runs the base class's own step
 * and ends with the period's step. Request values override only the options they name. The line
 * count from "cmd_p2" passes through ReadLineCount, which accepts only an unsigned decimal that
 * fits in an int. Load and Save use fixed key offsets from keyBase, and neither of them touches
 * selection or cardHasTransactions.
 */
#include "accounting/SchedaConto_Parametri.h"

#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

#include <limits>

namespace {

// Leaves lines untouched for an empty text, more than ten characters, or any character that isn't
// a digit, such as a sign, a space or a letter.
void ReadLineCount(const CStringW& text, int& lines) {
    // The cap of ten digits keeps the long long sum below any overflow, while ten digits can still
    // go past the int range.
    if (!text.HasText() || text.GetLength() > 10) return;
    long long value = 0;
    for (unsigned i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c < u'0' || c > u'9') return;
        value = value * 10 + (c - u'0');
    }
    // For example, "2147483647" is taken, but "2147483648" is refused and the old count stays.
    if (value > std::numeric_limits<int>::max()) return;
    lines = static_cast<int>(value);
}

} // namespace

void SchedaConto_Parametri::ReadCommandParameters(const NamedValues& params) {
    ParametriDlgCC::ReadCommandParameters(params);
    CStringW value;
    if (params.TryGetValue(u"cmd_op", value)) {
        ParseLetterOption(value, u'A', includeWithoutTransactions);
        ParseLetterOption(value, u'B', oneAccountPerPage);
        ParseLetterOption(value, u'C', repeatColumnHeaders);
    }
    if (params.TryGetValue(u"cmd_p1", value)) currentAccount = value;
    // Only a plain count within the int range sets the lines; a column id or
    // a negative or overflowing number keeps them.
    if (params.TryGetValue(u"cmd_p2", value)) ReadLineCount(value, linesBeforeEndOfPage);
    // The period reads its own names from the same request.
    period.ReadCommandParameters(params);
}

void SchedaConto_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    bag.GetText(keyBase + kKeyCurrentAccount, currentAccount);
    // Any nonzero stored value counts as set; Save writes only 1 or 0.
    includeWithoutTransactions = bag.GetLong(keyBase + kKeyWithoutTransactions) != 0;
    oneAccountPerPage = bag.GetLong(keyBase + kKeyOneAccountPerPage) != 0;
    repeatColumnHeaders = bag.GetLong(keyBase + kKeyRepeatHeaders) != 0;
    linesBeforeEndOfPage = bag.GetLong(keyBase + kKeyLinesBeforeEnd);
    alphabeticOrder = bag.GetLong(keyBase + kKeyAlphabetic) != 0;
    period.Load(bag, keyBase + kKeyPeriod);
}

void SchedaConto_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetText(keyBase + kKeyCurrentAccount, currentAccount);
    bag.SetInt(keyBase + kKeyWithoutTransactions, includeWithoutTransactions ? 1 : 0);
    bag.SetInt(keyBase + kKeyOneAccountPerPage, oneAccountPerPage ? 1 : 0);
    bag.SetInt(keyBase + kKeyRepeatHeaders, repeatColumnHeaders ? 1 : 0);
    bag.SetInt(keyBase + kKeyLinesBeforeEnd, linesBeforeEndOfPage);
    bag.SetInt(keyBase + kKeyAlphabetic, alphabeticOrder ? 1 : 0);
    period.Save(bag, keyBase + kKeyPeriod);
}
