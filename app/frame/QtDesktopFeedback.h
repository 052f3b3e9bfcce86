#pragma once
// The desktop feedback while the window runs: the sounds of the message
// kinds go to the desktop's bell through the toolkit; refused files and
// addresses are reported as without a window.

#include "services/ReportingDesktopFeedback.h"

#include <functional>

class QtDesktopFeedback : public ReportingDesktopFeedback {
public:
    QtDesktopFeedback();
    // Replaces the toolkit's bell (tests listen to it); empty: the toolkit's again.
    void SetSound(std::function<void()> sound);

    // The desktop has one bell for every kind of message.
    void Beep(int soundKind) const override;

private:
    std::function<void()> sound_;
};
