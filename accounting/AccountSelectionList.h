#pragma once
// The accounts offered for selection by the account-card and balance reports.
// Items: key 1 the code, 3 the line shown, 4 the sort text, 5 the table order,
// 6 "1" when chosen.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

class ODTabDati;

class AccountSelectionList {
public:
    static constexpr int kKeyCode = 1;
    static constexpr int kKeyLine = 3;
    static constexpr int kKeySort = 4;
    static constexpr int kKeyOrder = 5;
    static constexpr int kKeyChosen = 6;

    void Clear();
    void AddItem(const CStringW& code);
    // Appends the accounts of table (100 Accounts or 101 Categories) not yet
    // listed. Rows firstChosenRow..lastChosenRow (the viewer's selection; -1
    // for none) and the row whose code equals currentText are chosen. The
    // viewer that knows the selection passes it; false without a table.
    bool Fill(const ODTabDati* table, int firstChosenRow, int lastChosenRow, const CStringW& currentText,
              bool tabSeparated);
    void SortByCode();
    void SortByTableOrder();
    // 0 all, 1 accounts and categories, 2 cost centres, else none.
    void ChooseRows(int kind);

    // The sort text of a code: cost centres ('.', ',', ';') as they are, the
    // others behind a blank so that they sort first.
    static CStringW MakeSortText(const CStringW& code);
    static bool IsCostCentreCode(const CStringW& code);

    bool balanceSheetOnly = false;
    bool profitAndLossOnly = false;
    CStringW currencyFilter;
    ListaContCampo items;

private:
    // The code of row when the filters take it; false otherwise.
    bool Passes(const ODTabDati* table, int row, CStringW& code) const;
};
