#pragma once
// The program-wide list of open views: it owns them, newest first, finds the
// view of a unit in a window, passes the tables' notifications on and
// deletes views whose unit or window goes away.
//
// A notification may make a view do anything, also close views: the list
// walks a snapshot of view ids and skips views that have gone meanwhile, and
// deleting takes the views out of the list before destroying them.

#include "document/ViewList.h"

#include <cstdint>
#include <memory>
#include <vector>

class GridViewList : public ViewList {
public:
    GridViewList() = default;
    GridViewList(const GridViewList&) = delete;
    GridViewList& operator=(const GridViewList&) = delete;
    ~GridViewList() override;

    // Takes the view, at the front; null is ignored.
    void Add(std::unique_ptr<OrvDataView> view);
    bool Contains(const OrvDataView* view) const;
    int Count() const { return int(views_.size()); }
    // Newest first; null outside the list.
    OrvDataView* At(int index) const;

    void NotifyUnitViews(OrvDataUnit* unit, int kind, int a, int b) override;
    void NotifyDocumentViews(OrvCartella* document) override;
    void DeleteViewsOfUnit(OrvDataUnit* unit) override;
    void DeleteViewsOfWindow(const OrvDataWindow* window);
    void DeleteAll();
    OrvDataView* FindView(const OrvDataUnit* unit, const OrvDataWindow* window) const override;
    OrvDataView* FindViewById(uint64_t viewId) const override;

private:
    template <class Match> std::vector<uint64_t> IdsWhere(Match match) const;
    template <class Match> void DeleteWhere(Match match);

    std::vector<std::unique_ptr<OrvDataView>> views_;
};
