#pragma once
// The window-free half of sheet 5205 "Calculate balances by period": in a
// cash book or simple accounting the choice of the table (Accounts or
// Categories, keyed by table id), and what OK stores besides the period.
// Double entry has no table choice and always takes the accounts.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

class ContBase;
class ContiPerPeriodo_Parametri;

class BalanceByPeriodSheet {
public:
    static constexpr int kTitleText = 5205;
    static constexpr int kHelpTopic = 2263;
    // The prompt over the table choice.
    static constexpr int kTablePromptText = 9773;
    // Choice rows: key 1 the table id, key 3 its caption.
    static constexpr int kKeyTableId = 1;
    static constexpr int kKeyText = 3;

    BalanceByPeriodSheet(const ContBase& owner, ContiPerPeriodo_Parametri& options);

    // OK: the page shown last and, with the table choice, the table chosen
    // (its id as text; anything else keeps the preselected one).
    void Finish(int lastPage, const CStringW& chosenTable);

    ContiPerPeriodo_Parametri& options;
    bool withTableChoice = false;
    ListaContCampo tableRows;
    // The table id preselected, as text.
    CStringW tableKey;
};
