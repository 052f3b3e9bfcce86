#pragma once
// One link of a command road: an object that may hold a handler and an
// enabler per command id. CommandTable is the data-driven implementation;
// objects that keep their own lookup (the per-kind logic) adapt to this.

#include "services/CommandState.h"

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool HasHandler(int commandId) const = 0;
    virtual bool HasEnabler(int commandId) const = 0;
    // Runs the handler; false when there is none.
    virtual bool Execute(int commandId) = 0;
    // Runs the enabler on state; false when there is none (state untouched).
    virtual bool Enable(int commandId, CommandState& state) = 0;
};
