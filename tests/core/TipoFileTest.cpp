/*
 * Exercises TipoFile, a file wrapper opened by mode number that reads, writes, seeks and takes
 * share locks, against real files in a private temporary folder made for each test. Most tests
 * build a TipoFile from a path converted with Utf8ToText, drive it through Open, the Read and
 * Write families, Seek and the lock calls, and then compare results with the bytes on disk read
 * through std::fstream and std::filesystem. GetLastError is expected to stay 0 on plain refusals
 * and at end of file, and to carry the errno value when the system fails a call. Lock tests put
 * several TipoFile objects, FileSystem::OpenShareLock and a forked child on one path to check who
 * may write or lock while another holds it.
 */
#include "core/TipoFile.h"
#include "core/FileUtils.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder from mkdtemp, so no test sees another's files, and TearDown
// removes it even after a failed assertion.
class TipoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv-tipofile-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX inside tmpl's own buffer, so dir_ takes the string
        // only after the call has succeeded.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights on the folder are added back before deleting it, and the error_code
        // overloads keep a failing cleanup from throwing out of TearDown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
    // TextPath gives the CStringW form that TipoFile takes, while PathOf gives the narrow form for
    // the std and POSIX calls.
    CStringW TextPath(const std::string& name) const { return Utf8ToText(PathOf(name)); }

    // Binary and trunc leave exactly the given bytes, zero bytes included, with no line-end
    // translation. A failing ASSERT here returns only from this helper, not from the test.
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream f(PathOf(name), std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        ASSERT_TRUE(f.good());
    }
    // A missing file gives an empty string, because the failed stream yields an empty range.
    std::string FileContent(const std::string& name) const {
        std::ifstream f(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::string dir_;
};

// Uses GetLength rather than the terminator, so embedded zero bytes survive, and a null data
// pointer counts as empty.
std::string Bytes(const CStringA& text) {
    return std::string(text.GetData() ? text.GetData() : "", text.GetLength());
}

// Counts units by GetLength, so a zero unit inside the text is kept.
std::u16string Units(const CStringW& text) {
    return text.GetData() ? std::u16string(text.GetData(), text.GetLength()) : std::u16string();
}

// Each mode on a file holding "abc": the mode text, whether a missing file is
// created, what a write of "X" after Seek(0) leaves, and whether a second open
// in the same mode reads the first byte (not after "w" emptied the file).
struct ModeCase {
    int mode;
    bool text;
    // The text GetOpenMode must report; its last letter follows the text flag, e.g. mode 2 with
    // text true gives "at".
    const char16_t* modeText;
    bool createsMissing;
    // Modes 2 and 5 append even after Seek(0), giving "abcX"; mode 3 overwrites in place, giving
    // "Xbc".
    const char* afterWrite;
    bool readsFirstByte;
};

const ModeCase kModeCases[] = {
    {0, false, u"rb", false, "abc", true}, {1, false, u"wb", true, "X", false},
    {2, true, u"at", true, "abcX", false}, {3, false, u"r+b", false, "Xbc", true},
    {4, true, u"w+t", true, "X", false},   {5, false, u"a+b", true, "abcX", true},
};

TEST_F(TipoFileTest, EveryOpenModeBehavesAsItsStreamMode) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        WriteFile("f", "abc");
        {
            TipoFile file(TextPath("f"));
            ASSERT_TRUE(file.Open(c.mode, c.text));
            EXPECT_EQ(Units(file.GetOpenMode()), c.modeText);
            ASSERT_TRUE(file.Seek(0));
            const bool wrote = file.WriteBytes("X", 1, 1);
            // Only mode 0 refuses the write, and it must leave a nonzero error number behind.
            EXPECT_EQ(wrote, c.mode != 0);
            if (!wrote) {
                EXPECT_NE(file.GetLastError(), 0);
            }
            EXPECT_TRUE(file.Close());
        }
        EXPECT_EQ(FileContent("f"), c.afterWrite);
        {
            TipoFile file(TextPath("f"));
            ASSERT_TRUE(file.Open(c.mode, c.text));
            ASSERT_TRUE(file.Seek(0));
            CStringA first;
            // No byte comes back in modes 1, 2 and 4: the "w" modes empty the file again on
            // opening, and "wb" and "at" are not opened for reading.
            EXPECT_EQ(file.ReadBytes(first, 1), c.readsFirstByte);
            if (c.readsFirstByte) {
                EXPECT_EQ(Bytes(first), std::string(c.afterWrite, 1));
            }
        }
        // Removing the file first makes every mode start from an absent path; afterwards the file
        // must exist exactly when the mode creates it.
        fs::remove(PathOf("missing"));
        TipoFile missing(TextPath("missing"));
        EXPECT_EQ(missing.Open(c.mode, c.text), c.createsMissing);
        if (!c.createsMissing) {
            EXPECT_EQ(missing.GetLastError(), ENOENT);
        }
        // Close runs even after a failed Open, and the test relies on that being harmless.
        missing.Close();
        EXPECT_EQ(fs::exists(PathOf("missing")), c.createsMissing);
    }
}

TEST_F(TipoFileTest, UnknownModeEmptyPathAndFoldersAreRefused) {
    WriteFile("f", "abc");
    TipoFile file(TextPath("f"));
    EXPECT_FALSE(file.Open(6, false));
    // A refused mode still records a mode text built from the text flag alone.
    EXPECT_EQ(Units(file.GetOpenMode()), u"b");
    EXPECT_EQ(file.GetLastError(), EINVAL);
    // An index below the range is refused in the same way as one above it.
    EXPECT_FALSE(file.Open(-1, true));
    EXPECT_EQ(Units(file.GetOpenMode()), u"t");
    EXPECT_FALSE(file.IsOpen());

    TipoFile noPath{CStringW()};
    EXPECT_FALSE(noPath.Open(0, false));
    EXPECT_EQ(noPath.GetLastError(), 0); // refused before the file system was asked

    TipoFile folder(Utf8ToText(dir_));
    EXPECT_FALSE(folder.Open(0, false));
    // A folder cannot be opened for reading, and the truncating mode 4 must fail as well without
    // disturbing the folder.
    EXPECT_EQ(folder.GetLastError(), EISDIR);
    EXPECT_FALSE(folder.Open(4, false));
    EXPECT_TRUE(fs::is_directory(dir_));

    TipoFile vanished(TextPath("gone"));
    EXPECT_FALSE(vanished.Open(0, false));
    EXPECT_EQ(vanished.GetLastError(), ENOENT);
}

TEST_F(TipoFileTest, SetPathOnlyWhileClosed) {
    WriteFile("a", "A");
    WriteFile("b", "B");
    TipoFile file(TextPath("a"));
    ASSERT_TRUE(file.Open(0, false));
    EXPECT_FALSE(file.SetPath(TextPath("b")));
    EXPECT_EQ(Units(file.GetPath()), Units(TextPath("a")));
    EXPECT_TRUE(file.Close());
    // Closing twice is expected to succeed both times.
    EXPECT_TRUE(file.Close()); // nothing open: still true
    EXPECT_TRUE(file.SetPath(TextPath("b")));
    ASSERT_TRUE(file.Open(0, false));
    CStringA out;
    ASSERT_TRUE(file.ReadBytes(out, 1));
    EXPECT_EQ(Bytes(out), "B");
}

TEST_F(TipoFileTest, ReadsReturnExactBytesAndUnits) {
    // Fourteen bytes that five different read calls consume in order; each result is compared with
    // its own slice of this string.
    WriteFile("f", std::string("\x00\xFF\x61\x62\x41\x00\x00\x00\xAC\x20\x78\x79\x7A\x7F", 14));
    TipoFile file(TextPath("f"));
    ASSERT_TRUE(file.Open(0, false));
    CStringA bytes;
    ASSERT_TRUE(file.ReadBytes(bytes, 4));
    EXPECT_EQ(Bytes(bytes), std::string("\x00\xFF\x61\x62", 4)); // the zero byte is kept
    CStringW units;
    ASSERT_TRUE(file.ReadUnits(units, 3));
    EXPECT_EQ(Units(units), std::u16string(u"A\0\u20AC", 3)); // little-endian, zero unit kept
    char raw[2];
    ASSERT_TRUE(file.ReadRaw(raw, 2, 1));
    EXPECT_EQ(std::string(raw, 2), "xy");
    uint8_t byte = 0;
    ASSERT_TRUE(file.ReadByte(byte));
    EXPECT_EQ(byte, 'z');
    // 4 bytes, then 3 units of 2 bytes, then 2, then 1, give position 4 + 6 + 2 + 1 = 13.
    EXPECT_EQ(file.GetPosition(), 13);
    char into[4] = {'?', '?', '?', '?'};
    ASSERT_TRUE(file.ReadInto(into, 1));
    // into[1] held '?', so this check passing shows ReadInto wrote a terminator after the single
    // byte.
    EXPECT_STREQ(into, "\x7F");
    EXPECT_FALSE(file.IsEof());
    // IsEof stays false after the last byte is consumed and turns true only once a read fails at
    // the end; the failed read also zeroes byte.
    EXPECT_FALSE(file.ReadByte(byte));
    EXPECT_EQ(byte, 0);
    EXPECT_TRUE(file.IsEof());
    EXPECT_EQ(file.GetLastError(), 0); // the end of the file is no error

    // Count 0 reads nothing and succeeds; a negative count is refused.
    EXPECT_TRUE(file.ReadBytes(bytes, 0));
    EXPECT_FALSE(bytes.HasText());
    EXPECT_TRUE(file.ReadInto(into, 0));
    // Even a zero count writes the terminator at into[0].
    EXPECT_EQ(into[0], 0);
    EXPECT_FALSE(file.ReadBytes(bytes, -1));
    EXPECT_EQ(file.GetLastError(), EINVAL);
    // A null buffer and a zero element size are both refused.
    EXPECT_FALSE(file.ReadRaw(nullptr, 1, 1));
    EXPECT_FALSE(file.ReadRaw(raw, 0, 1));
}

TEST_F(TipoFileTest, AReadCutShortByTheEndOfTheFileFails) {
    WriteFile("f", "abcde");
    TipoFile file(TextPath("f"));
    ASSERT_TRUE(file.Open(0, false));
    struct Step {
        const char* what;
        bool (*read)(TipoFile&);
    };
    // Capture-less lambdas convert to plain function pointers, so every reader runs in turn on the
    // same open 5-byte file after Seek(0).
    const Step steps[] = {
        {"ReadBytes",
         [](TipoFile& f) {
             // The "stale" pre-fill shows that a short read clears the output rather than keeping
             // old or partial text.
             CStringA out("stale");
             const bool ok = f.ReadBytes(out, 6);
             EXPECT_FALSE(out.HasText());
             return ok;
         }},
        {"ReadUnits",
         [](TipoFile& f) {
             CStringW out(u"stale");
             const bool ok = f.ReadUnits(out, 3); // 6 bytes, the file has 5
             EXPECT_FALSE(out.HasText());
             return ok;
         }},
        {"ReadRaw",
         [](TipoFile& f) {
             char raw[6];
             // 2 × 3 = 6 bytes are asked for, one more than the file holds.
             return f.ReadRaw(raw, 2, 3);
         }},
        {"ReadInto",
         [](TipoFile& f) {
             char into[7];
             const bool ok = f.ReadInto(into, 6);
             EXPECT_STREQ(into, "abcde"); // what was read stays terminated
             return ok;
         }},
        {"ReadUnit",
         [](TipoFile& f) {
             // Starting at 1 shows that the short read writes 0 into the unit.
             char16_t unit = 1;
             EXPECT_TRUE(f.Seek(4));
             const bool ok = f.ReadUnit(unit); // one byte left: half a unit
             EXPECT_EQ(unit, 0);
             return ok;
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(file.Seek(0));
        EXPECT_FALSE(s.read(file));
        // A read cut short by the end of the file is not an I/O error, so the error number stays
        // 0.
        EXPECT_EQ(file.GetLastError(), 0);
    }
    // A whole read right after a failed one works: the stream is still usable.
    ASSERT_TRUE(file.Seek(1));
    CStringA out;
    ASSERT_TRUE(file.ReadBytes(out, 4));
    EXPECT_EQ(Bytes(out), "bcde");
}

// INT_MAX far exceeds the 3-byte file, and the position of 0 afterwards shows the refusal came
// before any byte was consumed.
TEST_F(TipoFileTest, HugeCountOnSmallFileIsRefusedBeforeReading) {
    WriteFile("f", "abc");
    TipoFile file(TextPath("f"));
    ASSERT_TRUE(file.Open(0, false));
    CStringA bytes;
    EXPECT_FALSE(file.ReadBytes(bytes, INT_MAX));
    CStringW units;
    EXPECT_FALSE(file.ReadUnits(units, INT_MAX));
    // Refused up front: nothing was consumed, the next record still reads.
    EXPECT_EQ(file.GetPosition(), 0);
    ASSERT_TRUE(file.ReadBytes(bytes, 3));
    EXPECT_EQ(Bytes(bytes), "abc");
}

TEST_F(TipoFileTest, AnUnreadableFileFailsWithTheErrorNumber) {
    // Reading a process's own memory at address 0 is an I/O error.
    TipoFile file(u"/proc/self/mem");
    // Opening succeeds here; only the reads must fail.
    ASSERT_TRUE(file.Open(0, false));
    CStringA out;
    EXPECT_FALSE(file.ReadBytes(out, 16));
    EXPECT_EQ(file.GetLastError(), EIO);
    uint8_t byte = 1;
    EXPECT_FALSE(file.ReadByte(byte));
    EXPECT_EQ(file.GetLastError(), EIO);
}

TEST_F(TipoFileTest, WritesProduceExactBytes) {
    TipoFile file(TextPath("out"));
    ASSERT_TRUE(file.Open(4, false));
    // Each of the three units becomes two bytes in the expected content, six bytes in all.
    EXPECT_TRUE(file.WriteUnits(CStringW(u"A\u00E9\u20AC")));
    EXPECT_TRUE(file.WriteUnits(CStringW()));                   // empty: nothing, true
    EXPECT_TRUE(file.WriteNarrowText(CStringA("\xE9"), true));  // ANSI e-acute as UTF-8
    EXPECT_TRUE(file.WriteNarrowText(CStringA("\xE9"), false)); // unchanged
    EXPECT_TRUE(file.WriteLineEnd());
    EXPECT_TRUE(file.WriteRecordHeader({1, 2, 3, 0, 5, 6, 7, 8, 0, 0}));
    // Element size 2 with count 2 writes four bytes, the leading zero byte included.
    EXPECT_TRUE(file.WriteBytes("\x00\x01\x02\x03", 2, 2));
    // A zero count is refused on write, unlike ReadBytes and ReadInto, where a zero count
    // succeeds.
    EXPECT_FALSE(file.WriteBytes("x", 1, 0));
    EXPECT_FALSE(file.WriteBytes(nullptr, 1, 1));
    EXPECT_TRUE(file.Close());
    // 25 = 6 units' bytes + 2 + 1 + 2 line-end bytes + 10 header bytes + 4.
    EXPECT_EQ(FileContent("out"), std::string("A\0\xE9\0\xAC\x20"
                                              "\xC3\xA9"
                                              "\xE9"
                                              "\r\n"
                                              "\x01\x02\x03\x00\x05\x06\x07\x08\x00\x00"
                                              "\x00\x01\x02\x03",
                                              25));
}

TEST_F(TipoFileTest, WithoutAStreamNothingReadsOrWrites) {
    // Never opened, so every call below meets a TipoFile with no stream.
    TipoFile file(TextPath("never"));
    CStringA bytes("x");
    CStringW units(u"x");
    uint8_t byte = 7;
    char16_t unit = 7;
    char into[2] = {'x', 'x'};
    EXPECT_FALSE(file.ReadBytes(bytes, 1));
    EXPECT_FALSE(bytes.HasText());
    EXPECT_FALSE(file.ReadUnits(units, 1));
    EXPECT_FALSE(file.ReadByte(byte));
    EXPECT_EQ(byte, 0);
    EXPECT_FALSE(file.ReadUnit(unit));
    EXPECT_EQ(unit, 0);
    EXPECT_FALSE(file.ReadInto(into, 1));
    EXPECT_EQ(into[0], 0);
    EXPECT_FALSE(file.WriteBytes("x", 1, 1));
    EXPECT_FALSE(file.WriteUnits(CStringW(u"x")));
    EXPECT_FALSE(file.WriteNarrowText(CStringA("x"), false));
    EXPECT_FALSE(file.WriteLineEnd());
    // -1 marks "no stream" as a position.
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_FALSE(file.Seek(0));
    EXPECT_FALSE(file.SeekEnd());
    EXPECT_EQ(file.GetLastError(), 0); // refusals leave the error alone...
    EXPECT_FALSE(file.IsEof());
    EXPECT_EQ(file.GetLastError(), 1); // ...except IsEof
    // None of the refused calls may create the file.
    EXPECT_FALSE(fs::exists(PathOf("never")));
}

TEST_F(TipoFileTest, PositionsAndSizesAreSixtyFourBit) {
    constexpr int64_t kSize = 5LL << 30; // 5 GiB, sparse: takes no disk space
    { std::ofstream(PathOf("big")).put('\0'); }
    ASSERT_EQ(truncate(PathOf("big").c_str(), off_t(kSize)), 0);
    FileSystem::FileInfo info;
    ASSERT_TRUE(FileSystem::GetFileInfo(PathOf("big"), info));
    EXPECT_EQ(info.size, kSize);
    EXPECT_TRUE(info.isRegular);

    TipoFile file(TextPath("big"));
    // Mode 3 reads and updates, so one stream both writes the byte and reads it back.
    ASSERT_TRUE(file.Open(3, false));
    EXPECT_EQ(file.GetOpenFileSize(), kSize);
    ASSERT_TRUE(file.SeekEnd());
    EXPECT_EQ(file.GetPosition(), kSize);
    // kSize - 2 lies beyond the 32-bit offset range, so this seek and the write after it need
    // 64-bit positions.
    ASSERT_TRUE(file.Seek(kSize - 2));
    ASSERT_TRUE(file.WriteBytes("Z", 1, 1));
    ASSERT_TRUE(file.Seek(kSize - 2));
    uint8_t byte = 0;
    ASSERT_TRUE(file.ReadByte(byte));
    EXPECT_EQ(byte, 'Z');
    EXPECT_EQ(file.GetPosition(), kSize - 1);
    // Seeking to a negative position is refused.
    EXPECT_FALSE(file.Seek(-1));
}

TEST_F(TipoFileTest, ShareLockDeniesWritersButNotReaders) {
    WriteFile("doc", "content");
    TipoFile holder(TextPath("doc"));
    ASSERT_TRUE(holder.LockAgainstWriters());
    EXPECT_TRUE(holder.HasShareLock());
    EXPECT_TRUE(IsFileReadOnlyOrLocked(TextPath("doc")));

    TipoFile other(TextPath("doc"));
    // Every mode that writes fails with EAGAIN while holder denies writers, yet mode 0 still opens
    // and reads below.
    for (int mode : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(other.Open(mode, false));
        EXPECT_EQ(other.GetLastError(), EAGAIN);
    }
    EXPECT_EQ(FileContent("doc"), "content"); // the refused "w" did not empty it
    ASSERT_TRUE(other.Open(0, false));
    CStringA out;
    ASSERT_TRUE(other.ReadBytes(out, 7));
    EXPECT_EQ(Bytes(out), "content");
    other.Close();

    // A second holder that also only reads is welcome.
    TipoFile reader(TextPath("doc"));
    // A second lock against writers coexists with the first, since both only read.
    EXPECT_TRUE(reader.LockAgainstWriters());
    reader.ReleaseShareLock();

    EXPECT_TRUE(holder.ReleaseShareLock());
    EXPECT_FALSE(holder.HasShareLock());
    EXPECT_FALSE(IsFileReadOnlyOrLocked(TextPath("doc")));

    // A file open for writing cannot be locked, and counts as locked.
    ASSERT_TRUE(other.Open(3, false));
    // Another handle open for writing blocks the lock, and IsFileReadOnlyOrLocked counts that as
    // locked.
    EXPECT_FALSE(holder.LockAgainstWriters());
    EXPECT_TRUE(IsFileReadOnlyOrLocked(TextPath("doc")));
    other.Close();
    EXPECT_TRUE(holder.LockAgainstWriters());
}

// The lock a document keeps: taken only when nobody else holds the file, and
// exchanged for the writers' lock and back without letting go of the file.
TEST_F(TipoFileTest, DocumentShareLockIsTakenAloneAndExchangedInPlace) {
    WriteFile("doc", "content");
    const std::string path = PathOf("doc");
    FileSystem::FileInfo info;
    {
        // Refused while another handle denies writers or writes, and for a
        // file we may not write.
        TipoFile reader(TextPath("doc"));
        ASSERT_TRUE(reader.LockAgainstWriters());
        // OpenShareLock returns -1 and sets errno to EAGAIN while another handle denies writers.
        EXPECT_EQ(FileSystem::OpenShareLock(path, info), -1);
        EXPECT_EQ(errno, EAGAIN);
        reader.ReleaseShareLock();
        TipoFile writer(TextPath("doc"));
        ASSERT_TRUE(writer.Open(TipoFile::kReadUpdate, false));
        EXPECT_EQ(FileSystem::OpenShareLock(path, info), -1);
        writer.Close();
        WriteFile("ro", "x");
        ASSERT_EQ(chmod(PathOf("ro").c_str(), 0444), 0);
        // A read-only file and an absent path are refused as well.
        EXPECT_EQ(FileSystem::OpenShareLock(PathOf("ro"), info), -1);
        EXPECT_EQ(FileSystem::OpenShareLock(PathOf("missing"), info), -1);
    }

    TipoFile holder(TextPath("doc"));
    const int handle = FileSystem::OpenShareLock(path, info);
    ASSERT_GE(handle, 0);
    // holder takes over the handle through AdoptShareLock; the test never closes it itself.
    holder.AdoptShareLock(handle);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // OpenShareLock fills info from the file it opened: the same inode as a fresh stat, and 7
    // bytes for "content".
    EXPECT_EQ(info.inode, uint64_t(st.st_ino));
    EXPECT_EQ(info.size, 7);
    EXPECT_TRUE(IsFileReadOnlyOrLocked(TextPath("doc")));
    EXPECT_EQ(FileSystem::OpenShareLock(path, info), -1); // a second opener

    // A reader that also denies writers makes the exchange fail, and the
    // holder's own lock stays as it was.
    TipoFile reader(TextPath("doc"));
    ASSERT_TRUE(reader.LockAgainstWriters());
    EXPECT_FALSE(holder.ExchangeShareLock(true));
    reader.ReleaseShareLock();
    EXPECT_TRUE(IsFileReadOnlyOrLocked(TextPath("doc")));
    TipoFile writer(TextPath("doc"));
    // Even before the exchange, the document lock keeps a writer out.
    EXPECT_FALSE(writer.Open(TipoFile::kReadUpdate, false));

    // Exchanged: nobody else may even deny writers; back again: readers may.
    ASSERT_TRUE(holder.ExchangeShareLock(true));
    // With the exchange to true, a read-only lock against writers is refused; after the exchange
    // back to false it is allowed again.
    EXPECT_FALSE(reader.LockAgainstWriters());
    ASSERT_TRUE(holder.ExchangeShareLock(false));
    EXPECT_TRUE(reader.LockAgainstWriters());
    reader.ReleaseShareLock();
    EXPECT_EQ(FileContent("doc"), "content");

    // A read-only handle cannot hold the writers' lock and never claims to.
    holder.ReleaseShareLock();
    // With no lock held, the exchange fails.
    EXPECT_FALSE(holder.ExchangeShareLock(true));
    ASSERT_TRUE(holder.LockAgainstWriters());
    // The handle from LockAgainstWriters is read-only, so it cannot be exchanged, and reader can
    // still lock, which shows holder's lock was not widened.
    EXPECT_FALSE(holder.ExchangeShareLock(true));
    EXPECT_TRUE(reader.LockAgainstWriters());
}

TEST_F(TipoFileTest, OwnLockIsReleasedByOpenAndRefusedWhileOpen) {
    WriteFile("doc", "x");
    TipoFile file(TextPath("doc"));
    ASSERT_TRUE(file.LockAgainstWriters());
    ASSERT_TRUE(file.Open(4, false)); // its own lock goes first
    EXPECT_FALSE(file.HasShareLock());
    EXPECT_FALSE(file.LockAgainstWriters()); // not while a stream is open
    file.Close();
    EXPECT_TRUE(file.LockAgainstWriters());

    TipoFile missing(TextPath("missing"));
    // Locking a path that does not exist fails and leaves no lock recorded.
    EXPECT_FALSE(missing.LockAgainstWriters());
    EXPECT_FALSE(missing.HasShareLock());
}

TEST_F(TipoFileTest, LockHeldByAnotherProcessIsSeen) {
    WriteFile("doc", "x");
    // The child reports its lock result on ready and waits on release, so its lock is held for
    // exactly as long as the parent runs its checks.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        TipoFile file(TextPath("doc"));
        const char ok = file.LockAgainstWriters() ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(release[0], &c, 1);
        // _exit ends the child at once, so it does not go on to run the rest of this test and
        // later tests as a second process.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    EXPECT_TRUE(IsFileReadOnlyOrLocked(TextPath("doc")));
    TipoFile writer(TextPath("doc"));
    EXPECT_FALSE(writer.Open(3, false));
    EXPECT_FALSE(writer.Open(1, false));
    // The refused mode 1 open must not have truncated the file.
    EXPECT_EQ(FileContent("doc"), "x");

    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(IsFileReadOnlyOrLocked(TextPath("doc"))); // the lock ended with the process
    EXPECT_TRUE(writer.Open(3, false));
    // Closes the parent's four pipe ends; the child's copies closed when it exited.
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

TEST_F(TipoFileTest, ReadOnlyFilesAndMissingPaths) {
    WriteFile("ro", "x");
    ASSERT_EQ(chmod(PathOf("ro").c_str(), 0444), 0);
    // A mode-0444 file counts as read-only.
    EXPECT_TRUE(IsFileReadOnlyOrLocked(TextPath("ro")));
    EXPECT_FALSE(IsFileReadOnlyOrLocked(TextPath("missing")));
    // An empty path and a missing file are both reported as neither read-only nor locked.
    EXPECT_FALSE(IsFileReadOnlyOrLocked(CStringW()));
    WriteFile("rw", "x");
    EXPECT_FALSE(IsFileReadOnlyOrLocked(TextPath("rw")));
}

} // namespace
