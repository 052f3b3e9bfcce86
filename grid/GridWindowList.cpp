/*
 * Keeps the open data windows as plain pointers, newest at the front, and answers lookups by
 * document, by frame and by view over that one vector. Next and previous navigation turns the
 * topmost frame into an index with IndexOfFrame and wraps at either end. The notification walks go
 * over a copy of the vector and check Contains before each call, so a window may add or remove
 * windows while it is told something. Detaching first collects the document's windows and then
 * takes each out of the list before it drops its document.
 */
#include "grid/GridWindowList.h"

#include "document/OrvDataUnit.h"
#include "document/ViewList.h"
#include "grid/GridDataWindow.h"

#include <algorithm>

bool GridWindowList::Add(GridDataWindow* window) {
    // A window is refused if it is already listed, so no window can be in the list twice, and a
    // failed add leaves the order as it was.
    if (!window || Contains(window)) return false;
    windows_.insert(windows_.begin(), window);
    return true;
}

void GridWindowList::Remove(const OrvDataWindow* window) {
    std::erase_if(windows_, [&](const GridDataWindow* w) { return w == window; });
}

bool GridWindowList::Contains(const OrvDataWindow* window) const {
    return window && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

GridDataWindow* GridWindowList::At(int index) const {
    return index >= 0 && index < Count() ? windows_[size_t(index)] : nullptr;
}

int GridWindowList::CountDocumentWindows(const OrvCartella* document) const {
    return int(std::count_if(windows_.begin(), windows_.end(),
                             [&](const GridDataWindow* w) { return w->GetDocument() == document; }));
}

GridDataWindow* GridWindowList::FirstWindowOfDocument(const OrvCartella* document) const {
    for (GridDataWindow* window : windows_)
        if (window->GetDocument() == document) return window;
    return nullptr;
}

OrvDataWindow* GridWindowList::FindByDocument(const OrvCartella* document) const {
    return FirstWindowOfDocument(document);
}

GridDataWindow* GridWindowList::FindByFrame(const void* frame) const {
    return At(IndexOfFrame(frame));
}

// A null frame or a frame not found gives Count(), so At turns it into null and callers that add
// one land past the end. For example, NextMdiWindow with an unknown topmost frame gets Count() + 1
// and wraps to the front.
int GridWindowList::IndexOfFrame(const void* frame) const {
    for (int i = 0; i < Count(); ++i)
        if (frame && windows_[size_t(i)]->GetFrame() == frame) return i;
    return Count();
}

GridDataWindow* GridWindowList::FindWindowForView(const OrvDataUnit* unit) const {
    if (!unit) return nullptr;
    const ViewList* views = GetViewList();
    for (GridDataWindow* window : windows_)
        if (window->GetDocument() == unit->GetDocument() && views && views->FindView(unit, window))
            return window;
    return FirstWindowOfDocument(unit->GetDocument());
}

GridDataWindow* GridWindowList::NextMdiWindow(const void* topmostFrame, const void* infoFrame,
                                              const void* frameBelowInfo) const {
    // When the info window is topmost, the answer is the window of the frame just below it, not
    // the window after that one; a frame that is not listed gives null.
    if (topmostFrame && topmostFrame == infoFrame) return FindByFrame(frameBelowInfo);
    if (windows_.empty()) return nullptr;
    // Example with three windows: topmost at index 2 gives 3, which is not below Count(), so the
    // front window comes back; an unknown topmost frame also wraps to the front.
    const int next = IndexOfFrame(topmostFrame) + 1;
    return next < Count() ? windows_[size_t(next)] : windows_.front();
}

GridDataWindow* GridWindowList::GetPreviousWindow(const void* topmostFrame, const void* infoFrame,
                                                  const void* frameBelowInfo) const {
    if (topmostFrame && topmostFrame == infoFrame) return FindByFrame(frameBelowInfo);
    if (windows_.empty()) return nullptr;
    // An unknown topmost frame gives Count(), so k - 1 picks the last window, the same result as
    // stepping back from index 0.
    const int k = IndexOfFrame(topmostFrame);
    return k > 0 ? windows_[size_t(k - 1)] : windows_.back();
}

void GridWindowList::RenumberDocumentWindows(const OrvCartella* document) {
    const int count = CountDocumentWindows(document);
    int number = 0;
    for (GridDataWindow* window : std::vector<GridDataWindow*>(windows_)) {
        if (window->GetDocument() != document) continue;
        // Example: a document whose windows sit at list positions 0, 2 and 3 gets 1, 2 and 3 in
        // list order, and a lone window gets 0; a window is only told its number when it changes.
        const int wanted = count == 1 ? 0 : ++number;
        if (window->GetWindowNumber() != wanted) window->SetWindowNumber(wanted);
    }
}

void GridWindowList::NotifyDocumentWindows(OrvCartella* document, int code, int a, int b) {
    // The Contains check skips windows that an earlier window's Notify closed during this same
    // walk.
    for (GridDataWindow* window : std::vector<GridDataWindow*>(windows_))
        if (Contains(window) && window->GetDocument() == document) window->Notify(code, a, b);
}

void GridWindowList::NotifyAll(int code, int a, int b) {
    for (GridDataWindow* window : std::vector<GridDataWindow*>(windows_))
        if (Contains(window)) window->Notify(code, a, b);
}

void GridWindowList::DetachDocumentWindows(OrvCartella* document) {
    std::vector<GridDataWindow*> leaving;
    for (GridDataWindow* window : windows_)
        if (window->GetDocument() == document) leaving.push_back(window);
    // Each window leaves the list before DetachDocument runs, so while it detaches it no longer
    // counts among the document's windows.
    for (GridDataWindow* window : leaving) {
        Remove(window);
        window->DetachDocument();
    }
}
