#pragma once
// The record stream of version-2.02 files: no file header, 6-byte record
// headers (tag u16, level i16, length i16 in bytes) and 8-bit payloads in
// the old bag form. Tags 900 and 901 switch the masking of the payloads
// after them on and off; they never reach the caller. Payload values are
// decoded through windows-1252, the code page those files were written in.

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "core/LegacyCodePage.h"
#include "core/TipoFile.h"

#include <cstdint>

class TipoFileKovrelVer2 : public TipoFile {
public:
    static constexpr int kHeaderSize = 6;
    static constexpr int kTagMaskOn = 900;
    static constexpr int kTagMaskOff = 901;

    explicit TipoFileKovrelVer2(const CStringW& path);
    ~TipoFileKovrelVer2() override;

    // Base error state, then the payload emptied and tag, level, length 0.
    void UpdateErrorState() override;

    // The next record that is not a switch into the header fields and the
    // payload; false at the end of the file or on a record cut short.
    bool ReadLegacyRecord();

    int GetTag() const { return m_tag; }
    int GetLevel() const { return m_level; }
    int GetLength() const { return m_length; }
    const ContCampo& GetPayload() const { return m_payload; }
    bool IsMaskOn() const { return m_maskOn; }

private:
    ContCampo m_payload;
    int m_tag = 0;
    int m_level = 0;
    int m_length = 0;
    bool m_maskOn = false;
    LegacyCodePage m_codePage;
};
