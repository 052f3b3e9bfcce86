#include "document/TipoFileKovrel.h"

#include "core/CStringA.h"
#include "document/DocumentFileUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr size_t kWideHeaderSize = TipoFile::kRecordHeaderSize;
// Payload units are masked and written through a small buffer, so writing
// never copies a whole bag.
constexpr size_t kWriteChunkUnits = 4096;

uint16_t Read16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

int32_t Read32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// Units as stored (little-endian, masked when asked) into the program's units.
void DecodeUnits(char16_t* p, unsigned n, bool masked) {
    if constexpr (std::endian::native == std::endian::big) {
        for (unsigned i = 0; i < n; ++i)
            p[i] = char16_t((p[i] >> 8) | (p[i] << 8));
    }
    if (masked) {
        for (unsigned i = 0; i < n; ++i)
            p[i] ^= kPayloadMaskW;
    }
}

} // namespace

TipoFileKovrel::TipoFileKovrel(const CStringW& path) : TipoFile(path) {}

TipoFileKovrel::~TipoFileKovrel() {
    TipoFileKovrel::Close();
}

bool TipoFileKovrel::Close() {
    m_fileSize = 0;
    DropWindow();
    m_window.reset();
    return TipoFile::Close();
}

void TipoFileKovrel::UpdateErrorState() {
    TipoFile::UpdateErrorState();
    m_payload.Clear();
    m_current = RecordHeader();
}

bool TipoFileKovrel::Open(int mode, bool text) {
    m_level = 0;
    m_fileSize = 0;
    DropWindow();
    return TipoFile::Open(mode, text);
}

int64_t TipoFileKovrel::GetPosition() const {
    if (m_windowActive) return m_windowStart + int64_t(m_windowNext);
    return TipoFile::GetPosition();
}

void TipoFileKovrel::SyncStreamPosition() {
    if (!m_windowActive) return;
    FILE* stream = Stream();
    // The stream goes back to the callers' position when it is ahead of it,
    // and also when it met the end while reading ahead but the callers did
    // not: seeking clears the end-of-file flag as their reads would have left it.
    if (stream && (m_windowNext < m_windowEnd || (!m_readCutShort && feof(stream))))
        fseeko(stream, off_t(m_windowStart + int64_t(m_windowNext)), SEEK_SET);
    DropWindow();
}

void TipoFileKovrel::DropWindow() {
    m_windowActive = false;
    m_windowMetEnd = false;
    m_readCutShort = false;
    m_windowNext = 0;
    m_windowEnd = 0;
    m_windowStart = 0;
}

bool TipoFileKovrel::StartWindow() {
    if (m_windowActive) return true;
    const int64_t position = TipoFile::GetPosition();
    if (position < 0) return false;
    if (!m_window) m_window.reset(new (std::nothrow) char16_t[kWindowBytes / 2]);
    if (!m_window) return false;
    m_windowStart = position;
    m_windowNext = 0;
    m_windowEnd = 0;
    m_windowMetEnd = false;
    m_readCutShort = false;
    m_windowActive = true;
    return true;
}

uint8_t* TipoFileKovrel::PeekWindow(size_t n) {
    if (!StartWindow()) return nullptr;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(m_window.get());
    if (m_windowEnd - m_windowNext >= n) return bytes + m_windowNext;
    // What is left moves to the front and the rest of the window is filled.
    const size_t left = m_windowEnd - m_windowNext;
    std::memmove(bytes, bytes + m_windowNext, left);
    m_windowStart += int64_t(m_windowNext);
    m_windowNext = 0;
    m_windowEnd = left;
    if (!m_windowMetEnd) {
        const size_t wanted = kWindowBytes - left;
        const size_t got = fread(bytes + left, 1, wanted, Stream());
        m_windowEnd += got;
        if (got < wanted) m_windowMetEnd = true;
    }
    if (m_windowEnd >= n) return bytes;
    // Cut short: the stream's error state is taken as a read of its own takes it.
    m_windowNext = m_windowEnd;
    m_readCutShort = true;
    UpdateErrorState();
    return nullptr;
}

bool TipoFileKovrel::TakeBytes(void* destination, size_t n) {
    auto* out = static_cast<uint8_t*>(destination);
    if (n <= kWindowBytes) {
        const uint8_t* p = PeekWindow(n);
        if (!p) return false;
        std::memcpy(out, p, n);
        m_windowNext += n;
        return true;
    }
    // Larger than the window: what it holds, then the rest straight from the stream.
    if (!StartWindow()) return false;
    const size_t held = m_windowEnd - m_windowNext;
    std::memcpy(out, reinterpret_cast<const uint8_t*>(m_window.get()) + m_windowNext, held);
    m_windowStart += int64_t(m_windowEnd);
    m_windowNext = m_windowEnd = 0;
    const size_t got = m_windowMetEnd ? 0 : fread(out + held, 1, n - held, Stream());
    m_windowStart += int64_t(got);
    if (got == n - held) return true;
    m_windowMetEnd = true;
    m_readCutShort = true;
    UpdateErrorState();
    return false;
}

bool TipoFileKovrel::FailRead() {
    UpdateErrorState();
    return false;
}

int64_t TipoFileKovrel::GetKnownFileSize() {
    if (m_fileSize == 0) {
        const int64_t open = GetOpenFileSize();
        m_fileSize = open > 0 ? open : GetFileSize(GetPath());
    }
    return m_fileSize;
}

bool TipoFileKovrel::RecordFitsInFile(int64_t length) {
    if (length < 0) return false;
    const int64_t size = GetKnownFileSize();
    if (size <= 0) return false;
    const int64_t position = GetPosition();
    if (position < 0 || position > size) return false;
    // length is at most 2^31 units here, so the doubling cannot overflow.
    return 2 * length <= size - position;
}

bool TipoFileKovrel::ReadRecord() {
    m_payload.Clear();
    if (!IsOpen()) return FailRead();
    return m_formatVersion < kFirstWideFormatVersion ? ReadLegacyRecord() : ReadWideRecord();
}

bool TipoFileKovrel::ReadLegacyRecord() {
    std::array<uint8_t, kLegacyHeaderSize> h{};
    // Switch records carry no payload; a loop rather than the recursion of one
    // read per switch, so a file of nothing but switches cannot exhaust the stack.
    for (;;) {
        if (!ReadRaw(h.data(), 1, h.size())) return FailRead();
        m_current.tag = Read16(&h[0]);
        m_current.level = h[2];
        m_current.masked = 0;
        m_current.length = int16_t(Read16(&h[4]));
        m_current.reserved = Read16(&h[6]);
        if (m_current.tag == kTagLegacyMaskOn)
            m_legacyMaskOn = true;
        else if (m_current.tag == kTagLegacyMaskOff)
            m_legacyMaskOn = false;
        else
            break;
    }
    if (m_current.reserved != 0) return FailRead();
    if (m_current.length <= 0) return true;
    // At most 32767 bytes: no size check is needed before reading.
    std::string bytes(size_t(m_current.length), '\0');
    if (!ReadRaw(bytes.data(), 1, bytes.size())) return FailRead();
    if (m_legacyMaskOn) {
        for (char& b : bytes) {
            if (b == 0) break;
            b = char(b ^ kPayloadMaskA);
        }
    }
    m_payload.FromLegacyText(bytes, m_legacyCodePage);
    return true;
}

bool TipoFileKovrel::ReadWideRecord() {
    const uint8_t* h = PeekWindow(kWideHeaderSize);
    if (!h) return FailRead();
    m_current.tag = Read16(&h[0]);
    m_current.level = h[2];
    m_current.masked = h[3];
    m_current.length = Read32(&h[4]);
    m_current.reserved = Read16(&h[8]);
    m_windowNext += kWideHeaderSize;
    if (m_current.reserved != 0) return FailRead();
    if (m_current.length <= 0) return true;
    if (!RecordFitsInFile(m_current.length)) return FailRead();
    if (!ReadPayload(unsigned(m_current.length))) return FailRead();
    if (m_current.masked == 1) m_current.masked = 0;
    if (!m_payload.IsWellFormed()) return FailRead();
    return true;
}

bool TipoFileKovrel::ReadPayload(unsigned n) {
    const bool masked = m_current.masked == 1;
    const size_t bytes = size_t(n) * 2;
    // Records start on even offsets; only a caller's seek to an odd one makes
    // the units unaligned in the window.
    if (bytes <= kWindowBytes && (m_windowNext & 1) == 0) {
        uint8_t* p = PeekWindow(bytes);
        if (!p) return false;
        char16_t* units = m_window.get() + (p - reinterpret_cast<uint8_t*>(m_window.get())) / 2;
        DecodeUnits(units, n, masked);
        m_windowNext += bytes;
        if (n < kSmallPayloadUnits) {
            // Small payloads (the row attributes) reuse one buffer: the
            // payload shares it until the next record, unless a reader keeps it.
            m_smallPayload.CStringWBase::SetText(units, n);
            m_payload = m_smallPayload;
        } else {
            m_payload.CStringWBase::SetText(units, n);
        }
        return m_payload.GetLength() == n;
    }
    // Read straight into a text's own buffer: one allocation, no copy.
    CStringW units;
    if (!units.SetLength(n, 0) || units.GetLength() != n) return false;
    char16_t* p = units.GetWritableBuffer();
    if (!p || !TakeBytes(p, bytes)) return false;
    DecodeUnits(p, n, masked);
    m_payload.Assign(units);
    return true;
}

bool TipoFileKovrel::WriteRecord(const ContCampo& payload, int tag) {
    const unsigned n = payload.GetLength();
    if (n > unsigned(INT32_MAX)) return false;
    std::array<uint8_t, kRecordHeaderSize> h{};
    h[0] = uint8_t(tag & 0xFF);
    h[1] = uint8_t((tag >> 8) & 0xFF);
    h[2] = uint8_t(m_level & 0xFF);
    h[3] = n != 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        h[4 + i] = uint8_t((n >> (8 * i)) & 0xFF);
    if (!WriteRecordHeader(h)) return false;
    if (n == 0) return true;
    const char16_t* units = payload.GetData();
    std::array<uint8_t, kWriteChunkUnits * 2> chunk;
    for (unsigned done = 0; done < n;) {
        const unsigned count = std::min<unsigned>(n - done, kWriteChunkUnits);
        for (unsigned i = 0; i < count; ++i) {
            const char16_t u = char16_t(units[done + i] ^ kPayloadMaskW);
            chunk[2 * i] = uint8_t(u & 0xFF);
            chunk[2 * i + 1] = uint8_t(u >> 8);
        }
        if (!WriteBytes(chunk.data(), 1, size_t(count) * 2)) {
            UpdateErrorState();
            return false;
        }
        done += count;
    }
    return true;
}

bool TipoFileKovrel::WriteGroupHeader(int tag) {
    std::array<uint8_t, kRecordHeaderSize> h{};
    h[0] = uint8_t(tag & 0xFF);
    h[1] = uint8_t((tag >> 8) & 0xFF);
    h[2] = uint8_t(m_level & 0xFF);
    if (!WriteRecordHeader(h)) {
        UpdateErrorState();
        return false;
    }
    return true;
}
