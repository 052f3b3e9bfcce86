// Command 5011 run headless: the stored options read and given first-use
// texts, the sheet (scripted), the options stored back, then the statement
// printed at once or through the preview, whose Setup shows the sheet again.
#include "ReportRunEnvironment.h"
#include "StatementFixture.h"

#include "accounting/Dlg_ReportMargini.h"
#include "accounting/Dlg_ReportSemplice.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/LangString.h"
#include "platform/test/RecordingPrinter.h"
#include "reports/ReportSempliceLauncher.h"

#include <gtest/gtest.h>

namespace {

using R = ReportSempliceOpzioni;
using Page = Dlg_ReportSemplice;
using Answer = ScriptedAccountingSheets::StatementSheetAnswer;

// Each test starts from the posted year of the fixture, with the run environment installed around
// the command and the current file shown in a window with its header texts set.
class ReportSempliceRunTest : public StatementFixture {
protected:
    // The constructor runs before SetUp, so this two-digit-year pattern is in place for everything
    // SetUp posts; with it the period test expects "20240106" to be stored as "06.01.24".
    ReportSempliceRunTest() { datePattern = u"dd.mm.yy"; }
    void SetUp() override {
        StatementFixture::SetUp();
        // Install swaps in the window list, host, sheets and launcher before anything runs;
        // Restore hands them back in the reverse order.
        run_.Install(launcher);
        Answering(true);
        PostYear();
        // Prepare comes after posting, so the file it leaves unmodified can show whether a run
        // itself modifies it.
        Prepare();
    }
    void TearDown() override {
        // Restored before the fixture tears down, while the objects being put back are still those
        // that were installed.
        run_.Restore();
        StatementFixture::TearDown();
    }
    // The current file in a window, with its header texts, unmodified.
    void Prepare() {
        // Without an active window the command returns false and shows no sheet, as the last call
        // of the declined-check test shows.
        run_.ShowIn(document);
        document->GetBaseData().Intestazione1 = u"Acme Ltd";
        document->GetBaseData().Intestazione2 = u"Accounts 2024";
        document->SetModified(false);
    }

    // Returns the command's own result: true even when the sheet is cancelled, false when the
    // document has no active window.
    bool Run() { return logic->ExecuteOwnCommand(ContCassa::kCmdEnhancedStatement); }
    // The fields are: the sheet confirmed, printed at once rather than previewed, the page it was
    // left on, and an optional edit made before confirming.
    static Answer Print() { return Answer{true, true, 0, nullptr}; }
    static Answer Preview() { return Answer{true, false, 0, nullptr}; }
    static Answer Cancel() { return Answer{false, false, 0, nullptr}; }
    // A text counts if the recording printer drew it at least once, on any page.
    bool Drawn(const std::u16string& text) const { return printer.textTops.count(text) > 0; }
    // at() throws on an index past the sheets shown, so a sheet that was never shown fails the
    // test instead of being read past the end.
    const ScriptedAccountingSheets::StatementSheetShown& Shown(size_t index) const {
        return sheets.statementSheetShown.at(index);
    }
    // Reads back, into a fresh record, whatever the last confirmed run stored in the report
    // variables.
    ReportSempliceOpzioni Stored() {
        ReportSempliceOpzioni stored;
        stored.Load(logic->GetReportVariables(), 0);
        return stored;
    }

    ReportRunEnvironment run_;
    ReportSempliceLauncher launcher;
    // These references are declared after run_, and members are initialised in declaration order,
    // so they bind to members that already exist.
    ScriptedAccountingSheets& sheets = run_.sheets;
    RecordingPrinter& printer = run_.printer;
    PreviewHost& host = run_.host;
};

TEST_F(ReportSempliceRunTest, NewFilesShowTheFirstUseTextsWithFourDigitYears) {
    struct Case {
        int group;
        const char16_t* opening;
        const char* initial;
        const char* previous;
    };
    // An opening date of "20240101" gives "01.01.2024" and a previous year of "2023" in either
    // group; an empty opening date leaves both blank, while the final date stays "31.12.2024".
    const Case cases[] = {{ContCassa::kGroupSimple, u"20240101", "01.01.2024", "2023"},
                          {ContCassa::kGroupCashBook, u"20240101", "01.01.2024", "2023"},
                          {ContCassa::kGroupSimple, u"", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " " + TextToUtf8(CStringW(c.opening)));
        // Each case opens a new file, which needs its own window and header texts before the
        // command can run.
        ASSERT_NE(Open(c.group, 100), nullptr);
        Prepare();
        logic->GetProperties().openingDate = c.opening;
        // The sheet is declined, so each case can check that it leaves the stored options and the
        // modified flag as they were.
        sheets.ScriptStatementSheet(Cancel());
        EXPECT_TRUE(Run());
        const auto& shown = sheets.statementSheetShown.back();
        // Row 1 is checked in the record and row 2 among the page's edits: both come from the
        // file's header texts.
        EXPECT_EQ(Text(shown.record.texts[R::kHeaderRow1]), "Acme Ltd");
        EXPECT_EQ(Text(shown.baseEdits[Page::kRow2]), "Accounts 2024");
        EXPECT_EQ(Text(shown.baseEdits[Page::kInitialDate]), c.initial);
        EXPECT_EQ(Text(shown.baseEdits[Page::kFinalDate]), "31.12.2024");
        EXPECT_EQ(Text(shown.baseEdits[Page::kPreviousYear]), c.previous);
        EXPECT_EQ(shown.boxes, ReportSempliceOpzioni().options);
        EXPECT_EQ(Text(shown.marginEdits[0]), "6.50 cm");
        // Cancel stores nothing.
        EXPECT_TRUE(logic->GetReportVariables().IsEmpty());
        EXPECT_TRUE(logic->GetReportTexts().IsEmpty());
        EXPECT_FALSE(document->IsModified());
    }
    EXPECT_EQ(printer.jobs, 0);
}

TEST_F(ReportSempliceRunTest, PrintStoresTheOptionsAndPrintsWithoutThePreview) {
    Answer typed = Print();
    // Page 3 is stored under variable key 1 and, on the next run, is the page the sheet starts on.
    typed.page = 3;
    typed.edit = [](Page& base, Dlg_ReportMargini&, ReportSempliceOpzioni&) {
        base.edits[Page::kRow3] = u"Audited";
        base.boxes[R::kPercentages] = true;
    };
    sheets.ScriptStatementSheet(typed);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(host.previews.empty());
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_FALSE(printer.job.landscape);
    EXPECT_EQ(printer.title, std::u16string(LoadLangString(6101).Units()));
    // "66.7" appears only because percentages were ticked: the profit of 200 against 300 of
    // expenses.
    for (const char16_t* text : {u"Acme Ltd", u"Audited", u"Estate", u"Operating result", u"1,200.00",
                                 u"Estate increase", u"Profit", u"66.7"})
        EXPECT_TRUE(Drawn(text)) << Text(CStringW(text));

    const ContCampo& variables = logic->GetReportVariables();
    EXPECT_TRUE(variables.TextEquals(1, u"3"));
    EXPECT_TRUE(variables.TextEquals(10, u"Acme Ltd"));
    EXPECT_TRUE(variables.TextEquals(12, u"Audited"));
    EXPECT_TRUE(variables.TextEquals(14, u"01.01.2024"));
    // Ticked boxes are stored as "1": key 20 is the accounts box and key 21 the categories one, as
    // the bad-bags test reads them; the keys of boxes left off are absent.
    EXPECT_TRUE(variables.TextEquals(20, u"1"));
    EXPECT_TRUE(variables.TextEquals(21, u"1"));
    EXPECT_TRUE(variables.TextEquals(32, u"1"));
    EXPECT_FALSE(variables.HasAnyKey({22, 30, 31, 34, 35, 36}));
    EXPECT_TRUE(logic->GetReportTexts().Equals(ReportSempliceOpzioni(document).rowTexts));
    // 6.50 cm is stored as hundredths, "650".
    EXPECT_TRUE(logic->GetReportMargins().TextEquals(1, u"650"));
    EXPECT_TRUE(document->IsModified());

    // Confirmed again without a change: the file stays unmodified, and the
    // sheet opens on the page it was left on.
    document->SetModified(false);
    // Same page and no edit: storing the unchanged options leaves the file unmodified.
    sheets.ScriptStatementSheet(Answer{true, true, 3, nullptr});
    Run();
    EXPECT_EQ(Shown(1).startPage, 3);
    EXPECT_EQ(Text(Shown(1).baseEdits[Page::kRow3]), "Audited");
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(printer.jobs, 2);
}

TEST_F(ReportSempliceRunTest, PreviewSetupShowsTheConfirmedOptionsAgainAndClosingPrintsNothing) {
    Answer first = Preview();
    first.edit = [](Page& base, Dlg_ReportMargini&, ReportSempliceOpzioni&) {
        base.edits[Page::kRow3] = u"First";
    };
    sheets.ScriptStatementSheet(first);
    sheets.ScriptStatementSheet(Preview());
    // The first preview answers 2, which brings the sheet back for a second time; the second
    // preview answers 0 and closes with no job. A later answer of 1 prints.
    host.answers = {2, 0};
    EXPECT_TRUE(Run());
    ASSERT_EQ(sheets.statementSheetShown.size(), 2u);
    EXPECT_EQ(Text(Shown(1).baseEdits[Page::kRow3]), "First");
    EXPECT_EQ(host.previews.size(), 2u);
    EXPECT_TRUE(host.setupOffered);
    EXPECT_EQ(host.previewTitle, std::u16string(LoadLangString(6101).Units()));
    EXPECT_EQ(printer.jobs, 0);

    sheets.ScriptStatementSheet(Preview());
    host.answers = {1};
    Run();
    EXPECT_EQ(printer.jobs, 1);
    // Row 3 confirmed in the first run was stored and is printed by the next one.
    EXPECT_TRUE(Drawn(u"First"));
}

TEST_F(ReportSempliceRunTest, APeriodChosenOnTheSheetIsStoredWithItsTexts) {
    Answer period = Print();
    period.edit = [](Page& base, Dlg_ReportMargini&, ReportSempliceOpzioni& record) {
        // As the period page leaves it, the base page never shown again.
        record.period.periodOn = true;
        record.period.begin = u"20240106";
        record.period.end = u"20241231";
        (void)base;
    };
    sheets.ScriptStatementSheet(period);
    Run();
    const ReportSempliceOpzioni stored = Stored();
    EXPECT_TRUE(stored.IsPeriodSelected());
    EXPECT_EQ(Text(stored.period.begin), "20240106");
    // Period texts follow the fixture's two-digit pattern, while the initial date below keeps its
    // four-digit year.
    EXPECT_EQ(Text(stored.texts[R::kInitialPeriod]), "06.01.24");
    EXPECT_EQ(Text(stored.texts[R::kFinalPeriod]), "31.12.24");
    EXPECT_EQ(stored.texts[R::kHeaderRow4Period], stored.period.GetPeriodText());
    EXPECT_EQ(Text(stored.texts[R::kInitialDate]), "01.01.2024");
    // The period's own keys are stored offset by 1100 in the same variables bag.
    EXPECT_TRUE(logic->GetReportVariables().HasAnyKey({1100 + DatiSelezionaPeriodo::kKeyPeriodOn}));
    EXPECT_TRUE(Drawn(u"Estate decrease"));
    EXPECT_TRUE(Drawn(u"06.01.24"));
    EXPECT_TRUE(Drawn(u"1,500.00"));
}

TEST_F(ReportSempliceRunTest, ADeclinedCheckKeepsTheOptionsAndPrintsNothingSoDoesAMissingPrinter) {
    // An expense with no category makes the two results differ, so the result check asks its
    // question.
    Type(transactions, {{kDate, "20240120"}, {kAccount, "BANK"}, {kExpenses, "50.00"}});
    document->SetModified(false);
    prompts.ScriptAnswer(PromptService::kNo);
    sheets.ScriptStatementSheet(Print());
    Run();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, LoadLangString(6100));
    // Declining the check still stores the options: the texts are written and the file becomes
    // modified, yet nothing prints.
    EXPECT_FALSE(logic->GetReportTexts().IsEmpty());
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(printer.jobs, 0);

    prompts.ScriptAnswer(PromptService::kYes);
    // With no printer on the host, a confirmed sheet neither prints nor opens a preview.
    host.printer = nullptr;
    sheets.ScriptStatementSheet(Print());
    Run();
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_TRUE(host.previews.empty());

    document->SetActiveWindow(nullptr);
    sheets.ScriptStatementSheet(Print());
    // Without an active window the sheet is not shown, so the count stays at the two earlier runs.
    EXPECT_FALSE(Run());
    EXPECT_EQ(sheets.statementSheetShown.size(), 2u);
}

TEST_F(ReportSempliceRunTest, BadStoredBagsGiveTheirEmptyValues) {
    ContCampo& variables = logic->GetReportVariables();
    // Page 99 falls back to page 0, "yes" reads as off (only "1" turns a box on), and a megabyte
    // of text is kept whole.
    variables.SetText(1, u"99");
    variables.SetText(20, u"yes");
    variables.SetText(21, u"1");
    variables.SetText(12, CStringW(std::u16string(1 << 20, u'x').c_str()));
    logic->GetReportTexts().SetText(7, u"Own estate");
    // A margin that does not read is shown as "0.00 cm".
    logic->GetReportMargins().SetText(1, u"abc");
    sheets.ScriptStatementSheet(Print());
    Run();
    ASSERT_EQ(sheets.statementSheetShown.size(), 1u);
    EXPECT_EQ(Shown(0).startPage, 0);
    EXPECT_FALSE(Shown(0).boxes[R::kAccounts]);
    EXPECT_TRUE(Shown(0).boxes[R::kCategories]);
    EXPECT_EQ(Shown(0).record.texts[R::kHeaderRow3].GetLength(), 1u << 20);
    EXPECT_EQ(Text(Shown(0).marginEdits[0]), "0.00 cm");
    // Row 1 was missing: the first-use texts are given again.
    EXPECT_TRUE(Drawn(u"Acme Ltd"));
    // Absent row texts are empty: the categories' title is gone, the
    // estate part is not printed.
    EXPECT_FALSE(Drawn(u"Operating result"));
    // The accounts box reads as off from "yes", so this estate text is not printed, while the
    // categories part, which is on, still shows "Sales".
    EXPECT_FALSE(Drawn(u"Own estate"));
    EXPECT_TRUE(Drawn(u"Sales"));
    EXPECT_EQ(printer.jobs, 1);
}

} // namespace
