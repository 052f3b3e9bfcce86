/*
 * Finds the user's and the program's folders from the environment, with fallbacks to the account
 * database, the XDG user-dirs file, /proc/self/exe and fixed defaults. It can also create private
 * temporary folders and chains of folders. Environment values count only when they are absolute
 * (AbsoluteEnv), and every result passes through WithoutTrailingSlashes. HomeFolder feeds
 * UnderHome and so the base folders; ConfigFolder feeds UserDir and so DocumentsFolder. Nothing is
 * cached: each call reads the environment and the files again.
 */
#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Folders {

namespace {

// Stops at one character, so "/" and "///" both become "/".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An environment value that names an absolute path; XDG says to ignore relative ones.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value gives the empty string.
    if (!value || value[0] != '/') return std::string();
    return WithoutTrailingSlashes(value);
}

std::string UnderHome(const char* relative) {
    const std::string home = HomeFolder();
    if (home.empty()) return std::string();
    // A home of "/" gives "/.config" rather than "//.config".
    return (home == "/" ? std::string() : home) + "/" + relative;
}

// stat follows symbolic links, so a link to a folder counts as a folder here.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of one line of user-dirs.dirs: a double-quoted shell word that
// starts with "$HOME" or "/", with backslash escapes.
std::string UserDirValue(const std::string& quoted, const std::string& home) {
    if (quoted.size() < 2 || quoted.front() != '"') return std::string();
    std::string value;
    size_t i = 1;
    for (; i < quoted.size() && quoted[i] != '"'; ++i) {
        if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
        value += quoted[i];
    }
    // Without a closing quote the value is rejected; anything after the closing quote is ignored.
    if (i >= quoted.size()) return std::string();
    // "$HOME" is expanded only when it stands alone or is followed by '/'. So "$HOMEX" is left as
    // it is and then rejected for not starting with '/'.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
        if (home.empty()) return std::string();
        value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return std::string();
    return WithoutTrailingSlashes(value);
}

// Every line that starts, after blanks, with "KEY=" replaces the previous result, so the last
// match wins, even when it is malformed and yields empty.
std::string UserDir(const char* key) {
    const std::string config = ConfigFolder();
    if (config.empty()) return std::string();
    std::ifstream in(config + "/user-dirs.dirs");
    if (!in) return std::string();
    const std::string home = HomeFolder();
    const std::string prefix = std::string(key) + "=";
    std::string line, found;
    // Bounded: a user-dirs file has a dozen short lines.
    for (int n = 0; n < 1000 && std::getline(in, line); ++n) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
        std::string value = line.substr(start + prefix.size());
        // Trailing blanks and a CR from CRLF line ends are removed before the closing quote is
        // checked.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        found = UserDirValue(value, home);
    }
    return found;
}

// TMPDIR is used only when it is absolute and names an existing folder.
std::string TemporaryBase() {
    const std::string tmp = AbsoluteEnv("TMPDIR");
    return !tmp.empty() && IsFolder(tmp) ? tmp : std::string("/tmp");
}

// The runtime folder must be ours and private before anything goes into it.
bool IsUsableRuntimeFolder(const std::string& path) {
    // lstat does not follow links, so a symbolic link is refused. The mask 077 requires that the
    // group and others have no permission bits.
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

// Makes path as a private folder or accepts an existing one that is private and ours.
bool MakePrivateFolder(const std::string& path) {
    // On EEXIST, the existing entry is accepted only after the checks below.
    if (mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken bits away; it never adds any.
        if (chmod(path.c_str(), 0700) != 0) return false;
    } else if (errno != EEXIST) {
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    // The mask 07777 also rejects setuid, setgid and sticky bits, so only exactly 0700 passes.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0700;
}

} // namespace

std::string HomeFolder() {
    const std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    // sysconf returns -1 when there is no limit, and then 16384 bytes are used.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // An error, no account entry, or a home directory that is not absolute all give the empty
    // string.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !entry.pw_dir || entry.pw_dir[0] != '/')
        return std::string();
    return WithoutTrailingSlashes(entry.pw_dir);
}

std::string DocumentsFolder() {
    const std::string documents = UserDir("XDG_DOCUMENTS_DIR");
    return documents.empty() ? HomeFolder() : documents;
}

std::string DataFolder() {
    const std::string env = AbsoluteEnv("XDG_DATA_HOME");
    return env.empty() ? UnderHome(".local/share") : env;
}

std::string ConfigFolder() {
    const std::string env = AbsoluteEnv("XDG_CONFIG_HOME");
    return env.empty() ? UnderHome(".config") : env;
}

std::string CacheFolder() {
    const std::string env = AbsoluteEnv("XDG_CACHE_HOME");
    return env.empty() ? UnderHome(".cache") : env;
}

// readlink does not terminate the string. A result that fills the buffer may be cut off, so the
// buffer doubles from 4096 and stops at 1 MiB.
std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        if (size_t(n) < buffer.size()) {
            std::string path(buffer.data(), size_t(n));
            // The kernel marks an executable replaced while running.
            const std::string deleted = " (deleted)";
            if (path.size() > deleted.size() &&
                path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
                path.resize(path.size() - deleted.size());
            return path.empty() || path[0] != '/' ? std::string() : path;
        }
        if (buffer.size() >= (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

// Example: "/usr/bin/app" gives "/usr/bin", and "/app" gives "/".
std::string ProgramFolder() {
    const std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string MachineConfigFolder() {
    // The first absolute entry of the list; relative entries are ignored, as
    // for the per-user variables.
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && *dirs) {
        std::string list(dirs);
        size_t start = 0;
        // The test uses <= so that an empty last entry, after a trailing ':', is still looked at.
        while (start <= list.size()) {
            const size_t colon = list.find(':', start);
            const std::string entry =
                list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!entry.empty() && entry[0] == '/') {
                const std::string folder = WithoutTrailingSlashes(entry);
                return folder.empty() ? std::string("/") : folder;
            }
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    return "/etc/xdg";
}

// The name must be a single path component. When the runtime folder is missing, unusable, or
// cannot hold the private folder, <temporary folder>/name-<uid> is used instead, e.g.
// "/tmp/app-1000".
std::string ProgramTempFolder(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::string();
    const std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (IsUsableRuntimeFolder(runtime)) {
        const std::string path = runtime + "/" + name;
        if (MakePrivateFolder(path)) return path;
    }
    const std::string base = TemporaryBase();
    const std::string path =
        (base == "/" ? std::string() : base) + "/" + name + "-" + std::to_string(getuid());
    return MakePrivateFolder(path) ? path : std::string();
}

bool MakeFolderPath(const std::string& path, unsigned mode) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    if (IsFolder(path)) return true;
    // Searching from index 1 skips the leading '/'. Each prefix ending before a '/' is made in
    // turn: "/a/b" makes "/a", then "/a/b".
    for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        const std::string part = pos == std::string::npos ? path : path.substr(0, pos);
        // Prefixes ending in '/' come from doubled slashes and are skipped. EEXIST is accepted
        // even for a non-folder, and the final IsFolder decides. The mode is reduced by the umask.
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), mode_t(mode)) != 0 && errno != EEXIST)
            return false;
        if (pos == std::string::npos) break;
    }
    return IsFolder(path);
}

} // namespace Folders
