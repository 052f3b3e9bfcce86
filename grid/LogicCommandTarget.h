#pragma once
// The document's per-kind logic as a link of the command road: its Find
// answers both whether it holds a command and, asked to enable, whether it
// is enabled, so a command it knows counts as having handler and enabler.

#include "services/CommandTarget.h"

class OrvAction;

class LogicCommandTarget : public CommandTarget {
public:
    explicit LogicCommandTarget(OrvAction* logic) : logic_(logic) {}

    bool HasHandler(int commandId) const override;
    bool HasEnabler(int commandId) const override { return HasHandler(commandId); }
    bool Execute(int commandId) override;
    bool Enable(int commandId, CommandState& state) override;

private:
    OrvAction* logic_;
};
