#pragma once
// The program-wide list of open data windows, newest first. The windows
// belong to their frames (the window system closes and destroys them); the
// list only knows which are open, numbers a document's windows for their
// captions, passes notifications on and finds the next and previous window.
//
// Notifications walk a copy of the list, so a window may open, close or
// count windows while it is told something.

#include "document/WindowList.h"

#include <vector>

class GridDataWindow;
class OrvDataUnit;

class GridWindowList : public WindowList {
public:
    GridWindowList() = default;
    GridWindowList(const GridWindowList&) = delete;
    GridWindowList& operator=(const GridWindowList&) = delete;

    // At the front; false for null or a window already listed.
    bool Add(GridDataWindow* window);
    void Remove(const OrvDataWindow* window);
    bool Contains(const OrvDataWindow* window) const override;
    int Count() const { return int(windows_.size()); }
    // Newest first; null outside the list.
    GridDataWindow* At(int index) const;
    // Forgets every window (at program end, after the frames closed).
    void Clear() { windows_.clear(); }

    int CountDocumentWindows(const OrvCartella* document) const;
    GridDataWindow* FirstWindowOfDocument(const OrvCartella* document) const;
    OrvDataWindow* FindByDocument(const OrvCartella* document) const override;
    // The window living in that child frame.
    GridDataWindow* FindByFrame(const void* frame) const;
    // Among the windows of the unit's document the first that has a view of
    // the unit, else the document's first window; null without either.
    GridDataWindow* FindWindowForView(const OrvDataUnit* unit) const;

    // Next and previous window from the stacking order of the frames: the
    // topmost child frame, the info window's frame and the child just below
    // the info window.
    GridDataWindow* NextMdiWindow(const void* topmostFrame, const void* infoFrame,
                                  const void* frameBelowInfo) const;
    GridDataWindow* GetPreviousWindow(const void* topmostFrame, const void* infoFrame,
                                      const void* frameBelowInfo) const;

    // The document's windows numbered 1..n from the front, 0 when it has one.
    void RenumberDocumentWindows(const OrvCartella* document);
    void NotifyDocumentWindows(OrvCartella* document, int code, int a, int b) override;
    void NotifyAll(int code, int a, int b);
    void DetachDocumentWindows(OrvCartella* document) override;

private:
    // Index of the window whose frame is frame; Count() when none.
    int IndexOfFrame(const void* frame) const;

    std::vector<GridDataWindow*> windows_;
};
