/*
 * Keeps the views of a table, each a ColonnaList stored in a container node, beside a base column
 * list, the current view number and a few copied settings. Column changes go through ForAllLists,
 * which applies one edit to the base list first and then to each view, so that all the lists keep
 * the same columns. SetView makes the completed view the new base list, and RemoveView resets the
 * base list to the first view that is left. Lookups by view number scan the nodes in order, and
 * the first match wins.
 */
#include "document/TipoVisteList.h"

#include "core/NewElementHandle.h"
#include "core/SeqIterator.h"

#include <utility>

namespace {

// Each node's storage holds a ColonnaList built in place by AppendCopy; these casts depend on
// that.
const ColonnaList& ViewOf(const ListNode* node) {
    return *static_cast<const ColonnaList*>(node->GetStorage());
}

ColonnaList& ViewOf(ListNode* node) {
    return *static_cast<ColonnaList*>(node->GetStorage());
}

} // namespace

TipoVisteList::TipoVisteList() = default;

// The container base starts empty, and Assign then copies the settings and every view.
TipoVisteList::TipoVisteList(const TipoVisteList& other) : ListContainer() {
    Assign(other);
}

TipoVisteList::~TipoVisteList() {
    RemoveAll();
}

// Calls only the destructor, which ends the view's lifetime without freeing its storage.
void TipoVisteList::DestroyElement(void* element) {
    static_cast<ColonnaList*>(element)->~ColonnaList();
}

void TipoVisteList::AppendCopy(const ColonnaList& view) {
    NewElementHandle handle(*this);
    handle.Alloc<ColonnaList>(view);
}

TipoVisteList& TipoVisteList::Assign(const TipoVisteList& other) {
    // Without this check, RemoveAll would empty other before its views were copied.
    if (this == &other) return *this;
    RemoveAll();
    currentView_ = other.currentView_;
    linesPerRow_ = other.linesPerRow_;
    baseColumns_.Assign(other.baseColumns_);
    reservedBag_ = other.reservedBag_;
    for (const ListNode* node = other.GetFirstNode(); node; node = node->GetNext())
        AppendCopy(ViewOf(node));
    return *this;
}

// The second argument is true only for the base list; UpdateColumnInAll relies on that to leave
// the base list's visibility alone.
template <class Fn> void TipoVisteList::ForAllLists(Fn fn) {
    fn(baseColumns_, true);
    for (ListNode* node = FirstViewNode(); node; node = node->GetNext())
        fn(ViewOf(node), false);
}

ColonnaList* TipoVisteList::ViewAt(int index) {
    return static_cast<ColonnaList*>(const_cast<void*>(ElementAt(index)));
}

const ColonnaList* TipoVisteList::ViewAt(int index) const {
    return static_cast<const ColonnaList*>(ElementAt(index));
}

ColonnaList* TipoVisteList::FindView(int viewNumber) {
    return const_cast<ColonnaList*>(std::as_const(*this).FindView(viewNumber));
}

const ColonnaList* TipoVisteList::FindView(int viewNumber) const {
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext())
        if (ViewOf(node).GetViewNumber() == viewNumber) return &ViewOf(node);
    return nullptr;
}

// A view number of 0 means the current view. An unknown number falls back to the first view, and
// to the base columns when there are no views: with views 1 and 5 and current view 5, 0 gives view
// 5 and 9 gives view 1.
void TipoVisteList::GetView(ColonnaList& out, int viewNumber) const {
    if (viewNumber == 0) viewNumber = currentView_;
    const ColonnaList* view = FindView(viewNumber);
    if (!view) view = ViewAt(0);
    out.Assign(view ? *view : baseColumns_);
}

// A copy of view gets every base column it lacks as a hidden column: a view holding only column 2
// over base columns 1, 2 and 3 is stored with 1 and 3 hidden. It then replaces the view with the
// same number, or is appended.
bool TipoVisteList::SetView(const ColonnaList& view) {
    ColonnaList complete(view);
    for (const ListNode* node = baseColumns_.GetFirstNode(); node; node = node->GetNext()) {
        const ColumnRecord& column = *static_cast<const ColumnRecord*>(node->GetStorage());
        if (complete.HasColumn(column.Number)) continue;
        ColumnRecord hidden(column);
        hidden.Visible = false;
        complete.InsertColumn(hidden, -1);
    }
    baseColumns_.Assign(complete);
    if (ColonnaList* existing = FindView(complete.GetViewNumber()))
        existing->Assign(complete);
    else
        AppendCopy(complete);
    return true;
}

// Removes every view with the number. After a removal the loop checks IsValid instead of calling
// Next, so the element the iterator now stands on is checked too. The current view number is left
// unchanged.
bool TipoVisteList::RemoveView(int viewNumber) {
    bool removed = false;
    SeqIterator it(*this);
    bool ok = it.First();
    while (ok) {
        if (it.GetElementAs<ColonnaList>()->GetViewNumber() == viewNumber && it.RemoveCurrent()) {
            removed = true;
            ok = it.IsValid();
        } else {
            ok = it.Next();
        }
    }
    if (const ColonnaList* first = ViewAt(0))
        baseColumns_.Assign(*first);
    else
        baseColumns_.Assign(ColonnaList());
    return removed;
}

// Only a number that an existing view has can become current.
bool TipoVisteList::SetCurrentView(int viewNumber) {
    if (!FindView(viewNumber)) return false;
    currentView_ = viewNumber;
    return true;
}

bool TipoVisteList::GetViewName(int viewNumber, CStringW& out) const {
    const ColonnaList* view = FindView(viewNumber);
    // out is emptied when no view has the number.
    out = view ? view->GetName() : CStringW();
    return view != nullptr;
}

int TipoVisteList::CountVisibleViews() const {
    int count = 0;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext())
        if (ViewOf(node).IsVisible()) ++count;
    return count;
}

// With visibleOnly, hidden views are skipped: with visible A, hidden B and visible C, index 1
// gives C's number. A negative or too large index gives 0.
int TipoVisteList::GetViewNumberAt(int index, bool visibleOnly) const {
    if (!visibleOnly) return ViewNumberAt(index);
    if (index < 0) return 0;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        if (!ViewOf(node).IsVisible()) continue;
        if (index-- == 0) return ViewOf(node).GetViewNumber();
    }
    return 0;
}

int TipoVisteList::ViewNumberAt(int index) const {
    const ColonnaList* view = ViewAt(index);
    return view ? view->GetViewNumber() : 0;
}

int TipoVisteList::NextFreeViewNumber() const {
    // At most one number per view is taken, so the search ends within count + 1 steps.
    int number = kFirstUserView;
    while (FindView(number))
        ++number;
    return number;
}

bool TipoVisteList::InsertColumnAfterInAll(const ColumnRecord& record, int afterColumn) {
    ForAllLists([&](ColonnaList& list, bool) { list.InsertColumnAfter(record, afterColumn); });
    return true;
}

bool TipoVisteList::AppendColumnsToAll(const ColonnaList& columns) {
    // A copy: columns may be the base list or one of the views.
    const ColonnaList added(columns);
    ForAllLists([&](ColonnaList& list, bool) { list.AppendColumns(added); });
    return true;
}

// Visibility is kept only in the views; the base list always takes the record's visibility.
bool TipoVisteList::UpdateColumnInAll(const ColumnRecord& record, bool keepVisibility) {
    const ColumnRecord copy(record);
    ForAllLists([&](ColonnaList& list, bool isBase) { list.UpdateColumn(copy, !isBase && keepVisibility); });
    return true;
}

void TipoVisteList::RemoveColumnFromAll(int column) {
    ForAllLists([&](ColonnaList& list, bool) { list.RemoveColumn(column); });
}

void TipoVisteList::SetColumnAttributeInAll(int column, int code, const CStringW& text) {
    const CStringW copy(text);
    ForAllLists([&](ColonnaList& list, bool) { list.SetColumnAttribute(column, code, copy); });
}

void TipoVisteList::SetColumnHeader2(int column, const CStringW& text) {
    // Attribute code 2 applied to the base list and every view.
    SetColumnAttributeInAll(column, 2, text);
}

bool TipoVisteList::SetColumnVisibleInView(int viewNumber, int column, bool visible) {
    ColonnaList* view = FindView(viewNumber);
    return view && view->SetColumnVisible(column, visible);
}

// Only views with source's view number get the column layouts; the base list is not touched.
// Working on a copy keeps the source steady when view is itself one of the targets.
void TipoVisteList::ApplyViewLayout(const ColonnaList& view, bool withVisibility) {
    const ColonnaList source(view);
    for (ListNode* node = FirstViewNode(); node; node = node->GetNext()) {
        ColonnaList& target = ViewOf(node);
        if (target.GetViewNumber() != source.GetViewNumber()) continue;
        for (const ListNode* c = source.GetFirstNode(); c; c = c->GetNext())
            target.SetColumnLayout(*static_cast<const ColumnRecord*>(c->GetStorage()), withVisibility);
    }
}

// Columns with DeleteMark set are removed from every list, and the others are merged into each
// list. The copy keeps the edits steady when edited is itself one of the lists being changed.
void TipoVisteList::ApplyColumnEdits(const ColonnaList& edited) {
    const ColonnaList edits(edited);
    for (const ListNode* node = edits.GetFirstNode(); node; node = node->GetNext()) {
        const ColumnRecord& column = *static_cast<const ColumnRecord*>(node->GetStorage());
        if (column.DeleteMark)
            RemoveColumnFromAll(column.Number);
        else
            ForAllLists([&](ColonnaList& list, bool) { list.MergeColumnDefinition(column); });
    }
}
