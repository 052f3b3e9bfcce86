/*
 * Hosts the program's document windows, the message window and the start page as MDI children, and
 * is the one client GetClient returns. It registers the client-level commands and builds the chain
 * a command is routed through: the active data window, then the start page while its child is
 * active, then the client's own commands, then any caller's targets. Scheduler timers drive
 * startup, the splash, automatic copies and the version check. Documents open into data windows
 * wrapped in children placed from their saved placement. Activation runs through ChildActivated,
 * which switches data windows or falls back to the hooks for menu and status line.
 */
#include "app/frame/ShBaseClient.h"

#include "app/Pr2App.h"
#include "app/frame/DeferredDeletion.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "services/CommandRouter.h"
#include "services/SorgenteCopy.h"
#include "platform/qt/QtClipboard.h"
#include "startpage/InternetPortal.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "services/StartPageService.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "core/VersionNumber.h"
#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/PromptService.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include <QApplication>
#include <QTimer>

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that object;
// GetClient returns null before any client exists and after it is gone.
ShBaseClient* g_client = nullptr;

// Cast without a check; callers treat a null list as having no windows.
GridWindowList* Windows() {
    return static_cast<GridWindowList*>(GetWindowList());
}

// The unit a document shows first: the active window's unit, else its main
// table, else the first table in display order.
int CurrentUnitId(OrvCartella& document) {
    // Tried in order: the active unit, then the main table if the document has it, then the first
    // table unit in display order other than the parameter table. If none matches, the main table
    // id is returned even though no such table exists.
    if (const OrvDataUnit* unit = document.GetActiveUnit()) return unit->GetUnitId();
    if (document.GetTable(document.GetMainTableId())) return document.GetMainTableId();
    for (const OrvDataUnit* unit = document.NextUnitInOrder(nullptr); unit;
         unit = document.NextUnitInOrder(unit))
        if (document.GetTable(unit->GetUnitId()) &&
            unit != static_cast<const OrvDataUnit*>(document.GetParameterTable()))
            return unit->GetUnitId();
    return document.GetMainTableId();
}

// Reads an item of MAINWINDOW/PLACEMENT; a missing item reads as 0, the same as a stored zero.
int ParamInt(const OrvCartella& document, const char16_t* item) {
    int value = 0;
    if (!document.GetParamInt(value, CStringW(u"MAINWINDOW"), CStringW(u"PLACEMENT"), CStringW(item)))
        return 0;
    return value;
}

} // namespace

ShBaseClient* GetClient() {
    return g_client;
}

ShBaseClient::ShBaseClient(TimerScheduler& scheduler, QWidget* parent)
    : QMdiArea(parent), scheduler_(scheduler) {
    g_client = this;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QMdiArea::subWindowActivated, this, &ShBaseClient::OnSubWindowActivated);
    RegisterCommands();
    // The client's clipboard replaces the installed one, which is kept to be put back in the
    // destructor; any change on it calls ReleasePendingClipboardData.
    clipboard_ = std::make_unique<QtClipboard>();
    clipboard_->SetChangeHandler([] { ReleasePendingClipboardData(); });
    previousClipboard_ = InstallClipboard(clipboard_.get());
}

ShBaseClient::~ShBaseClient() {
    // The timers stop first so none fires into a client being destroyed.
    for (int id : {kTimerAutomaticCopies, kTimerStartup, kTimerSplash, kTimerVersionCheck})
        scheduler_.StopTimer(id);
    // The splash goes next; then the activation signal is cut, so deleting each child below does
    // not run ChildActivated on a client being torn down.
    splash_.reset();
    // The children go while this object is whole: a data window's end reaches
    // back into the client.
    disconnect(this, &QMdiArea::subWindowActivated, this, &ShBaseClient::OnSubWindowActivated);
    // Closed frames waiting for their deletion are no longer in the area's list.
    for (QMdiSubWindow* child : viewport()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly))
        delete child;
    // The clipboard is put back only if this client's is still installed; one installed later
    // stays.
    if (GetClipboard() == clipboard_.get()) InstallClipboard(previousClipboard_);
    if (g_client == this) g_client = nullptr;
}

void ShBaseClient::SetHooks(ClientHooks hooks) {
    hooks_ = std::move(hooks);
}

// Commands

void ShBaseClient::RegisterCommands() {
    // Without a document list New does nothing; a new document is shown with mode 1, which puts
    // its window in front.
    commands_.SetHandler(kCmdNew, [this] {
        DocumentList* documents = GetDocumentList();
        if (!documents) return;
        if (OrvCartella* document = documents->NewFileInteractive()) ShowDocument(document, 1);
    });
    commands_.SetHandler(kCmdProgramOptions, [] {
        if (DocumentList* documents = GetDocumentList()) documents->ProgramOptions();
    });
    commands_.SetHandler(kCmdOpen, [this] {
        DocumentList* documents = GetDocumentList();
        if (!documents) return;
        bool wasOpen = false;
        if (OrvCartella* document = documents->OpenFileInteractive(wasOpen, true, CStringW()))
            ShowDocument(document, 1);
    });
    commands_.SetHandler(kCmdCloseAll, [] {
        if (DocumentList* documents = GetDocumentList()) documents->CloseAll();
    });
    commands_.SetHandler(kCmdSaveAll, [] {
        if (DocumentList* documents = GetDocumentList()) documents->SaveAll();
    });
    // Save All is enabled only while a document list exists and some document in it is modified.
    commands_.SetEnabler(kCmdSaveAll, [](CommandState& state) {
        const DocumentList* documents = GetDocumentList();
        state.enabled = documents && documents->AnyModified();
    });
    // Each recent-file command maps to a 1-based entry: kCmdRecentFirst opens entry 1,
    // kCmdRecentFirst + 2 opens entry 3.
    for (int id = kCmdRecentFirst; id <= kCmdRecentLast; ++id)
        commands_.SetHandler(id, [this, id] { OpenRecentFile(id - kCmdRecentFirst + 1); });
    commands_.SetHandler(kCmdWarningMessages, [] {
        if (MsgMgr* messages = GetMsgMgr()) messages->SetWarningDialogOn(!messages->IsWarningDialogOn());
    });
    commands_.SetEnabler(kCmdWarningMessages, [](CommandState& state) {
        const MsgMgr* messages = GetMsgMgr();
        state.enabled = messages != nullptr;
        state.checked = messages && messages->IsWarningDialogOn();
    });
    // BringChildForward ignores a null child, so before CreateMessageWindow has run this command
    // does nothing.
    commands_.SetHandler(kCmdMessageWindow, [this] { BringChildForward(messageChild_, true); });
    commands_.SetHandler(kCmdClearMessages, [] {
        if (MsgMgr* messages = GetMsgMgr()) messages->Clear(true);
    });
    commands_.SetHandler(kCmdStartPage, [this] {
        if (startPage_ && startPage_->Exists()) BringChildForward(StartPageChild(), true);
    });
    commands_.SetEnabler(kCmdStartPage,
                         [this](CommandState& state) { state.enabled = startPage_ && startPage_->Exists(); });
    commands_.SetHandler(kCmdNextWindow, [this] { ActivateNextWindow(); });
    commands_.SetHandler(kCmdPreviousWindow, [this] { ActivatePreviousWindow(); });
    commands_.SetHandler(kCmdTileHorizontally, [this] { TileHorizontally(); });
}

// The start page's commands join the chain only while its child is the active one; the client's
// own commands are always added, after the data window's and the start page's.
void ShBaseClient::BuildCommandChain(CommandRouter& router) {
    if (QtDataWindow* window = GetActiveDataWindow()) window->AppendCommandChain(router);
    const Pr2MDIChild* active = GetActiveChild();
    if (startPage_ && active && active->GetContentKind() == Pr2MDIChild::Content::kStartPage)
        router.Add(startPage_->GetCommands(), CommandRouter::Role::kDefault);
    router.Add(&commands_, CommandRouter::Role::kDefault);
}

bool ShBaseClient::RouteCommand(int commandId, std::initializer_list<CommandTarget*> tail) {
    // A DeferredDeletion scope is held for the whole routing and execution; QueryCommand, which
    // runs nothing, holds none.
    DeferredDeletion::Scope running;
    CommandRouter router;
    BuildCommandChain(router);
    // The caller's targets go after everything BuildCommandChain added.
    for (CommandTarget* target : tail)
        router.Add(target, CommandRouter::Role::kDefault);
    return router.Execute(commandId);
}

CommandState ShBaseClient::QueryCommand(int commandId, std::initializer_list<CommandTarget*> tail) {
    CommandRouter router;
    BuildCommandChain(router);
    for (CommandTarget* target : tail)
        router.Add(target, CommandRouter::Role::kDefault);
    return router.Query(commandId);
}

void ShBaseClient::OpenRecentFile(int index) {
    // The index is an entry of recent list 0; an empty path or a file no longer on disk is
    // reported and then removed from the list, so the menu stops offering it.
    const CStringW path = GetRecentFile(0, index);
    if (path.HasText() && FileExists(path)) {
        OpenFile(path);
        return;
    }
    // The message names the file that is gone.
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(path, kFileNotFoundText);
    RemoveRecentFile(0, path);
}

void ShBaseClient::TileHorizontally() {
    // One strip per visible child, the whole width of the client each.
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* child : subWindowList(QMdiArea::CreationOrder))
        if (child->isVisible() && !child->isMinimized()) shown.push_back(child);
    if (shown.empty()) return;
    const QRect area = viewport()->rect();
    // Integer division: three children in a 700-pixel-high area get 233 pixels each, and the last
    // pixel row stays empty.
    const int height = area.height() / int(shown.size());
    int top = 0;
    for (QMdiSubWindow* child : shown) {
        // A maximised child is restored first, so it takes its strip like the others.
        if (child->isMaximized()) child->showNormal();
        child->setGeometry(0, top, area.width(), height);
        top += height;
    }
}

// Timers

void ShBaseClient::StartStartupTimer() {
    scheduler_.StartTimer(kTimerStartup, kStartupInterval, this);
}

void ShBaseClient::OnTimer(int timerId) {
    switch (timerId) {
    case kTimerStartup:
        OnStartupTimer();
        break;
    case kTimerSplash:
        OnSplashTimer();
        break;
    case kTimerAutomaticCopies:
        OnAutomaticCopiesTimer();
        break;
    case kTimerVersionCheck:
        OnVersionCheckTimer();
        break;
    default:
        break;
    }
}

void ShBaseClient::OnStartupTimer() {
    // The startup timer fires once: it is stopped before anything else runs.
    scheduler_.StopTimer(kTimerStartup);
    // When the command-line hook reports true, or the startup request asks to exit afterwards, no
    // start page, splash or periodic timers are started.
    const bool closing = hooks_.runCommandLine && hooks_.runCommandLine();
    Pr2App* app = GetApplication();
    if (closing || (app && app->GetStartupRequest().exitAfter)) return;
    CreateStartPage();
    // With news downloading on, the start page is shown instead of a splash; a splash appears only
    // if the hook gives one, and kTimerSplash removes it later.
    if (CurrentProgramSettings().DownloadNews) {
        ShowStartPage();
    } else if (hooks_.createSplash) {
        splash_ = hooks_.createSplash();
        if (splash_) {
            splash_->show();
            splash_->repaint();
            scheduler_.StartTimer(kTimerSplash, kSplashInterval, this);
        }
    }
    // The automatic-copies timer keeps running, since its handler never stops it; the version
    // check stops itself after its first tick.
    scheduler_.StartTimer(kTimerAutomaticCopies, kAutomaticCopiesInterval, this);
    scheduler_.StartTimer(kTimerVersionCheck, kVersionCheckInterval, this);
}

void ShBaseClient::OnSplashTimer() {
    splash_.reset();
    scheduler_.StopTimer(kTimerSplash);
}

void ShBaseClient::OnAutomaticCopiesTimer() {
    // Never while the user was working within the last seconds.
    Pr2App* app = GetApplication();
    // A busy application or automatic saving turned off skips this tick; the next tick tries
    // again.
    if (app && app->IsBusy()) return;
    if (!CurrentProgramSettings().SaveAutomatically) return;
    if (DocumentList* documents = GetDocumentList()) documents->MakeAutomaticCopies();
}

void ShBaseClient::OnVersionCheckTimer() {
    // One check per run; without a portal, or with update checks off, no request is made.
    scheduler_.StopTimer(kTimerVersionCheck);
    if (!CurrentProgramSettings().CheckForProgramUpdate || !portal_) return;
    portal_->RequestVersion([this] { OnVersionAnswer(); });
}

void ShBaseClient::OnVersionAnswer() {
    // The question below waits for the user; a second answer meanwhile is dropped.
    if (versionAnswerRunning_ || !portal_) return;
    const CStringW text = portal_->GetVersionText();
    const VersionNumber newest(text);
    // A text that does not parse as a version is dropped without asking anything.
    if (!newest.IsSet()) return;
    versionAnswerRunning_ = true;
    ProgramSettings& settings = CurrentProgramSettings();
    // Asked once per newer version: the version is noted before the question, so a No still
    // counts. Running 3.1 with 3.2 already noted, an answer of 3.2 asks nothing.
    if (newest > GetProgramVersion() && !(VersionNumber(settings.LastNotifiedAppVersion) == newest)) {
        settings.LastNotifiedAppVersion = text;
        const int answer =
            GetPromptService().AskYesNo(LoadLangString(kNewVersionText), LoadLangString(kProgramTitleText));
        // Only a Yes opens the download page, and only if the hook is set.
        if (answer == PromptService::kYes && hooks_.openWebPage) hooks_.openWebPage(CStringW(u"download"));
    }
    versionAnswerRunning_ = false;
}

// Start page and message window

Pr2MDIChild* ShBaseClient::CreateMessageWindow(QWidget* messageWindow) {
    // At most one message child: once made, later calls return it; a null widget returns the
    // current one, which may be null.
    if (!messageWindow || messageChild_) return messageChild_;
    Pr2MDIChild* active = GetActiveChild();
    const bool maximized = active && active->isMaximized();
    auto* child = new Pr2MDIChild(*this, messageWindow, Pr2MDIChild::Content::kMessageWindow,
                                  LoadLangString(kMessagesCaption));
    addSubWindow(child);
    // A maximised active child makes the new one maximised, so the area stays maximised; the child
    // then stays hidden until called for.
    if (maximized) child->setWindowState(child->windowState() | Qt::WindowMaximized);
    child->hide();
    messageChild_ = child;
    return child;
}

void ShBaseClient::CreateStartPage() {
    if (startPage_) startPage_->Create();
}

void ShBaseClient::ShowStartPage() {
    if (!startPage_ || !startPage_->Exists()) return;
    const DocumentList* documents = GetDocumentList();
    const Pr2MDIChild* active = GetActiveChild();
    const bool noDocument = !documents || documents->GetCount() == 0;
    // Show is passed true when no document is open or when the active child is maximised.
    startPage_->Show(noDocument || (active && active->isMaximized()));
}

// Documents

OrvCartella* ShBaseClient::OpenFile(const CStringW& path) {
    DocumentList* documents = GetDocumentList();
    // A call made while another open is running, or one without a document list, returns null and
    // opens nothing.
    if (openFileRunning_ || !documents) return nullptr;
    openFileRunning_ = true;
    bool wasOpen = false;
    OrvCartella* document = documents->OpenDocumentSimple(path, nullptr, wasOpen, true);
    if (document) ShowDocument(document, 1);
    openFileRunning_ = false;
    return document;
}

bool ShBaseClient::ShowDocument(OrvCartella* document, int showMode) {
    if (!document) return false;
    GridWindowList* windows = Windows();
    // The document's active window is preferred, else its first listed window; a window that is
    // not a QtDataWindow counts as none, and a new window is opened.
    auto* window = dynamic_cast<QtDataWindow*>(
        document->GetActiveWindow() ? document->GetActiveWindow()
                                    : (windows ? windows->FirstWindowOfDocument(document) : nullptr));
    if (!window) return OpenDocumentWindow(document, showMode) != nullptr;
    DataUnitPosition position;
    // Only the unit is chosen; -1 for view, row and column and a zero reserved field leave the
    // window's view as it is.
    position.unitId = CurrentUnitId(*document);
    // Shown as it is: view, row and column unchanged.
    position.reserved = 0;
    position.viewIndex = -1;
    position.row = -1;
    position.column = -1;
    position.activate = showMode;
    window->OpenDataUnitView(position);
    return true;
}

QtDataWindow* ShBaseClient::OpenDocumentWindow(OrvCartella* document, int showMode) {
    if (!document) return nullptr;
    const int unitId = CurrentUnitId(*document);
    QtDataWindow* window = CreateDataWindow(document, showMode);
    if (!window) return nullptr;
    DataUnitPosition position;
    position.unitId = unitId;
    position.activate = showMode;
    window->OpenDataUnitView(position);
    document->UpdateAfterChange(false);
    return window;
}

QtDataWindow* ShBaseClient::CreateDataWindow(OrvCartella* document, int showMode) {
    GridWindowList* windows = Windows();
    if (!document || !windows) return nullptr;
    Pr2MDIChild* active = GetActiveChild();
    const bool activeMaximized = active && active->isMaximized();
    // A window is the document's first only when the document has no active window and the list
    // holds none of its windows; only then does PlaceChild read the saved placement.
    const bool firstWindow =
        document->GetActiveWindow() == nullptr && windows->CountDocumentWindows(document) == 0;

    auto* window = new QtDataWindow(*this, document);
    auto* child =
        new Pr2MDIChild(*this, window, Pr2MDIChild::Content::kDataWindow, document->GetWindowTitle());
    addSubWindow(child);
    const bool maximize = PlaceChild(child, document, firstWindow, activeMaximized);

    windows->Add(window);
    windows->RenumberDocumentWindows(document);
    window->UpdateCaption();

    // Mode 0 over a non-maximised active child opens the new child behind it. With a maximised
    // active child, PlaceChild returns true, so even mode 0 lands in the maximised branch and
    // comes to the front.
    if (showMode == 0 && !activeMaximized) {
        // Shown behind the active child, which keeps the activation.
        child->show();
        if (active) {
            setActiveSubWindow(active);
            active->raise();
            if (QtDataWindow* activeWindow = active->GetDataWindow()) activeWindow->GetGridHost().setFocus();
        }
    } else if (maximize) {
        child->showMaximized();
    } else {
        child->show();
    }
    return window;
}

bool ShBaseClient::PlaceChild(Pr2MDIChild* child, OrvCartella* document, bool firstWindow,
                              bool activeMaximized) {
    // Starts from activeMaximized and can only become true: a saved maximised state counts only
    // for a first window opened while no windows are listed.
    bool maximize = activeMaximized;
    if (!firstWindow) return maximize;
    const int left = ParamInt(*document, u"PosLeft");
    const int top = ParamInt(*document, u"PosTop");
    const int right = ParamInt(*document, u"PosRight");
    const int bottom = ParamInt(*document, u"PosBottom");
    const GridWindowList* windows = Windows();
    if (ParamInt(*document, u"IsMaximized") != 0 && windows && windows->Count() == 0) maximize = true;
    const QRect area = viewport()->rect();
    // Each edge inside the client area or on its border; anything else keeps
    // the default place.
    const bool inside = left >= 0 && top >= 0 && right <= area.width() && bottom <= area.height() &&
                        right > left && bottom > top;
    // Left and right both zero mean no placement was saved.
    if ((left != 0 || right != 0) && inside)
        child->SetNormalGeometry(QRect(left, top, right - left, bottom - top));
    return maximize;
}

bool ShBaseClient::OpenUnitAt(OrvCartella* document, int unitId, int row, int column) {
    GridWindowList* windows = Windows();
    if (!document || !windows) return false;
    const OrvDataUnit* unit = document->FindUnit(unitId);
    // A unit the document does not know falls back to the document's first window; the view index
    // -1 leaves the view to the window.
    auto* window = dynamic_cast<QtDataWindow*>(unit ? windows->FindWindowForView(unit)
                                                    : windows->FirstWindowOfDocument(document));
    return window && window->OpenDataUnitAt(unitId, -1, row, column) != nullptr;
}

// Windows

Pr2MDIChild* ShBaseClient::GetActiveChild() const {
    // A subwindow that is not a Pr2MDIChild reads as no active child.
    return dynamic_cast<Pr2MDIChild*>(currentSubWindow());
}

QtDataWindow* ShBaseClient::GetActiveDataWindow() const {
    const Pr2MDIChild* child = GetActiveChild();
    return child ? child->GetDataWindow() : nullptr;
}

bool ShBaseClient::CanClose() {
    DocumentList* documents = GetDocumentList();
    // Without a document list closing is allowed; otherwise the list's QueryCloseAll decides.
    return !documents || documents->QueryCloseAll();
}

Pr2MDIChild* ShBaseClient::TopmostChild() const {
    // The stacking list runs from bottom to top, so it is walked backwards. Hidden children are
    // skipped; a topmost visible subwindow that is not a Pr2MDIChild gives null, not the next one
    // down.
    const QList<QMdiSubWindow*> stack = subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->isVisible()) return dynamic_cast<Pr2MDIChild*>(*it);
    return nullptr;
}

Pr2MDIChild* ShBaseClient::ChildBelow(const Pr2MDIChild* child) const {
    const QList<QMdiSubWindow*> stack = subWindowList(QMdiArea::StackingOrder);
    // Finds the first visible child stacked under the given one; null if that child is not in the
    // stack or nothing visible lies below it.
    bool seen = false;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (seen && (*it)->isVisible()) return dynamic_cast<Pr2MDIChild*>(*it);
        if (*it == child) seen = true;
    }
    return nullptr;
}

Pr2MDIChild* ShBaseClient::StartPageChild() const {
    for (QMdiSubWindow* window : subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<Pr2MDIChild*>(window);
            child && child->GetContentKind() == Pr2MDIChild::Content::kStartPage)
            return child;
    return nullptr;
}

void ShBaseClient::BringChildForward(Pr2MDIChild* child, bool showNormally) {
    if (!child) return;
    Pr2MDIChild* active = GetActiveChild();
    // A maximised child keeps the area maximised: the one brought forward takes its place.
    const bool overMaximized = active && active != child && active->isMaximized();
    // A hidden or minimised child is always restored; showNormally restores even a maximised one,
    // which is then maximised again over a maximised active child.
    if (showNormally || child->isHidden() || child->isMinimized()) child->showNormal();
    if (overMaximized) child->showMaximized();
    setActiveSubWindow(child);
    child->raise();
    // Focus goes to a data window's grid host, else to the child's content widget.
    if (QtDataWindow* window = child->GetDataWindow())
        window->GetGridHost().setFocus();
    else if (QWidget* content = child->GetContent())
        content->setFocus();
}

std::vector<Pr2MDIChild*> ShBaseClient::ListedChildren() const {
    std::vector<Pr2MDIChild*> children;
    // Hidden children are left out, such as the message child after CreateMessageWindow hides it.
    for (QMdiSubWindow* window : subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<Pr2MDIChild*>(window); child && !child->isHidden())
            children.push_back(child);
    return children;
}

bool ShBaseClient::ActivateNextWindow() {
    return ActivateDataWindow(true);
}

bool ShBaseClient::ActivatePreviousWindow() {
    return ActivateDataWindow(false);
}

bool ShBaseClient::ActivateDataWindow(bool next) {
    const GridWindowList* windows = Windows();
    if (!windows) return false;
    const Pr2MDIChild* topmost = TopmostChild();
    // The message child and the visible child below it go to the list's search; with no message
    // window both are null.
    const Pr2MDIChild* below = messageChild_ ? ChildBelow(messageChild_) : nullptr;
    GridDataWindow* found = next ? windows->NextMdiWindow(topmost, messageChild_, below)
                                 : windows->GetPreviousWindow(topmost, messageChild_, below);
    auto* window = dynamic_cast<QtDataWindow*>(found);
    Pr2MDIChild* child = window ? window->GetChild() : nullptr;
    if (!child) return false;
    // A minimised target is restored before it is activated and raised.
    if (child->isMinimized()) child->showNormal();
    setActiveSubWindow(child);
    child->raise();
    window->GetGridHost().setFocus();
    return true;
}

void ShBaseClient::OnSubWindowActivated(QMdiSubWindow* subWindow) {
    ChildActivated(dynamic_cast<Pr2MDIChild*>(subWindow));
}

void ShBaseClient::ChildActivated(Pr2MDIChild* child) {
    // A repeated activation does nothing; otherwise the previous data window is deactivated before
    // the new child takes over.
    if (child == activeChild_) return;
    if (activeChild_)
        if (QtDataWindow* previous = activeChild_->GetDataWindow()) previous->Activate(false);
    activeChild_ = child;
    if (!child) {
        if (hooks_.buildMenuWithoutDocument) hooks_.buildMenuWithoutDocument();
        return;
    }
    if (QtDataWindow* window = child->GetDataWindow()) {
        window->Activate(true);
        return;
    }
    // The message window or the start page: no document, no table.
    if (hooks_.clearInfoPane) hooks_.clearInfoPane();
    if (hooks_.showStatusText) hooks_.showStatusText(CStringW());
    if (hooks_.buildMenuWithoutDocument) hooks_.buildMenuWithoutDocument();
}

void ShBaseClient::ForgetChild(Pr2MDIChild* child) {
    if (activeChild_ == child) {
        activeChild_ = nullptr;
        // The topmost remaining child takes over, once the closing is over.
        QTimer::singleShot(0, this, [this] {
            if (currentSubWindow()) return;
            if (Pr2MDIChild* next = TopmostChild())
                setActiveSubWindow(next);
            else if (hooks_.buildMenuWithoutDocument)
                hooks_.buildMenuWithoutDocument();
        });
    }
    // Clearing it lets CreateMessageWindow make a new message child later.
    if (messageChild_ == child) messageChild_ = nullptr;
}
