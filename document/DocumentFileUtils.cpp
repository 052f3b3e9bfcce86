/*
 * Helpers around saving and opening document files. The path helpers go through SplitFullPath,
 * which first makes the path full, so each part they return comes from the absolute path and not
 * from the text given. A backup is made by renaming to the name from GetBackupFileName; an
 * extension-replacing name is a second try only for short paths. The text and size helpers open
 * the file through TipoFile and report every failure by their return value.
 */
#include "document/DocumentFileUtils.h"

#include "core/CStringA.h"
#include "core/CodePage.h"
#include "core/FileUtils.h"
#include "core/TipoFile.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr unsigned kMaxBackupNameLength = 256;
// A name over 256 units keeps 250 units of the path plus "~.bak" (5 units): 255 in all.
constexpr unsigned kBackupPrefixLength = 250;
// Only names this short try the extension-replacing backup name.
constexpr unsigned kShortPathLength = 13;

// The full path split at the start of its name and of its extension (the
// last '.' of the name; the length of the text when there is none).
struct PathParts {
    CStringW full;
    unsigned nameStart = 0;
    unsigned extensionStart = 0;
};

// False for an empty path or one GetFullPath cannot make full. A '.' before nameStart lies in a
// folder name and does not count as an extension.
bool SplitFullPath(const CStringW& path, PathParts& out) {
    if (!path.HasText()) return false;
    GetFullPath(out.full, path);
    if (!out.full.HasText()) return false;
    const std::u16string_view units = out.full.Units();
    const size_t slash = units.rfind(u'/');
    out.nameStart = slash == std::u16string_view::npos ? 0 : unsigned(slash + 1);
    const size_t dot = units.rfind(u'.');
    // E.g. "/a.b/c": the slash is at 4, so nameStart is 5; the dot at 2 is before it, so
    // extensionStart is the length, 6.
    out.extensionStart =
        dot != std::u16string_view::npos && dot >= out.nameStart ? unsigned(dot) : unsigned(units.size());
    return true;
}

} // namespace

CStringW GetBackupFileName(const CStringW& path) {
    CStringW name = path;
    name += CStringW(u".bak");
    // E.g. a 260-unit path gives 264 units with ".bak", so the first 250 units of path plus
    // "~.bak" are used.
    if (name.GetLength() > kMaxBackupNameLength) {
        path.Mid(name, 0, kBackupPrefixLength);
        name += CStringW(u"~.bak");
    }
    return name;
}

bool MakeBackupFile(const CStringW& path) {
    // No file means nothing to keep, which counts as success.
    if (!FileExists(path)) return true;
    if (IsFileReadOnlyOrLocked(path)) return false;
    const CStringW backup = GetBackupFileName(path);
    // The old backup is removed first, so the rename never meets an existing target.
    if (!RemoveExistingFile(backup)) return false;
    if (RenameFile(path, backup)) return true;
    // The extension-replacing name is tried only for paths of at most 13 units.
    if (path.GetLength() > kShortPathLength) return false;
    CStringW other = path;
    if (!ReplaceExtension(other, CStringW(u"bak"))) return false;
    if (!RemoveExistingFile(other)) return false;
    return RenameFile(path, other);
}

bool WriteTextFile(const CStringW& path, const CStringW& text, bool utf8) {
    std::string bytes;
    if (utf8) {
        bytes = TextToUtf8(text);
    } else if (!Utf16ToBytes(kCodePageAnsi, text.Units(), bytes)) {
        return false;
    }
    TipoFile file(path);
    if (!file.Open(TipoFile::kWriteUpdate, false)) return false;
    // An empty text writes nothing, but the file is still opened for writing.
    bool ok = bytes.empty() || file.WriteBytes(bytes.data(), 1, bytes.size());
    // A write that fails only when the buffer is flushed counts as failed.
    ok = file.Close() && ok;
    return ok;
}

int64_t GetFileSize(const CStringW& path) {
    CStringW full;
    GetFullPath(full, path);
    if (!FileExists(full)) return 0;
    TipoFile file(full);
    if (!file.Open(TipoFile::kRead, false)) return 0;
    const int64_t size = file.GetOpenFileSize();
    // A negative size from a failed query is reported as 0.
    return size > 0 ? size : 0;
}

CStringW& GetFileTimeText(CStringW& out, const CStringW& path) {
    out.Clear();
    CStringW full;
    GetFullPath(full, path);
    FileSystem::FileInfo info;
    if (!full.HasText() || !FileSystem::GetFileInfo(TextToUtf8(full), info)) return out;
    const time_t seconds = time_t(info.modifiedSeconds);
    struct tm local = {};
    if (!localtime_r(&seconds, &local)) return out;
    // Each field takes two decimal digits after the four-digit year: the year times 10^10, the
    // month times 10^8, the day times 10^6, and so on down to the seconds.
    const long long number = (local.tm_year + 1900LL) * 10000000000LL + (local.tm_mon + 1LL) * 100000000LL +
                             local.tm_mday * 1000000LL + local.tm_hour * 10000LL + local.tm_min * 100LL +
                             local.tm_sec;
    char text[32];
    std::snprintf(text, sizeof text, "%lld", number);
    out = Utf8ToText(text);
    return out;
}

bool ReplaceExtension(CStringW& path, const CStringW& extension) {
    PathParts parts;
    if (!SplitFullPath(path, parts)) return false;
    // Keeps the full path up to the old extension's dot, or all of it when there is none, then
    // appends the dot and the new extension; e.g. "/x/a.txt" with "bak" becomes "/x/a.bak".
    parts.full.Mid(path, 0, parts.extensionStart);
    path += u'.';
    path += extension;
    return true;
}

bool CreateFolderPath(const CStringW& path) {
    if (!path.HasText()) return false;
    const std::u16string_view units = path.Units();
    for (size_t end = 1; end <= units.size(); ++end) {
        // Stops only after each '/' and at the full length, so "/a/b" checks "/", "/a/" and "/a/b"
        // in turn and creates each one that is missing.
        if (end < units.size() && units[end - 1] != u'/') continue;
        CStringW prefix;
        path.Mid(prefix, 0, unsigned(end));
        if (!FileExists(prefix) && !CreateFolder(prefix)) return false;
    }
    return true;
}

CStringW& GetPathExtension(CStringW& out, const CStringW& path) {
    out.Clear();
    PathParts parts;
    // The tail starts at the dot, so the dot is included; with no extension it starts at the
    // length and is empty.
    if (SplitFullPath(path, parts)) parts.full.TailFrom(out, parts.extensionStart);
    return out;
}

CStringW& GetPathFileName(CStringW& out, const CStringW& path, bool withoutExtension) {
    out.Clear();
    PathParts parts;
    if (!SplitFullPath(path, parts)) return out;
    // Without the extension the name ends at its dot; e.g. "/x/a.txt" gives "a".
    const unsigned end = withoutExtension ? parts.extensionStart : parts.full.GetLength();
    parts.full.Mid(out, parts.nameStart, end - parts.nameStart);
    return out;
}

bool DeleteFileIfExists(const CStringW& path) {
    // As with the backup, a file that is not there counts as success.
    if (!FileExists(path)) return true;
    return RemoveExistingFile(path);
}
