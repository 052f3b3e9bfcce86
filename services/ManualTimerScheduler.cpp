/*
 * Keeps the started timers in a map by id; nothing fires on its own, and Fire calls the target's
 * OnTimer once on demand.
 */
#include "services/ManualTimerScheduler.h"

void ManualTimerScheduler::StartTimer(int timerId, int intervalMs, TimerTarget* target) {
    // Starting a running id again replaces its interval and target.
    timers_[timerId] = Timer{intervalMs, target};
}

void ManualTimerScheduler::StopTimer(int timerId) {
    timers_.erase(timerId);
}

bool ManualTimerScheduler::IsTimerRunning(int timerId) const {
    return timers_.count(timerId) != 0;
}

int ManualTimerScheduler::Interval(int timerId) const {
    const auto found = timers_.find(timerId);
    return found == timers_.end() ? 0 : found->second.intervalMs;
}

bool ManualTimerScheduler::Fire(int timerId) {
    const auto found = timers_.find(timerId);
    if (found == timers_.end()) return false;
    // A timer with a null target still counts as fired.
    if (found->second.target) found->second.target->OnTimer(timerId);
    return true;
}
