#pragma once
// Marks the extent of one long operation on the program-wide progress
// indicator: building it begins a phase (or nests in the running one),
// destroying it ends it. Without an indicator it does nothing.

#include "core/CStringW.h"

class ProgressIndicator;

class ProgressScope {
public:
    // messageId 0: no message of its own (an outer scope's message stays).
    ProgressScope(int total, int messageId);
    ProgressScope(int total, const CStringW& message);
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope();

private:
    // The indicator the phase began on, so it also ends there.
    ProgressIndicator* indicator_;
};
