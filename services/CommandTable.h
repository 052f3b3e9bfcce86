#pragma once
// A table of command id -> handler and enabler for one object. A command may
// have a handler, an enabler, or both; the road (CommandRouter) decides what
// a missing enabler means.

#include "services/CommandTarget.h"

#include <functional>
#include <map>

class CommandTable : public CommandTarget {
public:
    using Handler = std::function<void()>;
    using Enabler = std::function<void(CommandState&)>;

    // An empty function removes the entry.
    void SetHandler(int commandId, Handler handler);
    void SetEnabler(int commandId, Enabler enabler);
    // An enabler that always answers disabled: the command exists but is not
    // available yet.
    void SetDisabled(int commandId);

    bool HasHandler(int commandId) const override;
    bool HasEnabler(int commandId) const override;
    bool Execute(int commandId) override;
    bool Enable(int commandId, CommandState& state) override;

private:
    std::map<int, Handler> handlers_;
    std::map<int, Enabler> enablers_;
};
