// The program's window against a portal of the test's own on 127.0.0.1 (the
// setting PortalHost): the version check about six seconds after the window
// opens, its answer cached byte for byte, a newer version offered once and
// remembered after Exit, and an Exit that does not wait for a portal that
// never answers.

#include "AppWindowFixture.h"

#include "startpage/InternetPortal.h"
#include "tests/core/TestEnvironment.h"
#include "core/LangString.h"
#include "platform/test/LocalHttpServer.h"

#include <QApplication>
#include <QMenu>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

class PortalWindowTest : public AppWindowFixture {
protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        ASSERT_TRUE(server_.IsRunning());
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy",
                                 "NO_PROXY", "no_proxy"})
            environment_.Set(name, std::nullopt);
        environment_.Set("XDG_CACHE_HOME", (folder_ / "cache").string());
        ProgramSettings settings = StoredSettings();
        settings.PortalHost = Utf8ToText("127.0.0.1:" + std::to_string(server_.Port()));
        // The start page's channels are not asked here: only the version goes to the server.
        settings.DownloadNews = false;
        ASSERT_TRUE(settings.Save());
    }

    void AnswerVersion(const LocalHttpServer::Response& answer) { server_.SetResponse("/portal/version", answer); }
    // The start's timer 101, then the version check's timer 104 as the
    // window's clock fires them: 100 ms and six seconds after the window opened.
    void RunVersionCheck() {
        ASSERT_EQ(timers_.Interval(ShBaseClient::kTimerStartup), 100);
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        ASSERT_EQ(timers_.Interval(ShBaseClient::kTimerVersionCheck), 6000);
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerVersionCheck));
    }
    // Waits until the version download ended (the portal says so; an answer
    // is posted before), then lets the window run what was posted.
    bool VersionEnded() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (window_->GetPortal()->IsRequestRunning("version")) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        return true;
    }
    int VersionQuestions() const {
        const std::string text = TextToUtf8(LoadLangString(ShBaseClient::kNewVersionText));
        int count = 0;
        for (const PromptService::Question& question : prompts_.Asked())
            count += question.kind == PromptService::Kind::kYesNo && TextToUtf8(question.text) == text;
        return count;
    }
    static std::string CachedVersion() {
        std::ifstream in(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderPortal)) + "version", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Exit from the menu, then the end of the program.
    void Exit() {
        ASSERT_TRUE(Frame().RunCommand(ShBaseFrame::kCmdExit));
        Stop();
    }

    ScopedEnvironment environment_;
    LocalHttpServer server_;
};

TEST_F(PortalWindowTest, ANewerVersionIsAskedAfterSixSecondsCachedAndRememberedAfterExit) {
    LocalHttpServer::Response answer;
    answer.body = "5.0.13";
    AnswerVersion(answer);
    Start();
    ASSERT_NE(window_->GetPortal(), nullptr);
    prompts_.ScriptAnswer(PromptService::kNo);
    RunVersionCheck();
    ASSERT_TRUE(VersionEnded());
    EXPECT_EQ(VersionQuestions(), 1);

    ASSERT_EQ(server_.RequestLines().size(), 1u);
    const std::string line = server_.RequestLines()[0];
    EXPECT_EQ(line.rfind("GET /portal/version?app=Orvane50&vno=5.0.12&cty=", 0), 0u) << line;
    EXPECT_NE(line.find("&lng="), std::string::npos) << line;
    EXPECT_EQ(server_.UserAgents()[0], "Orvane50/5.0.12");
    EXPECT_EQ(CachedVersion(), "5.0.13");

    Exit();
    EXPECT_EQ(TextToUtf8(StoredSettings().LastNotifiedAppVersion), "5.0.13");
}

TEST_F(PortalWindowTest, AnAnswerThatIsNoVersionOrFailsAsksNothing) {
    Start();
    LocalHttpServer::Response lineEnd, failed, oversized;
    lineEnd.body = "5.0.14\n";
    failed.status = 500;
    failed.body = "5.0.15";
    oversized.body = "5.0.16" + std::string(InternetPortal::kMaxBody, ' ');
    const struct {
        const char* name;
        LocalHttpServer::Response answer;
        PortalOutcome outcome;
    } cases[] = {
        {"a line feed after the version", lineEnd, PortalOutcome::kNone},
        {"status 500", failed, PortalOutcome::kHttpStatus},
        {"over 1 MiB", oversized, PortalOutcome::kTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerVersion(c.answer);
        if (!timers_.IsTimerRunning(ShBaseClient::kTimerStartup)) Client().StartStartupTimer();
        RunVersionCheck();
        ASSERT_TRUE(VersionEnded());
        EXPECT_EQ(VersionQuestions(), 0);
        EXPECT_EQ(window_->GetPortal()->GetLastFailure("version").outcome, c.outcome);
        // The first answer is cached byte for byte; the failures leave it.
        EXPECT_EQ(CachedVersion(), "5.0.14\n");
    }
    Exit();
    EXPECT_FALSE(StoredSettings().LastNotifiedAppVersion.HasText());
}

TEST_F(PortalWindowTest, WithAPortalThatNeverAnswersTheMenusWorkAndExitIsQuick) {
    LocalHttpServer::Response never;
    never.mode = LocalHttpServer::Mode::kNever;
    AnswerVersion(never);
    Start();
    RunVersionCheck();
    ASSERT_TRUE(server_.WaitForRequests(1, 20s));
    ASSERT_TRUE(window_->GetPortal()->IsRequestRunning("version"));

    // The window goes on: its menus are prepared and their commands run.
    QMenu* file = Frame().FindMenuHolding(ShBaseFrame::kCmdExit);
    ASSERT_NE(file, nullptr);
    Frame().PrepareMenu(file);
    EXPECT_FALSE(file->actions().isEmpty());
    EXPECT_TRUE(Frame().QueryCommand(ShBaseFrame::kCmdExit).enabled);

    const auto start = std::chrono::steady_clock::now();
    Exit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(VersionQuestions(), 0);
}

} // namespace
