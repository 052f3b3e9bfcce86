/*
 * Puts an analysed account record back to its empty state: every text cleared, every flag false,
 * no Gr row, so one record can be reused for each row.
 */
#include "accounting/TipoContiBase.h"

void TipoContiBase::Reset(int row) {
    group.Clear();
    account.Clear();
    gr.Clear();
    opening.Clear();
    balance.Clear();
    rowState = 0;
    rowIndex = row;
    grRow = -1;
    isOrdinaryAccount = false;
    isCostCentre1 = false;
    isCostCentre2 = false;
    isCostCentre3 = false;
    isSegment = false;
    duplicateAccount = false;
    groupAndAccount = false;
    duplicateGroup = false;
    grNotFound = false;
    grIsOwnGroup = false;
    openingWithoutAccount = false;
}
