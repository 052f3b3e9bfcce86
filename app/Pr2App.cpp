/*
 * Builds and tears down the application object. The core objects (locale source, core globals,
 * settings store) come first, then the app globals, each owned here and installed into a global
 * slot that other code reads, then the document kinds. InitInstance must run before any command.
 * RunWithoutWindow runs the command-line request once, prints its answer to out and its log to
 * err, then TermInstance closes the documents, saves the settings and returns the request's error
 * code as the exit code. The destructor removes the app globals before the core objects.
 */
#include "app/Pr2App.h"

#include "accounting/AccountingKinds.h"
#include "reports/RegisterAddressBookKinds.h"
#include "app/AppDocumentList.h"
#include "app/TabellaSemplice.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "services/ProgressIndicator.h"
#include "services/ReportingDesktopFeedback.h"
#include "services/SearchParams.h"
#include "services/StackNotifyChange.h"
#include "core/CoreGlobals.h"
#include "core/LanguageModules.h"
#include "core/ListaCStringRefSalvati.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/ProgramFolderLookup.h"
#include "document/RigaList.h"
#include "import/AccountingImportRunner.h"
#include "import/ImportFilterOutput.h"
#include "platform/SettingsStore.h"
#include "platform/SystemLocale.h"
#include "reports/RiassuntoIvaLauncher.h"
#include "reports/ReportSempliceLauncher.h"
#include "export/AccountingTextExportLauncher.h"

#include <ostream>
#include <string>

namespace {

// Set by InitInstance; the destructor clears it only while it still points at that instance.
Pr2App* g_application = nullptr;

// The log's CR LF line ends as a terminal shows them.
std::string ForTerminal(const CStringW& text) {
    // A CR is dropped only when an LF follows it, so "a\r\nb" becomes "a\nb" while a lone CR is
    // kept.
    const std::string bytes = TextToUtf8(text);
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

} // namespace

// The core objects of the program: the system locale behind the locale cache,
// the texts, language modules and font families, and the user's settings
// file. Made first and destroyed last.
class Pr2App::CoreObjects {
public:
    CoreObjects() {
        // The previous source is kept and reinstalled by the destructor, so whatever was installed
        // before comes back.
        previousLocale_ = InstallLocaleSource(&locale_);
        InitCoreGlobals();
        settingsStore_ = MakeUserSettingsStore();
        if (settingsStore_) previousStore_ = InstallSettingsStore(settingsStore_.get());
    }
    ~CoreObjects() {
        // The store writes what is still pending when it goes.
        if (settingsStore_) InstallSettingsStore(previousStore_);
        settingsStore_.reset();
        DestroyCoreGlobals();
        InstallLocaleSource(previousLocale_);
    }
    CoreObjects(const CoreObjects&) = delete;
    CoreObjects& operator=(const CoreObjects&) = delete;

private:
    SystemLocale locale_;
    const LocaleSource* previousLocale_ = nullptr;
    std::unique_ptr<SettingsStore> settingsStore_;
    SettingsStore* previousStore_ = nullptr;
};

Pr2App* GetApplication() {
    return g_application;
}

Pr2App::Pr2App(int argc, const char* const* argv, bool withCoreObjects) : withCoreObjects_(withCoreObjects) {
    // Keys start at 1 and stop at the first one IsValidFieldKey refuses; a null argv entry is
    // stored as empty text. Key 1 holds argv[0], read back as the program path.
    for (int i = 0; i < argc && argv && ContCampo::IsValidFieldKey(i + 1); ++i)
        arguments_.AppendNewKey(i + 1, Utf8ToText(argv[i] ? argv[i] : ""));
    arguments_.GetText(1, programPath_);
    startupRequest_.ReadCommandLine(arguments_);
}

Pr2App::~Pr2App() {
    DestroyAppGlobals();
    UnregisterTabellaSemplice();
    if (g_application == this) g_application = nullptr;
    core_.reset();
    TrimStringPool();
}

bool Pr2App::InitInstance() {
    if (withCoreObjects_ && !core_) core_ = std::make_unique<CoreObjects>();
    g_application = this;
    if (LanguageModules* modules = GetLanguageModules())
        modules->SetFolder(GetProgramFolder(kFolderLanguages));
    if (!CreateAppGlobals()) return false;
    // What a filter wrote for an instance that did not end normally.
    ImportFilterOutput::RemoveLeftOvers(GetProgramFolder(kFolderTemp));
    if (LanguageModules* modules = GetLanguageModules())
        modules->SetCurrentLanguage(settings_->LangIDProgram);
    // The accounting kinds come with their layer; the plain table kind is this one's.
    RegisterTabellaSemplice();
    RegisterAccountingKinds();
    RegisterAddressBookKinds();
    return true;
}

// Each object is made only when missing, so a second call reuses them, but the base key and
// LoadSettings run on every call.
bool Pr2App::CreateAppGlobals() {
    if (!settings_) settings_ = std::make_unique<ProgramSettings>();
    if (!documents_) {
        // The list receives the settings pointer, so the settings must exist first; messages
        // resolve their targets through this list, and the change guard takes the messages, which
        // fixes the order below.
        documents_ = std::make_unique<AppDocumentList>(settings_.get());
        SetDocumentList(documents_.get());
        SetDocumentHost(documents_.get());
        SetProgramFolderLookup(&Pr2App::GetProgramFolder);
    }
    if (!searchParams_) {
        searchParams_ = std::make_unique<SearchParams>();
        SetKeptSearchParams(searchParams_.get());
    }
    if (!messages_) {
        messages_ = std::make_unique<MsgMgr>();
        messages_->SetTargetResolver(documents_.get());
        SetMsgMgr(messages_.get());
    }
    if (!changeGuard_) {
        changeGuard_ = std::make_unique<StackNotifyChange>(messages_.get());
        SetStackNotifyChange(changeGuard_.get());
    }
    if (!progress_) {
        progress_ = std::make_unique<ProgressIndicator>();
        SetProgressIndicator(progress_.get());
    }
    if (!copiedRows_) copiedRows_ = std::make_unique<RigaList>();
    if (!desktopFeedback_) {
        desktopFeedback_ = std::make_unique<ReportingDesktopFeedback>();
        // The feedback that was installed before is kept so DestroyAppGlobals can reinstall it.
        previousDesktopFeedback_ = InstallDesktopFeedback(desktopFeedback_.get());
    }
    if (!vatReportLauncher_) {
        vatReportLauncher_ = std::make_unique<RiassuntoIvaLauncher>();
        SetVatReportLauncher(vatReportLauncher_.get());
    }
    if (!enhancedReportLauncher_) {
        enhancedReportLauncher_ = std::make_unique<ReportSempliceLauncher>();
        SetEnhancedReportLauncher(enhancedReportLauncher_.get());
    }
    if (!accountingExportLauncher_) {
        accountingExportLauncher_ = std::make_unique<AccountingTextExportLauncher>();
        SetAccountingExportLauncher(accountingExportLauncher_.get());
    }
    if (!importLauncher_) {
        importLauncher_ = std::make_unique<AccountingImportRunner>();
        SetAccountingImportLauncher(importLauncher_.get());
    }
    // Set before LoadSettings so the settings load under that key.
    settings_->SetBaseKey(GetProductConstant(5));
    settings_->LoadSettings();
    return true;
}

void Pr2App::DestroyAppGlobals() {
    if (documents_) {
        // Closing the documents still reports to the manager, which must
        // forget the list before the list goes.
        documents_->CloseAllWithoutQuestion();
        if (messages_) messages_->SetTargetResolver(nullptr);
        // Each global slot is cleared only while it still holds this object, so an object someone
        // else installed later stays in place.
        if (GetDocumentList() == documents_.get()) SetDocumentList(nullptr);
        SetDocumentHost(nullptr);
        SetProgramFolderLookup(ProgramFolderLookup());
        documents_.reset();
    }
    if (searchParams_ && GetKeptSearchParams() == searchParams_.get()) SetKeptSearchParams(nullptr);
    searchParams_.reset();
    // Settings go after the document list, which was given a pointer to them.
    settings_.reset();
    if (messages_ && GetMsgMgr() == messages_.get()) SetMsgMgr(nullptr);
    messages_.reset();
    if (changeGuard_ && GetStackNotifyChange() == changeGuard_.get()) SetStackNotifyChange(nullptr);
    changeGuard_.reset();
    if (progress_ && GetProgressIndicator() == progress_.get()) SetProgressIndicator(nullptr);
    progress_.reset();
    copiedRows_.reset();
    if (desktopFeedback_) {
        if (&CurrentDesktopFeedback() == desktopFeedback_.get()) InstallDesktopFeedback(previousDesktopFeedback_);
        desktopFeedback_.reset();
        previousDesktopFeedback_ = nullptr;
    }
    if (vatReportLauncher_ && &GetVatReportLauncher() == vatReportLauncher_.get())
        SetVatReportLauncher(nullptr);
    vatReportLauncher_.reset();
    if (enhancedReportLauncher_ && &GetEnhancedReportLauncher() == enhancedReportLauncher_.get())
        SetEnhancedReportLauncher(nullptr);
    enhancedReportLauncher_.reset();
    if (accountingExportLauncher_ && &GetAccountingExportLauncher() == accountingExportLauncher_.get())
        SetAccountingExportLauncher(nullptr);
    accountingExportLauncher_.reset();
    if (importLauncher_ && &GetAccountingImportLauncher() == importLauncher_.get())
        SetAccountingImportLauncher(nullptr);
    importLauncher_.reset();
}

void Pr2App::RunStartupCommand() {
    if (!startupRequest_.cmd.HasText()) return;
    startupRequest_.startupRequest = true;
    // The startupRequest flag is set before Execute, so the executor can tell this request from
    // others.
    executor_.Execute(startupRequest_);
}

bool Pr2App::RunCommandLine() {
    RunStartupCommand();
    exitCode_ = startupRequest_.errorCode;
    // Whatever the command opened is closed without questions once it has run.
    if (documents_) documents_->CloseAllWithoutQuestion();
    return true;
}

int Pr2App::TermInstance() {
    // Each file still open goes into the recent-file list, which is saved
    // with the settings.
    if (documents_) documents_->CloseAllWithoutQuestion();
    // Saved after the documents close, so the recent-file list already holds the files that were
    // still open.
    if (settings_) settings_->Save();
    return exitCode_;
}

int Pr2App::RunWithoutWindow(std::ostream& out, std::ostream& err) {
    if (!InitInstance()) return 1;
    // Without a window nothing can stay open after the command.
    startupRequest_.exitAfter = true;
    RunCommandLine();
    if (startupRequest_.answer.HasText()) {
        out << TextToUtf8(startupRequest_.answer);
        out.flush();
    }
    const CStringW& log = executor_.GetLastLogText();
    // The log goes to err only when a command ran and produced log text; its CR LF line ends
    // become LF.
    if (startupRequest_.cmd.HasText() && log.HasText()) err << ForTerminal(log);
    return TermInstance();
}
