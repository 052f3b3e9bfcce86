#pragma once
// Named texts in a pair of bags: the name under key k in `names` has its value
// under the same key in `values`. Names are matched exactly (case-sensitive).

#include "core/ContCampo.h"

class NamedValues {
public:
    // False for an empty name or when every key is taken.
    bool Set(const CStringW& name, const CStringW& value);
    // The value paired with name, empty when the name is absent; always true.
    bool GetValue(const CStringW& name, CStringW& out) const;
    // False, out untouched, when the name is absent.
    bool TryGetValue(const CStringW& name, CStringW& out) const;
    void Remove(const CStringW& name);

    ContCampo names;
    ContCampo values;
};
