#pragma once
// What the start page needs from the program above it: the recent-file list,
// opening and creating documents, portal links, the status bar and texts.
// The main window implements it; tests give a fake.

#include "platform/FontRequest.h"

#include <string>

class InternetPortal;

class StartPageHost {
public:
    virtual ~StartPageHost() = default;

    // Entry index (1 to 8) of recent list 0; empty when none.
    virtual std::u16string RecentFile(int index) const = 0;
    virtual void RemoveRecentFile(const std::u16string& path) = 0;
    // Opens the file as a document in a window; false when it could not.
    virtual bool OpenFile(const std::u16string& path) = 0;
    // Asks for a file and shows it; asks for a new file and opens it.
    virtual void OpenFileInteractive() = 0;
    virtual void NewFileInteractive() = 0;
    // Opens a portal address (tested before it is opened).
    virtual void OpenPortalLink(const std::u16string& address) = 0;
    // An empty text clears the status bar.
    virtual void ShowStatusText(const std::u16string& text) = 0;
    // A text of the language module.
    virtual std::u16string Text(int id) const = 0;
    // The screen drawing set's 10-point font.
    virtual FontRequest Font10() const = 0;

    // The portal; null when the program has none.
    virtual InternetPortal* Portal() = 0;
    // The browser address of a channel (0 news, 1 highlights); empty without a portal host.
    virtual std::u16string ChannelAddress(int channel) const = 0;
    // The shipped channel file of the language folder: kind 0 "rssmews.xml", 1 "rsstops.xml".
    virtual std::string FallbackFile(int kind) const = 0;
    // The settings DownloadNews and DateLastChannelsUpdate ("yyyymmdd"), and today's date so.
    virtual bool DownloadNews() const = 0;
    virtual std::u16string LastChannelsUpdate() const = 0;
    virtual void SetLastChannelsUpdate(const std::u16string& date) = 0;
    virtual std::u16string Today() const = 0;
};
