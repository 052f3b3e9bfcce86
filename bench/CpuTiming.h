#pragma once
// Processor-time helpers of the timing programs that measure the engine
// without a window: processor time is steadier than the clock on a busy machine.

#include <functional>
#include <time.h>

inline double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The processor time work takes, in milliseconds.
inline double Time(const std::function<void()>& work) {
    const double start = CpuMilliseconds();
    work();
    return CpuMilliseconds() - start;
}
