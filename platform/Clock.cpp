/*
 * Reads the local wall clock from the system, unless a test has installed a clock through an
 * atomic pointer that any thread may load or swap.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

class SystemClock : public Clock {
public:
    LocalDateTime Now() const override {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t t = system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        LocalDateTime r;
        r.year = tm.tm_year + 1900;
        r.month = tm.tm_mon + 1;
        r.day = tm.tm_mday;
        r.hour = tm.tm_hour;
        r.minute = tm.tm_min;
        r.second = tm.tm_sec;
        // The milliseconds come from the same instant: its count since the epoch modulo 1000, e.g.
        // 1234 gives 234.
        r.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        return r;
    }
};

const SystemClock g_systemClock;
std::atomic<const Clock*> g_clock{nullptr};

} // namespace

const Clock& CurrentClock() {
    const Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : g_systemClock;
}

const Clock* InstallClock(const Clock* clock) { return g_clock.exchange(clock, std::memory_order_acq_rel); }
