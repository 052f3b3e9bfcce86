/*
 * Tests the undo history's bounded list of steps, its redo list, the moves between the two, chains
 * of steps, and then undo and redo run against a document's tables. The first group drives
 * StoriaUndo directly with steps that write their name into a shared set when destroyed, so a test
 * can see exactly which steps the history deleted and when. The second group uses
 * DocumentFixture's document, fake logic and recording view list. It records steps the way edits
 * do and checks cell text, modified flags, logic calls, view notes and the inverse each step
 * keeps. Steps are handed to the history as unique_ptr, so tests hold only raw pointers from
 * TopUndo or TopRedo, and only while the history still holds that step.
 */
#include "document/StoriaUndo.h"

#include "DocumentFixture.h"

#include "document/OperazioneUndo.h"
#include "document/TipoVisteList.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// A document-wide step that counts its own destruction, named by a number so
// tests can tell which steps the history kept.
class CountedStep : public OperazioneUndo {
public:
    // Built as a document-wide step with no unit, so it needs no table to execute; a null set
    // means its destruction is not tracked.
    CountedStep(int name, std::set<int>* destroyed)
        : OperazioneUndo(kViewsOrParams, static_cast<OrvDataUnit*>(nullptr)), destroyed_(destroyed) {
        SetName(name);
    }
    ~CountedStep() override {
        // Recording in the destructor lets a test observe deletions done inside the history, such
        // as the oldest step dropped on overflow.
        if (destroyed_) destroyed_->insert(GetName());
    }

private:
    std::set<int>* destroyed_;
};

// Returns the step as the base unique_ptr that Add takes; the default null set leaves the step
// untracked.
std::unique_ptr<OperazioneUndo> Step(int name, std::set<int>* destroyed = nullptr) {
    return std::make_unique<CountedStep>(name, destroyed);
}

// Records steps named 1..count.
void RecordSteps(StoriaUndo& history, int count) {
    // Names start at 1 so a step's name equals its recording order, which later tests compare
    // against TopUndo names.
    for (int i = 1; i <= count; ++i)
        history.Add(Step(i));
}

} // namespace

TEST(StoriaUndoTest, KeepsAtMostTheMaximumDroppingTheOldest) {
    struct Case {
        int maximum;
        int recorded;
        int kept;
    };
    // Each case records more steps than the maximum, so recorded minus kept of the oldest must be
    // deleted. For example, maximum 3 with 4 recorded deletes step 1 and keeps 2 to 4 with 4 on
    // top; maximum 1 with 5 recorded deletes 1 to 4.
    for (const Case& c : {Case{3, 4, 3}, Case{30, 31, 30}, Case{20, 21, 20}, Case{1, 5, 1}}) {
        SCOPED_TRACE(c.maximum);
        std::set<int> destroyed;
        {
            StoriaUndo history(c.maximum);
            for (int i = 1; i <= c.recorded; ++i)
                EXPECT_TRUE(history.Add(Step(i, &destroyed)));
            EXPECT_EQ(history.GetUndoCount(), c.kept);
            // The newest step stays on top whatever was dropped.
            EXPECT_EQ(history.TopUndo()->GetName(), c.recorded);
            // Exactly the oldest ones went.
            std::set<int> expected;
            for (int i = 1; i <= c.recorded - c.kept; ++i)
                expected.insert(i);
            EXPECT_EQ(destroyed, expected);
        }
        // Leaving the inner scope destroys the history, which deletes every kept step, so the set
        // now holds all recorded names.
        EXPECT_EQ(int(destroyed.size()), c.recorded); // the rest with the history
    }
}

TEST(StoriaUndoTest, StoredMaximumIsClampedAndDefaultIsTheSetting) {
    // The constructor clamps out-of-range values, 45 down to kMaxSteps and -3 up to 0, and a
    // maximum of 0 means undo is off. SetMaximum instead ignores such values, as the next test
    // shows.
    EXPECT_EQ(StoriaUndo(45).GetMaximum(), StoriaUndo::kMaxSteps);
    EXPECT_EQ(StoriaUndo(-3).GetMaximum(), 0);
    EXPECT_FALSE(StoriaUndo(-3).IsEnabled());
    // The program's default MaxUndo is 20.
    StoriaUndo history;
    // A default-constructed history takes 20 as its maximum, so 21 steps leave 20.
    EXPECT_EQ(history.GetMaximum(), 20);
    RecordSteps(history, 21);
    EXPECT_EQ(history.GetUndoCount(), 20);
}

TEST(StoriaUndoTest, AddRefusesNothingAndDeletesTheStepWithUndoOff) {
    StoriaUndo history(5);
    // A null step is refused with false and nothing is stored.
    EXPECT_FALSE(history.Add(nullptr));
    EXPECT_EQ(history.GetUndoCount(), 0);

    StoriaUndo off(0);
    std::set<int> destroyed;
    // With undo off, Add still takes ownership: it returns false and deletes the step at once, so
    // step 7 is already in the set.
    EXPECT_FALSE(off.Add(Step(7, &destroyed)));
    EXPECT_EQ(destroyed, std::set<int>{7});
    EXPECT_EQ(off.TopUndo(), nullptr);
}

TEST(StoriaUndoTest, SetMaximumIgnoresOutOfRangeTrimsAndZeroClearsBoth) {
    StoriaUndo history(10);
    RecordSteps(history, 6);
    // One step on the redo list too.
    history.TopUndo()->Execute();
    ASSERT_TRUE(history.MoveUndoneToRedo());
    ASSERT_EQ(history.GetRedoCount(), 1);

    // Both values are out of range and are ignored rather than clamped, so the maximum stays 10
    // and nothing is trimmed.
    history.SetMaximum(31);
    history.SetMaximum(-1);
    EXPECT_EQ(history.GetMaximum(), 10);
    EXPECT_EQ(history.GetUndoCount(), 5);

    // Shrinking below the undo count drops the oldest steps 1 to 3 and keeps 4 and 5. The redo
    // list is not trimmed.
    history.SetMaximum(2);
    EXPECT_EQ(history.GetMaximum(), 2);
    EXPECT_EQ(history.GetUndoCount(), 2);
    EXPECT_EQ(history.TopUndo()->GetName(), 5); // the newest are kept
    EXPECT_EQ(history.GetRedoCount(), 1);

    // A maximum of 0 turns undo off and empties both lists.
    history.SetMaximum(0);
    EXPECT_FALSE(history.IsEnabled());
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(history.GetRedoCount(), 0);
}

TEST(StoriaUndoTest, StepsMoveBetweenListsOnlyWithAnInverse) {
    std::set<int> destroyed;
    StoriaUndo history(5);
    history.Add(Step(1, &destroyed));
    history.Add(Step(2, &destroyed));

    // Not executed: no inverse, so it cannot be redone and is dropped.
    EXPECT_TRUE(history.MoveUndoneToRedo());
    // Moving a never-executed step still returns true, but with no inverse it cannot be redone, so
    // step 2 is deleted instead of going to the redo list.
    EXPECT_EQ(destroyed, std::set<int>{2});
    EXPECT_EQ(history.GetRedoCount(), 0);

    // Executed: the inverse was recorded and the step goes to the redo list.
    OperazioneUndo* step = history.TopUndo();
    // The first Execute records an inverse step that is flagged as an inverse.
    step->Execute();
    ASSERT_NE(step->GetInverse(), nullptr);
    EXPECT_TRUE(step->GetInverse()->IsInverse());
    EXPECT_TRUE(history.MoveUndoneToRedo());
    EXPECT_EQ(history.TopRedo(), step);
    EXPECT_EQ(history.GetUndoCount(), 0);
    // The undo list is now empty, so the move reports false.
    EXPECT_FALSE(history.MoveUndoneToRedo());

    // Back again, keeping its inverse (a second execution records no new one).
    OperazioneUndo* inverse = step->GetInverse();
    // Executing the inverse performs the redo. An inverse records no inverse of its own, which
    // keeps undo and redo from growing a new step each round.
    inverse->Execute();
    EXPECT_EQ(inverse->GetInverse(), nullptr); // an inverse never records its own
    EXPECT_TRUE(history.MoveRedoneToUndo());
    EXPECT_EQ(history.TopUndo(), step);
    // A second Execute reuses the inverse already held; the pointer comparison shows no new one
    // was made.
    step->Execute();
    EXPECT_EQ(step->GetInverse(), inverse);
    // The only redo step has gone back, so the redo list is empty.
    EXPECT_FALSE(history.MoveRedoneToUndo());
}

TEST(StoriaUndoTest, RedoKeepsOtherRedoStepsButRecordingEmptiesThem) {
    StoriaUndo history(5);
    RecordSteps(history, 3);
    for (int i = 0; i < 3; ++i) {
        history.TopUndo()->Execute();
        // Undoing 3, 2, 1 in turn stacks them on the redo list in that order, leaving 1 on top.
        history.MoveUndoneToRedo();
    }
    ASSERT_EQ(history.GetRedoCount(), 3);
    EXPECT_EQ(history.TopRedo()->GetName(), 1);

    // Only the top redo step moves back; steps 2 and 3 stay redoable.
    EXPECT_TRUE(history.MoveRedoneToUndo());
    EXPECT_EQ(history.GetRedoCount(), 2);
    EXPECT_EQ(history.TopUndo()->GetName(), 1);

    // Recording a new step empties the redo list, leaving steps 1 and 9 to undo.
    history.Add(Step(9));
    EXPECT_EQ(history.GetRedoCount(), 0);
    EXPECT_EQ(history.GetUndoCount(), 2);

    // With undo switched off a redone step is deleted instead of kept.
    history.TopUndo()->Execute();
    history.MoveUndoneToRedo();
    ASSERT_EQ(history.GetRedoCount(), 1);
    // SetMaximum(0) empties the redo list as well, so there is nothing left to move and the call
    // returns false.
    history.SetMaximum(0);
    EXPECT_FALSE(history.MoveRedoneToUndo());
}

TEST(StoriaUndoTest, ChainIsDestroyedWithItsFirstStep) {
    std::set<int> destroyed;
    {
        std::unique_ptr<OperazioneUndo> head = Step(1, &destroyed);
        // Chain appends at the end of the chain, so step 3 follows 2, not 1.
        head->Chain(Step(2, &destroyed));
        head->Chain(Step(3, &destroyed));
        ASSERT_NE(head->GetNext(), nullptr);
        EXPECT_EQ(head->GetNext()->GetName(), 2);
        EXPECT_EQ(head->GetNext()->GetNext()->GetName(), 3);
        StoriaUndo history(2);
        history.Add(std::move(head));
        history.Add(Step(4, &destroyed));
        // With a maximum of 2, adding 5 drops the oldest entry, which is the whole chain, so steps
        // 1, 2 and 3 are deleted together.
        history.Add(Step(5, &destroyed)); // drops the chain 1-2-3 as one step
        EXPECT_EQ(destroyed, (std::set<int>{1, 2, 3}));
    }
    // The history's destruction deletes the remaining steps 4 and 5.
    EXPECT_EQ(destroyed, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(StoriaUndoTest, LongChainIsDestroyedWithoutDeepRecursion) {
    std::unique_ptr<OperazioneUndo> head = Step(0);
    OperazioneUndo* last = head.get();
    for (int i = 1; i < 200000; ++i) {
        // Chaining onto the last step instead of the head avoids walking the chain on each append.
        last->Chain(Step(i));
        last = last->GetNext();
    }
    // Recursive destruction of the chain would overflow the stack here.
    head.reset();
    // The check is trivial; the test passes by reaching this line without a stack overflow.
    EXPECT_EQ(head, nullptr);
}

TEST(StoriaUndoTest, EditInProgressIsEmptiedByBeginEditAndClear) {
    StoriaUndo history(5);
    RowRecord row;
    row.SetCellText(10, u"x");
    // GetEditRows holds rows of an edit in progress, separate from the undo list; BeginEdit with
    // no unit empties them and resets the edit unit id to 0.
    history.GetEditRows().Append(row, true);
    history.BeginEdit(nullptr);
    EXPECT_EQ(history.GetEditRows().GetCount(), 0);
    EXPECT_EQ(history.GetEditUnitId(), 0);
    history.GetEditRows().Append(row, true);
    RecordSteps(history, 2);
    // Clear empties both the edit rows and the recorded steps.
    history.Clear();
    EXPECT_EQ(history.GetEditRows().GetCount(), 0);
    EXPECT_EQ(history.GetUndoCount(), 0);
}

// Undo and redo executed on a document's tables.

namespace {

class UndoTest : public DocumentFixture {
protected:
    // The history under test is the one owned by the fixture's document.
    StoriaUndo& History() { return document->GetUndoHistory(); }

    // What the grid records for a cell edit: the row as it was, tagged with
    // its index, and the table's modified flag before the edit.
    void EditCell(ODTabDati* table, OrvDataView* view, int row, int column, const char16_t* text) {
        // The row is snapshotted before the change so undo can put it back, and the flag is saved
        // so undo can restore the table's modified state.
        RowRecord old;
        ASSERT_TRUE(table->GetRows().GetRow(row, old));
        const bool wasModified = table->IsModified();
        CStringW value(text);
        ASSERT_TRUE(table->SetCellText(row, column, value));
        // With a view, the step is bound to that view, which lets undo place or move its cursor.
        // Without one, it is bound to the table itself.
        auto step = view ? std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, view)
                         : std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged,
                                                            static_cast<OrvDataUnit*>(table));
        // The name is checked by a later test to identify this step among steps recorded by the
        // logic.
        step->SetName(3337);
        step->AddSavedRow(old, row);
        step->SetUnitWasModified(wasModified);
        ASSERT_TRUE(History().Add(std::move(step)));
    }

    std::u16string Key(const ODTabDati* table, int row) const {
        const RowRecord* record = table->GetRows().RowAt(row);
        // Rows past the end give a readable mismatch instead of dereferencing a null record.
        return record ? Cell(table, row, kKeyColumn) : u"<none>";
    }
};

} // namespace

TEST_F(UndoTest, CellEditUndoRedoUndoKeepsOneInverse) {
    ODTabDati* table = MakeTable(10);
    FakeWindow window(document.get());
    FakeView* view = views.AddView(table, &window);
    view->cursor = Posizione(2, kTextColumn);
    ASSERT_FALSE(table->IsModified());

    EditCell(table, view, 2, kTextColumn, u"new");
    // The edit's own logic calls are cleared so that only the calls made by undo are checked.
    logic->Clear();
    ASSERT_TRUE(History().CanUndo(table));
    ASSERT_TRUE(History().Undo(table));
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"r2");
    // The table's flag comes from the value saved with the step, while the document stays marked
    // modified because undo itself changed it.
    EXPECT_FALSE(table->IsModified()); // as before the edit
    EXPECT_TRUE(document->IsModified());
    // The logic takes the edited row out and posts the restored one.
    EXPECT_EQ(logic->calls.front(), (FakeLogic::Call{"RowRemoving", kTableId, 2, -1, CStringW()}));
    EXPECT_EQ(logic->Count("RowInserted"), 1);
    EXPECT_EQ(logic->Count("RecalculateIfDirty"), 1); // the document's follow-up
    // The view is not the active one: its cursor is only placed.
    EXPECT_EQ(view->placed, std::vector<Posizione>{Posizione(2, kTextColumn)});
    EXPECT_TRUE(view->moved.empty());
    ASSERT_EQ(History().GetRedoCount(), 1);
    OperazioneUndo* step = History().TopRedo();
    OperazioneUndo* inverse = step->GetInverse();
    ASSERT_NE(inverse, nullptr);

    // Redo executes the kept inverse and returns the same step object to the undo list.
    ASSERT_TRUE(History().Redo(table));
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"new");
    EXPECT_TRUE(table->IsModified());
    ASSERT_EQ(History().TopUndo(), step);

    ASSERT_TRUE(History().Undo(table));
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"r2");
    // Undoing again reuses the inverse recorded by the first undo.
    EXPECT_EQ(step->GetInverse(), inverse); // no second inverse
    EXPECT_EQ(History().GetUndoCount(), 0);
}

TEST_F(UndoTest, CursorMovesVisiblyInTheActiveView) {
    ODTabDati* table = MakeTable(5);
    FakeWindow window(document.get());
    windows.windows.push_back(&window);
    document->SetActiveWindow(&window);
    FakeView* view = views.AddView(table, &window);
    window.current = view;
    // The cursor saved with the step is the view's cursor at recording time, here the amount
    // column, not the edited cell.
    view->cursor = Posizione(3, kAmountColumn);

    EditCell(table, view, 3, kTextColumn, u"x");
    // Moving the cursor away makes it visible that undo moves it back.
    view->cursor = Posizione(0, kTextColumn);
    ASSERT_TRUE(History().Undo(table));
    // The view belongs to the active window and is its current view, so the cursor is moved rather
    // than placed.
    EXPECT_EQ(view->moved, std::vector<Posizione>{Posizione(3, kAmountColumn)});
    EXPECT_TRUE(view->placed.empty());
}

TEST_F(UndoTest, UndoOfAKeyEditKeepsTheKeyIndexRight) {
    ODTabDati* table = MakeTable(5);
    // The key index is built before the edit so that both the edit and the undo have to keep it up
    // to date.
    ASSERT_TRUE(table->RebuildKeyIndex(true));
    EditCell(table, nullptr, 2, kKeyColumn, u"kx");
    int found = -1;
    ASSERT_TRUE(table->FindRowByKey(kKeyColumn, u"kx", found));
    EXPECT_EQ(found, 2);

    ASSERT_TRUE(History().Undo(table));
    EXPECT_FALSE(table->FindRowByKey(kKeyColumn, u"kx", found));
    ASSERT_TRUE(table->FindRowByKey(kKeyColumn, u"k2", found));
    EXPECT_EQ(found, 2);
}

TEST_F(UndoTest, DeletedRowsComeBackWithTheirKeysAndRedoDeletesThemAgain) {
    ODTabDati* table = MakeTable(10);
    std::vector<int> keys;
    for (int row = 5; row <= 7; ++row)
        keys.push_back(table->GetRows().RowAt(row)->GetRowKey());

    ASSERT_TRUE(document->DeleteRows(table, true, 5, 3));
    ASSERT_EQ(table->GetRowCount(), 7);
    // DeleteRows recorded its own step, identified here by its name.
    ASSERT_EQ(History().TopUndo()->GetName(), 3326);
    views.notes.clear();

    // Two rounds check that repeated undo and redo keep working with the same inverse.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        logic->Clear();
        ASSERT_TRUE(History().Undo(table));
        ASSERT_EQ(table->GetRowCount(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Key(table, i), Text("k", i).Characters());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(table->GetRows().RowAt(5 + i)->GetRowKey(), keys[size_t(i)]);
        // The logic hears of each restored row where it lands.
        EXPECT_EQ(logic->Count("RowInserted"), 3);
        EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 10, 0, 0}));
        OperazioneUndo* inverse = History().TopRedo()->GetInverse();
        ASSERT_NE(inverse, nullptr);
        EXPECT_EQ(inverse->GetKind(), OperazioneUndo::kRowsInserted);
        // The inverse starts at row 5, where the deleted rows were restored.
        EXPECT_EQ(inverse->GetFirstRow(), 5);
        EXPECT_EQ(inverse->GetCount(), 2);

        logic->Clear();
        ASSERT_TRUE(History().Redo(table));
        ASSERT_EQ(table->GetRowCount(), 7);
        EXPECT_EQ(Key(table, 4), u"k4");
        // After the redo, row 5 holds the row that followed the three deleted ones.
        EXPECT_EQ(Key(table, 5), u"k8");
        EXPECT_EQ(logic->Count("RowRemoving"), 3);
        EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 7, 5, 2}));
        EXPECT_EQ(History().TopUndo()->GetInverse(), inverse); // kept, not recorded again
    }
}

TEST_F(UndoTest, InsertedRowsAreRemovedAndRedoPutsThemBack) {
    ODTabDati* table = MakeTable(6);
    RigaList rows;
    for (int i = 0; i < 3; ++i) {
        RowRecord row;
        row.SetCellText(kTextColumn, Text("new", i));
        rows.Append(row, true);
    }
    // Three rows are inserted before index 4, giving 9 rows.
    ASSERT_TRUE(document->InsertRows(table, 3337, true, &rows, 4));
    ASSERT_EQ(table->GetRowCount(), 9);
    logic->Clear();

    ASSERT_TRUE(History().Undo(table));
    ASSERT_EQ(table->GetRowCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Key(table, i), Text("k", i).Characters());
    // Each row is announced at its own index before the three go at once.
    EXPECT_EQ(logic->Calls("RowRemoving"),
              (std::vector<FakeLogic::Call>{{"RowRemoving", kTableId, 4, -1, CStringW()},
                                            {"RowRemoving", kTableId, 5, -1, CStringW()},
                                            {"RowRemoving", kTableId, 6, -1, CStringW()}}));
    // Undo removes the three rows at 4 to 6 and the original rows come back in order.
    EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 7, 4, 2}));

    ASSERT_TRUE(History().Redo(table));
    ASSERT_EQ(table->GetRowCount(), 9);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Cell(table, 4 + i, kTextColumn), Text("new", i).Characters());
    // Redo puts the rows back at 4 to 6, so the original row 4 is shifted to 7.
    EXPECT_EQ(Key(table, 7), u"k4");
}

TEST_F(UndoTest, WholeListStepsRestoreTheListAndTellTheLogicOnlyForReorder) {
    struct Case {
        int kind;
        int logicCalls;
    };
    for (const Case& c :
         {Case{OperazioneUndo::kRowListReplaced, 0}, Case{OperazioneUndo::kRowsReordered, 4 + 3}}) {
        SCOPED_TRACE(c.kind);
        // A different table number for each case keeps the two cases' tables from clashing.
        ODTabDati* table = MakeTable(3, 200 + c.kind);
        auto step = std::make_unique<OperazioneUndo>(c.kind, static_cast<OrvDataUnit*>(table));
        // The whole row list is snapshotted before the change so undo can restore it in one go.
        step->GetSavedRows().Assign(table->GetRows());
        History().Add(std::move(step));
        // The change: the list reversed plus one row.
        RigaList changed;
        for (int i = 2; i >= 0; --i)
            changed.Append(*table->GetRows().RowAt(i), false);
        changed.Append(RowRecord(), true);
        table->ReplaceAllRows(changed);
        logic->Clear();

        ASSERT_TRUE(History().Undo(table));
        ASSERT_EQ(table->GetRowCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Key(table, i), Text("k", i).Characters());
        EXPECT_EQ(logic->Count("RowRemoving") + logic->Count("RowInserted"), c.logicCalls);

        ASSERT_TRUE(History().Redo(table));
        ASSERT_EQ(table->GetRowCount(), 4);
        // Redo brings back the changed list: reversed, so k2 comes first, with four rows.
        EXPECT_EQ(Key(table, 0), u"k2");
    }
}

TEST_F(UndoTest, ViewsAreRestoredAndTheInverseKeepsTheChangedOnes) {
    ODTabDati* table = MakeTable(2);
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, static_cast<OrvDataUnit*>(table));
    // The table's views are snapshotted before view 1000, a copy of view 1, is added.
    step->SetSavedViews(table->GetViews());
    History().Add(std::move(step));
    ColonnaList extra;
    table->GetViews().GetView(extra, 1);
    extra.SetViewNumber(1000);
    table->GetViews().SetView(extra);
    ASSERT_NE(table->GetViews().FindView(1000), nullptr);

    ASSERT_TRUE(History().Undo(table));
    // Undo restores the snapshot, so the added view is gone, and redo brings it back from the
    // inverse.
    EXPECT_EQ(table->GetViews().FindView(1000), nullptr);
    EXPECT_EQ(views.NotesOf(kTableId).front(), (RecordingViewList::Note{kTableId, 9, 0, 0}));
    ASSERT_TRUE(History().Redo(table));
    EXPECT_NE(table->GetViews().FindView(1000), nullptr);
}

TEST_F(UndoTest, ChainUndoesAsOneAcrossTables) {
    ODTabDati* first = MakeTable(4, 100);
    ODTabDati* second = MakeTable(4, 101);
    ODTabDati* other = MakeTable(4, 102);

    RowRecord oldFirst;
    RowRecord oldSecond;
    first->GetRows().GetRow(1, oldFirst);
    second->GetRows().GetRow(3, oldSecond);
    CStringW a(u"a");
    CStringW b(u"b");
    first->SetCellText(1, kTextColumn, a);
    second->SetCellText(3, kTextColumn, b);
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, static_cast<OrvDataUnit*>(first));
    step->AddSavedRow(oldFirst, 1);
    auto chained =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, static_cast<OrvDataUnit*>(second));
    chained->AddSavedRow(oldSecond, 3);
    step->Chain(std::move(chained));
    History().Add(std::move(step));

    // A chain is offered for undo from any table it touches, but not for an untouched table or for
    // a null table.
    EXPECT_TRUE(History().CanUndo(first));
    EXPECT_TRUE(History().CanUndo(second));
    EXPECT_FALSE(History().CanUndo(other));
    EXPECT_FALSE(History().CanUndo(nullptr));
    EXPECT_FALSE(History().Undo(other));

    // One undo through either table reverts both tables and removes the single history entry.
    ASSERT_TRUE(History().Undo(second));
    EXPECT_EQ(Cell(first, 1, kTextColumn), u"r1");
    EXPECT_EQ(Cell(second, 3, kTextColumn), u"r3");
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_TRUE(History().CanRedo(first));
    ASSERT_TRUE(History().Redo(first));
    EXPECT_EQ(Cell(first, 1, kTextColumn), u"a");
    EXPECT_EQ(Cell(second, 3, kTextColumn), u"b");
}

TEST_F(UndoTest, DocumentWideStepIsOfferedForEveryTableOfTheDocument) {
    ODTabDati* table = MakeTable(2);
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, static_cast<OrvDataUnit*>(nullptr));
    step->SetDocument(document.get());
    History().Add(std::move(step));
    EXPECT_TRUE(History().CanUndo(table));
    EXPECT_TRUE(History().CanUndo(document->GetParameterTable()));
}

TEST_F(UndoTest, StepOfARemovedTableIsSkippedAndItsNamesakeNeverTouched) {
    ODTabDati* kept = MakeTable(4, 100);
    ODTabDati* removed = MakeTable(4, 1000);
    FakeWindow window(document.get());
    FakeView* view = views.AddView(removed, &window);
    view->cursor = Posizione(1, kTextColumn);

    RowRecord oldKept;
    RowRecord oldRemoved;
    kept->GetRows().GetRow(0, oldKept);
    removed->GetRows().GetRow(1, oldRemoved);
    // The head is bound to a view of the table about to be removed and is chained to a step for
    // the table that stays.
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, view);
    step->AddSavedRow(oldRemoved, 1);
    auto chained =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, static_cast<OrvDataUnit*>(kept));
    chained->AddSavedRow(oldKept, 0);
    step->Chain(std::move(chained));
    CStringW changed(u"changed");
    kept->SetCellText(0, kTextColumn, changed);
    removed->SetCellText(1, kTextColumn, changed);
    History().Add(std::move(step));
    // A second step concerns only the removed table, with an empty range.
    History().Add(std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsDeleted,
                                                   static_cast<OrvDataUnit*>(removed), 0, 0));

    // The table goes (its view with it) and another table takes its number.
    ASSERT_TRUE(document->DeleteUnit(1000));
    ASSERT_EQ(views.CountViews(), 0);
    ODTabDati* namesake = MakeTable(4, 1000);
    CStringW own(u"own");
    namesake->SetCellText(1, kTextColumn, own);
    // The new table with the same number is not offered this history, so steps follow the table
    // object, not its number.
    EXPECT_FALSE(History().CanUndo(namesake));

    // A step only about the gone table does nothing and cannot be redone.
    OperazioneUndo* orphan = History().TopUndo();
    // Executing a step whose table is gone succeeds without doing anything and records no inverse,
    // so MoveUndoneToRedo deletes it.
    EXPECT_TRUE(orphan->Execute());
    EXPECT_EQ(orphan->GetInverse(), nullptr);
    EXPECT_TRUE(History().MoveUndoneToRedo());
    EXPECT_EQ(History().GetRedoCount(), 0);
    EXPECT_EQ(namesake->GetRowCount(), 4);

    // The chain still restores the table that is there.
    ASSERT_TRUE(History().CanUndo(kept));
    // The chain skips the step for the removed table and still restores the kept one; the
    // namesake's cell is never touched.
    ASSERT_TRUE(History().Undo(kept));
    EXPECT_EQ(Cell(kept, 0, kTextColumn), u"r0");
    EXPECT_EQ(Cell(namesake, 1, kTextColumn), u"own");
    ASSERT_TRUE(History().Redo(kept));
    EXPECT_EQ(Cell(kept, 0, kTextColumn), u"changed");
    EXPECT_EQ(Cell(namesake, 1, kTextColumn), u"own");
}

TEST_F(UndoTest, StepOfAClosedViewStillRestoresItsTable) {
    ODTabDati* table = MakeTable(4);
    FakeWindow window(document.get());
    FakeView* view = views.AddView(table, &window);
    view->cursor = Posizione(2, kTextColumn);
    EditCell(table, view, 2, kTextColumn, u"x");
    // The view the step is bound to is deleted before undo, yet the step still reaches its table.
    views.DeleteViewsOfUnit(table);

    ASSERT_TRUE(History().Undo(table));
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"r2");
    ASSERT_TRUE(History().Redo(table));
    EXPECT_EQ(Cell(table, 2, kTextColumn), u"x");
}

TEST_F(UndoTest, RowsChangedBeyondTheTableAreSkipped) {
    ODTabDati* table = MakeTable(3);
    RowRecord row;
    row.SetCellText(kTextColumn, u"ghost");
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, static_cast<OrvDataUnit*>(table));
    step->AddSavedRow(row, 7);
    // Rows 7 and -1 lie outside the three-row table, so undo skips them: it still succeeds but
    // changes no rows and calls no logic.
    step->AddSavedRow(row, -1);
    History().Add(std::move(step));
    ASSERT_TRUE(History().Undo(table));
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(logic->Count("RowRemoving"), 0);
    EXPECT_EQ(logic->Count("RowInserted"), 0);
}

TEST_F(UndoTest, StepsRecordedByTheLogicDuringUndoNeverReachTheRunningStep) {
    // A logic that records a step of its own whenever a row is posted again.
    class RecordingLogic : public FakeLogic {
    public:
        using FakeLogic::FakeLogic;
        // Posting a row again happens during undo and redo, so this records a new step while
        // another step is running.
        bool RowInserted(int tableId, int row) override {
            auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams,
                                                         static_cast<OrvDataUnit*>(nullptr));
            step->SetDocument(GetDocument());
            GetDocument()->GetUndoHistory().Add(std::move(step));
            return FakeLogic::RowInserted(tableId, row);
        }
    };
    document->SetAction(std::make_unique<RecordingLogic>(document.get()));
    // The fixture's logic pointer is cleared because the document's action is now the recording
    // logic.
    logic = nullptr;
    // With a maximum of 1, each step the logic records would drop whatever else is on the undo
    // list.
    History().SetMaximum(1); // each step the logic records drops the oldest
    ODTabDati* table = MakeTable(3);
    EditCell(table, nullptr, 1, kTextColumn, u"x");

    ASSERT_TRUE(History().Undo(table));
    EXPECT_EQ(Cell(table, 1, kTextColumn), u"r1");
    // The undo list holds only the logic's step, and the running step still reaches the redo list
    // intact.
    EXPECT_EQ(History().GetUndoCount(), 1);
    ASSERT_EQ(History().GetRedoCount(), 1);
    EXPECT_EQ(History().TopRedo()->GetName(), 3337);
    ASSERT_TRUE(History().Redo(table));
    EXPECT_EQ(Cell(table, 1, kTextColumn), u"x");
    // After redo, the edit step is back on top, above any step the logic recorded while it ran.
    EXPECT_EQ(History().TopUndo()->GetName(), 3337);
}
