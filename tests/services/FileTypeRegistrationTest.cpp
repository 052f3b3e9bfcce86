/*
 * Tests registering the program's document type with a freedesktop-style desktop: a desktop entry,
 * a MIME package and default-application data go into the XDG folders, and machine-wide values go
 * into an INI file. Each test points HOME and the XDG variables at its own temporary folder,
 * installs a small text source and records message-box texts instead of showing them. The real
 * desktop tools are run through popen, and the written Exec line is parsed by a local splitter
 * that follows the desktop-entry rules, so every program path must come back unchanged. Failure
 * cases put files where folders belong or swap tools in PATH for scripts, then check what is
 * reported and what is left untouched.
 */
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "platform/DesktopFileType.h"
#include "platform/FileSettingsStore.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "platform/TextSource.h"
#include "services/ProgramSettings.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing or unreadable file gives an empty string, because the stream simply fails.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates or truncates the file; a failure to open it is silent.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a shell line of the test's own (fixed paths without quotes) and gives
// its standard output.
std::string Output(const std::string& line, int* status = nullptr) {
    std::string out;
    // If popen fails, the result is empty and *status keeps its old value, so callers that start
    // it at -1 see the failure.
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // pclose gives the wait status, so 0 means the command exited with code 0.
        const int rc = pclose(pipe);
        if (status) *status = rc;
    }
    return out;
}

// The Exec value split as a desktop reads it: the string value's escapes
// first, then blanks separate arguments, double quotes group with '\'
// escaping the next character, and "%%" stands for '%'.
std::vector<std::string> SplitExec(const std::string& value) {
    // First pass undoes the string escapes: \s, \n, \t and \r become their characters, any other
    // escaped character stands for itself, and a trailing lone backslash is kept.
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    // Second pass: a quote starts grouping, and inside it a backslash takes the next character
    // literally, so "x\"y" gives x"y. A quote alone sets inArgument, so "" still yields an empty
    // argument.
    for (size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted) {
            if (c == '\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == ' ') {
            if (inArgument) args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inArgument) args.push_back(current);
    // Third pass: "%%" becomes '%', while field codes such as "%F" stay, which is why the expected
    // last argument is "%F".
    for (std::string& arg : args) {
        std::string out;
        for (size_t i = 0; i < arg.size(); ++i) {
            out += arg[i];
            if (arg[i] == '%' && i + 1 < arg.size() && arg[i + 1] == '%') ++i;
        }
        arg = out;
    }
    return args;
}

std::string ExecValue(const std::string& entry) {
    // The leading newline matches only a key at the start of a line, so "TryExec=" is not taken;
    // an Exec on the very first line is not found.
    const size_t at = entry.find("\nExec=");
    if (at == std::string::npos) return std::string();
    const size_t end = entry.find('\n', at + 1);
    // The 6 skips "\nExec="; for a last line with no newline, end is npos and the rest of the text
    // is taken.
    return entry.substr(at + 6, end - at - 6);
}

// Gives "<missing>" when the key or the value cannot be read, so a failed check still prints
// something readable.
std::string MachineValue(const std::string& file, const char16_t* name) {
    const std::u16string root(GetProductConstant(5).Units());
    FileSettingsStore store(root, file);
    SettingsKey key;
    std::u16string value;
    if (!store.OpenKey(root + u"\\General", false, key) || !key.ReadText(name, value)) return "<missing>";
    CStringW text;
    text.SetText(value.data(), unsigned(value.size()));
    return TextToUtf8(text);
}

// Every test registers into folders of its own, never the user's: data,
// config and machine config, with the desktop's tools found in PATH.
class FileTypeRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.Path().empty());
        env_.Set("HOME", root_ / "home");
        env_.Set("XDG_DATA_HOME", root_ / "data");
        env_.Set("XDG_CONFIG_HOME", root_ / "config");
        env_.Set("XDG_CONFIG_DIRS", root_ / "etc");
        env_.Set("XDG_DATA_DIRS", root_ / "share");
        // Both desktop-naming variables are removed so the run does not depend on the session the
        // tests start from.
        env_.Set("XDG_CURRENT_DESKTOP", std::nullopt);
        env_.Set("DESKTOP_SESSION", std::nullopt);
        // Keeps the previous source so TearDown can put it back.
        oldTexts_ = InstallTextSource(&texts_);
        settings_.SetBaseKey(GetProductConstant(5));
        ProgramSettings::SetFileTypeMessageBox(
            [this](const CStringW& text) { messages_.push_back(TextToUtf8(text)); });
    }
    void TearDown() override {
        // Clears the recorder so no later message reaches this destroyed fixture.
        ProgramSettings::SetFileTypeMessageBox({});
        InstallTextSource(oldTexts_);
    }

    TempFolder root_;
    ScopedEnvironment env_;
    // Only these two texts are served; the first is the message the failure tests expect.
    MapTextSource texts_{{{3140, u"Cannot register the file type"}, {3423, u".qv2"}}};
    const TextSource* oldTexts_ = nullptr;
    ProgramSettings settings_;
    std::vector<std::string> messages_;
};

TEST_F(FileTypeRegistrationTest, TheDesktopToolsAcceptTheEntriesAndMakeThemTheDefault) {
    ASSERT_TRUE(settings_.RegisterFileType(true));
    EXPECT_TRUE(messages_.empty());

    const std::string entry = root_ / "data/applications/orvane.desktop";
    int status = -1;
    // The validator must exit with 0 and print nothing, not even warnings.
    const std::string complaints = Output("desktop-file-validate " + entry + " 2>&1", &status);
    EXPECT_EQ(status, 0) << complaints;
    EXPECT_EQ(complaints, "");
    const std::string exe = Folders::ExecutablePath();
    EXPECT_EQ(SplitExec(ExecValue(ReadAll(entry))), (std::vector<std::string>{exe, "%F"}));

    EXPECT_NE(ReadAll(root_ / "data/mime/globs2").find(":application/x-orvane-document:*.qv2\n"),
              std::string::npos);
    // xdg-mime reads the default from the test's config folder, because XDG_CONFIG_HOME points
    // there.
    EXPECT_EQ(Output("xdg-mime query default application/x-orvane-document"), "orvane.desktop\n");
    EXPECT_NE(ReadAll(root_ / "data/applications/mimeinfo.cache")
                  .find("application/x-orvane-document=orvane.desktop"),
              std::string::npos);

    const std::string machine = GetMachineSettingsFilePath();
    // The machine settings go under the first entry of XDG_CONFIG_DIRS, which is root/etc here.
    EXPECT_EQ(machine, root_ / "etc/Orvane/Orvane/5.0.ini");
    struct stat st {};
    ASSERT_EQ(stat(machine.c_str(), &st), 0);
    // 07777 masks the permission bits: readable by everyone, writable by the owner only.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(MachineValue(machine, u"ExePath"), exe);
    // AppPath is the executable's folder with its trailing slash.
    EXPECT_EQ(MachineValue(machine, u"AppPath"), exe.substr(0, exe.rfind('/') + 1));
    EXPECT_EQ(MachineValue(machine, u"Version"), TextToUtf8(GetProgramVersionText()));

    // Registering again replaces the files in place.
    EXPECT_TRUE(settings_.RegisterFileType(true));
    EXPECT_EQ(SplitExec(ExecValue(ReadAll(entry))), (std::vector<std::string>{exe, "%F"}));
}

TEST_F(FileTypeRegistrationTest, ExecGivesBackEveryProgramPath) {
    // Blanks, quotes, shell characters, backslashes, percent signs and a UTF-8 letter must each
    // split back to themselves followed by "%F", and the entry must pass the validator.
    const std::vector<std::string> paths = {
        "/opt/orvane/bin/orvane",  "/opt/my programs/orvane",
        "/opt/\"quoted\"/orvane",  "/opt/$HOME/orvane",
        "/opt/`id`/orvane",        "/opt/back\\slash/orvane",
        "/opt/100%/orvane%F",      "/opt/a'b;c&d|e<f>g*h?#(i)~/x",
        "/opt/\\\"$`% all/orvane", "/opt/caf\xc3\xa9/orvane",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string entry = DesktopFileType::DesktopEntryText(path);
        ASSERT_FALSE(entry.empty());
        EXPECT_EQ(SplitExec(ExecValue(entry)), (std::vector<std::string>{path, "%F"}));
        // The same file is overwritten for each path.
        const std::string file = root_ / "orvane.desktop";
        WriteAll(file, entry);
        int status = -1;
        const std::string complaints = Output("desktop-file-validate " + file + " 2>&1", &status);
        EXPECT_EQ(status, 0) << complaints;
    }
}

TEST_F(FileTypeRegistrationTest, PathsNoExecLineCanCarryAreRefused) {
    // Line breaks, tab, DEL, invalid UTF-8, a C1 control and the empty path cannot be carried:
    // quoting gives an empty string and no entry is written.
    for (const std::string& path : {std::string("/opt/new\nline/orvane"), std::string("/opt/tab\t/orvane"),
                                    std::string("/opt/del\x7f/orvane"), std::string("/opt/bad\xff/orvane"),
                                    std::string("/opt/c1\xc2\x85/orvane"), std::string()}) {
        EXPECT_EQ(DesktopFileType::QuoteExecArgument(path), "");
        EXPECT_FALSE(DesktopFileType::WriteDesktopEntry(root_ / "data", path));
    }
    // None of the refused paths left an entry behind.
    EXPECT_FALSE(std::filesystem::exists(root_ / "data/applications/orvane.desktop"));
}

TEST_F(FileTypeRegistrationTest, UnwritableDataFolderTellsOnceAndStillTriesTheRest) {
    // A plain file at the data folder's path makes every write under it fail.
    WriteAll(root_ / "data", "a file where the data folder should be");
    // Passing false reports nothing; passing true gives exactly one message although several
    // writes fail.
    EXPECT_FALSE(settings_.RegisterFileType(false));
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(settings_.RegisterFileType(true));
    EXPECT_EQ(messages_, (std::vector<std::string>{"Cannot register the file type"}));
    // The machine-wide values come after the failed writes and are written.
    EXPECT_EQ(MachineValue(GetMachineSettingsFilePath(), u"ExePath"), Folders::ExecutablePath());
    // The blocking file keeps its bytes.
    EXPECT_EQ(ReadAll(root_ / "data"), "a file where the data folder should be");
}

TEST_F(FileTypeRegistrationTest, AnApplicationsFolderThatIsAFileFailsWithoutTouchingIt) {
    std::filesystem::create_directories(root_ / "data");
    WriteAll(root_ / "data/applications", "not a folder");
    EXPECT_FALSE(settings_.RegisterFileType(true));
    EXPECT_EQ(messages_.size(), 1u);
    // The MIME package under data/mime is still written although the entry cannot be.
    EXPECT_TRUE(std::filesystem::exists(root_ / "data/mime/packages/orvane-mime.xml"));
    EXPECT_EQ(ReadAll(root_ / "data/applications"), "not a folder");
}

TEST_F(FileTypeRegistrationTest, AnApplicationsFolderThatIsALinkIsWrittenThrough) {
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "elsewhere");
    std::filesystem::create_directory_symlink(root_ / "elsewhere", root_ / "data/applications");
    EXPECT_TRUE(settings_.RegisterFileType(true));
    // The link stays a link, and the entry is written into its target.
    EXPECT_TRUE(std::filesystem::is_symlink(root_ / "data/applications"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "elsewhere/orvane.desktop"));
}

TEST_F(FileTypeRegistrationTest, HangingOrMissingToolsDoNotStopTheRegistration) {
    // Only a hanging mime tool and a recording default-setter are in PATH.
    const std::string bin = root_ / "bin";
    std::filesystem::create_directories(bin);
    // The script writes its own PID and then execs sleep, so the recorded PID is that of the
    // sleeping process.
    WriteAll(bin + "/update-mime-database",
             "#!/bin/sh\necho $$ > \"" + (root_ / "hung.pid") + "\"\nexec /bin/sleep 30\n");
    WriteAll(bin + "/xdg-mime", "#!/bin/sh\necho \"$@\" > \"" + (root_ / "xdg-mime.args") + "\"\n");
    // owner_all makes both scripts executable.
    std::filesystem::permissions(bin + "/update-mime-database", std::filesystem::perms::owner_all);
    std::filesystem::permissions(bin + "/xdg-mime", std::filesystem::perms::owner_all);
    env_.Set("PATH", bin);
    // It must come back although the mime tool would sleep for 30 seconds, and still call xdg-mime
    // to set the default.
    DesktopFileType::UpdateDesktopDatabases(root_ / "data", 500);
    EXPECT_EQ(ReadAll(root_ / "xdg-mime.args"), "default orvane.desktop application/x-orvane-document\n");
    // The hanging tool was ended, not left behind.
    const std::string hung = ReadAll(root_ / "hung.pid");
    ASSERT_FALSE(hung.empty());
    // Signal 0 only tests whether the process exists; a nonzero result means it is gone.
    EXPECT_NE(kill(std::stoi(hung), 0), 0);

    // A mimeapps.list that is no list at all: the tool's own business, the
    // entry and the type are still in place.
    env_.Set("PATH", std::string("/usr/bin:/bin"));
    std::filesystem::create_directories(root_ / "config");
    WriteAll(root_ / "config/mimeapps.list", std::string("\x01\x02[[[not=an ini\n\xff", 16));
    // A corrupt mimeapps.list neither fails the registration nor brings a message.
    EXPECT_TRUE(settings_.RegisterFileType(true));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FileTypeRegistrationTest, MachineValuesFailSilentlyWithoutTheRightToWrite) {
    // A file at the machine config path blocks the machine values, yet registration succeeds and
    // says nothing.
    WriteAll(root_ / "etc", "a file where the machine's config folder should be");
    EXPECT_TRUE(settings_.RegisterFileType(true));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(ReadAll(root_ / "etc"), "a file where the machine's config folder should be");
}

TEST(MachineConfigFolderTest, FirstAbsoluteEntryOfTheListElseTheSystemFolder) {
    ScopedEnvironment env;
    // Takes the first absolute entry of XDG_CONFIG_DIRS with trailing slashes removed (":/c//"
    // gives "/c"), skipping empty and relative entries; if the variable is unset or holds no
    // absolute entry, the result is "/etc/xdg".
    const struct {
        std::optional<std::string> dirs;
        std::string folder;
    } cases[] = {
        {std::nullopt, "/etc/xdg"},     {std::string(""), "/etc/xdg"},         {std::string("/a:/b"), "/a"},
        {std::string("rel:/b/"), "/b"}, {std::string("rel:also"), "/etc/xdg"}, {std::string(":/c//"), "/c"},
    };
    for (const auto& c : cases) {
        // nullopt unsets the variable, so the first row covers the unset case.
        env.Set("XDG_CONFIG_DIRS", c.dirs);
        EXPECT_EQ(Folders::MachineConfigFolder(), c.folder) << c.dirs.value_or("<unset>");
    }
}

} // namespace
