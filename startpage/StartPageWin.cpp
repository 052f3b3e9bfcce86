/*
 * Drives the start page: it lays out three boxes, fills the recent-files box from the host and the
 * two channel boxes from the portal's cached documents or the shipped files, and asks the portal
 * for fresh channels. Answers come back through OnNewsArrived and OnHighlightArrived, which record
 * today as the update date and refill their box. Requests that end without a document are found by
 * CheckEndedRequests through the pending_ flags. The host supplies texts, settings and the portal,
 * and is held by reference, so it must outlive the page.
 */
#include "startpage/StartPageWin.h"

#include "core/CStringW.h"
#include "platform/Canvas.h"
#include "startpage/InternetPortal.h"
#include "startpage/RssPlainText.h"
#include "startpage/StartPageHost.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

constexpr int kRecentFilesText = 3232;
constexpr int kHighlightsText = 3233;
constexpr int kNewsText = 3234;
constexpr int kNotUpdatedText = 3236;
// The portal's names of the two channels' requests.
const char* const kChannelName[] = {"news", "highlight"};
// A shipped channel file larger than this is not one of ours.
constexpr std::streamsize kMaxFallbackBytes = 4 << 20;

std::u16string Text(const CStringW& text) {
    return std::u16string(text.Units());
}

// Reads at most kMaxFallbackBytes + 1 bytes so an oversized file shows in the count alone: a file
// of 4194305 bytes fails, one of 4194304 passes. An empty path, an unreadable file or a document
// that does not parse or is not valid also give false.
bool LoadChannelFile(const std::string& path, Rss2File& file) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes(size_t(kMaxFallbackBytes) + 1, '\0');
    in.read(bytes.data(), kMaxFallbackBytes + 1);
    if (in.gcount() > kMaxFallbackBytes) return false;
    // Shrinks the buffer to what was read, since a shorter file leaves gcount below its size.
    bytes.resize(size_t(in.gcount()));
    return file.ParseBytes(bytes) && file.IsValid();
}

// Maps a failure outcome to the language text id of its reason; 0 for kNone and kNoHost, which
// AddFailureNote and CheckEndedRequests take as nothing to report.
int ReasonText(PortalOutcome outcome) {
    switch (outcome) {
    case PortalOutcome::kCannotConnect:
    case PortalOutcome::kTimedOut:
        return 3237;
    case PortalOutcome::kHttpStatus:
        return 3238;
    case PortalOutcome::kTooLarge:
    case PortalOutcome::kCutOff:
        return 3239;
    case PortalOutcome::kNotRss:
        return 3240;
    case PortalOutcome::kCacheNotWritten:
        return 3241;
    case PortalOutcome::kNone:
    case PortalOutcome::kNoHost:
        break;
    }
    return 0;
}

} // namespace

// styles_ is declared before the three boxes, so it is built first and the boxes receive a
// finished style set; reordering those members would hand them an unbuilt one.
StartPageWin::StartPageWin(Canvas& measure, StartPageHost& host)
    : host_(host), styles_(host.Font10()), files_(measure, host, styles_), news_(measure, host, styles_),
      highlights_(measure, host, styles_), caption_(host.Text(kRecentFilesText)) {}

// The callbacks given in RequestChannels capture this, which is why both requests are cancelled
// before the page goes.
StartPageWin::~StartPageWin() {
    if (InternetPortal* portal = host_.Portal()) {
        portal->Cancel(kChannelName[0]);
        portal->Cancel(kChannelName[1]);
    }
}

void StartPageWin::SetupWindow(int clientWidth, int clientHeight) {
    Layout(clientWidth, clientHeight);
    FillRecentFilesBox();
    FillNewsBox();
    FillHighlightBox();
    // The boxes are filled first so cached or shipped content shows at once; an answer replaces it
    // later.
    if (!ChannelsUpdatedToday()) RequestChannels();
}

// With the minimum 780 by 460 canvas: files at x 5 to 255, y 5 to 275; highlights below from y
// 280; news from x 260 to 775; both columns end at y 455.
void StartPageWin::Layout(int clientWidth, int clientHeight) {
    canvasWidth_ = std::max(kCanvasWidth, clientWidth);
    canvasHeight_ = std::max(kCanvasHeight, clientHeight);
    const int bottom = canvasHeight_ - 5;
    files_.SetBounds(PixelRect::FromSize(5, 5, 250, 270));
    highlights_.SetBounds({5, 5 + 270 + 5, 5 + 250, bottom});
    news_.SetBounds({5 + 250 + 5, 5, canvasWidth_ - 5, bottom});
}

void StartPageWin::FillRecentFilesBox() {
    files_.Fill();
}

// The fallback object is the caller's, so the pointer returned for it stays good only while that
// object lives.
const Rss2File* StartPageWin::ChannelDocument(const Rss2File& cached, int kind, Rss2File& fallback) const {
    if (cached.IsValid()) return &cached;
    return LoadChannelFile(host_.FallbackFile(kind), fallback) ? &fallback : nullptr;
}

// Adds nothing when downloads are off, there is no portal or the last failure has no reason text.
// The reason replaces the first "%s" of the format; a format without one gets a blank and the
// reason appended.
void StartPageWin::AddFailureNote(InfoBox& box, const char* name) {
    InternetPortal* portal = host_.Portal();
    if (!portal || !host_.DownloadNews()) return;
    const int reason = ReasonText(portal->GetLastFailure(name).outcome);
    if (reason == 0) return;
    const std::u16string& format = host_.Text(kNotUpdatedText);
    const size_t at = format.find(u"%s");
    std::u16string line = at == std::u16string::npos
                              ? format + u" " + host_.Text(reason)
                              : format.substr(0, at) + host_.Text(reason) + format.substr(at + 2);
    box.AddNote(line);
}

// Clearing first keeps a refill from duplicating entries; without a portal the box stays empty,
// and with no document it gets only the "More" entry for the channel's address.
void StartPageWin::FillChannelBox(InfoBox& box, int channel,
                                  const std::function<void(const Rss2Item&)>& add) {
    box.List().Clear();
    InternetPortal* portal = host_.Portal();
    if (!portal) return;
    AddFailureNote(box, kChannelName[channel]);
    Rss2File fallback;
    const Rss2File* document =
        ChannelDocument(channel == 0 ? portal->GetNews() : portal->GetHighlight(), channel, fallback);
    if (!document) {
        box.AddMoreEntry(host_.ChannelAddress(channel));
        return;
    }
    int count = 0;
    for (const Rss2Item& item : document->channel.items) {
        // The test runs before the add, so the loop stops at the 18th item and at most 17 are
        // added.
        if (count++ == kMaxChannelEntries) break;
        add(item);
    }
}

void StartPageWin::FillNewsBox() {
    FillChannelBox(news_, 0, [this](const Rss2Item& item) {
        std::u16string text;
        // Items whose time text is "000001" get no date; otherwise a present date that formats for
        // the locale is put before the description as "date - ".
        if (Text(item.TimeText()) != u"000001") {
            CStringW date = item.DateText();
            if (!date.Units().empty() && date.FormatLocaleDate()) text = Text(date) + u" - ";
        }
        text += Text(ItemDescriptionToPlainText(item));
        news_.AddNewsItem(Text(item.title), text, Text(item.link));
    });
}

void StartPageWin::FillHighlightBox() {
    FillChannelBox(highlights_, 1, [this](const Rss2Item& item) {
        // Highlight titles go through DescriptionToPlainText, while news titles are passed on as
        // they are.
        highlights_.AddHighlight(Text(DescriptionToPlainText(item.title)), Text(item.link));
    });
}

void StartPageWin::OnTimer() {
    if (!ChannelsUpdatedToday()) RequestChannels();
}

void StartPageWin::RefreshTexts() {
    caption_ = host_.Text(kRecentFilesText);
    files_.RefreshTexts();
    news_.SetTitle(host_.Text(kNewsText));
    highlights_.SetTitle(host_.Text(kHighlightsText));
    RequestChannels();
}

// A channel counts as pending when a new request started or one of the same name is still running.
// Nothing is asked when downloads are off or there is no portal.
void StartPageWin::RequestChannels() {
    InternetPortal* portal = host_.Portal();
    if (!host_.DownloadNews() || !portal) return;
    pending_[0] =
        portal->RequestNews([this] { OnNewsArrived(); }) || portal->IsRequestRunning(kChannelName[0]);
    pending_[1] = portal->RequestHighlight([this] { OnHighlightArrived(); }) ||
                  portal->IsRequestRunning(kChannelName[1]);
}

// A pending channel whose request no longer runs has ended without the arrival callback clearing
// its flag, so without a document. Its box is refilled only when that failure has a reason text,
// so the note appears; without a portal flags are just cleared.
void StartPageWin::CheckEndedRequests() {
    InternetPortal* portal = host_.Portal();
    for (int channel = 0; channel < 2; ++channel) {
        if (!pending_[channel] || (portal && portal->IsRequestRunning(kChannelName[channel]))) continue;
        pending_[channel] = false;
        if (!portal || ReasonText(portal->GetLastFailure(kChannelName[channel]).outcome) == 0) continue;
        if (channel == 0)
            FillNewsBox();
        else
            FillHighlightBox();
    }
}

// Compares the setting with today's date as texts; any difference, an empty setting included,
// counts as not updated.
bool StartPageWin::ChannelsUpdatedToday() const {
    return host_.LastChannelsUpdate() == host_.Today();
}

// Either channel's arrival marks the day as updated, so the timer stops asking for the other one
// as well.
void StartPageWin::OnNewsArrived() {
    pending_[0] = false;
    host_.SetLastChannelsUpdate(host_.Today());
    FillNewsBox();
}

void StartPageWin::OnHighlightArrived() {
    pending_[1] = false;
    host_.SetLastChannelsUpdate(host_.Today());
    FillHighlightBox();
}

// A white background over the whole canvas comes first, then each box paints itself on top.
void StartPageWin::Paint(Canvas& canvas) const {
    canvas.FillRect({0, 0, canvasWidth_, canvasHeight_}, Colour(255, 255, 255));
    files_.Paint(canvas);
    highlights_.Paint(canvas);
    news_.Paint(canvas);
}
