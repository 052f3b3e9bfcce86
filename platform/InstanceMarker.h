#pragma once
// The mark of a running instance: a shared lock on "<product code>.marker" in
// the user's socket folder, held from the start of the program to its end.
// Nothing in the program waits on it; other programs (an installer, a backup
// script) can see whether an instance runs by trying an exclusive lock. The
// lock is an open-file-description lock, so it goes with the process, also
// when the process is killed.

#include <string>

class InstanceMarker {
public:
    // Takes the lock at once; failing (no folder, no lock) has no effect on
    // the program.
    InstanceMarker(const std::string& folder, const std::string& productCode);
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;
    ~InstanceMarker();

    bool IsHeld() const { return fd_ >= 0; }
    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};
