#pragma once
// The start page: "Recent files" and "Highlights" in a column on the left,
// "News" filling the rest, on a canvas of at least 780 by 460 pixels that
// scrolls in a smaller window. It shows the cached channels (or the shipped
// files) at once and asks the portal for fresh ones at set-up unless today's
// came, on its 30-minute timer while they have not, and after a language
// change. Qt-free: the window that shows it forwards sizes, events and the
// timer.

#include "startpage/FilesListBox.h"
#include "startpage/HighlightBox.h"
#include "startpage/NewsListBox.h"
#include "startpage/StartPageStyles.h"

#include <functional>
#include <memory>
#include <string>

class Rss2File;
class Rss2Item;

class StartPageWin {
public:
    static constexpr int kCanvasWidth = 780;
    static constexpr int kCanvasHeight = 460;
    static constexpr int kScrollStepX = 7;
    static constexpr int kScrollStepY = 16;
    static constexpr int kRefreshTimerMs = 30 * 60 * 1000;
    // Entries shown of a channel at most.
    static constexpr int kMaxChannelEntries = 17;

    StartPageWin(Canvas& measure, StartPageHost& host);
    StartPageWin(const StartPageWin&) = delete;
    StartPageWin& operator=(const StartPageWin&) = delete;
    // Cancels the page's channel requests: a late answer reaches nothing.
    virtual ~StartPageWin();

    // Lays out, fills the boxes and asks for the channels unless today's came.
    void SetupWindow(int clientWidth, int clientHeight);
    // The canvas grows with the window, never below 780 by 460.
    void Layout(int clientWidth, int clientHeight);
    int CanvasWidth() const { return canvasWidth_; }
    int CanvasHeight() const { return canvasHeight_; }

    void FillRecentFilesBox();
    void FillNewsBox();
    void FillHighlightBox();
    // Timer 0: asks again while today's channels have not come.
    void OnTimer();
    // Retitles and asks for the channels, whatever the date.
    void RefreshTexts();
    void RequestChannels();
    bool ChannelsUpdatedToday() const;
    // The portal answers only with a document: a request that ended without
    // one is found here (the window asks while HasPendingRequests) and its
    // box refilled, so that it says why it was not updated.
    bool HasPendingRequests() const { return pending_[0] || pending_[1]; }
    void CheckEndedRequests();

    FilesListBox& Files() { return files_; }
    NewsListBox& News() { return news_; }
    HighlightBox& Highlights() { return highlights_; }
    const std::u16string& Caption() const { return caption_; }

    void Paint(Canvas& canvas) const;

private:
    void OnNewsArrived();
    void OnHighlightArrived();
    // The cached channel, else the language's shipped file; null when neither is valid.
    const Rss2File* ChannelDocument(const Rss2File& cached, int kind, Rss2File& fallback) const;
    // Refills a channel's box (0 news, 1 highlights): its failure line, then
    // at most 17 items of its document through add, or "More ...".
    void FillChannelBox(InfoBox& box, int channel, const std::function<void(const Rss2Item&)>& add);
    // The "Not updated" line of a channel's last failed request, if any.
    void AddFailureNote(InfoBox& box, const char* name);

    StartPageHost& host_;
    StartPageStyles styles_;
    FilesListBox files_;
    NewsListBox news_;
    HighlightBox highlights_;
    std::u16string caption_;
    int canvasWidth_ = kCanvasWidth;
    int canvasHeight_ = kCanvasHeight;
    // Per channel (0 news, 1 highlights): a request of the page runs.
    bool pending_[2] = {false, false};
};
