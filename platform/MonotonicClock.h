#pragma once
// Milliseconds that only ever move forward, for busy stamps, beep spacing and
// automatic-save intervals. 64 bits, so a program left running for months
// never sees the count wrap. Tests install a clock they move by hand.

#include <cstdint>

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Milliseconds since an unspecified start (the system's: its boot).
    virtual int64_t NowMilliseconds() const = 0;
};

// The clock in use: the system's monotonic clock unless a test installed another.
const MonotonicClock& CurrentMonotonicClock();
// Installs a clock (not owned; it must outlive its use); returns the one it
// replaces (null when none was installed); null restores the system clock.
const MonotonicClock* InstallMonotonicClock(const MonotonicClock* clock);
// Shorthand for CurrentMonotonicClock().NowMilliseconds().
int64_t MonotonicMilliseconds();

// A clock that stands still until it is set or advanced.
class ManualMonotonicClock : public MonotonicClock {
public:
    explicit ManualMonotonicClock(int64_t start = 0) : now_(start) {}
    int64_t NowMilliseconds() const override { return now_; }
    void Set(int64_t now) { now_ = now; }
    void Advance(int64_t milliseconds) { now_ += milliseconds; }

private:
    int64_t now_;
};
