#pragma once
// The common part of an analysed account or category row, filled by
// ContBase::AnalyseAccountRowBase; the kinds derive their own account records.

#include "core/CStringW.h"

class TipoContiBase {
public:
    TipoContiBase() = default;
    virtual ~TipoContiBase() = default;

    // Every text empty, state 0, the given row index, no Gr row, no flag.
    virtual void Reset(int row);

    // First ":"-part of the group cell.
    CStringW group;
    CStringW account;
    CStringW gr;
    CStringW opening;
    CStringW balance;
    // 0 correct, 1 warning, 2 error.
    int rowState = 0;
    int rowIndex = -1;
    // The row of the Gr, -1 none.
    int grRow = -1;

    // From the account's first character.
    bool isOrdinaryAccount = false;
    bool isCostCentre1 = false;
    bool isCostCentre2 = false;
    bool isCostCentre3 = false;
    bool isSegment = false;

    bool duplicateAccount = false;
    bool groupAndAccount = false;
    bool duplicateGroup = false;
    bool grNotFound = false;
    bool grIsOwnGroup = false;
    bool openingWithoutAccount = false;
};
