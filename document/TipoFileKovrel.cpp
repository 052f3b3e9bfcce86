#include "document/TipoFileKovrel.h"

#include "core/CStringA.h"
#include "document/DocumentFileUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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

} // namespace

TipoFileKovrel::TipoFileKovrel(const CStringW& path) : TipoFile(path) {}

TipoFileKovrel::~TipoFileKovrel() {
    TipoFileKovrel::Close();
}

bool TipoFileKovrel::Close() {
    m_fileSize = 0;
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
    return TipoFile::Open(mode, text);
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
    m_payload.FromLegacyText(bytes);
    return true;
}

bool TipoFileKovrel::ReadWideRecord() {
    std::array<uint8_t, kWideHeaderSize> h{};
    if (!ReadRaw(h.data(), 1, h.size())) return FailRead();
    m_current.tag = Read16(&h[0]);
    m_current.level = h[2];
    m_current.masked = h[3];
    m_current.length = Read32(&h[4]);
    m_current.reserved = Read16(&h[8]);
    if (m_current.reserved != 0) return FailRead();
    if (m_current.length <= 0) return true;
    if (!RecordFitsInFile(m_current.length)) return FailRead();
    const unsigned n = unsigned(m_current.length);
    // Read straight into the payload's own buffer: one allocation, no copy.
    CStringW units;
    if (!units.SetLength(n, 0) || units.GetLength() != n) return FailRead();
    char16_t* p = units.GetWritableBuffer();
    if (!p || !ReadRaw(p, 2, n)) return FailRead();
    if constexpr (std::endian::native == std::endian::big) {
        for (unsigned i = 0; i < n; ++i)
            p[i] = char16_t((p[i] >> 8) | (p[i] << 8));
    }
    if (m_current.masked == 1) {
        for (unsigned i = 0; i < n; ++i)
            p[i] ^= kPayloadMaskW;
        m_current.masked = 0;
    }
    m_payload.Assign(units);
    if (!m_payload.IsWellFormed()) return FailRead();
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
