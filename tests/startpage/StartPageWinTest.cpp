/*
 * Tests how StartPageWin lays out its three boxes, fills the news and highlights boxes from
 * channel files, and asks the portal for fresh channels. FakePortal only counts requests and keeps
 * their answer callbacks, so a test answers a request by writing new cache files and then calling
 * the callback. The tests set files, settings and texts on the FakeHost. PageFixture owns a
 * temporary cache folder, a poster whose work runs only when the test asks, the portal and the
 * host, and Channel builds the RSS the boxes read. One test runs the real InternetPortal against a
 * local HTTP server.
 */
#include "startpage/StartPageWin.h"

#include "startpage/InternetPortal.h"
#include "startpage/StartPageHost.h"

#include "tests/core/TestEnvironment.h"
#include "tests/startpage/FakeStartPageHost.h"

#include "core/Utf8.h"
#include "platform/test/LocalHttpServer.h"
#include "platform/test/ManualGuiThreadPoster.h"
#include "platform/test/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// A portal whose channel requests are only counted; the test answers them.
class FakePortal : public InternetPortal {
public:
    // The base gets a default PortalContext. Both overrides report a started request and keep the
    // callback, so nothing is fetched until a test calls onNews or onHighlight.
    FakePortal(const std::string& cache, GuiThreadPoster* poster)
        : InternetPortal(PortalContext(), cache, u"test", poster) {}
    bool RequestNews(std::function<void()> onAnswer) override {
        ++newsRequests;
        onNews = std::move(onAnswer);
        return true;
    }
    bool RequestHighlight(std::function<void()> onAnswer) override {
        ++highlightRequests;
        onHighlight = std::move(onAnswer);
        return true;
    }
    int newsRequests = 0;
    int highlightRequests = 0;
    std::function<void()> onNews;
    std::function<void()> onHighlight;
};

using PageHost = FakeHost;

// Items are numbered from 1: item i has the title Item i, a portal link ending in /i and the
// description Text i, plus the pubDate when one is given.
std::string Channel(int items, const char* pubDate = nullptr) {
    std::string xml = "<rss version=\"2.0\"><channel><title>C</title>";
    for (int i = 1; i <= items; ++i) {
        xml += "<item><title>Item " + std::to_string(i) + "</title><link>http://portal/" + std::to_string(i) +
               "</link><description>Text " + std::to_string(i) + "</description>";
        if (pubDate) xml += std::string("<pubDate>") + pubDate + "</pubDate>";
        xml += "</item>";
    }
    return xml + "</channel></rss>";
}

class PageFixture : public ::testing::Test {
protected:
    // portal is built from cache and poster, which are declared before it and so already exist.
    PageFixture() : portal(cache.Path(), &poster) { host.portal = &portal; }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream writes in binary, replaces any existing file and closes at the end
        // of the statement, so the file is complete before a page reads it.
        std::ofstream(cache / name, std::ios::binary) << bytes;
    }
    std::vector<std::u16string> Titles(const InfoBox& box) const {
        std::vector<std::u16string> titles;
        for (int i = 0; i < box.List().Count(); ++i)
            titles.push_back(box.List().ItemAt(i)->Text());
        return titles;
    }

    TempFolder cache;
    ManualGuiThreadPoster poster;
    FakePortal portal;
    PageHost host;
    RecordingCanvas canvas;
};

// The files box keeps 250 by 270 at the top left. The highlights box fills the space below it and
// the news box the space to its right, each 5 pixels from the edges, so at 1000 by 700 they end at
// 695 and 995. A 600 by 400 window gets the same boxes as 780 by 460.
TEST_F(PageFixture, LayoutGrowsWithTheWindowButNotBelowTheCanvas) {
    struct Case {
        int width;
        int height;
        PixelRect files;
        PixelRect highlights;
        PixelRect news;
        int canvasWidth;
        int canvasHeight;
    };
    const Case cases[] = {
        {780, 460, {5, 5, 255, 275}, {5, 280, 255, 455}, {260, 5, 775, 455}, 780, 460},
        {1000, 700, {5, 5, 255, 275}, {5, 280, 255, 695}, {260, 5, 995, 695}, 1000, 700},
        {600, 400, {5, 5, 255, 275}, {5, 280, 255, 455}, {260, 5, 775, 455}, 780, 460},
    };
    StartPageWin page(canvas, host);
    for (const Case& c : cases) {
        page.Layout(c.width, c.height);
        EXPECT_EQ(page.Files().Bounds(), c.files) << c.width;
        EXPECT_EQ(page.Highlights().Bounds(), c.highlights) << c.width;
        EXPECT_EQ(page.News().Bounds(), c.news) << c.width;
        EXPECT_EQ(page.CanvasWidth(), c.canvasWidth);
        EXPECT_EQ(page.CanvasHeight(), c.canvasHeight);
    }
}

// The news cache with 20 items beats the shipped file with 2. The box stops at 17 entries, so Item
// 17, at index 16, is the last. No highlight cache exists, so the shipped 3-item file fills that
// box, and each entry's data is its item's link.
TEST_F(PageFixture, TheCacheWinsOverTheShippedFileAndTheListStopsAt17) {
    Write("news", Channel(20));
    Write("rssmews.xml", Channel(2));
    Write("rsstops.xml", Channel(3));
    host.newsFile = cache / "rssmews.xml";
    host.highlightFile = cache / "rsstops.xml";
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    EXPECT_EQ(page.News().List().Count(), 17);
    EXPECT_EQ(page.News().List().ItemAt(16)->Text(), u"Item 17");
    EXPECT_EQ(Titles(page.Highlights()), (std::vector<std::u16string>{u"Item 1", u"Item 2", u"Item 3"}));
    EXPECT_EQ(page.Highlights().List().ItemAt(0)->Data(), u"http://portal/1");
}

// No source yields a channel: the news cache is garbage, the shipped news file is HTML, the
// shipped highlights file is missing, and a folder stands where the highlight cache file belongs.
// Each box then holds one More entry, which has an action and a portal channel link only when host
// is set.
TEST_F(PageFixture, WithoutADocumentOneMoreEntryLinksTheChannelWhenAHostIsSet) {
    // Garbage in the cache, a shipped file that is no channel, one missing.
    Write("news", "\x01\x02 not xml");
    Write("rssmews.xml", "<html><body/></html>");
    host.newsFile = cache / "rssmews.xml";
    host.highlightFile = cache / "missing.xml";
    std::filesystem::create_directory(cache / "highlight"); // a folder where the cache file belongs
    for (const bool withHost : {true, false}) {
        host.host = withHost;
        StartPageWin page(canvas, host);
        page.SetupWindow(780, 460);
        ASSERT_EQ(page.News().List().Count(), 1);
        ASSERT_EQ(page.Highlights().List().Count(), 1);
        const ListBoxItem* more = page.News().List().ItemAt(0);
        EXPECT_EQ(more->Text(), u"More ...");
        EXPECT_EQ(more->HasAction(), withHost);
        EXPECT_EQ(more->Data(), withHost ? u"http://portal/channel0" : u"");
        EXPECT_EQ(page.Highlights().List().ItemAt(0)->Data(), withHost ? u"http://portal/channel1" : u"");
    }
}

// An item timed one second past midnight shows the bare description. An item at a later time gets
// some text before " - Text 1"; what that text says is not checked.
TEST_F(PageFixture, AnItemAtOneSecondPastMidnightShowsNoDate) {
    Write("news", Channel(1, "Mon, 14 Dec 2026 00:00:01 GMT"));
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    // Paints the news box and returns the first word-wrapped text, which is the description.
    const auto description = [&] {
        canvas.ClearOps();
        page.News().Paint(canvas);
        for (const CanvasOp& op : canvas.OpsOfKind(CanvasOp::kTextInRect))
            if (op.format.wordBreak) return op.text;
        return std::u16string(u"(none)");
    };
    EXPECT_EQ(description(), u"Text 1");
    Write("news", Channel(1, "Mon, 14 Dec 2026 08:30:00 GMT"));
    page.FillNewsBox();
    const std::u16string dated = description();
    EXPECT_GT(dated.size(), std::u16string(u" - Text 1").size());
    EXPECT_EQ(dated.substr(dated.size() - 9), u" - Text 1");
}

// Setup asks each channel once unless lastUpdate holds the later value, and asks nothing while
// downloadNews is off. OnTimer asks again for channels that were asked but not answered, doubling
// the counts.
TEST_F(PageFixture, ChannelsAreAskedUnlessTodaysCameAndOnlyWithNewsOn) {
    struct Case {
        const char16_t* lastUpdate;
        bool downloadNews;
        int requests;
    };
    const Case cases[] = {
        {u"20261214", true, 1},
        {u"20261215", true, 0},
        {u"", true, 1},
        {u"20261214", false, 0},
    };
    for (const Case& c : cases) {
        // The portal outlives each page, so its counters are reset for every case.
        portal.newsRequests = portal.highlightRequests = 0;
        host.lastUpdate = c.lastUpdate;
        host.downloadNews = c.downloadNews;
        StartPageWin page(canvas, host);
        page.SetupWindow(780, 460);
        EXPECT_EQ(portal.newsRequests, c.requests);
        EXPECT_EQ(portal.highlightRequests, c.requests);
        page.OnTimer();
        EXPECT_EQ(portal.newsRequests, 2 * c.requests);
    }
}

// Only the highlights callback runs. It stores the new lastUpdate and refills the highlights box
// from its cache, but the news box keeps 2 entries even though its cache now holds 5. OnTimer then
// asks nothing more, and the news box refills only when its own answer comes.
TEST_F(PageFixture, AHighlightsAnswerAloneEndsTheRetriesAndRefillsOnlyItsBox) {
    Write("news", Channel(2));
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    ASSERT_EQ(portal.newsRequests, 1);
    Write("news", Channel(5));
    Write("highlight", Channel(4));
    portal.onHighlight();
    EXPECT_EQ(host.lastUpdate, u"20261215");
    EXPECT_EQ(page.Highlights().List().Count(), 4);
    EXPECT_EQ(page.News().List().Count(), 2);
    page.OnTimer();
    EXPECT_EQ(portal.newsRequests, 1);
    portal.onNews();
    EXPECT_EQ(page.News().List().Count(), 5);
}

TEST_F(PageFixture, RefreshTextsRetitlesAndAsksWhateverTheDate) {
    host.lastUpdate = u"20261215";
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    ASSERT_EQ(portal.newsRequests, 0);
    host.prefix = u"DE ";
    // RefreshTexts asks both channels whatever lastUpdate holds, and retitles every caption and
    // link with the host's texts, which here carry the prefix.
    page.RefreshTexts();
    EXPECT_EQ(portal.newsRequests, 1);
    EXPECT_EQ(portal.highlightRequests, 1);
    EXPECT_EQ(page.Caption(), u"DE Recent files");
    EXPECT_EQ(page.Files().Title(), u"DE Recent files");
    EXPECT_EQ(page.Highlights().Title(), u"DE Highlights");
    EXPECT_EQ(page.News().Title(), u"DE News");
    EXPECT_EQ(page.Files().OpenLink().Text(), u"DE Open file");
    EXPECT_EQ(page.Files().CreateLink().Text(), u"DE Create new file");
}

TEST_F(PageFixture, WithoutAPortalTheChannelBoxesStayEmpty) {
    host.portal = nullptr;
    // The empty path is skipped, leaving two recent files. Without a portal the channel boxes get
    // no entries at all, not even a More entry.
    host.recent = {u"/d/a.ac2", u"", u"/d/b.ac2"};
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    EXPECT_EQ(page.Files().List().Count(), 2);
    EXPECT_EQ(page.News().List().Count(), 0);
    EXPECT_EQ(page.Highlights().List().Count(), 0);
    page.Paint(canvas);
    // Painting leaves no clip pushed.
    EXPECT_EQ(canvas.ClipDepth(), 0);
}

} // namespace

namespace {

// The real portal at a local server: a failed highlights request leaves the
// cached entries under a line saying why; a good answer removes the line.
TEST(StartPageWithPortal, AFailedChannelSaysSoAndKeepsItsEntries) {
    using namespace std::chrono_literals;
    // The proxy variables are unset so that the portal's requests reach the local server directly.
    ScopedEnvironment environment;
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        environment.Set(name, std::nullopt);
    LocalHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    TempFolder cache;
    ManualGuiThreadPoster poster;
    PortalContext context;
    context.host = Utf8ToText("127.0.0.1:" + std::to_string(server.Port()));
    context.productCode = u"Orvane50";
    context.versionText = u"5.0.12";
    context.language = u"ENU";
    InternetPortal portal(context, cache.Path(), u"Orvane50/5.0.12", &poster);
    std::ofstream(cache / "highlight", std::ios::binary) << Channel(3);
    FakeHost host;
    host.portal = &portal;
    RecordingCanvas canvas;

    LocalHttpServer::Response failed;
    failed.status = 500;
    // Highlights answer with status 500, and news with a 2-item channel.
    server.SetResponse("/portal/channel/highlights", failed);
    LocalHttpServer::Response good;
    good.body = Channel(2);
    server.SetResponse("/portal/channel/news", good);
    // Polls every 2 ms until the portal reports the named request finished, and returns false
    // after 20 seconds.
    const auto ended = [&](const char* name) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (portal.IsRequestRunning(name)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    };

    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    ASSERT_TRUE(ended("news") && ended("highlight"));
    // Answers the portal posted run here, on the test's thread.
    poster.RunPending();
    EXPECT_EQ(host.lastUpdate, u"20261215");
    EXPECT_EQ(page.News().List().Count(), 2);
    // The failed request posted nothing: the page finds it ended.
    EXPECT_EQ(page.Highlights().List().Count(), 3);
    // The failed request posted nothing, so the page counts it as pending until CheckEndedRequests
    // finds that it ended.
    EXPECT_TRUE(page.HasPendingRequests());
    page.CheckEndedRequests();
    EXPECT_FALSE(page.HasPendingRequests());
    const auto texts = [&] {
        std::vector<std::u16string> t;
        for (int i = 0; i < page.Highlights().List().Count(); ++i)
            t.push_back(page.Highlights().List().ItemAt(i)->Text());
        return t;
    };
    // A line without an action, giving the reason, goes above the three cached entries, which
    // stay.
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Not updated: the portal answered with an error",
                                                    u"Item 1", u"Item 2", u"Item 3"}));
    EXPECT_FALSE(page.Highlights().List().ItemAt(0)->HasAction());

    good.body = Channel(1);
    server.SetResponse("/portal/channel/highlights", good);
    // The good highlights answer replaces both the list and its error line.
    page.RefreshTexts();
    ASSERT_TRUE(ended("news") && ended("highlight"));
    poster.RunPending();
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"Item 1"});
}

} // namespace

namespace {

TEST_F(PageFixture, TheShippedFilesFillBothBoxes) {
    // ORV_SOURCE_DIR points the host at the shipped English channel files.
    host.newsFile = std::string(ORV_SOURCE_DIR) + "/resources/doc/enu/rssmews.xml";
    host.highlightFile = std::string(ORV_SOURCE_DIR) + "/resources/doc/enu/rsstops.xml";
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    EXPECT_EQ(page.News().List().Count(), 3);
    EXPECT_EQ(page.News().List().ItemAt(0)->Text(), u"Welcome to Orvane");
    EXPECT_EQ(page.Highlights().List().Count(), 3);
}

} // namespace

namespace {

TEST_F(PageFixture, AHugeChannelShowsItsFirst17EntriesCutToAScreen) {
    // One item with a 1 Mi-character title, followed by 100000 minimal items.
    std::string xml = "<rss version=\"2.0\"><channel><title>C</title>";
    xml += "<item><title>" + std::string(1 << 20, 'x') + "</title><description>y</description></item>";
    for (int i = 0; i < 100000; ++i)
        xml += "<item><title>T</title></item>";
    // Larger than any cached answer can be: as a shipped file.
    Write("rssmews.xml", xml + "</channel></rss>");
    host.newsFile = cache / "rssmews.xml";
    StartPageWin page(canvas, host);
    page.SetupWindow(780, 460);
    // Only the first 17 items become entries. The first is cut to kMaxTextLength characters, and
    // its first line to the list's width.
    ASSERT_EQ(page.News().List().Count(), 17);
    EXPECT_EQ(page.News().List().ItemAt(0)->Text().size(), ListBoxItem::kMaxTextLength);
    EXPECT_EQ(page.News().List().ItemAt(0)->FirstLineSize().width, page.News().List().Width());
}

} // namespace
