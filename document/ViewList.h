#pragma once
// The program-wide list of open views, as the documents use it: tables tell
// their views what changed through it, and a unit going away takes its views
// with it. The grid's list implements it; without one installed (the command
// line, most tests) nothing is shown and nothing is told.

#include <cstdint>

class OrvCartella;
class OrvDataUnit;
class OrvDataView;
class OrvDataWindow;

class ViewList {
public:
    virtual ~ViewList();
    // Notify (kind, a, b) to every view of the unit; nothing while the unit's
    // notify-views flag is clear.
    virtual void NotifyUnitViews(OrvDataUnit* unit, int kind, int a, int b) = 0;
    // Notification 31 to every view whose unit belongs to the document.
    virtual void NotifyDocumentViews(OrvCartella* document) = 0;
    // Removes and deletes every view of the unit (the unit is being destroyed).
    virtual void DeleteViewsOfUnit(OrvDataUnit* unit) = 0;
    virtual OrvDataView* FindView(const OrvDataUnit* unit, const OrvDataWindow* window) const = 0;
    // The open view with that id; null once it has closed.
    virtual OrvDataView* FindViewById(uint64_t viewId) const = 0;
};

// The installed list (not owned); null when none.
ViewList* GetViewList();
// Installs a list; returns the previous one.
ViewList* SetViewList(ViewList* list);
