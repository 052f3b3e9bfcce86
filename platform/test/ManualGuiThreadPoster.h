#pragma once
// The GUI-thread poster of tests: posted tasks wait in a queue until the test,
// standing in for the GUI thread, runs them.

#include "platform/GuiThreadPoster.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

class ManualGuiThreadPoster : public GuiThreadPoster {
public:
    void Post(std::function<void()> task) override;
    // Runs the tasks posted so far; how many ran.
    int RunPending();
    // Waits until count tasks were posted in all, at most until the deadline.
    bool WaitForPosted(int count, std::chrono::milliseconds deadline);
    int Posted() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
    int postedCount_ = 0;
};
