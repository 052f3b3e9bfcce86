#pragma once
// The client window's timers behind an interface: the program runs them on
// the window system's timers, tests fire them at will. A started timer fires
// every interval until it is stopped (a once-only timer stops itself when it
// fires); starting a running id restarts it with the new interval.

class TimerTarget {
public:
    virtual ~TimerTarget() = default;
    virtual void OnTimer(int timerId) = 0;
};

class TimerScheduler {
public:
    virtual ~TimerScheduler() = default;
    virtual void StartTimer(int timerId, int intervalMs, TimerTarget* target) = 0;
    virtual void StopTimer(int timerId) = 0;
    virtual bool IsTimerRunning(int timerId) const = 0;
};
