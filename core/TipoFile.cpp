/*
 * Implements TipoFile over a C stdio stream: Open turns the mode number into an fopen mode text
 * and gives the stream an 8 KB full buffer. Every read and write first calls SyncStreamPosition,
 * so that a derived stream can realign the stream. Failures go through Fail, which keeps the
 * failing call's errno, or through Refuse, which rejects an argument before the stream is touched.
 * UpdateErrorState then turns the stream's error flag into m_lastError. The read buffers grow with
 * 512 elements of slack and are freed on each Open and Close. The share lock is a separate
 * descriptor that Open and destruction release.
 */
#include "core/TipoFile.h"

#include "core/FileUtils.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <new>
#include <stdio.h>
#include <string>

namespace {

// Indexed by the Mode values.
constexpr const char* kModeTexts[] = {"r", "w", "a", "r+", "w+", "a+"};
// Reads up to this size go straight to the stream; larger ones are first
// checked against what is left of the file, so that a damaged length cannot
// make us allocate far more than the file holds.
constexpr size_t kUncheckedReadSize = 64 * 1024;

} // namespace

TipoFile::TipoFile(const CStringW& path) : m_path(path) {}

TipoFile::~TipoFile() {
    // Qualified, since during destruction a derived Close could not be reached anyway.
    ReleaseShareLock();
    TipoFile::Close();
}

bool TipoFile::SetPath(const CStringW& path) {
    if (m_stream) return false;
    m_path = path;
    return true;
}

bool TipoFile::Open(int mode, bool text) {
    ReleaseShareLock();
    if (m_stream) Close();
    // Mode 3 with text false gives "r+b".
    std::string modeText = mode >= 0 && mode <= 5 ? kModeTexts[mode] : "";
    modeText += text ? 't' : 'b';
    m_openMode = Utf8ToText(modeText);
    if (!m_path.HasText() || !m_openMode.HasText()) return false;
    // With no stream, the UpdateErrorState below copies errno from the failed open.
    FILE* stream = FileSystem::OpenStream(TextToUtf8(m_path), modeText);
    if (!stream) {
        UpdateErrorState();
        return false;
    }
    m_stream = stream;
    // When this allocation fails, the stream keeps its default buffering.
    m_streamBuffer.reset(new (std::nothrow) char[kStreamBufferSize]);
    if (m_streamBuffer) setvbuf(m_stream, m_streamBuffer.get(), _IOFBF, kStreamBufferSize);
    FreeReadBuffers();
    return true;
}

bool TipoFile::Close() {
    bool ok = true;
    int closeErrno = 0;
    if (m_stream) {
        ok = fclose(m_stream) == 0;
        // Taken at once, before the resets below could change errno.
        closeErrno = errno;
        m_stream = nullptr;
    }
    m_streamBuffer.reset();
    FreeReadBuffers();
    // A caller's UpdateErrorState after a failed close reads the close's error.
    if (!ok) errno = closeErrno;
    return ok;
}

void TipoFile::UpdateErrorState() {
    if (m_stream) {
        // clearerr also drops the end-of-file indicator, which IsEof must still see
        // after a read that only met the end.
        const bool failed = ferror(m_stream) != 0;
        // With the error flag set, this is the kept errno, or EIO when none was kept; without it,
        // the read only met the end and the error is 0.
        m_lastError = failed ? (m_failedErrno ? m_failedErrno : EIO) : 0;
        if (failed) clearerr(m_stream);
    } else {
        m_lastError = errno;
    }
    // Cleared so that a later update cannot report an old call's errno.
    m_failedErrno = 0;
}

bool TipoFile::Fail() {
    // Read before anything else can overwrite errno.
    m_failedErrno = errno;
    UpdateErrorState();
    return false;
}

bool TipoFile::Refuse(int error) {
    m_lastError = error;
    return false;
}

bool TipoFile::IsEof() {
    if (m_stream) SyncStreamPosition();
    if (!m_stream) {
        // The value 1 stands for a call made without a stream.
        m_lastError = 1;
        return false;
    }
    return feof(m_stream) != 0;
}

int64_t TipoFile::GetPosition() const {
    return m_stream ? int64_t(ftello(m_stream)) : -1;
}

bool TipoFile::Seek(int64_t offset) {
    if (m_stream) SyncStreamPosition();
    // A negative offset is refused without seeking; a successful fseeko also clears the
    // end-of-file indicator.
    return m_stream && offset >= 0 && fseeko(m_stream, off_t(offset), SEEK_SET) == 0;
}

bool TipoFile::SeekEnd() {
    if (m_stream) SyncStreamPosition();
    return m_stream && fseeko(m_stream, 0, SEEK_END) == 0;
}

int64_t TipoFile::GetOpenFileSize() const {
    FileSystem::FileInfo info;
    if (!m_stream || !FileSystem::GetStreamInfo(m_stream, info) || !info.isRegular) return -1;
    return info.size;
}

int64_t TipoFile::RemainingBytes() const {
    const int64_t size = GetOpenFileSize();
    const int64_t pos = GetPosition();
    if (size < 0 || pos < 0) return -1;
    // A position beyond the end, after a seek past it, counts as 0 bytes left.
    return pos >= size ? 0 : size - pos;
}

bool TipoFile::FitsInFile(size_t n) const {
    if (n <= kUncheckedReadSize) return true;
    const int64_t left = RemainingBytes();
    // An unknown size, such as that of a non-regular file, lets the read go ahead. For n = 100000
    // with 5000 bytes left, the answer is false.
    return left < 0 || uint64_t(left) >= n;
}

bool TipoFile::ReadExactly(void* p, size_t n) {
    if (fread(p, 1, n, m_stream) != n) return Fail();
    return true;
}

bool TipoFile::EnsureByteBuffer(size_t count) {
    // The test is strict, so a count equal to the size reallocates. Count 1000 allocates 1512; a
    // later 1400 reuses the buffer, while 1600 allocates 2112.
    if (m_byteBuffer && count < m_byteBufferSize) return true;
    m_byteBuffer.reset(new (std::nothrow) char[count + 512]);
    m_byteBufferSize = m_byteBuffer ? count + 512 : 0;
    return m_byteBuffer != nullptr;
}

bool TipoFile::EnsureUnitBuffer(size_t count) {
    // Sizes here are counted in char16_t units, not bytes.
    if (m_unitBuffer && count < m_unitBufferSize) return true;
    m_unitBuffer.reset(new (std::nothrow) char16_t[count + 512]);
    m_unitBufferSize = m_unitBuffer ? count + 512 : 0;
    return m_unitBuffer != nullptr;
}

void TipoFile::FreeReadBuffers() {
    m_byteBuffer.reset();
    m_byteBufferSize = 0;
    m_unitBuffer.reset();
    m_unitBufferSize = 0;
}

bool TipoFile::ReadBytes(CStringA& out, int count) {
    if (m_stream) SyncStreamPosition();
    out.Clear();
    if (!m_stream) return false;
    if (count < 0) return Refuse(EINVAL);
    if (count == 0) return true;
    const size_t n = size_t(count);
    if (!FitsInFile(n)) {
        // Answered as a read cut short by the end of the file, before allocating.
        UpdateErrorState();
        return false;
    }
    if (!EnsureByteBuffer(n)) return Refuse(ENOMEM);
    // On a short read, out stays empty, as it was cleared above.
    if (!ReadExactly(m_byteBuffer.get(), n)) return false;
    out.AppendBytes(m_byteBuffer.get(), unsigned(n));
    // A length that differs from n means the append could not hold the bytes; it is answered as an
    // allocation failure.
    if (out.GetLength() != n) {
        out.Clear();
        return Refuse(ENOMEM);
    }
    return true;
}

bool TipoFile::ReadUnits(CStringW& out, int count) {
    if (m_stream) SyncStreamPosition();
    out.Clear();
    if (!m_stream) return false;
    if (count < 0) return Refuse(EINVAL);
    if (count == 0) return true;
    const size_t n = size_t(count);
    // Two bytes per unit; since count is an int, n * 2 cannot overflow size_t.
    if (!FitsInFile(n * 2)) {
        UpdateErrorState();
        return false;
    }
    if (!EnsureUnitBuffer(n)) return Refuse(ENOMEM);
    char16_t* units = m_unitBuffer.get();
    if (!ReadExactly(units, n * 2)) return false;
    // The file stores units little-endian, so a big-endian host swaps the bytes of each unit.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < n; ++i)
            units[i] = char16_t((units[i] >> 8) | (units[i] << 8));
    }
    out.SetText(units, unsigned(n));
    if (out.GetLength() != n) {
        out.Clear();
        return Refuse(ENOMEM);
    }
    return true;
}

bool TipoFile::ReadRaw(void* destination, size_t elementSize, size_t count) {
    if (m_stream) SyncStreamPosition();
    if (!m_stream || !destination || elementSize == 0) return false;
    // Checked before the multiplication below, which could otherwise wrap.
    if (count > SIZE_MAX / elementSize) return Refuse(EOVERFLOW);
    if (count == 0) {
        // Nothing could be read: the same answer as a read at the end.
        UpdateErrorState();
        return false;
    }
    return ReadExactly(destination, elementSize * count);
}

bool TipoFile::ReadInto(char* destination, int count) {
    if (m_stream) SyncStreamPosition();
    if (!destination) return false;
    // The destination is terminated even when the call fails early.
    destination[0] = 0;
    if (!m_stream) return false;
    if (count < 0) return Refuse(EINVAL);
    if (count == 0) return true;
    const size_t n = size_t(count);
    const size_t got = fread(destination, 1, n, m_stream);
    // got is at most n, so the terminator stays within the count + 1 bytes, and a short read
    // leaves its partial bytes terminated.
    destination[got] = 0;
    if (got != n) return Fail();
    return true;
}

bool TipoFile::ReadByte(uint8_t& out) {
    if (m_stream) SyncStreamPosition();
    out = 0;
    if (!m_stream) return false;
    const int c = fgetc(m_stream);
    // EOF means either the end or an error; Fail tells them apart through the stream's error flag.
    if (c == EOF) return Fail();
    out = uint8_t(c);
    return true;
}

bool TipoFile::ReadUnit(char16_t& out) {
    if (m_stream) SyncStreamPosition();
    out = 0;
    if (!m_stream) return false;
    unsigned char b[2];
    if (fread(b, 1, 2, m_stream) != 2) return Fail();
    // Assembled little-endian whatever the host's byte order.
    out = char16_t(b[0] | (b[1] << 8));
    return true;
}

bool TipoFile::WriteBytes(const void* data, size_t elementSize, size_t count) {
    if (m_stream) SyncStreamPosition();
    if (!m_stream || !data || elementSize == 0) return false;
    if (count > SIZE_MAX / elementSize) return Refuse(EOVERFLOW);
    if (count == 0) {
        UpdateErrorState();
        return false;
    }
    if (fwrite(data, elementSize, count, m_stream) != count) return Fail();
    return true;
}

bool TipoFile::WriteRecordHeader(const std::array<uint8_t, kRecordHeaderSize>& header) {
    if (m_stream) SyncStreamPosition();
    if (!m_stream) return false;
    // A single 10-byte element, so a partial write counts as a failure.
    if (fwrite(header.data(), kRecordHeaderSize, 1, m_stream) != 1) return Fail();
    return true;
}

bool TipoFile::WriteUnits(const CStringW& text) {
    if (m_stream) SyncStreamPosition();
    if (!m_stream) return false;
    const unsigned n = text.GetLength();
    // Empty text succeeds without touching the stream.
    if (n == 0 || !text.GetData()) return true;
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian host, the memory layout already matches the file's.
        if (fwrite(text.GetData(), 2, n, m_stream) != n) return Fail();
    } else {
        for (unsigned i = 0; i < n; ++i) {
            const char16_t u = text.GetData()[i];
            const unsigned char b[2] = {uint8_t(u & 0xFF), uint8_t(u >> 8)};
            // A failure midway leaves the units before it written.
            if (fwrite(b, 1, 2, m_stream) != 2) return Fail();
        }
    }
    return true;
}

bool TipoFile::WriteNarrowText(const CStringA& text, bool toUtf8) {
    if (m_stream) SyncStreamPosition();
    if (!m_stream) return false;
    if (!text.HasText()) return true;
    const CStringA bytes = toUtf8 ? text.AnsiToUtf8() : text;
    const unsigned n = bytes.GetLength();
    if (n == 0 || !bytes.GetData()) return true;
    if (fwrite(bytes.GetData(), 1, n, m_stream) != n) return Fail();
    return true;
}

bool TipoFile::WriteLineEnd() {
    CStringA crlf;
    // The line end is always CR LF, in text and in binary mode.
    crlf.AppendBytes("\r\n", 2);
    return WriteNarrowText(crlf, false);
}

bool TipoFile::LockAgainstWriters() {
    // Refused while the stream is open or when the file does not exist.
    if (m_stream || !FileExists(m_path)) return false;
    ReleaseShareLock();
    m_shareLock = FileSystem::OpenDenyWriters(TextToUtf8(m_path));
    // FileSystem answers a negative descriptor on failure, which leaves no lock.
    return m_shareLock >= 0;
}

void TipoFile::AdoptShareLock(int handle) {
    ReleaseShareLock();
    m_shareLock = handle;
}

bool TipoFile::ExchangeShareLock(bool writers) {
    return m_shareLock >= 0 && FileSystem::SetShareLockWriters(m_shareLock, writers);
}

bool TipoFile::ReleaseShareLock() {
    // Always answers true, also when there was no lock.
    if (m_shareLock >= 0) FileSystem::CloseHandle(m_shareLock);
    m_shareLock = -1;
    return true;
}
