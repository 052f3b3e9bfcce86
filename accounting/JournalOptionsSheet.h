#pragma once
// The window-free half of sheet 5321 "Journal by period": the sort page over
// the date columns of the transactions, and what OK stores besides the
// period (which the period page writes itself).

#include "accounting/PP_SelezionaDaLista.h"

class ContBase;
class DatiSelezionaPeriodo;

class JournalOptionsSheet {
public:
    static constexpr int kTitleText = 5321;
    static constexpr int kPeriodHelpTopic = 2261;
    static constexpr int kSortHelpTopic = 2262;
    static constexpr int kPageDialogs[] = {5010, 5020};

    JournalOptionsSheet(const ContBase& owner, DatiSelezionaPeriodo& period);

    // OK: the page shown last and the sort column chosen ("None" gives 0).
    void Finish(int lastPage);

    DatiSelezionaPeriodo& period;
    PP_SelezionaDaLista sortPage;
};
