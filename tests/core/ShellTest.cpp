#include "platform/Shell.h"

#include "platform/DesktopFeedback.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using Ms = std::chrono::milliseconds;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << ".part'\n/bin/mv '" << out
                        << ".part' '" << out << "'\nexit " << exitCode << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

class DesktopOpenerScope {
public:
    explicit DesktopOpenerScope(const std::string& program) : old_(Shell::DesktopOpener()) {
        Shell::SetDesktopOpener(program);
    }
    ~DesktopOpenerScope() { Shell::SetDesktopOpener(old_); }

private:
    std::string old_;
};

// Keeps what the desktop feedback was told while it is installed.
class RecordingFeedback : public DesktopFeedback {
public:
    struct Refusal {
        std::string subject;
        std::string helper;
        DesktopRefusal why;
    };
    RecordingFeedback() : previous_(InstallDesktopFeedback(this)) {}
    ~RecordingFeedback() override { InstallDesktopFeedback(previous_); }
    RecordingFeedback(const RecordingFeedback&) = delete;
    RecordingFeedback& operator=(const RecordingFeedback&) = delete;

    void ReportRefusal(const std::string& subject, const std::string& helper,
                       DesktopRefusal why) const override {
        refusals.push_back({subject, helper, why});
    }
    mutable std::vector<Refusal> refusals;

private:
    const DesktopFeedback* previous_;
};

// The helpers here always end: their answer is always waited for.
constexpr int kLongWait = 60000;

TEST(Shell, AHandOverTheDesktopRefusesIsReportedOnceWithItsReason) {
    TempFolder folder;
    const std::string out = folder / "opened";
    const std::string address = "https://example.org/support?x=1";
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
        DesktopOpenerScope opener("/bin/sleep");
        EXPECT_TRUE(Shell::OpenWithDesktop("3", 100));
        EXPECT_TRUE(feedback.refusals.empty());
    }
}

TEST(Shell, TheMailProgramGetsTheFileAndTheSubjectAsOneArgumentEach) {
    TempFolder folder;
    const std::string out = folder / "mailed";
    std::filesystem::create_directory(folder / "bin");
    std::filesystem::rename(MakeRecorder(folder, out), folder / "bin/xdg-email");
    RecordingFeedback feedback;
    ScopedEnvironment environment;
    environment.Set("PATH", folder / "bin");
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
    EXPECT_FALSE(Shell::SendFileByMail("", "subject", kLongWait));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(feedback.refusals.empty());
}

TEST(Shell, StartProgramWaitsForTheEndAndGivesTheStatus) {
    int status = -5;
    EXPECT_TRUE(Shell::StartProgram({"/bin/true"}, 5000, &status));
    EXPECT_EQ(status, 0);
    // Ending in time is success whatever the program answered.
    EXPECT_TRUE(Shell::StartProgram({"/bin/false"}, 5000, &status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Shell::StartProgram({"true"}, 5000, &status)) << "a bare name is found in PATH";
    EXPECT_TRUE(Shell::StartProgram({"/bin/sh", "-c", "kill -TERM $$"}, 5000, &status));
    EXPECT_EQ(status, 128 + 15);
}

TEST(Shell, StartProgramFailsWhenNothingCanStart) {
    TempFolder folder;
    const std::string notExecutable = folder / "plain.txt";
    std::ofstream(notExecutable) << "text";
    EXPECT_FALSE(Shell::StartProgram({}, 1000));
    EXPECT_FALSE(Shell::StartProgram({""}, 1000));
    EXPECT_FALSE(Shell::StartProgram({folder / "missing"}, 1000));
    EXPECT_FALSE(Shell::StartProgram({"no-such-program-orv"}, 0));
    EXPECT_FALSE(Shell::StartProgram({notExecutable}, 1000));
    EXPECT_FALSE(Shell::StartProgram({"/bin/echo", std::string("cut\0short", 9)}, 1000));
}

TEST(Shell, ATimedOutProgramKeepsRunning) {
    TempFolder folder;
    const std::string marker = folder / "finished";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Shell::StartProgram({"/bin/sh", "-c", "sleep 0.6; echo done > \"$0\"", marker}, 150));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, Ms(140));
    EXPECT_LT(waited, Ms(550));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(WaitForFile(marker, Ms(5000))) << "the program was stopped";
}

TEST(Shell, WithoutWaitingItAnswersAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Shell::StartProgram({"/bin/sleep", "3"}, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(1000));
}

TEST(Shell, ArgumentsArriveVerbatim) {
    TempFolder folder;
    const std::string out = folder / "args";
    const std::string recorder = MakeRecorder(folder, out);
    const std::vector<std::string> args = {
        "a b", "$(touch " + (folder / "pwned") + ")", ";", "", "\xC3\xBC", "*", "'\"", "-x"};
    std::vector<std::string> argv = {recorder};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(Shell::StartProgram(argv, 5000));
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
    EXPECT_TRUE(Shell::OpenWithDesktop("https://example.org/a b?x=1&y=$(id)"));
    EXPECT_EQ(ReadAll(out), "https://example.org/a b?x=1&y=$(id)\n");
    std::filesystem::remove(out);
    // A leading '-' would read as an option of the opener.
    EXPECT_TRUE(Shell::OpenWithDesktop("-name.pdf"));
    EXPECT_EQ(ReadAll(out), "./-name.pdf\n");
    EXPECT_FALSE(Shell::OpenWithDesktop(""));
}

TEST(Shell, TheDesktopOpenersAnswerCounts) {
    TempFolder folder;
    const std::string out = folder / "opened";
    {
        DesktopOpenerScope opener(MakeRecorder(folder, out, 3));
        EXPECT_FALSE(Shell::OpenWithDesktop("/no/handler.xyz"));
    }
    {
        DesktopOpenerScope opener(folder / "missing-opener");
        EXPECT_FALSE(Shell::OpenWithDesktop("/tmp"));
    }
    {
        // A handler that stays in the foreground has taken the request
        // (sleep stands in for it: the target is its argument).
        DesktopOpenerScope opener("/bin/sleep");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Shell::OpenWithDesktop("3", 200));
        EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(1500));
    }
}

} // namespace
