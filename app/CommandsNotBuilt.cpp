#include "app/CommandsNotBuilt.h"

#include <algorithm>
#include <iterator>

namespace {

// Ascending; each line names the menu item it greys.
constexpr int kNotBuilt[] = {
};

// Built for accounting files only: other kinds have no targets to offer.
constexpr int kNotBuiltOutsideAccounting[] = {
    2235, // Tools > Convert to new file
};

} // namespace

CommandsNotBuilt::CommandsNotBuilt(bool accountingFile) {
    for (const int id : kNotBuilt)
        if (accountingFile || !IsFileKindCommand(id)) SetDisabled(id);
    if (!accountingFile)
        for (const int id : kNotBuiltOutsideAccounting)
            SetDisabled(id);
}

bool CommandsNotBuilt::IsFileKindCommand(int commandId) {
    return commandId >= kFirstFileKindCommand;
}

const int* CommandsNotBuilt::Ids(int& count) {
    count = int(std::size(kNotBuilt));
    return kNotBuilt;
}

bool CommandsNotBuilt::Contains(int commandId) {
    return std::binary_search(std::begin(kNotBuilt), std::end(kNotBuilt), commandId);
}
