#include "app/frame/Pr2AppWindow.h"

#include "app/AppDocumentList.h"
#include "app/Pr2App.h"
#include "app/frame/AppStartPage.h"
#include "app/frame/CommandSocketServer.h"
#include "app/frame/DlgAboutApplication.h"
#include "app/frame/FillLanguageList.h"
#include "app/frame/HelpFile.h"
#include "app/frame/HelpWindow.h"
#include "app/frame/InputEventClock.h"
#include "app/frame/MsgWin.h"
#include "app/frame/NestedEvents.h"
#include "app/frame/OpenPrintPreview.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/PrintPreviewWindow.h"
#include "app/frame/QtAccountingSheets.h"
#include "app/frame/QtCaretDisplay.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtDesktopFeedback.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/QtText.h"
#include "app/frame/QtTimerScheduler.h"
#include "app/frame/ShBaseClient.h"
#include "app/frame/ShBaseFrame.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "app/frame/WindowDocumentHost.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "core/ListaContCampo.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "core/VersionNumber.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/PromptService.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/InfoWindow.h"
#include "grid/ODTView.h"
#include "platform/Canvas.h"
#include "platform/PixelRect.h"
#include "platform/SaveFileAsker.h"
#include "platform/TerminationSignals.h"
#include "platform/qt/DisplayLossGuard.h"
#include "platform/qt/KeyboardWatch.h"
#include "platform/qt/PrinterN.h"
#include "platform/qt/QtImageCanvas.h"
#include "platform/qt/QtSaveFileAsker.h"
#include "platform/qt/QtSystemColours.h"
#include "platform/qt/QtSystemPrinters.h"
#include "services/CaretManager.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "services/ProgressIndicator.h"
#include "services/StartupChecks.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

Pr2AppWindow* g_appWindow = nullptr;

// The help command that shows a context topic.
constexpr int kHelpContextCommand = 15;
// The language module's own code ("enu"): its folder below doc/.
constexpr int kLanguageCodeText = 1263;

// The help of the current language; when there is none, false and the path
// it would have, which the missing-file message names.
bool FindHelpFile(CStringW& path) {
    if (Pr2App::GetLanguageFileName(Pr2App::kFileHelp, path)) return true;
    CStringW expected = Pr2App::GetProgramFolder(Pr2App::kFolderDoc);
    expected += LoadLangString(kLanguageCodeText);
    expected += u'/';
    expected += path;
    path = expected;
    return false;
}

constexpr int kShowNormal = 1;
// Fonts are measured on a device of the screen's resolution.
constexpr int kDefaultDpi = 96;
// Keys of the language list's rows.
constexpr int kRowKey = 1;

// The causes of a refused socket folder or socket name, worded for the user.
constexpr int kFolderIsLinkText = 3463;
constexpr int kFolderNotAFolderText = 3464;
constexpr int kFolderOfOtherUserText = 3465;
constexpr int kFolderOpenToOthersText = 3466;
constexpr int kSocketNameIsLinkText = 3467;
constexpr int kSocketNameNotASocketText = 3468;
constexpr int kFolderNotMadeText = 3469;

CStringW RefusalText(const LocalSocketEndpoint::Refused& refused) {
    using Refusal = LocalSocketEndpoint::Refusal;
    int textId = Pr2AppWindow::kCommandServerFailedText;
    switch (refused.cause) {
    case Refusal::kFolderIsLink:
        textId = kFolderIsLinkText;
        break;
    case Refusal::kFolderNotAFolder:
        textId = kFolderNotAFolderText;
        break;
    case Refusal::kFolderOfOtherUser:
        textId = kFolderOfOtherUserText;
        break;
    case Refusal::kFolderOpenToOthers:
        textId = kFolderOpenToOthersText;
        break;
    case Refusal::kSocketNameIsLink:
        textId = kSocketNameIsLinkText;
        break;
    case Refusal::kSocketNameNotASocket:
        textId = kSocketNameNotASocketText;
        break;
    case Refusal::kFolderNotMade:
        textId = kFolderNotMadeText;
        break;
    case Refusal::kNone:
    case Refusal::kSystem:
        break;
    }
    CStringW text = LoadLangString(textId);
    const CStringW detail = Utf8ToText(refused.detail);
    if (textId == Pr2AppWindow::kCommandServerFailedText && detail.HasText())
        text += CStringW(u" (") + detail + CStringW(u")");
    else
        text.ReplaceFirst(CStringW(u"@1"), detail);
    return text;
}

// "Command server: <text>".
CStringW CommandServerText(const CStringW& text) {
    CStringW line = LoadLangString(Pr2AppWindow::kCommandServerCaptionText);
    line += CStringW(u": ");
    line += text;
    return line;
}

// "orvane: <path>: Command server: <text>", as the program's other lines on standard error.
std::string CommandServerLine(const std::string& path, const CStringW& text) {
    return "orvane: " + path + ": " + TextToUtf8(CommandServerText(text));
}

ProgramSettings& Settings(Pr2App& app) {
    return app.GetSettings() ? *app.GetSettings() : CurrentProgramSettings();
}

int ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 0;
    return dpi > 0 ? dpi : kDefaultDpi;
}

} // namespace

Pr2AppWindow* GetAppWindow() {
    return g_appWindow;
}

Pr2AppWindow::Pr2AppWindow(Pr2App& app, TimerScheduler* scheduler)
    : app_(app), inputClock_(std::make_unique<InputEventClock>()), scheduler_(scheduler) {
    if (!scheduler_) {
        ownScheduler_ = std::make_unique<QtTimerScheduler>();
        scheduler_ = ownScheduler_.get();
    }
    errorLine_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    RegisterCommands();
}

Pr2AppWindow::~Pr2AppWindow() {
    if (started_ && !ended_) TermInstance();
    scheduler_->StopTimer(kTimerCommandServer);
    if (g_appWindow == this) g_appWindow = nullptr;
}

bool Pr2AppWindow::InitInstance() {
    if (!app_.InitInstance()) return false;
    g_appWindow = this;
    started_ = true;
    CreateWindowGlobals();
    InitMainWindow();
    CreateMessageWindow();
    StartCommandServer();
    WatchTerminationSignals();
    // The file-type registration tells its failure in the OK box, now that
    // the client exists.
    ProgramSettings::SetFileTypeMessageBox(
        [](const CStringW& text) { GetPromptService().ShowMessageOk(text, CStringW()); });
    const LanguageModules* modules = GetLanguageModules();
    if (modules && FileExists(modules->GetFolder()) && !app_.GetStartupRequest().exitAfter)
        ChooseProgramLanguage();
    RunStartupChecks();
    poster_ = std::make_unique<QtGuiThreadPoster>();
    portal_ = std::make_unique<InternetPortal>(PortalContext::FromProgram(),
                                               TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderPortal)),
                                               BuildPortalUserAgent(GetProductCode(), GetProgramVersion()),
                                               poster_.get());
    client_->SetPortal(portal_.get());
    // Everything else of the start (the command line, the start page, the
    // other timers) runs from timer 101.
    client_->StartStartupTimer();
    return true;
}

void Pr2AppWindow::CreateWindowGlobals() {
    ProgramSettings& settings = Settings(app_);
    colours_ = std::make_unique<QtSystemColours>();
    previousColours_ = InstallSystemColours(colours_.get());
    screen_ = std::make_unique<QtImageCanvas>(1, 1, ScreenDpi());
    previousScreen_ = InstallScreenCanvas(&screen_->GetCanvas());
    SetScreenFontSettings(settings.FontName, settings.Zoom);
    SetScreenDrawingSet(std::make_unique<DrawingSet>(screen_->GetCanvas(), false, settings.Zoom, settings));
    views_ = std::make_unique<GridViewList>();
    previousViews_ = SetViewList(views_.get());
    windows_ = std::make_unique<GridWindowList>();
    previousWindows_ = SetWindowList(windows_.get());
    feedback_ = std::make_unique<QtDesktopFeedback>();
    previousFeedback_ = InstallDesktopFeedback(feedback_.get());
    caretDisplay_ = std::make_unique<QtCaretDisplay>();
    caret_ = std::make_unique<CaretManager>();
    caret_->SetDisplay(caretDisplay_.get());
    caret_->SetAlwaysOnSetting([] { return CurrentProgramSettings().CaretAlwaysOn; });
    SetCaretManager(caret_.get());
    prompts_ = std::make_unique<QtPromptService>();
    if (PromptService* installed = SetPromptService(prompts_.get())) {
        SetPromptService(installed);
    } else {
        promptsInstalled_ = true;
    }
    sheets_ = std::make_unique<QtAccountingSheets>();
    if (AccountingSheets* installed = SetAccountingSheets(sheets_.get())) {
        SetAccountingSheets(installed);
    } else {
        sheetsInstalled_ = true;
    }
}

void Pr2AppWindow::DestroyWindowGlobals() {
    if (promptsInstalled_) SetPromptService(nullptr);
    promptsInstalled_ = false;
    prompts_.reset();
    if (sheetsInstalled_) SetAccountingSheets(nullptr);
    sheetsInstalled_ = false;
    sheets_.reset();
    if (feedback_ && &CurrentDesktopFeedback() == feedback_.get()) InstallDesktopFeedback(previousFeedback_);
    feedback_.reset();
    previousFeedback_ = nullptr;
    if (caret_ && GetCaretManager() == caret_.get()) SetCaretManager(nullptr);
    caret_.reset();
    caretDisplay_.reset();
    // The frames are gone: the lists only forget.
    if (windows_) {
        windows_->Clear();
        SetWindowList(previousWindows_);
        windows_.reset();
    }
    if (views_) {
        SetViewList(previousViews_);
        views_.reset();
    }
    SetScreenDrawingSet(nullptr);
    ScreenFontCache().Clear();
    if (screen_) {
        InstallScreenCanvas(previousScreen_);
        screen_.reset();
    }
    if (colours_) {
        InstallSystemColours(previousColours_);
        colours_.reset();
    }
}

void Pr2AppWindow::InitMainWindow() {
    client_ = new ShBaseClient(*scheduler_);
    client_->setObjectName(QStringLiteral("mdiClient"));
    ClientHooks hooks;
    hooks.createSplash = [this]() -> std::unique_ptr<QWidget> { return CreateAboutBox(true); };
    hooks.runCommandLine = [this] { return RunCommandLine(); };
    // The client may call before the frame around it is complete.
    hooks.buildMenuWithoutDocument = [this] {
        if (frame_) frame_->RebuildFrameMenu();
    };
    hooks.buildWindowMenu = [this](GridDataWindow& window, OrvDataView& view) {
        return frame_ ? frame_->BuildWindowMenu(window, view) : true;
    };
    hooks.showStatusText = [this](const CStringW& text) {
        if (frame_) frame_->ShowStatusText(text);
    };
    hooks.clearInfoPane = [] {
        if (InfoWindow* pane = GetInfoWindow()) {
            pane->SetMode(InfoWindow::kTextMode);
            pane->Clear();
        }
    };
    hooks.setInfoPaneView = [](OrvDataView* /*view*/) {};
    hooks.openWebPage = [](const CStringW& key) { OpenWebPageByKey(key); };
    client_->SetHooks(std::move(hooks));
    // Commands that show a document bring its window forward.
    app_.GetExecutor().SetDocumentShower([this](OrvCartella& document) {
        if (client_) client_->ShowDocument(&document, kShowNormal);
    });
    startPage_ = std::make_unique<AppStartPage>(*client_, *scheduler_, [this] { return portal_.get(); });
    client_->SetStartPage(startPage_.get());

    frame_ = std::make_unique<ShBaseFrame>(*client_, &commands_);
    keyboardWatch_ = KeyboardWatch::Watch();
    frame_->SetStartPage(startPage_.get());
    // Every print and preview starts by asking for the printer.
    host_ = std::make_unique<WindowDocumentHost>(GetDocumentHost(), *client_, [this] {
        FollowDefaultPrinter();
        return &GetPrinter();
    });
    host_->SetPreview([this](Printer& printer, Printout& printout, const CStringW& title, bool showSetup) {
        QWidget* main = frame_.get();
        // Hiding the main window deactivates its child; the one the user
        // worked in is active again when the preview ends.
        const QPointer<Pr2MDIChild> active = client_ ? client_->GetActiveChild() : nullptr;
        const Printer::Hold shown(printer);
        const int result = OpenPrintPreview(
            printer, printout, title, showSetup,
            [main](Printer& p, Printout& out, const CStringW& t) -> std::unique_ptr<PrintPreviewWindow> {
                return std::make_unique<TApxPreviewWin>(main, p, out, t);
            },
            main);
        if (client_ && active && !active->isHidden()) client_->BringChildForward(active, false);
        return result;
    });
    previousHost_ = SetDocumentHost(host_.get());
    if (AppDocumentList* documents = app_.GetDocuments()) {
        AppDocumentList::WindowReactions reactions;
        reactions.refreshForLanguage = [this] {
            // The next help request opens the help of the new language.
            delete helpWindow_.data();
            helpFile_.reset();
            if (frame_) frame_->RefreshAfterLanguageChange();
        };
        // Fonts made again at the new face and zoom on the next paint.
        reactions.clearFontCache = [this] {
            const ProgramSettings& settings = Settings(app_);
            SetScreenFontSettings(settings.FontName, settings.Zoom);
            ScreenFontCache().Clear();
        };
        reactions.layOutInfoPane = [this] {
            if (frame_) frame_->SetupInfoPane();
        };
        documents->SetWindowReactions(std::move(reactions));
    }
    frame_->SetupWindow();
    if (Settings(app_).mainWindowMaximised)
        frame_->showMaximized();
    else
        frame_->show();
}

void Pr2AppWindow::CreateMessageWindow() {
    messageWindow_ = new MsgWin();
    messageWindow_->SetStatusTextSink([this](const CStringW& text) {
        if (frame_) frame_->ShowStatusText(text);
    });
    messageWindow_->SetHelpOpener([this](int topic) { OpenHelpTopic(topic, 0); });
    client_->CreateMessageWindow(messageWindow_);
    // The dialogs' and pages' "&?" and F1 open their topics here.
    OrvDialogWindow::SetDefaultHelpOpener([this](int topic) { OpenHelpTopic(topic, 0); });
    // Shift+F2 edits the cell's text in the resizable box, which reopens where it was left.
    ODTView::SetCellTextAsk([place = PixelRect()](ODTView&, CStringW& text) mutable {
        return GetPromptService().EditCellText(text, place);
    });
    // F1 in a table opens the help at its default topic.
    ODTView::SetHelpOpener([this](int topic) { OpenHelpTopic(topic, 0); });
}

int Pr2AppWindow::TermInstance() {
    if (ended_) return app_.GetExitCode();
    ended_ = true;
    ProgramSettings::SetFileTypeMessageBox({});
    displayLossGuard_.reset();
    keyboardWatch_.reset();
    if (signalNotifier_) {
        signalNotifier_.reset();
        TerminationSignals::Uninstall();
    }
    scheduler_->StopTimer(kTimerCommandServer);
    commandServer_.reset();
    app_.GetExecutor().SetDocumentShower(nullptr);
    // Each document still open closes without a question (the user agreed
    // when the frame closed) and the settings are saved.
    const int exitCode = app_.TermInstance();
    // After the settings were saved: late answers write and call nothing.
    if (client_) client_->SetPortal(nullptr);
    // The page cancels its channel requests while the portal still exists.
    if (client_) client_->SetStartPage(nullptr);
    if (frame_) frame_->SetStartPage(nullptr);
    startPage_.reset();
    portal_.reset();
    if (AppDocumentList* documents = app_.GetDocuments()) documents->SetWindowReactions({});
    if (host_) {
        SetDocumentHost(previousHost_);
        host_.reset();
    }
    OrvDialogWindow::SetDefaultHelpOpener(nullptr);
    ODTView::SetCellTextAsk({});
    ODTView::SetHelpOpener({});
    printer_.reset();
    delete helpWindow_.data();
    helpFile_.reset();
    frame_.reset();
    client_ = nullptr;
    messageWindow_ = nullptr;
    DestroyWindowGlobals();
    if (g_appWindow == this) g_appWindow = nullptr;
    return exitCode;
}

void Pr2AppWindow::StartCommandServer() {
    if (commandSocketFolder_.empty()) return;
    TryCommandServer(false);
}

void Pr2AppWindow::OnTimer(int timerId) {
    if (timerId == kTimerCommandServer) TryCommandServer(true);
}

void Pr2AppWindow::TryCommandServer(bool takingOver) {
    auto server = std::make_unique<CommandSocketServer>(app_.GetExecutor(), commandSocketFolder_,
                                                        TextToUtf8(GetProgramId()));
    std::string why;
    switch (server->Start(why)) {
    case CommandSocketServer::StartResult::kServing:
        commandServer_ = std::move(server);
        scheduler_->StopTimer(kTimerCommandServer);
        if (takingOver)
            ReportCommandServer(commandServer_->GetSocketPath(), LoadLangString(kCommandServerTakenOverText));
        return;
    case CommandSocketServer::StartResult::kOtherInstance:
        if (!scheduler_->IsTimerRunning(kTimerCommandServer)) {
            scheduler_->StartTimer(kTimerCommandServer, kCommandServerRetryMs, this);
            // Only on standard error: a second window is no fault the user must see.
            if (errorLine_)
                errorLine_(
                    CommandServerLine(server->GetSocketPath(), LoadLangString(kCommandServerWaitingText)));
        }
        return;
    case CommandSocketServer::StartResult::kFailed:
        break;
    }
    scheduler_->StopTimer(kTimerCommandServer);
    const LocalSocketEndpoint::Refused& refused = server->GetEndpoint().GetRefused();
    ReportCommandServer(refused.path, RefusalText(refused));
}

void Pr2AppWindow::ReportCommandServer(const std::string& path, const CStringW& text) {
    if (MsgMgr* messages = GetMsgMgr()) {
        // Said in the message window; nobody has to close a box for it.
        const bool dialog = messages->IsWarningDialogOn();
        messages->SetWarningDialogOn(false);
        messages->ReportPlainText(Utf8ToText(path), CommandServerText(text));
        messages->SetWarningDialogOn(dialog);
    }
    if (errorLine_) errorLine_(CommandServerLine(path, text));
}

void Pr2AppWindow::WatchTerminationSignals() {
    if (!handlesSignals_) return;
    displayLossGuard_ = DisplayLossGuard::Arm([this] { KeepChangesWithoutDisplay(); });
    if (!TerminationSignals::Install()) return;
    signalNotifier_ =
        std::make_unique<QSocketNotifier>(TerminationSignals::ReadDescriptor(), QSocketNotifier::Read);
    QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [this] {
        TerminationSignals::Drain();
        if (const int number = TerminationSignals::Received()) EndBySignal(number);
    });
}

namespace {

// Ends, innermost first, what keeps the user's work waiting: an open menu
// closes, a modal dialog ends as Cancel, and a running print is cancelled
// through its box, which stays until the job returns (nothing under it can
// end before). With no modal window left, a print preview closes.
void CancelModalDialogs() {
    for (int guard = 0; guard < 64; ++guard) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* printing = qobject_cast<TPrinterAbortDlgN*>(modal)) {
            printing->Cancel();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal) modal->hide();
    }
    if (QApplication::activeModalWidget()) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && dynamic_cast<PrintPreviewWindow*>(window)) window->close();
}

// Where each document's unsaved changes went: in the message window (never
// a box: nobody is there to close it) and on standard error.
void ReportKeptChanges(const std::vector<DocumentList::KeptChanges>& kept,
                       const std::function<void(const std::string&)>& errorLine) {
    for (const DocumentList::KeptChanges& changes : kept) {
        CStringW text = LoadLangString(changes.copy.HasText() ? Pr2AppWindow::kChangesKeptText
                                                              : Pr2AppWindow::kChangesLostText);
        text.ReplaceFirst(CStringW(u"@1"), changes.copy);
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportPlainText(changes.document, text);
        if (errorLine) errorLine("orvane: " + TextToUtf8(changes.document) + ": " + TextToUtf8(text));
    }
}

} // namespace

void Pr2AppWindow::EndBySignal(int signalNumber) {
    if (endingSignal_ != 0 || ended_) return;
    endingSignal_ = signalNumber;
    // From now on messages go to the message window only.
    if (MsgMgr* messages = GetMsgMgr()) messages->SetWarningsHeld(true);
    CancelModalDialogs();
    QTimer::singleShot(0, [this] { FinishEndBySignal(); });
}

void Pr2AppWindow::FinishEndBySignal() {
    if (ended_) return;
    // The code that ran the dialogs must first return to the main loop, so
    // that none of it comes back to a document closed here.
    if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() ||
        NestedEvents::IsProcessing()) {
        CancelModalDialogs();
        QTimer::singleShot(10, [this] { FinishEndBySignal(); });
        return;
    }
    if (frame_) frame_->StorePlacement();
    if (AppDocumentList* documents = app_.GetDocuments())
        ReportKeptChanges(documents->CloseAllKeepingAutomaticCopies(), errorLine_);
    app_.SetExitCode(128 + endingSignal_);
    if (frame_) frame_->close();
    QCoreApplication::exit(128 + endingSignal_);
}

void Pr2AppWindow::KeepChangesWithoutDisplay() {
    if (ended_) return;
    if (errorLine_) errorLine_("orvane: " + TextToUtf8(LoadLangString(kDisplayLostText)));
    // Nothing may reach a widget now: messages stay in the list, the saver's
    // progress is drawn nowhere.
    if (MsgMgr* messages = GetMsgMgr()) {
        messages->SetWindow(nullptr);
        messages->SetWarningsHeld(true);
    }
    if (ProgressIndicator* progress = GetProgressIndicator()) progress->SetDisplay(nullptr);
    if (AppDocumentList* documents = app_.GetDocuments())
        ReportKeptChanges(documents->KeepAutomaticCopiesOfAll(), errorLine_);
    Settings(app_).Save();
}

void Pr2AppWindow::RegisterCommands() {
    // Exit is always there; the frame keeps its menu's recent files current.
    commands_.SetEnabler(kCmdExit, [](CommandState& state) { state.enabled = true; });
    commands_.SetEnabler(kCmdAbout, [](CommandState& state) { state.enabled = true; });
    commands_.SetHandler(kCmdAbout, [this] {
        std::unique_ptr<DlgAboutApplication> box = CreateAboutBox(false);
        box->exec();
    });
    commands_.SetHandler(kCmdHelpIndex, [this] { OpenHelpTopic(0, 0); });
    commands_.SetHandler(kCmdHomePage, [] { OpenWebPageByKey(CStringW(u"home")); });
    commands_.SetHandler(kCmdSupport, [] { OpenWebPageByKey(CStringW(u"support")); });
    commands_.SetHandler(kCmdUpdates, [] { OpenWebPageByKey(CStringW(u"update")); });
    commands_.SetHandler(kCmdNewVersion, [] { OpenWebPageByKey(CStringW(u"newversion")); });
    commands_.SetHandler(kCmdPrinterSetup, [this] { PrinterSetup(); });
}

bool Pr2AppWindow::RunCommandLine() {
    CmdExecute_param& request = app_.GetStartupRequest();
    if (request.exitAfter) {
        // The command's error code becomes the exit code; nothing is asked.
        app_.RunCommandLine();
        if (frame_) frame_->close();
        return true;
    }
    app_.RunStartupCommand();
    CStringW path;
    for (int key = 1; key <= request.plainArguments.MaxKey(); ++key) {
        // A file that cannot be opened is reported by the open road, as from the menu.
        if (!request.plainArguments.GetText(key, path) || !path.HasText()) continue;
        if (client_) client_->OpenFile(path);
    }
    return false;
}

std::unique_ptr<DlgAboutApplication> Pr2AppWindow::CreateAboutBox(bool splash) {
    return std::make_unique<DlgAboutApplication>(frame_.get(), splash);
}

void Pr2AppWindow::SetHelpFileFinder(std::function<bool(CStringW&)> finder) {
    helpFileFinder_ = std::move(finder);
    helpFile_.reset();
}

HelpWindow* Pr2AppWindow::GetHelpWindow() const {
    return helpWindow_.data();
}

bool Pr2AppWindow::OpenHelpTopic(int topic, int command) {
    if (!helpFile_) {
        CStringW path;
        const bool found = helpFileFinder_ ? helpFileFinder_(path) : FindHelpFile(path);
        auto file = std::make_unique<HelpFile>();
        if (!found || !file->Load(QtText::ToQString(path))) {
            if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(path, kFileNotFoundText);
            return false;
        }
        helpFile_ = std::move(file);
    }
    // Command 15 shows a context topic; 0 a topic, or the contents below 1.
    const bool atTopic = (command == 0 || command == kHelpContextCommand) && topic >= 1;
    const QUrl url = atTopic ? helpFile_->GetTopicUrl(topic) : helpFile_->GetContentsUrl();
    // One window for the whole run, owned by the main window: a dialog that
    // asked may close (and go) while the help stays open.
    if (!helpWindow_) helpWindow_ = new HelpWindow(frame_.get(), helpFile_->GetContentsUrl());
    helpWindow_->ShowUrl(url);
    return true;
}

bool Pr2AppWindow::OpenWebPageByKey(const CStringW& key) {
    CStringW address = GetProductConstant(2);
    address += WebCommandQuery(key);
    return LaunchWithShell(GetMainFrame(), address, CStringW(), 1, 0);
}

bool Pr2AppWindow::ShouldChooseLanguage() {
    const LanguageModules* modules = GetLanguageModules();
    if (!modules) return false;
    std::vector<int> available;
    modules->GetAvailableLanguages(available);
    if (available.size() <= 1) return false;
    const ProgramSettings& settings = CurrentProgramSettings();
    if (VersionNumber(settings.ProgramVersionStarted) > VersionNumber(5, 0, 0, 0))
        return settings.LangIDProgram != 0 && !modules->IsAvailable(settings.LangIDProgram);
    const int primary = PrimaryLanguageOf(modules->ChooseDefaultLanguage());
    // The thread's, the user's and the system's locale are one here: the user's.
    if (PrimaryLanguageOf(GetUserLocaleId()) != primary) return true;
    int sameLanguage = 0;
    for (const int language : available)
        if (PrimaryLanguageOf(language) == primary) ++sameLanguage;
    return sameLanguage > 1;
}

void Pr2AppWindow::ChooseProgramLanguage() {
    LanguageModules* modules = GetLanguageModules();
    if (!modules || !ShouldChooseLanguage()) return;
    ListaContCampo choices;
    FillLanguageList(choices, modules->ChooseDefaultLanguage(), 0, true);
    choices.SortByKey4(true);
    ProgramSettings& settings = Settings(app_);
    CStringW current;
    current.SetInt(settings.LangIDProgram, true);
    int chosen = choices.FindRow(kRowKey, current);
    if (chosen < 0) chosen = 0;
    // Cancel takes the entry last selected, as OK does.
    CStringW key = choices.GetTextAt(chosen);
    GetPromptService().ChooseFromList(LoadLangString(kChooseLanguageText), choices, kChooseLanguageHelpTopic,
                                      false, key);
    ContCampo picked;
    if (!choices.GetAt(choices.FindRow(kRowKey, key), picked)) return;
    const int language = picked.GetInt(kRowKey);
    if (language == settings.LangIDProgram) return;
    settings.LangIDProgram = language;
    modules->SetCurrentLanguage(language);
    if (frame_) frame_->RefreshAfterLanguageChange();
}

// Printer

namespace {

CStringW FromU16(const std::u16string& text) {
    CStringW result;
    result.SetText(text.data(), unsigned(text.size()));
    return result;
}

} // namespace

PrinterN& Pr2AppWindow::GetPrinter(bool recreate) {
    if (recreate) printer_.reset();
    if (printer_) return *printer_;
    seenDefaultPrinter_ = CurrentSystemPrinters().GetDefaultPrinterName();
    printer_ = std::make_unique<PrinterN>();
    printer_->SetProgressMaker([this](const std::u16string& title, const std::u16string& device,
                                      const std::u16string& output) -> std::unique_ptr<PrintProgress> {
        auto dialog = std::make_unique<TPrinterAbortDlgN>(frame_.get(), FromU16(title), FromU16(device),
                                                          FromU16(output));
        dialog->show();
        return dialog;
    });
    printer_->SetPdfFileChooser(
        [this](const std::u16string& title, std::u16string& path) { return ChoosePdfFile(title, path); });
    return *printer_;
}

void Pr2AppWindow::FollowDefaultPrinter() {
    // Not made yet: it is made on the default of its first use.
    if (!printer_ || printer_->IsHeld()) return;
    const SystemPrinters& system = CurrentSystemPrinters();
    const std::vector<std::u16string> names = system.GetPrinterNames();
    const bool onSystem = !printer_->IsPdf();
    // The printer the set-up chose may go while the default stays.
    const bool deviceGone =
        onSystem && std::find(names.begin(), names.end(), printer_->GetDeviceName()) == names.end();
    // The system's setting changed: as when the desktop announces it.
    const std::u16string current = system.GetDefaultPrinterName();
    if (current == seenDefaultPrinter_ && !deviceGone) return;
    const std::u16string previous = onSystem ? printer_->GetDeviceName() : seenDefaultPrinter_;
    seenDefaultPrinter_ = current;
    if (!deviceGone && !current.empty() && printer_->GetDeviceName() == current) return;
    GetPrinter(true);
    // A print that now goes to a file where it went to a printer says why.
    lostPrinter_ = printer_->IsPdf() && (onSystem || names.empty()) ? previous : std::u16string();
}

CStringW Pr2AppWindow::GetPrinterDescription() {
    // The dialog names the printer its print will find.
    FollowDefaultPrinter();
    PrinterN& printer = GetPrinter();
    const std::u16string device = printer.GetDeviceName();
    const std::u16string output = printer.GetOutputName();
    if (device.empty() || output.empty()) return FromU16(device.empty() ? output : device);
    return FromU16(device + u", " + output);
}

SaveFileAsker* Pr2AppWindow::SetSaveFileAsker(SaveFileAsker* asker) {
    SaveFileAsker* previous = fileAsker_;
    fileAsker_ = asker;
    return previous;
}

namespace {

constexpr int kFileExistsText = 3063;
constexpr int kProductNameText = 3201;
constexpr int kPrinterGoneText = 9732;

std::u16string FolderPart(const std::u16string& path) {
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// The name of a file without its folder and its last extension.
std::u16string BaseName(const std::u16string& path) {
    std::u16string name = path.substr(path.rfind(u'/') == std::u16string::npos ? 0 : path.rfind(u'/') + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) name.erase(dot);
    return name;
}

} // namespace

bool Pr2AppWindow::ChoosePdfFile(const std::u16string& title, std::u16string& path) {
    if (!PromptService::CanAsk()) return !path.empty();
    if (!lostPrinter_.empty()) {
        CStringW text = LoadLangString(kPrinterGoneText);
        text.ReplaceFirst(CStringW(u"@1"), FromU16(lostPrinter_));
        lostPrinter_.clear();
        GetPromptService().ShowMessageOk(text, LoadLangString(kProductNameText));
    }
    if (!fileAsker_) {
        if (!ownFileAsker_) ownFileAsker_ = std::make_unique<QtSaveFileAsker>();
        fileAsker_ = ownFileAsker_.get();
    }
    std::u16string documentPath;
    std::u16string documentName;
    if (QtDataWindow* window = client_ ? client_->GetActiveDataWindow() : nullptr) {
        if (const OrvCartella* document = window->GetDocument()) {
            documentPath = std::u16string(document->GetFileName().Units());
            documentName = documentPath.empty() ? std::u16string(document->GetWindowTitle().Units())
                                                : BaseName(documentPath);
        }
    }
    std::u16string name = documentName.empty() ? title : documentName + u" - " + title;
    // A title may hold a folder separator; a file name may not.
    std::replace(name.begin(), name.end(), u'/', u'-');
    std::u16string folder = lastPdfFolder_;
    if (folder.empty()) folder = FolderPart(path);
    if (folder.empty()) folder = FolderPart(documentPath);

    SaveFileAsker::Request request;
    request.title = title;
    request.proposedFile = folder + name + u".pdf";
    request.filter = u"PDF (*.pdf)|*.pdf|";
    request.defaultExtension = u"pdf";
    for (;;) {
        std::u16string chosen;
        if (!fileAsker_->AskFile(request, chosen) || chosen.empty()) return false;
        lastPdfFolder_ = FolderPart(chosen);
        CStringW file;
        file.SetText(chosen.data(), unsigned(chosen.size()));
        if (!FileExists(file) ||
            fileAsker_->AskReplace(
                std::u16string((file + CStringW(u"\n\r  ") + LoadLangString(kFileExistsText)).Units()),
                std::u16string(LoadLangString(kProductNameText).Units()))) {
            path = chosen;
            return true;
        }
        // No: the file dialog again, on the file refused.
        request.proposedFile = chosen;
    }
}

void Pr2AppWindow::PrinterSetup() {
    FollowDefaultPrinter();
    QPrintDialog dialog(&GetPrinter().GetQPrinter(), frame_.get());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.exec();
}
