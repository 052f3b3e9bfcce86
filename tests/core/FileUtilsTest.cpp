/*
 * Exercises the file helpers against real files in a fresh temporary folder for each test. The
 * helpers cover reading whole files as bytes or decoded text, classifying paths, matching wildcard
 * patterns, listing into a ContCampo bag, renaming, removing and creating, resolving and
 * shortening paths, and making temporary file names. SetUp makes the folder with mkdtemp and
 * TearDown removes it, and PathOf, TextPath and WriteFile build every path inside it. Results are
 * compared as UTF-16 units or raw bytes through Units and Bytes, so embedded zeros count and an
 * absent buffer equals empty.
 */
#include "core/FileUtils.h"
#include "core/ContCampo.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Copies exactly GetLength units rather than stopping at a zero unit, so a stray zero in a result
// shows up as a mismatch; a null data pointer yields an empty string.
std::u16string Units(const CStringWBase& text) {
    return text.GetData() ? std::u16string(text.GetData(), text.GetLength()) : std::u16string();
}

// Builds the string from the reported length, so zero bytes inside the data are kept, which the
// ReadFileBytes check relies on.
std::string Bytes(const CStringA& text) {
    return std::string(text.GetData() ? text.GetData() : "", text.GetLength());
}

class FileUtilsTest : public ::testing::Test {
protected:
    // mkdtemp replaces the trailing X's in place, which is why the template is a mutable
    // std::string passed through data(); on failure the ASSERT leaves SetUp before dir_ is set.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv-fileutils-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
    // The functions under test take the program's UTF-16 text, so paths are built as UTF-8 and
    // converted once here.
    CStringW TextPath(const std::string& name) const { return Utf8ToText(PathOf(name)); }
    // Parent folders are created first so names such as sub/deeper/e.txt work; trunc lets a loop
    // rewrite the same file, and binary mode writes zero and CR bytes unchanged.
    void WriteFile(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(PathOf(name)).parent_path());
        std::ofstream f(PathOf(name), std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        ASSERT_TRUE(f.good());
    }

    // The bag's values in key order, with the temporary folder cut off.
    std::vector<std::string> Listed(const ContCampo& bag, int firstKey = 1) const {
        std::vector<std::string> out;
        for (int key = firstKey; key <= bag.MaxKey(); ++key) {
            CStringW value;
            bag.GetText(key, value);
            std::string path = TextToUtf8(value);
            // Only a leading dir_ is cut, so expectations read "/a.txt"; a path outside the folder
            // stays whole.
            if (path.compare(0, dir_.size(), dir_) == 0) path.erase(0, dir_.size());
            out.push_back(path);
        }
        return out;
    }

    // Absolute path of this test's folder, without a trailing slash.
    std::string dir_;
};

struct TextFileCase {
    const char* name;
    std::string bytes;
    // Used only when the file starts with no byte order mark.
    bool assumeUtf8;
    std::u16string expected;
};

// Each case rewrites t.txt and starts from non-empty output, so a pass also shows the text is
// replaced, not appended to. A mark overrides assumeUtf8. A lone last byte reads as if a zero byte
// followed it: little-endian 0x42 gives 'B', big-endian 0x42 gives U+4200. Zero units are dropped,
// and a file holding only a mark, or nothing, succeeds with empty text.
TEST_F(FileUtilsTest, ReadTextFileLetsTheByteOrderMarkDecide) {
    const TextFileCase cases[] = {
        {"utf16 big-endian", std::string("\xFE\xFF\x00\xE9", 4), false, u"\u00E9"},
        {"utf16 little-endian", std::string("\xFF\xFE\xE9\x00", 4), false, u"\u00E9"},
        {"utf16 little-endian, utf8 assumed", std::string("\xFF\xFE\xE9\x00", 4), true, u"\u00E9"},
        {"utf8 with mark", "\xEF\xBB\xBF\xC3\xA9", false, u"\u00E9"},
        {"utf8 without mark", "\xC3\xA9", true, u"\u00E9"},
        {"utf8 outside the BMP", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
        {"ansi without mark", "\xE9\x80", false, u"\u00E9\u20AC"},
        {"odd last byte, little-endian", std::string("\xFF\xFE\x41\x00\x42", 5), false, u"AB"},
        {"odd last byte, big-endian", std::string("\xFE\xFF\x00\x41\x42", 5), false, u"A\u4200"},
        {"zero units dropped", std::string("\xFF\xFE\x00\x00\x41\x00", 6), false, u"A"},
        {"mark only", "\xFE\xFF", false, u""},
        {"empty file", "", true, u""},
    };
    for (const TextFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("t.txt", c.bytes);
        CStringW out(u"previous");
        EXPECT_TRUE(ReadTextFile(TextPath("t.txt"), out, c.assumeUtf8));
        EXPECT_EQ(Units(out), c.expected);
    }
}

// Without a mark, a text beyond ASCII that is well-formed UTF-8 is UTF-8
// even when the ANSI code page was chosen; anything else reads as chosen.
TEST_F(FileUtilsTest, WellFormedUtf8IsReadAsUtf8WhateverWasChosen) {
    const struct {
        const char* name;
        std::string bytes;
        bool assumeUtf8;
        std::u16string expected;
        // What IsPlainTextBytes should say for the same bytes and choice: false only for the case
        // where UTF-8 was chosen and the bytes are not well-formed UTF-8.
        bool plainText;
    } cases[] = {
        {"utf8, ansi chosen", "M\xC3\xBCller GmbH;J\xC3\xA4ger AG", false, u"M\u00FCller GmbH;J\u00E4ger AG",
         true},
        {"utf8, utf8 chosen", "M\xC3\xBCller", true, u"M\u00FCller", true},
        {"utf8 outside the BMP, ansi chosen", "\xF0\x9F\x98\x80", false, u"\U0001F600", true},
        {"utf8 with mark, ansi chosen", "\xEF\xBB\xBFM\xC3\xBCller", false, u"M\u00FCller", true},
        {"latin-1, ansi chosen", "M\xFCller \x80", false, u"M\u00FCller \u20AC", true},
        {"latin-1, utf8 chosen", "M\xFCller", true, u"M\uFFFDller", false},
        {"utf8 and one latin-1 byte, ansi chosen", "\xC3\xBC\xFC", false, u"\u00C3\u00BC\u00FC", true},
        {"a sequence cut at the end, ansi chosen", "Caf\xC3", false, u"Caf\u00C3", true},
        {"an overlong form, ansi chosen", "\xC0\xAF", false, u"\u00C0\u00AF", true},
        {"ascii only, ansi chosen", "Muller", false, u"Muller", true},
    };
    // Trace of "\xC3\xBC\xFC" with ANSI chosen: the first two bytes form a UTF-8 sequence but the
    // last byte does not, so the whole text is not well-formed and every byte maps through ANSI,
    // giving three units; cut and overlong sequences fall back the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("t.txt", c.bytes);
        CStringW out;
        EXPECT_TRUE(ReadTextFile(TextPath("t.txt"), out, c.assumeUtf8));
        EXPECT_EQ(Units(out), c.expected);
        EXPECT_EQ(IsPlainTextBytes(c.bytes, c.assumeUtf8), c.plainText);
    }
}

// A successful read returns every byte; each failure must return false, leave errno naming the
// cause and empty the output, for ReadFileBytes and ReadTextFile alike.
TEST_F(FileUtilsTest, WholeFileReadersFailCleanly) {
    WriteFile("bin", std::string("a\0b\xFF\r\n", 6));
    CStringA bytes("old");
    ASSERT_TRUE(ReadFileBytes(TextPath("bin"), bytes));
    EXPECT_EQ(Bytes(bytes), std::string("a\0b\xFF\r\n", 6)); // every byte, zeros included

    struct Failing {
        const char* what;
        CStringW path;
        int error;
    };
    std::ofstream(PathOf("huge")).put('x');
    // One written byte is extended with truncate to 5LL << 30 = 5 × 1073741824 = 5368709120 bytes
    // without writing them; EFBIG is expected, so this size must lie above what a whole-file read
    // accepts.
    ASSERT_EQ(truncate(PathOf("huge").c_str(), off_t(5LL << 30)), 0); // sparse 5 GiB
    const Failing failing[] = {
        {"missing", TextPath("missing"), ENOENT},
        {"folder", Utf8ToText(dir_), EISDIR},
        {"device that never ends", CStringW(u"/dev/zero"), EINVAL},
        {"larger than a text", TextPath("huge"), EFBIG},
    };
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.what);
        CStringA b("old");
        // Cleared first so an errno left over from an earlier call cannot satisfy the check.
        errno = 0;
        EXPECT_FALSE(ReadFileBytes(f.path, b));
        EXPECT_EQ(errno, f.error);
        // Started as "old": a failed read must not leave earlier content behind.
        EXPECT_FALSE(b.HasText());
        CStringW t(u"old");
        EXPECT_FALSE(ReadTextFile(f.path, t, true));
        EXPECT_FALSE(t.HasText());
    }
}

// Only a regular file, empty or not, is kReadableFile; a FIFO, a device and a symlink to a device
// are all kUnreadable, so a link is judged by what it points to.
TEST_F(FileUtilsTest, ClassifyPathNamesOnlyRegularFilesReadable) {
    WriteFile("file.txt", "text");
    WriteFile("empty.txt", "");
    fs::create_directory(PathOf("folder"));
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", PathOf("link-to-device"));
    const std::pair<CStringW, PathKind> cases[] = {
        {TextPath("file.txt"), PathKind::kReadableFile},
        {TextPath("empty.txt"), PathKind::kReadableFile},
        {TextPath("missing"), PathKind::kMissing},
        {TextPath("folder"), PathKind::kFolder},
        // A pipe without a writer: answered at once, not waited on.
        {TextPath("pipe"), PathKind::kUnreadable},
        {CStringW(u"/dev/null"), PathKind::kUnreadable},
        {TextPath("link-to-device"), PathKind::kUnreadable},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(TextToUtf8(path));
        EXPECT_EQ(ClassifyPath(path), kind);
    }
}

struct PatternCase {
    const char16_t* name;
    const char16_t* pattern;
    bool matches;
};

// The rules expected here: "*.*" matches any name, dotted or not; "name.*" also matches the bare
// name; "*." matches only names without a dot; case matters; '?' takes one character, and a
// character outside the BMP, two UTF-16 units, still counts as one; an empty pattern matches
// nothing.
TEST(FilePatternTest, OldWildcardRules) {
    const PatternCase cases[] = {
        {u"sub", u"*.*", true},
        {u"a.txt", u"*.*", true},
        {u".hidden", u"*.*", true},
        {u"orv5000", u"orv5000.*", true},
        {u"orv5000.de", u"orv5000.*", true},
        {u"orv5000x", u"orv5000.*", false},
        {u"noext", u"*.", true},
        {u"a.txt", u"*.", false},
        {u"a.txt", u"*.txt", true},
        {u"a.TXT", u"*.txt", false},
        {u"txt", u"*.txt", false},
        {u"a.txt.bak", u"*.txt", false},
        {u"ab.cfg", u"??.cfg", true},
        {u"a.cfg", u"??.cfg", false},
        {u"\U0001F600.x", u"?.x", true},
        {u"abc", u"a*c", true},
        {u"abdc", u"a*c", true},
        {u"abcd", u"a*c", false},
        {u"anything", u"*", true},
        {u"a", u"", false},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.name)) + " / " + TextToUtf8(CStringW(c.pattern)));
        EXPECT_EQ(MatchesFilePattern(CStringW(c.name), CStringW(c.pattern)), c.matches);
    }
}

// Files are made out of name order, so the expected lists show sorting rather than creation order;
// the pattern filters files only, never which folders are entered.
TEST_F(FileUtilsTest, ListFilesInNameOrderAndDepthFirst) {
    for (const char* name : {"b.txt", "a.txt", "c.cfg", "noext", "sub/d.txt", "sub/deeper/e.txt",
                             "sub/deeper/skip.cfg", "z.dir/f.txt", "y.txt/inside.txt"})
        WriteFile(name, "x");

    ContCampo flat;
    EXPECT_TRUE(ListFiles(Utf8ToText(dir_), CStringW(u"*.txt"), flat, false));
    // Files only: the folder "y.txt" matches the pattern but is not listed.
    EXPECT_EQ(Listed(flat), (std::vector<std::string>{"/a.txt", "/b.txt"}));

    ContCampo withSlash;
    // A trailing slash on the folder gives the same paths, so no doubled separator appears in
    // results.
    ListFiles(Utf8ToText(dir_ + "/"), CStringW(u"*.txt"), withSlash, false);
    EXPECT_EQ(Listed(withSlash), Listed(flat));

    // Appended after what the bag holds; subfolders without a dot are entered.
    ContCampo deep;
    // Key 5 is filled before listing and results are read from key 6, so ListFiles appends after
    // the highest key and leaves existing entries alone.
    deep.SetText(5, CStringW(u"kept"));
    EXPECT_TRUE(ListFiles(Utf8ToText(dir_), CStringW(u"*.txt"), deep, true));
    // Depth-first order: within each folder its matching files come first in name order, then each
    // subfolder in name order with its whole subtree, so /sub/deeper/e.txt precedes /y.txt.
    EXPECT_EQ(Listed(deep, 6),
              (std::vector<std::string>{"/a.txt", "/b.txt", "/sub/d.txt", "/sub/deeper/e.txt",
                                        "/y.txt/inside.txt", "/z.dir/f.txt"}));
    CStringW kept;
    deep.GetText(5, kept);
    EXPECT_EQ(Units(kept), u"kept");

    ContCampo all;
    ListFiles(Utf8ToText(dir_), CStringW(u"*.*"), all, false);
    // "*.*" also lists the dotless "noext" but no folders, and without recursion nothing below the
    // top.
    EXPECT_EQ(Listed(all), (std::vector<std::string>{"/a.txt", "/b.txt", "/c.cfg", "/noext"}));

    ContCampo folders;
    EXPECT_TRUE(ListSubfolders(Utf8ToText(dir_), CStringW(u"*.*"), folders));
    // Only folders, in name order, and only one level: sub/deeper is not listed.
    EXPECT_EQ(Listed(folders), (std::vector<std::string>{"/sub", "/y.txt", "/z.dir"}));

    ContCampo none;
    // A missing folder is not an error: the call succeeds and adds nothing.
    EXPECT_TRUE(ListFiles(TextPath("missing"), CStringW(u"*.*"), none, true));
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(FileUtilsTest, RecursiveListingSurvivesALinkLoop) {
    WriteFile("top.txt", "x");
    WriteFile("sub/low.txt", "x");
    // sub/back points back at the top folder, so following it would revisit the tree without end;
    // the expected list holds each real file exactly once.
    fs::create_directory_symlink(dir_, PathOf("sub/back"));
    ContCampo out;
    EXPECT_TRUE(ListFiles(Utf8ToText(dir_), CStringW(u"*.txt"), out, true));
    EXPECT_EQ(Listed(out), (std::vector<std::string>{"/top.txt", "/sub/low.txt"}));
}

TEST_F(FileUtilsTest, ExistenceRemovalRenamingAndFolders) {
    WriteFile("a", "A");
    WriteFile("b", "B");
    EXPECT_TRUE(FileExists(TextPath("a")));
    EXPECT_TRUE(FileExists(Utf8ToText(dir_))); // folders exist too
    EXPECT_FALSE(FileExists(TextPath("missing")));
    EXPECT_FALSE(FileExists(CStringW()));

    EXPECT_FALSE(RenameFile(TextPath("a"), TextPath("b"))); // never over an existing file
    EXPECT_TRUE(FileExists(TextPath("a")));
    EXPECT_TRUE(RenameFile(TextPath("a"), TextPath("c")));
    EXPECT_FALSE(FileExists(TextPath("a")));
    EXPECT_TRUE(FileExists(TextPath("c")));
    // An empty source is refused rather than treated as a path.
    EXPECT_FALSE(RenameFile(CStringW(), TextPath("d")));

    // Removing a missing file, or an empty path, counts as success, since afterwards no such file
    // exists.
    EXPECT_TRUE(RemoveExistingFile(TextPath("missing")));
    EXPECT_TRUE(RemoveExistingFile(CStringW()));
    EXPECT_TRUE(RemoveExistingFile(TextPath("c")));
    EXPECT_FALSE(FileExists(TextPath("c")));

    EXPECT_TRUE(CreateFolder(TextPath("new")));
    EXPECT_FALSE(CreateFolder(TextPath("new")));
    // The parent x does not exist and is not created on the way.
    EXPECT_FALSE(CreateFolder(TextPath("x/y")));
    EXPECT_FALSE(CreateFolder(CStringW()));
    EXPECT_FALSE(RemoveExistingFile(TextPath("new"))); // a folder is not a file
    EXPECT_TRUE(fs::is_directory(PathOf("new")));

    // A path with a zero unit inside is refused, not cut at the zero.
    CStringW withZero = TextPath("b");
    withZero += char16_t(0);
    withZero += u'x';
    EXPECT_FALSE(FileExists(withZero));
    // Its result is not checked; what matters is that "b", the part before the zero, survives.
    RemoveExistingFile(withZero);
    EXPECT_TRUE(FileExists(TextPath("b")));
}

// ChangeFolder alters the process's working folder for any later test, so the folder read first is
// restored at the end.
TEST_F(FileUtilsTest, CurrentFolderAndFullPaths) {
    const CStringW before = GetCurrentFolder();
    ASSERT_TRUE(before.HasText());
    ASSERT_TRUE(ChangeFolder(Utf8ToText(dir_)));
    // Read back instead of reusing dir_, as the working folder reports the resolved path, which
    // can differ if the temporary path passes through a symbolic link.
    const std::string cwd = TextToUtf8(GetCurrentFolder());
    struct Case {
        std::string path;
        std::string expected;
    };
    // Relative paths resolve against the working folder; "." and ".." fold away, repeated slashes
    // collapse, a trailing slash stays, ".." above the root stops at "/", and an empty path stays
    // empty.
    const Case cases[] = {
        {"a/b/../c", cwd + "/a/c"},
        {".", cwd},
        {"/x/./y//z/", "/x/y/z/"},
        {"/..", "/"},
        {"/a/b/..", "/a"},
        {"/a/../../b", "/b"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CStringW out(u"old");
        // GetFullPath returns the text it wrote, so its result is compared directly; the "old"
        // start checks it is replaced.
        EXPECT_EQ(TextToUtf8(GetFullPath(out, Utf8ToText(c.path))), c.expected);
    }
    EXPECT_FALSE(ChangeFolder(TextPath("missing")));
    ASSERT_TRUE(ChangeFolder(before));
}

// The folder part is everything up to and including the last '/', so a path ending in '/' is its
// own folder and a bare name gives empty text.
TEST(PathTextTest, FolderPartKeepsItsSeparator) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/a/b/c.txt", u"/a/b/"}, {u"/a/b/", u"/a/b/"}, {u"c.txt", u""}, {u"/", u"/"},
        {u"rel/x", u"rel/"},       {u"", u""},
    };
    for (const auto& [path, folder] : cases) {
        CStringW out(u"old");
        EXPECT_EQ(Units(GetPathFolder(out, CStringW(path))), folder) << TextToUtf8(CStringW(path));
    }
}

// Zero or negative maxLength means no limit. A path under the documents folder shows relative to
// it, with or without a trailing slash on that folder, but only when the match ends at a
// separator, as Documents2 and /backup show. Too long, it becomes "/..." plus the tail: 1 + 3 +
// "2024/company.qv2" (16) = 20 units; a maxLength of 5 gives the same, as values under 10 are
// treated as 20.
TEST(PathTextTest, ShortenPathForDisplay) {
    struct Case {
        const char16_t* path;
        int maxLength;
        const char16_t* documents;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"/srv/data/accounting/2024/company.qv2", 20, u"", u"/...2024/company.qv2"},
        {u"/srv/data/accounting/2024/company.qv2", 5, u"", u"/...2024/company.qv2"},
        {u"/srv/data/accounting/2024/company.qv2", 0, u"", u"/srv/data/accounting/2024/company.qv2"},
        {u"/srv/data/accounting/2024/company.qv2", -3, u"", u"/srv/data/accounting/2024/company.qv2"},
        {u"/srv/a.qv2", 20, u"", u"/srv/a.qv2"},
        {u"/srv/a_very_long_file_name.qv2", 20, u"", u"/...ng_file_name.qv2"},
        {u"/home/u/Documents/acc/f.qv2", 0, u"/home/u/Documents", u"acc/f.qv2"},
        {u"/home/u/Documents/acc/f.qv2", 0, u"/home/u/Documents/", u"acc/f.qv2"},
        {u"/home/u/Documents/accounting/2024/f.qv2", 13, u"/home/u/Documents", u"...2024/f.qv2"},
        {u"/home/u/Documents2/f.qv2", 0, u"/home/u/Documents", u"/home/u/Documents2/f.qv2"},
        {u"/backup/home/u/Documents/f.qv2", 0, u"/home/u/Documents", u"/backup/home/u/Documents/f.qv2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.path)) + " " + std::to_string(c.maxLength));
        CStringW out;
        ShortenPathForDisplay(out, CStringW(c.path), c.maxLength, CStringW(c.documents));
        EXPECT_EQ(Units(out), c.expected);
        if (c.maxLength > 0) {
            // The bound is maxLength itself, or 20 for maxLength 1 to 9.
            EXPECT_LE(out.GetLength(), unsigned(c.maxLength < 10 ? 20 : c.maxLength));
        }
    }
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // Records whether the variable existed as well as its value, so the destructor can tell an
    // empty value from an absent one.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Held as a pointer, not copied, so the name passed in must outlive this object; string
    // literals do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST_F(FileUtilsTest, ShortenPathUsesTheUsersDocumentsFolder) {
    // No user-dirs file in the config folder: the documents folder is the home folder.
    ScopedEnv home("HOME", dir_ + "/home");
    ScopedEnv config("XDG_CONFIG_HOME", dir_ + "/config");
    CStringW out;
    // With no documents argument, the user's documents folder is looked up, which here is the home
    // folder set above.
    ShortenPathForDisplay(out, Utf8ToText(dir_ + "/home/acc/f.qv2"), 0);
    EXPECT_EQ(Units(out), u"acc/f.qv2");
    // Outside the documents folder the full path comes back unchanged, as no limit applies.
    ShortenPathForDisplay(out, Utf8ToText(dir_ + "/other/f.qv2"), 0);
    EXPECT_EQ(TextToUtf8(out), dir_ + "/other/f.qv2");
}

// Each name is folder + '/' + prefix + something + ".tmp", created as an empty file so a second
// call cannot return it; a trailing slash on the folder gives no doubled separator.
TEST_F(FileUtilsTest, TemporaryNamesAreNewEmptyFiles) {
    CStringW first, second;
    MakeTempFileName(first, Utf8ToText(dir_), CStringW(u"pre"));
    MakeTempFileName(second, Utf8ToText(dir_ + "/"), CStringW(u"pre"));
    const std::string a = TextToUtf8(first), b = TextToUtf8(second);
    EXPECT_EQ(a.rfind(dir_ + "/pre", 0), 0u) << a;
    EXPECT_EQ(b.rfind(dir_ + "/pre", 0), 0u) << b;
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::is_regular_file(a));
    EXPECT_EQ(fs::file_size(a), 0u);
    EXPECT_EQ(a.substr(a.size() - 4), ".tmp");

    CStringW dflt;
    // An empty prefix falls back to "temp".
    MakeTempFileName(dflt, Utf8ToText(dir_), CStringW());
    EXPECT_EQ(TextToUtf8(dflt).rfind(dir_ + "/temp", 0), 0u);

    CStringW refused(u"old");
    // A folder that does not exist leaves the output empty, not holding "old".
    MakeTempFileName(refused, TextPath("missing"), CStringW(u"pre"));
    EXPECT_FALSE(refused.HasText());

    const std::string temp = TextToUtf8(GetTempFolder());
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    CStringW inTemp;
    // An empty folder means GetTempFolder, whose result ends with '/', so the prefix is appended
    // directly.
    MakeTempFileName(inTemp, CStringW(), CStringW(u"orvtest"));
    const std::string t = TextToUtf8(inTemp);
    EXPECT_EQ(t.rfind(temp + "orvtest", 0), 0u) << t;
    // This file lies in the shared temporary folder, not in dir_, so TearDown would not remove it.
    EXPECT_TRUE(RemoveExistingFile(inTemp));
}

} // namespace
