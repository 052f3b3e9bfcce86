#pragma once
// The views of one table and, beside them, its base column list: the full
// definition of every column. A view is a ColonnaList identified by its number
// (1 the table's base view, 1000 and up the user's); names may repeat.
//
// Every view holds every column of the table, the ones it does not show with
// Visible 0: SetView completes a view from the base list before storing it.
// The file keeps only the views and the base list is rebuilt from them on
// loading, so a column held by no view would be lost. Columns leave a table
// only through RemoveColumnFromAll or ApplyColumnEdits with the delete mark.

#include "core/ContCampo.h"
#include "core/ListContainer.h"
#include "document/ColonnaList.h"

class TipoVisteList : public ListContainer {
public:
    static constexpr int kBaseView = 1;
    static constexpr int kFirstUserView = 1000;

    TipoVisteList();
    TipoVisteList(const TipoVisteList& other);
    TipoVisteList& operator=(const TipoVisteList& other) { return Assign(other); }
    ~TipoVisteList() override;

    TipoVisteList& Assign(const TipoVisteList& other);

    // out = the view of that number (0: the current view); the first view
    // when none has it; the base column list when there are no views.
    void GetView(ColonnaList& out, int viewNumber) const;
    // Stores a copy of the view, completed with the base list's columns it
    // lacks (hidden); it replaces the first view of its number or is appended,
    // and becomes the base column list.
    bool SetView(const ColonnaList& view);
    // Removes every view of that number; the base column list becomes the
    // first remaining view (empty when none remains).
    bool RemoveView(int viewNumber);
    bool SetCurrentView(int viewNumber);
    int GetCurrentViewNumber() const { return currentView_; }
    // The current view number as read from a file, before its views are.
    void RestoreCurrentViewNumber(int viewNumber) { currentView_ = viewNumber; }
    bool GetViewName(int viewNumber, CStringW& out) const;
    int CountVisibleViews() const;
    int GetViewNumberAt(int index, bool visibleOnly) const;
    int ViewNumberAt(int index) const;
    int NextFreeViewNumber() const;
    int GetLinesPerRow() const { return linesPerRow_; }
    void SetLinesPerRow(int lines) { linesPerRow_ = lines; }

    // Direct access for the file code and the table; null when absent.
    ColonnaList* ViewAt(int index);
    const ColonnaList* ViewAt(int index) const;
    ColonnaList* FindView(int viewNumber);
    const ColonnaList* FindView(int viewNumber) const;
    const ColonnaList& GetBaseColumns() const { return baseColumns_; }
    const ContCampo& GetReservedBag() const { return reservedBag_; }
    void SetReservedBag(const ContCampo& bag) { reservedBag_ = bag; }

    // Column changes made to the base list and every view alike.
    bool InsertColumnAfterInAll(const ColumnRecord& record, int afterColumn);
    bool AppendColumnsToAll(const ColonnaList& columns);
    // The base list takes the record's visibility; the views keep theirs when asked.
    bool UpdateColumnInAll(const ColumnRecord& record, bool keepVisibility);
    void RemoveColumnFromAll(int column);
    void SetColumnAttributeInAll(int column, int code, const CStringW& text);
    void SetColumnHeader2(int column, const CStringW& text);
    bool SetColumnVisibleInView(int viewNumber, int column, bool visible);
    // The given view's column layouts go to every view of its number.
    void ApplyViewLayout(const ColonnaList& view, bool withVisibility);
    // After the field set-up: columns with the delete mark leave the table;
    // the others' definitions are merged into the base list and every view.
    void ApplyColumnEdits(const ColonnaList& edited);

    void DestroyElement(void* element) override;

private:
    ListNode* FirstViewNode() { return static_cast<ListNode*>(RootNode()); }
    void AppendCopy(const ColonnaList& view);
    // Calls fn with the base list and then every view.
    template <class Fn> void ForAllLists(Fn fn);

    int currentView_ = 0;
    int linesPerRow_ = 1;
    ColonnaList baseColumns_;
    ContCampo reservedBag_;
};
