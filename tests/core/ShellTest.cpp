/*
 * Tests how Shell starts outside programs: desktop hand-overs through a configurable opener, mail
 * through xdg-email found in PATH, StartProgram with or without waiting, and RunFilter, which runs
 * a program in a process group of its own and ends its tree. Small shell scripts written into a
 * TempFolder record their arguments and pids, or wait for a "go" file, so that outcomes depend on
 * files rather than on clocks. DesktopOpenerScope and RecordingFeedback replace process-wide
 * settings for one scope and put back the previous ones when destroyed, so they must end in the
 * reverse order of creation. Late desktop refusals are state shared by every test in the process,
 * so the test that counts them first drains what earlier tests left behind.
 */
#include "platform/Shell.h"

#include "platform/DesktopFeedback.h"

#include "ProcessEnd.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using Ms = std::chrono::milliseconds;

// A missing or unreadable file yields an empty string, because the failed stream gives nothing to
// copy.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Checks before each 20 ms sleep, so a file that already exists is found at once; with a zero
// limit the loop never runs and the result is false.
bool WaitForFile(const std::string& path, Ms limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(Ms(20));
    }
    return false;
}

// A script that writes each of its arguments on a line of its own into out.
std::string MakeRecorder(const TempFolder& folder, const std::string& out, int exitCode = 0) {
    const std::string path = folder / "recorder.sh";
    // The list is written to out.part and then renamed, so any reader that sees out sees it
    // complete. The paths sit inside single quotes and must not contain one.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << ".part'\n/bin/mv '" << out
                        << ".part' '" << out << "'\nexit " << exitCode << "\n";
    // The script runs through its "#!/bin/sh" line, which needs the execute bits.
    chmod(path.c_str(), 0755);
    return path;
}

// Sets Shell's desktop opener program for the lifetime of the scope and restores the previous one
// in the destructor.
class DesktopOpenerScope {
public:
    explicit DesktopOpenerScope(const std::string& program) : old_(Shell::DesktopOpener()) {
        Shell::SetDesktopOpener(program);
    }
    ~DesktopOpenerScope() { Shell::SetDesktopOpener(old_); }

private:
    // The opener that was set before this scope, put back on destruction.
    std::string old_;
};

// Keeps what the desktop feedback was told while it is installed.
class RecordingFeedback : public DesktopFeedback {
public:
    // The arguments of one ReportRefusal call, kept in order of arrival.
    struct Refusal {
        std::string subject;
        std::string helper;
        DesktopRefusal why;
    };
    // Installs itself and keeps what it replaced; the destructor reinstalls that, so in the loop
    // below each iteration's instance is gone before the next one installs itself.
    RecordingFeedback() : previous_(InstallDesktopFeedback(this)) {}
    ~RecordingFeedback() override { InstallDesktopFeedback(previous_); }
    RecordingFeedback(const RecordingFeedback&) = delete;
    RecordingFeedback& operator=(const RecordingFeedback&) = delete;

    void ReportRefusal(const std::string& subject, const std::string& helper,
                       DesktopRefusal why) const override {
        // The overrides are const, which is why the recording fields are mutable.
        refusals.push_back({subject, helper, why});
    }
    // Counts the hand-overs announced as possibly answered after their wait has ended.
    void ExpectLateAnswers() const override { ++lateAnswersExpected; }
    mutable std::vector<Refusal> refusals;
    mutable int lateAnswersExpected = 0;

private:
    // Whatever InstallDesktopFeedback returned on construction, reinstalled on destruction.
    const DesktopFeedback* previous_;
};

// The helpers here always end: their answer is always waited for.
constexpr int kLongWait = 60000;

TEST(Shell, AHandOverTheDesktopRefusesIsReportedOnceWithItsReason) {
    TempFolder folder;
    const std::string out = folder / "opened";
    const std::string address = "https://example.org/support?x=1";
    // Exit code of the opener and the refusal expected for it: 0 means success with no report, and
    // 137, outside the codes 1 to 5, is reported as kFailed just like 4.
    const struct {
        int exitCode;
        std::optional<DesktopRefusal> why;
    } kCases[] = {
        {0, std::nullopt},
        {1, DesktopRefusal::kBadRequest},
        {2, DesktopRefusal::kNotFound},
        {3, DesktopRefusal::kNoHandler},
        {4, DesktopRefusal::kFailed},
        {5, DesktopRefusal::kNoAccess},
        {137, DesktopRefusal::kFailed},
    };
    for (const auto& c : kCases) {
        RecordingFeedback feedback;
        const std::string helper = MakeRecorder(folder, out, c.exitCode);
        DesktopOpenerScope opener(helper);
        // OpenWithDesktop is expected to return true exactly when no refusal applies; the recorder
        // writes its argument before it exits, so the file holds the address whatever the exit
        // code.
        EXPECT_EQ(Shell::OpenWithDesktop(address, kLongWait), !c.why) << c.exitCode;
        EXPECT_EQ(ReadAll(out), address + "\n");
        ASSERT_EQ(feedback.refusals.size(), c.why ? 1u : 0u) << c.exitCode;
        if (!c.why) continue;
        EXPECT_EQ(feedback.refusals[0].subject, address);
        EXPECT_EQ(feedback.refusals[0].helper, helper);
        EXPECT_EQ(feedback.refusals[0].why, *c.why) << c.exitCode;
    }
    {
        RecordingFeedback feedback;
        // The helper path does not exist; the refusal is kNoHelper and names that path as given.
        DesktopOpenerScope opener(folder / "missing-opener");
        EXPECT_FALSE(Shell::OpenWithDesktop("/tmp/report.pdf", kLongWait));
        ASSERT_EQ(feedback.refusals.size(), 1u);
        EXPECT_EQ(feedback.refusals[0].subject, "/tmp/report.pdf");
        EXPECT_EQ(feedback.refusals[0].helper, folder / "missing-opener");
        EXPECT_EQ(feedback.refusals[0].why, DesktopRefusal::kNoHelper);
    }
    {
        // A handler still in the foreground took the request: nothing to say.
        RecordingFeedback feedback;
        // /bin/sleep 3 is still running when the 100 ms wait runs out, and that counts as success
        // with no refusal.
        DesktopOpenerScope opener("/bin/sleep");
        EXPECT_TRUE(Shell::OpenWithDesktop("3", 100));
        EXPECT_TRUE(feedback.refusals.empty());
    }
}

TEST(Shell, AHelperThatRefusesAfterTheWaitIsReportedLateOnce) {
    TempFolder folder;
    // The helper answers "no handler" once the test lets it, long after the wait.
    const std::string go = folder / "go";
    const std::string helper = folder / "slow-opener.sh";
    // Polls for go at most 6000 times at 10 ms, about a minute, then exits 3, which the first test
    // maps to kNoHandler.
    std::ofstream(helper) << "#!/bin/sh\ni=0\nwhile [ ! -e '" << go
                          << "' ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\nexit 3\n";
    chmod(helper.c_str(), 0755);
    // Hand-overs of other tests in this process are answered first.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Drains hand-overs left by earlier tests for up to 30 s, so the counts below concern this
    // hand-over alone.
    while (Shell::LateDesktopRefusalsPending() && std::chrono::steady_clock::now() < settled) {
        Shell::ReportLateDesktopRefusals();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(Shell::LateDesktopRefusalsPending());
    RecordingFeedback feedback;
    DesktopOpenerScope opener(helper);
    // 50 ms is far shorter than the helper's life, so the call returns true and announces one late
    // answer to the feedback.
    EXPECT_TRUE(Shell::OpenWithDesktop("/tmp/report.pdf", 50));
    EXPECT_EQ(feedback.lateAnswersExpected, 1);
    EXPECT_TRUE(Shell::LateDesktopRefusalsPending()) << "the helper still runs";
    // While the helper still runs there is nothing to report, so the call returns false and
    // reports nothing.
    EXPECT_FALSE(Shell::ReportLateDesktopRefusals());
    EXPECT_TRUE(feedback.refusals.empty());
    std::ofstream(go) << "go";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // After go appears the helper exits; polls for up to 15 s until a call reports something and
    // returns true.
    while (!Shell::ReportLateDesktopRefusals() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(feedback.refusals.size(), 1u);
    EXPECT_EQ(feedback.refusals[0].subject, "/tmp/report.pdf");
    EXPECT_EQ(feedback.refusals[0].helper, helper);
    EXPECT_EQ(feedback.refusals[0].why, DesktopRefusal::kNoHandler);
    // A refusal reported once is no longer pending, so a second call finds nothing.
    EXPECT_FALSE(Shell::ReportLateDesktopRefusals()) << "told once";
    EXPECT_FALSE(Shell::LateDesktopRefusalsPending()) << "nothing more to look for";
}

TEST(Shell, TheMailProgramGetsTheFileAndTheSubjectAsOneArgumentEach) {
    TempFolder folder;
    const std::string out = folder / "mailed";
    // xdg-email is looked up in PATH, so the recorder is renamed into a folder that becomes the
    // whole PATH.
    std::filesystem::create_directory(folder / "bin");
    std::filesystem::rename(MakeRecorder(folder, out), folder / "bin/xdg-email");
    RecordingFeedback feedback;
    ScopedEnvironment environment;
    environment.Set("PATH", folder / "bin");
    // Expected lines: --attach and the file, then --subject and the subject, each one argument
    // even with blanks, quotes, $( ) or leading dashes; an empty subject drops the --subject pair.
    const struct {
        std::string file;
        std::string subject;
        std::string expected;
    } kCases[] = {
        {"/home/u/-a \"b\" it's.qv2", "--subject $(id) 'x'  y",
         "--attach\n/home/u/-a \"b\" it's.qv2\n--subject\n--subject $(id) 'x'  y\n"},
        {"-lead.qv2", "", "--attach\n-lead.qv2\n"},
    };
    for (const auto& c : kCases) {
        std::filesystem::remove(out);
        EXPECT_TRUE(Shell::SendFileByMail(c.file, c.subject, kLongWait));
        EXPECT_EQ(ReadAll(out), c.expected);
    }
    std::filesystem::remove(out);
    // An empty file name is refused before anything starts: the recorder never writes out.
    EXPECT_FALSE(Shell::SendFileByMail("", "subject", kLongWait));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(feedback.refusals.empty());
}

TEST(Shell, StartProgramWaitsForTheEndAndGivesTheStatus) {
    int status = -5;
    // The exit code of the program comes back through status.
    EXPECT_TRUE(Shell::StartProgram({"/bin/true"}, 5000, &status));
    EXPECT_EQ(status, 0);
    // Ending in time is success whatever the program answered.
    EXPECT_TRUE(Shell::StartProgram({"/bin/false"}, 5000, &status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Shell::StartProgram({"true"}, 5000, &status)) << "a bare name is found in PATH";
    // The shell ends itself with SIGTERM; status is 128 plus the signal number, 143 here.
    EXPECT_TRUE(Shell::StartProgram({"/bin/sh", "-c", "kill -TERM $$"}, 5000, &status));
    EXPECT_EQ(status, 128 + 15);
}

TEST(Shell, StartProgramFailsWhenNothingCanStart) {
    TempFolder folder;
    const std::string notExecutable = folder / "plain.txt";
    std::ofstream(notExecutable) << "text";
    // Empty argv, empty name, missing path, unknown bare name with no wait, a file without execute
    // bits, and an argument with an embedded NUL, which cannot travel as a C string through exec.
    EXPECT_FALSE(Shell::StartProgram({}, 1000));
    EXPECT_FALSE(Shell::StartProgram({""}, 1000));
    EXPECT_FALSE(Shell::StartProgram({folder / "missing"}, 1000));
    EXPECT_FALSE(Shell::StartProgram({"no-such-program-orv"}, 0));
    EXPECT_FALSE(Shell::StartProgram({notExecutable}, 1000));
    EXPECT_FALSE(Shell::StartProgram({"/bin/echo", std::string("cut\0short", 9)}, 1000));
}

// A program that ends only when the file go appears (or after a minute),
// writing finished then: whether it ended does not depend on a clock.
std::vector<std::string> WaitingProgram(const std::string& go, const std::string& finished) {
    // With sh -c the words after the script become $0 and $1, so go is $0 and finished is $1. The
    // loop gives up after 6000 polls of 10 ms, and mv makes finished appear whole.
    return {"/bin/sh", "-c",
            "i=0; while [ ! -e \"$0\" ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done; "
            "echo done > \"$1.part\"; mv \"$1.part\" \"$1\"",
            go, finished};
}

TEST(Shell, ATimedOutProgramKeepsRunning) {
    TempFolder folder;
    const std::string go = folder / "go";
    const std::string marker = folder / "finished";
    const auto start = std::chrono::steady_clock::now();
    // With a 150 ms wait the program is still blocked on go, so the call returns false only after
    // about that long; the marker appearing later shows the program was left running.
    EXPECT_FALSE(Shell::StartProgram(WaitingProgram(go, marker), 150));
    EXPECT_GE(std::chrono::steady_clock::now() - start, Ms(140));
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::ofstream(go) << "go";
    EXPECT_TRUE(WaitForFile(marker, Ms(60000))) << "the program was stopped";
}

TEST(Shell, WithoutWaitingItAnswersAtOnce) {
    TempFolder folder;
    const std::string go = folder / "go";
    const std::string marker = folder / "finished";
    // A zero wait answers true as soon as the program is started.
    EXPECT_TRUE(Shell::StartProgram(WaitingProgram(go, marker), 0));
    // The program cannot have ended yet: the answer came without waiting for it.
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::ofstream(go) << "go";
    EXPECT_TRUE(WaitForFile(marker, Ms(60000)));
}

TEST(Shell, ArgumentsArriveVerbatim) {
    TempFolder folder;
    const std::string out = folder / "args";
    const std::string recorder = MakeRecorder(folder, out);
    const std::vector<std::string> args = {
        "a b", "$(touch " + (folder / "pwned") + ")", ";", "", "\xC3\xBC", "*", "'\"", "-x"};
    std::vector<std::string> argv = {recorder};
    argv.insert(argv.end(), args.begin(), args.end());
    // The recorder writes one line per argument, so the expected text is each argument followed by
    // a newline, the empty one included.
    ASSERT_TRUE(Shell::StartProgram(argv, 60000));
    std::string expected;
    for (const std::string& a : args)
        expected += a + "\n";
    EXPECT_EQ(ReadAll(out), expected);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(Shell, TheDesktopOpenerGetsTheTargetAlone) {
    TempFolder folder;
    const std::string out = folder / "opened";
    DesktopOpenerScope opener(MakeRecorder(folder, out));
    // The recorder ends well inside the wait, however slow the machine.
    EXPECT_TRUE(Shell::OpenWithDesktop("https://example.org/a b?x=1&y=$(id)", 60000));
    EXPECT_EQ(ReadAll(out), "https://example.org/a b?x=1&y=$(id)\n");
    std::filesystem::remove(out);
    // A leading '-' would read as an option of the opener.
    EXPECT_TRUE(Shell::OpenWithDesktop("-name.pdf", 60000));
    // A leading dash is expected to reach the opener with "./" in front of it.
    EXPECT_EQ(ReadAll(out), "./-name.pdf\n");
    // An empty target is refused, here with the default wait.
    EXPECT_FALSE(Shell::OpenWithDesktop(""));
}

TEST(Shell, TheDesktopOpenersAnswerCounts) {
    TempFolder folder;
    const std::string out = folder / "opened";
    {
        DesktopOpenerScope opener(MakeRecorder(folder, out, 3));
        // Exit code 3 from the opener is a refusal, so the call returns false.
        EXPECT_FALSE(Shell::OpenWithDesktop("/no/handler.xyz", 60000));
    }
    {
        DesktopOpenerScope opener(folder / "missing-opener");
        EXPECT_FALSE(Shell::OpenWithDesktop("/tmp", 60000));
    }
    {
        // A handler that stays in the foreground has taken the request: one
        // that waits for the file its argument names.
        const std::string go = folder / "go";
        const std::string handler = folder / "handler.sh";
        // The handler waits for the file named by its first argument, staying in the foreground
        // past the 200 ms wait; ended appears only after go, showing it was not stopped.
        std::ofstream(handler) << "#!/bin/sh\ni=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 6000 ]; do sleep 0.01; "
                                  "i=$((i+1)); done\ntouch '"
                               << (folder / "ended") << "'\n";
        chmod(handler.c_str(), 0755);
        DesktopOpenerScope opener(handler);
        EXPECT_TRUE(Shell::OpenWithDesktop(go, 200));
        EXPECT_FALSE(std::filesystem::exists(folder / "ended"));
        std::ofstream(go) << "go";
        EXPECT_TRUE(WaitForFile(folder / "ended", Ms(60000)));
    }
}

// Yields 0 when the file is missing or holds no number, since pid keeps its initial value.
pid_t ReadPid(const std::string& path) {
    std::ifstream in(path);
    long pid = 0;
    in >> pid;
    return pid_t(pid);
}

std::string WriteScript(const TempFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = folder / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path;
}

TEST(Shell, AFilterRunsAloneInItsGroupWithItsArgumentsAndNoDescriptorOfOurs) {
    TempFolder folder;
    const std::string out = folder / "out";
    // A descriptor the program holds without close-on-exec must not reach the child.
    const int leaked = open((folder / "held").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(leaked, 3);
    // The script records its arguments, then its process group (field 5 of /proc/<pid>/stat) and
    // pid, then whether the leaked descriptor number is open in it, then whether a line could be
    // read from its input.
    const std::string script = WriteScript(
        folder, "filter.sh",
        "printf '%s\\n' \"$@\" > '" + out + "'\n"
        "echo \"pgrp=$(cut -d' ' -f5 /proc/$$/stat) pid=$$\" >> '" + out + "'\n"
        "[ -e /proc/$$/fd/" + std::to_string(leaked) + " ] && echo leaked >> '" + out + "'\n"
        "read line && echo read >> '" + out + "'\nexit 7\n");
    int status = -1;
    const std::vector<std::string> args = {"a b", "$(touch " + (folder / "pwned") + ")", "", "-x", "'\""};
    std::vector<std::string> argv = {script};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(Shell::RunFilter(argv, 60000, &status), Shell::FilterEnd::kEnded);
    close(leaked);
    EXPECT_EQ(status, 7);
    const std::string text = ReadAll(out);
    std::string expected;
    for (const std::string& a : args)
        expected += a + "\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    const std::string ids = text.substr(expected.size());
    const size_t pgrp = ids.find("pgrp="), pid = ids.find(" pid=");
    ASSERT_NE(pid, std::string::npos) << ids;
    // A group id equal to the pid means the filter leads a process group of its own.
    EXPECT_EQ(ids.substr(pgrp + 5, pid - pgrp - 5), ids.substr(pid + 5, ids.find('\n') - pid - 5));
    EXPECT_EQ(ids.find("leaked"), std::string::npos);
    // read fails at once on an empty input, so no "read" line is written.
    EXPECT_EQ(ids.find("read"), std::string::npos) << "input is /dev/null";
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(Shell, AFilterThatOutstaysItsWaitIsStoppedWithItsWholeGroup) {
    TempFolder folder;
    const struct {
        const char* name;
        const char* body;
        int waitMs;
        Shell::FilterEnd end;
    } cases[] = {
        // Waits for a background child past the wait.
        {"waits", "sleep 60 &\necho $! > \"$0.pid\"\nwait\n", 300, Shell::FilterEnd::kStopped},
        // Deaf to SIGTERM: SIGKILL follows.
        {"deaf", "trap '' TERM\nsleep 60 &\necho $! > \"$0.pid\"\nwhile :; do sleep 1; done\n", 300,
         Shell::FilterEnd::kStopped},
        // No wait at all: stopped at once.
        {"nowait", "sleep 60 &\necho $! > \"$0.pid\"\nwait\n", 0, Shell::FilterEnd::kStopped},
        // Ends in time but leaves a child behind: the child goes too.
        {"leaves", "sleep 60 &\necho $! > \"$0.pid\"\nexit 0\n", 60000, Shell::FilterEnd::kEnded},
        // Its child left the group and the session: it goes all the same.
        {"leaves its session",
         "setsid sh -c 'echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"; exec sleep 60' x \"$0.pid\" &\n"
         "while [ ! -s \"$0.pid\" ]; do sleep 0.01; done\nexit 0\n",
         60000, Shell::FilterEnd::kEnded},
    };
    // Each run must answer within 30 s, and the background sleep whose pid the script saved must
    // end within 10 s, showing that what the filter started was ended with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = WriteScript(folder, c.name, c.body);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Shell::RunFilter({script}, c.waitMs), c.end);
        EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(30000));
        const pid_t child = ReadPid(script + ".pid");
        // With a zero wait the script may be stopped before it writes its pid file, so the pid is
        // required only when it had time.
        if (c.waitMs > 0) {
            EXPECT_GT(child, 0);
        }
        if (child > 0) {
            EXPECT_TRUE(EndsWithin(child, Ms(10000)));
        }
    }
}

TEST(Shell, AFilterThatKillsItsParentIsStillWatchedAndEndsWithEverythingItStarted) {
    TempFolder folder;
    const struct {
        const char* name;
        const char* body;
        int waitMs;
        Shell::FilterEnd end;
        int status;
    } cases[] = {
        {"hangs", "sleep 60 &\necho $! > \"$0.pid\"\necho $$ > \"$0.self\"\nkill -9 $PPID\nwait\n", 500,
         Shell::FilterEnd::kStopped, -1},
        {"ends", "sleep 60 &\necho $! > \"$0.pid\"\necho $$ > \"$0.self\"\nkill -9 $PPID\nexit 5\n", 60000,
         Shell::FilterEnd::kEnded, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = WriteScript(folder, c.name, c.body);
        int status = -1;
        // The script kills the process that started it with SIGKILL; RunFilter must still report
        // the script itself: status -1 when stopped, its exit code 5 when it ended.
        EXPECT_EQ(Shell::RunFilter({script}, c.waitMs, &status), c.end);
        EXPECT_EQ(status, c.status);
        for (const char* kept : {".pid", ".self"}) {
            const pid_t pid = ReadPid(script + kept);
            ASSERT_GT(pid, 0) << kept;
            EXPECT_TRUE(EndsWithin(pid, Ms(10000))) << kept << " outlived the filter's run";
            // EndsWithin with zero only checks the present moment; any survivor is killed so that
            // later tests do not meet it.
            if (!EndsWithin(pid, Ms(0))) kill(pid, SIGKILL);
        }
    }
}

TEST(Shell, AStoppedFilterAnswersInBoundedTimeWhenItsGuardCannotReport) {
    TempFolder folder;
    // The filter finds its guard (the ancestor whose parent is this test),
    // stops it, then says so; the wait is cancelled at that moment.
    const std::string script = WriteScript(
        folder, "stops-its-guard",
        "p=$$\nwhile :; do pp=$(cut -d' ' -f4 /proc/$p/stat); [ \"$pp\" = \"$1\" ] && break\n"
        "[ \"$pp\" -gt 1 ] || exit 1\np=$pp\ndone\n"
        "sleep 60 &\necho $! > \"$0.pid\"\nkill -STOP $p\necho $p > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.guard\"\n"
        "wait\n");
    // Runs on another thread so the test can bound its wait to 60 s and resume the guard whatever
    // happened. The script climbs parents through field 4 of /proc/<pid>/stat until the parent is
    // this test's pid, given as $1, and exits 1 once it reaches pid 1.
    auto run = std::async(std::launch::async, [&] {
        // The predicate is asked during the wait; once the .guard file exists it returns false,
        // which is expected to end the run as kCancelled.
        return Shell::RunFilter({script, std::to_string(getpid())}, 600000, nullptr,
                                [&] { return !std::filesystem::exists(script + ".guard"); });
    });
    const bool answered = run.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    const pid_t guard = ReadPid(script + ".guard");
    ASSERT_GT(guard, 0);
    // Let the guard go on: it cleans up and ends, also when the run hung.
    kill(guard, SIGCONT);
    EXPECT_TRUE(answered) << "the stop waited for a guard that cannot report";
    EXPECT_EQ(run.get(), Shell::FilterEnd::kCancelled);
    const pid_t child = ReadPid(script + ".pid");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(EndsWithin(child, Ms(20000))) << "the guard, let go, cleans up";
    EXPECT_TRUE(EndsWithin(guard, Ms(20000))) << "and is collected";
    if (!EndsWithin(child, Ms(0))) kill(child, SIGKILL);
}

// Hands a "browser" to the desktop as the help does for a web link: the
// opener leaves it running and ends, so that a subreaper adopts it. Its
// number, 0 when the hand-over failed.
pid_t HandOffABrowser(const TempFolder& folder, const std::string& pidFile) {
    // The opener starts sleep in the background and ends; the pid is written through a tmp file
    // and mv, so a reader never sees part of a number.
    const std::string opener =
        WriteScript(folder, "opener.sh", "sleep 60 &\necho $! > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
    DesktopOpenerScope scope(opener);
    // The pid file's path is the target handed to the opener, so it arrives as $1.
    if (!Shell::OpenWithDesktop(pidFile, kLongWait)) return 0;
    return ReadPid(pidFile);
}

// The command name in /proc/<pid>/stat is in parentheses and may hold blanks or ')', so the fields
// after the last ')' are read: state, then parent pid. An unreadable file yields 0.
pid_t ParentOf(pid_t pid) {
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    return pid_t(parent);
}

TEST(Shell, AFilterEndsWithItsOwnTreeAloneNotWithWhatTheProgramAdoptedMeanwhile) {
    TempFolder folder;
    // The filter's child leaves the filter's session and loses its parent, so
    // that the guard adopts it. The filter says so and waits until told to go
    // on; meanwhile this process adopts a browser handed to the desktop.
    const std::string start =
        "(setsid sh -c 'echo $$ > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"; exec sleep 60' x \"$0.pid\" &)\n"
        "while [ ! -s \"$0.pid\" ]; do sleep 0.01; done\ntouch \"$0.started\"\n"
        "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\n";
    // The guard: the ancestor whose parent is this test.
    const std::string findGuard =
        "p=$$\nwhile :; do pp=$(cut -d' ' -f4 /proc/$p/stat); [ \"$pp\" = \"$1\" ] && break\n"
        "[ \"$pp\" -gt 1 ] || exit 1\np=$pp\ndone\n";
    const struct {
        const char* name;
        std::string body;
        Shell::FilterEnd end;
    } cases[] = {
        {"ends", start + "exit 0\n", Shell::FilterEnd::kEnded},
        {"kills its guard", start + findGuard + "kill -KILL $p\nexit 0\n", Shell::FilterEnd::kStopped},
        {"stops its guard", start + findGuard + "kill -STOP $p\ntouch \"$0.cancel\"\nexit 0\n",
         Shell::FilterEnd::kCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Its name has no blank: the guard is found by fields of /proc's lines.
        std::string file = c.name;
        std::replace(file.begin(), file.end(), ' ', '-');
        // The name, blanks replaced, becomes the script's file name.
        const std::string script = WriteScript(folder, file, c.body);
        pid_t browser = 0;
        bool told = false;
        const Shell::FilterEnd end =
            Shell::RunFilter({script, std::to_string(getpid())}, 600000, nullptr, [&] {
                if (std::filesystem::exists(script + ".cancel")) return false;
                if (browser == 0 && std::filesystem::exists(script + ".started")) {
                    browser = HandOffABrowser(folder, script + ".browser");
                } else if (browser > 0 && !told) {
                    // Asked again: the tree has been looked at since the child was there.
                    std::ofstream(script + ".go") << "go";
                    told = true;
                }
                return true;
            });
        EXPECT_EQ(end, c.end);
        const pid_t child = ReadPid(script + ".pid");
        ASSERT_GT(child, 0);
        ASSERT_GT(browser, 0) << "the browser was not handed off";
        EXPECT_TRUE(EndsWithin(child, Ms(10000))) << "the filter's child outlived the run";
        // The browser, adopted by this process meanwhile, must survive: the run ends only its own
        // tree.
        EXPECT_FALSE(EndsWithin(browser, Ms(0))) << "the browser was ended with the filter";
        EXPECT_EQ(ParentOf(browser), getpid()) << "adopted by this process while the filter ran";
        for (const pid_t pid : {child, browser})
            if (!EndsWithin(pid, Ms(0))) kill(pid, SIGKILL);
    }
}

TEST(Shell, AFilterIsNeverSearchedForNorStartedFromNothing) {
    TempFolder folder;
    const std::string plain = folder / "plain.txt";
    std::ofstream(plain) << "text";
    // No PATH search: a bare name and a relative path are refused alike, as are an empty argv or
    // name, a missing path, a non-executable file and an embedded NUL.
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
             {}, {""}, {"true"}, {"bin/true"}, {folder / "missing"}, {plain}, {"/bin/echo", std::string("a\0b", 3)}})
        EXPECT_EQ(Shell::RunFilter(argv, 1000), Shell::FilterEnd::kNotStarted);
}

} // namespace
