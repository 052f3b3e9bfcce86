/*
 * Builds the table choice of the balance-by-period sheet and writes its OK result back into the
 * edited options. Finish checks the choice against the rows this constructor built.
 */
#include "accounting/BalanceByPeriodSheet.h"

#include "accounting/ContBase.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "core/ContCampo.h"
#include "document/ODTabDati.h"

BalanceByPeriodSheet::BalanceByPeriodSheet(const ContBase& owner, ContiPerPeriodo_Parametri& edited)
    : options(edited), withTableChoice(owner.IsCashBookFamily()) {
    if (!withTableChoice) return;
    // A missing table is skipped, so the choice may hold one row or none.
    for (const ODTabDati* table : {owner.GetAccounts(), owner.GetCategories()}) {
        if (!table) continue;
        ContCampo row;
        row.SetInt(kKeyTableId, table->GetUnitId());
        row.SetText(kKeyText, table->GetCaption());
        tableRows.Add(row);
    }
    // A stored id of 0 preselects the categories table.
    tableKey.SetInt(options.tableId == 0 ? ContBase::kCategoriesId : options.tableId, false);
}

void BalanceByPeriodSheet::Finish(int lastPage, const CStringW& chosenTable) {
    options.SetStartPage(lastPage);
    if (!withTableChoice) return;
    // A key that matches no row, for example an empty text, falls back to the preselected id.
    const CStringW key = tableRows.FindRow(kKeyTableId, chosenTable) >= 0 ? chosenTable : tableKey;
    options.tableId = key.ToLong();
}
