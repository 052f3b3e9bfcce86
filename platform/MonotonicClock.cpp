/*
 * Keeps the installed clock in an atomic pointer that falls back to the system's CLOCK_MONOTONIC
 * clock when null; MonotonicMilliseconds reads whichever one is current.
 */
#include "platform/MonotonicClock.h"

#include <atomic>
#include <ctime>

namespace {

class SystemMonotonicClock : public MonotonicClock {
public:
    int64_t NowMilliseconds() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Whole seconds times 1000 plus nanoseconds cut to whole milliseconds: 12 s and 345678901
        // ns give 12345.
        return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};

const SystemMonotonicClock g_systemMonotonicClock;
std::atomic<const MonotonicClock*> g_monotonicClock{nullptr};

} // namespace

const MonotonicClock& CurrentMonotonicClock() {
    const MonotonicClock* c = g_monotonicClock.load(std::memory_order_acquire);
    return c ? *c : g_systemMonotonicClock;
}

const MonotonicClock* InstallMonotonicClock(const MonotonicClock* clock) {
    return g_monotonicClock.exchange(clock, std::memory_order_acq_rel);
}

int64_t MonotonicMilliseconds() {
    return CurrentMonotonicClock().NowMilliseconds();
}
