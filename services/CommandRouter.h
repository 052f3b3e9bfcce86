#pragma once
// The road a command travels: an ordered list of links (in-cell editor, view,
// per-kind logic, document, then the window's own table, the MDI client and
// the frame), built for one command or one enabling question.
//
// Running a command: the first link that has a handler runs it. An editor
// link that has none is left first (its leave function ends the edit); when
// that is refused the command is dropped.
//
// Enabling: an editor link's enabler runs and the search goes on; the first
// primary link with an enabler decides and the search ends; otherwise the
// first default link with an enabler decides; otherwise a command that some
// link handles is enabled and any other is disabled.

#include "services/CommandState.h"

#include <functional>
#include <vector>

class CommandTarget;

class CommandRouter {
public:
    enum class Role {
        // The in-cell editor while it edits.
        kEditor,
        // View, logic and document: their enablers end the search.
        kPrimary,
        // The window's own table, the client, the frame: asked when no primary
        // link has an enabler.
        kDefault,
    };

    // Runs a link's handler (given as run) and answers its result; a link
    // that must hold something while its commands run (the window holds its
    // document) wraps them so.
    using Around = std::function<bool(const std::function<bool()>& run)>;

    // Null targets are ignored. leave: for an editor link, ends the edit;
    // false refuses (the command is dropped).
    void Add(CommandTarget* target, Role role, std::function<bool()> leave = {}, Around around = {});
    void Clear() { links_.clear(); }
    int Count() const { return int(links_.size()); }

    // True when a handler ran.
    bool Execute(int commandId);
    CommandState Query(int commandId);
    // Some link has a handler for the id.
    bool IsHandled(int commandId) const;

private:
    struct Link {
        CommandTarget* target;
        Role role;
        std::function<bool()> leave;
        Around around;
    };
    std::vector<Link> links_;
};
