#pragma once
// Timers that fire only when told: the client's timers in tests and in runs
// that must not depend on the clock.

#include "services/TimerScheduler.h"

#include <map>

class ManualTimerScheduler : public TimerScheduler {
public:
    void StartTimer(int timerId, int intervalMs, TimerTarget* target) override;
    void StopTimer(int timerId) override;
    bool IsTimerRunning(int timerId) const override;
    // The interval of a running timer; 0 when it is not running.
    int Interval(int timerId) const;
    // Fires a running timer once; false (nothing happens) when it is not running.
    bool Fire(int timerId);

private:
    struct Timer {
        int intervalMs;
        TimerTarget* target;
    };
    std::map<int, Timer> timers_;
};
