/*
 * Tests for the view list and the print setup of a view. Small helpers build numbered columns and
 * views, hand them to TipoVisteList through SetView, and read back column or view numbers in
 * stored order. The checks cover how the list keeps a base column list copied from the view set
 * last, resolves view number 0 to the current or first view, and carries column inserts, edits and
 * removals to the base list and to every stored view.
 */
#include "document/TipoVisteList.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts to UTF-8 so expectations compare std::string values, which gtest can print on failure.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// A column named "C" plus its number, with a default type; Column(7) gives "C7" with width 100,
// the width later tests expect on columns nobody changed.
ColumnRecord Column(int number, int width = 100) {
    return ColumnRecord(W(("C" + std::to_string(number)).c_str()), number, FieldTypeInfo(), width);
}

ColonnaList View(int number, const std::vector<int>& columns, const char* name = "") {
    ColonnaList view;
    view.SetViewNumber(number);
    // An empty name becomes "V" plus the number, so View(1000, {...}) is named "V1000"; name must
    // not be null because name[0] is read.
    view.SetViewName(W(name[0] ? name : ("V" + std::to_string(number)).c_str()), true);
    for (int c : columns)
        view.InsertColumn(Column(c), -1);
    return view;
}

// Column numbers in list order, hidden columns included; Shown below keeps only the visible ones.
std::vector<int> Numbers(const ColonnaList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.ColumnAt(i)->Number);
    return out;
}

std::vector<int> ViewNumbers(const TipoVisteList& views) {
    std::vector<int> out;
    for (int i = 0; i < views.GetCount(); ++i)
        out.push_back(views.ViewNumberAt(i));
    return out;
}

// The visible column numbers of a list.
std::vector<int> Shown(const ColonnaList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.ColumnAt(i)->Visible) out.push_back(list.ColumnAt(i)->Number);
    return out;
}

// Views 1 (columns 1, 2, 3) and 1000 (3, 1 shown, 2 hidden).
TipoVisteList TwoViews() {
    TipoVisteList views;
    views.SetView(View(1, {1, 2, 3}));
    ColonnaList user = View(1000, {3, 1, 2});
    // Column 2 is hidden before SetView, so the stored view 1000, and the base list copied from
    // it, carry that hidden column.
    user.SetColumnVisible(2, false);
    views.SetView(user);
    return views;
}

} // namespace

TEST(ViewPrintSetup, NewSetUpDefaults) {
    const ViewPrintSetup setup;
    // A negative zoom is the default here; margins all start at 100.
    EXPECT_EQ(setup.Zoom, -100);
    EXPECT_FALSE(setup.Landscape);
    EXPECT_EQ(setup.MarginLeft, 100);
    EXPECT_EQ(setup.MarginRight, 100);
    EXPECT_EQ(setup.MarginTop, 100);
    EXPECT_EQ(setup.MarginBottom, 100);
    // Every include flag up to and including kPageNumbers starts on, every later one off.
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        EXPECT_EQ(setup.GetInclude(flag), flag <= ViewPrintSetup::kPageNumbers) << flag;
    EXPECT_EQ(setup.Reserved1 + setup.Reserved2 + setup.Reserved3 + setup.Reserved4, 0);

    ViewPrintSetup edited;
    edited.SetInclude(ViewPrintSetup::kGrid, true);
    // Flag 42 lies past the flag range and still reads back false; text index 8 is set but never
    // read back, while index 7 keeps its text.
    edited.SetInclude(42, true);
    edited.SetPrintText(7, W("last"));
    edited.SetPrintText(8, W("nowhere"));
    EXPECT_TRUE(edited.GetInclude(ViewPrintSetup::kGrid));
    EXPECT_FALSE(edited.GetInclude(42));
    EXPECT_EQ(S(edited.GetPrintText(7)), "last");
    EXPECT_EQ(S(edited.GetPrintText(0)), "");
    ViewPrintSetup copy;
    // Assign carries both print texts and include flags into the copy.
    copy.Assign(edited);
    EXPECT_EQ(S(copy.GetPrintText(7)), "last");
    EXPECT_TRUE(copy.GetInclude(ViewPrintSetup::kGrid));
}

TEST(TipoVisteList, NewListAndViewNumbers) {
    TipoVisteList views;
    EXPECT_EQ(views.GetCount(), 0);
    EXPECT_EQ(views.GetCurrentViewNumber(), 0);
    EXPECT_EQ(views.GetLinesPerRow(), 1);
    EXPECT_EQ(views.GetBaseColumns().GetCount(), 0);
    // With no views the first free number is 1000; numbers below 1000, such as view 1, do not
    // count.
    EXPECT_EQ(views.NextFreeViewNumber(), 1000);

    views.SetView(View(1, {1}));
    views.SetView(View(1000, {1}));
    views.SetView(View(1002, {1}));
    // The lowest gap from 1000 up is chosen: with 1000 and 1002 taken it is 1001, and once 1001 is
    // taken too it is 1003.
    EXPECT_EQ(views.NextFreeViewNumber(), 1001);
    views.SetView(View(1001, {1}));
    EXPECT_EQ(views.NextFreeViewNumber(), 1003);
    views.SetLinesPerRow(2);
    EXPECT_EQ(views.GetLinesPerRow(), 2);
}

TEST(TipoVisteList, GetViewFallsBackToFirstViewThenBaseList) {
    TipoVisteList views;
    // The output starts filled with view 5 and column 9, so the checks show GetView overwrites it.
    ColonnaList out = View(5, {9});
    // No views: the base column list (empty here).
    views.GetView(out, 1);
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(out.GetViewNumber(), 0);

    views = TwoViews();
    views.GetView(out, 1000);
    EXPECT_EQ(Numbers(out), (std::vector<int>{3, 1, 2}));
    // An unknown view number falls back to the first stored view, here view 1.
    views.GetView(out, 4711);
    EXPECT_EQ(out.GetViewNumber(), 1);
    // 0 stands for the current view; with none chosen, the first view.
    views.GetView(out, 0);
    EXPECT_EQ(out.GetViewNumber(), 1);
    // SetCurrentView refuses a number no view has and leaves the current number at 0.
    EXPECT_FALSE(views.SetCurrentView(4711));
    EXPECT_EQ(views.GetCurrentViewNumber(), 0);
    EXPECT_TRUE(views.SetCurrentView(1000));
    views.GetView(out, 0);
    EXPECT_EQ(out.GetViewNumber(), 1000);

    // A current view number read from a file before its views.
    TipoVisteList loading;
    // Unlike SetCurrentView, the number is accepted before any view exists, and once view 1000
    // arrives 0 resolves to it.
    loading.RestoreCurrentViewNumber(1000);
    loading.SetView(View(1, {1}));
    loading.SetView(View(1000, {1}));
    loading.GetView(out, 0);
    EXPECT_EQ(out.GetViewNumber(), 1000);
}

TEST(TipoVisteList, SetViewAppendsThenReplacesInPlace) {
    TipoVisteList views = TwoViews();
    EXPECT_EQ(ViewNumbers(views), (std::vector<int>{1, 1000}));
    // The base list reports 1000 because view 1000 was set last.
    EXPECT_EQ(views.GetBaseColumns().GetViewNumber(), 1000);

    ColonnaList changed = View(1, {2, 1, 3}, "Base again");
    // A view with a number already stored replaces it at the same index, so the order stays 1,
    // 1000.
    EXPECT_TRUE(views.SetView(changed));
    EXPECT_EQ(ViewNumbers(views), (std::vector<int>{1, 1000}));
    EXPECT_EQ(S(views.ViewAt(0)->GetName()), "Base again");
    EXPECT_EQ(Numbers(*views.ViewAt(0)), (std::vector<int>{2, 1, 3}));
    // The base column list is a copy of the view set last.
    EXPECT_EQ(Numbers(views.GetBaseColumns()), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(S(views.GetBaseColumns().GetName()), "Base again");

    CStringW name;
    EXPECT_TRUE(views.GetViewName(1, name));
    EXPECT_EQ(S(name), "Base again");
    // An unknown view returns false and clears the name passed in.
    EXPECT_FALSE(views.GetViewName(3, name));
    EXPECT_EQ(S(name), "");
}

// A view that lacks some of the table's columns gets them hidden, so that the
// stored views keep every column when the base list is rebuilt on loading.
TEST(TipoVisteList, SetViewKeepsEveryColumnOfTheTable) {
    TipoVisteList views;
    views.SetView(View(1, {1, 2, 3, 4}));
    // View 1000 lacks columns 2 and 4, so they are appended hidden after its own columns: {3, 1,
    // 2, 4} with only 3 and 1 shown.
    EXPECT_TRUE(views.SetView(View(1000, {3, 1})));
    const ColonnaList* user = views.FindView(1000);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Numbers(*user), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(Shown(*user), (std::vector<int>{3, 1}));
    EXPECT_EQ(Numbers(views.GetBaseColumns()), (std::vector<int>{3, 1, 2, 4}));

    // A view without columns never loses the table's columns either.
    views.SetView(View(1001, {}));
    EXPECT_EQ(Numbers(*views.FindView(1001)), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(Shown(*views.FindView(1001)), (std::vector<int>{}));

    // Reloading: a fresh list is given the stored views one after the other.
    TipoVisteList reloaded;
    // Going backwards sets view 1001, with every column hidden, first and view 1 last; the base
    // list still ends with all four columns and view 1 shows them all.
    for (int i = views.GetCount() - 1; i >= 0; --i)
        reloaded.SetView(*views.ViewAt(i));
    EXPECT_EQ(reloaded.GetBaseColumns().GetCount(), 4);
    EXPECT_EQ(Shown(*reloaded.FindView(1)), (std::vector<int>{1, 2, 3, 4}));
}

TEST(TipoVisteList, RemoveViewRebuildsTheBaseList) {
    TipoVisteList views = TwoViews();
    // Number 1000 again replaces the stored view instead of adding a second one.
    views.SetView(View(1000, {3}, "duplicate number stays one view"));
    ColonnaList second = View(1001, {1, 2, 3});
    views.SetView(second);
    ASSERT_EQ(ViewNumbers(views), (std::vector<int>{1, 1000, 1001}));

    // Removing view 1, which the base list was not copied from, leaves the base list reporting
    // view 1000.
    EXPECT_TRUE(views.RemoveView(1));
    EXPECT_EQ(ViewNumbers(views), (std::vector<int>{1000, 1001}));
    EXPECT_EQ(views.GetBaseColumns().GetViewNumber(), 1000);
    EXPECT_FALSE(views.RemoveView(1));
    EXPECT_TRUE(views.RemoveView(1000));
    EXPECT_TRUE(views.RemoveView(1001));
    // The only view removed: an empty base column list.
    EXPECT_EQ(views.GetCount(), 0);
    EXPECT_EQ(views.GetBaseColumns().GetCount(), 0);
    EXPECT_EQ(views.GetBaseColumns().GetViewNumber(), 0);
}

TEST(TipoVisteList, VisibleViewsByIndex) {
    TipoVisteList views;
    views.SetView(View(1, {1}));
    ColonnaList hidden = View(1000, {1});
    // A hidden view is skipped when indexes count only visible views.
    hidden.SetVisible(false);
    views.SetView(hidden);
    views.SetView(View(1001, {1}));
    EXPECT_EQ(views.CountVisibleViews(), 2);
    // Index 1 among visible views is 1001, among all views 1000; an index past the end or negative
    // gives 0, as ViewNumberAt does for 3.
    EXPECT_EQ(views.GetViewNumberAt(1, true), 1001);
    EXPECT_EQ(views.GetViewNumberAt(1, false), 1000);
    EXPECT_EQ(views.GetViewNumberAt(2, true), 0);
    EXPECT_EQ(views.GetViewNumberAt(-1, true), 0);
    EXPECT_EQ(views.ViewNumberAt(2), 1001);
    EXPECT_EQ(views.ViewNumberAt(3), 0);
}

TEST(TipoVisteList, ColumnChangesReachBaseListAndEveryView) {
    TipoVisteList views = TwoViews();

    // Column 7 goes right after column 1 in each list's own order: {3, 1, 7, 2} in the base list,
    // {1, 7, 2, 3} in view 1.
    views.InsertColumnAfterInAll(Column(7), 1);
    EXPECT_EQ(Numbers(views.GetBaseColumns()), (std::vector<int>{3, 1, 7, 2}));
    EXPECT_EQ(Numbers(*views.FindView(1)), (std::vector<int>{1, 7, 2, 3}));
    EXPECT_EQ(Numbers(*views.FindView(1000)), (std::vector<int>{3, 1, 7, 2}));

    ColonnaList added;
    added.InsertColumn(Column(4096), -1);
    added.InsertColumn(Column(3), -1);
    // Column 3 is already present, so only 4096 is appended: view 1 ends with it and the base list
    // grows from four columns to five.
    views.AppendColumnsToAll(added);
    EXPECT_EQ(Numbers(*views.FindView(1)), (std::vector<int>{1, 7, 2, 3, 4096}));
    EXPECT_EQ(views.GetBaseColumns().GetCount(), 5);

    ColumnRecord update = Column(2, 321);
    update.Visible = true;
    // With true, the width reaches every list but view 1000 keeps column 2 hidden while the base
    // list takes the visible flag; with false the visible flag is copied into the views too.
    views.UpdateColumnInAll(update, true);
    EXPECT_EQ(views.FindView(1000)->FindColumn(2)->Width, 321);
    EXPECT_FALSE(views.FindView(1000)->FindColumn(2)->Visible);
    EXPECT_TRUE(views.GetBaseColumns().FindColumn(2)->Visible);
    views.UpdateColumnInAll(update, false);
    EXPECT_TRUE(views.FindView(1000)->FindColumn(2)->Visible);

    // Both header lines end up on column 3 in the base list and in each view.
    views.SetColumnHeader2(3, W("second line"));
    views.SetColumnAttributeInAll(3, 1, W("first line"));
    for (const ColonnaList* list :
         {&views.GetBaseColumns(), static_cast<const ColonnaList*>(views.FindView(1)),
          static_cast<const ColonnaList*>(views.FindView(1000))}) {
        EXPECT_EQ(S(list->FindColumn(3)->Header2), "second line");
        EXPECT_EQ(S(list->FindColumn(3)->Header1), "first line");
    }

    // Only view 1 hides column 7; an unknown column 99 or view 5 returns false and changes
    // nothing.
    EXPECT_TRUE(views.SetColumnVisibleInView(1, 7, false));
    EXPECT_FALSE(views.FindView(1)->FindColumn(7)->Visible);
    EXPECT_TRUE(views.FindView(1000)->FindColumn(7)->Visible);
    EXPECT_FALSE(views.SetColumnVisibleInView(1, 99, false));
    EXPECT_FALSE(views.SetColumnVisibleInView(5, 7, false));

    // The column disappears from the base list and from both views.
    views.RemoveColumnFromAll(7);
    EXPECT_FALSE(views.GetBaseColumns().HasColumn(7));
    EXPECT_FALSE(views.FindView(1)->HasColumn(7));
    EXPECT_FALSE(views.FindView(1000)->HasColumn(7));
}

TEST(TipoVisteList, ApplyColumnEditsDeletesMergesAndAdds) {
    TipoVisteList views = TwoViews();
    views.FindView(1)->FindColumn(1)->Width = 444;

    ColonnaList edited;
    ColumnRecord deleted = Column(2);
    // A column marked for deletion is removed from every list.
    deleted.DeleteMark = true;
    edited.InsertColumn(deleted, -1);
    // The name comes back as "RenamedColumn", without its space, and the type and ID are taken
    // over, but width 5 is not: view 1 keeps 444 and view 1000 keeps 100.
    ColumnRecord renamed(W("Renamed column"), 1, FieldTypeInfo(FieldTypeInfo::kAmount), 5);
    renamed.SetId(W("RenamedXml"));
    edited.InsertColumn(renamed, -1);
    // Column 4100 is new to the table, so it is added hidden to every list.
    edited.InsertColumn(Column(4100), -1);
    views.ApplyColumnEdits(edited);

    for (const ColonnaList* list :
         {&views.GetBaseColumns(), static_cast<const ColonnaList*>(views.FindView(1)),
          static_cast<const ColonnaList*>(views.FindView(1000))}) {
        EXPECT_FALSE(list->HasColumn(2));
        const ColumnRecord* c = list->FindColumn(1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(S(c->Name), "RenamedColumn");
        EXPECT_EQ(S(c->ID), "RenamedXml");
        EXPECT_EQ(c->Type.Type, FieldTypeInfo::kAmount);
        // A new column arrives hidden everywhere.
        ASSERT_TRUE(list->HasColumn(4100));
        EXPECT_FALSE(list->FindColumn(4100)->Visible);
    }
    // Each list keeps its own layout.
    EXPECT_EQ(views.FindView(1)->FindColumn(1)->Width, 444);
    EXPECT_EQ(views.FindView(1000)->FindColumn(1)->Width, 100);
}

TEST(TipoVisteList, ApplyViewLayoutToViewsOfItsNumber) {
    TipoVisteList views = TwoViews();
    // Width, visibility and the added column 5 reach only view 1000; view 1 keeps width 100 and
    // gets no column 5.
    ColonnaList layout = View(1000, {1, 5});
    layout.FindColumn(1)->Width = 250;
    layout.FindColumn(1)->Visible = false;
    views.ApplyViewLayout(layout, true);
    EXPECT_EQ(views.FindView(1000)->FindColumn(1)->Width, 250);
    EXPECT_FALSE(views.FindView(1000)->FindColumn(1)->Visible);
    EXPECT_TRUE(views.FindView(1000)->HasColumn(5));
    EXPECT_EQ(views.FindView(1)->FindColumn(1)->Width, 100);
    EXPECT_FALSE(views.FindView(1)->HasColumn(5));
}

TEST(TipoVisteList, CopiesAreIndependent) {
    TipoVisteList views = TwoViews();
    views.SetCurrentView(1000);
    views.SetLinesPerRow(2);
    ContCampo bag;
    bag.SetText(3, W("kept"));
    views.SetReservedBag(bag);

    // Both the copy constructor and Assign carry views, current number, lines per row, base list
    // and reserved bag; view 9 in assigned is dropped.
    TipoVisteList copy(views);
    TipoVisteList assigned;
    assigned.SetView(View(9, {9}));
    assigned.Assign(views);
    for (const TipoVisteList* v : {&copy, &assigned}) {
        EXPECT_EQ(ViewNumbers(*v), (std::vector<int>{1, 1000}));
        EXPECT_EQ(v->GetCurrentViewNumber(), 1000);
        EXPECT_EQ(v->GetLinesPerRow(), 2);
        EXPECT_EQ(Numbers(v->GetBaseColumns()), (std::vector<int>{3, 1, 2}));
        EXPECT_TRUE(v->GetReservedBag().TextEquals(3, W("kept")));
    }
    // A column removed from the copy stays in the original's views and base list.
    copy.RemoveColumnFromAll(3);
    EXPECT_TRUE(views.FindView(1)->HasColumn(3));
    EXPECT_TRUE(views.GetBaseColumns().HasColumn(3));
    // Assigning a list to itself keeps both of its views.
    assigned.Assign(assigned);
    EXPECT_EQ(assigned.GetCount(), 2);
}
