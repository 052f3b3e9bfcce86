// The MDI client with the program's window, offscreen: documents open in
// child windows at their stored placement, the save question guards closing,
// the timers run the start-up continuation, the automatic backup copies and
// the version check, and commands travel the road from the active window.

#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "startpage/InternetPortal.h"
#include "platform/test/LocalHttpServer.h"
#include "platform/test/ManualGuiThreadPoster.h"
#include "tests/core/TestEnvironment.h"
#include "services/MsgMgr.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "grid/DocumentCommandTable.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "platform/MonotonicClock.h"

#include <QMdiSubWindow>
#include <algorithm>

namespace {

// A portal that answers when the test says so.
class ScriptedPortal : public InternetPortal {
public:
    // Counts each request and keeps the callback instead of calling it, so the test decides when
    // the answer arrives and how often; returning true reports the request as sent.
    bool RequestVersion(std::function<void()> onAnswer) override {
        ++requests;
        answer = std::move(onAnswer);
        return true;
    }
    // Read by the client each time the kept answer runs, so the test can change the text between
    // calls.
    CStringW GetVersionText() const override { return version; }

    int requests = 0;
    std::function<void()> answer;
    CStringW version;
};

class ShBaseClientTest : public AppWindowFixture {
protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        // The manual clock replaces the installed one, and the previous clock is kept; busy
        // periods and backup intervals then move only when clock_.Advance is called.
        previousClock_ = InstallMonotonicClock(&clock_);
    }
    void TearDown() override {
        AppWindowFixture::TearDown();
        // The previous clock goes back only after the base teardown, so the whole application
        // shutdown still runs on the manual clock.
        InstallMonotonicClock(previousClock_);
    }

    // The double-entry file opened without a window.
    OrvCartella* OpenWithoutWindow(const std::string& path) {
        // The document is loaded into the list with no child window, so the test can store a
        // placement before OpenDocumentWindow reads it; wasOpen is filled in but not used.
        bool wasOpen = false;
        return GetDocumentList()->OpenDocumentSimple(Utf8ToText(path), nullptr, wasOpen, false);
    }
    // Stores the rectangle as edges: right is left plus width, so QRect(10, 20, 300, 180) is
    // stored as left 10, top 20, right 310, bottom 200.
    static void StorePlacement(OrvCartella& document, int maximized, QRect r) {
        const auto set = [&](int value, const char16_t* item) {
            EXPECT_TRUE(
                document.SetParamInt(value, CStringW(u"MAINWINDOW"), CStringW(u"PLACEMENT"), CStringW(item)));
        };
        set(maximized, u"IsMaximized");
        set(r.left(), u"PosLeft");
        set(r.top(), u"PosTop");
        set(r.left() + r.width(), u"PosRight");
        set(r.top() + r.height(), u"PosBottom");
    }
    // Closed children are removed with deferred deletion; processEvents alone does not run
    // DeferredDelete events, so they are sent explicitly before the window list is counted.
    static void DeleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Counts every question the scripted prompts recorded, of any kind.
    int CountQuestions() const { return int(prompts_.Asked().size()); }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int i = 0; i < window_->GetWindows().Count(); ++i) {
            auto* window = static_cast<QtDataWindow*>(window_->GetWindows().At(i));
            captions.push_back(TextToUtf8(window->GetChild()->GetWindowCaption()));
        }
        return captions;
    }

    // Starts at a fixed time and moves only through Advance.
    ManualMonotonicClock clock_{1000000};
    const MonotonicClock* previousClock_ = nullptr;
};

TEST_F(ShBaseClientTest, TheFirstWindowOpensAtTheStoredRectangleWhenItFitsTheClient) {
    Start();
    const std::string path = DoubleEntryFile();
    const QRect area = Client().viewport()->rect();
    ASSERT_GT(area.width(), 300);
    ASSERT_GT(area.height(), 200);
    // Only a rectangle that lies wholly inside the viewport is applied. The border case exactly
    // fills the viewport; the left case starts at x -5; the below case ends 80 pixels past the
    // bottom; an all-zero rectangle counts as nothing stored; a maximized child still keeps a
    // fitting rectangle as its normal geometry.
    const struct {
        const char* name;
        int maximized;
        QRect stored;
        bool placed;
    } cases[] = {
        {"inside", 0, QRect(10, 20, 300, 180), true},
        {"on the border", 0, QRect(0, 0, area.width(), area.height()), true},
        {"left of the client", 0, QRect(-5, 20, 300, 180), false},
        {"below the client", 0, QRect(10, area.height() - 100, 300, 180), false},
        {"nothing stored", 0, QRect(0, 0, 0, 0), false},
        {"maximised", 1, QRect(10, 20, 300, 180), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrvCartella* document = OpenWithoutWindow(path);
        ASSERT_NE(document, nullptr);
        StorePlacement(*document, c.maximized, c.stored);
        QtDataWindow* window = Client().OpenDocumentWindow(document, 1);
        ASSERT_NE(window, nullptr);
        Pr2MDIChild* child = window->GetChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->isMaximized(), c.maximized != 0);
        // Normal geometry is compared, so the maximized case can also show that its stored
        // rectangle was applied.
        EXPECT_EQ(child->GetNormalGeometry() == c.stored, c.placed) << child->GetNormalGeometry().x();
        // The document shows its main table from its start.
        ODTView* view = window->GetCurrentGridView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetTable()->GetUnitId(), document->GetMainTableId());
        EXPECT_EQ(view->GetCursorPosition().row, 0);
        EXPECT_EQ(Client().GetActiveDataWindow(), window);
        // Each case closes everything, so the next one again opens the first window, which is the
        // one the stored placement applies to.
        GetDocumentList()->CloseAllWithoutQuestion();
        DeleteClosedWindows();
        EXPECT_EQ(window_->GetWindows().Count(), 0);
    }
}

TEST_F(ShBaseClientTest, TheChildPlacementRoundTripsThroughTheFile) {
    Start();
    const std::string path = DoubleEntryFile();
    OrvCartella* document = Client().OpenFile(Utf8ToText(path));
    ASSERT_NE(document, nullptr);
    Pr2MDIChild* child = Client().GetActiveChild();
    ASSERT_NE(child, nullptr);
    const QRect moved(30, 40, 350, 220);
    child->setGeometry(moved);
    // Saving writes the child's current geometry into the file; closing and opening the file again
    // reads it back.
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(path)));
    GetDocumentList()->CloseDocument(document);
    DeleteClosedWindows();
    ASSERT_EQ(Client().GetActiveChild(), nullptr);

    document = Client().OpenFile(Utf8ToText(path));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(Client().GetActiveChild(), nullptr);
    EXPECT_EQ(Client().GetActiveChild()->geometry(), moved);
}

TEST_F(ShBaseClientTest, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
    Start();
    const std::string path = DoubleEntryFile();
    const auto sizeBefore = std::filesystem::file_size(path);
    OrvCartella* document = Client().OpenFile(Utf8ToText(path));
    ASSERT_NE(document, nullptr);
    document->SetModified(true);
    Pr2MDIChild* child = Client().GetActiveChild();
    ASSERT_NE(child, nullptr);

    // Cancel: the program may not close, nor may the window.
    prompts_.ScriptAnswer(PromptService::kCancel);
    // CanClose asks one Yes/No/Cancel question for the modified document, and Cancel makes it
    // refuse.
    EXPECT_FALSE(Client().CanClose());
    ASSERT_EQ(CountQuestions(), 1);
    const PromptService::Question& asked = prompts_.Asked().back();
    EXPECT_EQ(asked.kind, PromptService::Kind::kYesNoCancel);
    // The text has two spaces after the colon, before the window title.
    EXPECT_EQ(TextToUtf8(asked.text), "Save changes?:  " + TextToUtf8(document->GetWindowTitle()));
    // A second Cancel is scripted for closing the child itself, which asks again.
    prompts_.ScriptAnswer(PromptService::kCancel);
    child->close();
    DeleteClosedWindows();
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
    EXPECT_EQ(Client().GetActiveChild(), child);

    // No: closed without saving, and the file goes into the recent list.
    prompts_.ScriptAnswer(PromptService::kNo);
    // No closes without saving, so the file keeps its size; three questions in all: CanClose, the
    // cancelled close and this one.
    child->close();
    DeleteClosedWindows();
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    EXPECT_EQ(window_->GetWindows().Count(), 0);
    EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
    EXPECT_EQ(CountQuestions(), 3);
}

TEST_F(ShBaseClientTest, ASecondWindowNumbersCaptionsAndClosesWithoutAsking) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    const std::string title = TextToUtf8(document->GetWindowTitle());
    EXPECT_EQ(Captions(), std::vector<std::string>{title});
    // With a single window there is nothing to move to, so Next window is off.
    EXPECT_FALSE(Client().QueryCommand(ShBaseClient::kCmdNextWindow).enabled);

    // A second window on the same document numbers both captions, ":1" and ":2".
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdNewWindow));
    ASSERT_EQ(window_->GetWindows().Count(), 2);
    EXPECT_EQ(Captions(), (std::vector<std::string>{title + ":1", title + ":2"}));
    EXPECT_TRUE(Client().QueryCommand(ShBaseClient::kCmdNextWindow).enabled);

    // Tiled horizontally: full-width strips one above the other.
    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdTileHorizontally));
    const QRect area = Client().viewport()->rect();
    std::vector<int> tops;
    for (int i = 0; i < 2; ++i) {
        const QRect r = static_cast<QtDataWindow*>(window_->GetWindows().At(i))->GetChild()->geometry();
        EXPECT_EQ(r.width(), area.width());
        // Tiling horizontally gives each window the full width and half the viewport height, using
        // integer division, with tops at 0 and at half the height.
        EXPECT_EQ(r.height(), area.height() / 2);
        tops.push_back(r.top());
    }
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops, (std::vector<int>{0, area.height() / 2}));

    // Next and previous walk the two windows.
    QtDataWindow* first = Client().GetActiveDataWindow();
    ASSERT_TRUE(Client().ActivateNextWindow());
    QtDataWindow* second = Client().GetActiveDataWindow();
    EXPECT_NE(second, first);
    ASSERT_TRUE(Client().ActivatePreviousWindow());
    EXPECT_EQ(Client().GetActiveDataWindow(), first);
    // With the message window on top, next is the window just below it.
    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdMessageWindow));
    // The message child is not a data window, so while it is active no data window is active.
    ASSERT_EQ(Client().GetActiveDataWindow(), nullptr);
    ASSERT_TRUE(Client().ActivateNextWindow());
    // Next from the message window reaches the first data window.
    EXPECT_EQ(Client().GetActiveDataWindow(), first);

    document->SetModified(true);
    const int asked = CountQuestions();
    // The document is modified, but another window still shows it, so this window closes without
    // asking and the remaining caption loses its number.
    first->GetChild()->close();
    DeleteClosedWindows();
    EXPECT_EQ(CountQuestions(), asked);
    EXPECT_EQ(Captions(), std::vector<std::string>{title});
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);

    // The last window asks.
    prompts_.ScriptAnswer(PromptService::kCancel);
    ASSERT_EQ(window_->GetWindows().Count(), 1);
    static_cast<QtDataWindow*>(window_->GetWindows().At(0))->GetChild()->close();
    DeleteClosedWindows();
    EXPECT_EQ(CountQuestions(), asked + 1);
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
}

TEST_F(ShBaseClientTest, ShowModeZeroOpensBehindTheActiveWindow) {
    Start();
    OrvCartella* first = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(first, nullptr);
    QtDataWindow* active = Client().GetActiveDataWindow();
    ASSERT_NE(active, nullptr);
    const std::filesystem::path books = folder_ / "books.qv2";
    ASSERT_TRUE(std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "books.qv2", books));
    bool wasOpen = false;
    OrvCartella* second =
        GetDocumentList()->OpenDocumentSimple(Utf8ToText(books.string()), nullptr, wasOpen, false);
    ASSERT_NE(second, nullptr);

    // Mode 0 shows the new window but leaves the one that was active still active.
    QtDataWindow* behind = Client().OpenDocumentWindow(second, 0);
    ASSERT_NE(behind, nullptr);
    EXPECT_TRUE(behind->GetChild()->isVisible());
    EXPECT_EQ(Client().GetActiveDataWindow(), active);
    EXPECT_TRUE(active->IsActive());
    EXPECT_FALSE(behind->IsActive());
    ASSERT_NE(behind->GetCurrentGridView(), nullptr);

    // Showing it with mode 1 brings the existing window forward.
    EXPECT_TRUE(Client().ShowDocument(second, 1));
    EXPECT_EQ(window_->GetWindows().Count(), 2);
    EXPECT_EQ(Client().GetActiveDataWindow(), behind);
    EXPECT_TRUE(behind->IsActive());
    EXPECT_FALSE(active->IsActive());
    EXPECT_FALSE(Client().ShowDocument(nullptr, 1));
}

TEST_F(ShBaseClientTest, CommandsAreEnabledAlongTheActiveWindowsRoad) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    // Asks the client for the command's state along the active window's road.
    const auto enabled = [this](int id) { return Client().QueryCommand(id).enabled; };

    // An accounting file is exported whole with its own export.
    for (int id : {ShBaseClient::kCmdOpen, DocumentCommandTable::kCmdExportExcel,
                   DocumentCommandTable::kCmdExportHtml, DocumentCommandTable::kCmdExportXml, QtDataWindow::kCmdClose, DocumentCommandTable::kCmdSaveAs,
                   DocumentCommandTable::kCmdFileInfo, DocumentCommandTable::kCmdNewWindow,
                   DocumentCommandTable::kCmdSendMail,
                   ShBaseClient::kCmdProgramOptions, DocumentCommandTable::kCmdProperties, ShBaseClient::kCmdNew,
                   DocumentCommandTable::kCmdMerge, DocumentCommandTable::kCmdCompare})
        EXPECT_TRUE(enabled(id)) << id;

    // Save: only while modified and not busy; Save all follows the list.
    EXPECT_FALSE(enabled(DocumentCommandTable::kCmdSave));
    // Save all is off while no document in the list is modified.
    EXPECT_FALSE(enabled(ShBaseClient::kCmdSaveAll));
    document->SetModified(true);
    EXPECT_TRUE(enabled(DocumentCommandTable::kCmdSave));
    EXPECT_TRUE(enabled(ShBaseClient::kCmdSaveAll));
    // MarkBusy holds Save off for kBusyMilliseconds on the manual clock; one millisecond more and
    // Save comes back.
    app_->MarkBusy();
    EXPECT_FALSE(enabled(DocumentCommandTable::kCmdSave));
    clock_.Advance(Pr2App::kBusyMilliseconds + 1);
    EXPECT_TRUE(enabled(DocumentCommandTable::kCmdSave));

    // Warning messages carries a check mark and toggles.
    ASSERT_NE(GetMsgMgr(), nullptr);
    // The test reads the starting state, so it holds whichever way the setting begins.
    const bool warningsOn = GetMsgMgr()->IsWarningDialogOn();
    EXPECT_EQ(Client().QueryCommand(ShBaseClient::kCmdWarningMessages).checked, warningsOn);
    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdWarningMessages));
    EXPECT_EQ(Client().QueryCommand(ShBaseClient::kCmdWarningMessages).checked, !warningsOn);
    // The start page is made by the start's timer 101, which has not run.
    EXPECT_FALSE(enabled(ShBaseClient::kCmdStartPage));

    // The kind's logic is on the road of its window only.
    EXPECT_TRUE(enabled(ContBase::kCmdRecalculate));
    // Recalculate is handled on the document window's road; once the message window is active
    // there is no data window, so it is disabled and routing it returns false. Save all is the
    // client's own command over the document list and stays on.
    EXPECT_TRUE(Client().RouteCommand(ContBase::kCmdRecalculate));
    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdMessageWindow));
    ASSERT_EQ(Client().GetActiveDataWindow(), nullptr);
    EXPECT_FALSE(enabled(ContBase::kCmdRecalculate));
    EXPECT_FALSE(enabled(DocumentCommandTable::kCmdSaveAs));
    EXPECT_FALSE(Client().RouteCommand(ContBase::kCmdRecalculate));
    EXPECT_TRUE(enabled(ShBaseClient::kCmdSaveAll));
}

TEST_F(ShBaseClientTest, OpenSaveAsAndFileInfoGoThroughThePromptService) {
    Start();
    const std::string path = DoubleEntryFile();
    // A cancelled file question: Open is still handled, but nothing opens.
    prompts_.ScriptFileCancel();
    EXPECT_TRUE(Client().RouteCommand(ShBaseClient::kCmdOpen));
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);

    prompts_.ScriptFile(Utf8ToText(path));
    EXPECT_TRUE(Client().RouteCommand(ShBaseClient::kCmdOpen));
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    OrvCartella* document = window->GetDocument();
    ASSERT_NE(document, nullptr);

    const std::string copy = (folder_ / "copy.qv2").string();
    prompts_.ScriptFile(Utf8ToText(copy));
    EXPECT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdSaveAs));
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(TextToUtf8(document->GetFileName()), copy);
    // Three file questions so far: the cancelled open, the open and Save as.
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kFile), 3);

    // Save writes the named file without asking.
    document->SetModified(true);
    std::filesystem::remove(copy);
    EXPECT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdSave));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Save uses the file name the document now has, which is the copy, and asks nothing, so the
    // count stays at three.
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kFile), 3);

    // File information: the derived table shown in the active window.
    EXPECT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdFileInfo));
    ASSERT_NE(window->GetCurrentGridView(), nullptr);
    // File information switches the active window to the selection table of OrvAction.
    EXPECT_EQ(window->GetCurrentGridView()->GetTable()->GetUnitId(), OrvAction::kSelectionTableId);
}

TEST_F(ShBaseClientTest, AUnitOpensAtARowInTheWindowThatShowsIt) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    const int accounts = 100;
    ASSERT_NE(document->GetTable(accounts), nullptr);
    ASSERT_GT(document->GetTable(accounts)->GetRowCount(), 3);

    // Opens the accounts table with the cursor on row 3 and activates the window that shows the
    // document.
    EXPECT_TRUE(Client().OpenUnitAt(document, accounts, 3, 1));
    ODTView* view = window->GetCurrentGridView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTable()->GetUnitId(), accounts);
    EXPECT_EQ(view->GetCursorPosition().row, 3);
    EXPECT_TRUE(window->IsActive());
    // A unit the document does not have leaves the window as it was.
    EXPECT_FALSE(Client().OpenUnitAt(document, 4242, 0, 0));
    EXPECT_EQ(window->GetCurrentGridView(), view);
}

TEST_F(ShBaseClientTest, RecentFilesReopenAndAMissingOneIsReportedAndDropped) {
    Start();
    const std::string path = DoubleEntryFile();
    OrvCartella* document = Client().OpenFile(Utf8ToText(path));
    ASSERT_NE(document, nullptr);
    // Closing the document puts its path at the head of the recent files.
    ASSERT_TRUE(Client().RouteCommand(QtDataWindow::kCmdClose));
    DeleteClosedWindows();
    ASSERT_EQ(GetDocumentList()->GetCount(), 0);
    ASSERT_EQ(TextToUtf8(GetRecentFile(0, 1)), path);

    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdRecentFirst));
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    EXPECT_EQ(TextToUtf8(Client().GetActiveDataWindow()->GetDocument()->GetFileName()), path);
    GetDocumentList()->CloseAllWithoutQuestion();
    DeleteClosedWindows();

    std::filesystem::remove(path);
    ASSERT_NE(GetMsgMgr(), nullptr);
    // Old messages are cleared first, so the single message counted below is the one about the
    // missing file.
    GetMsgMgr()->Clear(true);
    // The command is still handled: the missing file opens nothing, leaves one message with
    // kFileNotFoundText, and is dropped from the recent list.
    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdRecentFirst));
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    ASSERT_EQ(GetMsgMgr()->GetCount(), 1);
    EXPECT_EQ(GetMsgMgr()->GetMessage(0)->helpId, ShBaseClient::kFileNotFoundText);
    EXPECT_FALSE(GetRecentFile(0, 1).HasText());
}

TEST_F(ShBaseClientTest, TheMessageWindowIsShownByItsCommandAndOnlyHiddenByClosing) {
    Start();
    Pr2MDIChild* messages = Client().GetMessageChild();
    ASSERT_NE(messages, nullptr);
    EXPECT_FALSE(messages->isVisible());
    EXPECT_EQ(TextToUtf8(messages->GetWindowCaption()),
              TextToUtf8(LoadLangString(ShBaseClient::kMessagesCaption)));

    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdMessageWindow));
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(Client().GetActiveChild(), messages);
    EXPECT_EQ(Client().GetActiveDataWindow(), nullptr);

    // Closing only hides the message child; the same object is returned afterwards and the command
    // shows it again.
    messages->close();
    DeleteClosedWindows();
    ASSERT_EQ(Client().GetMessageChild(), messages);
    EXPECT_FALSE(messages->isVisible());
    ASSERT_TRUE(Client().RouteCommand(ShBaseClient::kCmdMessageWindow));
    EXPECT_TRUE(messages->isVisible());
}

TEST_F(ShBaseClientTest, TimerOneHundredOneContinuesTheStartAndClosesTheSplash) {
    Start();
    // timers_ is the fixture's scheduler; timers fire only when the test calls Fire.
    ASSERT_TRUE(timers_.IsTimerRunning(ShBaseClient::kTimerStartup));
    EXPECT_EQ(timers_.Interval(ShBaseClient::kTimerStartup), 100);
    // News download is turned off before the continuation runs.
    CurrentProgramSettings().DownloadNews = false;

    // The start-up timer stops itself when it fires and then starts the splash, automatic copies
    // and version check timers with the intervals checked below.
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    EXPECT_FALSE(timers_.IsTimerRunning(ShBaseClient::kTimerStartup));
    ASSERT_NE(Client().GetSplash(), nullptr);
    EXPECT_TRUE(Client().GetSplash()->isVisible());
    EXPECT_EQ(timers_.Interval(ShBaseClient::kTimerSplash), 2000);
    EXPECT_EQ(timers_.Interval(ShBaseClient::kTimerAutomaticCopies), 60000);
    EXPECT_EQ(timers_.Interval(ShBaseClient::kTimerVersionCheck), 6000);

    // The splash timer closes the splash and stops itself.
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerSplash));
    EXPECT_EQ(Client().GetSplash(), nullptr);
    EXPECT_FALSE(timers_.IsTimerRunning(ShBaseClient::kTimerSplash));
}

TEST_F(ShBaseClientTest, AClosingStartStartsNoFurtherTimers) {
    Start();
    ClientHooks hooks = Client().GetHooks();
    int runs = 0;
    // A hook that returns true ends the start here: none of the four timers keeps running and no
    // splash is shown.
    hooks.runCommandLine = [&runs] {
        ++runs;
        return true;
    };
    Client().SetHooks(hooks);
    CurrentProgramSettings().DownloadNews = false;
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    EXPECT_EQ(runs, 1);
    for (int id : {ShBaseClient::kTimerStartup, ShBaseClient::kTimerSplash,
                   ShBaseClient::kTimerAutomaticCopies, ShBaseClient::kTimerVersionCheck})
        EXPECT_FALSE(timers_.IsTimerRunning(id)) << id;
    EXPECT_EQ(Client().GetSplash(), nullptr);
}

TEST_F(ShBaseClientTest, AutomaticCopiesWaitForTheIntervalAndForTheUserToRest) {
    Start();
    ProgramSettings& settings = CurrentProgramSettings();
    settings.SaveAutomatically = true;
    // With SaveInterval 2, 60000 ms on the clock is too soon and 150000 ms is past the interval.
    settings.SaveInterval = 2;
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    document->SetModified(true);

    // Fires the copies timer and reports whether the document now has an automatic backup path.
    const auto fire = [this, document] {
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerAutomaticCopies));
        return document->GetAutomaticBackupPath().HasText();
    };
    // Within the interval: nothing.
    clock_.Advance(60000);
    EXPECT_FALSE(fire());
    // The interval passed, but the user was busy a moment ago.
    clock_.Advance(90000);
    // Marked busy, and then kBusyMilliseconds minus 1000 pass: the user is still busy, so no copy
    // is made.
    app_->MarkBusy();
    clock_.Advance(Pr2App::kBusyMilliseconds - 1000);
    EXPECT_FALSE(fire());
    // Resting for more than four seconds: the copy is made.
    clock_.Advance(2000);
    ASSERT_TRUE(fire());
    EXPECT_TRUE(FileExists(document->GetAutomaticBackupPath()));
    // The timer keeps running after making a copy.
    EXPECT_TRUE(timers_.IsTimerRunning(ShBaseClient::kTimerAutomaticCopies));

    // Off: nothing, however long.
    settings.SaveAutomatically = false;
    const CStringW copy = document->GetAutomaticBackupPath();
    // Saving the document removes its automatic copy.
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, document->GetFileName()));
    EXPECT_FALSE(FileExists(copy));
    document->SetModified(true);
    // An hour with the option off makes no copy, even though the document is modified.
    clock_.Advance(3600000);
    EXPECT_FALSE(fire());
}

TEST_F(ShBaseClientTest, ANewerVersionIsOfferedOnce) {
    Start();
    ScriptedPortal portal;
    portal.version = CStringW(u"99.0.0");
    Client().SetPortal(&portal);
    ProgramSettings& settings = CurrentProgramSettings();
    // With the update check off, the version timer stops without sending a request.
    settings.CheckForProgramUpdate = false;
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerVersionCheck));
    EXPECT_EQ(portal.requests, 0);
    EXPECT_FALSE(timers_.IsTimerRunning(ShBaseClient::kTimerVersionCheck));

    settings.CheckForProgramUpdate = true;
    // Restarting the start-up timer runs the whole sequence again, which starts the version timer
    // again.
    Client().StartStartupTimer();
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerVersionCheck));
    ASSERT_EQ(portal.requests, 1);
    ASSERT_TRUE(portal.answer);

    prompts_.ScriptAnswer(PromptService::kNo);
    // 99.0.0 is newer, so one Yes/No question is asked; even after No the version is stored as
    // notified, so the second answer below asks nothing.
    portal.answer();
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kYesNo), 1);
    EXPECT_EQ(TextToUtf8(prompts_.Asked().back().text),
              TextToUtf8(LoadLangString(ShBaseClient::kNewVersionText)));
    EXPECT_EQ(TextToUtf8(settings.LastNotifiedAppVersion), "99.0.0");
    portal.answer();
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kYesNo), 1);
    // An answer that is no version, or not newer, offers nothing.
    for (const char16_t* text : {u"", u"garbage", u"1.0.0"}) {
        // The notified version is cleared each time, so only the text itself can stop the offer:
        // empty, not a version, or not newer.
        settings.LastNotifiedAppVersion = CStringW();
        portal.version = CStringW(text);
        portal.answer();
    }
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kYesNo), 1);
    Client().SetPortal(nullptr);
}

TEST_F(ShBaseClientTest, TheRealPortalsVersionIsOfferedOnceAndOnlyWhenItReadsAsOne) {
    Start();
    ScopedEnvironment environment;
    // The proxy variables are removed so the request goes straight to the local server.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"})
        environment.Set(name, std::nullopt);
    TempFolder cache;
    LocalHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    // The portal posts its completion through this poster; RunPending runs it on the test thread,
    // so the question is asked at that call.
    ManualGuiThreadPoster poster;
    PortalContext context = PortalContext::FromProgram();
    context.host = Utf8ToText("127.0.0.1:" + std::to_string(server.Port()));
    // The user agent names the running program as version 5.0.12, which the answers are compared
    // with.
    InternetPortal portal(context, cache.Path(), u"Orvane50/5.0.12", &poster);
    Client().SetPortal(&portal);
    ProgramSettings& settings = CurrentProgramSettings();
    settings.CheckForProgramUpdate = true;
    settings.LastNotifiedAppVersion = CStringW();
    // One No for each of the two offers the cases expect.
    prompts_.ScriptAnswer(PromptService::kNo);
    prompts_.ScriptAnswer(PromptService::kNo);
    const struct {
        const char* body;
        int asked; // questions so far
    } cases[] = {{"5.0.13", 1}, {"5.0.13", 1}, {"5.0.14\n", 1}, {"5.0.12", 1}, {" 5.0.14 ", 2}};
    int posted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        LocalHttpServer::Response answer;
        answer.body = c.body;
        server.SetResponse("/portal/version", answer);
        Client().StartStartupTimer();
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerVersionCheck));
        // Waits for the nth posting, one per case, before running it.
        ASSERT_TRUE(poster.WaitForPosted(++posted, std::chrono::seconds(20)));
        poster.RunPending();
        EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kYesNo), c.asked);
    }
    EXPECT_EQ(TextToUtf8(settings.LastNotifiedAppVersion), " 5.0.14 ");
    // The server records the user agent of each request, and the first matches the string given to
    // the portal.
    EXPECT_EQ(server.UserAgents().at(0), "Orvane50/5.0.12");
    Client().SetPortal(nullptr);
}

} // namespace
