/*
 * Walks the links in the order they were added on each call; nothing but the links is kept between
 * calls.
 */
#include "services/CommandRouter.h"

#include "services/CommandTarget.h"

void CommandRouter::Add(CommandTarget* target, Role role, std::function<bool()> leave, Around around) {
    // Null targets are dropped here, so the walks below call every target without a check.
    if (target) links_.push_back({target, role, std::move(leave), std::move(around)});
}

bool CommandRouter::Execute(int commandId) {
    for (const Link& link : links_) {
        if (link.target->HasHandler(commandId)) {
            CommandTarget* const target = link.target;
            if (!link.around) return target->Execute(commandId);
            // The lambda captures target and id by value, so the wrapper can run it after its own
            // setup; the wrapper's answer is Execute's result.
            return link.around([target, commandId] { return target->Execute(commandId); });
        }
        // A command the editor does not know ends the edit first; a refused
        // edit drops the command.
        if (link.role == Role::kEditor && link.leave && !link.leave()) return false;
    }
    return false;
}

CommandState CommandRouter::Query(int commandId) {
    CommandState state;
    bool decided = false;
    // The editor's enabler runs and the search goes on; the first primary
    // enabler decides.
    for (const Link& link : links_) {
        if (link.role == Role::kDefault) continue;
        if (!link.target->HasEnabler(commandId)) continue;
        link.target->Enable(commandId, state);
        // Editor enablers have already written into the same state, so a primary enabler sees and
        // may overwrite what they set.
        if (link.role == Role::kPrimary) return state;
        decided = true;
    }
    for (const Link& link : links_) {
        if (link.role != Role::kDefault || !link.target->HasEnabler(commandId)) continue;
        link.target->Enable(commandId, state);
        return state;
    }
    // Only editor enablers set decided, so their answer stands; with no enabler at all, having a
    // handler decides, e.g. no enabler anywhere and a view handler gives enabled.
    if (!decided) state.enabled = IsHandled(commandId);
    return state;
}

bool CommandRouter::IsHandled(int commandId) const {
    for (const Link& link : links_)
        if (link.target->HasHandler(commandId)) return true;
    return false;
}
