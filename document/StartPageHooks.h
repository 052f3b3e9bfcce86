#pragma once
// What the list of open documents asks of the start page: refill its
// recent-files pane after a recent-file list changed, and retitle itself after
// a change of language. The start page implements it and links itself to the
// list while it exists (DocumentList::SetStartPage).

class StartPageHooks {
public:
    virtual ~StartPageHooks() = default;

    // Refills the recent-files pane from recent-file list 0 (entries 1 to 8,
    // empty ones skipped).
    virtual void FillRecentFilesBox() = 0;
    // Retitles the page and its panes in the current language and refills them.
    virtual void RefreshTexts() = 0;
};
