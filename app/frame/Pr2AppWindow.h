#pragma once
// The window half of the application object. Pr2App starts and ends the
// program without a window; this class adds what the desktop window needs:
// the screen's drawing objects, the window and view lists, the caret, the
// main frame with its MDI client and message window, the start-up checks and
// the first-run language choice, the application's commands (help, web
// pages, about box) and the start-up continuation run from the client's
// timer 101. One exists while the window runs (GetAppWindow).

#include "app/frame/MsgWin.h"
#include "services/CommandTable.h"
#include "platform/qt/QtGuiThreadPoster.h"
#include "startpage/InternetPortal.h"
#include "services/TimerScheduler.h"
#include "core/CStringW.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class AppStartPage;
class CaretManager;
class CommandSocketServer;
class QSocketNotifier;
class DisplayLossGuard;
class KeyboardWatch;
class DlgAboutApplication;
class HelpFile;
class HelpWindow;
class InputEventClock;
class GridViewList;
class GridWindowList;
class Pr2App;
class QtCaretDisplay;
class QtDesktopFeedback;
class DesktopFeedback;
class PromptService;
class QtImageCanvas;
class QtAccountingSheets;
class QtPromptService;
class QtSystemColours;
class ShBaseClient;
class ShBaseFrame;
class TimerScheduler;
class WindowDocumentHost;
class Canvas;
class DocumentHost;
class ListaContCampo;
class SystemColours;
class ViewList;
class WindowList;
class PrinterN;
class SaveFileAsker;

class Pr2AppWindow : public TimerTarget {
public:
    // Commands of the application's table.
    static constexpr int kCmdAbout = 2000;
    static constexpr int kCmdHelpIndex = 2250;
    static constexpr int kCmdHomePage = 2254;
    static constexpr int kCmdSupport = 2255;
    static constexpr int kCmdUpdates = 2256;
    static constexpr int kCmdNewVersion = 2258;
    static constexpr int kCmdPrinterSetup = 2161;
    static constexpr int kCmdExit = 24310;
    static constexpr int kFileNotFoundText = 3059;
    static constexpr int kChooseLanguageText = 3177;
    static constexpr int kDefaultLanguageText = 3170;
    static constexpr int kChooseLanguageHelpTopic = 2243;
    static constexpr int kCommandServerFailedText = 3390;
    static constexpr int kCommandServerCaptionText = 3391;
    static constexpr int kCommandServerTakenOverText = 3471;
    static constexpr int kCommandServerWaitingText = 3472;
    // Where a document's unsaved changes went when the program ended without
    // a person to ask, and the lost display.
    static constexpr int kChangesKeptText = 3475;
    static constexpr int kChangesLostText = 3476;
    static constexpr int kDisplayLostText = 3477;
    // A window that finds another serving tries again this often, so that it
    // takes the socket over when that one ends (also when it was killed).
    static constexpr int kTimerCommandServer = 110;
    static constexpr int kCommandServerRetryMs = 1000;

    // scheduler: the client's timers (not owned; null: the window system's).
    explicit Pr2AppWindow(Pr2App& app, TimerScheduler* scheduler = nullptr);
    Pr2AppWindow(const Pr2AppWindow&) = delete;
    Pr2AppWindow& operator=(const Pr2AppWindow&) = delete;
    // Ends what InitInstance made when TermInstance was not called.
    ~Pr2AppWindow() override;

    // Pr2App::InitInstance, the window's program-wide objects, the main
    // window (shown), the message window, the language choice, the start-up
    // checks, then timer 101. False when the application could not start.
    bool InitInstance();
    // The folder of the command socket, set before InitInstance; empty (the
    // default, as in tests) serves nothing.
    void SetCommandSocketFolder(const std::string& folder) { commandSocketFolder_ = folder; }
    // Where the command server's refusals and take-over are written besides
    // the message window: one line each (no line end), standard error unless
    // replaced.
    void SetErrorLineWriter(std::function<void(const std::string&)> writer) { errorLine_ = std::move(writer); }
    // The server while this window serves; null while another window serves
    // (this one retries on timer kTimerCommandServer) or when it cannot.
    CommandSocketServer* GetCommandServer() const { return commandServer_.get(); }
    void OnTimer(int timerId) override;
    // Set before InitInstance: SIGTERM and SIGINT end the window run in order
    // (EndBySignal), and a lost X display keeps the unsaved changes before Qt
    // ends the process (KeepChangesWithoutDisplay). Off by default, as in
    // tests that do not ask for it.
    void SetHandlesTerminationSignals(bool on) { handlesSignals_ = on; }
    // The orderly end for a signal, which nobody may be asked about: open
    // modal dialogs end as Cancel and no warning box opens any more; once
    // they are gone, from the main loop, every modified document leaves its
    // automatic copy (DocumentSaver::KeepAutomaticCopy), all documents close
    // without saving or asking, the placement is stored, the main window
    // closes and the exit code becomes 128 + signal (TermInstance then saves
    // the settings). Where each copy went is said in the message window and
    // on standard error.
    void EndBySignal(int signalNumber);
    int GetEndingSignal() const { return endingSignal_; }
    // After the main window closed: Pr2App::TermInstance (documents closed,
    // settings saved), then the window and its objects go. The exit code.
    int TermInstance();

    // Timer 101's first step: the start-up command; with "exit after" every
    // document closes without a question and the main window closes (true);
    // otherwise each file named on the command line that exists is opened.
    bool RunCommandLine();
    // The about box with the main window as parent.
    std::unique_ptr<DlgAboutApplication> CreateAboutBox(bool splash);
    // The program's help in its window: command 0 with a topic below 1 (or
    // any command but the context one) its contents page, a positive topic
    // that topic's section (the contents when the help has none). False with
    // message 3059 and the path looked for when there is no help file.
    bool OpenHelpTopic(int topic, int command);
    // The help window once help was asked for; null before.
    HelpWindow* GetHelpWindow() const;
    // Where the help file is looked for (Pr2App::GetLanguageFileName by
    // default): true and its path, or false and the path it should have.
    void SetHelpFileFinder(std::function<bool(CStringW&)> finder);
    // A page of the program's web site in the user's browser.
    static bool OpenWebPageByKey(const CStringW& key);

    // The language choice of a first run of this version: whether to ask
    // (more than one module; no version after 5.0.0 stored, or its language's
    // module gone), and the list it asks from.
    static bool ShouldChooseLanguage();
    void ChooseProgramLanguage();

    // The application printer, made on first use; with recreate the one made
    // before is deleted first.
    PrinterN& GetPrinter(bool recreate = false);
    // Called as a print, a preview or Printer setup starts and before the
    // print dialog names the printer: when the system's default printer
    // changed since it was last seen and differs from the printer's device
    // (or there is none any more), or the system printer the printer prints
    // on has gone, the printer is made anew. Never while a print flow holds
    // it (Printer::Hold): a job, a preview, the label print's dialogs.
    void FollowDefaultPrinter();
    // The printer the next print uses: device name, ", " and output when
    // there are both; else the one there is.
    CStringW GetPrinterDescription();
    // Qt's print dialog, used to choose the printer only.
    void PrinterSetup();
    // The questions of a print to a PDF file (not owned; null restores the
    // dialogs); the previous asker.
    SaveFileAsker* SetSaveFileAsker(SaveFileAsker* asker);
    // The PDF file of one print job (path in: the file set so far): the user
    // names it every time, starting on "<document> - <title>.pdf" in the
    // folder used last, and an existing file is replaced only after Yes.
    // Without a user (command runs) nothing is asked and the file set holds.
    bool ChoosePdfFile(const std::u16string& title, std::u16string& path);

    Pr2App& GetApp() const { return app_; }
    ShBaseFrame* GetFrame() const { return frame_.get(); }
    ShBaseClient* GetClient() const { return client_; }
    MsgWin* GetMessageWindow() const { return messageWindow_; }
    CommandTable& GetCommandTable() { return commands_; }
    // The portal from the end of InitInstance to TermInstance; null otherwise.
    InternetPortal* GetPortal() { return portal_.get(); }
    // The start page from the main window's making to TermInstance; null otherwise.
    AppStartPage* GetStartPage() const { return startPage_.get(); }
    GridWindowList& GetWindows() const { return *windows_; }
    // The desktop's bell and refusals while the window runs.
    QtDesktopFeedback* GetDesktopFeedback() const { return feedback_.get(); }
    GridViewList& GetViews() const { return *views_; }

private:
    void CreateWindowGlobals();
    void DestroyWindowGlobals();
    void InitMainWindow();
    void CreateMessageWindow();
    void RegisterCommands();
    // The first window instance serves the command socket; a later one (the
    // lock is taken) retries until the serving one ends, then serves and says
    // so. A refused folder or socket name is named with its cause in the
    // message window and on standard error, never in a modal box, and the
    // program goes on without a server.
    void StartCommandServer();
    // One attempt; takingOver: another window served until now.
    void TryCommandServer(bool takingOver);
    // A line in the message window (without the warning dialog) and on
    // standard error.
    void ReportCommandServer(const std::string& path, const CStringW& text);
    void WatchTerminationSignals();
    void FinishEndBySignal();
    // The display is gone and Qt is ending the process: the modified
    // documents leave their automatic copies as at a signal, without a
    // window, and the settings are saved.
    void KeepChangesWithoutDisplay();

    Pr2App& app_;
    // Watches the user's input from the start, so that a box raised by a key
    // knows which keys came before it.
    std::unique_ptr<InputEventClock> inputClock_;
    std::unique_ptr<TimerScheduler> ownScheduler_;
    TimerScheduler* scheduler_;
    bool started_ = false;
    bool ended_ = false;

    // The window's program-wide objects and what they replaced.
    std::unique_ptr<QtSystemColours> colours_;
    const SystemColours* previousColours_ = nullptr;
    std::unique_ptr<QtImageCanvas> screen_;
    Canvas* previousScreen_ = nullptr;
    std::unique_ptr<GridViewList> views_;
    ViewList* previousViews_ = nullptr;
    std::unique_ptr<GridWindowList> windows_;
    WindowList* previousWindows_ = nullptr;
    std::unique_ptr<QtDesktopFeedback> feedback_;
    const DesktopFeedback* previousFeedback_ = nullptr;
    std::unique_ptr<QtCaretDisplay> caretDisplay_;
    std::unique_ptr<CaretManager> caret_;
    std::unique_ptr<WindowDocumentHost> host_;
    DocumentHost* previousHost_ = nullptr;
    // The questions asked with dialogs, unless a service was installed
    // before the window started (tests script theirs).
    std::unique_ptr<QtPromptService> prompts_;
    bool promptsInstalled_ = false;
    // The accounting sheets likewise.
    std::unique_ptr<QtAccountingSheets> sheets_;
    bool sheetsInstalled_ = false;

    // Made once the start-up checks ran; the poster runs its answers on the
    // GUI thread and outlives it.
    std::unique_ptr<QtGuiThreadPoster> poster_;
    std::unique_ptr<InternetPortal> portal_;
    std::unique_ptr<AppStartPage> startPage_;
    CommandTable commands_;
    // The client and the message window belong to the frame's widget tree.
    std::unique_ptr<ShBaseFrame> frame_;
    ShBaseClient* client_ = nullptr;
    MsgWin* messageWindow_ = nullptr;
    std::string commandSocketFolder_;
    std::function<void(const std::string&)> errorLine_;
    std::unique_ptr<CommandSocketServer> commandServer_;
    std::unique_ptr<PrinterN> printer_;
    // The system's default printer when the printer was made or last followed it.
    std::u16string seenDefaultPrinter_;
    // The system printer the printer printed on until it and every other
    // printer went; the next print to a PDF file names it and says why.
    std::u16string lostPrinter_;
    // The help found and read on the first request, dropped when the
    // language changes; its window lives above the window that asked.
    std::unique_ptr<HelpFile> helpFile_;
    QPointer<HelpWindow> helpWindow_;
    std::function<bool(CStringW&)> helpFileFinder_;
    std::unique_ptr<SaveFileAsker> ownFileAsker_;
    SaveFileAsker* fileAsker_ = nullptr;
    // Where the last PDF went; the next one is proposed there.
    std::u16string lastPdfFolder_;
    bool handlesSignals_ = false;
    int endingSignal_ = 0;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    std::unique_ptr<DisplayLossGuard> displayLossGuard_;
    std::unique_ptr<KeyboardWatch> keyboardWatch_;
};

// The application's window half while it exists; null before and after (and
// in a run without a window).
Pr2AppWindow* GetAppWindow();
