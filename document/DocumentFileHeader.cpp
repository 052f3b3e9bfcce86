/*
 * Converts the 80-byte document header to and from its stored bytes and guards it with a checksum.
 * Put32 and Get32 write and read each field as four little-endian bytes at a fixed offset,
 * whatever the host's byte order. WriteDocumentFileHeader sets the checksum, writes the bytes and
 * the zero fill, and leaves the file at the records offset. ReadDocumentFileHeader reads the same
 * bytes, rejects a header whose stored checksum differs from the recomputed one, and leaves the
 * file at the same offset.
 */
#include "document/DocumentFileHeader.h"

#include "core/SystemHelpers.h"
#include "core/TipoFile.h"

namespace {

// Least significant byte first; e.g. 500 (0x1F4) is stored as F4 01 00 00.
void Put32(uint8_t* p, int32_t value) {
    const uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Assembled in uint32_t so that shifting into the top bit is defined; the bytes FF FF FF FF read
// back as -1.
int32_t Get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

} // namespace

DocumentFileHeader::DocumentFileHeader() : platform(GetPlatformId()), codePage(GetDefaultAnsiCodePage()) {}

int DocumentFileHeader::ComputeChecksum() const {
    // Unsigned arithmetic: the sum wraps instead of overflowing.
    uint32_t sum = uint32_t(group) + uint32_t(kind) + uint32_t(variant) + uint32_t(formatVersion) +
                   uint32_t(subVersion) + uint32_t(platform) + uint32_t(codePage) + uint32_t(reserved1) +
                   uint32_t(reserved2) + uint32_t(kChecksumBase);
    // Each byte is sign-extended, so a reserved byte 0xFF lowers the sum by 1 instead of raising
    // it by 255.
    for (int8_t b : reservedBlock)
        sum += uint32_t(int32_t(b));
    return int32_t(sum);
}

// The variant stored in the file is not used here; the triple always carries the default variant.
FileTypeTriple DocumentFileHeader::GetFileType() const {
    return FileTypeTriple(group, kind, FileTypeTriple::kDefaultVariant);
}

void DocumentFileHeader::SetFileType(const FileTypeTriple& type) {
    group = type.GetGroup();
    kind = type.GetKind();
    variant = type.GetVariant();
}

std::array<uint8_t, DocumentFileHeader::kHeaderSize> DocumentFileHeader::ToBytes() const {
    std::array<uint8_t, kHeaderSize> b{};
    Put32(&b[0], group);
    Put32(&b[4], kind);
    Put32(&b[8], variant);
    Put32(&b[12], formatVersion);
    Put32(&b[16], subVersion);
    Put32(&b[20], platform);
    Put32(&b[24], codePage);
    for (int i = 0; i < kReservedBlockSize; ++i)
        b[28 + i] = uint8_t(reservedBlock[i]);
    // The two reserved integers follow the 40-byte block, which runs from 28 to 67.
    Put32(&b[68], reserved1);
    Put32(&b[72], reserved2);
    Put32(&b[76], checksum);
    return b;
}

void DocumentFileHeader::FromBytes(const std::array<uint8_t, kHeaderSize>& b) {
    group = Get32(&b[0]);
    kind = Get32(&b[4]);
    variant = Get32(&b[8]);
    formatVersion = Get32(&b[12]);
    subVersion = Get32(&b[16]);
    platform = Get32(&b[20]);
    codePage = Get32(&b[24]);
    for (int i = 0; i < kReservedBlockSize; ++i)
        reservedBlock[i] = int8_t(b[28 + i]);
    reserved1 = Get32(&b[68]);
    reserved2 = Get32(&b[72]);
    checksum = Get32(&b[76]);
}

bool ReadDocumentFileHeader(TipoFile& file, DocumentFileHeader& header) {
    if (!file.Seek(0)) return false;
    std::array<uint8_t, DocumentFileHeader::kHeaderSize> bytes{};
    if (!file.ReadRaw(bytes.data(), 1, bytes.size())) return false;
    header.FromBytes(bytes);
    // A checksum that does not match is what marks a file as not a document; header is already
    // overwritten with the read fields when false is returned.
    if (header.checksum != header.ComputeChecksum()) return false;
    return file.Seek(DocumentFileHeader::kRecordsOffset);
}

bool WriteDocumentFileHeader(TipoFile& file, DocumentFileHeader& header) {
    if (!file.Seek(0)) return false;
    // Set before ToBytes, because the checksum is serialized at offset 76 together with the other
    // fields.
    header.checksum = header.ComputeChecksum();
    const auto bytes = header.ToBytes();
    if (!file.WriteBytes(bytes.data(), 1, bytes.size())) return false;
    // Zero fill up to and including offset 100; the first record then
    // overwrites that last byte.
    const int64_t position = file.GetPosition();
    // After the 80 bytes the position is normally 80, so 101 - 80 = 21 zero bytes follow, reaching
    // offset 101.
    if (position < 0) return false;
    if (position <= DocumentFileHeader::kRecordsOffset) {
        // Sized 101 bytes so that any position from 0 to 100 is covered; only the first 101 -
        // position bytes are written.
        const std::array<uint8_t, DocumentFileHeader::kRecordsOffset + 1> zeros{};
        if (!file.WriteBytes(zeros.data(), 1, size_t(DocumentFileHeader::kRecordsOffset + 1 - position)))
            return false;
    }
    return file.Seek(DocumentFileHeader::kRecordsOffset);
}
