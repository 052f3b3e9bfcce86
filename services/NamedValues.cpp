/*
 * Keeps the two bags in step: each method finds the name's key in names and then reads, writes or
 * drops the same key in values, so a name and its value are added, changed or removed together.
 */
#include "services/NamedValues.h"

bool NamedValues::Set(const CStringW& name, const CStringW& value) {
    if (!name.HasText()) return false;
    int key = names.FindKeyByValue(name);
    // A key of 0 means the name is absent; a new name takes the first free key, and Set fails when
    // none is left.
    if (key == 0) key = names.FirstFreeKey();
    if (key == 0) return false;
    names.SetText(key, name);
    values.SetText(key, value);
    return true;
}

bool NamedValues::GetValue(const CStringW& name, CStringW& out) const {
    out.Clear();
    if (const int key = names.FindKeyByValue(name)) values.GetText(key, out);
    return true;
}

bool NamedValues::TryGetValue(const CStringW& name, CStringW& out) const {
    const int key = names.FindKeyByValue(name);
    if (key == 0) return false;
    values.GetText(key, out);
    return true;
}

void NamedValues::Remove(const CStringW& name) {
    const int key = names.FindKeyByValue(name);
    if (key == 0) return;
    names.RemoveKey(key);
    values.RemoveKey(key);
}
