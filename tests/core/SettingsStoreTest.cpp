/*
 * Tests the settings stores: a memory store that accepts only key paths below one root, and a file
 * store that keeps the same tree of keys and values in an INI-style text file. Keys are opened
 * through the store and read or written through SettingsKey, and the file store writes when its
 * last open key closes, or on Flush. The static Parse and Serialize are tested directly on
 * hand-edited, damaged, truncated and round-tripped text. Other tests check when the file store
 * refuses to write: symbolic links, unreadable or oversized files, and kept copies of damaged
 * files.
 */
#include "platform/SettingsStore.h"
#include "platform/FileSettingsStore.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Backslash separates levels, and every key path the tests open starts with this root.
const std::u16string kRoot = u"Orvane\\Orvane\\5.0";
const std::u16string kGeneral = kRoot + u"\\General";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Replaces each unit at or above 0x80 with '?' so that a path or text can be printed in a failure
// message.
std::string Narrow(const std::u16string& s) {
    std::string out;
    for (const char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

TEST(SettingsStore, KeysAreOpenedCreatedAndConfinedToTheRoot) {
    MemorySettingsStore store(kRoot);
    SettingsKey key;
    // Opening without creating fails for a missing key and leaves the key closed.
    EXPECT_FALSE(store.OpenKey(kGeneral, false, key));
    EXPECT_FALSE(key.IsOpen());
    ASSERT_TRUE(store.OpenKey(kGeneral + u"\\Deep\\Er", true, key));
    // RelativePath drops the root and the separator after it.
    EXPECT_EQ(key.RelativePath(), u"General\\Deep\\Er");
    // Creating a key makes the levels above it.
    EXPECT_TRUE(store.KeyExists(kGeneral + u"\\Deep"));
    EXPECT_TRUE(store.KeyExists(kRoot));

    // Refused: another root, the root with extra characters, a prefix of the root, a trailing or
    // doubled separator that makes an empty level, a control character, a lone high surrogate and
    // a leading separator.
    const std::u16string refused[] = {
        u"Other\\Key",      kRoot + u"X",          u"Orvane\\Orvane",    kRoot + u"\\",
        kRoot + u"\\\\Gen", kRoot + u"\\a\u0001b", kRoot + u"\\\xD800x", u"\\" + kRoot,
    };
    for (const std::u16string& path : refused) {
        SettingsKey other;
        EXPECT_FALSE(store.OpenKey(path, true, other)) << Narrow(path);
    }
}

TEST(SettingsStore, TextsAndNumbersAreKeptApart) {
    MemorySettingsStore store(kRoot);
    SettingsKey key;
    ASSERT_TRUE(store.OpenKey(kGeneral, true, key));
    EXPECT_TRUE(key.WriteText(u"Name", u"value"));
    // Numbers are uint32_t, and the largest one reads back unchanged.
    EXPECT_TRUE(key.WriteInt(u"Count", 0xFFFFFFFFu));
    std::u16string text;
    uint32_t number = 0;
    EXPECT_TRUE(key.ReadText(u"Name", text));
    EXPECT_EQ(text, u"value");
    EXPECT_TRUE(key.ReadInt(u"Count", number));
    EXPECT_EQ(number, 0xFFFFFFFFu);
    // Reading a value as the wrong kind fails rather than converting it.
    EXPECT_FALSE(key.ReadInt(u"Name", number));
    EXPECT_FALSE(key.ReadText(u"Count", text));
    EXPECT_FALSE(key.ReadText(u"name", text)) << "names compare exactly";

    // An empty text deletes, and succeeds also when nothing was there.
    EXPECT_TRUE(key.WriteText(u"Name", u""));
    EXPECT_FALSE(key.ReadText(u"Name", text));
    EXPECT_TRUE(key.WriteText(u"Never", u""));
    EXPECT_TRUE(key.DeleteValue(u"Count"));
    // Deleting a value that no longer exists reports failure.
    EXPECT_FALSE(key.DeleteValue(u"Count"));
    EXPECT_TRUE(key.ValueNames().empty());
}

TEST(SettingsStore, DeletingASubKeyTakesItsTreeAndNothingElse) {
    MemorySettingsStore store(kRoot);
    {
        // General2, General 2 and Gen share a prefix with General, so deleting General must match
        // whole levels only.
        SettingsKey a, b, c, d;
        ASSERT_TRUE(store.OpenKey(kRoot + u"\\General\\Sub", true, a));
        ASSERT_TRUE(store.OpenKey(kRoot + u"\\General2", true, b));
        ASSERT_TRUE(store.OpenKey(kRoot + u"\\General 2", true, c));
        ASSERT_TRUE(store.OpenKey(kRoot + u"\\Gen", true, d));
        a.WriteText(u"v", u"1");
        b.WriteText(u"v", u"2");
        c.WriteText(u"v", u"3");
        d.WriteText(u"v", u"4");
    }
    SettingsKey root;
    ASSERT_TRUE(store.OpenKey(kRoot, false, root));
    // SubKeyNames lists direct children only, sorted by code unit, with the space in General 2
    // sorting before the 2 in General2; Sub is not listed.
    EXPECT_EQ(root.SubKeyNames(),
              (std::vector<std::u16string>{u"Gen", u"General", u"General 2", u"General2"}));
    EXPECT_TRUE(root.DeleteSubKey(u"General"));
    EXPECT_FALSE(root.DeleteSubKey(u"General"));
    EXPECT_FALSE(store.KeyExists(kRoot + u"\\General\\Sub"));
    EXPECT_EQ(root.SubKeyNames(), (std::vector<std::u16string>{u"Gen", u"General 2", u"General2"}));
    // An empty name is refused rather than taken to mean the key itself.
    EXPECT_FALSE(root.DeleteSubKey(u""));
    EXPECT_TRUE(store.KeyExists(kRoot));
}

// Each test has its own folder; File() is the settings file's path below it, whose folders do not
// exist until something makes them.
class FileSettingsStoreTest : public ::testing::Test {
protected:
    std::string File() const { return folder / "cfg/Orvane/Orvane/5.0.ini"; }
    TempFolder folder;
};

// Texts that an INI file would mangle unless escaped.
const std::u16string kHardTexts[] = {
    u"a=b",
    u"[General]",
    u"line one\nline two\r\nthree",
    u"C:\\path\\to\\file\\",
    u"\u00FCber caf\u00E9 \u20AC \U0001F600",
    u"\"quoted\" \\\"",
    u"  blanks around  ",
    u"tab\there",
    u"dword:00000001",
    u"; not a comment",
    std::u16string(u"zero\0inside", 11),
    u"lone \xD800 high",
    u"lone \xDC00 low",
    u"\x7F\x01\x1F",
    u"\\u0041 is not A",
    u"x",
};

TEST_F(FileSettingsStoreTest, ValuesNamesAndKeysRoundTripExactlyThroughTheFile) {
    // Value names include the empty name and characters the file format uses for sections,
    // assignments, quoting and comments.
    const std::u16string names[] = {u"",      u"a=b",           u"[x]",     u";semi",
                                    u" lead", u"\u00E9t\u00E9", u"q\"uote", u"#"};
    // A key path with a ], quotes and a non-ASCII level, nested one level deeper.
    const std::u16string odd = kRoot + u"\\odd]level \"q\"\\\u00FC\\Sub";
    {
        // The keys, declared after the store, are destroyed first at the end of the block, so the
        // file is written before it is opened again.
        FileSettingsStore store(kRoot, File());
        SettingsKey key, oddKey;
        ASSERT_TRUE(store.OpenKey(kGeneral, true, key));
        ASSERT_TRUE(store.OpenKey(odd, true, oddKey));
        int i = 0;
        for (const std::u16string& text : kHardTexts)
            ASSERT_TRUE(key.WriteText(u"v" + std::u16string(1, char16_t(u'a' + i++)), text));
        for (const std::u16string& name : names)
            oddKey.WriteText(name, name + u"!");
        key.WriteInt(u"n", 0x80000001u);
        SettingsKey root;
        ASSERT_TRUE(store.OpenKey(kRoot, false, root));
        root.WriteText(u"AtRoot", u"r");
    }
    struct stat st {};
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    // The written file is private to the user: mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    FileSettingsStore again(kRoot, File());
    SettingsKey key, oddKey, root;
    ASSERT_TRUE(again.OpenKey(kGeneral, false, key));
    ASSERT_TRUE(again.OpenKey(odd, false, oddKey));
    ASSERT_TRUE(again.OpenKey(kRoot, false, root));
    int i = 0;
    for (const std::u16string& text : kHardTexts) {
        std::u16string read;
        EXPECT_TRUE(key.ReadText(u"v" + std::u16string(1, char16_t(u'a' + i++)), read));
        EXPECT_EQ(read, text) << Narrow(text);
    }
    for (const std::u16string& name : names) {
        std::u16string read;
        EXPECT_TRUE(oddKey.ReadText(name, read)) << Narrow(name);
        EXPECT_EQ(read, name + u"!");
    }
    uint32_t n = 0;
    EXPECT_TRUE(key.ReadInt(u"n", n));
    EXPECT_EQ(n, 0x80000001u);
    std::u16string r;
    EXPECT_TRUE(root.ReadText(u"AtRoot", r));
    EXPECT_EQ(r, u"r");
    // A file the store wrote itself reads back as undamaged.
    EXPECT_FALSE(again.LastReadWasDamaged());
}

TEST_F(FileSettingsStoreTest, WritesOnceWhenTheLastKeyClosesAndLeavesNoTemporaryFile) {
    FileSettingsStore store(kRoot, File());
    SettingsKey a, b;
    ASSERT_TRUE(store.OpenKey(kGeneral, true, a));
    ASSERT_TRUE(store.OpenKey(kRoot + u"\\RecentFileList", true, b));
    a.WriteText(u"FontName", u"DejaVu Sans");
    a.Close();
    // Nothing is written while b is still open.
    EXPECT_FALSE(std::filesystem::exists(File())) << "a key is still open";
    b.WriteText(u"File1", u"/home/u/a.qv2");
    b.Close();
    // After the last key closes nothing is pending, because the file has been written.
    EXPECT_FALSE(store.HasPendingChanges());
    const std::string text = ReadAll(File());
    // Texts are written quoted, one name=value line each, under a [section] named by the key's
    // path relative to the root.
    EXPECT_NE(text.find("[General]\nFontName=\"DejaVu Sans\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[RecentFileList]\nFile1=\"/home/u/a.qv2\"\n"), std::string::npos) << text;
    int entries = 0;
    // Only the settings file remains in its folder, so whatever file the write used on the way is
    // gone.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(File()).parent_path())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "5.0.ini");
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(FileSettingsStoreTest, AFailedWriteKeepsTheChangesPending) {
    // The file's folder cannot be made: a plain file stands in its way.
    WriteAll(folder / "blocker", "x");
    // The file's folder would have to be made inside blocker, which is a regular file, so every
    // write fails.
    FileSettingsStore store(kRoot, folder / "blocker/5.0.ini");
    {
        SettingsKey key;
        ASSERT_TRUE(store.OpenKey(kGeneral, true, key));
        key.WriteText(u"A", u"1");
    }
    EXPECT_TRUE(store.HasPendingChanges());
    // Flush reports the failure, and the changes stay pending.
    EXPECT_FALSE(store.Flush());
    SettingsKey key;
    ASSERT_TRUE(store.OpenKey(kGeneral, false, key));
    std::u16string v;
    EXPECT_TRUE(key.ReadText(u"A", v)) << "the value stays readable in memory";
}

TEST_F(FileSettingsStoreTest, ChangesAreAppliedToTheFileAsAnotherInstanceLeftIt) {
    FileSettingsStore first(kRoot, File());
    FileSettingsStore second(kRoot, File());
    {
        SettingsKey key;
        ASSERT_TRUE(second.OpenKey(kGeneral, true, key));
        key.WriteText(u"Old", u"gone soon");
    }
    {
        // The first instance reads the file now, before the second writes again.
        SettingsKey key;
        // first reads the file while it still holds Old; second then adds FromSecond, deletes Old
        // and writes when its key closes.
        ASSERT_TRUE(first.OpenKey(kGeneral, true, key));
        key.WriteText(u"FromFirst", u"1");
        SettingsKey other;
        ASSERT_TRUE(second.OpenKey(kGeneral, true, other));
        other.WriteText(u"FromSecond", u"2");
        other.DeleteValue(u"Old");
        other.Close();
    }
    FileSettingsStore reader(kRoot, File());
    SettingsKey key;
    ASSERT_TRUE(reader.OpenKey(kGeneral, false, key));
    // When first writes at the end of the block, it applies its own change to the file as second
    // left it, so Old stays deleted and both additions are kept.
    EXPECT_EQ(key.ValueNames(), (std::vector<std::u16string>{u"FromFirst", u"FromSecond"}));

    // An open in a new session sees what the other instance wrote meanwhile.
    {
        SettingsKey k;
        // Opening a key in second again starts a new session, which reads the file as first left
        // it before Later is added.
        ASSERT_TRUE(second.OpenKey(kGeneral, false, k));
        k.WriteText(u"Later", u"3");
    }
    key.Close();
    // Closing and reopening reader's key starts a new session that reads the file again, so Later,
    // written after reader first opened, is seen.
    ASSERT_TRUE(reader.OpenKey(kGeneral, false, key));
    std::u16string v;
    EXPECT_TRUE(key.ReadText(u"Later", v));
}

TEST_F(FileSettingsStoreTest, ALinkedSettingsFileStaysALink) {
    std::filesystem::create_directories(std::filesystem::path(File()).parent_path());
    const std::string real = folder / "dotfiles.ini";
    WriteAll(real, "[General]\nA=\"1\"\n");
    // The settings path is a symbolic link to a file elsewhere; the store must write through it
    // into that file instead of replacing the link.
    std::filesystem::create_symlink(real, File());
    {
        FileSettingsStore store(kRoot, File());
        SettingsKey key;
        ASSERT_TRUE(store.OpenKey(kGeneral, false, key));
        key.WriteText(u"B", u"2");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_NE(ReadAll(real).find("B=\"2\""), std::string::npos);
}

TEST(FileSettingsStoreFormat, HandEditedFilesAreRead) {
    // Parse accepts a UTF-8 byte order mark, comments starting with ; or #, blank lines, spaces
    // around names and values, CR LF line ends, backslash escapes in quotes, quoted names, dword:
    // numbers in hex, and quoted section names with a backslash between levels.
    const std::string text = "\xEF\xBB\xBF; comment\r\n# another\r\n\r\n  Top = \"t\"  \r\n[General]\r\n"
                             "Font Name = \"Deja\\tVu\"\r\n\"q=\" = dword:0000000A\r\n[\"x]y\"\\Sub]\r\n"
                             "v=\"\xC3\xBC\"\r\n";
    SettingsStore::Tree tree;
    EXPECT_TRUE(FileSettingsStore::Parse(text, tree));
    // A value before any section belongs to the root, whose relative path is empty.
    EXPECT_EQ(tree[u""][u"Top"].text, u"t");
    EXPECT_EQ(tree[u"General"][u"Font Name"].text, u"Deja\tVu");
    EXPECT_TRUE(tree[u"General"][u"q="].isNumber);
    EXPECT_EQ(tree[u"General"][u"q="].number, 10u);
    EXPECT_EQ(tree[u"x]y\\Sub"][u"v"].text, u"\u00FC");
}

TEST(FileSettingsStoreFormat, BadLinesAreSkippedAndTheRestKept) {
    const std::string text = "[General]\n"
                             "Good1=\"a\"\n"
                             "NoValue\n"
                             "Unclosed=\"abc\n"
                             "BadEscape=\"\\q\"\n"
                             "ShortNumber=dword:12\n"
                             "Trailing=\"x\" junk\n"
                             "BadUtf8=\"\xC3\x28\"\n"
                             "Overlong=\"\xC0\xAF\"\n"
                             "Surrogate=\"\xED\xA0\x80\"\n"
                             "[Broken\n"
                             "UnderBroken=\"lost\"\n"
                             "[Next]\n"
                             "Good2=\"b\"\n";
    SettingsStore::Tree tree;
    // Each bad line is dropped on its own and Parse returns false; a broken section header also
    // drops the values under it until the next good header.
    EXPECT_FALSE(FileSettingsStore::Parse(text, tree));
    // Of all the lines under General, only Good1 survives.
    EXPECT_EQ(tree[u"General"].size(), 1u);
    EXPECT_EQ(tree[u"General"][u"Good1"].text, u"a");
    EXPECT_EQ(tree[u"Next"][u"Good2"].text, u"b");
    EXPECT_EQ(tree.count(u"Broken"), 0u);
    for (const auto& [path, values] : tree)
        EXPECT_EQ(values.count(u"UnderBroken"), 0u) << Narrow(path);
}

// A backslash inside a quoted level separates levels, as between bare ones:
// a header whose levels the store could not hold is refused when read, so
// that what is written always reads back.
TEST(FileSettingsStoreFormat, EverySectionReadIsWrittenSoThatItReadsBack) {
    const struct {
        const char* header;
        const char16_t* key; // nullptr: the header is refused
    } cases[] = {
        {R"(["x\\"])", nullptr},      // found by fuzzing: it was written as [x\""]
        {R"(["\\x"])", nullptr},      // an empty first level
        {R"(["a\\\\b"])", nullptr},   // an empty level between two
        {R"([a\"b\\"])", nullptr},    // the same after a bare level
        {R"(["\\"])", nullptr},
        {R"([""])", nullptr},
        {R"(["a\\b"])", u"a\\b"},      // as a hand-edited file may say it
        {R"([x\"y\\z"\w])", u"x\\y\\z\\w"},
        {R"(["odd]key"])", u"odd]key"},
    };
    for (const auto& c : cases) {
        // Each header gets one value below it.
        const std::string text = std::string(c.header) + "\nv=\"1\"\n";
        SettingsStore::Tree tree;
        EXPECT_EQ(FileSettingsStore::Parse(text, tree), c.key != nullptr) << c.header;
        if (c.key) {
            EXPECT_EQ(tree[c.key][u"v"].text, u"1") << c.header;
        } else {
            EXPECT_EQ(tree.size(), 1u) << c.header << ": only the root";
        }
        // Whatever was read, refused header or not, must serialize to text that parses cleanly
        // into an equal tree.
        const std::string written = FileSettingsStore::Serialize(tree);
        SettingsStore::Tree again;
        EXPECT_TRUE(FileSettingsStore::Parse(written, again)) << c.header << " written as\n" << written;
        EXPECT_TRUE(again == tree) << c.header << " written as\n" << written;
    }
}

// Cutting a written file at any byte may lose values, never change one.
TEST(FileSettingsStoreFormat, ATruncatedFileNeverGivesAWrongValue) {
    SettingsStore::Tree original;
    // An empty root entry, so that the root appears in the tree even without values.
    original[u""];
    int i = 0;
    for (const std::u16string& text : kHardTexts)
        original[u"General"][u"v" + std::u16string(1, char16_t(u'a' + i++))].text = text;
    original[u"General"][u"n"].isNumber = true;
    original[u"General"][u"n"].number = 0x12345678u;
    original[u"odd]key"];
    original[u"odd]key\\Sub"][u"k"].text = u"v";
    const std::string text = FileSettingsStore::Serialize(original);
    // Every prefix of the written text, from empty to whole, is parsed, and anything it yields
    // must appear with an equal value in the original.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SettingsStore::Tree tree;
        // The return value is not checked, because a cut file may well be reported damaged.
        FileSettingsStore::Parse(text.substr(0, cut), tree);
        for (const auto& [path, values] : tree) {
            const auto key = original.find(path);
            ASSERT_NE(key, original.end()) << "cut " << cut << ": key " << Narrow(path);
            for (const auto& [name, value] : values) {
                const auto o = key->second.find(name);
                ASSERT_NE(o, key->second.end()) << "cut " << cut << ": " << Narrow(name);
                EXPECT_TRUE(o->second == value) << "cut " << cut << ": " << Narrow(name);
            }
        }
    }
}

TEST_F(FileSettingsStoreTest, ADamagedFileIsKeptBesideBeforeItIsRewritten) {
    std::filesystem::create_directories(std::filesystem::path(File()).parent_path());
    const std::string damaged = "[General]\nA=\"1\"\nhand edit gone wrong\nB=\"2\"\n";
    WriteAll(File(), damaged);
    FileSettingsStore store(kRoot, File());
    {
        SettingsKey key;
        ASSERT_TRUE(store.OpenKey(kGeneral, false, key));
        // The damage is known after the open that read the file, and B, the value after the bad
        // line, is still read.
        EXPECT_TRUE(store.LastReadWasDamaged());
        std::u16string b;
        EXPECT_TRUE(key.ReadText(u"B", b));
        key.WriteText(u"C", u"3");
    }
    // Before the rewrite, the damaged bytes were kept unchanged beside the file under the .damaged
    // suffix.
    EXPECT_EQ(ReadAll(File() + ".damaged"), damaged);
    SettingsStore::Tree tree;
    EXPECT_TRUE(FileSettingsStore::Parse(ReadAll(File()), tree));
    // General now holds A, B and C.
    EXPECT_EQ(tree[u"General"].size(), 3u);
}

TEST_F(FileSettingsStoreTest, ANonFileAtThePathReadsAsEmpty) {
    // A folder stands at the settings file's path.
    std::filesystem::create_directories(File());
    FileSettingsStore store(kRoot, File());
    SettingsKey key;
    // The folder reads as an empty store, so General does not exist yet.
    EXPECT_FALSE(store.OpenKey(kGeneral, false, key));
    ASSERT_TRUE(store.OpenKey(kGeneral, true, key));
    key.WriteText(u"A", u"1");
    key.Close();
    EXPECT_TRUE(store.HasPendingChanges()) << "a folder cannot be replaced by the settings file";
}

// A file this run cannot read is the user's: the store keeps the defaults,
// writes nothing over it, and the changes stay pending.
void ExpectNeverWritten(FileSettingsStore& store) {
    {
        SettingsKey key;
        EXPECT_FALSE(store.OpenKey(kGeneral, false, key)) << "nothing was read";
        ASSERT_TRUE(store.OpenKey(kGeneral, true, key));
        key.WriteText(u"A", u"defaults");
    }
    // StorageUnreadable marks that the file at the path could not be read, and Flush then declines
    // to write.
    EXPECT_TRUE(store.StorageUnreadable());
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingChanges());
}

TEST_F(FileSettingsStoreTest, AFileWithoutReadPermissionIsNeverReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads a file of mode 000";
    std::filesystem::create_directories(std::filesystem::path(File()).parent_path());
    const std::string users = "[General]\nKey=\"mine\"\n";
    WriteAll(File(), users);
    // Mode 000 makes the file unreadable to a user other than the superuser.
    chmod(File().c_str(), 0);
    FileSettingsStore store(kRoot, File());
    ExpectNeverWritten(store);
    chmod(File().c_str(), 0600);
    EXPECT_EQ(ReadAll(File()), users);
    // Unlike a damaged file, a file that could not be read is not copied aside.
    EXPECT_FALSE(std::filesystem::exists(File() + ".damaged"));
}

TEST_F(FileSettingsStoreTest, ALinkToNowhereIsNeverReplaced) {
    std::filesystem::create_directories(std::filesystem::path(File()).parent_path());
    const std::string target = folder / "unmounted/settings.ini";
    // The link points to a path that does not exist; the store must neither create the target nor
    // replace the link.
    std::filesystem::create_symlink(target, File());
    FileSettingsStore store(kRoot, File());
    ExpectNeverWritten(store);
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(std::filesystem::read_symlink(File()).string(), target);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A sound file of exactly size bytes: a value, a long comment, and the last
// value ("Last") at the very end.
std::string SettingsFileOfSize(size_t size) {
    std::string text = "[General]\nFirst=\"1\"\n";
    const std::string last = "Last=\"tail\"\n";
    text += ";" + std::string(size - text.size() - last.size() - 2, 'c') + "\n";
    return text + last;
}

// Two runs of the program over one settings file, each writing a value. A file
// is read whole or not at all, and no copy of a damaged file is overwritten.
TEST_F(FileSettingsStoreTest, AFileIsReadWholeOrLeftAloneAndDamagedCopiesAreNeverOverwritten) {
    const std::string damaged = "[General]\nA=\"1\"\nhand edit gone wrong\n";
    // One byte over 16 MiB, while largest is exactly 16 MiB.
    const std::string tooBig = SettingsFileOfSize((16u << 20) + 1);
    const std::string largest = SettingsFileOfSize(16u << 20);
    using Files = std::map<std::string, std::string>;
    // before lists copies placed beside the file by suffix, written says whether both runs' Flush
    // must succeed, and after lists the copies expected in the end.
    struct Case {
        const char* name;
        const std::string& file;
        Files before; // copies beside it by suffix
        bool written;
        Files after;
    } cases[] = {
        {"damaged", damaged, {}, true, {{".damaged", damaged}}},
        {"damaged, a copy beside", damaged, {{".damaged", "old"}}, true,
         {{".damaged", "old"}, {".damaged.1", damaged}}},
        {"damaged, two copies beside", damaged, {{".damaged", "old"}, {".damaged.1", "older"}}, true,
         {{".damaged", "old"}, {".damaged.1", "older"}, {".damaged.2", damaged}}},
        {"16 MiB", largest, {}, true, {}},
        {"one byte over 16 MiB", tooBig, {}, false, {}},
        {"over 16 MiB, a copy beside", tooBig, {{".damaged", "old"}}, false, {{".damaged", "old"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "cfg");
        std::filesystem::create_directories(std::filesystem::path(File()).parent_path());
        WriteAll(File(), c.file);
        for (const auto& [suffix, bytes] : c.before)
            WriteAll(File() + suffix, bytes);
        // Two stores in turn, each opening the key, writing one value and flushing; the second
        // must read what the first wrote.
        for (const char16_t* value : {u"Run1", u"Run2"}) {
            FileSettingsStore store(kRoot, File());
            {
                SettingsKey key;
                ASSERT_TRUE(store.OpenKey(kGeneral, true, key));
                key.WriteText(value, u"1");
            }
            EXPECT_EQ(store.Flush(), c.written);
            // Storage is unreadable exactly in the cases where nothing can be written.
            EXPECT_EQ(store.StorageUnreadable(), !c.written);
        }
        const std::string now = ReadAll(File());
        if (c.written) {
            SettingsStore::Tree tree;
            EXPECT_TRUE(FileSettingsStore::Parse(now, tree));
            const auto& general = tree[u"General"];
            EXPECT_EQ(general.count(u"Run1") + general.count(u"Run2"), 2u);
            // A damaged file holds A but not Last, the 16 MiB file Last but not A; Last sits at
            // the file's very end, so finding it shows the whole file was read.
            EXPECT_EQ(general.count(u"A") + general.count(u"Last"), 1u) << "the whole file was read";
        } else {
            EXPECT_TRUE(now == c.file) << "the file is untouched";
        }
        Files copies;
        // Collects every other entry in the folder under its suffix after 5.0.ini, so copies are
        // compared by name and content.
        for (const auto& entry : std::filesystem::directory_iterator(folder / "cfg/Orvane/Orvane")) {
            const std::string name = entry.path().filename().string();
            const std::string base = "5.0.ini";
            if (name != base)
                copies[name.rfind(base, 0) == 0 ? name.substr(base.size()) : name] = ReadAll(entry.path());
        }
        EXPECT_EQ(copies.size(), c.after.size());
        // A new damaged copy takes the first free suffix, .damaged, then .damaged.1, then
        // .damaged.2, leaving existing copies as they were; the second run makes no copy because
        // the first run left a sound file.
        EXPECT_TRUE(copies == c.after);
    }
}

} // namespace
