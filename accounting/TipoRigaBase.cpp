/*
 * Begin clears the shared row state before recording each new row.
 */
#include "accounting/TipoRigaBase.h"

void TipoRigaBase::Reset() {
    rowState = 0;
    rowIndex = -1;
    code.Clear();
}

bool TipoRigaBase::Begin(int row) {
    Reset();
    rowIndex = row;
    return true;
}
