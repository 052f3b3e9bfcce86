// The start page in the program's window, offscreen: made and shown maximised
// by the start's timer 101 with the recent files and the channels (the shipped
// files on a fresh profile, else the cache and then the portal's answers),
// its links working with the mouse and the keys, and "&Start page" showing it
// again after its child was closed.

#include "AppWindowFixture.h"

#include "app/frame/AppStartPage.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtItemListBox.h"
#include "app/frame/QtStartPageWin.h"
#include "app/frame/QtStaticLine.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "platform/test/LocalHttpServer.h"
#include "startpage/InternetPortal.h"
#include "startpage/ItemListBox.h"
#include "startpage/StartPageWin.h"
#include "tests/core/TestEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string Rss(const std::vector<std::string>& titles) {
    std::string text = "<rss version=\"2.0\"><channel><title>C</title>";
    for (const std::string& title : titles)
        text += "<item><title>" + title + "</title><link>http://portal/" + title +
                "</link>"
                "<description>About " +
                title + "</description></item>";
    return text + "</channel></rss>";
}

std::vector<std::string> FirstLines(const ItemListBox& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(QString::fromStdU16String(list.ItemAt(i)->Text()).toStdString());
    return lines;
}

class StartPageWindowTest : public AppWindowFixture {
protected:
    // Clears every proxy variable so the program's HTTP requests go straight to the local server,
    // and points XDG_CACHE_HOME into the test folder so whatever the program caches there stays
    // with this test. SetUp only checks that the server is running and does not start it, so a
    // server that failed to come up stops the test here.
    void SetUp() override {
        AppWindowFixture::SetUp();
        ASSERT_TRUE(server_.IsRunning());
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY",
                                 "all_proxy", "NO_PROXY", "no_proxy"})
            environment_.Set(name, std::nullopt);
        environment_.Set("XDG_CACHE_HOME", (folder_ / "cache").string());
    }
    void UsePortal() {
        ProgramSettings settings = StoredSettings();
        settings.PortalHost = Utf8ToText("127.0.0.1:" + std::to_string(server_.Port()));
        ASSERT_TRUE(settings.Save());
    }
    // Starts the window at a size of its own, active, with two recent files.
    void StartWithRecentFiles() {
        Start();
        // Leaves any maximised state first, so that the fixed 1000 by 700 geometry takes effect.
        Frame().showNormal();
        Frame().setGeometry(0, 0, 1000, 700);
        Frame().activateWindow();
        // Key clicks and focus changes later in the tests reach the page only once the frame is
        // the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        first_ = DoubleEntryFile();
        // The second file is a byte copy of the fixture's double-entry file under another name,
        // which gives two distinct recent entries.
        second_ = (folder_ / "second.qv2").string();
        std::filesystem::copy_file(first_, second_);
        // Each call inserts at position 0, so adding second_ and then first_ leaves first_ at the
        // top. That is why the first test expects the first file's entry ahead of "second".
        AddRecentFile(0, Utf8ToText(second_));
        AddRecentFile(0, Utf8ToText(first_));
    }
    // Writes raw bytes as the cached channel called name in the program's portal folder. The name
    // is appended to the folder path with no separator added. The temporary stream closes at the
    // end of the statement, so the file is complete before the startup timer reads it.
    static void Cache(const std::string& name, const std::string& bytes) {
        std::ofstream(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderPortal)) + name, std::ios::binary)
            << bytes;
    }
    // Gives null until the start page exists, for example before the startup timer fires, which is
    // why tests assert on it before dereferencing.
    QtStartPageWin* Page() const {
        AppStartPage* page = window_->GetStartPage();
        return page ? page->GetWindow() : nullptr;
    }
    // Dereferences GetStartPage without a check, unlike Page, so call it only once Page() is known
    // to be non-null.
    Pr2MDIChild* PageChild() const { return window_->GetStartPage()->GetChild(); }
    // Waits until both channel requests ended, then runs what they posted.
    bool ChannelsEnded() {
        // Polls every 2 ms for up to 20 s and gives false on timeout, so the caller's ASSERT fails
        // instead of hanging. The program names the channels "news" and "highlight", while the
        // server paths use "highlights".
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        InternetPortal* portal = window_->GetPortal();
        while (portal->IsRequestRunning("news") || portal->IsRequestRunning("highlight")) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        // The answers reach the page as posted events, and delivering them here is what updates
        // the lists that the caller reads next.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        // The page's watch finds a request that ended without an answer.
        if (timers_.IsTimerRunning(AppStartPage::kTimerRequestWatch))
            timers_.Fire(AppStartPage::kTimerRequestWatch);
        return true;
    }
    std::string StatusText() const { return Frame().statusBar()->currentMessage().toStdString(); }
    // Sends a buttonless move to the viewport, where the list hit-tests its items. The point is in
    // viewport coordinates, and the global position is derived from it.
    static void MoveMouse(QtItemListBox* list, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }

    ScopedEnvironment environment_;
    LocalHttpServer server_;
    std::string first_;
    std::string second_;
};

TEST_F(StartPageWindowTest, AFreshProfileShowsTheRecentFilesAndTheShippedChannelsMaximised) {
    StartWithRecentFiles();
    // Before the startup timer fires there is no page, so the command that shows it is disabled.
    EXPECT_FALSE(Frame().QueryCommand(ShBaseClient::kCmdStartPage).enabled);
    // Firing the startup timer creates the page and shows it; processing events lets the show and
    // the maximise settle.
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();

    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(PageChild()->isVisible());
    EXPECT_TRUE(PageChild()->isMaximized());
    EXPECT_EQ(Client().GetActiveChild(), PageChild());
    // Both sides go through UTF-8, so the caption must match the language string exactly.
    EXPECT_EQ(TextToUtf8(PageChild()->GetWindowCaption()), TextToUtf8(LoadLangString(3208)));
    EXPECT_TRUE(Frame().QueryCommand(ShBaseClient::kCmdStartPage).enabled);

    StartPageWin& page = Page()->Page();
    EXPECT_EQ(FirstLines(page.Files().List()), (std::vector<std::string>{"company", "second"}));
    // The entry's text is the short name, while its tooltip carries the full path.
    EXPECT_EQ(QString::fromStdU16String(page.Files().List().ItemAt(0)->Tooltip()).toStdString(), first_);
    // No portal: the shipped files, and no "More ..." leading nowhere.
    EXPECT_EQ(
        FirstLines(page.News().List()),
        (std::vector<std::string>{"Welcome to Orvane", "Keep your books safe", "News from the portal"}));
    EXPECT_EQ(page.Highlights().List().Count(), 3);
    // No portal host was stored, so no request may reach the server.
    EXPECT_EQ(server_.RequestLines().size(), 0u);
    // The list view shows the same rows to the keyboard and accessibility tools.
    QAbstractItemModel* rows = Page()->NewsList()->model();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->index(1, 0).data().toString().toStdString(), "Keep your books safe");
    EXPECT_NE(
        rows->index(1, 0).data(Qt::AccessibleDescriptionRole).toString().toStdString().find("Save copies"),
        std::string::npos);
    // The Qt model's tooltip role carries the same full path as the page's own item.
    EXPECT_EQ(Page()->FilesList()->model()->index(1, 0).data(Qt::ToolTipRole).toString().toStdString(),
              second_);
    // A picture of the page for the notes, when asked for.
    if (const char* picture = std::getenv("ORV_START_PAGE_PICTURE")) {
        EXPECT_TRUE(Page()->grab().save(picture));
    }
    // The canvas fills the larger window.
    EXPECT_GT(Page()->PageCanvas()->width(), StartPageWin::kCanvasWidth);
    // The Qt list widget is placed at the news box's bounds plus the list's offset inside the box,
    // so the widget and the page's own layout agree.
    EXPECT_EQ(Page()->NewsList()->geometry().left(), page.News().Bounds().left + page.News().ListRect().left);

    // While the page is active: Next window wants a data window, Previous two.
    const auto enabled = [this](int command) { return Frame().QueryCommand(command).enabled; };
    // Only the page is open here, so neither window command has a data window to go to.
    EXPECT_FALSE(enabled(ShBaseClient::kCmdNextWindow));
    EXPECT_FALSE(enabled(ShBaseClient::kCmdPreviousWindow));
    EXPECT_TRUE(enabled(ShBaseClient::kCmdMessageWindow));

    // A recent file's entry: hover names it in the status bar, Enter opens it.
    QtItemListBox* files = Page()->FilesList();
    // At (3, 5) the pointer is over the name in the first row. Near the right edge of the same row
    // it is off the name, so the status message clears.
    MoveMouse(files, QPoint(3, 5));
    EXPECT_EQ(StatusText(), "Open file: " + first_);
    EXPECT_EQ(files->viewport()->cursor().shape(), Qt::PointingHandCursor);
    MoveMouse(files, QPoint(files->viewport()->width() - 2, 5));
    EXPECT_EQ(StatusText(), "");
    // Tab focus selects entry 0, so the following Return acts on first_.
    files->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(page.Files().List().Selected(), 0);
    QTest::keyClick(files, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
    // An open file leaves recent list 0 until it closes: the box follows.
    EXPECT_EQ(FirstLines(page.Files().List()), std::vector<std::string>{"second"});
    EXPECT_EQ(files->model()->rowCount(), 1);
    // The page must be active again for the window commands to be judged from it. With one data
    // window, Next turns on while Previous still does not.
    Client().setActiveSubWindow(PageChild());
    ASSERT_EQ(Client().GetActiveChild(), PageChild());
    EXPECT_TRUE(enabled(ShBaseClient::kCmdNextWindow));
    EXPECT_FALSE(enabled(ShBaseClient::kCmdPreviousWindow));
    // A click on the other file's name opens it too.
    const QPoint second(3, 5);
    QMouseEvent press(QEvent::MouseButtonPress, second, files->viewport()->mapToGlobal(second),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(files->viewport(), &press);
    QApplication::processEvents();
    EXPECT_EQ(GetDocumentList()->GetCount(), 2);
    // Both files are open, so both the page's list and its Qt model are empty.
    EXPECT_EQ(page.Files().List().Count(), 0);
    EXPECT_EQ(files->model()->rowCount(), 0);

    // Closing the page's child hides it; "&Start page" shows it again.
    PageChild()->close();
    QApplication::processEvents();
    EXPECT_FALSE(PageChild()->isVisible());
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(Frame().QueryCommand(ShBaseClient::kCmdStartPage).enabled);
    ASSERT_TRUE(Frame().RunCommand(ShBaseClient::kCmdStartPage));
    QApplication::processEvents();
    EXPECT_TRUE(PageChild()->isVisible());
    Client().setActiveSubWindow(PageChild());
    ASSERT_EQ(Client().GetActiveChild(), PageChild());
    // Two data windows are open now, so both window commands are enabled.
    EXPECT_TRUE(enabled(ShBaseClient::kCmdNextWindow));
    EXPECT_TRUE(enabled(ShBaseClient::kCmdPreviousWindow));
}

TEST_F(StartPageWindowTest, ThePortalsAnswersRefillTheBoxesAndAFailureSaysSo) {
    UsePortal();
    StartWithRecentFiles();
    // The cache is written after the window starts but before the startup timer fires, which is
    // when the page reads it.
    Cache("news", Rss({"Cached one", "Cached two"}));
    Cache("highlight", Rss({"Cached highlight"}));
    LocalHttpServer::Response news;
    news.body = Rss({"Fresh one", "Fresh two", "Fresh three"});
    // News gets three fresh items. The highlights path answers with HTTP 500.
    server_.SetResponse("/portal/channel/news", news);
    LocalHttpServer::Response failed;
    failed.status = 500;
    server_.SetResponse("/portal/channel/highlights", failed);

    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_NE(Page(), nullptr);
    StartPageWin& page = Page()->Page();
    // The cache at once, before any answer ran.
    EXPECT_EQ(FirstLines(page.News().List()), (std::vector<std::string>{"Cached one", "Cached two"}));
    EXPECT_TRUE(PageChild()->isMaximized());

    // First the server must see both requests; then the program must finish both and apply what
    // they posted.
    ASSERT_TRUE(server_.WaitForRequests(2, 20s));
    ASSERT_TRUE(ChannelsEnded());
    EXPECT_EQ(FirstLines(page.News().List()),
              (std::vector<std::string>{"Fresh one", "Fresh two", "Fresh three"}));
    EXPECT_EQ(Page()->NewsList()->model()->rowCount(), 3);
    // A failed channel keeps its cached entries and gets a notice line put in front of them.
    EXPECT_EQ(
        FirstLines(page.Highlights().List()),
        (std::vector<std::string>{"Not updated: the portal answered with an error", "Cached highlight"}));
    // A completed round records today's date in the running settings. After exit, the same date
    // must be found in the stored settings as well.
    EXPECT_EQ(TextToUtf8(CurrentProgramSettings().DateLastChannelsUpdate), TextToUtf8(GetTodayDate()));
    std::vector<std::string> paths;
    // Query strings are cut off so the check does not depend on parameters, and the paths are
    // sorted because the two requests may arrive in either order.
    for (const std::string& line : server_.RequestLines())
        paths.push_back(line.substr(0, line.find('?')));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"GET /portal/channel/highlights", "GET /portal/channel/news"}));
    // Both requests send the same user agent.
    EXPECT_EQ(server_.UserAgents(), (std::vector<std::string>{"Orvane50/5.0.12", "Orvane50/5.0.12"}));

    // Once both requests have ended, the watch timer is stopped.
    EXPECT_FALSE(timers_.IsTimerRunning(AppStartPage::kTimerRequestWatch));
    // Timer 0 asks no more today.
    ASSERT_TRUE(timers_.IsTimerRunning(AppStartPage::kTimerRefresh));
    // 30 * 60 * 1000 ms is a 30-minute refresh period.
    EXPECT_EQ(timers_.Interval(AppStartPage::kTimerRefresh), 30 * 60 * 1000);
    // Today's date is already recorded, so the refresh starts no request and the server still
    // counts 2.
    ASSERT_TRUE(timers_.Fire(AppStartPage::kTimerRefresh));
    EXPECT_FALSE(window_->GetPortal()->IsRequestRunning("news"));
    EXPECT_EQ(server_.RequestLines().size(), 2u);
    // A language change asks again whatever the date.
    Frame().RefreshAfterLanguageChange();
    ASSERT_TRUE(server_.WaitForRequests(4, 20s));
    ASSERT_TRUE(ChannelsEnded());
    EXPECT_EQ(server_.RequestLines().size(), 4u);

    ASSERT_TRUE(Frame().RunCommand(ShBaseFrame::kCmdExit));
    Stop();
    EXPECT_EQ(TextToUtf8(StoredSettings().DateLastChannelsUpdate), TextToUtf8(GetTodayDate()));
}

TEST_F(StartPageWindowTest, ABadAnswerAndOneThatNeverComesLeaveTheEntriesAndExitIsQuick) {
    UsePortal();
    StartWithRecentFiles();
    Cache("news", Rss({"Cached one"}));
    LocalHttpServer::Response malformed;
    // The body opens rss, channel and item but never closes them, so it is not a complete RSS
    // document.
    malformed.body = "<rss version=\"2.0\"><channel><item>";
    server_.SetResponse("/portal/channel/news", malformed);
    LocalHttpServer::Response never;
    // With kNever the server takes the highlights request and never answers, so that request stays
    // running for the rest of the test.
    never.mode = LocalHttpServer::Mode::kNever;
    server_.SetResponse("/portal/channel/highlights", never);

    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_TRUE(server_.WaitForRequests(2, 20s));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Only news is awaited, since highlight never ends. ASSERT_LT stops the test after 20 s.
    while (window_->GetPortal()->IsRequestRunning("news")) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(2ms);
    }
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    // Firing the watch reports the ended news request and puts the notice line in front of the
    // cached entry.
    ASSERT_TRUE(timers_.Fire(AppStartPage::kTimerRequestWatch));
    StartPageWin& page = Page()->Page();
    EXPECT_EQ(FirstLines(page.News().List()),
              (std::vector<std::string>{"Not updated: the answer is not an RSS document", "Cached one"}));
    // The highlights request is still pending, yet Exit remains enabled.
    EXPECT_TRUE(window_->GetPortal()->IsRequestRunning("highlight"));
    EXPECT_TRUE(Frame().QueryCommand(ShBaseFrame::kCmdExit).enabled);

    // Exit plus Stop must finish within 1 s even with that request still open.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Frame().RunCommand(ShBaseFrame::kCmdExit));
    Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(StartPageWindowTest, TabAndShiftTabVisitTheListsAndLinksInOppositeOrders) {
    StartWithRecentFiles();
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_NE(Page(), nullptr);
    // The five widgets that Tab should visit, in forward order.
    const std::array<QWidget*, 5> stops = Page()->TabStops();
    stops[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), stops[0]);

    std::vector<QWidget*> forward, backward;
    // Starting from stops[0], five Tabs go round once and end back at stops[0].
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget());
    }
    // Five Backtabs from stops[0] visit the stops in reverse and come back to stops[0].
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(forward, (std::vector<QWidget*>{stops[1], stops[2], stops[3], stops[4], stops[0]}));
    EXPECT_EQ(backward, (std::vector<QWidget*>{stops[4], stops[3], stops[2], stops[1], stops[0]}));

    // The mouse over "Open file" names its action; Enter on it asks for a
    // file (the scripted prompt cancels it).
    QtStaticLine* open = Page()->OpenLink();
    // (3, 3) is inside the link's own widget, in that widget's coordinates.
    QMouseEvent move(QEvent::MouseMove, QPoint(3, 3), open->mapToGlobal(QPoint(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(open, &move);
    EXPECT_EQ(Frame().statusBar()->currentMessage().toStdString(), "Open file");
    EXPECT_TRUE(open->Line().IsHover());
    open->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(open->Line().HasFocus());
    // Only prompts asked after this count matter, whatever was asked at startup.
    const size_t asked = prompts_.Asked().size();
    QTest::keyClick(open, Qt::Key_Return);
    ASSERT_GT(prompts_.Asked().size(), asked);
    EXPECT_EQ(prompts_.Asked().back().kind, PromptService::Kind::kFile);
}

TEST_F(StartPageWindowTest, AWindowSmallerThanTheCanvasScrollsOverIt) {
    StartWithRecentFiles();
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_NE(Page(), nullptr);
    // Leaves the maximised state so that the 600 by 400 size takes effect.
    PageChild()->showNormal();
    PageChild()->resize(600, 400);
    QApplication::processEvents();
    // The canvas keeps its fixed size inside a narrower viewport, so both scroll bars get a
    // positive maximum.
    ASSERT_LT(Page()->viewport()->width(), StartPageWin::kCanvasWidth);
    EXPECT_EQ(Page()->PageCanvas()->size(), QSize(StartPageWin::kCanvasWidth, StartPageWin::kCanvasHeight));
    EXPECT_GT(Page()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(Page()->verticalScrollBar()->maximum(), 0);
    // Arrow steps move 7 pixels across and 16 down.
    EXPECT_EQ(Page()->horizontalScrollBar()->singleStep(), 7);
    EXPECT_EQ(Page()->verticalScrollBar()->singleStep(), 16);
    // The news box keeps its smallest size: 515 by 450 at (260, 5).
    EXPECT_EQ(Page()->Page().News().Bounds(), PixelRect::FromSize(260, 5, 515, 450));
}

} // namespace
