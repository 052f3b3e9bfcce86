#pragma once
// The wall clock, behind one function so that tests can fix "today".

struct LocalDateTime {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The clock in use: the system's local time unless a test installed another.
const Clock& CurrentClock();
// Installs a clock (not owned; it must outlive its use); returns the one it replaces (null when none was installed); null restores the system clock.
const Clock* InstallClock(const Clock* clock);

// A clock that always answers the same moment.
class FixedClock : public Clock {
public:
    explicit FixedClock(const LocalDateTime& now) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    void Set(const LocalDateTime& now) { now_ = now; }

private:
    LocalDateTime now_;
};
