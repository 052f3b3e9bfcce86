/*
 * Keeps two maps keyed by command id, one of handlers and one of enablers, set and removed
 * independently, so a command may sit in either or both.
 */
#include "services/CommandTable.h"

void CommandTable::SetHandler(int commandId, Handler handler) {
    if (handler)
        handlers_[commandId] = std::move(handler);
    else
        handlers_.erase(commandId);
}

void CommandTable::SetEnabler(int commandId, Enabler enabler) {
    if (enabler)
        enablers_[commandId] = std::move(enabler);
    else
        enablers_.erase(commandId);
}

void CommandTable::SetDisabled(int commandId) {
    // Writes only enabled, leaving checked and the text as the state came in.
    SetEnabler(commandId, [](CommandState& state) { state.enabled = false; });
}

bool CommandTable::HasHandler(int commandId) const {
    return handlers_.count(commandId) != 0;
}

bool CommandTable::HasEnabler(int commandId) const {
    return enablers_.count(commandId) != 0;
}

bool CommandTable::Execute(int commandId) {
    const auto found = handlers_.find(commandId);
    if (found == handlers_.end()) return false;
    // A copy: the handler may change this table (or destroy its owner's
    // entries) while it runs.
    const Handler handler = found->second;
    handler();
    // True means only that a handler ran; the handler itself reports nothing back.
    return true;
}

bool CommandTable::Enable(int commandId, CommandState& state) {
    const auto found = enablers_.find(commandId);
    if (found == enablers_.end()) return false;
    // Copied for the same reason as the handler in Execute.
    const Enabler enabler = found->second;
    enabler(state);
    return true;
}
