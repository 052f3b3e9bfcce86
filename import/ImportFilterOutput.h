#pragma once
// Where an outside filter answers: a new folder of its own in the program's
// private temporary folder, holding the output file and whatever the filter
// writes beside it (a new file it renames over the output, say). While the
// import runs, a lock file in the folder is held (a read lock, see
// platform/FileSystem.h): the lock lives on a file the filter has no reason
// to touch, so no rename of the output loosens it. A start removes the
// folders whose lock file no running instance holds (their program was
// killed or crashed) and nothing else: the bank rows a filter wrote never
// stay behind for good. A kept folder (a filter being debugged) has no lock
// file, so no start ever removes it.

#include "core/CStringW.h"

#include <string>

class ImportFilterOutput {
public:
    static constexpr const char16_t* kNamePrefix = u"~orvfilter-";
    static constexpr const char* kLockName = "~lock";
    static constexpr const char* kOutputName = "output.txt";

    ImportFilterOutput() = default;
    ImportFilterOutput(const ImportFilterOutput&) = delete;
    ImportFilterOutput& operator=(const ImportFilterOutput&) = delete;
    // Removes the folder with all in it, unless it is kept.
    ~ImportFilterOutput();

    // A new folder in parent, held from now on unless keep (then it stays
    // after the import); false when none can be made there.
    bool Create(const CStringW& parent, bool keep);
    // The output file's path in the folder (not made yet).
    const CStringW& GetPath() const { return path_; }

    // Removes every folder of this naming in parent whose lock file no running
    // instance holds; nothing else, and nothing of another user.
    static void RemoveLeftOvers(const CStringW& parent);

private:
    bool HoldFolder();

    std::string folder_;
    CStringW path_;
    int hold_ = -1;
    bool keep_ = false;
};
