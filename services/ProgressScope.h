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
    // A phase that waits for something the user may cancel: the window offers
    // Cancel while it runs (see KeepWaiting).
    enum class Cancellable { kYes };
    ProgressScope(const CStringW& message, Cancellable);
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope();

    // Called while the work waits: the window handles its events (it keeps
    // painting); false once the user cancelled. Always true in a phase that
    // cannot be cancelled or without an indicator.
    bool KeepWaiting();

private:
    // The indicator the phase began on, so it also ends there.
    ProgressIndicator* indicator_;
    bool cancellable_ = false;
};
