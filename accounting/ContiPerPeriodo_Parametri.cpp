/*
 * Reads, loads and saves the balances-by-period options, each time first through the base class,
 * then the table id, then the embedded period.
 */
#include "accounting/ContiPerPeriodo_Parametri.h"

#include "services/NamedValues.h"

void ContiPerPeriodo_Parametri::ReadCommandParameters(const NamedValues& params) {
    ParametriDlgCC::ReadCommandParameters(params);
    CStringW value;
    // Any other value, or no cmd_p1 at all, leaves tableId unchanged.
    if (params.TryGetValue(u"cmd_p1", value)) {
        if (value == CStringW(u"Accounts"))
            tableId = 100;
        else if (value == CStringW(u"Categories"))
            tableId = 101;
    }
    period.ReadCommandParameters(params);
}

void ContiPerPeriodo_Parametri::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    // The period's own keys start at keyBase + 1100.
    tableId = bag.GetLong(keyBase + kKeyTableId);
    period.Load(bag, keyBase + kKeyPeriod);
}

void ContiPerPeriodo_Parametri::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetInt(keyBase + kKeyTableId, tableId);
    period.Save(bag, keyBase + kKeyPeriod);
}
