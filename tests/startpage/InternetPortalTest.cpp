/*
 * Runs InternetPortal against a local HTTP server whose answers each test sets per path. Downloads
 * run in the background: Ended polls IsRequestRunning until the named download is over. Completion
 * callbacks only run when the test drains the ManualGuiThreadPoster, which stands for the GUI
 * thread. Answers are cached as files named after the request ("news", "highlight", "version")
 * under the "portal" folder of a temporary cache. Tests cover failures, redirects, the absence of
 * a host, cache write errors, cancelling, closing mid-download and which links may open in the
 * browser.
 */
#include "startpage/InternetPortal.h"

#include "tests/core/TestEnvironment.h"

#include "core/Utf8.h"
#include "platform/Shell.h"
#include "platform/test/LocalHttpServer.h"
#include "platform/test/ManualGuiThreadPoster.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Mode = LocalHttpServer::Mode;

// A minimal RSS 2.0 channel titled "N" with one item; the other channel is titled "M" and has no
// items, so a test can tell which document the portal holds.
const char kChannel[] = "<rss version=\"2.0\"><channel><title>N</title><item><title>One</title></item></channel></rss>";
const char kOtherChannel[] = "<rss version=\"2.0\"><channel><title>M</title></channel></rss>";

// Binary mode keeps bytes such as NUL and "\r\n" exactly as written, which the version test
// compares.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class InternetPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        // Proxy variables are removed so that no proxy setting of the machine sends requests
        // anywhere but the local server.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy",
                                 "NO_PROXY", "no_proxy"})
            environment.Set(name, std::nullopt);
        // Made after the environment is cleared, so the portal sees no proxy settings.
        portal = MakePortal(Host());
    }

    // The context values come back as the query parameters app, vno, cty and lng, and the third
    // argument as the User-Agent, as the first test asserts. An empty host disables all contact.
    std::unique_ptr<InternetPortal> MakePortal(const std::string& host) {
        PortalContext context;
        context.host = Utf8ToText(host);
        context.productCode = u"Orvane50";
        context.versionText = u"5.0.12";
        context.country = u"CH";
        context.language = u"DES";
        return std::make_unique<InternetPortal>(context, cache.Path() + "/portal", u"Orvane50/5.0.12", &poster);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(server.Port()); }
    std::string Cached(const std::string& name) const { return ReadAll(cache.Path() + "/portal/" + name); }

    // Waits until the download of that name ended (the portal says so).
    bool Ended(const std::string& name) {
        // Allows up to 20 seconds, checking every 2 ms; false means the download was still running
        // at the deadline.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (portal->IsRequestRunning(name))
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(2ms);
        return true;
    }
    // Asks for the news and counts how often the callback ran once it ended.
    int FetchNews() {
        // Returns 1 when the download succeeded and 0 when it failed, since the callback is posted
        // only for a good answer.
        int calls = 0;
        EXPECT_TRUE(portal->RequestNews([&] { ++calls; }));
        EXPECT_TRUE(Ended("news"));
        poster.RunPending();
        return calls;
    }

    // Members are destroyed in reverse order, so the portal goes first, before the poster, the
    // server and the cache folder it uses.
    ScopedEnvironment environment;
    TempFolder cache;
    LocalHttpServer server;
    ManualGuiThreadPoster poster;
    std::unique_ptr<InternetPortal> portal;
};

TEST_F(InternetPortalTest, NewsIsAskedCachedAndAnnouncedOnce) {
    // kLate holds the answer until Release, so the second request is made while the first is still
    // in flight.
    LocalHttpServer::Response late;
    late.body = kChannel;
    late.mode = Mode::kLate;
    server.SetResponse("/portal/channel/news", late);
    int calls = 0;
    ASSERT_TRUE(portal->RequestNews([&] { ++calls; }));
    ASSERT_TRUE(server.WaitForRequests(1, 20s));
    // A second request while the first runs starts nothing.
    EXPECT_FALSE(portal->RequestNews([&] { calls += 100; }));
    server.Release();
    ASSERT_TRUE(Ended("news"));
    EXPECT_EQ(calls, 0); // only on the GUI thread
    // RunPending reports how many posted tasks it ran: exactly the one callback.
    EXPECT_EQ(poster.RunPending(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.RequestLines(),
              std::vector<std::string>{"GET /portal/channel/news?app=Orvane50&vno=5.0.12&cty=CH&lng=DES HTTP/1.1"});
    EXPECT_EQ(server.UserAgents(), std::vector<std::string>{"Orvane50/5.0.12"});
    EXPECT_EQ(Cached("news"), kChannel);
    ASSERT_TRUE(portal->GetNews().IsValid());
    EXPECT_EQ(TextToUtf8(portal->GetNews().channel.title), "N");
    // A successful download leaves no failure recorded for its name.
    EXPECT_EQ(portal->GetLastFailure("news").outcome, PortalOutcome::kNone);

    // Highlights come from their channel and are cached as "highlight".
    LocalHttpServer::Response highlights;
    highlights.body = kOtherChannel;
    server.SetResponse("/portal/channel/highlights", highlights);
    // The request name and cache file are "highlight", although the server path is "highlights".
    ASSERT_TRUE(portal->RequestHighlight([&] { ++calls; }));
    ASSERT_TRUE(Ended("highlight"));
    poster.RunPending();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Cached("highlight"), kOtherChannel);
    EXPECT_EQ(TextToUtf8(portal->GetHighlight().channel.title), "M");
}

TEST_F(InternetPortalTest, FailuresKeepTheLastGoodFileAndAreRecorded) {
    LocalHttpServer::Response good;
    good.body = kChannel;
    server.SetResponse("/portal/channel/news", good);
    ASSERT_EQ(FetchNews(), 1);

    struct Case {
        const char* what;
        LocalHttpServer::Response response;
        PortalOutcome outcome;
        int status;
    };
    // Each response fails in a different way, while a good news file is already cached from the
    // fetch above.
    LocalHttpServer::Response notFound, failed, cut, large, unsized, garbage, html;
    notFound.status = 404;
    failed.status = 500;
    failed.body = kOtherChannel;
    cut.body = kOtherChannel;
    cut.mode = Mode::kCutOff;
    // One byte over kMaxBody is enough to be refused.
    large.body = std::string(InternetPortal::kMaxBody + 1, 'x');
    // The same body without a length header, so the limit must be enforced while reading rather
    // than from the header.
    unsized = large;
    unsized.sendLength = false;
    garbage.body = "not xml at all";
    html.body = "<html><body>maintenance</body></html>";
    // Status is the HTTP code for HTTP errors and 0 for failures that are not HTTP answers.
    const Case cases[] = {
        {"404", notFound, PortalOutcome::kHttpStatus, 404},
        {"500", failed, PortalOutcome::kHttpStatus, 500},
        {"cut off", cut, PortalOutcome::kCutOff, 0},
        {"over 1 MiB", large, PortalOutcome::kTooLarge, 0},
        {"over 1 MiB, no length", unsized, PortalOutcome::kTooLarge, 0},
        {"not XML", garbage, PortalOutcome::kNotRss, 0},
        {"not RSS", html, PortalOutcome::kNotRss, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetResponse("/portal/channel/news", c.response);
        EXPECT_EQ(FetchNews(), 0);
        EXPECT_EQ(Cached("news"), kChannel);
        EXPECT_EQ(portal->GetLastFailure("news").outcome, c.outcome);
        EXPECT_EQ(portal->GetLastFailure("news").status, c.status);
        EXPECT_TRUE(portal->GetNews().IsValid());
    }
    // Each failure was forgotten: every request above reached the server.
    EXPECT_EQ(server.RequestLines().size(), 1 + std::size(cases));
    server.SetResponse("/portal/channel/news", good);
    EXPECT_EQ(FetchNews(), 1);
    EXPECT_EQ(portal->GetLastFailure("news").outcome, PortalOutcome::kNone);
}

TEST_F(InternetPortalTest, VersionBytesAreKeptRedirectFollowedAndEmptyAnswerWritten) {
    LocalHttpServer::Response moved, version;
    moved.status = 302;
    moved.location = "/elsewhere";
    // The explicit length 14 keeps the embedded NUL: "5.0.14\n" is 7 bytes, the NUL 1, "tail" 4
    // and "\r\n" 2.
    version.body = std::string("5.0.14\n\0tail\r\n", 14);
    server.SetResponse("/portal/version", moved);
    server.SetResponse("/elsewhere", version);
    int calls = 0;
    ASSERT_TRUE(portal->RequestVersion([&] { ++calls; }));
    ASSERT_TRUE(Ended("version"));
    poster.RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Cached("version"), version.body);
    // rfind at position 0 checks only the prefix, so the protocol at the end of the line is not
    // asserted.
    EXPECT_EQ(server.RequestLines().at(0).rfind("GET /portal/version?app=Orvane50&vno=5.0.12&cty=CH&lng=DES ", 0),
              0u);
    // The followed redirect goes to the Location as given, with no query parameters added.
    EXPECT_EQ(server.RequestLines().at(1), "GET /elsewhere HTTP/1.1");

    LocalHttpServer::Response empty;
    // An empty 204 answer still counts as success: the cached file becomes empty and the version
    // text empty.
    empty.status = 204;
    server.SetResponse("/portal/version", empty);
    ASSERT_TRUE(portal->RequestVersion([&] { ++calls; }));
    ASSERT_TRUE(Ended("version"));
    poster.RunPending();
    EXPECT_EQ(calls, 2);
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(cache.Path() + "/portal/version", error), 0u);
    EXPECT_EQ(TextToUtf8(portal->GetVersionText()), "");
}

// With an empty host, every request is refused with kNoHost, nothing is posted, the server sees
// nothing and no cache folder is created.
TEST_F(InternetPortalTest, WithoutHostNothingIsContacted) {
    portal = MakePortal("");
    int calls = 0;
    EXPECT_FALSE(portal->RequestNews([&] { ++calls; }));
    EXPECT_FALSE(portal->RequestHighlight([&] { ++calls; }));
    EXPECT_FALSE(portal->RequestVersion([&] { ++calls; }));
    EXPECT_EQ(portal->GetLastFailure("version").outcome, PortalOutcome::kNoHost);
    EXPECT_FALSE(portal->OpenPortalLink(UrlParts(CStringW(u"http:///"))));
    portal.reset();
    EXPECT_EQ(poster.RunPending(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server.RequestLines().empty());
    EXPECT_FALSE(std::filesystem::exists(cache.Path() + "/portal"));
}

TEST_F(InternetPortalTest, BadCacheAndUnwritableFolderKeepTheLastDocument) {
    LocalHttpServer::Response good;
    good.body = kChannel;
    server.SetResponse("/portal/channel/news", good);
    ASSERT_EQ(FetchNews(), 1);
    ASSERT_TRUE(portal->GetNews().IsValid());
    // Garbage in the cache: the last parse stays.
    std::ofstream(cache.Path() + "/portal/news") << "<rss version=";
    EXPECT_TRUE(portal->GetNews().IsValid());
    EXPECT_EQ(portal->GetNews().channel.items.size(), 1u);
    // A folder where the file belongs cannot be replaced.
    std::filesystem::remove(cache.Path() + "/portal/news");
    // A directory at the file's path makes the download fail with kCacheNotWritten.
    std::filesystem::create_directory(cache.Path() + "/portal/news");
    EXPECT_TRUE(portal->GetNews().IsValid());
    EXPECT_EQ(FetchNews(), 0);
    EXPECT_EQ(portal->GetLastFailure("news").outcome, PortalOutcome::kCacheNotWritten);
    // An unwritable cache folder (root writes everywhere: not checked then).
    std::filesystem::remove(cache.Path() + "/portal/news");
    // Read and execute only for the owner, so no file can be created in the folder.
    chmod((cache.Path() + "/portal").c_str(), 0500);
    if (geteuid() != 0) {
        EXPECT_EQ(FetchNews(), 0);
        EXPECT_EQ(portal->GetLastFailure("news").outcome, PortalOutcome::kCacheNotWritten);
    }
    // Write permission is restored so that the temporary folder can be removed afterwards.
    chmod((cache.Path() + "/portal").c_str(), 0700);
}

TEST_F(InternetPortalTest, ClosingWithHangingDownloadsIsQuickAndSilent) {
    LocalHttpServer::Response never, late;
    // kNever never answers; destroying the portal must still return within a second.
    never.mode = Mode::kNever;
    late.mode = Mode::kLate;
    late.body = "5.0.13";
    server.SetResponse("/portal/channel/news", never);
    server.SetResponse("/portal/version", late);
    int calls = 0;
    ASSERT_TRUE(portal->RequestNews([&] { ++calls; }));
    ASSERT_TRUE(portal->RequestVersion([&] { ++calls; }));
    ASSERT_TRUE(server.WaitForRequests(2, 20s));
    const auto start = std::chrono::steady_clock::now();
    portal.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // The late version answer arrives after the portal is gone, so neither a callback runs nor a
    // file is written.
    server.Release();
    poster.RunPending();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(cache.Path() + "/portal/version"));
}

TEST_F(InternetPortalTest, ACancelledCallbackDoesNotRun) {
    LocalHttpServer::Response late;
    late.mode = Mode::kLate;
    late.body = kChannel;
    server.SetResponse("/portal/channel/news", late);
    int calls = 0;
    ASSERT_TRUE(portal->RequestNews([&] { ++calls; }));
    ASSERT_TRUE(server.WaitForRequests(1, 20s));
    // Cancel drops only the callback: the download still finishes and its answer is cached.
    portal->Cancel("news");
    server.Release();
    ASSERT_TRUE(Ended("news"));
    poster.RunPending();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Cached("news"), kChannel);
}

// Replaces the desktop opener with a shell script that writes each argument it gets, in brackets,
// to "out", so a test can see whether and how a link was opened. TearDown restores the previous
// opener and wait.
class PortalLinkTest : public InternetPortalTest {
protected:
    void SetUp() override {
        InternetPortalTest::SetUp();
        recorder = folder / "recorder.sh";
        std::ofstream(recorder) << "#!/bin/sh\nprintf '[%s]' \"$@\" > '" << (folder / "out") << "'\n";
        chmod(recorder.c_str(), 0755);
        oldOpener = Shell::DesktopOpener();
        oldWait = Shell::DesktopAcceptWait();
        Shell::SetDesktopOpener(recorder);
        Shell::SetDesktopAcceptWait(60000);
    }
    void TearDown() override {
        Shell::SetDesktopOpener(oldOpener);
        Shell::SetDesktopAcceptWait(oldWait);
    }
    TempFolder folder;
    std::string recorder, oldOpener;
    int oldWait = 0;
};

TEST_F(PortalLinkTest, OnlyPortalLinksReachTheBrowser) {
    const std::string host = Host();
    const std::string good = "http://" + host + "/portal/a";
    struct Case {
        std::string link;
        bool opened;
    };
    // Only a lowercase http link to the portal's own host and port opens. Other schemes, upper
    // case, another host, a host after a user-info part, another port and text that is no address
    // are all refused.
    const Case cases[] = {
        {good, true},
        {"https://" + host + "/", false},
        {"HTTP://" + host + "/", false},
        {"http://other.example/", false},
        {"http://127.0.0.1:@evil.x/", false},
        {"http://127.0.0.1:1/", false},
        {"no address", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Removing "out" first lets its existence show whether this case reached the opener.
        std::filesystem::remove(folder / "out");
        EXPECT_EQ(portal->OpenPortalLink(UrlParts(Utf8ToText(c.link))), c.opened);
        EXPECT_EQ(std::filesystem::exists(folder / "out"), c.opened);
    }
    EXPECT_EQ(ReadAll(folder / "out").size(), 0u);
    ASSERT_TRUE(portal->OpenPortalLink(UrlParts(Utf8ToText(good))));
    // The opened link gets the same query parameters as downloads and reaches the opener as a
    // single argument.
    EXPECT_EQ(ReadAll(folder / "out"), "[" + good + "?app=Orvane50&vno=5.0.12&cty=CH&lng=DES]");
}

} // namespace
