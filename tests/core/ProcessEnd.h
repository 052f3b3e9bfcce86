#pragma once
// Whether a process started by a test has ended, looked at with a deadline.

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// True once pid has ended (gone, or a zombie waiting for its parent), looked
// at until the deadline.
inline bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
