#include "core/SafeFileWriter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// The permissions a newly created file gets: those of the file it replaces,
// else what the user's file-creation mask leaves of rw-rw-rw-.
mode_t ModeForTarget(const std::string& target) {
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

SafeFileWriter::SafeFileWriter(const CStringW& target) : target_(target), targetPath_(TextToUtf8(target)) {}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

void SafeFileWriter::Discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!tempPath_.empty()) std::remove(tempPath_.c_str());
    tempPath_.clear();
}

bool SafeFileWriter::Open() {
    Discard();
    failed_ = false;
    written_ = 0;
    startedToDisk_ = 0;
    if (targetPath_.empty() || targetPath_.back() == '/' || targetPath_.find('\0') != std::string::npos)
        return false;
    struct stat st {};
    if (stat(targetPath_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const size_t slash = targetPath_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : targetPath_.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? targetPath_ : targetPath_.substr(slash + 1);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    std::string prefix(1, '.');
    prefix.append(name, 0, 40).push_back('.');
    tempPath_ = FileSystem::MakeUniqueFile(folder.empty() ? std::string("/") : folder, prefix);
    if (tempPath_.empty()) return false;
    if (chmod(tempPath_.c_str(), ModeForTarget(targetPath_)) != 0 ||
        !(stream_ = std::fopen(tempPath_.c_str(), "wb"))) {
        Discard();
        return false;
    }
    return true;
}

bool SafeFileWriter::WriteBytes(std::string_view bytes) {
    if (!stream_ || failed_) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) failed_ = true;
    written_ += bytes.size();
    if (!failed_ && written_ - startedToDisk_ >= kWritebackStep) StartWriteback();
    return !failed_;
}

void SafeFileWriter::StartWriteback() {
#if defined(__linux__)
    // The disk starts on what is written while the rest is still being
    // made, so that the sync at the end has little left to wait for. Only a
    // start: the sync in Commit still decides whether the file is safe.
    if (std::fflush(stream_) != 0) {
        failed_ = true;
        return;
    }
    sync_file_range(fileno(stream_), off_t(startedToDisk_), off_t(written_ - startedToDisk_),
                    SYNC_FILE_RANGE_WRITE);
#endif
    startedToDisk_ = written_;
}

bool SafeFileWriter::WriteText(std::u16string_view text) {
    // Converted in slices so that a large text never needs a second copy of
    // its own size.
    constexpr size_t kSlice = 1 << 16;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = std::min(text.size(), i + kSlice);
        buffer_.resize(kSlice * 3 + 4);
        char* p = buffer_.data();
        while (i < end) {
            // Runs of ASCII, the common case, narrowed eight units at a time.
#if defined(__SSE2__)
            while (i + 8 <= end) {
                const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))),
                                                      _mm_setzero_si128())) != 0xFFFF)
                    break;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(units, units));
                p += 8;
                i += 8;
            }
#endif
            while (i < end && text[i] < 0x80)
                *p++ = char(text[i++]);
            if (i == end) break;
            const char16_t u = text[i++];
            char32_t c = u;
            if (u >= 0xD800 && u <= 0xDBFF) {
                // A pair is kept whole (even across slices); a lone half is dropped.
                if (i >= text.size() || text[i] < 0xDC00 || text[i] > 0xDFFF) continue;
                c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i++] - 0xDC00);
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                continue;
            }
            if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
            } else {
                if (c < 0x10000) {
                    *p++ = char(0xE0 | (c >> 12));
                } else {
                    *p++ = char(0xF0 | (c >> 18));
                    *p++ = char(0x80 | ((c >> 12) & 0x3F));
                }
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
            }
            *p++ = char(0x80 | (c & 0x3F));
        }
        if (!WriteBytes(std::string_view(buffer_.data(), size_t(p - buffer_.data())))) return false;
    }
    return !failed_;
}

bool SafeFileWriter::Commit() {
    if (!stream_) return false;
    bool ok = !failed_ && std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    // A target that became a folder since Open is refused by rename itself.
    if (ok) ok = std::rename(tempPath_.c_str(), targetPath_.c_str()) == 0;
    if (!ok) {
        Discard();
        return false;
    }
    tempPath_.clear();
    const size_t slash = targetPath_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : targetPath_.substr(0, slash + 1);
    const int dir = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
