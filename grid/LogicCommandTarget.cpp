#include "grid/LogicCommandTarget.h"

#include "document/OrvAction.h"

bool LogicCommandTarget::HasHandler(int commandId) const {
    // The logic's lookup answers "known" and "enabled" in one call; asking
    // it to enable runs no command.
    bool enabled = false;
    return logic_ && logic_->Find(commandId, true, enabled);
}

bool LogicCommandTarget::Execute(int commandId) {
    bool enabled = false;
    return logic_ && logic_->Find(commandId, false, enabled);
}

bool LogicCommandTarget::Enable(int commandId, CommandState& state) {
    bool enabled = false;
    if (!logic_ || !logic_->Find(commandId, true, enabled)) return false;
    state.enabled = enabled;
    return true;
}
