// Existence, removal, renaming, folders, temporary names and path texts.

#include "core/FileUtils.h"

#include "core/Utf8.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Longer results are refused rather than cut (the kernel's path limit).
constexpr size_t kMaxPathUnits = 4096;

std::u16string Units(const CStringWBase& text) {
    return text.GetData() ? std::u16string(text.GetData(), text.GetLength()) : std::u16string();
}

CStringW& Assign(CStringW& out, const std::u16string& units) {
    out.SetText(units.data(), unsigned(units.size()));
    return out;
}

} // namespace

bool FileExists(const CStringW& path) {
    return path.HasText() && FileSystem::PathExists(TextToUtf8(path));
}

PathKind ClassifyPath(const CStringW& path) {
    const std::string name = TextToUtf8(path);
    FileSystem::FileInfo info;
    errno = 0;
    if (!path.HasText() || !FileSystem::GetFileInfo(name, info)) {
        // A folder on the way that we may not enter hides what is there: not "missing".
        if (errno == EACCES) return PathKind::kUnreadable;
        return FileExists(path) ? PathKind::kUnreadable : PathKind::kMissing;
    }
    if (info.isFolder) return PathKind::kFolder;
    // A device, a pipe or a socket is no file to read: it may never end, and
    // the whole-file readers refuse it. Not even opened, so a pipe cannot hang us.
    if (!info.isRegular) return PathKind::kUnreadable;
    FILE* stream = FileSystem::OpenStream(name, "rb");
    if (!stream) return PathKind::kUnreadable;
    // What was opened counts, should the path have changed since.
    FileSystem::FileInfo opened;
    const bool regular = FileSystem::GetStreamInfo(stream, opened) && opened.isRegular;
    std::fclose(stream);
    return regular ? PathKind::kReadableFile : PathKind::kUnreadable;
}

bool IsFileReadOnlyOrLocked(const CStringW& path) {
    return path.HasText() && FileSystem::IsReadOnlyOrLocked(TextToUtf8(path));
}

bool RemoveExistingFile(const CStringW& path) {
    if (!FileExists(path)) return true;
    return FileSystem::RemoveFile(TextToUtf8(path));
}

bool RenameFile(const CStringW& from, const CStringW& to) {
    if (!from.HasText() || !to.HasText()) return false;
    return FileSystem::RenameNoReplace(TextToUtf8(from), TextToUtf8(to));
}

bool CreateFolder(const CStringW& path) {
    return path.HasText() && FileSystem::MakeFolder(TextToUtf8(path));
}

bool ChangeFolder(const CStringW& path) {
    return path.HasText() && FileSystem::SetCurrentFolder(TextToUtf8(path));
}

CStringW GetCurrentFolder() {
    return Utf8ToText(FileSystem::CurrentFolder());
}

CStringW GetTempFolder() {
    return Utf8ToText(FileSystem::TempFolder());
}

CStringW& MakeTempFileName(CStringW& out, const CStringW& folder, const CStringW& prefix) {
    const CStringW where = folder.HasText() ? folder : GetTempFolder();
    const CStringW start = prefix.HasText() ? prefix : CStringW(u"temp");
    out = Utf8ToText(FileSystem::MakeUniqueFile(TextToUtf8(where), TextToUtf8(start)));
    return out;
}

CStringW& GetFullPath(CStringW& out, const CStringW& path) {
    out.Clear();
    std::u16string p = Units(path);
    if (p.empty() || p.find(u'\0') != std::u16string::npos) return out;
    if (p.front() != u'/') {
        const std::u16string cwd = Units(GetCurrentFolder());
        if (cwd.empty() || cwd.front() != u'/') return out;
        p = cwd + u'/' + p;
    }
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(u'/', start);
        if (end == std::u16string::npos) end = p.size();
        const std::u16string part = p.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string full;
    for (const std::u16string& part : parts)
        full += u'/' + part;
    if (full.empty() || p.back() == u'/') full += u'/'; // the root, or a folder given as one
    if (full.size() > kMaxPathUnits) return out;
    return Assign(out, full);
}

CStringW& GetPathFolder(CStringW& out, const CStringW& path) {
    const std::u16string p = Units(path);
    const size_t slash = p.rfind(u'/');
    if (slash == std::u16string::npos) {
        out.Clear();
        return out;
    }
    return Assign(out, p.substr(0, slash + 1));
}

CStringW& ShortenPathForDisplay(CStringW& out, const CStringW& path, int maxLength,
                                const CStringW& documentsFolder) {
    if (maxLength >= 1 && maxLength <= 9) maxLength = 20;
    std::u16string p = Units(path);
    std::u16string docs = Units(documentsFolder);
    if (!docs.empty()) {
        if (docs.find(u'/') != std::u16string::npos && docs.back() != u'/') docs += u'/';
        // Only a leading match: the same names deeper in a path are not the documents folder.
        if (p.compare(0, docs.size(), docs) == 0) p.erase(0, docs.size());
    }
    if (maxLength > 0 && p.size() > size_t(maxLength)) {
        // The root stands where the other platform keeps its drive.
        const std::u16string root = p.front() == u'/' ? u"/" : u"";
        p.erase(0, root.size());
        const size_t keep = size_t(maxLength) - 3 - root.size();
        while (!p.empty() && p.size() > keep) {
            const size_t slash = p.find(u'/');
            p.erase(0, slash == std::u16string::npos ? 1 : slash + 1);
        }
        p = root + u"..." + p;
    }
    return Assign(out, p);
}

CStringW& ShortenPathForDisplay(CStringW& out, const CStringW& path, int maxLength) {
    return ShortenPathForDisplay(out, path, maxLength, Utf8ToText(Folders::DocumentsFolder()));
}
