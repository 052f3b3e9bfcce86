#pragma once
// The temporary file an outside filter answers into: a new file of its own
// naming in the program's private temporary folder. Once the marker is in it
// the file is held (a read lock, see platform/FileSystem.h) until the import
// is over, so that no other instance's start takes it for a left-over. A
// program that ended without removing it (killed, crashed) no longer holds
// it, and the next start removes it: the bank rows a filter wrote never stay
// behind for good.

#include "core/CStringW.h"

class ImportFilterOutput {
public:
    static constexpr const char16_t* kNamePrefix = u"~orvfilter-";

    ImportFilterOutput() = default;
    ImportFilterOutput(const ImportFilterOutput&) = delete;
    ImportFilterOutput& operator=(const ImportFilterOutput&) = delete;
    // Removes the file, unless it is kept.
    ~ImportFilterOutput();

    // A new empty file in folder; false when none can be made there.
    bool Create(const CStringW& folder);
    const CStringW& GetPath() const { return path_; }
    // Holds the file from now on; false when it cannot be held (it is gone).
    bool Hold();
    // The file stays after the import (a filter being debugged): held while
    // the program runs, removed at a later start.
    void Keep() { keep_ = true; }

    // Removes every file of this naming in folder that no running instance
    // holds; nothing else, and no file of another user.
    static void RemoveLeftOvers(const CStringW& folder);

private:
    CStringW path_;
    int hold_ = -1;
    bool keep_ = false;
};
