// The program with its window: the start without and with a document, the
// menus, the recent files of the File menu, the placement kept in the
// settings, the save question stopping the exit, the start-up command run
// from the window's start-up timer, the start-up checks, and a picture of the
// main window with a document open.
#include "AppWindowFixture.h"

#include "app/frame/DlgAboutApplication.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtDesktopFeedback.h"
#include "platform/DesktopFeedback.h"
#include "platform/Shell.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "services/StartupChecks.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/DocumentList.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

// The commands of a menu's items (separators as -their command, 0 for a plain one).
std::vector<int> MenuCommands(const QMenu* menu) {
    std::vector<int> commands;
    for (const QAction* action : menu->actions()) {
        const int command = action->data().isValid() ? action->data().toInt() : 0;
        commands.push_back(action->isSeparator() ? -command : command);
    }
    return commands;
}

class AppWindowTest : public AppWindowFixture {};

TEST_F(AppWindowTest, WithoutAFileTheMenuIsTheFrameMenuAndHelp) {
    Start();
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Orvane");
    // Started from the build tree, whose langdll/ lies beside the program.
    EXPECT_EQ(CountMessages(3079), 0);
    EXPECT_TRUE(Warnings().empty());
    // The rest of the start waits for timer 101.
    EXPECT_TRUE(timers_.IsTimerRunning(ShBaseClient::kTimerStartup));
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
}

// Offscreen, as on any display that gives no keyboard state, the status bar
// shows no lock indicators (under X11: tests/frame_x11/LockIndicatorsTest).
TEST_F(AppWindowTest, WithoutAKeyboardStateTheStatusBarShowsNoLocks) {
    Start();
    EXPECT_EQ(Frame().GetLockIndicators(), nullptr);
    for (const QLabel* label : Frame().statusBar()->findChildren<QLabel*>())
        for (const char* lock : {"CAP", "NUM", "SCRL", "OVR"})
            EXPECT_NE(label->text(), QLatin1String(lock)) << lock;
}

// The message manager's beep reaches the desktop's bell while the window
// runs; the desktop's refusals are still reported as messages.
TEST_F(AppWindowTest, TheMessageManagersBeepSoundsTheDesktopsBell) {
    const DesktopFeedback* before = &CurrentDesktopFeedback();
    Start();
    QtDesktopFeedback* feedback = window_->GetDesktopFeedback();
    ASSERT_NE(feedback, nullptr);
    ASSERT_EQ(&CurrentDesktopFeedback(), feedback);
    int bells = 0;
    feedback->SetSound([&bells] { ++bells; });
    MsgMgr* messages = GetMsgMgr();
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(messages->IsBeepOn());
    // With the warning dialog on, every message beeps.
    messages->SetWarningDialogOn(true);
    messages->ReportValue(CStringW(u"missing.qv2"), 3059);
    EXPECT_EQ(bells, 1);
    messages->ReportValue(CStringW(u"other.qv2"), 3059);
    EXPECT_EQ(bells, 2);

    const int refusalsBefore = CountMessages(ReportingDesktopFeedback::kRefusedText);
    CurrentDesktopFeedback().ReportRefusal("letter.pdf", "xdg-open", DesktopRefusal::kNoHandler);
    EXPECT_EQ(CountMessages(ReportingDesktopFeedback::kRefusedText), refusalsBefore + 1);
    Stop();
    EXPECT_EQ(&CurrentDesktopFeedback(), before);
}

// The window looks for a late refusal of the desktop only while one may come.
TEST_F(AppWindowTest, TheDesktopsLateRefusalIsLookedForOnlyWhileOneMayCome) {
    Start();
    QtDesktopFeedback* feedback = window_->GetDesktopFeedback();
    ASSERT_NE(feedback, nullptr);
    EXPECT_FALSE(feedback->IsLookingForLateAnswers()) << "nothing handed over yet";
    // A helper that says "no handler" once the test lets it, after the wait.
    const std::string go = (folder_ / "go").string();
    const std::string helper = (folder_ / "slow-opener.sh").string();
    std::ofstream(helper) << "#!/bin/sh\ni=0\nwhile [ ! -e '" << go
                          << "' ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\nexit 3\n";
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    const std::string opener = Shell::DesktopOpener();
    Shell::SetDesktopOpener(helper);
    const int before = CountMessages(ReportingDesktopFeedback::kRefusedText);
    EXPECT_TRUE(Shell::OpenWithDesktop((folder_ / "letter.pdf").string(), 50));
    Shell::SetDesktopOpener(opener);
    EXPECT_TRUE(feedback->IsLookingForLateAnswers());
    std::ofstream(go) << "go";
    QTRY_VERIFY_WITH_TIMEOUT(CountMessages(ReportingDesktopFeedback::kRefusedText) == before + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!feedback->IsLookingForLateAnswers(), 30000);
    Stop();
}

TEST_F(AppWindowTest, ADoubleEntryFileOpensWithTheKindsPopups) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    Start({path});
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Edit", "&Data", "F&ormat", "&Tools",
                                                      "Account&1", "Account&2", "&Window", "&Help"}));
    // The kind's first popup is menu 9010.
    const QMenu* account1 = Frame().menuBar()->actions().at(5)->menu();
    ASSERT_NE(account1, nullptr);
    EXPECT_EQ(MenuCommands(account1).front(), 5013);
}

// Every toolbar button is read out by its tooltip, without a file and with
// a double-entry file, whose recalculation is worded as the file's menu words it.
TEST_F(AppWindowTest, EveryToolbarButtonIsNamedByItsTooltip) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    Start({path});
    const auto faults = [this] {
        std::set<std::string> found;
        auto* toolbar = Frame().findChild<QToolBar*>(QStringLiteral("toolbar"));
        if (!toolbar) return std::set<std::string>{"no toolbar"};
        int buttons = 0;
        for (QAction* action : toolbar->actions()) {
            if (action->isSeparator()) continue;
            // The new-version button shows its caption and is named by it.
            auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
            if (!button) continue;
            ++buttons;
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
            const QString name = spoken ? spoken->text(QAccessible::Name).trimmed() : QString();
            const std::string what = "button " + action->data().toString().toStdString();
            if (name.isEmpty())
                found.insert(what + " has no name");
            else if (action->toolTip().trimmed() != name)
                found.insert(what + " is named \"" + name.toStdString() + "\" but its tooltip reads \"" +
                             action->toolTip().toStdString() + "\"");
        }
        if (buttons < 20) found.insert("only " + std::to_string(buttons) + " buttons");
        return found;
    };
    EXPECT_EQ(faults(), std::set<std::string>());
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    EXPECT_EQ(faults(), std::set<std::string>());
    QAction* recalculate = Frame().FindToolbarAction(2260);
    ASSERT_NE(recalculate, nullptr);
    EXPECT_EQ(recalculate->toolTip().toStdString(), "Recalculate group totals");
}

TEST_F(AppWindowTest, FileMenuListsRecentFilesOnlyWhenThereAreSome) {
    Start();
    QMenu* file = Frame().FindMenuHolding(ShBaseFrame::kCmdExit);
    ASSERT_NE(file, nullptr);
    Frame().PrepareMenu(file);
    std::vector<int> commands = MenuCommands(file);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](int c) { return std::abs(c) >= 2163 && std::abs(c) <= 2168; }),
              0);
    EXPECT_EQ(commands.back(), ShBaseFrame::kCmdExit);

    const std::string older = (folder_ / "older.qv2").string();
    const std::string newer = (folder_ / "newer.qv2").string();
    AddRecentFile(0, Utf8ToText(older));
    AddRecentFile(0, Utf8ToText(newer));
    Frame().PrepareMenu(file);
    commands = MenuCommands(file);
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(std::vector<int>(commands.end() - 4, commands.end()),
              (std::vector<int>{2164, 2165, -2163, 24310}));
    const QList<QAction*> actions = file->actions();
    EXPECT_EQ(actions.at(actions.size() - 4)->text().toStdString(), "&1 " + newer);
    // Exit is enabled, and so are the recent files (the client opens them).
    EXPECT_TRUE(actions.back()->isEnabled());
    EXPECT_TRUE(actions.at(actions.size() - 4)->isEnabled());
}

TEST_F(AppWindowTest, PlacementRoundTripsAndTheSettingsAreSavedAtExit) {
    Start();
    Frame().showNormal();
    Frame().setGeometry(120, 90, 640, 420);
    QApplication::processEvents();
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Stop(), 0);

    const ProgramSettings stored = StoredSettings();
    EXPECT_FALSE(stored.mainWindowMaximised);
    EXPECT_EQ(stored.mainWindowRect, (WindowRect{120, 90, 760, 510}));
    EXPECT_TRUE(stored.DateLastRun.HasText());

    Start();
    EXPECT_EQ(Frame().geometry(), QRect(120, 90, 640, 420));
}

TEST_F(AppWindowTest, AMaximisedWindowOpensMaximisedAndKeepsItsNormalRectangle) {
    ProgramSettings settings = StoredSettings();
    settings.mainWindowMaximised = true;
    settings.mainWindowRect = WindowRect{40, 30, 540, 430};
    ASSERT_TRUE(settings.Save());
    Start();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().isMaximized());
    EXPECT_TRUE(Frame().close());
    Stop();
    const ProgramSettings stored = StoredSettings();
    EXPECT_TRUE(stored.mainWindowMaximised);
    EXPECT_EQ(stored.mainWindowRect, (WindowRect{40, 30, 540, 430}));
}

TEST_F(AppWindowTest, AStoredPlacementBeyondTheScreenIsIgnored) {
    ProgramSettings settings = StoredSettings();
    settings.mainWindowRect = WindowRect{10, 10, 5000, 400};
    ASSERT_TRUE(settings.Save());
    Start();
    EXPECT_NE(Frame().geometry().width(), 4990);
}

TEST_F(AppWindowTest, CancellingTheSaveQuestionStopsTheExit) {
    const std::string path = DoubleEntryFile();
    Start({path});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    OrvCartella* document = GetDocumentList()->GetDocumentAt(0);
    ASSERT_NE(document, nullptr);
    document->SetModified(true);

    prompts_.ScriptAnswer(PromptService::kCancel);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_EQ(prompts_.CountAsked(PromptService::Kind::kYesNoCancel), 1);
    EXPECT_EQ(TextToUtf8(prompts_.Asked().back().text).rfind("Save changes?:  ", 0), 0u);
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);

    // No: the program ends without saving, and the file becomes a recent one.
    prompts_.ScriptAnswer(PromptService::kNo);
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(TextToUtf8(StoredSettings().GetRecentEntry(0, 1)), path);
}

TEST_F(AppWindowTest, AStartupCommandWithoutExitRunsFromTheTimerAndTheWindowStays) {
    const std::string path = DoubleEntryFile();
    Start({"-cmd=get_tableinfo", "-cmd_file=" + path, "-cmd_table=Accounts"});
    EXPECT_FALSE(app_->GetStartupRequest().answer.HasText());
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    EXPECT_TRUE(app_->GetStartupRequest().answer.HasText());
    EXPECT_EQ(app_->GetStartupRequest().errorCode, 0);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_FALSE(timers_.IsTimerRunning(ShBaseClient::kTimerStartup));
}

TEST_F(AppWindowTest, AMissingLanguageFolderIsReportedOnceWithTheWarningDialog) {
    Start();
    LanguageModules* modules = GetLanguageModules();
    ASSERT_NE(modules, nullptr);
    const CStringW installed = modules->GetFolder();
    MsgMgr* messages = GetMsgMgr();
    messages->SetWarningDialogOn(false);
    const CStringW missing = Utf8ToText((folder_ / "moved" / "langdll/").string());
    modules->SetFolder(missing);
    EXPECT_TRUE(RunStartupChecks());
    modules->SetFolder(installed);
    EXPECT_EQ(CountMessages(3079), 1);
    EXPECT_TRUE(messages->IsWarningDialogOn());
    EXPECT_EQ(Warnings(), std::vector<int>{3079});
    EXPECT_EQ(TextToUtf8(messages->GetMessage(0)->subject), TextToUtf8(missing));
    // With the folder in place nothing more is said.
    EXPECT_FALSE(RunStartupChecks());
    EXPECT_EQ(CountMessages(3079), 1);
}

TEST_F(AppWindowTest, ApplicationCommands) {
    Start();
    // The help's index is offered in the Help menu.
    EXPECT_TRUE(Frame().QueryCommand(Pr2AppWindow::kCmdHelpIndex).enabled);
    QMenu* help = Frame().FindMenuHolding(Pr2AppWindow::kCmdHelpIndex);
    ASSERT_NE(help, nullptr);
    Frame().PrepareMenu(help);
    int indexItems = 0;
    for (const QAction* action : help->actions()) {
        if (action->data().toInt() == Pr2AppWindow::kCmdHelpIndex) {
            ++indexItems;
            EXPECT_TRUE(action->isEnabled());
        }
    }
    EXPECT_EQ(indexItems, 1);
    // The printer set-up and the about box are enabled.
    EXPECT_TRUE(Frame().QueryCommand(Pr2AppWindow::kCmdPrinterSetup).enabled);
    EXPECT_TRUE(Frame().QueryCommand(Pr2AppWindow::kCmdAbout).enabled);
    EXPECT_TRUE(Frame().QueryCommand(ShBaseFrame::kCmdExit).enabled);
    // The toolbar asks the same enablers: Open is there, Save needs a document.
    Frame().UpdateToolbar();
    ASSERT_NE(Frame().FindToolbarAction(2142), nullptr);
    EXPECT_TRUE(Frame().FindToolbarAction(2142)->isEnabled());
    ASSERT_NE(Frame().FindToolbarAction(2145), nullptr);
    EXPECT_FALSE(Frame().FindToolbarAction(2145)->isEnabled());
}

TEST_F(AppWindowTest, TheMainWindowsKeysRunTheirCommandsOnceWithOrWithoutATable) {
    const std::string path = DoubleEntryFile();
    Start();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // Ctrl+O is Open: the file dialog is asked for (and cancelled).
    prompts_.ScriptFileCancel();
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kFile), 1);

    // With a table window the table's keys hold Ctrl+O too; it still asks once.
    prompts_.ScriptFile(Utf8ToText(path));
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    QApplication::processEvents();
    prompts_.ScriptFileCancel();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kFile), 3);
}

TEST_F(AppWindowTest, FilesDroppedOnTheWindowOpen) {
    const std::string path = DoubleEntryFile();
    Start();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(path)),
                   QUrl::fromLocalFile(QString::fromStdString((folder_ / "missing.qv2").string()))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    // The file that exists is open in a window; the missing one opens nothing.
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    EXPECT_NE(Client().GetActiveDataWindow(), nullptr);
}

TEST_F(AppWindowTest, AboutBoxAsSplashHasNoButtons) {
    Start();
    const std::unique_ptr<DlgAboutApplication> splash = window_->CreateAboutBox(true);
    const std::unique_ptr<DlgAboutApplication> modal = window_->CreateAboutBox(false);
    EXPECT_TRUE(splash->OkButton()->isHidden());
    EXPECT_TRUE(splash->LegalNoticesButton()->isHidden());
    EXPECT_FALSE(modal->OkButton()->isHidden());
    EXPECT_FALSE(modal->LegalNoticesButton()->isHidden());
    EXPECT_EQ(modal->VersionLine()->text().toStdString(), "Version: " + TextToUtf8(GetProgramVersionText()));
    EXPECT_EQ(modal->AddressLine()->text().toStdString(), "www.orvane.example");
    EXPECT_EQ(modal->LegalNoticesButton()->text().toStdString(), "Patent and legal notices");
    // No copyright.txt in the build tree: the built-in notice.
    EXPECT_NE(TextToUtf8(DlgAboutApplication::LegalNoticeText()).find("Copyright"), std::string::npos);
    EXPECT_EQ(modal->parentWidget(), &Frame());
}

TEST_F(AppWindowTest, ScreenshotOfTheMainWindowWithASampleDocument) {
    const std::string path = DoubleEntryFile();
    Start({path});
    Frame().showNormal();
    Frame().setGeometry(0, 0, 1000, 700);
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    if (QMdiSubWindow* child = Client().activeSubWindow()) child->showMaximized();
    QApplication::processEvents();

    const QImage shot = Frame().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(1000, 700));
    const std::filesystem::path png =
        std::filesystem::path(ORV_SAMPLES).parent_path() / "frame-screenshot.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(png.string()), "PNG"));
    // Something is drawn: many colours, not one flat surface.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
    // The grid's window lies in the MDI area, below the menu bar and the toolbar.
    const QRect area(Client().mapTo(&Frame(), QPoint(0, 0)), Client().size());
    EXPECT_GT(area.top(), Frame().menuBar()->height());
    EXPECT_GT(area.height(), 300);
}

TEST_F(AppWindowTest, FilesNamedOnTheCommandLineThatCannotBeOpenedSayWhy) {
    const std::string missing = (folder_ / "missing.qv2").string();
    const std::string folder = (folder_ / "folder.qv2").string();
    const std::string garbage = (folder_ / "garbage.qv2").string();
    std::filesystem::create_directory(folder);
    {
        std::ofstream out(garbage, std::ios::binary);
        out << std::string(100, 'x');
    }
    Start({missing, folder, garbage});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    // Each file has its own message with its path, in the order given.
    std::vector<std::pair<int, std::string>> reported;
    const MsgMgr* messages = GetMsgMgr();
    for (int i = messages->GetCount() - 1; i >= 0; --i) {
        const MessageRecord* m = messages->GetMessage(i);
        if (m->helpId == 3059 || m->helpId == 3299 || m->helpId == 3060)
            reported.emplace_back(m->helpId, TextToUtf8(m->subject));
    }
    EXPECT_EQ(reported,
              (std::vector<std::pair<int, std::string>>{{3059, missing}, {3299, folder}, {3060, garbage}}));

    // A recent file that is gone is named too.
    const std::string gone = (folder_ / "gone.qv2").string();
    AddRecentFile(0, Utf8ToText(gone));
    ASSERT_TRUE(Frame().RunCommand(2164));
    const MessageRecord* last = GetMsgMgr()->GetMessage(0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->helpId, 3059);
    EXPECT_EQ(TextToUtf8(last->subject), gone);
}

} // namespace
