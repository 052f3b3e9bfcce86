/*
 * The destructor reinstalls the clock that InstallMonotonicClock returned at construction; deleted
 * copies keep that restore to one.
 */
#pragma once
// Installs a clock for a scope.

#include "platform/MonotonicClock.h"

class ClockScope {
public:
    explicit ClockScope(const MonotonicClock& clock) : previous_(InstallMonotonicClock(&clock)) {}
    ~ClockScope() { InstallMonotonicClock(previous_); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    const MonotonicClock* previous_;
};
