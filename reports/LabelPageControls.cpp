/*
 * Keeps each control's state in maps keyed by control id. A control that was never set reads as
 * empty text, unchecked, enabled, with no lines and no selection.
 */
#include "reports/LabelPageControls.h"

CStringW LabelPageControls::GetText(int id) const {
    const auto it = texts_.find(id);
    return it == texts_.end() ? CStringW() : it->second;
}

bool LabelPageControls::IsChecked(int id) const {
    const auto it = checks_.find(id);
    return it != checks_.end() && it->second;
}

void LabelPageControls::Enable(int id, bool enabled) {
    // Only disabled ids are stored, so every id starts enabled, and enabling an id that was never
    // disabled does nothing.
    if (enabled)
        disabled_.erase(id);
    else
        disabled_.insert(id);
}

const std::vector<CStringW>& LabelPageControls::GetLines(int id) const {
    static const std::vector<CStringW> none;
    const auto it = lines_.find(id);
    return it == lines_.end() ? none : it->second;
}

void LabelPageControls::SetLines(int id, std::vector<CStringW> lines) {
    lines_[id] = std::move(lines);
    // New lines drop the old selection, which could otherwise point past the end of them.
    selections_.erase(id);
}

int LabelPageControls::GetSelection(int id) const {
    const auto it = selections_.find(id);
    return it == selections_.end() ? -1 : it->second;
}

void LabelPageControls::Select(int id, int index) {
    const int count = int(GetLines(id).size());
    // An index outside the current lines, such as 5 in a list of 3, selects nothing and is stored
    // as -1.
    selections_[id] = index >= 0 && index < count ? index : -1;
}
