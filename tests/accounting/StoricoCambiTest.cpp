// The exchange-rate history file: a new file's rates table, views, popup and
// info pane, saving and binding, the trimmed Description, the new series of
// dated rates with its one undo step, the two sorts that clear the history,
// and rows that carry texts that are not dates, codes or numbers.
#include "AccountingDocumentFixture.h"
#include "RecordingInfoPane.h"

#include "accounting/StoricoCambi.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "document/ColonnaList.h"
#include "document/DocumentSaver.h"
#include "document/FontStyle.h"
#include "document/OperazioneUndo.h"
#include "document/TipoVisteList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Column identifiers of the rates table as the tests read and write them; the opening, minimum and
// maximum rate columns are only checked for how the two views show them.
constexpr int kCurrency = 1010;
constexpr int kDescription = 1011;
constexpr int kRate = 1014;
constexpr int kRateOpening = 1015;
constexpr int kRateMin = 1016;
constexpr int kRateMax = 1017;
constexpr int kReference = 1018;
constexpr int kDate = 1019;

// One rate row: reference, currency, rate, date and a description naming it.
struct Rate {
    std::string reference;
    std::string currency;
    std::string rate;
    // An empty date marks a current rate, one the new-series command copies when the row also has
    // a reference or a currency, as the tests below expect.
    std::string date;
    std::string name;
};

class StoricoCambiTest : public AccountingDocumentFixture {
protected:
    // Creates a fresh file through the fixture's list and keeps it in the fixture's document
    // member, so saving, undo and unit checks act on it; returns null when creation fails or when
    // the document's action is no StoricoCambi.
    StoricoCambi* NewHistory() {
        document = list.NewDocument(NewFileDescriptor(100, 200, 100), false);
        if (!document) return nullptr;
        return dynamic_cast<StoricoCambi*>(document->GetAction());
    }

    // The table's rows replaced by the rates.
    static void SetRates(ODTabDati* table, const std::vector<Rate>& rates) {
        // Clearing first drops the new file's single empty row, so the table holds exactly the
        // given rates in order.
        ClearRows(table);
        for (const Rate& r : rates)
            AddRow(table, {{kReference, r.reference},
                           {kCurrency, r.currency},
                           {kRate, r.rate},
                           {kDate, r.date},
                           {kDescription, r.name}});
        // A clean modified flag gives each test its baseline, so IsModified afterwards shows only
        // what the command under test did; the undo test expects it to be false again after
        // undoing.
        table->SetModified(false);
    }

    // Collects one column's texts from top to bottom, empty cells as empty strings, so
    // whole-column orders compare in one expectation.
    static std::vector<std::string> Column(const ODTabDati* table, int column) {
        std::vector<std::string> out;
        for (int row = 0; row < table->GetRowCount(); ++row)
            out.push_back(Cell(table, row, column));
        return out;
    }

    // A null view or a view without the column counts as not visible, so one helper covers both
    // absent and hidden columns.
    static bool Visible(const ColonnaList* view, int column) {
        const ColumnRecord* record = view ? view->FindColumn(column) : nullptr;
        return record && record->Visible;
    }

    // Runs the command through Find with false as the second argument, where the first test passes
    // true only to ask whether a command is enabled; the enabled flag written here is ignored.
    bool RunCommand(StoricoCambi& logic, int command) {
        bool enabled = false;
        return logic.Find(command, false, enabled);
    }
};

// Two undated rates and one dated rate of the same reference; only "a" and "b" are current and get
// copied by a new series.
const std::vector<Rate> kThreeRates = {
    {"CHF", "USD", "0.9", "", "a"}, {"CHF", "EUR", "0.95", "", "b"}, {"CHF", "USD", "0.92", "20240101", "c"}};

TEST_F(StoricoCambiTest, ANewFileHasTheRatesTableItsViewsAndThePopup) {
    StoricoCambi* logic = NewHistory();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(document->GetKindCode(), 1100);
    EXPECT_EQ(document->GetMainTableId(), 105);
    ODTabDati* rates = logic->GetRatesTable();
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates, document->GetTable(105));
    EXPECT_EQ(Text(rates->GetCaption()), "Exchange rates");
    // A new file starts with one empty row, which the "new file" case below relies on to add
    // nothing.
    EXPECT_EQ(rates->GetRowCount(), 1);
    EXPECT_EQ(rates->GetDisplayOrder(), 1);
    EXPECT_TRUE(rates->GetSaveRows());

    const TipoVisteList& views = rates->GetViews();
    EXPECT_EQ(views.GetCurrentViewNumber(), 1);
    EXPECT_EQ(views.GetLinesPerRow(), 2);
    const ColonnaList* base = views.FindView(1);
    const ColonnaList* complete = views.FindView(12);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(complete, nullptr);
    CStringW name;
    ASSERT_TRUE(views.GetViewName(1, name));
    EXPECT_EQ(Text(name), "Base");
    ASSERT_TRUE(views.GetViewName(12, name));
    EXPECT_EQ(Text(name), "Complete");
    // These five columns are shown by both views.
    for (const int column : {kDate, kReference, kCurrency, kDescription, kRate}) {
        EXPECT_TRUE(Visible(base, column)) << column;
        EXPECT_TRUE(Visible(complete, column)) << column;
    }
    // The opening rate is not part of the base view at all, while the minimum and maximum rates
    // are not shown there but are shown in the complete view.
    EXPECT_EQ(base->FindColumn(kRateOpening), nullptr);
    EXPECT_FALSE(Visible(base, kRateMin));
    EXPECT_FALSE(Visible(base, kRateMax));
    EXPECT_TRUE(Visible(complete, kRateMin));
    EXPECT_TRUE(Visible(complete, kRateMax));

    // Only popup slot 0 has a menu; slot 1 answers 0 for both the resource and the caption.
    EXPECT_EQ(logic->GetMenuResource(0), 7400);
    EXPECT_EQ(logic->GetMenuCaption(0), 7410);
    EXPECT_EQ(logic->GetMenuResource(1), 0);
    EXPECT_EQ(logic->GetMenuCaption(1), 0);
    // The three commands are handled and enabled, while 5003 is not handled at all.
    for (const int command : {5000, 5001, 5002}) {
        bool enabled = false;
        EXPECT_TRUE(logic->Find(command, true, enabled));
        EXPECT_TRUE(enabled) << command;
    }
    bool enabled = true;
    EXPECT_FALSE(logic->Find(5003, true, enabled));

    // A cell of the rates table shows an empty text pane.
    RecordingInfoPane pane;
    // A stale entry is added first so the expectations show that the update clears the pane, not
    // merely that it stays empty.
    pane.AddEntry(0, 0, 0, u"old", false, CStringW());
    logic->UpdateInfoPane(105, 0, kCurrency);
    EXPECT_EQ(pane.mode, 1);
    EXPECT_EQ(pane.clearCount, 1);
    EXPECT_TRUE(pane.entries.empty());

    // Without unit 105 the file is not usable.
    ASSERT_TRUE(document->DeleteUnit(105));
    // Binding fails once the unit is gone, and the cached rates table pointer is cleared as well.
    EXPECT_FALSE(logic->BindTables());
    EXPECT_EQ(logic->GetRatesTable(), nullptr);
}

TEST_F(StoricoCambiTest, SavedAndReopenedTheRatesAreBound) {
    StoricoCambi* logic = NewHistory();
    ASSERT_NE(logic, nullptr);
    SetRates(logic->GetRatesTable(), kThreeRates);
    const CStringW path = Path("history.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_TRUE(list.Close(document, false));

    bool wasOpen = true;
    // The reopened file has its own action object; BindTables on it succeeds, and the table then
    // holds the saved rows in their saved order, empty dates included.
    document = list.OpenDocument(path, nullptr, wasOpen, false, false, false, true);
    ASSERT_NE(document, nullptr);
    auto* reopened = dynamic_cast<StoricoCambi*>(document->GetAction());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->BindTables());
    ASSERT_NE(reopened->GetRatesTable(), nullptr);
    EXPECT_EQ(Column(reopened->GetRatesTable(), kRate), (std::vector<std::string>{"0.9", "0.95", "0.92"}));
    EXPECT_EQ(Column(reopened->GetRatesTable(), kDate), (std::vector<std::string>{"", "", "20240101"}));
    EXPECT_EQ(document->GetKindCode(), 1100);
}

TEST_F(StoricoCambiTest, BlanksAroundATypedValueAreRemovedAndTheCaseKept) {
    StoricoCambi* logic = NewHistory();
    ASSERT_NE(logic, nullptr);
    ODTabDati* rates = logic->GetRatesTable();
    CStringW typed(u"  usd rate  ");
    // The stored text loses its leading and trailing blanks but keeps the inner blank and the
    // lower case: "  usd rate  " becomes "usd rate".
    ASSERT_TRUE(rates->SetCellText(0, kDescription, typed));
    EXPECT_EQ(Cell(rates, 0, kDescription), "usd rate");
    // Only the rates table is trimmed.
    CStringW other(u"  x  ");
    // Unit 110 is not the rates table (105), so the text comes back unchanged.
    logic->NormalizeCellText(110, kDescription, other);
    EXPECT_EQ(Text(other), "  x  ");
}

TEST_F(StoricoCambiTest, ANewSeriesCopiesTheCurrentRatesAsOneUndoStep) {
    StoricoCambi* logic = NewHistory();
    ASSERT_NE(logic, nullptr);
    ODTabDati* rates = logic->GetRatesTable();
    SetRates(rates, kThreeRates);
    // Protecting row 1 lets the test check that the copy of "b" is unprotected and that the undo
    // restores the original's protection.
    rates->GetRows().RowAt(1)->SetProtection(RowRecord::kProtected);
    // The keys show that the copies are new rows and that the undo brings back these same three
    // rows.
    const std::vector<int> keysBefore = {rates->GetRows().RowAt(0)->GetRowKey(),
                                         rates->GetRows().RowAt(1)->GetRowKey(),
                                         rates->GetRows().RowAt(2)->GetRowKey()};
    // The fixture's prompts are made answerable and the date box is scripted to return 20240630;
    // without Answering the command asks nothing, as a later test shows.
    Answering(true);
    prompts.ScriptDate(u"20240630");
    const int stepsBefore = document->GetUndoHistory().GetUndoCount();
    ASSERT_TRUE(RunCommand(*logic, StoricoCambi::kCmdCreateNewExchangeRateSeries));

    // The date box was asked with today's date proposed.
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kDate), 1);
    EXPECT_EQ(Text(prompts.Asked().back().text), "Insert date");

    // Three old rows plus four appended ones: an empty separator, a bold heading with the new date
    // and "New exchange rate series", and a copy of each current rate, "a" and "b", dated
    // 20240630; "c" already has a date and is not copied.
    ASSERT_EQ(rates->GetRowCount(), 7);
    EXPECT_EQ(Column(rates, kDate),
              (std::vector<std::string>{"", "", "20240101", "", "20240630", "20240630", "20240630"}));
    EXPECT_EQ(Column(rates, kDescription),
              (std::vector<std::string>{"a", "b", "c", "", "New exchange rate series", "a", "b"}));
    EXPECT_EQ(Column(rates, kCurrency),
              (std::vector<std::string>{"USD", "EUR", "USD", "", "", "USD", "EUR"}));
    EXPECT_EQ(Column(rates, kRate), (std::vector<std::string>{"0.9", "0.95", "0.92", "", "", "0.9", "0.95"}));
    const RigaList& rows = rates->GetRows();
    EXPECT_TRUE(rows.RowAt(3)->IsEmpty());
    EXPECT_TRUE(IsFontStyleBold(rows.RowAt(4)->GetStyle()));
    EXPECT_FALSE(IsFontStyleBold(rows.RowAt(5)->GetStyle()));
    // The copy of the protected row "b" is not protected.
    EXPECT_EQ(rows.RowAt(6)->GetProtection(), RowRecord::kNotProtected);
    // The copies are new rows, with keys of their own.
    EXPECT_NE(rows.RowAt(5)->GetRowKey(), keysBefore[0]);
    EXPECT_NE(rows.RowAt(6)->GetRowKey(), keysBefore[1]);
    EXPECT_TRUE(rates->IsModified());

    // The whole series is a single rows-inserted step, so one Undo removes all four rows.
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), stepsBefore + 1);
    const OperazioneUndo* step = document->GetUndoHistory().TopUndo();
    EXPECT_EQ(step->GetName(), 3325);
    EXPECT_EQ(step->GetKind(), OperazioneUndo::kRowsInserted);

    // Undo removes the appended rows and leaves the originals with their keys and protection.
    ASSERT_TRUE(document->GetUndoHistory().Undo(rates));
    ASSERT_EQ(rates->GetRowCount(), 3);
    EXPECT_EQ(Column(rates, kDescription), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Column(rates, kDate), (std::vector<std::string>{"", "", "20240101"}));
    EXPECT_EQ(rows.RowAt(1)->GetProtection(), RowRecord::kProtected);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows.RowAt(i)->GetRowKey(), keysBefore[size_t(i)]);
    // The table was unchanged before the command, and is so again.
    EXPECT_FALSE(rates->IsModified());
}

TEST_F(StoricoCambiTest, NoCurrentRateOrACancelledDateAddsNothing) {
    struct Case {
        const char* name;
        std::vector<Rate> rates; // empty: the new file's one empty row
        bool cancel;
    };
    const std::vector<Case> cases = {
        {"all rows dated",
         {{"CHF", "USD", "0.9", "20240101", "a"}, {"", "EUR", "0.95", "20240102", "b"}},
         false},
        {"new file", {}, false},
        {"cancelled", kThreeRates, true},
    };
    // Each case builds a fresh file, so an undo count of zero is checked per case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoricoCambi* logic = NewHistory();
        ASSERT_NE(logic, nullptr);
        ODTabDati* rates = logic->GetRatesTable();
        // An empty list keeps the new file's single empty row, which has neither reference nor
        // currency and so is no current rate.
        if (!c.rates.empty()) SetRates(rates, c.rates);
        const int rowsBefore = rates->GetRowCount();
        Answering(true);
        if (c.cancel)
            prompts.ScriptDateCancel();
        else
            prompts.ScriptDate(u"20240630");
        // In every case the command fails and leaves the rows, the undo history and the modified
        // flag as they were, whether there is no current rate to copy or the date box was
        // cancelled.
        EXPECT_FALSE(logic->CmdCreateNewExchangeRateSeries());
        EXPECT_EQ(rates->GetRowCount(), rowsBefore);
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
        EXPECT_FALSE(rates->IsModified());
    }
}

TEST_F(StoricoCambiTest, WhileNobodyCanAnswerTheDateNothingIsAdded) {
    StoricoCambi* logic = NewHistory();
    ASSERT_NE(logic, nullptr);
    SetRates(logic->GetRatesTable(), kThreeRates);
    // A date is scripted but Answering is never called, so the command fails without showing the
    // date box.
    prompts.ScriptDate(u"20240630");
    EXPECT_FALSE(logic->CmdCreateNewExchangeRateSeries());
    EXPECT_EQ(logic->GetRatesTable()->GetRowCount(), 3);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kDate), 0);
}

TEST_F(StoricoCambiTest, SortsOrderByDateOrByCurrencyAndLeaveNothingToUndo) {
    // Two undated rows ("b", "e") and three dated ones, over two references and two currencies.
    const std::vector<Rate> five = {{"CHF", "USD", "1", "20240101", "a"},
                                    {"EUR", "USD", "2", "", "b"},
                                    {"CHF", "EUR", "3", "20231231", "c"},
                                    {"CHF", "EUR", "4", "20240101", "d"},
                                    {"CHF", "USD", "5", "", "e"}};
    struct Case {
        int command;
        std::vector<std::string> order;
    };
    // The expected orders match sorting by date, then reference, then currency (empty dates first,
    // so "e" of CHF comes before "b" of EUR) and by reference, then currency, then date (CHF EUR
    // "c" and "d", then CHF USD "e" and "a", then EUR "b").
    for (const Case& c : {Case{StoricoCambi::kCmdSortByDate, {"e", "b", "c", "d", "a"}},
                          Case{StoricoCambi::kCmdSortByCurrency, {"c", "d", "e", "a", "b"}}}) {
        SCOPED_TRACE(c.command);
        StoricoCambi* logic = NewHistory();
        ASSERT_NE(logic, nullptr);
        ODTabDati* rates = logic->GetRatesTable();
        SetRates(rates, five);
        // Something to undo before the sort.
        ASSERT_TRUE(logic->CreateNewExchangeRateSeries(u"20240630"));
        ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
        // After the undo there is one redo step, so the sort can be seen to empty both stacks.
        ASSERT_TRUE(document->GetUndoHistory().Undo(rates));
        ASSERT_EQ(document->GetUndoHistory().GetRedoCount(), 1);

        // After the sort Undo finds nothing, so the sorted order stays.
        ASSERT_TRUE(RunCommand(*logic, c.command));
        EXPECT_EQ(Column(rates, kDescription), c.order);
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
        EXPECT_EQ(document->GetUndoHistory().GetRedoCount(), 0);
        EXPECT_FALSE(document->GetUndoHistory().Undo(rates));
        EXPECT_EQ(Column(rates, kDescription), c.order);
    }
}

TEST_F(StoricoCambiTest, RowsWithTextsThatAreNotDatesCodesOrNumbersAreHandledAsTheyStand) {
    StoricoCambi* logic = NewHistory();
    ASSERT_NE(logic, nullptr);
    ODTabDati* rates = logic->GetRatesTable();
    // Texts that are not dates, codes or numbers: a rate "abc", a date "notadate", a rate "-", a
    // date "2024", and rows missing one or both codes.
    SetRates(rates, {{"CHF", "USD", "abc", "", "a"},
                     {"CHF", "EUR", "1", "notadate", "b"},
                     {"CHF", "", "-", "", "c"},
                     {"", "", "", "2024", "d"},
                     {"", "", "x", "", "e"}});
    // Both sorts accept these texts and keep all five rows.
    EXPECT_TRUE(logic->CmdSortByDate());
    EXPECT_TRUE(logic->CmdSortByCurrency());
    EXPECT_EQ(rates->GetRowCount(), 5);
    ASSERT_TRUE(logic->CreateNewExchangeRateSeries(u"20240630"));
    // "a" (a rate that is no number) and "c" (a reference alone) are current
    // rates; "e" has neither code, "b" and "d" have a date.
    ASSERT_EQ(rates->GetRowCount(), 5 + 4);
    // The two copies are sorted before comparing so the expectation does not depend on which one
    // comes first.
    std::vector<std::string> copies = {Cell(rates, 7, kDescription), Cell(rates, 8, kDescription)};
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Cell(rates, 7, kDate), "20240630");
    EXPECT_EQ(Cell(rates, 8, kDate), "20240630");
}

} // namespace
