#pragma once
// The MDI client inside the main frame. It owns the child frames of the data
// windows, the message window and the start page, runs the program's timers
// (through a scheduler, so tests fire them), opens and shows documents at
// their stored placement, and handles the document-level commands that need
// no document. One exists while the window runs (GetClient).
//
// What the client does not make itself (the splash about box, the frame's
// menu bar, status bar and info pane) it asks of the shell through
// ClientHooks, where a missing hook does nothing; the start page and the
// portal are services handed to it.

#include "services/CommandTable.h"
#include "services/TimerScheduler.h"
#include "core/CStringW.h"

#include <QMdiArea>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class Clipboard;
class CommandRouter;
class CommandTarget;
class GridDataWindow;
class InternetPortal;
class OrvCartella;
class OrvDataView;
class Pr2MDIChild;
class QMdiSubWindow;
class QtClipboard;
class QtDataWindow;
class StartPageService;

// The shell's side of the client: what the frame and the application do for
// it. Every member may be left empty (it then does nothing).
struct ClientHooks {
    // The about box in splash mode, modeless; the client deletes it after 2 s.
    std::function<std::unique_ptr<QWidget>()> createSplash;
    // The start-up command run from timer 101 with the window; true: the
    // program is closing (exit after the command).
    std::function<bool()> runCommandLine;
    // The frame's menu bar without a document (menu 3050 and Help).
    std::function<void()> buildMenuWithoutDocument;
    // The table window's menu bar for a data window's view; true when none
    // was installed (GridDataWindow::BuildWindowMenu).
    std::function<bool(GridDataWindow&, OrvDataView&)> buildWindowMenu;
    std::function<void(const CStringW&)> showStatusText;
    // The info pane cleared and repainted; the view it describes (null: none).
    std::function<void()> clearInfoPane;
    std::function<void(OrvDataView*)> setInfoPaneView;
    // Opens a web page of the product by its key ("download").
    std::function<void(const CStringW&)> openWebPage;
    // Runs a command over the whole road, the frame and the application
    // included (keys of the data windows' accelerator table); empty: the
    // client's road only.
    std::function<bool(int)> runCommand;
};

class ShBaseClient : public QMdiArea, public TimerTarget {
public:
    // Timers: id and interval.
    static constexpr int kTimerAutomaticCopies = 100;
    static constexpr int kTimerStartup = 101;
    static constexpr int kTimerSplash = 102;
    static constexpr int kTimerVersionCheck = 104;
    static constexpr int kAutomaticCopiesInterval = 60000;
    static constexpr int kStartupInterval = 100;
    static constexpr int kSplashInterval = 2000;
    static constexpr int kVersionCheckInterval = 6000;
    // Commands of the client's table.
    static constexpr int kCmdNew = 2141;
    static constexpr int kCmdOpen = 2142;
    static constexpr int kCmdCloseAll = 2144;
    static constexpr int kCmdSaveAll = 2147;
    static constexpr int kCmdRecentFirst = 2164;
    static constexpr int kCmdRecentLast = 2168;
    static constexpr int kCmdProgramOptions = 2233;
    static constexpr int kCmdWarningMessages = 2243;
    static constexpr int kCmdMessageWindow = 2244;
    static constexpr int kCmdClearMessages = 2245;
    static constexpr int kCmdNextWindow = 2247;
    static constexpr int kCmdPreviousWindow = 2248;
    static constexpr int kCmdStartPage = 2249;
    static constexpr int kCmdTileHorizontally = 24362;
    // Texts.
    static constexpr int kFileNotFoundText = 3059;
    static constexpr int kNewVersionText = 3158;
    static constexpr int kMessagesCaption = 3200;
    static constexpr int kProgramTitleText = 3201;
    static constexpr int kStartPageCaption = 3208;

    // scheduler: not owned, outlives the client.
    explicit ShBaseClient(TimerScheduler& scheduler, QWidget* parent = nullptr);
    ~ShBaseClient() override;

    void SetHooks(ClientHooks hooks);
    const ClientHooks& GetHooks() const { return hooks_; }
    // Not owned; null: none (the start page never exists, no version is asked).
    void SetStartPage(StartPageService* startPage) { startPage_ = startPage; }
    void SetPortal(InternetPortal* portal) { portal_ = portal; }
    TimerScheduler& GetScheduler() const { return scheduler_; }

    // Start-up and timers.
    // Starts timer 101 (the end of the application's start with a window).
    void StartStartupTimer();
    void OnTimer(int timerId) override;
    // The portal's answer arrived: offers the download once per new version.
    void OnVersionAnswer();
    QWidget* GetSplash() const { return splash_.get(); }

    // Documents.
    // A new data window showing the document's current unit; null for no document.
    QtDataWindow* OpenDocumentWindow(OrvCartella* document, int showMode);
    // The document's current unit in its existing window, else a new window;
    // false only for no document.
    bool ShowDocument(OrvCartella* document, int showMode);
    // Opens by path and shows it; null when it failed or while another
    // OpenFile runs.
    OrvCartella* OpenFile(const CStringW& path);
    // The window and its child frame, at the stored placement of the
    // document's first window; added to the window list.
    QtDataWindow* CreateDataWindow(OrvCartella* document, int showMode);
    // The unit of the document at row and column, in the window that shows
    // it (else the document's first window), brought to the front; false when
    // the document has no window or the unit cannot be shown.
    bool OpenUnitAt(OrvCartella* document, int unitId, int row, int column);

    // The message window's and the start page's children: the contents are
    // made by their owners; the children start hidden.
    // The message window's child (its content made by its owner), hidden.
    Pr2MDIChild* CreateMessageWindow(QWidget* messageWindow);
    Pr2MDIChild* GetMessageChild() const { return messageChild_; }
    // Through the start-page service.
    void CreateStartPage();
    void ShowStartPage();

    // Windows.
    // The data window of the active child; null when that holds no data window.
    QtDataWindow* GetActiveDataWindow() const;
    Pr2MDIChild* GetActiveChild() const;
    // Every document asked whether it may close; false on the first refusal.
    bool CanClose();
    // Brings child to the top with the focus in its content (also over a
    // maximised child, which it then replaces); shown normally first when
    // showNormally is set or it was hidden or minimised.
    void BringChildForward(Pr2MDIChild* child, bool showNormally);
    // The children the Window menu lists: those shown, in the order they were made.
    std::vector<Pr2MDIChild*> ListedChildren() const;
    // Next / previous data window brought to the top; false when there is none.
    bool ActivateNextWindow();
    bool ActivatePreviousWindow();

    // Commands.
    CommandTable& GetCommandTable() { return commands_; }
    // The road of a command: the active data window's links (or the start
    // page's table while its child is active), then this client's table as a
    // default link. The frame appends its own table.
    void BuildCommandChain(CommandRouter& router);
    // A command or an enabling question over that road plus the tables of
    // the frame and the application (default links; null ones skipped).
    bool RouteCommand(int commandId, std::initializer_list<CommandTarget*> tail = {});
    CommandState QueryCommand(int commandId, std::initializer_list<CommandTarget*> tail = {});

    // Called by the children.
    void ChildActivated(Pr2MDIChild* child);
    // A data window closed: leaves the lists (see QtDataWindow's destructor).
    void ForgetChild(Pr2MDIChild* child);

private:
    void RegisterCommands();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnStartupTimer();
    void OnSplashTimer();
    void OnAutomaticCopiesTimer();
    void OnVersionCheckTimer();
    // Entry n (1 = newest) of recent-file list 0.
    void OpenRecentFile(int n);
    // The start page's child; null when it was not made.
    Pr2MDIChild* StartPageChild() const;
    // The child frames in stacking order, the topmost last.
    Pr2MDIChild* TopmostChild() const;
    Pr2MDIChild* ChildBelow(const Pr2MDIChild* child) const;
    bool ActivateDataWindow(bool next);
    void TileHorizontally();
    // The stored placement of a document's first window; true when the child
    // is to be shown maximised.
    bool PlaceChild(Pr2MDIChild* child, OrvCartella* document, bool firstWindow, bool activeMaximized);

    TimerScheduler& scheduler_;
    ClientHooks hooks_;
    CommandTable commands_;
    std::unique_ptr<QWidget> splash_;
    Pr2MDIChild* messageChild_ = nullptr;
    StartPageService* startPage_ = nullptr;
    InternetPortal* portal_ = nullptr;
    Pr2MDIChild* activeChild_ = nullptr;
    // The system clipboard on this client: another program taking it
    // releases the program's copy source.
    std::unique_ptr<QtClipboard> clipboard_;
    Clipboard* previousClipboard_ = nullptr;
    bool openFileRunning_ = false;
    bool versionAnswerRunning_ = false;
};

// The client while it exists; null before and after.
ShBaseClient* GetClient();
