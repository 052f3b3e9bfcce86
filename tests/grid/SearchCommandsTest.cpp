// Search, Search next, Replace and Go to in the grid, answered by a scripted
// prompt service, with the kept search parameters installed as the program
// installs them.
#include "GridCommandFixture.h"

#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "services/MessageRecord.h"
#include "services/MessageWindow.h"
#include "services/SearchParams.h"
#include "tests/support/ScopedLocale.h"

#include <string>
#include <vector>

namespace {

std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

} // namespace

class SearchCommandsTest : public GridCommandFixture {
protected:
    static constexpr int kSearch = 2190;
    static constexpr int kSearchNext = 2191;
    static constexpr int kReplace = 2192;
    static constexpr int kGoTo = 2193;
    static constexpr int kNotFound = 3018;

    SearchCommandsTest() { previousKept_ = SetKeptSearchParams(&kept); }
    ~SearchCommandsTest() override { SetKeptSearchParams(previousKept_); }

    // A ledger (id) whose text column holds the values.
    ODTabDati* Ledger(std::initializer_list<const char16_t*> values, int id = GridDocument::kLedgerId) {
        ODTabDati* table = grid.MakeLedger(int(values.size()), -1, id);
        int row = 0;
        for (const char16_t* value : values)
            table->GetRows().RowAt(row++)->SetCellText(kText, CStringW(value));
        return table;
    }
    // The dialog answers `answer` with this search (and replace-with) text.
    void ScriptDialog(const char16_t* search, int answer = 1, const char16_t* replaceWith = u"",
                      bool selectedArea = false) {
        prompts.ScriptSearch([=](SearchParams& params) {
            params.selectedArea = selectedArea;
            params.replaceText = CStringW(replaceWith);
            params.SetSearchText(CStringW(search));
            return answer;
        });
    }
    Posizione Cursor(ODTView* view) { return view->GetCursorPosition(); }
    std::vector<std::u16string> Texts(ODTabDati* table) {
        std::vector<std::u16string> out;
        for (int i = 0; i < table->GetRowCount(); ++i)
            out.push_back(S(Cell(table, i, kText)));
        return out;
    }
    const MessageRecord* LastMessage() const {
        return messages.GetCount() > 0 ? messages.GetMessage(0) : nullptr;
    }

    SearchParams kept;

private:
    SearchParams* previousKept_ = nullptr;
};

// Find

TEST_F(SearchCommandsTest, FindAndSearchNextWrapToTheFirstMatch) {
    ODTView* view = ShowTable(Ledger({u"apple", u"pear", u"apple pie", u"plum"}));
    // From the area's last cell the search wraps to the first row.
    view->GoToCell(3, 2);
    ScriptDialog(u"APPLE");
    ASSERT_TRUE(Run(view, kSearch));
    EXPECT_EQ(Cursor(view), Posizione(0, 0));
    EXPECT_TRUE(view->GetSelection().IsSingleCell());
    EXPECT_EQ(view->GetSelection().GetTopLeft(), Posizione(0, 0));
    // The search text the dialog was offered is the cursor cell's.
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kSearch), 1);

    ASSERT_TRUE(Query(view, kSearchNext).enabled);
    Run(view, kSearchNext);
    EXPECT_EQ(Cursor(view), Posizione(2, 0));
    Run(view, kSearchNext);
    EXPECT_EQ(Cursor(view), Posizione(0, 0));
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(SearchCommandsTest, StoredTextsAreSearchedSoADateMatchesByItsDigits) {
    ODTView* view = ShowTable(Ledger({u"Apple Pie", u"b", u"c"}));
    view->GetTable()->GetRows().RowAt(1)->SetCellText(GridDocument::kDateColumn, CStringW(u"20071231"));
    CStringW offered;
    prompts.ScriptSearch([&](SearchParams& params) {
        offered = params.compareText;
        params.SetSearchText(CStringW(u"2007"));
        return 1;
    });
    ASSERT_TRUE(Run(view, kSearch));
    EXPECT_EQ(Cursor(view), Posizione(1, 2));
    // The dialog offered the cursor cell's text as it stands.
    EXPECT_EQ(S(offered), u"Apple Pie");
}

TEST_F(SearchCommandsTest, NothingFoundReportsTheSearchTextAndCancelOrAnEmptyTextDoNothing) {
    ODTView* view = ShowTable(Ledger({u"apple", u"pear"}));
    view->GoToCell(1, 1);
    ScriptDialog(u"cherry");
    EXPECT_FALSE(view->CmdSearch());
    const MessageRecord* message = LastMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->helpId, kNotFound);
    EXPECT_EQ(S(message->subject), u"cherry");
    EXPECT_EQ(Cursor(view), Posizione(1, 1));

    // 0 is Cancel, and so is 2 (the dialog's empty text); neither keeps anything.
    for (int answer : {0, 2}) {
        ScriptDialog(u"apple", answer);
        EXPECT_FALSE(view->CmdSearch());
        EXPECT_EQ(Cursor(view), Posizione(1, 1));
    }
    EXPECT_EQ(S(kept.searchText), u"cherry");
    // Found with an empty text, nothing happens either.
    ScriptDialog(u"", 1);
    EXPECT_FALSE(view->CmdSearch());
    EXPECT_EQ(messages.GetCount(), 1);
}

TEST_F(SearchCommandsTest, ASelectedAreaAppliesOnlyInTheTableAndFileItWasMadeFor) {
    ODTabDati* a = Ledger({u"x", u"apple", u"x", u"apple"}, 100);
    ODTabDati* b = Ledger({u"apple", u"x", u"x", u"apple"}, 110);
    ODTView* inA = ShowTable(a);
    // Rows 2-3 of table A selected: its row 1 is outside the area.
    inA->GoToCell(2, 0);
    inA->GetSelection().SetEnd(Posizione(3, 2));
    ScriptDialog(u"apple", 1, u"", true);
    ASSERT_TRUE(Run(inA, kSearch));
    EXPECT_EQ(Cursor(inA), Posizione(3, 0));
    EXPECT_TRUE(kept.selectedArea);
    Run(inA, kSearchNext);
    EXPECT_EQ(Cursor(inA), Posizione(3, 0));

    // In table B the whole table is searched, from the cursor on.
    ODTView* inB = ShowTable(b, 1, 0);
    Run(inB, kSearchNext);
    EXPECT_EQ(Cursor(inB), Posizione(3, 0));
    Run(inB, kSearchNext);
    EXPECT_EQ(Cursor(inB), Posizione(0, 0));
    // Back in A the kept area still holds.
    inA = ShowTable(a, 2, 0);
    Run(inA, kSearchNext);
    EXPECT_EQ(Cursor(inA), Posizione(3, 0));
    Run(inA, kSearchNext);
    EXPECT_EQ(Cursor(inA), Posizione(3, 0));

    // The same unit id in another file is another table: searched whole.
    kept.unit = DataUnitRef(a->GetUnitRef().GetDocumentSerial() + 1, a->GetUnitId());
    inA->GoToCell(3, 0);
    Run(inA, kSearchNext);
    EXPECT_EQ(Cursor(inA), Posizione(1, 0));
}

// Replace

TEST_F(SearchCommandsTest, ReplaceAllSavesEachRowOnceAndOneUndoRestoresEverything) {
    ODTabDati* table = Ledger({u"ab", u"cd", u"ab"});
    RigaList& rows = table->GetRows();
    // Three matches in row 1: the text, the amount and the date column.
    rows.RowAt(1)->SetCellText(kText, CStringW(u"1 a"));
    rows.RowAt(1)->SetCellText(GridDocument::kAmountColumn, CStringW(u"1"));
    rows.RowAt(1)->SetCellText(GridDocument::kDateColumn, CStringW(u"19991231"));
    rows.RowAt(0)->SetCellText(GridDocument::kDateColumn, CStringW());
    rows.RowAt(2)->SetCellText(GridDocument::kDateColumn, CStringW());
    ODTView* view = ShowTable(table, 2, 2);
    ScriptDialog(u"1", 3, u"9");
    ASSERT_TRUE(Run(view, kReplace));
    EXPECT_EQ(S(Cell(table, 1, kText)), u"9 a");
    // The table stores amounts in its own form.
    EXPECT_EQ(S(Cell(table, 1, GridDocument::kAmountColumn)), u"9.00");
    // Only the first occurrence inside a cell is replaced.
    EXPECT_EQ(S(Cell(table, 1, GridDocument::kDateColumn)), u"99991231");
    // Rows 0 and 2 hold "1234.5" as amount: above the cursor, replaced all the same (no wrap needed).
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kAmountColumn)), u"9234.50");
    // Replace all moves no cursor.
    EXPECT_EQ(Cursor(view), Posizione(2, 2));

    ASSERT_EQ(History().GetUndoCount(), 1);
    const OperazioneUndo* step = History().TopUndo();
    EXPECT_EQ(step->GetName(), 3320);
    EXPECT_EQ(step->GetSavedRows().GetCount(), 3);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(S(Cell(table, 1, kText)), u"1 a");
    EXPECT_EQ(S(Cell(table, 1, GridDocument::kAmountColumn)), u"1");
    EXPECT_EQ(S(Cell(table, 1, GridDocument::kDateColumn)), u"19991231");
    EXPECT_EQ(S(Cell(table, 0, GridDocument::kAmountColumn)), u"1234.5");

    // Search next stays off after a Replace until a Search is made.
    EXPECT_FALSE(Query(view, kSearchNext).enabled);
    EXPECT_FALSE(view->CmdSearchNext());
}

// A number cell's replacement is typed by the user: the confirmation offers
// the cell as the user types it, the replacement in place of the match, and
// what comes back is read as a typed cell is, with the user's marks.
TEST_F(SearchCommandsTest, ANumberCellsReplacementIsReadWithTheUsersMarks) {
    const ScopedLocale comma(u",", u".");
    // Both amounts hold 1234.5.
    ODTabDati* table = Ledger({u"a", u"b"});
    ODTView* view = ShowTable(table);
    ScriptDialog(u"234", 1, u"5.678");
    prompts.ScriptReplace(2, CStringW(u"15.678,5"));
    prompts.ScriptReplace(3, CStringW(u"15.678,5"));
    ASSERT_TRUE(Run(view, kReplace));
    const std::vector<PromptService::Question>& asked = prompts.Asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(S(asked.back().text), u"1234,5");
    EXPECT_EQ(S(asked.back().detail), u"15.678,5");
    EXPECT_EQ(Column(table, kAmount), (std::vector<std::u16string>{u"15678.50", u"15678.50"}));
}

// The step's copies take buffers of their own and the table's rows are written
// in place: rows moved to fresh buffers on every Replace all scattered the table
// among the saved copies and made long runs grow faster than their matches.
TEST_F(SearchCommandsTest, ReplaceAllWritesTheTablesRowsInPlaceAndKeepsTheOldValuesInTheStep) {
    ODTabDati* table = Ledger({u"cat", u"dog", u"cat"});
    // The cursor off the matches: its row takes a fresh buffer on a write even with undo off.
    ODTView* view = ShowTable(table, 1, 0);
    RigaList& rows = table->GetRows();
    const char16_t* before0 = rows.RowAt(0)->Values().GetData();
    const char16_t* before2 = rows.RowAt(2)->Values().GetData();
    ScriptDialog(u"cat", 3, u"ox");
    ASSERT_TRUE(Run(view, kReplace));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"ox", u"dog", u"ox"}));
    EXPECT_EQ(rows.RowAt(0)->Values().GetData(), before0);
    EXPECT_EQ(rows.RowAt(2)->Values().GetData(), before2);

    ASSERT_EQ(History().GetUndoCount(), 1);
    const RigaList& saved = History().TopUndo()->GetSavedRows();
    ASSERT_EQ(saved.GetCount(), 2);
    CStringW old;
    for (int i = 0; i < saved.GetCount(); ++i) {
        EXPECT_NE(saved.RowAt(i)->Values().GetData(), rows.RowAt(saved.RowAt(i)->GetIndexTag())->Values().GetData());
        ASSERT_TRUE(saved.GetCellText(i, kText, old));
        EXPECT_EQ(S(old), u"cat");
    }
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"cat", u"dog", u"cat"}));
}

TEST_F(SearchCommandsTest, EachConfirmationSkipsReplacesWithTheEditedTextOrStops) {
    ODTabDati* table = Ledger({u"cat", u"cat", u"cat", u"cat"});
    ODTView* view = ShowTable(table, 3, 0);
    ScriptDialog(u"cat", 1, u"dog");
    prompts.ScriptReplace(1, CStringW(u"dog"));
    prompts.ScriptReplace(2, CStringW(u"cow"));
    prompts.ScriptReplace(0, CStringW(u"dog"));
    ASSERT_TRUE(Run(view, kReplace));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"cat", u"cow", u"cat", u"cat"}));
    // The run started at the area's first cell, the cursor on each match asked about.
    EXPECT_EQ(Cursor(view), Posizione(2, 0));
    const auto& asked = prompts.Asked();
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kConfirmReplace), 3);
    EXPECT_EQ(S(asked.back().text), u"cat");
    EXPECT_EQ(S(asked.back().detail), u"dog");

    // "Replace all" in a confirmation replaces the rest without asking.
    prompts.ClearAsked();
    ScriptDialog(u"cat", 1, u"ox");
    prompts.ScriptReplace(3, CStringW(u"ox"));
    ASSERT_TRUE(Run(view, kReplace));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"ox", u"cow", u"ox", u"ox"}));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kConfirmReplace), 1);
    EXPECT_EQ(History().GetUndoCount(), 2);
}

TEST_F(SearchCommandsTest, ProtectedCellsAreReportedEachAndTheRunGoesOn) {
    ODTabDati* table = Ledger({u"cat", u"cat", u"cat"});
    table->GetRows().RowAt(0)->SetProtection(RowRecord::kProtected);
    table->GetRows().RowAt(2)->SetProtection(RowRecord::kProtected);
    ODTView* view = ShowTable(table);
    ScriptDialog(u"cat", 3, u"dog");
    ASSERT_TRUE(Run(view, kReplace));
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"cat", u"dog", u"cat"}));
    EXPECT_EQ(ReportedIds(), (std::vector<int>{ODTView::kTextProtectedCell, ODTView::kTextProtectedCell}));
    EXPECT_EQ(messages.GetMessage(0)->row, 2);
}

TEST_F(SearchCommandsTest, AReplaceThatFindsNothingReportsItAndCancelChangesNothing) {
    ODTabDati* table = Ledger({u"cat"});
    ODTView* view = ShowTable(table);
    for (int answer : {0, 2}) {
        ScriptDialog(u"cat", answer, u"dog");
        EXPECT_FALSE(view->CmdReplace());
    }
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_EQ(messages.GetCount(), 0);

    ScriptDialog(u"lion", 3, u"dog");
    EXPECT_FALSE(view->CmdReplace());
    EXPECT_EQ(ReportedIds(), (std::vector<int>{kNotFound}));
    EXPECT_EQ(S(LastMessage()->subject), u"lion");
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"cat"}));
}

// Go to

TEST_F(SearchCommandsTest, GoToTakesRowsFromOneToTheRowCount) {
    ODTView* view = ShowTable(Ledger({u"a", u"b", u"c"}), 2, 1);
    struct Case {
        const char16_t* typed;
        int row; // -1: refused, the cursor stays
    };
    for (const Case c : {Case{u"1", 0}, Case{u"3", 2}, Case{u"4", -1}, Case{u"0", -1}, Case{u"-5", -1},
                         Case{u"abc", -1}, Case{u"", -1}}) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        view->GoToCell(1, 1);
        prompts.ScriptText(CStringW(c.typed));
        EXPECT_EQ(view->CmdGoTo(), c.row >= 0);
        EXPECT_EQ(Cursor(view), Posizione(c.row >= 0 ? c.row : 1, 1));
    }
    const PromptService::Question& question = prompts.Asked().back();
    EXPECT_EQ(question.kind, PromptService::Kind::kNumber);
    EXPECT_EQ(S(question.detail), u"Go to row");
    EXPECT_EQ(question.helpTopic, 2410);

    // An empty table asks nothing.
    prompts.ClearAsked();
    ODTView* empty = ShowTable(grid.MakeLedger(0, -1, 120));
    EXPECT_FALSE(empty->CmdGoTo());
    EXPECT_TRUE(prompts.Asked().empty());
    // Searching and replacing there find nothing and say so.
    ScriptDialog(u"a", 1);
    EXPECT_FALSE(empty->CmdSearch());
    ScriptDialog(u"a", 3, u"b");
    EXPECT_FALSE(empty->CmdReplace());
    EXPECT_EQ(ReportedIds(), (std::vector<int>{kNotFound, kNotFound}));
}

TEST_F(SearchCommandsTest, AReplacementTheTableRefusesLeavesTheCellAndTheRunGoesOn) {
    // The file's logic refuses the text "bad".
    ODTabDati* table = Ledger({u"cat", u"b", u"cat"});
    ODTView* view = ShowTable(table);
    ScriptDialog(u"cat", 1, u"dog");
    prompts.ScriptReplace(2, CStringW(u"bad"));
    prompts.ScriptReplace(2, CStringW(u"cow"));
    ASSERT_TRUE(view->CmdReplace());
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"cat", u"b", u"cow"}));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kConfirmReplace), 2);
    ASSERT_EQ(History().GetUndoCount(), 1);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Texts(table), (std::vector<std::u16string>{u"cat", u"b", u"cat"}));
}
