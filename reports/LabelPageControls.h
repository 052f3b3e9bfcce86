#pragma once
// The controls of a label sheet page as values: edit texts, check boxes and
// list boxes by control id, and which controls are disabled. The page models
// fill and read them; the window's forms and the tests work them as a user
// works the controls.

#include "core/CStringW.h"

#include <map>
#include <set>
#include <vector>

class LabelPageControls {
public:
    CStringW GetText(int id) const;
    void SetText(int id, const CStringW& text) { texts_[id] = text; }
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked) { checks_[id] = checked; }
    bool IsEnabled(int id) const { return disabled_.count(id) == 0; }
    void Enable(int id, bool enabled);
    // A list box's lines and its selection (-1: none).
    const std::vector<CStringW>& GetLines(int id) const;
    void SetLines(int id, std::vector<CStringW> lines);
    int GetSelection(int id) const;
    void Select(int id, int index);

private:
    std::map<int, CStringW> texts_;
    std::map<int, bool> checks_;
    std::set<int> disabled_;
    std::map<int, std::vector<CStringW>> lines_;
    std::map<int, int> selections_;
};
