#pragma once
// Qt's own log lines (the platform plugin's "This plugin does not support
// propagateSizeHints()" and the like) are not the program's messages: the
// program reports through its message window and its standard error, never
// through Qt's log. The filter drops Qt's debug, info and warning lines and
// passes critical and fatal ones on to the handler that was installed before.

#include <QtGlobal>

class QtMessageFilter {
public:
    // Installs the filter for the rest of the process.
    static void Install();
    // Whether a line of this type and logging category reaches the terminal.
    static bool IsPassedOn(QtMsgType type, const char* category);
};
