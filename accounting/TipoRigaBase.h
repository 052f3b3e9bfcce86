#pragma once
// The analysed form of one row of a coded table (VAT codes and the like): the
// row checks fill it and the message step turns its findings into messages.

#include "core/CStringW.h"

class TipoRigaBase {
public:
    TipoRigaBase() = default;
    virtual ~TipoRigaBase() = default;

    // State 0, no row, empty code.
    virtual void Reset();
    // Resets, then remembers the row index. Always true.
    virtual bool Begin(int row);

    // 0 correct, 1 warning, 2 error.
    int rowState = 0;
    int rowIndex = -1;
    // The row's key.
    CStringW code;
};
