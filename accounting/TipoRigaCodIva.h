#pragma once
// The analysed form of one row of the VAT codes table; filled by the VAT-code
// row check of ContBase and reported by ContBase::ReportVatCodeRowMessages.

#include "accounting/TipoRigaBase.h"

class TipoRigaCodIva : public TipoRigaBase {
public:
    TipoRigaCodIva() = default;
    ~TipoRigaCodIva() override = default;

    // The base reset, then every field below cleared.
    void Reset() override;

    // The first ":"-part of the row's group cell.
    CStringW group;
    // The row's Gr as typed.
    CStringW gr;
    // The VAT account as typed and reduced to its account code.
    CStringW vatAccountTyped;
    CStringW vatAccount;
    // The currency of the VAT account (multi-currency files).
    CStringW vatAccountCurrency;
    int vatAccountTableId = 0;
    int vatAccountRow = -1;
    // The VAT-code row whose group is the Gr, -1 none.
    int grRow = -1;

    bool codeExistsTwice = false;
    bool vatAccountNotFound = false;
    bool vatAccountNotInBasicCurrency = false;
    bool groupWithCode = false;
    bool grNotFound = false;
    bool groupEqualsGr = false;
    bool groupExistsTwice = false;
};
