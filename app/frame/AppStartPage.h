#pragma once
// The start page of the window: makes the page (QtStartPageWin) in its own
// MDI child "Start page", hidden until shown, and is what the page needs
// from the program (StartPageHost: the recent files, opening and creating
// documents, portal links, the status bar, texts, settings and the portal),
// what the client and the frame ask of it (StartPageService) and what the
// list of documents tells it (StartPageHooks). It runs the page's 30-minute
// timer through the client's scheduler and, while the page's child is
// active, adds the page's enablers of the window commands.

#include "document/StartPageHooks.h"
#include "services/CommandTable.h"
#include "services/StartPageService.h"
#include "services/TimerScheduler.h"
#include "startpage/StartPageHost.h"

#include <QPointer>
#include <functional>

class Pr2MDIChild;
class QtStartPageWin;
class ShBaseClient;

class AppStartPage : public StartPageService,
                     public StartPageHooks,
                     public StartPageHost,
                     public TimerTarget {
public:
    // The page's refresh timer (the client's own are 100 to 104).
    static constexpr int kTimerRefresh = 111;
    // While the page's requests run: finds those that ended without an answer.
    static constexpr int kTimerRequestWatch = 112;
    static constexpr int kRequestWatchMs = 1000;

    // portal: the program's portal while it exists (null before and after).
    AppStartPage(ShBaseClient& client, TimerScheduler& scheduler, std::function<InternetPortal*()> portal);
    AppStartPage(const AppStartPage&) = delete;
    AppStartPage& operator=(const AppStartPage&) = delete;
    // The page goes with its child; its late answers reach nothing.
    ~AppStartPage() override;

    bool Create() override;
    bool Exists() const override;
    void Show(bool maximised) override;
    // Retitles the page and asks for the channels.
    void RefreshTexts() override;
    CommandTarget* GetCommands() override { return &commands_; }
    void FillRecentFilesBox() override;
    void OnTimer(int timerId) override;

    Pr2MDIChild* GetChild() const;
    // The page while its child exists; null otherwise.
    QtStartPageWin* GetWindow() const;

    std::u16string RecentFile(int index) const override;
    void RemoveRecentFile(const std::u16string& path) override;
    bool OpenFile(const std::u16string& path) override;
    void OpenFileInteractive() override;
    void NewFileInteractive() override;
    void OpenPortalLink(const std::u16string& address) override;
    void ShowStatusText(const std::u16string& text) override;
    std::u16string Text(int id) const override;
    FontRequest Font10() const override;
    InternetPortal* Portal() override;
    std::u16string ChannelAddress(int channel) const override;
    std::string FallbackFile(int kind) const override;
    bool DownloadNews() const override;
    std::u16string LastChannelsUpdate() const override;
    void SetLastChannelsUpdate(const std::u16string& date) override;
    std::u16string Today() const override;

private:
    // Watches the page's requests while some run.
    void WatchRequests();

    ShBaseClient& client_;
    TimerScheduler& scheduler_;
    std::function<InternetPortal*()> portal_;
    QPointer<Pr2MDIChild> child_;
    CommandTable commands_;
};
