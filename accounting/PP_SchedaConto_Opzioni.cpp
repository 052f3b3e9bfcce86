#include "accounting/PP_SchedaConto_Opzioni.h"

#include "accounting/SchedaConto_Parametri.h"

PP_SchedaConto_Opzioni::PP_SchedaConto_Opzioni(SchedaConto_Parametri& options) : options_(options) {}

void PP_SchedaConto_Opzioni::Setup() {
    linesText.SetInt(options_.linesBeforeEndOfPage, false);
    oneAccountPerPage = options_.oneAccountPerPage;
    repeatColumnHeaders = options_.repeatColumnHeaders;
    includeWithoutTransactions = options_.includeWithoutTransactions;
}

bool PP_SchedaConto_Opzioni::CanClose() {
    options_.linesBeforeEndOfPage = ReadLines(linesText);
    options_.oneAccountPerPage = oneAccountPerPage;
    options_.repeatColumnHeaders = repeatColumnHeaders;
    options_.includeWithoutTransactions = includeWithoutTransactions;
    return true;
}

int PP_SchedaConto_Opzioni::ReadLines(const CStringW& text) {
    // The leading integer, read digit by digit so that a long run of digits
    // saturates instead of overflowing.
    const std::u16string_view units = text.Units();
    size_t i = 0;
    while (i < units.size() && (units[i] == u' ' || units[i] == u'\t')) ++i;
    bool negative = false;
    if (i < units.size() && (units[i] == u'-' || units[i] == u'+')) negative = units[i++] == u'-';
    int value = 0;
    for (; i < units.size() && units[i] >= u'0' && units[i] <= u'9'; ++i) {
        value = value * 10 + (units[i] - u'0');
        if (value > kMaxLines) value = kMaxLines + 1;
    }
    if (negative) return 0;
    return value > kMaxLines ? kMaxLines : value;
}
