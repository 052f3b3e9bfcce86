// ContCassa: the kind's part of the transaction lock.

#include "accounting/ContCassa.h"

ContBase::LockRules ContCassa::GetLockRules() const {
    return CashBookLockRules(IsCashBook());
}
