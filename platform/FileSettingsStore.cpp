/*
 * Keeps a settings tree in one UTF-8 text file of section headers and name=value lines. Serialize
 * writes the root's values first, then one "[level\level]" header per key followed by its values.
 * Parse reads that text back, skips blank and comment lines, and marks the text unsound when any
 * line fails. ReadFile loads the file and refuses non-regular or oversized ones. Refresh rereads
 * only when the file's identity has changed. Persist takes a folder lock, refreshes, keeps one
 * numbered copy of a damaged file, and replaces the file through a synced temporary and a rename.
 */
#include "platform/FileSettingsStore.h"

#include "platform/Folders.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Far beyond any real settings file; a bigger one is not read at all, so that
// it is never rewritten from a part.
constexpr size_t kMaxFileBytes = 16u << 20;

// Numbered copies of a damaged file kept beside it before one more is refused.
constexpr int kMaxDamagedCopies = 999;

// ---- writing ----

void AppendUtf8(std::string& out, char32_t cp) {
    // Encodes one code point as one to four UTF-8 bytes. Its only caller, AppendQuoted, never
    // passes a lone surrogate.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void AppendUnitEscape(std::string& out, char16_t unit) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 15];
}

void AppendQuoted(std::string& out, std::u16string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'"':
            out += "\\\"";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            AppendUnitEscape(out, c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUnitEscape(out, c);
        } else {
            AppendUtf8(out, c);
        }
    }
    out += '"';
}

// Only names made of letters, digits, '_', '-', '.' and inner spaces are written bare. Such a name
// holds no '=', quote, bracket, backslash, ';' or '#' that the readers stop at, and no leading or
// trailing space that Parse's trimming would drop.
bool IsPlain(std::u16string_view name) {
    if (name.empty() || name.front() == u' ' || name.back() == u' ') return false;
    for (const char16_t c : name) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'_' || c == u'-' || c == u'.' || c == u' ';
        if (!ok) return false;
    }
    return true;
}

void AppendName(std::string& out, std::u16string_view name) {
    if (IsPlain(name)) {
        for (const char16_t c : name)
            out += char(c);
    } else {
        AppendQuoted(out, name);
    }
}

// Numbers are written as "dword:" and eight lowercase hex digits, e.g. 255 as dword:000000ff;
// texts are quoted.
void AppendValues(std::string& out, const SettingsStore::Values& values) {
    static const char hex[] = "0123456789abcdef";
    for (const auto& [name, value] : values) {
        AppendName(out, name);
        out += '=';
        if (value.isNumber) {
            out += "dword:";
            for (int shift = 28; shift >= 0; shift -= 4)
                out += hex[(value.number >> shift) & 15];
        } else {
            AppendQuoted(out, value.text);
        }
        out += '\n';
    }
}

// ---- reading ----

int HexDigit(char c) {
    // Returns -1 for anything but a hex digit. Both cases are accepted, so upper-case digits read
    // back as well.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One strictly valid UTF-8 sequence at pos (no overlong forms, no surrogates).
bool DecodeUtf8(std::string_view s, size_t& pos, std::u16string& out) {
    // Appends the code point as one UTF-16 unit, or as a surrogate pair above U+FFFF, and moves
    // pos past the sequence; on failure neither pos nor out changes.
    const unsigned char b0 = static_cast<unsigned char>(s[pos]);
    int extra;
    char32_t cp, min;
    if (b0 < 0x80) {
        out += char16_t(b0);
        ++pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // The last continuation byte must lie inside s, so a two-byte lead as the final byte fails.
    if (pos + size_t(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min rejects overlong forms; e.g. c0 80 would decode to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
        out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        out += char16_t(cp);
    }
    pos += size_t(extra) + 1;
    return true;
}

// A double-quoted text starting at pos; pos ends after the closing quote.
bool ParseQuoted(std::string_view s, size_t& pos, std::u16string& out) {
    out.clear();
    if (pos >= s.size() || s[pos] != '"') return false;
    ++pos;
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // A backslash as the last byte has nothing to escape, so the text fails.
            if (pos + 1 >= s.size()) return false;
            const char e = s[pos + 1];
            pos += 2;
            switch (e) {
            case '\\':
                out += u'\\';
                break;
            case '"':
                out += u'"';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                if (pos + 4 > s.size()) return false;
                unsigned unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int d = HexDigit(s[pos + k]);
                    if (d < 0) return false;
                    unit = unit * 16 + unsigned(d);
                }
                out += char16_t(unit);
                pos += 4;
                break;
            }
            default:
                return false;
            }
            continue;
        }
        // Raw controls other than tab are refused inside quotes; a raw tab is accepted, although
        // AppendQuoted writes it as \t.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return false;
        if (!DecodeUtf8(s, pos, out)) return false;
    }
    // The text ended before the closing quote.
    return false;
}

void SkipBlanks(std::string_view s, size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
}

// A level must be non-empty, hold no control character or DEL, and contain surrogates only in
// valid pairs.
bool IsValidLevel(std::u16string_view level) {
    if (level.empty()) return false;
    for (size_t i = 0; i < level.size(); ++i) {
        const char16_t c = level[i];
        if (c < 0x20 || c == 0x7F) return false;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < level.size() && level[i + 1] >= 0xDC00 &&
            level[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return false;
    }
    return true;
}

// "[level\level...]" with bare or quoted levels; "[]" is the root.
bool ParseSection(std::string_view line, std::u16string& path) {
    path.clear();
    // pos starts after the '[' that Parse has already seen.
    size_t pos = 1;
    // "[]" alone is the root; anything after its ']' fails.
    if (pos < line.size() && line[pos] == ']') return pos + 1 == line.size();
    for (;;) {
        std::u16string level;
        if (pos < line.size() && line[pos] == '"') {
            if (!ParseQuoted(line, pos, level)) return false;
        } else {
            // A bare level runs to the next backslash, ']', quote or '['; e.g. "[a\b]" gives the
            // path a\b.
            const size_t start = pos;
            while (pos < line.size() && line[pos] != '\\' && line[pos] != ']' && line[pos] != '"' &&
                   line[pos] != '[')
                ++pos;
            const std::string_view bare = line.substr(start, pos - start);
            for (size_t k = 0; k < bare.size();)
                if (!DecodeUtf8(bare, k, level)) return false;
        }
        // A backslash inside a quoted level separates levels in the tree: each
        // level it makes must be one the store can hold, else a name ending in
        // a backslash would be written back with an empty level no one reads.
        for (size_t from = 0;;) {
            const size_t end = level.find(u'\\', from);
            if (!IsValidLevel(std::u16string_view(level).substr(from, end == std::u16string::npos ? end : end - from)))
                return false;
            if (end == std::u16string::npos) break;
            from = end + 1;
        }
        if (!path.empty()) path += u'\\';
        path += level;
        // The line ended without a ']'.
        if (pos >= line.size()) return false;
        // The ']' must be the line's last character, so "[a] x" fails.
        if (line[pos] == ']') return pos + 1 == line.size();
        if (line[pos] != '\\') return false;
        ++pos;
    }
}

bool ParseValueLine(std::string_view line, std::u16string& name, SettingsStore::Value& value) {
    size_t pos = 0;
    // line is never empty here, because Parse skips empty lines before calling.
    if (line[0] == '"') {
        if (!ParseQuoted(line, pos, name)) return false;
        SkipBlanks(line, pos);
    } else {
        // A bare name runs to the first '=', with trailing blanks dropped; e.g. "width =
        // dword:00000010" gives the name "width" and the number 16.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) return false;
        std::string_view bare = line.substr(0, eq);
        while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t'))
            bare.remove_suffix(1);
        // A quote inside a bare name is refused; a name that needs quotes must be written quoted.
        if (bare.find('"') != std::string_view::npos) return false;
        name.clear();
        for (size_t k = 0; k < bare.size();)
            if (static_cast<unsigned char>(bare[k]) < 0x20 || !DecodeUtf8(bare, k, name)) return false;
        pos = eq;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    SkipBlanks(line, pos);
    value = SettingsStore::Value();
    if (pos < line.size() && line[pos] == '"') {
        if (!ParseQuoted(line, pos, value.text)) return false;
    } else {
        constexpr std::string_view kDword = "dword:";
        // Exactly eight hex digits must follow "dword:". The final check on pos refuses anything
        // after them.
        if (line.substr(pos, kDword.size()) != kDword || line.size() - pos - kDword.size() < 8) return false;
        pos += kDword.size();
        uint32_t number = 0;
        for (int k = 0; k < 8; ++k) {
            const int d = HexDigit(line[pos + size_t(k)]);
            if (d < 0) return false;
            number = number * 16 + uint32_t(d);
        }
        pos += 8;
        value.isNumber = true;
        value.number = number;
    }
    return pos == line.size();
}

// Makes every ancestor key exist as well: "a\b\c" adds "a", "a\b" and "a\b\c", each left empty
// unless values follow.
void AddKeyWithParents(SettingsStore::Tree& tree, const std::u16string& path) {
    for (size_t p = path.find(u'\\'); p != std::u16string::npos; p = path.find(u'\\', p + 1))
        tree[path.substr(0, p)];
    tree[path];
}

// For example, "/etc/x" gives "/etc", "/x" gives "/", and a bare "x" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Loops because write may take only part of the bytes. An interrupt retries; any other error
// fails.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Temporary file in the target's folder, synced, renamed over the target, then
// the folder synced so that the rename itself survives a crash.
bool ReplaceFileAtomically(const std::string& target, const std::string& bytes, unsigned mode) {
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    // The temporary sits in the target's folder under a leading dot, so the rename stays within
    // one file system. mkostemp replaces the six X's with a unique suffix.
    std::string temp = folder + "/." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The mode is set before any byte is written, and the data is synced before the rename, so the
    // target name never shows a half-written file or one with the wrong mode.
    bool ok = fchmod(fd, mode_t(mode)) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    // errno is kept across the unlink, so the caller sees the cause of the failure.
    if (!ok) {
        const int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        return false;
    }
    // A failed folder sync does not fail the write, because the file is already in place.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

// Moves temp to target unless something already stands there (EEXIST).
bool RenameNoReplace(const std::string& temp, const std::string& target) {
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, EEXIST included, are returned as they are.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link refuses an existing name too.
    if (link(temp.c_str(), target.c_str()) != 0) return false;
    // The temporary name is removed once the target name also refers to the copy.
    unlink(temp.c_str());
    return true;
}

// The source copied byte for byte, however big, into a temporary file that
// takes the target's name only when no file has it; false with errno EEXIST
// when one has.
bool CopyFileBesideNoReplace(const std::string& source, const std::string& target) {
    // O_NONBLOCK keeps the open from waiting on a special file such as a FIFO.
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) return false;
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    std::string temp = folder + "/." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        return false;
    }
    // The copy is readable by the user alone.
    bool ok = fchmod(out, 0600) == 0;
    // The source is read in 64 KiB chunks until end of file. An interrupted read retries; any
    // other error ends the copy as failed.
    std::string chunk(65536, '\0');
    while (ok) {
        const ssize_t n = read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(out, chunk.substr(0, size_t(n)));
    }
    close(in);
    // The sync and the close both run even after a failed copy, and either one failing fails the
    // copy.
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
    if (ok) ok = RenameNoReplace(temp, target);
    if (!ok) {
        const int saved = errno;
        unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

// "<file>.damaged" for the first copy, then "<file>.damaged.1", ".2", ...:
// an earlier copy may be the only whole one the user has.
bool KeepDamagedCopy(const std::string& file) {
    // Example: with "s.damaged" and "s.damaged.1" already present, the third try succeeds at
    // "s.damaged.2". An error other than EEXIST stops at once, and after 1000 taken names the
    // function gives up.
    for (int n = 0; n <= kMaxDamagedCopies; ++n) {
        std::string copy = file + ".damaged";
        if (n > 0) copy.append(".").append(std::to_string(n));
        if (CopyFileBesideNoReplace(file, copy)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Closes the descriptor when it goes out of scope, on every return path of ReadFile after the
// open.
struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
};

// Serialises writers of one folder across processes; held only while writing.
class FolderLock {
public:
    // The lock is taken on the folder itself, opened read-only as a directory.
    explicit FolderLock(const std::string& folder)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        // A lock held by another instance is released within milliseconds; a
        // file system without locks must not stop the write.
        for (int attempt = 0; attempt < 200; ++attempt) {
            // 200 tries 10 ms apart wait about two seconds. Success or any error other than
            // EWOULDBLOCK ends the wait early, and in every case the write then goes ahead.
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Closing the descriptor releases the flock.
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

} // namespace

// Persist uses folderMode when it makes the folder and fileMode when it writes the file.
FileSettingsStore::FileSettingsStore(std::u16string rootPath, std::string filePath, unsigned fileMode,
                                     unsigned folderMode)
    : SettingsStore(std::move(rootPath)), path_(std::move(filePath)), fileMode_(fileMode),
      folderMode_(folderMode) {}

// Gives other files of the program the same temporary-file-and-rename write.
bool FileSettingsStore::WriteFileAtomically(const std::string& path, const std::string& bytes,
                                            unsigned mode) {
    return ReplaceFileAtomically(path, bytes, mode);
}

// Flush is called on destruction.
FileSettingsStore::~FileSettingsStore() {
    Flush();
}

std::string FileSettingsStore::Serialize(const Tree& tree) {
    // The first line is a comment, which Parse skips.
    std::string out = "; Settings: UTF-8 text. Texts are in double quotes, numbers dword:<8 hex digits>.\n";
    const auto root = tree.find(std::u16string());
    // The root's values come before any header, because Parse files values that precede the first
    // header under the root key.
    if (root != tree.end()) AppendValues(out, root->second);
    for (const auto& [path, values] : tree) {
        // Each other key gets a blank line and a header whose levels are split at backslashes and
        // written bare or quoted one by one. For example, key a\my key holding x = 1 gives "[a\my
        // key]" and then "x=dword:00000001".
        if (path.empty()) continue;
        out += "\n[";
        size_t start = 0;
        for (;;) {
            const size_t end = path.find(u'\\', start);
            AppendName(out, std::u16string_view(path).substr(
                                start, end == std::u16string::npos ? end : end - start));
            if (end == std::u16string::npos) break;
            out += '\\';
            start = end + 1;
        }
        out += "]\n";
        AppendValues(out, values);
    }
    return out;
}

bool FileSettingsStore::Parse(const std::string& text, Tree& out) {
    out.clear();
    // The root key always exists, even for an empty text.
    out[std::u16string()];
    std::string_view rest(text);
    // A leading UTF-8 byte-order mark is dropped.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    bool sound = true;
    bool inValidSection = true;
    std::u16string section;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Each line loses blanks on both sides and a carriage return at its end, so files with
        // CRLF line ends read the same.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // A header that fails makes the text unsound, and every value up to the next good
            // header is discarded.
            inValidSection = ParseSection(line, section);
            if (inValidSection)
                AddKeyWithParents(out, section);
            else
                sound = false;
            continue;
        }
        std::u16string name;
        Value value;
        // Values under a header that did not parse have no key to go to.
        if (!inValidSection || !ParseValueLine(line, name, value)) {
            sound = false;
            continue;
        }
        // A name repeated within a section keeps its last value.
        out[section][name] = std::move(value);
    }
    // False means at least one line was dropped; the tree still holds everything that parsed.
    return sound;
}

FileSettingsStore::Identity FileSettingsStore::CurrentIdentity() const {
    Identity id;
    struct stat st {};
    // With no path, the identity neither exists nor is unreachable.
    if (path_.empty()) return id;
    if (stat(path_.c_str(), &st) != 0) {
        // ENOENT counts as simply missing unless lstat finds a link there, that is a dangling
        // link. Any other error makes the file unreachable.
        id.unreachable = errno != ENOENT || lstat(path_.c_str(), &st) == 0;
        return id;
    }
    id.exists = true;
    // Device, inode, size and modification time together tell whether the file was replaced or
    // rewritten since it was last seen.
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.size = int64_t(st.st_size);
    id.seconds = int64_t(st.st_mtim.tv_sec);
    id.nanoseconds = int64_t(st.st_mtim.tv_nsec);
    return id;
}

bool FileSettingsStore::ReadFile(Tree& tree) {
    tree.clear();
    // tree always ends up with at least the root key, whatever the outcome.
    tree[std::u16string()];
    if (path_.empty()) return false;
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Missing is a first start; anything else (a link to nowhere
        // included) is the user's file that this run cannot see.
        struct stat link {};
        // A missing file that is not a dangling link reads as an empty tree and succeeds.
        if (errno == ENOENT && lstat(path_.c_str(), &link) != 0) return true;
        unreadable_ = true;
        return false;
    }
    const FdCloser closer{fd};
    struct stat st {};
    // Only regular files are read; a folder, device or FIFO makes the store unreadable.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        unreadable_ = true;
        return false;
    }
    // A file too big to read whole is treated as one that cannot be read: a
    // part of it must never be written back in place of the whole.
    if (uint64_t(st.st_size) > kMaxFileBytes) {
        unreadable_ = true;
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            unreadable_ = true;
            return false;
        }
        if (n == 0) break;
        // It grew while being read.
        if (bytes.size() + size_t(n) > kMaxFileBytes) {
            unreadable_ = true;
            return false;
        }
        bytes.append(buffer, size_t(n));
    }
    // A damaged text still fills tree with whatever parsed. After this fresh read, no copy of the
    // file has been kept yet.
    damaged_ = !Parse(bytes, tree);
    damagedCopyMade_ = false;
    return true;
}

void FileSettingsStore::Refresh() {
    const Identity now = CurrentIdentity();
    // An unchanged identity means the tree already reflects the file, so nothing is reread.
    if (now == seen_) return;
    Tree fresh;
    // An unreadable file leaves the current tree and seen_ as they were.
    if (!ReadFile(fresh)) return;
    // The fresh tree goes through ReplayJournal before it replaces the current one, and only then
    // is the new identity recorded.
    ReplayJournal(fresh);
    MutableTree() = std::move(fresh);
    seen_ = now;
}

bool FileSettingsStore::Persist() {
    // An empty path, or a file that could not be read, is never written, so the user's file is not
    // replaced by this run's tree.
    if (path_.empty() || unreadable_) return false;
    const std::string folder = FolderOf(path_);
    if (!Folders::MakeFolderPath(folder, folderMode_)) return false;
    // The lock is taken before the reread and held until the function returns, so no other writer
    // using this lock can change the file between the read and the rename.
    FolderLock lock(folder);
    // Apply our changes to the file as it is now, not as it was when we read it.
    Refresh();
    // Refresh may have just found the file unreadable.
    if (unreadable_) return false;
    // A settings file that is a link (kept with other dotfiles) stays a link.
    std::string target = path_;
    // realpath resolves the link, so the rename replaces the file it points to; when realpath
    // fails, path_ itself is the target.
    if (std::unique_ptr<char, void (*)(void*)> real(realpath(path_.c_str(), nullptr), std::free); real)
        target = real.get();
    // The file on disk is the one last read (Refresh above): its whole bytes
    // are kept, not the part that was read.
    if (damaged_ && !damagedCopyMade_) {
        if (!KeepDamagedCopy(target)) return false;
        damagedCopyMade_ = true;
    }
    // On success the new identity is recorded, so the next Refresh does not reread the file just
    // written.
    if (!ReplaceFileAtomically(target, Serialize(CurrentTree()), fileMode_)) return false;
    seen_ = CurrentIdentity();
    return true;
}
