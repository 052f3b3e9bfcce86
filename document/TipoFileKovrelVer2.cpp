/*
 * Reads the records of version-2.02 files one at a time into tag, level, length and payload,
 * passing over the switch records that turn payload masking on and off. A failed read goes through
 * UpdateErrorState, which leaves tag, level and length 0 and the payload empty, so no stale record
 * stays visible.
 */
#include "document/TipoFileKovrelVer2.h"

#include "core/CStringA.h"

#include <string>

TipoFileKovrelVer2::TipoFileKovrelVer2(const CStringW& path) : TipoFile(path) {}

TipoFileKovrelVer2::~TipoFileKovrelVer2() {
    TipoFileKovrelVer2::Close();
}

void TipoFileKovrelVer2::UpdateErrorState() {
    TipoFile::UpdateErrorState();
    m_payload.Clear();
    m_tag = 0;
    m_level = 0;
    m_length = 0;
}

bool TipoFileKovrelVer2::ReadLegacyRecord() {
    std::string bytes;
    // A loop, not one call per switch record: a file of nothing but switches
    // cannot exhaust the stack.
    for (;;) {
        // Cleared on every pass so that a switch record's payload does not stay behind for the
        // record that follows it.
        m_payload.Clear();
        uint8_t h[kHeaderSize];
        if (!IsOpen() || !ReadRaw(h, 1, sizeof h)) {
            UpdateErrorState();
            return false;
        }
        m_tag = h[0] | (h[1] << 8);
        // Level and length are read as signed 16-bit values: bytes FF FF give -1, and a length of
        // 0 or below reads no payload.
        m_level = int16_t(uint16_t(h[2] | (h[3] << 8)));
        m_length = int16_t(uint16_t(h[4] | (h[5] << 8)));
        if (m_length > 0) {
            // At most 32767 bytes: nothing to check before reading.
            bytes.assign(size_t(m_length), '\0');
            if (!ReadRaw(bytes.data(), 1, bytes.size())) {
                UpdateErrorState();
                return false;
            }
            if (m_maskOn) {
                // Unmasking stops at the first zero byte; bytes after it stay as stored.
                for (char& b : bytes) {
                    if (b == 0) break;
                    b = char(b ^ kPayloadMaskA);
                }
            }
            m_payload.FromLegacyText(bytes, m_codePage);
        }
        // A switch record's own payload was already unmasked with the previous setting; the new
        // one applies only from the next record.
        if (m_tag == kTagMaskOn)
            m_maskOn = true;
        else if (m_tag == kTagMaskOff)
            m_maskOn = false;
        else
            return true;
    }
}
