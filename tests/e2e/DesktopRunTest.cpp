// The built program on the desktop: the registered entry handing a file to
// the running window, a display that cannot be reached, the instance marker,
// SIGTERM / SIGINT ending a window run in order, and the ends nobody is asked
// about (a signal while the document's folder refuses the automatic copy, a
// display that goes away) keeping the unsaved changes.
#include "OwnXServer.h"
#include "ProgramRun.h"
#include "platform/DesktopFileType.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both paths come from compile-time macros: every run below starts kProgram, and each fixture
// copies its documents out of kSamples, so the samples themselves are never written.
const std::string kProgram = ORV_PROGRAM;
const fs::path kSamples = ORV_SAMPLES;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string rather than an
// error, so a missing log or settings file shows up as a failed comparison.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Whether another process holds a lock on the file: an exclusive
// open-file-description lock is refused.
bool IsLockedByOthers(const fs::path& path) {
    // A file that cannot be opened (missing, or no rights) counts as not locked.
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // The zeroed struct means start 0 and length 0, which covers the whole file; OFD locks also
    // require l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait: it fails at once if another open file description holds a
    // conflicting lock. A lock that is granted here belongs to fd and goes away with the close
    // below.
    const bool refused = fcntl(fd, F_OFD_SETLK, &lock) != 0;
    close(fd);
    return refused;
}

// The Exec value of a desktop entry split as the desktop does (string
// escapes, then quoting with '\', then "%%"), %F replaced by the files.
std::vector<std::string> ExecArguments(const std::string& entry, const std::vector<std::string>& files) {
    // The +6 skips "\nExec=", so an Exec line placed first in the entry is not found. When Exec is
    // the last line with no newline after it, find gives npos and substr simply takes the rest of
    // the text.
    const size_t at = entry.find("\nExec=");
    const std::string value = entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
    std::string unescaped;
    // First pass, the string escapes: "\s" becomes a space and any other "\x" becomes x. A
    // backslash at the very end is kept as it is.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            unescaped += c == 's' ? ' ' : c;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> args;
    std::string current;
    bool in = false, quoted = false;
    // Second pass splits on spaces outside double quotes. Inside quotes a backslash takes the next
    // character literally. For example, `"a b" c` gives ["a b", "c"], and `""` gives one empty
    // argument because `in` is already set.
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
            // Runs of spaces add no empty arguments, since `in` stays false until a non-space
            // character appears.
            if (in) args.push_back(current);
            current.clear();
            in = false;
        } else {
            in = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (in) args.push_back(current);
    std::vector<std::string> out;
    for (const std::string& arg : args) {
        // Only a whole "%F" argument is replaced, by every file in order and without quoting. A
        // "%F" inside a longer argument stays literal.
        if (arg == "%F") {
            out.insert(out.end(), files.begin(), files.end());
            continue;
        }
        std::string plain;
        // Collapses "%%" to "%"; any other %-code is copied unchanged.
        for (size_t i = 0; i < arg.size(); ++i) {
            plain += arg[i];
            if (arg[i] == '%' && i + 1 < arg.size() && arg[i + 1] == '%') ++i;
        }
        out.push_back(plain);
    }
    return out;
}

} // namespace

// Each test gets its own temporary root and points HOME and every XDG variable into it. The
// settings file, the instance marker and the automatic copies therefore land under root_ and
// vanish with it.
class DesktopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in the buffer itself, so the string holds the created
        // folder's name afterwards.
        std::string pattern = (fs::temp_directory_path() / "orv-desk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ / "work";
        for (const char* sub : {"work", "other", "config", "runtime", "data", "cache", "etc"})
            fs::create_directory(root_ / sub);
        // The XDG runtime directory must be private to its owner (mode 0700); Qt complains about
        // any other mode.
        fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        // t.qv2 lies in the window's working folder and b.qv2 in "other", the working folder of
        // the clients. A relative name sent by a client is therefore not found beside the window's
        // document.
        fs::copy_file(kSamples / "books.qv2", work_ / "t.qv2");
        fs::copy_file(kSamples / "books.qv2", root_ / "other" / "b.qv2");
        // A minimal environment with no DISPLAY and a fixed locale, so the messages compared below
        // come out in English.
        environment_ = {"HOME=" + root_.string(),
                        "PATH=/usr/bin:/bin",
                        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                        "XDG_CONFIG_DIRS=" + (root_ / "etc").string(),
                        "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                        "XDG_DATA_HOME=" + (root_ / "data").string(),
                        "XDG_CACHE_HOME=" + (root_ / "cache").string(),
                        "LC_ALL=en_US.UTF-8",
                        "LSAN_OPTIONS=print_suppressions=0"};
        // Sanitizer settings given to the test are passed on to the program, so its reports follow
        // the same options.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment_.push_back(std::string(name) + "=" + value);
    }
    void TearDown() override {
        // Tests that end the window themselves set window_ to -1 beforehand. remove_all uses an
        // error_code so a leftover that cannot be removed does not throw from TearDown.
        StopProgram(window_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The offscreen platform lets the window run without any display. Command-line runs use the
    // plain environment_ instead.
    std::vector<std::string> WindowEnvironment() const {
        std::vector<std::string> env = environment_;
        env.push_back("QT_QPA_PLATFORM=offscreen");
        return env;
    }
    // A second run of the program sends one IPC message on the CONNECT topic to the running
    // window. It starts from "other", and its output is the window's answer.
    ProgramResult Client(const std::string& send, const std::string& data) const {
        return RunProgram(kProgram, {"-ipc_send=" + send, "-ipc_topic=CONNECT", "-ipc_data=" + data},
                          (root_ / "other").string(), WindowEnvironment());
    }
    // Asks the window for the Doc cell of the given row in the open file. The answer is empty or
    // holds "COMMAND ERROR" while that file is not open, as isValue below relies on.
    std::string Cell(const fs::path& file, int row) const {
        return Client("request",
                      "GETCELL;" + file.string() + ";Transactions;" + std::to_string(row) + ";Doc;XML")
            .out;
    }
    // Waits until the window answers a get_lasterror request with exit code 0, polling every 100
    // ms for at most 60 s. The ASSERT and FAIL here end only this helper, so the calling test goes
    // on after them.
    void StartWindow(const std::vector<std::string>& files) {
        window_ = StartProgram(kProgram, files, work_.string(), WindowEnvironment(),
                               (root_ / "window.log").string());
        ASSERT_GT(window_, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Client("request", "cmd=get_lasterror").exitCode == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        FAIL() << "the window never answered";
    }
    // Polls every 100 ms for up to 30 s and gives false rather than failing, so the caller decides
    // what a miss means.
    bool WaitForCell(const fs::path& file, int row, const std::string& expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Cell(file, row) == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Both paths follow from XDG_CONFIG_HOME and XDG_RUNTIME_DIR as set in SetUp.
    fs::path SettingsFile() const { return root_ / "config/Orvane/Orvane/5.0.ini"; }
    fs::path Marker() const { return root_ / "runtime/orvane/Orvane50.marker"; }

    fs::path root_;
    fs::path work_;
    std::vector<std::string> environment_;
    // -1 means no window run is in progress.
    int window_ = -1;
};

TEST_F(DesktopRunTest, AnUnreachableDisplayRunsTheCommandWithoutAWindow) {
    std::vector<std::string> env = environment_;
    // Nothing listens on display :97, so a connection attempt fails.
    env.push_back("DISPLAY=:97");
    const ProgramResult info = RunProgram(
        kProgram, {"-cmd=get_tableinfo", "-cmd_file=t.qv2", "-cmd_table=Transactions"}, work_.string(), env);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // The command still runs headless: its table description starts with the line count and spans
    // four lines.
    EXPECT_EQ(info.out.substr(0, 10), "LineCount\t");
    EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 4) << info.out;
    // The whole of standard error is this single notice; any other warning would fail here.
    EXPECT_EQ(info.err, "orvane: the display \":97\" cannot be reached; running without a window\n");

    // Opening a document needs a window, so without a display this run ends with 1.
    const ProgramResult file = RunProgram(kProgram, {"t.qv2"}, work_.string(), env);
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_NE(file.err.find("\"t.qv2\" is not opened: there is no display to show it on"), std::string::npos)
        << file.err;
    // No instance runs any more: the marker is free.
    EXPECT_TRUE(fs::exists(Marker()));
    // The marker file stays on disk after the run; only its lock shows that an instance is
    // running.
    EXPECT_FALSE(IsLockedByOthers(Marker()));
}

TEST_F(DesktopRunTest, TheRegisteredEntryHandsTheFileToTheRunningWindow) {
    // The entry registration writes for this program (P: the executable's own path).
    ASSERT_TRUE(
        DesktopFileType::WriteDesktopEntry((root_ / "data").string(), fs::canonical(kProgram).string()));
    const std::vector<std::string> argv = ExecArguments(ReadAll(root_ / "data/applications/orvane.desktop"),
                                                        {(root_ / "other/b.qv2").string()});
    // Exactly the executable and the one file that %F expanded to.
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[0], fs::canonical(kProgram).string());

    StartWindow({"t.qv2"});
    std::string first;
    // An answer counts as a value when it is non-empty and carries no command error.
    const auto isValue = [](const std::string& answer) {
        return !answer.empty() && answer.find("COMMAND ERROR") == std::string::npos;
    };
    // Up to 300 tries 100 ms apart, about 30 s, while the window loads t.qv2.
    for (int tries = 0; tries < 300 && !isValue(first); ++tries) {
        first = Cell(work_ / "t.qv2", 1);
        if (!isValue(first)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(isValue(first)) << first;
    // b.qv2 must not be open before the hand-over, otherwise the check after it would prove
    // nothing.
    EXPECT_FALSE(isValue(Cell(root_ / "other/b.qv2", 1))) << "b.qv2 is not open yet";
    // Runs the entry's command as the desktop would, from "other". It must end with 0 while the
    // window opens b.qv2; both files are copies of books.qv2, so row 1 of b.qv2 must show the same
    // Doc as t.qv2.
    const ProgramResult handed =
        RunProgram(argv[0], {argv.begin() + 1, argv.end()}, (root_ / "other").string(), WindowEnvironment());
    EXPECT_EQ(handed.exitCode, 0) << handed.err;
    EXPECT_TRUE(WaitForCell(root_ / "other/b.qv2", 1, first));
}

TEST_F(DesktopRunTest, SignalsEndTheWindowRunKeepingChangesInAutomaticCopies) {
    // Each signal gets a fresh window on the same file. The copy and the settings from the
    // previous round are removed at the end of the loop.
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const fs::path file = work_ / "t.qv2";
        const std::string before = ReadAll(file);
        StartWindow({"t.qv2"});
        // Held while the instance runs.
        EXPECT_TRUE(IsLockedByOthers(Marker()));
        const std::string info = "cmd=get_tableinfo cmd_file=" + file.string() + " cmd_table=Transactions";
        const std::string infoBefore = Client("request", info).out;
        ASSERT_EQ(infoBefore.substr(0, 10), "LineCount\t");
        // Deletes row 1 so that there are unsaved changes, and the description taken after the
        // change must differ from the one before it.
        const ProgramResult deleted = Client("request", "cmd=deletelines cmd_file=" + file.string() +
                                                            " cmd_table=Transactions cmd_p1=1 cmd_p2=1");
        EXPECT_EQ(deleted.exitCode, 0) << deleted.out;
        const std::string infoAfter = Client("request", info).out;
        ASSERT_NE(infoAfter, infoBefore);

        // Ending by the signal gives 128 plus its number, for example 143 for SIGTERM.
        EXPECT_EQ(SignalProgram(window_, signalNumber), 128 + signalNumber) << ReadAll(root_ / "window.log");
        // The run has already ended, so TearDown must not stop it again.
        window_ = -1;
        EXPECT_EQ(ReadAll(file), before) << "the document was saved silently";
        EXPECT_FALSE(IsLockedByOthers(Marker()));

        // The settings file is whole, holds the placement and lists the copy.
        const std::string settings = ReadAll(SettingsFile());
        EXPECT_NE(settings.find("MainWindow="), std::string::npos) << settings;
        const size_t section = settings.find("[Autobackup]");
        ASSERT_NE(section, std::string::npos) << settings;
        const size_t value = settings.find("File1=\"", section);
        ASSERT_NE(value, std::string::npos) << settings;
        // The +7 skips `File1="`; the path runs to the next double quote.
        const std::string copy = settings.substr(value + 7, settings.find('"', value + 7) - value - 7);
        ASSERT_TRUE(fs::exists(copy)) << copy;
        const ProgramResult copied = RunProgram(
            kProgram, {"-cmd=get_tableinfo", "-cmd_file=" + copy, "-cmd_table=Transactions", "-cmd_exit=1"},
            work_.string(), environment_);
        EXPECT_EQ(copied.out, infoAfter);
        // Removing the copy and the settings keeps the second round from finding the first round's
        // listing.
        fs::remove(copy);
        fs::remove(SettingsFile());
    }
}

TEST_F(DesktopRunTest, SignalsDuringAHeadlessImportLeaveTheDocumentOldOrNew) {
    {
        // The inner scope closes the stream, so every row is flushed before the import reads the
        // file.
        std::ofstream rows(work_ / "rows.txt", std::ios::binary);
        rows << "Doc\tAmount\tDescription\n";
        // 100000 rows make the import long enough for the signals to arrive while it is still
        // running.
        for (int i = 0; i < 100000; ++i)
            rows << i << '\t' << i % 1000 << ".50\tRow " << i << '\n';
    }
    const std::string before = ReadAll(work_ / "t.qv2");
    const auto lineCount = [&] {
        const ProgramResult info = RunProgram(
            kProgram, {"-cmd=get_tableinfo", "-cmd_file=t.qv2", "-cmd_table=Transactions", "-cmd_exit=1"},
            work_.string(), environment_);
        // Keeps only the first line, "LineCount\t" followed by the number of rows.
        return info.out.substr(0, info.out.find('\r'));
    };
    const std::string oldCount = lineCount();
    ASSERT_EQ(oldCount.substr(0, 10), "LineCount\t");
    // One signal: the import finishes and is saved, then 143. Two: the end
    // comes at once, before or after the rename, never in between. The
    // signals go once the program catches them; a run that ended before they
    // came shows nothing and is tried again.
    for (const int signals : {1, 2}) {
        SCOPED_TRACE(signals);
        int exitCode = 0;
        // At most three attempts; an exit code of 0 means the run ended before the signal arrived,
        // so the attempt is repeated.
        for (int attempt = 0; attempt < 3 && exitCode == 0; ++attempt) {
            // Each attempt starts from a fresh copy, so a finished earlier attempt cannot change
            // the count.
            fs::remove(work_ / "t.qv2");
            fs::copy_file(kSamples / "books.qv2", work_ / "t.qv2");
            const int pid = StartProgram(kProgram,
                                         {"-cmd=import", "-cmd_file=t.qv2", "-cmd_table=Transactions",
                                          "-cmd_p1=rows.txt", "-cmd_exit=1"},
                                         work_.string(), environment_, (root_ / "import.log").string());
            ASSERT_GT(pid, 0);
            const bool catching = WaitUntilCatching(pid, SIGTERM);
            // A run that never reaches the state awaited is stopped before the assertion ends the
            // test, so no program is left behind.
            if (!catching) StopProgram(pid);
            ASSERT_TRUE(catching) << ReadAll(root_ / "import.log");
            // With two signals, a first SIGTERM is sent without waiting, and SignalProgram then
            // sends the second one.
            if (signals == 2) kill(pid, SIGTERM);
            exitCode = SignalProgram(pid, SIGTERM);
        }
        // 143 is 128 plus SIGTERM's 15, the exit for both one and two signals.
        EXPECT_EQ(exitCode, 143) << ReadAll(root_ / "import.log");
        const std::string count = lineCount();
        if (signals == 1) {
            EXPECT_NE(count, oldCount) << "the running import finishes";
        }
        if (count == oldCount) {
            EXPECT_EQ(ReadAll(work_ / "t.qv2"), before);
        } else {
            // A changed document must hold the whole import: for example an old count of 5 must
            // become 100005, never anything in between.
            EXPECT_EQ(count, "LineCount\t" + std::to_string(std::stoi(oldCount.substr(10)) + 100000));
        }
    }
}

namespace {

// Seconds a program may take to end after its signal or its lost display:
// far above what an end takes, so that only a program waiting for somebody
// reaches it.
constexpr int kEndSeconds = 30;

// A file system of 2 MiB at path, seen by this process and the programs it
// starts only (a mount namespace of their own); false when this process may
// not mount.
bool MountSmallFileSystem(const fs::path& path) {
    // Moves the process into a mount namespace of its own; the namespace remains for the rest of
    // the process and for every program started later.
    if (unshare(CLONE_NEWNS) != 0) return false;
    // Makes every mount private recursively, so the tmpfs below does not propagate back to the
    // original namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", path.c_str(), "tmpfs", 0, "size=2m,mode=0755") == 0;
}

// Writes into folder until the file system is full.
void FillFileSystem(const fs::path& folder) {
    // Without a filler file the function returns quietly and the file system stays unfilled.
    const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'x');
    // write gives 0 or -1 once no whole block fits any more.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // What a partial block left free goes too.
    while (write(fd, "x", 1) > 0) {
    }
    // The filler stays in place, so the file system remains full for the run that follows.
    close(fd);
}

} // namespace

// Builds on DesktopRunTest: the same root, environment, window_ and TearDown.
class UnattendedEndTest : public DesktopRunTest {
protected:
    // The window on file (its own environment), one row deleted through the
    // socket; the table's description after the change.
    std::string StartAndChange(const fs::path& file, const std::vector<std::string>& environment) {
        // StartWindow cannot be used here, because it always uses the offscreen environment; the
        // caller chooses the environment instead.
        window_ = StartProgram(kProgram, {file.string()}, work_.string(), environment, Log().string());
        EXPECT_GT(window_, 0);
        const std::string info = "cmd=get_tableinfo cmd_file=" + file.string() + " cmd_table=Transactions";
        std::string before;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls for up to 60 s until the window answers with a table description. EXPECT rather
        // than ASSERT, since this helper returns a value.
        while (std::chrono::steady_clock::now() < deadline) {
            before = Client("request", info).out;
            if (before.substr(0, 10) == "LineCount\t") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(before.substr(0, 10), "LineCount\t") << ReadAll(Log());
        // Row 1 is deleted and not saved, which leaves unsaved changes for the end to keep.
        const ProgramResult deleted = Client("request", "cmd=deletelines cmd_file=" + file.string() +
                                                            " cmd_table=Transactions cmd_p1=1 cmd_p2=1");
        EXPECT_EQ(deleted.exitCode, 0) << deleted.out;
        const std::string after = Client("request", info).out;
        EXPECT_NE(after, before);
        return after;
    }
    // The table's description in the copy, read by a run of its own.
    std::string InfoOf(const fs::path& copy) const {
        // A headless run of its own reads the copy, independent of the window.
        return RunProgram(kProgram,
                          {"-cmd=get_tableinfo", "-cmd_file=" + copy.string(), "-cmd_table=Transactions",
                           "-cmd_exit=1"},
                          work_.string(), environment_)
            .out;
    }
    // The first automatic copy the settings list.
    std::string ListedCopy() const {
        // With no [Autobackup] section the search starts at the end of the text and finds nothing.
        // A missing settings file or a missing File1 gives an empty string; for example,
        // `File1="/a/b"` gives "/a/b".
        const std::string settings = ReadAll(SettingsFile());
        const size_t section = settings.find("[Autobackup]");
        const size_t value =
            settings.find("File1=\"", section == std::string::npos ? settings.size() : section);
        if (value == std::string::npos) return std::string();
        return settings.substr(value + 7, settings.find('"', value + 7) - value - 7);
    }
    // The private folder lies under XDG_DATA_HOME; the copy's name is the document's name prefixed
    // with "auto_backup ".
    fs::path PrivateCopy() const { return root_ / "data/orvane/autobackup/auto_backup t.qv2"; }
    fs::path Log() const { return root_ / "window.log"; }

    // SIGTERM ends the run at once with 143; the changes are in the private
    // folder, listed in the settings and named on standard error.
    void ExpectEndKeepingChangesPrivately(const std::string& changed) {
        const auto signalled = std::chrono::steady_clock::now();
        // kEndSeconds bounds the wait: a program still waiting after that long fails the exit-code
        // check.
        EXPECT_EQ(SignalProgram(window_, SIGTERM, kEndSeconds), 128 + SIGTERM) << ReadAll(Log());
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - signalled);
        window_ = -1;
        // The time taken is written to the test report as the property EndMilliseconds.
        RecordProperty("EndMilliseconds", int(ms.count()));
        // This ASSERT ends only the helper, and the caller's later checks still run.
        ASSERT_TRUE(fs::exists(PrivateCopy())) << ReadAll(Log());
        EXPECT_EQ(ListedCopy(), PrivateCopy().string());
        EXPECT_NE(ReadAll(Log()).find("its unsaved changes are kept in " + PrivateCopy().string()),
                  std::string::npos)
            << ReadAll(Log());
        EXPECT_EQ(InfoOf(PrivateCopy()), changed);
    }
};

TEST_F(UnattendedEndTest, ASignalKeepsTheChangesInThePrivateFolderWhenTheDocumentsFolderIsGone) {
    // The folder moved away, or a plain file now in its place; the private
    // folder made by the program, or the user's own link to a folder of theirs.
    struct Case {
        bool fileInItsPlace;
        bool privateFolderLinked;
    };
    // Three cases: the folder moved away, a plain file left in its place, and the folder moved
    // away while the private folder is a link.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.fileInItsPlace ? "file in its place" : "folder moved") +
                     (c.privateFolderLinked ? ", private folder a link" : ""));
        const fs::path folder = root_ / "docs";
        const fs::path elsewhere = root_ / "elsewhere";
        fs::create_directory(folder);
        fs::copy_file(kSamples / "books.qv2", folder / "t.qv2");
        // The link replaces the automatic-copy folder, so the copy must arrive in "elsewhere" by
        // way of the link.
        if (c.privateFolderLinked) {
            fs::create_directories(root_ / "data/orvane");
            fs::create_directory(elsewhere);
            fs::create_directory_symlink(elsewhere, PrivateCopy().parent_path());
        }
        const std::string changed = StartAndChange(folder / "t.qv2", WindowEnvironment());
        // The rename happens after the change, while the window holds the document open, so its
        // folder is gone when the signal comes.
        fs::rename(folder, root_ / "moved");
        if (c.fileInItsPlace) std::ofstream(folder) << "not a folder";

        ExpectEndKeepingChangesPrivately(changed);
        // The moved document still has the sample's bytes: nothing was saved into it.
        EXPECT_EQ(ReadAll(root_ / "moved/t.qv2"), ReadAll(kSamples / "books.qv2"));
        if (c.privateFolderLinked) {
            // The link must still be there, not replaced by a real folder.
            EXPECT_TRUE(fs::is_symlink(PrivateCopy().parent_path()));
            EXPECT_TRUE(fs::exists(elsewhere / PrivateCopy().filename()));
        }
        // Cleans up every case completely, so the next one starts without a folder, a copy or a
        // listing.
        fs::remove_all(root_ / "moved");
        fs::remove_all(folder);
        fs::remove(PrivateCopy());
        fs::remove_all(root_ / "data/orvane");
        fs::remove_all(elsewhere);
        fs::remove(SettingsFile());
    }
}

TEST_F(UnattendedEndTest, ASignalWithTheDocumentsDiskFullKeepsTheChangesInThePrivateFolder) {
    const fs::path folder = root_ / "small";
    fs::create_directory(folder);
    // GTEST_SKIP in the body returns from the test, so nothing below runs without the mount.
    if (!MountSmallFileSystem(folder)) GTEST_SKIP() << "no file system can be mounted here";
    fs::copy_file(kSamples / "books.qv2", folder / "t.qv2");
    const std::string changed = StartAndChange(folder / "t.qv2", WindowEnvironment());
    // The disk is filled only after the window has loaded the document and made the change.
    FillFileSystem(folder);

    ExpectEndKeepingChangesPrivately(changed);
    // The document still has the sample's bytes, so no partial write replaced it.
    EXPECT_EQ(ReadAll(folder / "t.qv2"), ReadAll(kSamples / "books.qv2"));
    std::error_code ignored;
    // The error_code overload keeps a failing check of the path from throwing.
    EXPECT_FALSE(fs::exists(folder / "auto_backup t.qv2", ignored));
}

TEST_F(UnattendedEndTest, ALostDisplayKeepsTheChangesBesideTheDocument) {
    // A private X server whose loss the test controls, unlike the offscreen platform.
    OwnXServer server("1024x768x24");
    ASSERT_TRUE(server.Start()) << server.Error();
    std::vector<std::string> env = environment_;
    env.push_back("DISPLAY=" + server.Display());
    const fs::path file = work_ / "t.qv2";
    const std::string changed = StartAndChange(file, env);

    // SIGKILL removes the display without any orderly shutdown.
    server.Stop(SIGKILL);
    // kProgramDidNotEnd marks a wait that ran past kEndSeconds.
    const int exitCode = WaitForProgram(window_, kEndSeconds);
    window_ = -1;
    EXPECT_NE(exitCode, kProgramDidNotEnd);
    EXPECT_GT(exitCode, 0) << "the program did not end by itself with an error code: " << ReadAll(Log());
    // Unlike the signal cases, the copy lies beside the document, because its folder can still be
    // written.
    const fs::path copy = work_ / "auto_backup t.qv2";
    ASSERT_TRUE(fs::exists(copy)) << ReadAll(Log());
    EXPECT_EQ(ListedCopy(), copy.string());
    EXPECT_NE(ReadAll(Log()).find("its unsaved changes are kept in " + copy.string()), std::string::npos)
        << ReadAll(Log());
    EXPECT_EQ(InfoOf(copy), changed);
    EXPECT_EQ(ReadAll(file), ReadAll(kSamples / "books.qv2")) << "the document was saved silently";
}
