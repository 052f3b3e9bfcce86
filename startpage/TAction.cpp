/*
 * Builds an action's status-bar hint from its name and the entry's data, so "Open" over "a.txt"
 * gives "Open: a.txt".
 */
#include "startpage/TAction.h"

std::u16string TAction::HintFor(const std::u16string& data) const {
    const std::u16string name = GetText();
    if (!name.empty() && !data.empty()) return name + u": " + data;
    return name + data;
}
