#pragma once
// Widgets and actions the window replaces while a command runs (the menu
// bar, key actions) are not deleted at once: the command may have been
// started by one of them and still be inside its handler, and a loop that
// processes events on the way (the printing dialog, a preview) would delete
// them under it. They are hidden and disabled now and deleted once the
// outermost command has returned to the main loop.

#include <QObject>

class DeferredDeletion {
public:
    // Marks a command running from a menu, a key or a button for as long as
    // it lives; scopes nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Deletes object once no command runs (at once through the main loop
    // when none does). Null is ignored.
    static void Retire(QObject* object);
    // True while a command scope is open.
    static bool IsCommandRunning();
    // Objects retired and not yet handed to the main loop.
    static int PendingCount();
};
