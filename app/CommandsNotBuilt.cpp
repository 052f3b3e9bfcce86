#include "app/CommandsNotBuilt.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Ascending; each entry names the menu item it greys. Every command of the
// accounting kinds is built now, so the list is empty.
constexpr std::array<int, 0> kNotBuilt{};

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
    count = int(kNotBuilt.size());
    return kNotBuilt.data();
}

bool CommandsNotBuilt::Contains(int commandId) {
    return std::binary_search(kNotBuilt.begin(), kNotBuilt.end(), commandId);
}
