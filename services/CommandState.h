#pragma once
// What a command enabler answers for one menu item, toolbar button or
// accelerator: enabled, checked, and optionally a new text for the item.

#include "core/CStringW.h"

struct CommandState {
    bool enabled = false;
    bool checked = false;
    // Replaces the item's text when set.
    bool hasText = false;
    CStringW text;

    void SetText(const CStringW& newText) {
        text = newText;
        hasText = true;
    }
};
