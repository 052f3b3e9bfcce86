#pragma once
// What the start page needs from the program above it: the recent-file list,
// opening and creating documents, portal links, the status bar and texts.
// The main window implements it; tests give a fake.

#include "platform/FontRequest.h"

#include <string>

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
};
