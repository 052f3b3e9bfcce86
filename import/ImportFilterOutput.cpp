#include "import/ImportFilterOutput.h"

#include "core/FileUtils.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Holds of kept files, released only when the program ends.
std::vector<int>& KeptHolds() {
    static std::vector<int> holds;
    return holds;
}

} // namespace

ImportFilterOutput::~ImportFilterOutput() {
    if (keep_ && hold_ >= 0) {
        KeptHolds().push_back(hold_);
        return;
    }
    if (!keep_ && path_.HasText()) FileSystem::RemoveFile(TextToUtf8(path_));
    FileSystem::CloseHandle(hold_);
}

bool ImportFilterOutput::Create(const CStringW& folder) {
    path_.Clear();
    if (!folder.HasText()) return false;
    MakeTempFileName(path_, folder, CStringW(kNamePrefix));
    return path_.HasText();
}

bool ImportFilterOutput::Hold() {
    FileSystem::CloseHandle(hold_);
    hold_ = path_.HasText() ? FileSystem::OpenDenyWriters(TextToUtf8(path_)) : -1;
    return hold_ >= 0;
}

void ImportFilterOutput::RemoveLeftOvers(const CStringW& folder) {
    const std::string base = TextToUtf8(folder);
    std::vector<FileSystem::FolderEntry> entries;
    if (base.empty() || !FileSystem::ListFolder(base, entries)) return;
    const std::string prefix = TextToUtf8(CStringW(kNamePrefix));
    for (const FileSystem::FolderEntry& entry : entries) {
        if (entry.isFolder || !FileSystem::IsUniqueFileName(entry.name, prefix)) continue;
        const std::string path = (base.back() == '/' ? base : base + "/") + entry.name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
        // The writers' lock is refused while a running instance holds the file.
        FileSystem::FileInfo locked;
        const int fd = FileSystem::OpenLockedForReplace(path, locked);
        if (fd < 0) continue;
        // Only the file that was locked, not one that took its name meanwhile.
        if (locked.device == uint64_t(info.st_dev) && locked.inode == uint64_t(info.st_ino))
            unlink(path.c_str());
        FileSystem::CloseHandle(fd);
    }
}
