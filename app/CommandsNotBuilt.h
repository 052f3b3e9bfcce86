#pragma once
// The menu commands whose work is not built yet, in one place: each has an
// enabler that answers disabled, so its item is greyed on every menu and
// toolbar instead of doing nothing. The frame puts this link first on the
// command road. An issue that builds a command's work removes its id here.
//
// Ids from 5000 on belong to a file kind (5000 locks transactions in an
// accounting file and adds a rate series in an exchange-rate history), so
// those are greyed only on the road of an accounting file. A command built
// for accounting files only (2235) is greyed on the road of every other file.

#include "services/CommandTable.h"

class CommandsNotBuilt : public CommandTable {
public:
    static constexpr int kFirstFileKindCommand = 5000;

    explicit CommandsNotBuilt(bool accountingFile);
    static bool IsFileKindCommand(int commandId);
    // The ids greyed here, ascending (not those of accounting files only).
    static const int* Ids(int& count);
    static bool Contains(int commandId);
};
