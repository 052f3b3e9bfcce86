#pragma once
// The 80-byte header at the start of a document file (followed by 20 zero
// bytes; the records start at offset 100). Nine little-endian signed 32-bit
// integers, a 40-byte reserved block and a checksum by which a file of this
// format is told from anything else:
//
//   0 group, 4 kind, 8 variant, 12 format version, 16 sub-version,
//   20 platform, 24 code page, 28 reserved block (40 bytes), 68 reserved,
//   72 reserved, 76 checksum, 80 twenty zero bytes.

#include "document/FileTypeTriple.h"

#include <array>
#include <cstdint>

class TipoFile;

class DocumentFileHeader {
public:
    static constexpr int kHeaderSize = 80;
    static constexpr int kRecordsOffset = 100;
    static constexpr int kReservedBlockSize = 40;
    static constexpr int kChecksumBase = 17;

    // Type 0.0.0, format 500, sub-version 0, this system's platform id and
    // ANSI code page, zeros elsewhere.
    DocumentFileHeader();

    // The wrapping 32-bit sum of the nine integers (not the checksum), plus 17,
    // plus each reserved-block byte taken as a signed byte.
    int ComputeChecksum() const;
    // (group, kind, 100): documents are always made with variant 100.
    FileTypeTriple GetFileType() const;
    void SetFileType(const FileTypeTriple& type);

    // The 80 bytes as stored, and back; FromBytes takes every field as it is
    // (the checksum is checked by ReadDocumentFileHeader).
    std::array<uint8_t, kHeaderSize> ToBytes() const;
    void FromBytes(const std::array<uint8_t, kHeaderSize>& bytes);

    int32_t group = 0;
    int32_t kind = 0;
    int32_t variant = 0;
    int32_t formatVersion = 500;
    int32_t subVersion = 0;
    int32_t platform = 0;
    int32_t codePage = 0;
    std::array<int8_t, kReservedBlockSize> reservedBlock{};
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t checksum = 0;
};

// Seeks to 0, reads 80 bytes, checks the checksum, seeks to 100. False for a
// short file or a checksum that does not match.
bool ReadDocumentFileHeader(TipoFile& file, DocumentFileHeader& header);
// Sets the checksum, writes the 80 bytes and the zero fill, seeks to 100.
bool WriteDocumentFileHeader(TipoFile& file, DocumentFileHeader& header);
