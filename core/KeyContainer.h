#pragma once
// A container whose elements are found by key. The key, compare and hash
// functions work on untyped pointers because the element types live in the
// derived tables; each table supplies functions that know its element.

#include "core/Container.h"

// The key of an element (a pointer into the element).
using KeyFunction = const void* (*)(const void* element);
// 0 when the two keys are equal.
using KeyCompareFunction = int (*)(const void* key1, const void* key2);
using KeyHashFunction = unsigned (*)(const void* key);

class KeyContainer : public Container {
public:
    const void* KeyOf(const void* element) const { return element ? keyFunction_(element) : nullptr; }
    int CompareKeys(const void* key1, const void* key2) const { return compareFunction_(key1, key2); }

protected:
    KeyContainer(KeyFunction key, KeyCompareFunction compare)
        : keyFunction_(key), compareFunction_(compare) {}

private:
    KeyFunction keyFunction_;
    KeyCompareFunction compareFunction_;
};
