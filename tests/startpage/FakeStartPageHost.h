/*
 * Implements every StartPageHost call by reading public fields that a test fills in before use,
 * with no other setup. Actions such as opening, removing, links and dialogs are appended in order
 * to calls, and status texts to status, so a test can assert the exact sequence. OpenFile fails
 * for any path containing "gone", Text resolves a fixed table of ids, and Today never changes,
 * which lets channel-update logic be driven by lastUpdate alone.
 */
#pragma once
// A start page host for the tests: a recent list, settings and a fixed day
// given by the test, the calls it received recorded.

#include "startpage/StartPageHost.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class FakeHost : public StartPageHost {
public:
    // The index is 1-based: 0, a negative index or one past the end gives an empty string, the
    // same as a blanked entry.
    std::u16string RecentFile(int index) const override {
        return index >= 1 && index <= int(recent.size()) ? recent[size_t(index - 1)] : std::u16string();
    }
    void RemoveRecentFile(const std::u16string& path) override {
        // Matching entries are blanked, not erased, so the positions of the later recent files do
        // not shift.
        std::replace(recent.begin(), recent.end(), path, std::u16string());
        calls.push_back(u"remove " + path);
    }
    bool OpenFile(const std::u16string& path) override {
        calls.push_back(u"open " + path);
        // The attempt is recorded even when it fails, so a test can check that a missing file was
        // tried before it was removed.
        return path.find(u"gone") == std::u16string::npos;
    }
    void OpenFileInteractive() override { calls.push_back(u"open dialog"); }
    void NewFileInteractive() override { calls.push_back(u"new file"); }
    void OpenPortalLink(const std::u16string& address) override { calls.push_back(u"link " + address); }
    void ShowStatusText(const std::u16string& text) override { status.push_back(text); }
    std::u16string Text(int id) const override {
        // These are the only ids the page can resolve.
        static const std::map<int, std::u16string> texts = {{3230, u"Open file"},
                                                            {3231, u"Create new file"},
                                                            {3232, u"Recent files"},
                                                            {3233, u"Highlights"},
                                                            {3234, u"News"},
                                                            {3235, u"More ..."},
                                                            {3236, u"Not updated: %s"},
                                                            {3237, u"no answer from the portal"},
                                                            {3238, u"the portal answered with an error"}};
        const auto it = texts.find(id);
        // An unknown id gives "?" without the prefix, while known texts get prefix in front, so a
        // test can tell host texts from literals.
        return it == texts.end() ? u"?" : prefix + it->second;
    }
    FontRequest Font10() const override {
        FontRequest f;
        f.face = u"Sans";
        f.height = -13; // 16 high, 6-pixel characters
        return f;
    }
    InternetPortal* Portal() override { return portal; }
    std::u16string ChannelAddress(int channel) const override {
        // The address is empty when host is false. Otherwise the channel number becomes one
        // character after the fixed address ('0' plus channel), so only channels 0 to 9 give a
        // digit.
        return host ? u"http://portal/channel" + std::u16string(1, char16_t(u'0' + channel)) : u"";
    }
    // Kind 0 selects the news file, and any other kind selects the highlight file.
    std::string FallbackFile(int kind) const override { return kind == 0 ? newsFile : highlightFile; }
    bool DownloadNews() const override { return downloadNews; }
    std::u16string LastChannelsUpdate() const override { return lastUpdate; }
    // Stores the value, so a later LastChannelsUpdate returns it and a test can see what the page
    // recorded.
    void SetLastChannelsUpdate(const std::u16string& date) override { lastUpdate = date; }
    std::u16string Today() const override { return u"20261215"; }

    std::vector<std::u16string> recent;
    std::vector<std::u16string> calls;
    std::vector<std::u16string> status;
    std::u16string prefix;
    // Stays null unless a test sets it, so Portal() then returns no portal.
    InternetPortal* portal = nullptr;
    bool host = true;
    std::string newsFile;
    std::string highlightFile;
    bool downloadNews = true;
    // Starts as a different value from Today(), so the two match only after a test or
    // SetLastChannelsUpdate changes it.
    std::u16string lastUpdate = u"20261214";
};
