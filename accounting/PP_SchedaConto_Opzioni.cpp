/*
 * Copies the line count and three print flags into editable fields at Setup and writes them back
 * at CanClose. On the way back the line count is clamped by ReadLines.
 */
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
    // The leading integer; a long run of digits saturates.
    const int value = text.ToLong();
    // For example, "-3" gives 0, "35" gives 20 and "7" stays 7.
    if (value < 0) return 0;
    return value > kMaxLines ? kMaxLines : value;
}
