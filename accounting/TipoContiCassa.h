#pragma once
// An analysed row of Accounts or Categories of a cash-book or
// simple-accounting file: the common account part only; the duplicate flag
// also covers a key held by the other of the two tables.

#include "accounting/TipoContiBase.h"

class TipoContiCassa : public TipoContiBase {
public:
    TipoContiCassa() = default;
    ~TipoContiCassa() override = default;
};
