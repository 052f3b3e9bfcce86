#pragma once
// The window that shows one document's units, one view at a time. The window
// code implements it; the document reads its current view and its placement.

class OrvCartella;
class OrvDataView;
struct DataUnitPosition;

// The window's normal-position rectangle and its show state.
struct DataWindowPlacement {
    bool maximized = false;
    bool minimized = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DataWindowPlacement& other) const = default;
};

class OrvDataWindow {
public:
    virtual ~OrvDataWindow();
    virtual OrvCartella* GetDocument() const = 0;
    // The view shown now; null before a unit was opened.
    virtual OrvDataView* GetCurrentView() const = 0;
    virtual void GetPlacement(DataWindowPlacement& out) const = 0;
    // Shows the unit at the position and makes it current; false when it cannot.
    virtual bool OpenDataUnit(const DataUnitPosition& position) = 0;
};
