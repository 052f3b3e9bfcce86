#pragma once
// The clock of the timing programs without a window: processor time of the
// process, so that other programs on the machine count less.

#include <time.h>

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
