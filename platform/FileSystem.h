#pragma once
// The file system as the program sees it: streams that honour the program's
// share locks, listings, file status with 64-bit sizes and times, and the few
// path operations the core needs. Paths are UTF-8 byte strings; a path with a
// zero byte inside is refused (EINVAL) rather than cut short.
//
// Share locks are fcntl open-file-description locks over the whole file, so
// they work between processes and between handles of one process alike:
//  - a handle that denies writers holds a read lock;
//  - every stream opened with write access holds a write lock while open;
//  - a document's own handle (OpenShareLock) holds the read lock and exchanges
//    it in place for the write lock while a save replaces the file.
// A read lock and a write lock exclude each other, so a file kept by one
// instance of the program cannot be opened for writing by another, and a file
// being written cannot be locked. Streams opened only for reading take no lock.
// On a file system without lock support the locks are skipped, not refused.
//
// Failures answer false, -1, null or the empty string and leave errno set.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FileSystem {

struct FileInfo {
    bool isFolder = false;
    bool isRegular = false;
    int64_t size = 0;
    // Last modification, seconds since 1970-01-01 UTC.
    int64_t modifiedSeconds = 0;
    // Identity of the file (device and inode): equal for two names of one file.
    uint64_t device = 0;
    uint64_t inode = 0;
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// Status of path, following symbolic links; false when it cannot be read.
bool GetFileInfo(const std::string& path, FileInfo& out);
// Status of an open stream.
bool GetStreamInfo(FILE* stream, FileInfo& out);
bool PathExists(const std::string& path);

// Opens a stream with an fopen-style mode: "r", "w", "a", optionally followed by
// "+" and then "b" or "t" (no line-end translation here, so both are binary).
// A mode with write access takes the writers' lock first and fails (EAGAIN)
// when another handle keeps the file; "w" empties the file only after that.
// Folders are refused (EISDIR). The stream owns its descriptor.
FILE* OpenStream(const std::string& path, const std::string& mode);

// A read-only handle that denies writers to every other handle; -1 when the file
// cannot be opened or a writer holds it (EAGAIN).
int OpenDenyWriters(const std::string& path);
void CloseHandle(int handle);
// True when path exists and is read-only (no write permission for us or no
// write bit at all, which also holds for the super-user) or when another handle
// writes to it or denies writers; false when it does not exist.
bool IsReadOnlyOrLocked(const std::string& path);

// A write handle of an existing, writable path that holds the writers' lock,
// so that no other handle keeps or writes the file until it is closed (the
// file is not changed); info gets its status. -1 when the file is read-only,
// cannot be opened, or another handle holds it (EAGAIN).
int OpenLockedForReplace(const std::string& path, FileInfo& info);

// The share lock of a document that may be saved: a handle that denies
// writers, taken only when no other handle keeps or writes the file, the test
// and the lock in one step (the writers' lock is taken and then turned into
// the read lock in place). The handle is opened for reading and writing so
// that SetShareLockWriters can exchange its lock; nothing is written through
// it. info gets the status of the locked file. -1 when path is read-only or
// not a regular file, cannot be opened, another handle holds it (EAGAIN), or
// path no longer names the locked file once the lock is held (EAGAIN: another
// program renamed a new file over it meanwhile).
int OpenShareLock(const std::string& path, FileInfo& info);
// Exchanges the read lock of a handle from OpenShareLock for the writers' lock
// (writers true) or back, in place: the file is not unlocked for a moment in
// between. False (EAGAIN) with the lock unchanged when another handle holds a
// lock on the file; false (EBADF) for a handle not open for writing.
bool SetShareLockWriters(int handle, bool writers);

// Entries of a folder except "." and "..", sorted by name (byte order); symbolic
// links count as what they point to. False when the folder cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& out);

bool RemoveFile(const std::string& path);
// Renames or moves; an existing target is kept and the rename fails (EEXIST).
bool RenameNoReplace(const std::string& from, const std::string& to);
bool MakeFolder(const std::string& path);
bool SetCurrentFolder(const std::string& path);
// The current folder; empty when it cannot be read.
std::string CurrentFolder();
// $TMPDIR when it names a folder, else /tmp; always ends with '/'.
std::string TempFolder();
// Creates a new empty file folder + prefix + six unique characters + ".tmp"
// (mode 0600) and answers its path; empty on failure.
std::string MakeUniqueFile(const std::string& folder, const std::string& prefix);
// Whether name is one MakeUniqueFile makes with prefix: the prefix, its six
// letters or digits and ".tmp", nothing more.
bool IsUniqueFileName(const std::string& name, const std::string& prefix);
// Creates a new empty folder folder + prefix + six unique characters (mode
// 0700) and answers its path; empty on failure.
std::string MakeUniqueFolder(const std::string& folder, const std::string& prefix);
// Whether name is one MakeUniqueFolder makes with prefix: the prefix and its
// six letters or digits, nothing more.
bool IsUniqueFolderName(const std::string& name, const std::string& prefix);
// Removes path and, when it is a folder, everything in it; a symbolic link is
// removed, never followed. True when nothing of it is left.
bool RemoveTree(const std::string& path);

} // namespace FileSystem
