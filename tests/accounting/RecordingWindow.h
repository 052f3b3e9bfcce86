#pragma once
// A document's active window for tests: it records where it was asked to show
// a table; and the window list that finds it for its document.

#include "document/DataUnitPosition.h"
#include "document/OrvDataWindow.h"
#include "document/WindowList.h"

#include <vector>

class RecordingWindow : public OrvDataWindow {
public:
    explicit RecordingWindow(OrvCartella* document) : document_(document) {}
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return nullptr; }
    void GetPlacement(DataWindowPlacement& out) const override { out = DataWindowPlacement(); }
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        return true;
    }
    std::vector<DataUnitPosition> opened;

private:
    OrvCartella* document_;
};

class OneWindowList : public WindowList {
public:
    bool Contains(const OrvDataWindow* w) const override { return w == window; }
    void NotifyDocumentWindows(OrvCartella*, int, int, int) override {}
    void DetachDocumentWindows(OrvCartella*) override {}
    OrvDataWindow* FindByDocument(const OrvCartella*) const override { return window; }
    OrvDataWindow* window = nullptr;
};
