#pragma once
// The desktop feedback while the window runs: the sounds of the message
// kinds go to the desktop's bell through the toolkit; refused files and
// addresses are reported as without a window, also when the desktop's helper
// answers only after the program stopped waiting for it.

#include "services/ReportingDesktopFeedback.h"

#include <functional>
#include <memory>

class QTimer;

class QtDesktopFeedback : public ReportingDesktopFeedback {
public:
    QtDesktopFeedback();
    ~QtDesktopFeedback() override;
    // Replaces the toolkit's bell (tests listen to it); empty: the toolkit's again.
    void SetSound(std::function<void()> sound);

    // The desktop has one bell for every kind of message.
    void Beep(int soundKind) const override;
    // Starts looking for late answers on the window's thread, until none is pending.
    void ExpectLateAnswers() const override;
    bool IsLookingForLateAnswers() const;

private:
    std::function<void()> sound_;
    // Collects the late answers on the window's thread, only while one may come.
    std::unique_ptr<QTimer> lateAnswers_;
};
