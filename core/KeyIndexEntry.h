#pragma once
// One entry of a text-key table: the key text and the int it maps to.

#include "core/CStringW.h"

struct KeyIndexEntry {
    CStringW key;
    int value = 0;
};
