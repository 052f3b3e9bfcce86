#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdio.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace FileSystem {

namespace {

// The unique part of MakeUniqueFile's names and what follows it.
constexpr size_t kUniqueLetters = 6;
constexpr const char* kUniqueSuffix = ".tmp";

// A zero byte would silently cut the path the kernel sees.
bool IsUsablePath(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    return true;
}

void FillInfo(const struct stat& st, FileInfo& out) {
    out.isFolder = S_ISDIR(st.st_mode);
    out.isRegular = S_ISREG(st.st_mode);
    out.size = int64_t(st.st_size);
    out.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    out.device = uint64_t(st.st_dev);
    out.inode = uint64_t(st.st_ino);
}

// Takes a lock of the given type over the whole file. True when taken or when
// the file system has no locks; false (errno EAGAIN) when another handle holds
// a conflicting one.
bool TakeWholeFileLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) {
        errno = EAGAIN;
        return false;
    }
    // ENOLCK, EINVAL: a file system or file kind without locks.
    return true;
}

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

struct ParsedMode {
    int flags = 0;
    bool writes = false;
    bool truncates = false;
    std::string fdopenMode;
};

bool ParseMode(const std::string& mode, ParsedMode& out) {
    if (mode.empty()) return false;
    bool plus = false;
    for (size_t i = 1; i < mode.size(); ++i) {
        const char c = mode[i];
        if (c == '+' && i == 1) {
            plus = true;
        } else if ((c == 'b' || c == 't') && i == mode.size() - 1) {
            // Streams here never translate line ends: text and binary are the same.
        } else {
            return false;
        }
    }
    switch (mode[0]) {
    case 'r':
        out.flags = plus ? O_RDWR : O_RDONLY;
        out.writes = plus;
        break;
    case 'w':
        out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT;
        out.writes = true;
        out.truncates = true;
        break;
    case 'a':
        out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        out.writes = true;
        break;
    default:
        return false;
    }
    out.fdopenMode = std::string(1, mode[0]) + (plus ? "+" : "");
    return true;
}

} // namespace

bool GetFileInfo(const std::string& path, FileInfo& out) {
    out = FileInfo();
    if (!IsUsablePath(path)) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    FillInfo(st, out);
    return true;
}

bool GetStreamInfo(FILE* stream, FileInfo& out) {
    out = FileInfo();
    if (!stream) {
        errno = EBADF;
        return false;
    }
    struct stat st {};
    if (fstat(fileno(stream), &st) != 0) return false;
    FillInfo(st, out);
    return true;
}

bool PathExists(const std::string& path) {
    return IsUsablePath(path) && access(path.c_str(), F_OK) == 0;
}

FILE* OpenStream(const std::string& path, const std::string& mode) {
    ParsedMode parsed;
    if (!ParseMode(mode, parsed)) {
        errno = EINVAL;
        return nullptr;
    }
    if (!IsUsablePath(path)) return nullptr;
    // Non-blocking only for the open itself, so that a FIFO cannot hang us.
    const int fd = open(path.c_str(), parsed.flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        CloseKeepingErrno(fd);
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    const int fl = fcntl(fd, F_GETFL);
    if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    if (parsed.writes && !TakeWholeFileLock(fd, F_WRLCK)) {
        CloseKeepingErrno(fd);
        return nullptr;
    }
    if (parsed.truncates && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        CloseKeepingErrno(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, parsed.fdopenMode.c_str());
    if (!stream) CloseKeepingErrno(fd);
    return stream;
}

int OpenDenyWriters(const std::string& path) {
    if (!IsUsablePath(path)) return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    if (!TakeWholeFileLock(fd, F_RDLCK)) {
        CloseKeepingErrno(fd);
        return -1;
    }
    return fd;
}

void CloseHandle(int handle) {
    if (handle >= 0) CloseKeepingErrno(handle);
}

bool IsReadOnlyOrLocked(const std::string& path) {
    if (!IsUsablePath(path)) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (access(path.c_str(), W_OK) != 0) return true;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return true;
    // Asking for the writers' lock answers both questions: does another handle
    // deny writers, and does another one write.
    const bool free = TakeWholeFileLock(fd, F_WRLCK);
    CloseKeepingErrno(fd);
    return !free;
}

int OpenLockedForReplace(const std::string& path, FileInfo& info) {
    if (!IsUsablePath(path)) return -1;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || access(path.c_str(), W_OK) != 0) return -1;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -1;
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    if (!TakeWholeFileLock(fd, F_WRLCK) || fstat(fd, &st) != 0) {
        CloseKeepingErrno(fd);
        return -1;
    }
    FillInfo(st, info);
    return fd;
}

int OpenShareLock(const std::string& path, FileInfo& info) {
    info = FileInfo();
    if (!IsUsablePath(path)) return -1;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || access(path.c_str(), W_OK) != 0) return -1;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -1;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat locked {};
    if (fstat(fd, &locked) != 0) {
        CloseKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(locked.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // The writers' lock first: it is refused while any other handle holds a
    // lock, so two openers can never both think they keep the file.
    if (!TakeWholeFileLock(fd, F_WRLCK) || !TakeWholeFileLock(fd, F_RDLCK)) {
        CloseKeepingErrno(fd);
        return -1;
    }
    // A save of another program may have renamed its new file over path between
    // the open and the lock: then the lock is on a file that has no name here.
    if (stat(path.c_str(), &st) != 0 || st.st_dev != locked.st_dev || st.st_ino != locked.st_ino) {
        close(fd);
        errno = EAGAIN;
        return -1;
    }
    FillInfo(locked, info);
    return fd;
}

bool SetShareLockWriters(int handle, bool writers) {
    const int flags = fcntl(handle, F_GETFL);
    if (flags == -1) return false;
    if ((flags & O_ACCMODE) != O_RDWR) {
        // A read-only handle cannot hold the writers' lock; the system would
        // answer EBADF, which the lock helper takes for a file without locks.
        errno = EBADF;
        return false;
    }
    // On a refusal the system keeps the lock the handle had.
    return TakeWholeFileLock(handle, writers ? F_WRLCK : F_RDLCK);
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& out) {
    out.clear();
    if (!IsUsablePath(path)) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
    if (!dir) return false;
    const std::string base = path.back() == '/' ? path : path + '/';
    errno = 0;
    while (const dirent* e = readdir(dir.get())) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        FolderEntry entry;
        entry.name = name;
        if (e->d_type == DT_DIR) {
            entry.isFolder = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            entry.isFolder = stat((base + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool RemoveFile(const std::string& path) {
    return IsUsablePath(path) && unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (!IsUsablePath(from) || !IsUsablePath(to)) return false;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace flag: check, then rename.
    if (access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

bool MakeFolder(const std::string& path) {
    return IsUsablePath(path) && mkdir(path.c_str(), 0777) == 0;
}

bool SetCurrentFolder(const std::string& path) {
    return IsUsablePath(path) && chdir(path.c_str()) == 0;
}

std::string CurrentFolder() {
    std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), std::free);
    return cwd ? std::string(cwd.get()) : std::string();
}

std::string TempFolder() {
    std::string folder = "/tmp";
    if (const char* env = std::getenv("TMPDIR"); env && env[0] == '/') {
        struct stat st {};
        if (stat(env, &st) == 0 && S_ISDIR(st.st_mode)) folder = env;
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

namespace {

// folder/prefixXXXXXX for mkostemps or mkdtemp; empty (EINVAL) for an
// unusable folder or a prefix that is no plain name.
std::string UniqueNameTemplate(const std::string& folder, const std::string& prefix) {
    if (!IsUsablePath(folder) || prefix.find('/') != std::string::npos ||
        prefix.find('\0') != std::string::npos) {
        errno = EINVAL;
        return std::string();
    }
    std::string name = folder;
    if (name.back() != '/') name += '/';
    name += prefix;
    name += std::string(kUniqueLetters, 'X');
    return name;
}

} // namespace

std::string MakeUniqueFile(const std::string& folder, const std::string& prefix) {
    std::string name = UniqueNameTemplate(folder, prefix);
    if (name.empty()) return name;
    name += kUniqueSuffix;
    const int fd = mkostemps(name.data(), int(std::strlen(kUniqueSuffix)), O_CLOEXEC);
    if (fd < 0) return std::string();
    close(fd);
    return name;
}

namespace {

// The letters mkostemps and mkdtemp choose from.
bool HasUniqueLetters(std::string_view letters) {
    if (letters.size() != kUniqueLetters) return false;
    for (const char c : letters)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

} // namespace

bool IsUniqueFileName(const std::string& name, const std::string& prefix) {
    const std::string_view suffix = kUniqueSuffix;
    if (name.size() != prefix.size() + kUniqueLetters + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        std::string_view(name).substr(name.size() - suffix.size()) != suffix)
        return false;
    return HasUniqueLetters(std::string_view(name).substr(prefix.size(), kUniqueLetters));
}

std::string MakeUniqueFolder(const std::string& folder, const std::string& prefix) {
    std::string name = UniqueNameTemplate(folder, prefix);
    if (name.empty()) return name;
    if (mkdtemp(name.data()) == nullptr) return std::string();
    return name;
}

bool IsUniqueFolderName(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + kUniqueLetters && name.compare(0, prefix.size(), prefix) == 0 &&
           HasUniqueLetters(std::string_view(name).substr(prefix.size()));
}

bool RemoveTree(const std::string& path) {
    if (!IsUsablePath(path)) return false;
    std::error_code error;
    std::filesystem::remove_all(path, error);
    struct stat st {};
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

} // namespace FileSystem
