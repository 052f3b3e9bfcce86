/*
 * Fills the sort page's choices from the transactions' date columns and preselects the period's
 * date column when it is positive; Finish writes the last page shown and the chosen column back
 * into the edited period.
 */
#include "accounting/JournalOptionsSheet.h"

#include "accounting/ContBase.h"
#include "accounting/DatiSelezionaPeriodo.h"

JournalOptionsSheet::JournalOptionsSheet(const ContBase& owner, DatiSelezionaPeriodo& edited) : period(edited) {
    BuildDateColumnChoices(owner.GetTransactions(), sortPage.listRows);
    sortPage.helpTopic = kSortHelpTopic;
    if (period.dateColumn > 0) sortPage.value.SetInt(period.dateColumn, false);
}

void JournalOptionsSheet::Finish(int lastPage) {
    period.SetStartPage(lastPage);
    period.dateColumn = sortPage.ValueAsInt();
}
