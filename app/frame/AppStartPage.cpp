/*
 * Connects the start page to the program. Create builds the page window inside a hidden MDI child,
 * registers with the document list and starts the refresh timer, and the destructor undoes these
 * steps. The timers come back through OnTimer; a refresh may start page requests, and
 * WatchRequests then runs a one-second watch until none is pending. The other methods answer the
 * page's questions by turning between CStringW and UTF-16 strings and handing the work to the
 * client, the document list, the portal or the program settings.
 */
#include "app/frame/AppStartPage.h"

#include "app/Pr2App.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtStartPageWin.h"
#include "app/frame/ShBaseClient.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "grid/DrawingSet.h"
#include "grid/GridWindowList.h"
#include "platform/Canvas.h"
#include "services/ProgramSettings.h"
#include "startpage/InternetPortal.h"
#include "startpage/PortalAddresses.h"
#include "startpage/StartPageWin.h"

namespace {

constexpr int kCmdMessageWindow = 2244;
constexpr int kCmdNextWindow = 2247;
constexpr int kCmdPreviousWindow = 2248;

std::u16string Units(const CStringW& text) {
    return std::u16string(text.Units());
}

CStringW Text16(const std::u16string& text) {
    return CStringW(text.c_str());
}

// Counts the grid windows; no list yet means none.
int DataWindowCount() {
    const auto* windows = static_cast<const GridWindowList*>(GetWindowList());
    return windows ? windows->Count() : 0;
}

} // namespace

AppStartPage::AppStartPage(ShBaseClient& client, TimerScheduler& scheduler,
                           std::function<InternetPortal*()> portal)
    : client_(client), scheduler_(scheduler), portal_(std::move(portal)) {
    // Next needs a data window to move to, Previous at least two to move between; the message
    // window command stays on.
    commands_.SetEnabler(kCmdNextWindow, [](CommandState& state) { state.enabled = DataWindowCount() >= 1; });
    commands_.SetEnabler(kCmdPreviousWindow,
                         [](CommandState& state) { state.enabled = DataWindowCount() >= 2; });
    commands_.SetEnabler(kCmdMessageWindow, [](CommandState& state) { state.enabled = true; });
}

AppStartPage::~AppStartPage() {
    // Both timers stop first, so the scheduler never calls a destroyed target; the document list
    // forgets the page only when it still points here.
    scheduler_.StopTimer(kTimerRefresh);
    scheduler_.StopTimer(kTimerRequestWatch);
    if (DocumentList* documents = GetDocumentList(); documents && documents->GetStartPage() == this)
        documents->SetStartPage(nullptr);
    // The QPointer is null if the child is already gone, and deleting null does nothing.
    delete child_.data();
}

Pr2MDIChild* AppStartPage::GetChild() const {
    return child_.data();
}

QtStartPageWin* AppStartPage::GetWindow() const {
    return child_ ? static_cast<QtStartPageWin*>(child_->GetContent()) : nullptr;
}

bool AppStartPage::Create() {
    // A second call keeps the existing page; without a screen canvas to measure with, no page is
    // made and false comes back.
    if (child_) return true;
    Canvas* measure = CurrentScreenCanvas();
    if (!measure) return false;
    auto* window = new QtStartPageWin(*this, *measure);
    auto* child = new Pr2MDIChild(client_, window, Pr2MDIChild::Content::kStartPage,
                                  LoadLangString(ShBaseClient::kStartPageCaption));
    client_.addSubWindow(child);
    child->hide();
    // child_ is set before SetupWindow, so GetWindow already returns the page during its setup.
    child_ = child;
    window->SetupWindow();
    if (DocumentList* documents = GetDocumentList()) documents->SetStartPage(this);
    scheduler_.StartTimer(kTimerRefresh, StartPageWin::kRefreshTimerMs, this);
    // Requests started during setup get their watch at once.
    WatchRequests();
    return true;
}

bool AppStartPage::Exists() const {
    return !child_.isNull();
}

void AppStartPage::Show(bool maximised) {
    if (!child_) return;
    if (maximised) {
        child_->showMaximized();
        client_.setActiveSubWindow(child_);
        return;
    }
    Pr2MDIChild* active = client_.GetActiveChild();
    child_->showNormal();
    // Shown normally, the page does not take the focus from another visible active child.
    if (active && active != child_ && active->isVisible()) client_.setActiveSubWindow(active);
}

void AppStartPage::RefreshTexts() {
    QtStartPageWin* window = GetWindow();
    if (!window) return;
    child_->SetWindowCaption(LoadLangString(ShBaseClient::kStartPageCaption));
    window->RefreshTexts();
    WatchRequests();
}

void AppStartPage::FillRecentFilesBox() {
    if (QtStartPageWin* window = GetWindow()) window->Page().FillRecentFilesBox();
}

void AppStartPage::OnTimer(int timerId) {
    QtStartPageWin* window = GetWindow();
    if (!window) return;
    if (timerId == kTimerRefresh) {
        window->Page().OnTimer();
        // A refresh may start requests, so the watch is checked again; the watch stops itself once
        // none is pending.
        WatchRequests();
    } else if (timerId == kTimerRequestWatch) {
        window->Page().CheckEndedRequests();
        if (!window->Page().HasPendingRequests()) scheduler_.StopTimer(kTimerRequestWatch);
    }
}

void AppStartPage::WatchRequests() {
    const QtStartPageWin* window = GetWindow();
    // Starting only when not already running keeps a running watch from being restarted on each
    // refresh.
    if (window && window->Page().HasPendingRequests() && !scheduler_.IsTimerRunning(kTimerRequestWatch))
        scheduler_.StartTimer(kTimerRequestWatch, kRequestWatchMs, this);
}

std::u16string AppStartPage::RecentFile(int index) const {
    return Units(GetRecentFile(0, index));
}

void AppStartPage::RemoveRecentFile(const std::u16string& path) {
    ::RemoveRecentFile(0, Text16(path));
}

bool AppStartPage::OpenFile(const std::u16string& path) {
    return client_.OpenFile(Text16(path)) != nullptr;
}

void AppStartPage::OpenFileInteractive() {
    DocumentList* documents = GetDocumentList();
    if (!documents) return;
    bool wasOpen = false;
    if (OrvCartella* document = documents->OpenFileInteractive(wasOpen, true, CStringW()))
        client_.ShowDocument(document, 1);
}

void AppStartPage::NewFileInteractive() {
    DocumentList* documents = GetDocumentList();
    if (!documents) return;
    if (OrvCartella* document = documents->NewFileInteractive()) client_.OpenDocumentWindow(document, 1);
}

void AppStartPage::OpenPortalLink(const std::u16string& address) {
    if (InternetPortal* portal = Portal()) portal->OpenPortalLink(UrlParts(Text16(address)));
}

void AppStartPage::ShowStatusText(const std::u16string& text) {
    if (client_.GetHooks().showStatusText) client_.GetHooks().showStatusText(Text16(text));
}

std::u16string AppStartPage::Text(int id) const {
    return Units(LoadLangString(id));
}

FontRequest AppStartPage::Font10() const {
    // Without a screen drawing set or its font10, a request with only a height of -13 is returned.
    if (const DrawingSet* set = GetScreenDrawingSet(); set && set->font10) return set->font10->Request();
    FontRequest font;
    font.height = -13;
    return font;
}

InternetPortal* AppStartPage::Portal() {
    return portal_ ? portal_() : nullptr;
}

std::u16string AppStartPage::ChannelAddress(int channel) const {
    const PortalContext context = PortalContext::FromProgram();
    // No portal host gives an empty address.
    if (!context.host.HasText()) return {};
    return Units(BuildChannelUrl(context, channel, true).ToText());
}

std::string AppStartPage::FallbackFile(int kind) const {
    CStringW path;
    // An empty string when no language file name is found.
    return Pr2App::GetLanguageFileName(kind, path) ? TextToUtf8(path) : std::string();
}

bool AppStartPage::DownloadNews() const {
    return CurrentProgramSettings().DownloadNews;
}

std::u16string AppStartPage::LastChannelsUpdate() const {
    return Units(CurrentProgramSettings().DateLastChannelsUpdate);
}

void AppStartPage::SetLastChannelsUpdate(const std::u16string& date) {
    CurrentProgramSettings().DateLastChannelsUpdate = Text16(date);
}

std::u16string AppStartPage::Today() const {
    return Units(GetTodayDate());
}
