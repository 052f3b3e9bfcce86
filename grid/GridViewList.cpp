/*
 * Owns the grid's data views, newest first, and finds, notifies and deletes them by unit, window
 * or document. Notifying collects view ids first and looks each one up again before its call. A
 * view deleted by an earlier notification is therefore skipped, and one added meanwhile is not
 * notified. Deleting moves the matching views out of the list before destroying them.
 */
#include "grid/GridViewList.h"

#include "document/OrvDataUnit.h"
#include "document/OrvDataView.h"
#include "document/ViewNotification.h"

#include <algorithm>

GridViewList::~GridViewList() {
    // The views are destroyed through the same path as the other deletions.
    DeleteAll();
}

void GridViewList::Add(std::unique_ptr<OrvDataView> view) {
    // A null view is ignored.
    if (!view) return;
    // Inserted at the front, so At(0) is the newest view.
    views_.insert(views_.begin(), std::move(view));
}

bool GridViewList::Contains(const OrvDataView* view) const {
    // Null is never contained.
    return view && std::any_of(views_.begin(), views_.end(), [&](const auto& v) { return v.get() == view; });
}

OrvDataView* GridViewList::At(int index) const {
    return index >= 0 && index < Count() ? views_[size_t(index)].get() : nullptr;
}

template <class Match> std::vector<uint64_t> GridViewList::IdsWhere(Match match) const {
    std::vector<uint64_t> ids;
    for (const auto& view : views_)
        if (match(*view)) ids.push_back(view->GetViewId());
    return ids;
}

template <class Match> void GridViewList::DeleteWhere(Match match) {
    std::vector<std::unique_ptr<OrvDataView>> leaving;
    for (auto it = views_.begin(); it != views_.end();) {
        if (match(**it)) {
            // A matching view is moved out and erased, then destroyed at leaving.clear(). Each
            // destructor thus runs only once no view of the batch is in the list any more.
            leaving.push_back(std::move(*it));
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    leaving.clear();
}

void GridViewList::NotifyUnitViews(OrvDataUnit* unit, int kind, int a, int b) {
    // A unit with view notification turned off notifies nothing.
    if (!unit || !unit->IsNotifyViews()) return;
    for (uint64_t id : IdsWhere([&](const OrvDataView& v) { return v.GetUnit() == unit; }))
        if (OrvDataView* view = FindViewById(id)) view->Notify(kind, a, b);
}

void GridViewList::NotifyDocumentViews(OrvCartella* document) {
    if (!document) return;
    const auto ofDocument = [&](const OrvDataView& v) {
        // A view without a unit never matches.
        return v.GetUnit() && v.GetUnit()->GetDocument() == document;
    };
    for (uint64_t id : IdsWhere(ofDocument))
        if (OrvDataView* view = FindViewById(id)) view->Notify(kNotifyDocumentEdit, 0, 0);
}

void GridViewList::DeleteViewsOfUnit(OrvDataUnit* unit) {
    if (unit) DeleteWhere([&](const OrvDataView& v) { return v.GetUnit() == unit; });
}

void GridViewList::DeleteViewsOfWindow(const OrvDataWindow* window) {
    if (window) DeleteWhere([&](const OrvDataView& v) { return v.GetWindow() == window; });
}

void GridViewList::DeleteAll() {
    DeleteWhere([](const OrvDataView&) { return true; });
}

// Returns the first match in newest-first order; null is a valid value for either argument and
// matches only views that also have it null.
OrvDataView* GridViewList::FindView(const OrvDataUnit* unit, const OrvDataWindow* window) const {
    for (const auto& view : views_)
        if (view->GetUnit() == unit && view->GetWindow() == window) return view.get();
    return nullptr;
}

OrvDataView* GridViewList::FindViewById(uint64_t viewId) const {
    // Returns the first view with the id in newest-first order; null when none has it.
    for (const auto& view : views_)
        if (view->GetViewId() == viewId) return view.get();
    return nullptr;
}
