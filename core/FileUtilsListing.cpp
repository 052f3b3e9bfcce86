// Folder listings with the program's wildcard rules.

#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Code points, so that '?' stands for one character even outside the BMP.
std::u32string CodePoints(const CStringWBase& text) {
    std::u32string out;
    const char16_t* p = text.GetData();
    const unsigned n = p ? text.GetLength() : 0;
    for (unsigned i = 0; i < n; ++i) {
        const char16_t u = p[i];
        // A high surrogate followed by a low one becomes one code point, e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; an unpaired surrogate passes through as its
        // own value.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            out += char32_t(0x10000 + ((u - 0xD800) << 10) + (p[i + 1] - 0xDC00));
            ++i;
        } else {
            out += char32_t(u);
        }
    }
    return out;
}

// Backtracks only to the most recent '*': on a mismatch that star takes one more name character
// and matching restarts just after it.
bool MatchWildcards(const std::u32string& pattern, const std::u32string& name) {
    size_t pi = 0, ni = 0;
    size_t star = std::u32string::npos, resume = 0;
    while (ni < name.size()) {
        if (pi < pattern.size() && (pattern[pi] == U'?' || pattern[pi] == name[ni])) {
            ++pi;
            ++ni;
        } else if (pi < pattern.size() && pattern[pi] == U'*') {
            star = pi++;
            resume = ni;
        } else if (star != std::u32string::npos) {
            // E.g. "a*c" against "abc": the star first takes nothing, 'c' fails at 'b', then
            // resume becomes 2, the star has taken "b", and 'c' matches.
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "abc*" matches "abc".
    while (pi < pattern.size() && pattern[pi] == U'*')
        ++pi;
    return pi == pattern.size();
}

// A name without a dot also matches as if it ended with one.
bool MatchesPattern(const std::u32string& pattern, const std::u32string& name) {
    if (MatchWildcards(pattern, name)) return true;
    // Retried only for dotless names, so "a.b" never gains a trailing dot.
    return name.find(U'.') == std::u32string::npos && MatchWildcards(pattern, name + U'.');
}

CStringW WithSeparator(const CStringW& folder) {
    CStringW base = folder;
    // An empty folder becomes "/", the root.
    if (base.GetLength() == 0 || base.GetAt(base.GetLength() - 1) != u'/') base += u'/';
    return base;
}

using FolderIdentity = std::pair<uint64_t, uint64_t>;

// Appends base + name of every entry of the folder that matches and is (or is
// not) a folder.
void ListEntries(const CStringW& base, const CStringW& pattern, ContCampo& out, bool folders) {
    std::vector<FileSystem::FolderEntry> entries;
    FileSystem::ListFolder(TextToUtf8(base), entries);
    const std::u32string pat = CodePoints(pattern);
    // Numbering continues after out's highest key, so several calls append into one container; at
    // ContCampo::kMaxKey further matches are dropped without notice.
    int n = out.MaxKey();
    for (const FileSystem::FolderEntry& e : entries) {
        if (e.isFolder != folders) continue;
        const CStringW name = Utf8ToText(e.name);
        if (!MatchesPattern(pat, CodePoints(name))) continue;
        if (n >= ContCampo::kMaxKey) break;
        out.SetText(++n, base + name);
    }
}

// Depth first; a folder met again through a link is not entered twice.
void ListFilesIn(const CStringW& folder, const CStringW& pattern, ContCampo& out, bool recursive,
                 std::set<FolderIdentity>& entered) {
    const CStringW base = WithSeparator(folder);
    if (recursive) {
        FileSystem::FileInfo info;
        // Identity is device and inode; a folder already in the set returns at once, and one whose
        // info cannot be read is still listed.
        if (FileSystem::GetFileInfo(TextToUtf8(base), info) &&
            !entered.insert({info.device, info.inode}).second)
            return;
    }
    ListEntries(base, pattern, out, false);
    if (!recursive) return;
    ContCampo subfolders;
    // Subfolders are gathered with "*.*" so the pattern filters files only, then each is entered
    // in key order.
    ListSubfolders(base, CStringW(u"*.*"), subfolders);
    const int last = subfolders.MaxKey();
    for (int key = 1; key <= last; ++key) {
        CStringW sub;
        if (subfolders.GetText(key, sub)) ListFilesIn(sub, pattern, out, true, entered);
    }
}

} // namespace

bool MatchesFilePattern(const CStringW& name, const CStringW& pattern) {
    return MatchesPattern(CodePoints(pattern), CodePoints(name));
}

bool ListFiles(const CStringW& folder, const CStringW& pattern, ContCampo& out, bool recursive) {
    std::set<FolderIdentity> entered;
    // A fresh set per call: separate calls do not share which folders were entered.
    ListFilesIn(folder, pattern, out, recursive, entered);
    return true;
}

bool ListSubfolders(const CStringW& folder, const CStringW& pattern, ContCampo& out) {
    ListEntries(WithSeparator(folder), pattern, out, true);
    return true;
}
