// The table-wide commands of the grid: sort, extraction into the Selections
// table, set up fields, the View Manager, the column title's display dialog
// and the page set-up, each answered by a scripted prompt service.
#include "GridCommandFixture.h"

#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "document/DlgDefTabStampaModel.h"
#include "document/DocumentHost.h"
#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "grid/DlgListaCampiModel.h"
#include "grid/DlgListaVisteModel.h"
#include "services/MessageWindow.h"

namespace {

// Copies the text into a std::u16string so the checks below compare contents and print readable
// values when they fail.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// Another view of a table: keeps the notifications it is sent.
class NotedView : public OrvDataView {
public:
    using OrvDataView::OrvDataView;
    // Records the kind and the first argument of each notification and ignores the third; the page
    // set-up test searches these pairs.
    void Notify(int kind, int a, int) override { notes.push_back({kind, a}); }
    // Reports no position; this view exists only to collect notifications.
    void GetPosition(DataUnitPosition&) const override {}
    std::vector<std::pair<int, int>> notes;
};

// A ledger with a second view, "Short" (1000), beside the base view 1.
ColonnaList ShortView() {
    // Starts from a copy of the ledger's base view, so view 1000 has the same columns and print
    // set-up as view 1 until a test changes one of them.
    ColonnaList view = GridDocument::LedgerView();
    view.SetViewNumber(1000);
    view.SetViewName(CStringW(u"Short"), false);
    return view;
}

} // namespace

class TableCommandsTest : public GridCommandFixture {
protected:
    // The ledger with these texts in column 1010 and amounts in 1020.
    ODTView* ShowColumn(int column, std::initializer_list<const char16_t*> values) {
        // Makes one ledger row per value and writes the values in the order given, row 0 first.
        ODTabDati* table = grid.MakeLedger(int(values.size()));
        int row = 0;
        for (const char16_t* value : values)
            table->GetRows().RowAt(row++)->SetCellText(column, CStringW(value));
        return ShowTable(table);
    }
    // Contains-text extraction of `text` from the cursor at row.
    void ScriptContains(const char16_t* text) {
        // The text pointer is captured by value. Each caller passes a string literal, so the
        // pointer stays valid until the scripted extraction dialog runs. Returning true answers
        // the dialog with OK.
        prompts.ScriptExtraction([text](ExtractionCondition& condition) {
            condition.SetColumn(kText);
            condition.SetCondition(ExtractionCondition::kContains);
            condition.SetComparisonText(CStringW(text));
            return true;
        });
    }
    // Returns null until an extraction has made the derived table. The cancel tests rely on that
    // null to show that nothing was created.
    ODTabDati* Selections() { return grid.document->GetTable(OrvDataUnit::kDerivedTableId); }
};

// Sort

TEST_F(TableCommandsTest, SortingTheSelectedRowsDescendingIsOneUndoStep) {
    // Column 1 holds the amounts. The selection covers rows 1 and 2 (10.00 and 20.00), so a
    // descending sort of just those rows gives 30, 20, 10, 5 and leaves rows 0 and 3 in place.
    ODTView* view = ShowColumn(kAmount, {u"30.00", u"10.00", u"20.00", u"5.00"});
    ODTabDati* table = view->GetTable();
    view->GoToCell(1, 1);
    view->GetSelection().Set(Posizione(1, 1), false, false);
    view->GetSelection().SetEnd(Posizione(2, 1));
    StruCampiChiaviSort asked;
    // Keeps the request the view offered before flipping the first key to descending, so the
    // checks below can see what the view filled in from the cursor and the selection.
    prompts.ScriptSortRequest([&](StruCampiChiaviSort& request) {
        asked = request;
        request.ascending[0] = false;
        return true;
    });
    ASSERT_TRUE(Query(view, ODTView::kCmdSortRows).enabled);
    ASSERT_TRUE(Run(view, ODTView::kCmdSortRows));
    EXPECT_EQ(asked.key[0], kAmount);
    EXPECT_TRUE(asked.selectedRowsOnly);
    EXPECT_EQ(asked.firstRow, 1);
    EXPECT_EQ(asked.lastRow, 2);
    // Only the two selected rows traded places.
    EXPECT_EQ(Column(table, kAmount), (std::vector<std::u16string>{u"30.00", u"20.00", u"10.00", u"5.00"}));
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetName(), ODTView::kTextSortRows);
    // One undo puts the original order back, which shows the whole sort was recorded as a single
    // step.
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Column(table, kAmount), (std::vector<std::u16string>{u"30.00", u"10.00", u"20.00", u"5.00"}));
}

TEST_F(TableCommandsTest, CancelledProtectedAndFixedOrderTablesAreNotSorted) {
    ODTView* view = ShowColumn(kAmount, {u"2.00", u"1.00"});
    ODTabDati* table = view->GetTable();
    view->GoToCell(0, 1);
    // Cancel: no script.
    EXPECT_FALSE(view->SortRows());
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kSortKeys), 1);

    prompts.ScriptSortRequest([](StruCampiChiaviSort&) { return true; });
    // A table that refuses sorting disables the command, and a direct SortRows call fails without
    // prompting again, so the count at the end is still 1.
    table->SetSortRefused(true);
    EXPECT_FALSE(Query(view, ODTView::kCmdSortRows).enabled);
    EXPECT_FALSE(view->SortRows());

    table->SetSortRefused(false);
    // A protected table is refused the same way and reports the protected-table text.
    table->SetProtectedTable(true);
    EXPECT_FALSE(Query(view, ODTView::kCmdSortRows).enabled);
    EXPECT_FALSE(view->SortRows());
    EXPECT_EQ(ReportedIds().back(), ODTView::kTextProtectedTable);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kSortKeys), 1);
    EXPECT_EQ(Column(table, kAmount), (std::vector<std::u16string>{u"2.00", u"1.00"}));
    EXPECT_EQ(History().GetUndoCount(), 0);
}

TEST_F(TableCommandsTest, ASortKeyNamingAVanishedColumnIsNoKey) {
    ODTView* view = ShowColumn(kAmount, {u"2.00", u"1.00"});
    prompts.ScriptSortRequest([](StruCampiChiaviSort& request) {
        // 7777 matches no column and -1 matches none either. No usable key is left, so the sort
        // reports success while the rows keep their order.
        request.key[0] = 7777;
        request.key[1] = -1;
        return true;
    });
    EXPECT_TRUE(view->SortRows());
    EXPECT_EQ(Column(view->GetTable(), kAmount), (std::vector<std::u16string>{u"2.00", u"1.00"}));
}

// Extraction

TEST_F(TableCommandsTest, ContainsTextFillsTheSelectionsAndOpensOnTheRowItCameFrom) {
    // Maps the source row of the cursor to the row the Selections window must open on.
    struct Case {
        int cursorRow;
        int openedRow;
    };
    // Cursor on row 2 (pineapple) opens on Selections row 1, where that row landed. Cursor on row
    // 1 (pear, not extracted) opens on row 0.
    for (const Case c : {Case{2, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.cursorRow);
        ODTView* view = ShowColumn(kText, {u"apple", u"pear", u"pineapple"});
        view->GoToCell(c.cursorRow, 0);
        ScriptContains(u"apple");
        // Cleared so that the size check below sees only the window opened by this pass.
        window.opened.clear();
        ASSERT_TRUE(Run(view, ODTView::kCmdExtractRows));
        ODTabDati* selections = Selections();
        ASSERT_NE(selections, nullptr);
        EXPECT_EQ(Column(selections, kText), (std::vector<std::u16string>{u"apple", u"pineapple"}));
        // Each extracted row remembers its source row: apple came from row 0 and pineapple from
        // row 2.
        EXPECT_EQ(selections->GetRows().RowAt(0)->GetSourceRow(), 0);
        EXPECT_EQ(selections->GetRows().RowAt(1)->GetSourceRow(), 2);
        // Extracted rows come out protected.
        EXPECT_TRUE(selections->HasProtectedRowInRange(0, 0));
        EXPECT_TRUE(selections->HasProtectedRowInRange(1, 1));
        ASSERT_EQ(window.opened.size(), 1u);
        EXPECT_EQ(window.opened[0].unitId, OrvDataUnit::kDerivedTableId);
        EXPECT_EQ(window.opened[0].row, c.openedRow);
    }
    // The menu command asked each time although the cell had a text.
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kExtraction), 2);
}

TEST_F(TableCommandsTest, APlainDoubleClickOnACellExtractsItsValueWithoutADialog) {
    // The double-click below runs with an OrvAction set on the document.
    grid.document->SetAction(std::make_unique<OrvAction>(grid.document.get(), nullptr));
    ODTView* view = ShowColumn(kText, {u"pear", u"apple", u"pear"});
    PixelRect cell;
    // The click lands at the centre of the text cell in row 2, which holds pear.
    ASSERT_TRUE(view->CellRect(Posizione(2, 0), cell));
    view->EvLButtonDblClk(0, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ASSERT_NE(Selections(), nullptr);
    // The clicked value pear matches rows 0 and 2, and no dialog is needed because the cell
    // already gives the value.
    EXPECT_EQ(Column(Selections(), kText), (std::vector<std::u16string>{u"pear", u"pear"}));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kExtraction), 0);
    ASSERT_FALSE(window.opened.empty());
    // Source row 2 is the second extracted row, so the window opens on Selections row 1.
    EXPECT_EQ(window.opened.back().row, 1);
}

TEST_F(TableCommandsTest, AnEmptyCellAsksAndTheDialogsCancelChangesNothing) {
    ODTView* view = ShowColumn(kText, {u"", u"pear"});
    // An empty value makes ExtractByValue fall back to the dialog. With no script the dialog is
    // cancelled, so no Selections table is made and no window opens.
    view->ExtractByValue(kText, CStringW(), 0);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kExtraction), 1);
    EXPECT_EQ(Selections(), nullptr);
    EXPECT_TRUE(window.opened.empty());
}

TEST_F(TableCommandsTest, AmountsCompareAsNumbersAndTextsAsTexts) {
    struct Case {
        int column;
        std::initializer_list<const char16_t*> values;
        int condition;
        const char16_t* compared;
        std::vector<std::u16string> kept;
    };
    // Amounts greater than 10 keep 100.00 and 25.00 because they are compared as numbers. Compared
    // as text, "9" is greater than "3" while "100" and "25" are not, since the first characters
    // decide.
    const Case cases[] = {
        {kAmount,
         {u"9.00", u"100.00", u"25.00"},
         ExtractionCondition::kGreater,
         u"10",
         {u"100.00", u"25.00"}},
        {kAmount, {u"9.00", u"", u"-1.00"}, ExtractionCondition::kLessOrEqual, u"abc", {u"", u"-1.00"}},
        {kText, {u"9", u"100", u"25"}, ExtractionCondition::kGreater, u"3", {u"9"}},
    };
    for (const Case& c : cases) {
        ODTView* view = ShowColumn(c.column, c.values);
        // The lambda takes c by reference. That is safe because the script runs inside this
        // iteration, while c still exists.
        prompts.ScriptExtraction([&](ExtractionCondition& condition) {
            condition.SetColumn(c.column);
            condition.SetCondition(c.condition);
            condition.SetComparisonText(CStringW(c.compared));
            return true;
        });
        ASSERT_TRUE(view->ExtractRows(c.column, CStringW(), -1, true));
        // Each case replaces the Selections table, so only this case's rows are compared.
        EXPECT_EQ(Column(Selections(), c.column), c.kept);
    }
}

TEST_F(TableCommandsTest, TheSelectionsTableFiltersItselfAndAnEmptyResultOpensAtRowZero) {
    ODTView* source = ShowColumn(kText, {u"apple", u"pear", u"pineapple"});
    ScriptContains(u"apple");
    // The first extraction leaves apple and pineapple in Selections. The second extraction runs on
    // that table itself.
    ASSERT_TRUE(source->ExtractRows(0, CStringW(), -1, true));
    ODTView* selections = ShowTable(Selections());
    selections->GoToCell(1, 0);
    bool toldSelections = false;
    // This script sets no column and relies on the one already in the condition. The flag proves
    // the dialog was shown even though the command ran on the Selections view.
    prompts.ScriptExtraction([&](ExtractionCondition& condition) {
        toldSelections = true;
        condition.SetCondition(ExtractionCondition::kEqual);
        condition.SetComparisonText(CStringW(u"pineapple"));
        return true;
    });
    window.opened.clear();
    ASSERT_TRUE(Run(selections, ODTView::kCmdExtractRows));
    EXPECT_TRUE(toldSelections);
    // The Selections table replaces its own rows with the filtered result, keeping only pineapple.
    EXPECT_EQ(Column(Selections(), kText), (std::vector<std::u16string>{u"pineapple"}));
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].row, 0);

    // A condition that matches nothing empties the table. The window still opens, at row 0, column
    // 0.
    ScriptContains(u"plum");
    ASSERT_TRUE(Run(selections, ODTView::kCmdExtractRows));
    EXPECT_EQ(Selections()->GetRowCount(), 0);
    EXPECT_EQ(window.opened.back().row, 0);
    EXPECT_EQ(window.opened.back().column, 0);
}

// Set up fields

TEST_F(TableCommandsTest, DeletingAFieldIsAStepWhoseUndoRestoresItsValues) {
    ODTView* view = ShowColumn(kAmount, {u"1.00", u"2.00"});
    ODTabDati* table = view->GetTable();
    view->GoToCell(0, 1);
    int firstLine = -1;
    // The index the field list receives is the cursor's column, 1 here, so the list opens on the
    // amount field.
    prompts.ScriptFieldList([&](ColonnaList& fields, int index) {
        firstLine = index;
        ColumnRecord* amount = fields.FindColumn(kAmount);
        // Marking the field deleted, not just hiding it, removes the column and its cell values
        // from the table.
        amount->DeleteMark = true;
        amount->Visible = false;
        return true;
    });
    ASSERT_TRUE(Run(view, ODTView::kCmdSetupFields));
    EXPECT_EQ(firstLine, 1);
    EXPECT_FALSE(table->GetBaseColumns().HasColumn(kAmount));
    EXPECT_EQ(S(Cell(table, 0, kAmount)), u"");
    ASSERT_EQ(History().GetUndoCount(), 1);
    // Deleting a column changes the rows, so the step saves the whole row list. Its undo restores
    // the column and both amounts.
    EXPECT_EQ(History().TopUndo()->GetKind(), OperazioneUndo::kRowListReplaced);
    EXPECT_EQ(History().TopUndo()->GetName(), ODTView::kTextEditView);
    Run(view, ODTView::kCmdUndo);
    EXPECT_TRUE(table->GetBaseColumns().HasColumn(kAmount));
    EXPECT_EQ(Column(table, kAmount), (std::vector<std::u16string>{u"1.00", u"2.00"}));
}

TEST_F(TableCommandsTest, SetUpFieldsEditsTheStoredViewSoAHiddenFieldCanBeShownAgain) {
    ODTabDati* table = grid.MakeLedger(2);
    ColonnaList stored = GridDocument::LedgerView();
    // The stored view hides the amount, so the grid shows two of the ledger's three columns.
    stored.SetColumnVisible(kAmount, false);
    table->GetViews().SetView(stored);
    // A table that follows this one's structure.
    ODTabDati* follower = grid.MakeLedger(1, -1, 200);
    // Ties this second ledger to the first table's unit id. The rename below must reach it.
    follower->SetReservedNumber(table->GetUnitId());
    ODTView* view = ShowTable(table);
    EXPECT_EQ(view->ColumnCount(), 2);
    bool listed = false;
    prompts.ScriptFieldList([&](ColonnaList& fields, int) {
        ColumnRecord* amount = fields.FindColumn(kAmount);
        listed = amount != nullptr;
        // Returning false cancels the dialog. The ASSERT on listed then reports that the hidden
        // field was missing from the list.
        if (!amount) return false;
        amount->Visible = true;
        amount->SetName(CStringW(u"Sum"), true);
        return true;
    });
    ASSERT_TRUE(view->SetUpFields());
    ASSERT_TRUE(listed);
    // Only view definitions changed, so the step is of the views-or-params kind and not a row-list
    // replacement.
    EXPECT_EQ(History().TopUndo()->GetKind(), OperazioneUndo::kViewsOrParams);
    EXPECT_EQ(view->ColumnCount(), 3);
    // The rename reached the follower's base columns too.
    EXPECT_EQ(S(follower->GetBaseColumns().FindColumn(kAmount)->Name), u"Sum");
}

// Views

TEST_F(TableCommandsTest, TheViewManagersOkIsOneStepAndTheGridShowsTheNewCurrentView) {
    ODTabDati* table = grid.MakeLedger(2);
    ColonnaList second = GridDocument::LedgerView();
    second.SetViewNumber(1000);
    second.SetViewName(CStringW(u"Short"), false);
    // View 1000 hides the amount column, so switching to it shows two columns.
    second.SetColumnVisible(kAmount, false);
    table->GetViews().SetView(second);
    ODTView* view = ShowTable(table);
    ASSERT_EQ(view->GetCurrentViewNumber(), 1);
    prompts.ScriptViews([](TipoVisteList& views) {
        views.FindView(1)->SetViewName(CStringW(u"Main"), false);
        // The script's answer is the result of SetCurrentView. OK therefore also depends on view
        // 1000 existing.
        return views.SetCurrentView(1000);
    });
    ASSERT_TRUE(Run(view, ODTView::kCmdSelectView));
    EXPECT_EQ(view->GetCurrentViewNumber(), 1000);
    EXPECT_EQ(view->ColumnCount(), 2);
    // The rename of view 1 and the switch to view 1000 are recorded as one step.
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetName(), ODTView::kTextEditView);
    Run(view, ODTView::kCmdUndo);
    CStringW name;
    table->GetViews().GetViewName(1, name);
    // Undo brings back the earlier name of view 1.
    EXPECT_EQ(S(name), u"Base");
}

TEST_F(TableCommandsTest, ATitleDoubleClickEditsTheColumnAndMovesTheCursorEitherWay) {
    ODTView* view = Show(3);
    view->GoToCell(2, 0);
    const PixelRect titles = view->ColumnTitles();
    const PixelRect band = view->ColumnBand(1);
    // A point kResizeZone left of the middle of column 1's title band. The y value is mid-height
    // in the title strip.
    const int x = (band.left + band.right) / 2 - ODTView::kResizeZone;
    const int y = (titles.top + titles.bottom) / 2;

    // No script, so the display dialog is cancelled. No step is recorded, but the cursor still
    // moves to column 1 on the first visible row.
    view->EvLButtonDblClk(0, x, y);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kColumnDisplay), 1);
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_EQ(view->GetCursor().row, view->FirstVisibleRow());
    EXPECT_EQ(view->GetCursor().column, 1);

    prompts.ScriptColumnDisplay([](ColumnRecord& column) {
        column.Header1 = CStringW(u"Sum");
        return true;
    });
    view->GoToCell(2, 0);
    // The cursor is put back on row 2 first, so the move to row 0 below is caused by this
    // double-click.
    view->EvLButtonDblClk(0, x, y);
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetName(), ODTView::kTextEditView);
    // Column 1 of the ledger is the amount column, so its first header now reads Sum.
    EXPECT_EQ(S(view->GetTable()->GetBaseColumns().FindColumn(kAmount)->Header1), u"Sum");
    EXPECT_EQ(view->GetCursor().column, 1);
    EXPECT_EQ(view->GetCursor().row, 0);
}

TEST_F(TableCommandsTest, EmptyTablesAndTablesWithoutViewsAreHandled) {
    ODTView* empty = Show(0);
    prompts.ScriptSortRequest([](StruCampiChiaviSort&) { return true; });
    // Sorting a table with no rows still reports success.
    EXPECT_TRUE(empty->SortRows());
    ScriptContains(u"apple");
    // Extracting from an empty table makes an empty Selections table and opens it at row 0.
    EXPECT_TRUE(Run(empty, ODTView::kCmdExtractRows));
    ASSERT_NE(Selections(), nullptr);
    EXPECT_EQ(Selections()->GetRowCount(), 0);
    EXPECT_EQ(window.opened.back().row, 0);

    // A table with unit id 300 and no columns or views.
    auto bare = std::make_unique<ODTabDati>(grid.document.get(), 300);
    bare->SetShown(true);
    // The raw pointer is taken before ownership moves to the document through AddUnit.
    ODTabDati* table = bare.get();
    grid.document->AddUnit(std::move(bare));
    ODTView* view = ShowTable(table);
    int lines = -1;
    prompts.ScriptFieldList([&](ColonnaList& fields, int) {
        lines = fields.GetCount();
        return true;
    });
    EXPECT_TRUE(view->SetUpFields());
    // The field list of a table without columns has no lines, and OK on it still succeeds.
    EXPECT_EQ(lines, 0);
    prompts.ScriptViews([](TipoVisteList&) { return true; });
    EXPECT_TRUE(view->RunViewManager());
    // There is no column to edit, so EditColumnDisplayAt fails.
    EXPECT_FALSE(view->EditColumnDisplayAt(0));
}

// Page set-up

TEST_F(TableCommandsTest, PageSetupStoresTheShownViewsSetupAsOneStepThatUndoRestores) {
    ODTabDati* table = grid.MakeLedger(2);
    table->GetViews().SetView(ShortView());
    ODTView* view = ShowTable(table);
    // A second view on the same table. It must be told when the shown view's layout changes.
    auto noted = std::make_unique<NotedView>(table, &window);
    NotedView* other = noted.get();
    grid.views.Add(std::move(noted));
    // Clearing the flag lets the test check that cancel leaves the table unmodified and that undo
    // clears the flag again.
    table->SetModified(false);
    ColonnaList before;
    // Keeps view 1's print set-up so the undo checks can compare against it.
    table->GetViews().GetView(before, 1);
    ASSERT_TRUE(Query(view, ODTView::kCmdPageSetup).enabled);

    // Cancel: nothing stored, no step.
    EXPECT_FALSE(view->PageSetup());
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPageSetup), 1);
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_FALSE(table->IsModified());

    CStringW title;
    prompts.ScriptPageSetup([&](DlgDefTabStampaModel& page) {
        title = page.GetTitle();
        page.headerLeft = CStringW(u"Left text");
        // "2.5 cm" is stored as 250, which is 2.5 × 100.
        page.marginTop = CStringW(u"2.5 cm");
        // With shrink-to-page-width on, the zoom of 80 is stored as -80.
        page.zoom = CStringW(u"80");
        page.shrinkToPageWidth = true;
        page.landscape = true;
        return true;
    });
    ASSERT_TRUE(Run(view, ODTView::kCmdPageSetup));
    // The dialog's title is the name of the shown view.
    EXPECT_EQ(S(title), S(before.GetName()));
    EXPECT_EQ(prompts.Asked().back().helpTopic, DlgDefTabStampaModel::kHelpTopic);
    ColonnaList after;
    table->GetViews().GetView(after, 1);
    // The left header text is stored as print text 1.
    EXPECT_EQ(S(after.PrintSetup().GetPrintText(1)), u"Left text");
    EXPECT_EQ(after.PrintSetup().MarginTop, 250);
    EXPECT_EQ(after.PrintSetup().Zoom, -80);
    EXPECT_TRUE(after.PrintSetup().Landscape);
    ColonnaList untouched;
    table->GetViews().GetView(untouched, 1000);
    EXPECT_FALSE(untouched.PrintSetup().Landscape) << "only the shown view changes";
    EXPECT_TRUE(table->IsModified());
    // The other view received a layout notification whose first argument is 1.
    EXPECT_NE(std::find(other->notes.begin(), other->notes.end(), std::pair{ODTView::kNotifyViewLayout, 1}),
              other->notes.end());
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetKind(), OperazioneUndo::kViewsOrParams);
    EXPECT_EQ(History().TopUndo()->GetName(), ODTView::kTextEditView);

    Run(view, ODTView::kCmdUndo);
    ColonnaList undone;
    table->GetViews().GetView(undone, 1);
    EXPECT_EQ(undone.PrintSetup().MarginTop, before.PrintSetup().MarginTop);
    EXPECT_EQ(undone.PrintSetup().Zoom, before.PrintSetup().Zoom);
    EXPECT_FALSE(undone.PrintSetup().Landscape);
    // Undo puts back view 1's margin, zoom and orientation and clears the modified flag set by the
    // change.
    EXPECT_FALSE(table->IsModified());
}

TEST_F(TableCommandsTest, PageFormatOfTheFieldAndViewDialogsChangesOnlyTheirWorkingView) {
    TipoVisteList views;
    views.SetView(GridDocument::LedgerView());
    views.SetView(ShortView());
    views.SetCurrentView(1);

    // Cancel, then OK, in the field list: only its working copy changes.
    DlgListaCampiModel fields(GridDocument::LedgerView(), 0, false);
    EXPECT_FALSE(fields.PageFormat());
    // The cancelled dialog leaves the default left margin.
    EXPECT_EQ(fields.GetWorkingView().PrintSetup().MarginLeft, ViewPrintSetup().MarginLeft);
    prompts.ScriptPageSetup([](DlgDefTabStampaModel& page) {
        page.marginLeft = CStringW(u"3 cm");
        return true;
    });
    ASSERT_TRUE(fields.PageFormat());
    // "3 cm" is stored as 300.
    EXPECT_EQ(fields.GetWorkingView().PrintSetup().MarginLeft, 300);

    // The View Manager's selected view, the other one untouched.
    DlgListaVisteModel manager(CStringW(u"Ledger"), CStringW(u"ledger"), views);
    // Index 1 is the second view in the list, Short (1000), while view 1 stays current.
    manager.Select(1);
    CStringW title;
    prompts.ScriptPageSetup([&](DlgDefTabStampaModel& page) {
        title = page.GetTitle();
        page.landscape = true;
        return true;
    });
    ASSERT_TRUE(manager.PageFormat());
    EXPECT_EQ(S(title), u"Short");
    EXPECT_TRUE(manager.GetViews().FindView(1000)->PrintSetup().Landscape);
    EXPECT_FALSE(manager.GetViews().FindView(1)->PrintSetup().Landscape);
    // Formatting the selected view does not change which view is current.
    EXPECT_EQ(manager.GetViews().GetCurrentViewNumber(), 1);
    const int asked = prompts.CountAsked(PromptService::Kind::kPageSetup);
    // With no selection, PageFormat fails without asking, so the count is unchanged.
    manager.Select(-1);
    EXPECT_FALSE(manager.PageFormat()) << "no view selected";
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPageSetup), asked);
}
