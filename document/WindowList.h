#pragma once
// The program-wide list of open data windows, as the documents use it. The
// window code implements it; without one installed no window is open.

class OrvCartella;
class OrvDataWindow;

class WindowList {
public:
    virtual ~WindowList();
    // The window is still open.
    virtual bool Contains(const OrvDataWindow* window) const = 0;
    // To every window of the document: code 100 updates the caption, any other
    // code refreshes the current view and then the caption.
    virtual void NotifyDocumentWindows(OrvCartella* document, int code, int a, int b) = 0;
    // Removes the document's windows from the list, clears their document and
    // closes them (the document is being destroyed).
    virtual void DetachDocumentWindows(OrvCartella* document) = 0;
    virtual OrvDataWindow* FindByDocument(const OrvCartella* document) const = 0;
};

// The installed list (not owned); null when none.
WindowList* GetWindowList();
// Installs a list; returns the previous one.
WindowList* SetWindowList(WindowList* list);
