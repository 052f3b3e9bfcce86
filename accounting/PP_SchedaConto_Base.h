#pragma once
// The account selection page of the account-card sheet (dialog 5005),
// without a window: one line per account, category or cost centre of the
// options' selection list, the lines chosen, and the alphabetic order. The
// form over it shows the lines and forwards the buttons; CanClose writes the
// choice back into the list.

#include "core/CStringW.h"

#include <vector>

class SchedaConto_Parametri;

class PP_SchedaConto_Base {
public:
    static constexpr int kDialogId = 5005;
    static constexpr int kHelpTopic = 2254;
    static constexpr int kControlList = 20;
    static constexpr int kControlSelectAll = 22;
    static constexpr int kControlSelectAccounts = 23;
    static constexpr int kControlSelectCostCentres = 24;
    static constexpr int kControlDeselectAll = 25;
    static constexpr int kControlAlphabetic = 31;
    static constexpr int kTabStop = 50;

    explicit PP_SchedaConto_Base(SchedaConto_Parametri& options);

    // Sorted as the flag says, lines filled with the chosen rows selected.
    void Setup();
    // "Alphabetic order" clicked: the selection kept, the list re-sorted.
    void ClickAlphabetic(bool checked);
    // The three choose buttons: every row, the accounts and categories, the
    // cost centres; the lines follow.
    void SelectAll();
    void SelectAccounts();
    void SelectCostCentres();
    // Every line deselected; the rows change at CanClose.
    void DeselectAll();
    void SetSelected(int line, bool on);
    // The flag and the chosen rows into the options; always true.
    bool CanClose();

    std::vector<CStringW> lines;
    std::vector<bool> selected;
    bool alphabetic = false;

private:
    void Sort();
    void Refill();
    void Choose(int kind);

    SchedaConto_Parametri& options_;
};
