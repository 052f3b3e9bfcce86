/*
 * Clears a VAT-code row analysis, the base state first, so no finding from a previous row carries
 * into the next check.
 */
#include "accounting/TipoRigaCodIva.h"

void TipoRigaCodIva::Reset() {
    TipoRigaBase::Reset();
    group.Clear();
    gr.Clear();
    vatAccountTyped.Clear();
    vatAccount.Clear();
    vatAccountCurrency.Clear();
    vatAccountTableId = 0;
    vatAccountRow = -1;
    grRow = -1;
    codeExistsTwice = false;
    vatAccountNotFound = false;
    vatAccountNotInBasicCurrency = false;
    groupWithCode = false;
    grNotFound = false;
    groupEqualsGr = false;
    groupExistsTwice = false;
}
