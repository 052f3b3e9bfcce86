#pragma once
// A document's active window for tests: it records where it was asked to show
// a table; and the window lists that find it for its document.

#include "document/DataUnitPosition.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/WindowList.h"

#include <memory>
#include <vector>

class RecordingWindow : public OrvDataWindow {
public:
    explicit RecordingWindow(OrvCartella* document) : document_(document) {}
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return currentView; }
    void GetPlacement(DataWindowPlacement& out) const override { out = DataWindowPlacement(); }
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        return true;
    }
    std::vector<DataUnitPosition> opened;
    // The view the window shows; none unless a test sets one.
    OrvDataView* currentView = nullptr;

private:
    OrvCartella* document_;
};

// A grid view of a table as a test places it: the view number, the cursor's
// row and shown column, and the selected rows (none when first is -1).
class PlacedGridView : public OrvDataView {
public:
    PlacedGridView(OrvDataUnit* unit, int viewNumber, int row, int column)
        : OrvDataView(unit, nullptr), viewNumber_(viewNumber), row_(row), column_(column) {}
    void Notify(int, int, int) override {}
    void GetPosition(DataUnitPosition& out) const override {
        out = DataUnitPosition();
        out.viewIndex = viewNumber_;
        out.row = row_;
        out.column = column_;
    }
    bool IsGridView() const override { return true; }
    bool GetSelectedRowRange(int& first, int& last) const override {
        first = firstSelected;
        last = lastSelected;
        return first >= 0;
    }
    int firstSelected = -1;
    int lastSelected = -1;

private:
    int viewNumber_;
    int row_;
    int column_;
};

class OneWindowList : public WindowList {
public:
    bool Contains(const OrvDataWindow* w) const override { return w == window; }
    void NotifyDocumentWindows(OrvCartella*, int, int, int) override {}
    void DetachDocumentWindows(OrvCartella*) override {}
    OrvDataWindow* FindByDocument(const OrvCartella*) const override { return window; }
    OrvDataWindow* window = nullptr;
};

// A window list that knows every window made for a test.
class TestWindows : public WindowList {
public:
    bool Contains(const OrvDataWindow* w) const override {
        for (const auto& window : windows)
            if (window.get() == w) return true;
        return false;
    }
    void NotifyDocumentWindows(OrvCartella*, int, int, int) override {}
    void DetachDocumentWindows(OrvCartella*) override {}
    OrvDataWindow* FindByDocument(const OrvCartella* document) const override {
        for (const auto& window : windows)
            if (window->GetDocument() == document) return window.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<RecordingWindow>> windows;
};

// A recording window made the document's active window, found by a window
// list that stays installed while it lives. Destroy one before making the
// next, so that each puts back the list it found.
class ActiveRecordingWindow {
public:
    explicit ActiveRecordingWindow(OrvCartella* document) : window(document), previous_(SetWindowList(&windows_)) {
        windows_.window = &window;
        document->SetActiveWindow(&window);
    }
    ~ActiveRecordingWindow() { SetWindowList(previous_); }
    ActiveRecordingWindow(const ActiveRecordingWindow&) = delete;
    ActiveRecordingWindow& operator=(const ActiveRecordingWindow&) = delete;

    RecordingWindow window;

private:
    OneWindowList windows_;
    WindowList* previous_;
};
