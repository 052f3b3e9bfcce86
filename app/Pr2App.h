#pragma once
// The application object: it owns the start of the program (command line,
// program-wide objects, settings, language), the start-up command, the exit
// code and the orderly end, and answers a few program-wide questions (program
// folders, language-specific files, the busy state). Exactly one exists while
// the program runs; GetApplication reaches it.
//
// This is the part that runs without a window. A run without a window
// (RunWithoutWindow) runs the command of the command line as if "cmd_exit=1"
// were given: it prints the answer, closes the documents, saves the settings
// and returns the request's error code as the exit code. The drawing objects,
// the caret controller and the first-run language choice belong to the
// window and are not made here.

#include "app/CCmdExecute.h"
#include "services/CmdExecute_param.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class AppDocumentList;
class LocaleSource;
class MsgMgr;
class ProgramSettings;
class ProgressIndicator;
class DesktopFeedback;
class ReportingDesktopFeedback;
class RigaList;
class SearchParams;
class VatReportLauncher;
class EnhancedReportLauncher;
class AccountingExportLauncher;
class AccountingImportLauncher;
class SettingsStore;
class StackNotifyChange;

class Pr2App {
public:
    // Kinds of GetProgramFolder.
    enum FolderKind {
        kFolderProgram = 0,
        kFolderExamples = 1,
        kFolderDoc = 2,
        kFolderExternalTools = 3,
        kFolderLanguages = 4,
        kFolderPortal = 5,
        kFolderUserData = 6,
        kFolderLocalData = 7,
        kFolderTemp = 8,
    };
    // Kinds of GetLanguageFileName.
    enum LanguageFileKind { kFileNews = 0, kFileHighlights = 1, kFileCopyright = 2, kFileHelp = 3 };
    // The busy state lasts this long after the last busy signal.
    static constexpr int64_t kBusyMilliseconds = 4000;

    // argv as the process received it; argument i goes under key i + 1.
    // withCoreObjects: the application makes the core objects, the system
    // locale and the user's settings file (the program); without it they are
    // the caller's (tests).
    Pr2App(int argc, const char* const* argv, bool withCoreObjects);
    Pr2App(const Pr2App&) = delete;
    Pr2App& operator=(const Pr2App&) = delete;
    // The program-wide objects, then the core objects.
    virtual ~Pr2App();

    // Core objects, language folder, program-wide objects with the settings
    // loaded, the settings' language, the file kinds of this layer.
    bool InitInstance();
    // Makes each program-wide object that does not exist yet (settings, list of
    // open documents, search parameters, message manager, change guard,
    // progress indicator, copied rows), then loads the settings.
    bool CreateAppGlobals();
    void DestroyAppGlobals();
    // Runs the start-up request when it has a command.
    void RunStartupCommand();
    // Without a window: the start-up command, its exit code, every document
    // closed. True: the program is closing.
    bool RunCommandLine();
    // Closes what is still open, saves the settings; answers the exit code.
    int TermInstance();
    // The whole run without a window: the answer of the start-up command goes
    // to out (UTF-8, exactly the answer), the log text to err.
    int RunWithoutWindow(std::ostream& out, std::ostream& err);

    // A folder path ending with '/'; the user's folders (kinds 5-8) are made
    // when missing. Empty for another kind or a folder that cannot be made.
    static CStringW GetProgramFolder(int kind);
    // The language-specific file of a kind; false when none exists.
    static bool GetLanguageFileName(int kind, CStringW& out);
    // in: a file name; out: its path in the doc folder under the first
    // language code that has it, else in the program folder.
    static bool FindLanguageFile(CStringW& inOut);

    // The busy state (see kBusyMilliseconds); IsBusy clears an expired one.
    void MarkBusy();
    void ClearBusy() { busy_ = false; }
    bool IsBusy();

    const ContCampo& GetArguments() const { return arguments_; }
    const CStringW& GetProgramPath() const { return programPath_; }
    CmdExecute_param& GetStartupRequest() { return startupRequest_; }
    int GetExitCode() const { return exitCode_; }
    // The end asked for by a signal: 128 + its number.
    void SetExitCode(int code) { exitCode_ = code; }
    // The one executor of the process, so that "get_lasterror" answers the
    // request before it.
    CCmdExecute& GetExecutor() { return executor_; }
    ProgramSettings* GetSettings() const { return settings_.get(); }
    AppDocumentList* GetDocuments() const { return documents_.get(); }
    SearchParams* GetSearchParams() const { return searchParams_.get(); }
    RigaList* GetCopiedRows() const { return copiedRows_.get(); }

private:
    class CoreObjects;

    std::unique_ptr<CoreObjects> core_;
    bool withCoreObjects_;
    int exitCode_ = 0;
    bool busy_ = false;
    int64_t busyStamp_ = 0;
    ContCampo arguments_;
    CStringW programPath_;
    CmdExecute_param startupRequest_;
    CCmdExecute executor_;

    std::unique_ptr<ProgramSettings> settings_;
    std::unique_ptr<AppDocumentList> documents_;
    std::unique_ptr<SearchParams> searchParams_;
    std::unique_ptr<MsgMgr> messages_;
    std::unique_ptr<StackNotifyChange> changeGuard_;
    std::unique_ptr<ProgressIndicator> progress_;
    std::unique_ptr<RigaList> copiedRows_;
    // Tells the user when the desktop refuses a file, an address or a mail.
    std::unique_ptr<ReportingDesktopFeedback> desktopFeedback_;
    const DesktopFeedback* previousDesktopFeedback_ = nullptr;
    // The reports layer's VAT report, installed for the accounting commands.
    std::unique_ptr<VatReportLauncher> vatReportLauncher_;
    // The reports layer's enhanced balance sheet, installed for command 9032.
    std::unique_ptr<EnhancedReportLauncher> enhancedReportLauncher_;
    // The export layer's accounting text export, installed for command 5020.
    std::unique_ptr<AccountingExportLauncher> accountingExportLauncher_;
    std::unique_ptr<AccountingImportLauncher> importLauncher_;
};

// The application while it exists; null before and after.
Pr2App* GetApplication();
