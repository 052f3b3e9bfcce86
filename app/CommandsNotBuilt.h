#pragma once
// The menu commands whose work is not built yet, in one place: each has an
// enabler that answers disabled, so its item is greyed on every menu and
// toolbar instead of doing nothing. The frame puts this link first on the
// command road. An issue that builds a command's work removes its id here.

#include "services/CommandTable.h"

class CommandsNotBuilt : public CommandTable {
public:
    CommandsNotBuilt();
    // The ids greyed here, ascending.
    static const int* Ids(int& count);
    static bool Contains(int commandId);
};
