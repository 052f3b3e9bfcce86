#pragma once
// The record stream of a document file: behind the 100-byte header area, a
// flat run of records, each a fixed header and a payload bag. Nesting is told
// by the level byte of each header, not by lengths, so a group is a
// header-only record followed by records one level deeper.
//
// Current headers (format 310 and later) are 10 bytes: tag (u16), level (u8),
// masked (u8), length in UTF-16 units (i32), reserved (u16, must be 0).
// Older files (below 310) use 8-byte headers with a 16-bit byte length and
// 8-bit payloads, optionally masked after a switch record (tags 900/901).
//
// Readers keep one record of look-ahead: after ReadRecord the current header
// and payload describe the next unprocessed record. Every length read from the
// file is checked against what is left of the file (64-bit arithmetic) before
// anything is allocated, so a damaged length fails the read instead of asking
// for gigabytes.
//
// Current records are read through a window of the file of our own: a large
// file has hundreds of thousands of small records, and two stream calls and a
// position query for each were a large share of an open. Every other stream
// operation first puts the stream back at the position the callers reached.

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "core/LegacyCodePage.h"
#include "core/TipoFile.h"

#include <cstdint>
#include <memory>

class TipoFileKovrel : public TipoFile {
public:
    // Format version written by this program, and the first with 10-byte headers.
    static constexpr int kCurrentFormatVersion = 500;
    static constexpr int kFirstWideFormatVersion = 310;
    static constexpr int kLegacyHeaderSize = 8;
    // Switch records of old files: payload masking on / off from the next record.
    static constexpr int kTagLegacyMaskOn = 900;
    static constexpr int kTagLegacyMaskOff = 901;

    struct RecordHeader {
        uint16_t tag = 0;
        uint8_t level = 0;
        uint8_t masked = 0;
        int32_t length = 0;
        uint16_t reserved = 0;
    };

    explicit TipoFileKovrel(const CStringW& path);
    ~TipoFileKovrel() override;

    // Forgets the file size, then closes.
    bool Close() override;
    // Base error state, then the payload is emptied and the current header zeroed.
    void UpdateErrorState() override;
    // Level back to 0, then opens (0: read, 4: write; text flag clear).
    bool Open(int mode, bool text) override;
    // Behind the last record read; bytes read ahead are not counted.
    int64_t GetPosition() const override;

    // The next record into the current header and the payload; false on any
    // error (cut short, reserved field set, payload beyond the end of the file
    // or not a well-formed bag). A negative length reads as an empty payload.
    bool ReadRecord();
    // One record with payload at the current level; the caller's bag is not changed.
    bool WriteRecord(const ContCampo& payload, int tag);
    // A header-only record (masked 0, length 0) at the current level.
    bool WriteGroupHeader(int tag);
    // Whether a payload of length units starting at the current position ends
    // inside the file. Also false for a negative length or a missing file.
    bool RecordFitsInFile(int64_t length);

    // The record read last.
    const RecordHeader& GetCurrentHeader() const { return m_current; }
    int GetTag() const { return m_current.tag; }
    // The level as a signed byte: readers compare levels so.
    int GetLevel() const { return static_cast<int8_t>(m_current.level); }
    const ContCampo& GetPayload() const { return m_payload; }
    ContCampo& GetPayload() { return m_payload; }

    // The level written into the next header (its low 8 bits).
    int GetCurrentLevel() const { return m_level; }
    void SetCurrentLevel(int level) { m_level = level; }
    void RaiseLevel() { ++m_level; }
    void LowerLevel() { --m_level; }

    int GetFormatVersion() const { return m_formatVersion; }
    void SetFormatVersion(int version) { m_formatVersion = version; }
    bool IsLegacyMaskOn() const { return m_legacyMaskOn; }
    // The code page the values of 8-bit payloads are decoded with (windows-1252
    // until a file header names another).
    const LegacyCodePage& GetLegacyCodePage() const { return m_legacyCodePage; }
    void SetLegacyCodePage(const LegacyCodePage& codePage) { m_legacyCodePage = codePage; }

    // File length in bytes, asked once per open file; 0 when unknown.
    int64_t GetKnownFileSize();

protected:
    void SyncStreamPosition() override;

private:
    bool ReadLegacyRecord();
    bool ReadWideRecord();
    // UpdateErrorState, then false.
    bool FailRead();
    // Payload units straight from the window when they lie in it whole,
    // else through a text of their own; both unmasked in place.
    bool ReadPayload(unsigned n);
    // The window from the stream's position on; false without memory.
    bool StartWindow();
    // The next n bytes (at most kWindowBytes) at the window's read point,
    // filling the window from the stream as needed; null when the file ends
    // first: everything to the end then counts as read, as a stream read cut
    // short leaves it.
    uint8_t* PeekWindow(size_t n);
    // n bytes from the read point into destination, any number.
    bool TakeBytes(void* destination, size_t n);
    void DropWindow();

    static constexpr size_t kWindowBytes = 64 * 1024;
    // Payloads below this many units are put together in m_smallPayload.
    static constexpr unsigned kSmallPayloadUnits = 63;
    ContCampo m_smallPayload;
    // The read window: bytes [m_windowNext, m_windowEnd) of m_window are the
    // file from offset m_windowStart + m_windowNext on, not yet read by
    // callers. Held as units so that payloads are read in place.
    std::unique_ptr<char16_t[]> m_window;
    size_t m_windowNext = 0;
    size_t m_windowEnd = 0;
    int64_t m_windowStart = 0;
    bool m_windowActive = false;
    // Reading ahead met the end of the file (or an error): nothing more to fill.
    bool m_windowMetEnd = false;
    // A read for the callers was cut short by it.
    bool m_readCutShort = false;

    ContCampo m_payload;
    RecordHeader m_current;
    int m_level = 0;
    int m_formatVersion = kCurrentFormatVersion;
    int64_t m_fileSize = 0;
    bool m_legacyMaskOn = false;
    LegacyCodePage m_legacyCodePage;
};
