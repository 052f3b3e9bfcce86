#include "import/ImportFilterOutput.h"

#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    return (folder.back() == '/' ? folder : folder + "/") + name;
}

} // namespace

ImportFilterOutput::~ImportFilterOutput() {
    // Removed while still held, so that no start takes it meanwhile.
    if (!keep_ && !folder_.empty()) FileSystem::RemoveTree(folder_);
    FileSystem::CloseHandle(hold_);
}

bool ImportFilterOutput::Create(const CStringW& parent, bool keep) {
    keep_ = keep;
    path_.Clear();
    const std::string base = TextToUtf8(parent);
    if (base.empty()) return false;
    folder_ = FileSystem::MakeUniqueFolder(base, TextToUtf8(CStringW(kNamePrefix)));
    if (folder_.empty()) return false;
    if (!keep_ && !HoldFolder()) {
        FileSystem::RemoveTree(folder_);
        folder_.clear();
        return false;
    }
    path_ = Utf8ToText(Joined(folder_, kOutputName));
    return true;
}

bool ImportFilterOutput::HoldFolder() {
    // Locked under a name no start looks at, then named: a start never finds
    // the lock file of a running import unheld.
    const std::string made = FileSystem::MakeUniqueFile(folder_, std::string(kLockName) + "-");
    if (made.empty()) return false;
    hold_ = FileSystem::OpenDenyWriters(made);
    return hold_ >= 0 && FileSystem::RenameNoReplace(made, Joined(folder_, kLockName));
}

void ImportFilterOutput::RemoveLeftOvers(const CStringW& parent) {
    const std::string base = TextToUtf8(parent);
    std::vector<FileSystem::FolderEntry> entries;
    if (base.empty() || !FileSystem::ListFolder(base, entries)) return;
    const std::string prefix = TextToUtf8(CStringW(kNamePrefix));
    for (const FileSystem::FolderEntry& entry : entries) {
        if (!entry.isFolder || !FileSystem::IsUniqueFolderName(entry.name, prefix)) continue;
        const std::string folder = Joined(base, entry.name);
        const std::string lockPath = Joined(folder, kLockName);
        struct stat info {
        }, lock{};
        if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
            lstat(lockPath.c_str(), &lock) != 0 || !S_ISREG(lock.st_mode))
            continue;
        // The writers' lock is refused while a running instance holds the lock file.
        FileSystem::FileInfo locked;
        const int fd = FileSystem::OpenLockedForReplace(lockPath, locked);
        if (fd < 0) continue;
        // Only the lock file that was looked at, not one that took its name meanwhile.
        if (locked.device == uint64_t(lock.st_dev) && locked.inode == uint64_t(lock.st_ino))
            FileSystem::RemoveTree(folder);
        FileSystem::CloseHandle(fd);
    }
}
