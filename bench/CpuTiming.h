#pragma once
// Processor time of a piece of work, for the timing programs: what the
// program spends, not what a loaded machine makes the clock show.

#include <functional>
#include <time.h>

inline double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

inline double Time(const std::function<void()>& work) {
    const double start = CpuMilliseconds();
    work();
    return CpuMilliseconds() - start;
}
