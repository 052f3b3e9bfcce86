#pragma once
// The timing helpers of the accounting benchmarks: the process's processor
// time, so that other work on the machine does not count.

#include <functional>
#include <time.h>

inline double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The processor time the work took, in milliseconds.
inline double Time(const std::function<void()>& work) {
    const double start = CpuMilliseconds();
    work();
    return CpuMilliseconds() - start;
}
