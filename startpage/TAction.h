#pragma once
// What a start-page link does when it is clicked or Enter is pressed on it.
// The data is the entry's argument (a path or an address), empty when none.

#include <string>

class TAction {
public:
    TAction() = default;
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;
    virtual ~TAction() = default;

    virtual void Execute(const std::u16string& data) = 0;
    // The action's name for the status bar; empty when it has none.
    virtual std::u16string GetText() const { return {}; }

    // The status bar hint of this action over an entry carrying data: the
    // name, ": " and the data when both exist, else the two run together.
    std::u16string HintFor(const std::u16string& data) const;
};
