#pragma once
// The window-free half of sheet 5341 "Account/Category cards": the pages
// other than the period page (whose form owns its model) over the working
// options, and what OK stores. The Qt sheet and the scripted one both build
// on it, so the two store the same.

#include "accounting/PP_SchedaConto_Base.h"
#include "accounting/PP_SchedaConto_Opzioni.h"
#include "accounting/PP_SelezionaDaLista.h"

class ContBase;
class SchedaConto_Parametri;

class AccountCardSheet {
public:
    static constexpr int kTitleText = 5341;
    static constexpr int kPeriodHelpTopic = 2255;
    static constexpr int kSortHelpTopic = 2260;
    // The pages' dialogs in sheet order.
    static constexpr int kPageDialogs[] = {5005, 5010, 5015, 5020};

    AccountCardSheet(const ContBase& owner, SchedaConto_Parametri& options);

    // OK: the page shown last and the sort column chosen ("None" gives 0).
    void Finish(int lastPage);

    SchedaConto_Parametri& options;
    PP_SchedaConto_Base accountsPage;
    PP_SchedaConto_Opzioni optionsPage;
    PP_SelezionaDaLista sortPage;
};
