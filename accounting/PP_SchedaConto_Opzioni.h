#pragma once
// The print options page of the account-card sheet (dialog 5015), without a
// window. Its caption stays the template's: the title text the page would
// load is not in the string table.

#include "core/CStringW.h"

class SchedaConto_Parametri;

class PP_SchedaConto_Opzioni {
public:
    static constexpr int kDialogId = 5015;
    static constexpr int kHelpTopic = 2256;
    static constexpr int kControlLines = 23;
    static constexpr int kControlOnePerPage = 24;
    static constexpr int kControlRepeatHeaders = 25;
    static constexpr int kControlWithoutTransactions = 29;
    static constexpr int kMaxLines = 20;

    explicit PP_SchedaConto_Opzioni(SchedaConto_Parametri& options);

    void Setup();
    // The boxes and the lines (0-20) into the options; always true.
    bool CanClose();

    // The lines typed: a negative or non-numeric text gives 0, more than 20 gives 20.
    static int ReadLines(const CStringW& text);

    CStringW linesText;
    bool oneAccountPerPage = false;
    bool repeatColumnHeaders = false;
    bool includeWithoutTransactions = false;

private:
    SchedaConto_Parametri& options_;
};
