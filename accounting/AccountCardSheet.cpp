/*
 * Builds the sort page's choices from the owner's transactions and seeds the pages from the
 * working options; Finish writes the last page shown and the chosen sort column back.
 */
#include "accounting/AccountCardSheet.h"

#include "accounting/ContBase.h"
#include "accounting/SchedaConto_Parametri.h"

AccountCardSheet::AccountCardSheet(const ContBase& owner, SchedaConto_Parametri& edited)
    : options(edited), accountsPage(edited), optionsPage(edited) {
    BuildDateColumnChoices(owner.GetTransactions(), sortPage.listRows);
    sortPage.helpTopic = kSortHelpTopic;
    if (options.period.dateColumn > 0) sortPage.value.SetInt(options.period.dateColumn, false);
}

void AccountCardSheet::Finish(int lastPage) {
    options.SetStartPage(lastPage);
    options.period.dateColumn = sortPage.ValueAsInt();
}
