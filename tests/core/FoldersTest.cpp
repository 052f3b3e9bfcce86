/*
 * Checks the Folders lookups against a private home: XDG base folders, the home fallback, the
 * documents folder read from user-dirs.dirs, the program folder, making nested folders, and the
 * per-user temporary folder with its ownership and permission checks. SetUp points HOME at a
 * TempFolder and unsets the XDG variables and TMPDIR through env, so every test starts from the
 * home-based defaults and changes only what it sets.
 */
#include "platform/Folders.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HOME must never be set to an empty value, which every expectation below builds on.
        ASSERT_FALSE(folder.Path().empty());
        env.Set("HOME", folder.Path());
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
            env.Set(name, std::nullopt);
    }
    void WriteUserDirs(const std::string& text) {
        std::filesystem::create_directories(folder / ".config");
        // HOME/.config is the config folder only because SetUp unsets XDG_CONFIG_HOME.
        std::ofstream(folder / ".config/user-dirs.dirs") << text;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        // Keeps the setuid, setgid and sticky bits too; lstat reports a symlink's own mode rather
        // than its target's, and mode_t(-1) marks a failed lstat.
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }

    TempFolder folder;
    ScopedEnvironment env;
};

// Trailing slashes are stripped; a relative or empty value is ignored in favour of the HOME
// default; with HOME "/" the data folder is "/.local/share", without a doubled slash.
TEST_F(FoldersTest, BaseFoldersFollowXdgAndIgnoreRelativeValues) {
    const std::string home = folder.Path();
    EXPECT_EQ(Folders::ConfigFolder(), home + "/.config");
    EXPECT_EQ(Folders::DataFolder(), home + "/.local/share");
    EXPECT_EQ(Folders::CacheFolder(), home + "/.cache");
    env.Set("XDG_CONFIG_HOME", "/etc/cfg//");
    env.Set("XDG_DATA_HOME", "relative/data");
    env.Set("XDG_CACHE_HOME", "");
    EXPECT_EQ(Folders::ConfigFolder(), "/etc/cfg");
    EXPECT_EQ(Folders::DataFolder(), home + "/.local/share");
    EXPECT_EQ(Folders::CacheFolder(), home + "/.cache");
    env.Set("HOME", "/");
    EXPECT_EQ(Folders::DataFolder(), "/.local/share");
}

// An unset or relative HOME falls back to the account entry from getpwuid.
TEST_F(FoldersTest, WithoutHomeTheAccountsFolderServes) {
    env.Set("HOME", std::nullopt);
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Folders::HomeFolder(), std::string(entry->pw_dir));
    env.Set("HOME", "not/absolute");
    EXPECT_EQ(Folders::HomeFolder(), std::string(entry->pw_dir));
}

TEST_F(FoldersTest, DocumentsComeFromTheUserDirsFile) {
    const std::string home = folder.Path();
    // No file: the home folder, as a missing documents folder falls back to the home drive.
    EXPECT_EQ(Folders::DocumentsFolder(), home);
    const struct {
        const char* file;
        std::string expected;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "/Dokumente"},
        {"# comment\n  XDG_DOCUMENTS_DIR=\"/data/docs/\"  \n", "/data/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", home + "/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/docs\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", home},
        {"XDG_DOCUMENTS_DIRX=\"/other\"\n", home},
    };
    for (const auto& c : cases) {
        WriteUserDirs(c.file);
        EXPECT_EQ(Folders::DocumentsFolder(), c.expected) << c.file;
    }
    // The file stays under HOME/.config, so moving the config folder hides it.
    env.Set("XDG_CONFIG_HOME", folder / "elsewhere");
    EXPECT_EQ(Folders::DocumentsFolder(), home) << "the file is looked for in the config folder";
}

TEST_F(FoldersTest, TheProgramFolderHoldsTheRunningExecutable) {
    const std::string program = Folders::ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program[0], '/');
    EXPECT_NE(program.back(), '/');
    // Assumes the test binary is named core_tests and sits in that folder.
    EXPECT_TRUE(std::filesystem::exists(program + "/core_tests"));
}

TEST_F(FoldersTest, MakeFolderPathMakesEveryLevel) {
    const std::string deep = folder / "a/b/c";
    EXPECT_TRUE(Folders::MakeFolderPath(deep, 0700));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(Folders::MakeFolderPath(deep + "/", 0700));
    std::ofstream(folder / "file") << "x";
    // A regular file in the way makes the whole call fail.
    EXPECT_FALSE(Folders::MakeFolderPath(folder / "file/sub", 0700));
    EXPECT_FALSE(Folders::MakeFolderPath("", 0700));
}

// Expected order: XDG_RUNTIME_DIR/name when the runtime folder is mode 0700, then TMPDIR/name-uid;
// an existing folder is reused only if private, and whatever is made ends up 0700.
TEST_F(FoldersTest, TheTemporaryFolderIsPrivateAndOurs) {
    const std::string runtime = folder / "run";
    const std::string tmp = folder / "tmp";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(tmp);
    chmod(runtime.c_str(), 0700);
    env.Set("XDG_RUNTIME_DIR", runtime);
    env.Set("TMPDIR", tmp);
    // The uid suffix keeps users sharing one TMPDIR apart.
    const std::string inTmp = tmp + "/orv-" + std::to_string(getuid());

    // The umask is narrowed only around the first call and restored at once, leaving later folders
    // made by the test unaffected.
    const mode_t oldMask = umask(077);
    const std::string made = Folders::ProgramTempFolder("orv");
    umask(oldMask);
    EXPECT_EQ(made, runtime + "/orv");
    EXPECT_EQ(Mode(made), 0700u);
    EXPECT_EQ(Folders::ProgramTempFolder("orv"), made) << "an existing private folder is used";

    // Not private: refused, and the next place is tried.
    chmod(made.c_str(), 0755);
    EXPECT_EQ(Folders::ProgramTempFolder("orv"), inTmp);
    EXPECT_EQ(Mode(inTmp), 0700u);

    // A runtime folder others can read is not used at all.
    chmod(runtime.c_str(), 0755);
    EXPECT_EQ(Folders::ProgramTempFolder("other"), tmp + "/other-" + std::to_string(getuid()));
    chmod(runtime.c_str(), 0700);

    // A link planted in its place, or a folder of another user: nowhere left.
    std::filesystem::remove_all(made);
    // made now links to inTmp, and inTmp links to a private target folder, so both places are
    // links; the empty result shows neither is followed.
    std::filesystem::create_directory_symlink(inTmp, made);
    std::filesystem::remove_all(inTmp);
    std::filesystem::create_directories(tmp + "/target");
    chmod((tmp + "/target").c_str(), 0700);
    std::filesystem::create_directory_symlink(tmp + "/target", inTmp);
    EXPECT_EQ(Folders::ProgramTempFolder("orv"), "");
    // Only root can hand the folder to uid 65534, so the check for a folder of another owner runs
    // only then.
    if (getuid() == 0) {
        std::filesystem::remove(inTmp);
        std::filesystem::create_directories(inTmp);
        chmod(inTmp.c_str(), 0700);
        ASSERT_EQ(chown(inTmp.c_str(), 65534, 65534), 0);
        EXPECT_EQ(Folders::ProgramTempFolder("orv"), "");
    }
    EXPECT_EQ(Folders::ProgramTempFolder(""), "");
    // An empty name, or one that could leave the parent folder, is refused outright.
    EXPECT_EQ(Folders::ProgramTempFolder("../escape"), "");
}

} // namespace
