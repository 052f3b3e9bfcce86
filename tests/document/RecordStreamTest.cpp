/*
 * Exercises the record stream of the document file, TipoFileKovrel, and the file helpers beside it
 * by writing bytes by hand and comparing them with what the stream writes or reads back. A current
 * record is a 10-byte header (16-bit tag, a level byte, a mask flag byte, a 32-bit length counted
 * in 16-bit units, 16-bit reserved) followed by its units, little-endian and XORed with
 * kPayloadMaskW when the flag is set. A format version of 300 makes the reader take an older
 * 8-byte header with a byte-wide payload instead. Damaged input must leave the reader in the same
 * state as the end of the file. The later tests cover backup, path, folder, size, time and text
 * helpers, each working under the fixture's TempFolder.
 */
#include "document/DocumentFileUtils.h"
#include "document/TipoFileKovrel.h"

#include "core/CStringA.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/Utf8.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Paths and texts go to the code under test as CStringW; this converts them from the UTF-8 the
// tests are written in.
CStringW W(const std::string& s) {
    return Utf8ToText(s);
}

// Whole file as bytes; a missing file gives an empty vector, since the failed stream ends the
// iteration at once.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content with exactly these bytes, so a case can hand the reader damaged or
// partial data.
void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Little-endian 16-bit value, the byte order of every header field; bits above 16 are dropped, so
// 0x10203 puts 0x03 then 0x02.
void Put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Little-endian 32-bit value, lowest byte first; a negative length cast to uint32_t lands as its
// two's-complement bytes, so -5 is FB FF FF FF.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A 10-byte record header followed by the payload units, masked when asked.
void PutRecord(Bytes& b, unsigned tag, uint8_t level, const std::u16string& units, bool masked,
               int32_t length, unsigned reserved = 0) {
    // Header fields in disk order: tag, level, mask flag, length in units, reserved; taking length
    // and reserved apart from the units lets the damage cases write headers that do not match
    // their payload.
    Put16(b, tag);
    b.push_back(level);
    b.push_back(masked ? 1 : 0);
    Put32(b, uint32_t(length));
    Put16(b, reserved);
    for (char16_t u : units)
        Put16(b, masked ? unsigned(u ^ kPayloadMaskW) : unsigned(u));
}

// The consistent form: the length is the number of units given, and the payload is masked unless
// the caller says otherwise.
void PutRecord(Bytes& b, unsigned tag, uint8_t level, const std::u16string& units, bool masked = true) {
    PutRecord(b, tag, level, units, masked, int32_t(units.size()));
}

// Builds a payload bag from key and UTF-8 text pairs, the form the decoded payload of ReadRecord
// is compared against.
ContCampo Bag(std::initializer_list<std::pair<int, const char*>> items) {
    ContCampo bag;
    for (const auto& [key, text] : items)
        bag.SetText(key, W(text));
    return bag;
}

class RecordStreamTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_ / name; }

    // Bytes as a file of this test, opened for reading with the format version.
    std::unique_ptr<TipoFileKovrel> OpenBytes(const Bytes& bytes, int formatVersion = 500) {
        const std::string path = Path("in.bin");
        WriteAll(path, bytes);
        auto file = std::make_unique<TipoFileKovrel>(W(path));
        // 500 gives the 10-byte header; 300 gives the older 8-byte one, as the legacy test shows.
        file->SetFormatVersion(formatVersion);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed open still returns the file and the test then fails on its reads.
        EXPECT_TRUE(file->Open(TipoFile::kRead, false));
        return file;
    }

    TempFolder folder_;
};

TEST_F(RecordStreamTest, WritesTheExactBytesOfARecordAndOfAGroupHeader) {
    const std::string path = Path("out.bin");
    TipoFileKovrel file(W(path));
    ASSERT_TRUE(file.Open(TipoFile::kWriteUpdate, false));
    // Level 3 is stamped on every record written until it is changed.
    file.SetCurrentLevel(3);
    const ContCampo bag = Bag({{1, "A"}});
    ASSERT_TRUE(file.WriteRecord(bag, 1));
    // An empty bag still makes a record: tag 9999 with a bare header, which the expected bytes
    // show with the mask flag clear and length 0.
    ASSERT_TRUE(file.WriteRecord(ContCampo(), 9999));
    file.SetCurrentLevel(0x102); // only the low 8 bits are stored
    ASSERT_TRUE(file.WriteGroupHeader(1111));
    ASSERT_TRUE(file.Close());

    Bytes expected;
    // Bag {1: "A"} as four stored units, so this record is 10 + 4 * 2 = 18 bytes on disk.
    PutRecord(expected, 1, 3, std::u16string{1, 1, 0, u'A'}, true);
    PutRecord(expected, 9999, 3, std::u16string(), false);
    // The group header is a bare header too: tag 1111, level byte 2, no payload.
    PutRecord(expected, 1111, 2, std::u16string(), false);
    EXPECT_EQ(ReadAll(path), expected);
    // The caller's bag is not masked in place.
    CStringW value;
    EXPECT_TRUE(bag.GetText(1, value));
    EXPECT_EQ(value, W("A"));
    // The first payload unit on disk is 1 ^ mask.
    EXPECT_EQ(expected[10] | (expected[11] << 8), 1 ^ kPayloadMaskW);
}

TEST_F(RecordStreamTest, ReadsBackWhatItWroteWithLevelsAsSignedBytes) {
    const std::string path = Path("round.bin");
    ContCampo big;
    // A 20000-unit value and a key near the top of the signed 16-bit range check that large values
    // and high keys survive the round trip.
    big.SetText(7, CStringW(std::u16string(20000, u'x').c_str()));
    big.SetText(32700, W("last"));
    {
        TipoFileKovrel file(W(path));
        ASSERT_TRUE(file.Open(TipoFile::kWriteUpdate, false));
        ASSERT_TRUE(file.WriteRecord(Bag({{1, "A"}, {2, "bc"}}), 1));
        file.SetCurrentLevel(-1);
        ASSERT_TRUE(file.WriteGroupHeader(1102));
        // 200 does not fit a signed byte: it is stored as 0xC8 and read back as 200 - 256 = -56.
        file.SetCurrentLevel(200);
        ASSERT_TRUE(file.WriteRecord(big, 65535));
        ASSERT_TRUE(file.Close());
    }
    TipoFileKovrel file(W(path));
    ASSERT_TRUE(file.Open(TipoFile::kRead, false));
    ASSERT_TRUE(file.ReadRecord());
    EXPECT_EQ(file.GetTag(), 1);
    EXPECT_EQ(file.GetLevel(), 0);
    EXPECT_EQ(file.GetCurrentHeader().masked, 0); // decoded
    EXPECT_TRUE(file.GetPayload().Equals(Bag({{1, "A"}, {2, "bc"}})));
    ASSERT_TRUE(file.ReadRecord());
    EXPECT_EQ(file.GetTag(), 1102);
    EXPECT_EQ(file.GetLevel(), -1);
    EXPECT_TRUE(file.GetPayload().IsEmpty());
    ASSERT_TRUE(file.ReadRecord());
    EXPECT_EQ(file.GetTag(), 65535);
    EXPECT_EQ(file.GetLevel(), 200 - 256);
    EXPECT_TRUE(file.GetPayload().Equals(big));
    // The end of the file: false, header zeroed, payload empty.
    EXPECT_FALSE(file.ReadRecord());
    EXPECT_EQ(file.GetTag(), 0);
    EXPECT_TRUE(file.GetPayload().IsEmpty());
}

TEST_F(RecordStreamTest, RefusesDamagedRecordsWithoutReadingThem) {
    const std::u16string good{1, 1, 0, u'A'};
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        // Everything right except reserved = 1, which alone must get the record refused.
        PutRecord(b, 1, 0, good, true, 4, 1);
        cases.push_back({"reserved field set", b});
    }
    {
        Bytes b;
        // Length 5 claims 10 payload bytes where only 8 follow.
        PutRecord(b, 1, 0, good, true, 5);
        cases.push_back({"length one unit past the end", b});
    }
    {
        Bytes b;
        // The largest positive 32-bit length, far past the 18 bytes of the file.
        PutRecord(b, 1, 0, good, true, 0x7FFFFFFF);
        cases.push_back({"largest length", b});
    }
    {
        Bytes b;
        // The header agrees with its 4 units, but the item inside does not fit them: the payload
        // is parsed as well as measured.
        PutRecord(b, 1, 0, std::u16string{1, 9, 0, u'A'}, true);
        cases.push_back({"item longer than the payload", b});
    }
    {
        Bytes b;
        PutRecord(b, 1, 0, std::u16string{1, 1}, true);
        cases.push_back({"item header cut off", b});
    }
    {
        Bytes b;
        PutRecord(b, 1, 0, good, true);
        // Nine bytes, one short of a whole header.
        b.resize(9);
        cases.push_back({"header cut short", b});
    }
    {
        Bytes b;
        PutRecord(b, 1, 0, good, true);
        // Drops the high byte of the last unit, so the length claims one byte more than is there.
        b.pop_back();
        cases.push_back({"payload cut short by one byte", b});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = OpenBytes(c.bytes);
        // A refused record reads like the end of the file, false with tag 0 and an empty payload,
        // so no caller sees half-read data.
        EXPECT_FALSE(file->ReadRecord());
        EXPECT_EQ(file->GetTag(), 0);
        EXPECT_TRUE(file->GetPayload().IsEmpty());
    }
}

TEST_F(RecordStreamTest, NegativeLengthIsAnEmptyPayloadAndUnmaskedUnitsAreTakenAsStored) {
    Bytes b;
    // Length -5 is stored as FB FF FF FF; the reader takes it as no payload, and the next record
    // is found right after this 10-byte header.
    PutRecord(b, 7, 1, std::u16string(), false, -5);
    // Mask flag 0: the units come back exactly as written, not XORed.
    PutRecord(b, 8, 1, std::u16string{2, 1, 0, u'z'}, false);
    auto file = OpenBytes(b);
    ASSERT_TRUE(file->ReadRecord());
    EXPECT_EQ(file->GetTag(), 7);
    EXPECT_TRUE(file->GetPayload().IsEmpty());
    ASSERT_TRUE(file->ReadRecord());
    EXPECT_EQ(file->GetTag(), 8);
    EXPECT_TRUE(file->GetPayload().Equals(Bag({{2, "z"}})));
}

TEST_F(RecordStreamTest, RecordFitsInFileCountsFromThePosition) {
    Bytes b;
    PutRecord(b, 1, 0, std::u16string{1, 1, 0, u'A'}, true);
    auto file = OpenBytes(b); // 18 bytes, position 0
    // The argument counts 16-bit units from the current position: 9 units are 18 bytes, exactly
    // what is left, while 10 would need 20.
    EXPECT_TRUE(file->RecordFitsInFile(9));
    EXPECT_FALSE(file->RecordFitsInFile(10));
    // A negative count and one whose byte size is far beyond the file are both refused.
    EXPECT_FALSE(file->RecordFitsInFile(-1));
    EXPECT_FALSE(file->RecordFitsInFile(INT64_C(1) << 40));
    // After the 10-byte header 8 bytes remain, room for 4 units but not 5.
    ASSERT_TRUE(file->Seek(10));
    EXPECT_TRUE(file->RecordFitsInFile(4));
    EXPECT_FALSE(file->RecordFitsInFile(5));
}

TEST_F(RecordStreamTest, OldFormatReadsEightByteHeadersAndTheMaskSwitches) {
    // Old-format header: tag, level, a byte the reader skips, a 16-bit length counting bytes
    // rather than units, then reserved, followed by the payload bytes as given.
    auto legacy = [](Bytes& b, unsigned tag, const std::string& payload, unsigned reserved = 0) {
        Put16(b, tag);
        b.push_back(0);
        b.push_back(0xEE); // not read
        Put16(b, unsigned(payload.size()));
        Put16(b, reserved);
        b.insert(b.end(), payload.begin(), payload.end());
    };
    const std::string plain("\x01\x03x", 3);
    std::string masked;
    // The old mask works byte by byte with kPayloadMaskA, not unit by unit.
    for (char c : plain)
        masked.push_back(char(c ^ kPayloadMaskA));
    Bytes b;
    // Tags 900 and 901 carry no payload and are never returned: after 900 payloads are unmasked
    // with the byte mask, after 901 they are taken as stored, as the IsLegacyMaskOn checks show.
    legacy(b, 900, "");
    legacy(b, 5, masked);
    legacy(b, 901, "");
    legacy(b, 6, plain);
    legacy(b, 7, "", 3);
    // Version 300 makes the reader take these 8-byte headers.
    auto file = OpenBytes(b, 300);
    ASSERT_TRUE(file->ReadRecord());
    EXPECT_EQ(file->GetTag(), 5);
    EXPECT_TRUE(file->IsLegacyMaskOn());
    EXPECT_TRUE(file->GetPayload().Equals(Bag({{2, "x"}})));
    ASSERT_TRUE(file->ReadRecord());
    EXPECT_EQ(file->GetTag(), 6);
    EXPECT_FALSE(file->IsLegacyMaskOn());
    EXPECT_TRUE(file->GetPayload().Equals(Bag({{2, "x"}})));
    EXPECT_FALSE(file->ReadRecord()); // reserved 3
}

TEST_F(RecordStreamTest, AFileOfNothingButSwitchRecordsEndsWithoutDeepRecursion) {
    Bytes b;
    // 200000 empty switch records alternating 900 and 901 with no real record after them; the
    // reader has to pass them without calling itself once per record, or the stack could run out.
    for (int i = 0; i < 200000; ++i) {
        Put16(b, 900 + unsigned(i % 2));
        Put16(b, 0);
        Put32(b, 0);
    }
    auto file = OpenBytes(b, 0);
    EXPECT_FALSE(file->ReadRecord());
}

TEST_F(RecordStreamTest, WritingFailsOnAStreamOpenedForReading) {
    WriteAll(Path("ro.bin"), Bytes{1, 2, 3});
    TipoFileKovrel file(W(Path("ro.bin")));
    ASSERT_TRUE(file.Open(TipoFile::kRead, false));
    // The stream is open for reading only, so both writes fail.
    EXPECT_FALSE(file.WriteRecord(Bag({{1, "A"}}), 1));
    EXPECT_FALSE(file.WriteGroupHeader(1102));
    // The share lock is refused while a stream is open.
    EXPECT_FALSE(file.LockAgainstWriters());
    ASSERT_TRUE(file.Close());
    // Once closed, the same object may take the lock.
    EXPECT_TRUE(file.LockAgainstWriters());
}

TEST_F(RecordStreamTest, OpenStartsAtLevelZero) {
    TipoFileKovrel file(W(Path("lvl.bin")));
    // A level set before Open is not kept: Open puts it back to 0.
    file.SetCurrentLevel(4);
    ASSERT_TRUE(file.Open(TipoFile::kWriteUpdate, false));
    EXPECT_EQ(file.GetCurrentLevel(), 0);
}

// ---- File operations of the document file

TEST_F(RecordStreamTest, BackupMovesTheFileAndReplacesAnOldBackup) {
    const std::string path = Path("doc.qv2");
    WriteAll(path, Bytes{1});
    WriteAll(path + ".bak", Bytes{9, 9});
    // The old backup holding 9 9 is replaced, and the document is moved, not copied, so no file is
    // left under its own name.
    EXPECT_TRUE(MakeBackupFile(W(path)));
    EXPECT_FALSE(FileExists(W(path)));
    EXPECT_EQ(ReadAll(path + ".bak"), Bytes{1});
    // Nothing to keep.
    EXPECT_TRUE(MakeBackupFile(W(Path("missing.qv2"))));
    EXPECT_FALSE(FileExists(W(Path("missing.qv2.bak"))));
}

TEST_F(RecordStreamTest, BackupOfALockedOrReadOnlyFileIsRefused) {
    const std::string path = Path("locked.qv2");
    WriteAll(path, Bytes{1});
    {
        TipoFile holder(W(path));
        // The holder keeps the lock until it leaves this block, so the backup is tried while
        // another handle locks out writers.
        ASSERT_TRUE(holder.LockAgainstWriters());
        EXPECT_FALSE(MakeBackupFile(W(path)));
    }
    // Root is not stopped by file mode bits, so the read-only case is only tried for other users.
    if (geteuid() != 0) {
        chmod(path.c_str(), 0444);
        EXPECT_FALSE(MakeBackupFile(W(path)));
    }
    // Neither refusal moved the document away.
    EXPECT_TRUE(FileExists(W(path)));
}

TEST_F(RecordStreamTest, BackupNameOfALongPathIsCut) {
    const CStringW shortPath = W("/data/x.qv2");
    EXPECT_EQ(GetBackupFileName(shortPath), W("/data/x.qv2.bak"));
    // 252 units + ".bak" = 256: still whole.
    const std::string p252 = "/" + std::string(251, 'a');
    EXPECT_EQ(GetBackupFileName(W(p252)), W(p252 + ".bak"));
    const std::string p255 = "/" + std::string(254, 'b');
    // 255 units plus ".bak" would be 259: the name is cut to its first 250 units and marked with
    // "~" before ".bak", 255 in all.
    EXPECT_EQ(GetBackupFileName(W(p255)), W(p255.substr(0, 250) + "~.bak"));
}

TEST_F(RecordStreamTest, PathHelpers) {
    CStringW out;
    // The extension comes from the last path part only, dot included, so the ".c" of folder b.c is
    // not taken.
    EXPECT_EQ(GetPathExtension(out, W("/a/b.c/name.qv2")), W(".qv2"));
    EXPECT_EQ(GetPathExtension(out, W("/a/b.c/name")), W(""));
    EXPECT_EQ(GetPathExtension(out, CStringW()), W(""));
    EXPECT_EQ(GetPathFileName(out, W("/a/b.c/name.qv2"), false), W("name.qv2"));
    EXPECT_EQ(GetPathFileName(out, W("/a/b.c/name.qv2"), true), W("name"));
    EXPECT_EQ(GetPathFileName(out, CStringW(), false), W(""));
    CStringW path = W("/a/b.c/name.qv2");
    // ReplaceExtension swaps an existing extension or adds one when there is none; an empty path
    // is refused.
    EXPECT_TRUE(ReplaceExtension(path, W("bak")));
    EXPECT_EQ(path, W("/a/b.c/name.bak"));
    path = W("/a/b.c/name");
    EXPECT_TRUE(ReplaceExtension(path, W("bak")));
    EXPECT_EQ(path, W("/a/b.c/name.bak"));
    path = CStringW();
    EXPECT_FALSE(ReplaceExtension(path, W("bak")));
}

TEST_F(RecordStreamTest, CreateFolderPathMakesEveryMissingFolder) {
    const std::string deep = Path("one/two/three");
    EXPECT_TRUE(CreateFolderPath(W(deep)));
    EXPECT_TRUE(FileExists(W(deep)));
    // A folder that already exists, trailing slash included, counts as success.
    EXPECT_TRUE(CreateFolderPath(W(deep + "/")));
    EXPECT_FALSE(CreateFolderPath(CStringW()));
    WriteAll(Path("file"), Bytes{1});
    // A plain file standing where a folder is needed makes it fail.
    EXPECT_FALSE(CreateFolderPath(W(Path("file/sub"))));
}

TEST_F(RecordStreamTest, FileSizeTimeTextWriteAndDelete) {
    const std::string path = Path("t.txt");
    // true writes UTF-8, so the accented letter takes two bytes.
    EXPECT_TRUE(WriteTextFile(W(path), W("h\xC3\xA9llo"), true));
    EXPECT_EQ(ReadAll(path), (Bytes{'h', 0xC3, 0xA9, 'l', 'l', 'o'}));
    // false writes one byte per character, the accented letter becoming 0xE9, so the file shrinks
    // to 2 bytes.
    EXPECT_TRUE(WriteTextFile(W(path), W("h\xC3\xA9"), false));
    EXPECT_EQ(ReadAll(path), (Bytes{'h', 0xE9}));
    EXPECT_EQ(GetFileSize(W(path)), 2);
    // A missing file reports size 0 rather than an error.
    EXPECT_EQ(GetFileSize(W(Path("none"))), 0);
    // WriteTextFile does not create missing folders.
    EXPECT_FALSE(WriteTextFile(W(Path("no/such/folder.txt")), W("x"), true));

    struct tm local = {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 13;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // tm_isdst -1 lets mktime decide whether daylight saving applies, so the stamp is the local
    // time given whatever the season.
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    struct utimbuf times = {when, when};
    // Sets both access and modification time, so the text read back does not depend on when the
    // test ran.
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    CStringW text;
    // The text is the local modification time as year, month, day, hour, minute and second digits
    // with no separators.
    EXPECT_EQ(GetFileTimeText(text, W(path)), W("20261213090507"));
    EXPECT_EQ(GetFileTimeText(text, W(Path("none"))), W(""));

    EXPECT_TRUE(DeleteFileIfExists(W(path)));
    EXPECT_FALSE(FileExists(W(path)));
    // Deleting a file that is already gone still succeeds.
    EXPECT_TRUE(DeleteFileIfExists(W(path)));
}

} // namespace
