// What a double-entry file does after the document merged another file's rows.

#include "accounting/ContDoppia.h"

bool ContDoppia::MergeFrom(OrvCartella* /*other*/) {
    // The other file may bring VAT or currency cells this kind does not keep.
    if (!properties.hasVat) ClearVatData();
    if (!properties.multiCurrency) ClearCurrencyData();
    ApplyCurrencyNamesToHeaders(nullptr);
    RecheckAll();
    return true;
}
