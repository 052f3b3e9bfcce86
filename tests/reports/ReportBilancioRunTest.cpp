// Command 9032 run headless: the stored options read and given first-use
// texts, the sheet (scripted), the options stored back, then the report
// printed at once or through the preview, whose Setup shows the sheet again.
#include "BalanceSheetFixture.h"
#include "ReportRunEnvironment.h"

#include "accounting/Dlg_ReportBilancio.h"
#include "accounting/Dlg_ReportMargini.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "platform/Printout.h"
#include "platform/test/RecordingPrinter.h"
#include "reports/ReportBilancioLauncher.h"
#include "services/MessageRecord.h"
#include "services/PrintAndReport.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using R = ReportBilancioOpzioni;
using Answer = ScriptedAccountingSheets::EnhancedSheetAnswer;

// SetUp posts a profit, installs the launcher into the run environment, and sets the dates and
// header rows that the first-use texts come from. It then clears the modified flag so each test
// sees only what Run stores, and answers yes by default. TearDown restores the environment before
// the base fixture is torn down.
class ReportBilancioRunTest : public BalanceSheetFixture {
protected:
    void SetUp() override {
        BalanceSheetFixture::SetUp();
        PostProfit();
        run_.Install(launcher);
        run_.ShowIn(document);
        logic->GetProperties().openingDate = u"20240101";
        logic->GetProperties().closingDate = u"20241231";
        document->GetBaseData().Intestazione1 = u"Acme Ltd";
        document->GetBaseData().Intestazione2 = u"Accounts 2024";
        document->SetModified(false);
        Answering(true);
    }
    void TearDown() override {
        run_.Restore();
        BalanceSheetFixture::TearDown();
    }

    // The result is whether the command ran; it is false when there is no active window.
    bool Run() { return logic->ExecuteOwnCommand(ContDoppia::kCmdEnhancedBalanceSheet); }
    // Print confirms the sheet and prints at once, Preview confirms it and opens the preview, and
    // Cancel closes it; all three leave page 0 and no edit.
    static Answer Print() { return Answer{true, true, 0, nullptr}; }
    static Answer Preview() { return Answer{true, false, 0, nullptr}; }
    static Answer Cancel() { return Answer{false, false, 0, nullptr}; }
    // Formats a yyyymmdd date the way the sheet shows dates, so the expectations hold under any
    // locale.
    std::string Date(const char* date) const {
        CStringW text(Utf8ToText(date));
        text.FormatLocaleDate();
        return Text(text);
    }
    // Drawn on any page, as a line or in its cell's rectangle.
    bool Drawn(const std::u16string& text) const { return printer.textTops.count(text) > 0; }
    // at() throws on a bad index, so a sheet shown fewer times than expected fails the test
    // instead of reading past the vector.
    const ReportBilancioOpzioni& Shown(size_t index) const {
        return sheets.enhancedSheetShown.at(index).record;
    }

    // run_ is declared before the three references, so it is built first and they bind to members
    // that already exist; moving it below them would bind them to unbuilt objects.
    ReportRunEnvironment run_;
    ReportBilancioLauncher launcher;
    ScriptedAccountingSheets& sheets = run_.sheets;
    RecordingPrinter& printer = run_.printer;
    PreviewHost& host = run_.host;
};

// The first-use texts come from the fixture: header rows from the base data, the current balance
// date from the closing date, the prior one from the opening date, and the profit texts from the
// year and the year before.
TEST_F(ReportBilancioRunTest, NewFileShowsFirstUseTextsAndPrintPrintsWithoutPreview) {
    sheets.ScriptEnhancedSheet(Print());
    EXPECT_TRUE(Run());
    ASSERT_EQ(sheets.enhancedSheetShown.size(), 1u);
    const ReportBilancioOpzioni& shown = Shown(0);
    EXPECT_EQ(Text(shown.texts[R::kHeaderRow1]), "Acme Ltd");
    EXPECT_EQ(Text(shown.texts[R::kHeaderRow2]), "Accounts 2024");
    EXPECT_EQ(Text(shown.texts[R::kBalanceCurrent]), Date("20241231"));
    EXPECT_EQ(Text(shown.texts[R::kProfitCurrent]), "2024");
    EXPECT_EQ(Text(shown.texts[R::kBalancePrior]), Date("20240101"));
    EXPECT_EQ(Text(shown.texts[R::kProfitPrior]), "2023");
    EXPECT_EQ(shown.options, ReportBilancioOpzioni().options);
    CStringW top;
    shown.margins.GetText(1, top);
    // The top margin is stored as 650, which the sheet later shows as 6.50 cm.
    EXPECT_EQ(Text(top), "650");
    // The file has no currencies: box 55 hidden.
    EXPECT_FALSE(sheets.enhancedSheetShown[0].boxShown[R::kAccountCurrency]);

    // Print goes straight to one portrait job with no preview.
    EXPECT_TRUE(host.previews.empty());
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_TRUE(printer.hadJob);
    EXPECT_FALSE(printer.job.landscape);
    EXPECT_EQ(printer.title, std::u16string(LoadLangString(9249).Units()));
    for (const char16_t* text : {u"Acme Ltd", u"ASSETS", u"TOTAL ASSETS", u"Bank", u"1,000.00", u"Profit"})
        EXPECT_TRUE(Drawn(text)) << Text(CStringW(text));

    // The confirmed options are the file's now.
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(logic->GetReportTexts().IsEmpty());
    EXPECT_TRUE(logic->GetReportTexts().Equals(shown.sectionTexts));
    EXPECT_TRUE(logic->GetReportVariables().TextEquals(10, u"Acme Ltd"));
    EXPECT_TRUE(logic->GetReportMargins().TextEquals(1, u"650"));
}

// Cancel leaves all three stored bags empty and the file unmodified. Without an active window, Run
// returns false before the sheet is shown, so the count stays at 1.
TEST_F(ReportBilancioRunTest, CancelStoresNothingAndNoActiveWindowShowsNothing) {
    sheets.ScriptEnhancedSheet(Cancel());
    EXPECT_TRUE(Run());
    EXPECT_EQ(sheets.enhancedSheetShown.size(), 1u);
    EXPECT_TRUE(logic->GetReportTexts().IsEmpty());
    EXPECT_TRUE(logic->GetReportVariables().IsEmpty());
    EXPECT_TRUE(logic->GetReportMargins().IsEmpty());
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(printer.jobs, 0);

    document->SetActiveWindow(nullptr);
    sheets.ScriptEnhancedSheet(Print());
    EXPECT_FALSE(Run());
    EXPECT_EQ(sheets.enhancedSheetShown.size(), 1u);
    EXPECT_EQ(printer.jobs, 0);
}

// A second run with unchanged answers stores equal bags and does not mark the file. Typing 2.5 cm
// on the margins page stores 250, and the third showing displays the earlier 650 as 6.50 cm.
TEST_F(ReportBilancioRunTest, UnchangedOptionsLeaveTheFileUnmodifiedAChangedMarginMarksIt) {
    sheets.ScriptEnhancedSheet(Print());
    Run();
    document->SetModified(false);
    const ContCampo margins = logic->GetReportMargins();

    sheets.ScriptEnhancedSheet(Print());
    Run();
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(logic->GetReportMargins().Equals(margins));

    Answer changed = Print();
    changed.edit = [](Dlg_ReportBilancio&, Dlg_ReportMargini& page, ReportBilancioOpzioni&) {
        page.edits[0] = u"2.5 cm";
    };
    sheets.ScriptEnhancedSheet(changed);
    Run();
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(logic->GetReportMargins().TextEquals(1, u"250"));
    EXPECT_EQ(Text(sheets.enhancedSheetShown[2].marginEdits[0]), "6.50 cm");
}

// The page chosen on one run is the page the next showing starts on, and typed texts are stored
// and shown again.
TEST_F(ReportBilancioRunTest, StoredTextsComeBackAndAnEmptyFirstRowResetsTheFirstUseTexts) {
    Answer typed = Print();
    typed.page = 2;
    typed.edit = [](Dlg_ReportBilancio& base, Dlg_ReportMargini&, ReportBilancioOpzioni&) {
        base.edits[Dlg_ReportBilancio::kRow3] = u"Audited";
        base.edits[Dlg_ReportBilancio::kRow4] = u"Fourth";
        base.edits[Dlg_ReportBilancio::kBalanceCurrent] = u"Year end";
    };
    sheets.ScriptEnhancedSheet(typed);
    Run();
    EXPECT_TRUE(Drawn(u"Audited"));
    EXPECT_TRUE(Drawn(u"Year end"));

    sheets.ScriptEnhancedSheet(Cancel());
    Run();
    EXPECT_EQ(Text(Shown(1).texts[R::kHeaderRow3]), "Audited");
    EXPECT_EQ(Text(Shown(1).texts[R::kBalanceCurrent]), "Year end");
    EXPECT_EQ(sheets.enhancedSheetShown[1].startPage, 2);

    // Row 1 emptied: rows 1 and 2 and the headings start again, rows 3 and 4 stay.
    logic->GetReportVariables().RemoveKey(10);
    logic->GetReportVariables().SetText(50, u"Period row");
    sheets.ScriptEnhancedSheet(Cancel());
    Run();
    EXPECT_EQ(Text(Shown(2).texts[R::kHeaderRow1]), "Acme Ltd");
    EXPECT_EQ(Text(Shown(2).texts[R::kBalanceCurrent]), Date("20241231"));
    EXPECT_EQ(Text(Shown(2).texts[R::kHeaderRow3]), "Audited");
    EXPECT_EQ(Text(Shown(2).texts[R::kHeaderRow4]), "Fourth");
    EXPECT_EQ(Text(Shown(2).texts[R::kHeaderRow4Period]), "Period row");
}

// Turning the period on puts the period text into row 4 and the current profit, puts the period
// end into the current balance, and disables the prior-year edits and box. Turning it off again
// brings back the year's texts.
TEST_F(ReportBilancioRunTest, APeriodShowsItsTextsAndDisablesThePriorYear) {
    Answer period = Preview();
    period.edit = [](Dlg_ReportBilancio& base, Dlg_ReportMargini&, ReportBilancioOpzioni& record) {
        // As the period page does, then the base page shown again.
        record.period.periodOn = true;
        record.period.begin = u"20240201";
        record.period.end = u"20240229";
        base.LoadControls();
        EXPECT_EQ(base.edits[Dlg_ReportBilancio::kRow4], record.period.GetPeriodText());
        EXPECT_EQ(base.edits[Dlg_ReportBilancio::kProfitCurrent], record.period.GetPeriodText());
        CStringW end(u"20240229");
        end.FormatLocaleDate();
        EXPECT_EQ(base.edits[Dlg_ReportBilancio::kBalanceCurrent], end);
        EXPECT_FALSE(base.editEnabled[Dlg_ReportBilancio::kBalancePrior]);
        EXPECT_FALSE(base.editEnabled[Dlg_ReportBilancio::kProfitPrior]);
        EXPECT_FALSE(base.boxEnabled[R::kPriorYear]);
        // Back to the whole year: the year's texts were kept.
        record.period.periodOn = false;
        base.LoadControls();
        EXPECT_EQ(Text(base.edits[Dlg_ReportBilancio::kProfitCurrent]), "2024");
        EXPECT_TRUE(base.boxEnabled[R::kPriorYear]);
        record.period.periodOn = true;
        base.LoadControls();
    };
    sheets.ScriptEnhancedSheet(period);
    Run();
    ASSERT_EQ(sheets.enhancedSheetShown.size(), 1u);
    // The preview was closed: nothing printed, the period stored.
    EXPECT_EQ(host.previews.size(), 1u);
    EXPECT_EQ(printer.jobs, 0);
    ReportBilancioOpzioni stored;
    stored.Load(logic->GetReportVariables(), 0);
    EXPECT_TRUE(stored.IsPeriodSelected());
    // The stored current profit text is the year's, not the period's.
    EXPECT_EQ(Text(stored.texts[R::kProfitCurrent]), "2024");
}

TEST_F(ReportBilancioRunTest, PreviewSetupShowsTheSheetAgainPrintPrints) {
    sheets.ScriptEnhancedSheet(Preview());
    Answer second = Preview();
    second.edit = [](Dlg_ReportBilancio& base, Dlg_ReportMargini&, ReportBilancioOpzioni&) {
        base.edits[Dlg_ReportBilancio::kRow3] = u"Second run";
    };
    sheets.ScriptEnhancedSheet(second);
    // Answers are used in order: 2, Setup, shows the sheet a second time with the second script;
    // 1, Print, ends the second preview with a single job.
    host.answers = {2, 1};
    EXPECT_TRUE(Run());
    EXPECT_EQ(sheets.enhancedSheetShown.size(), 2u);
    EXPECT_EQ(host.previews.size(), 2u);
    EXPECT_TRUE(host.setupOffered);
    EXPECT_EQ(host.previewTitle, std::u16string(LoadLangString(9249).Units()));
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_TRUE(Drawn(u"Second run"));
}

// A totals result of 90 against a computed 100 raises one prompt; answering No fails the build.
// The options are still stored and nothing prints.
TEST_F(ReportBilancioRunTest, FailedBuildKeepsTheOptionsAndPrintsNothingNoPrinterPrintsNothing) {
    logic->GetTotals()->GetRows().RowAt(TotalsResultRow())->SetCellText(kBalance, u"90.00");
    prompts.ScriptAnswer(PromptService::kNo);
    sheets.ScriptEnhancedSheet(Print());
    Run();
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_FALSE(logic->GetReportTexts().IsEmpty());
    EXPECT_EQ(printer.jobs, 0);

    // With the totals matching again and no printer on the host, nothing prints and no preview
    // opens.
    logic->GetTotals()->GetRows().RowAt(TotalsResultRow())->SetCellText(kBalance, u"100.00");
    host.printer = nullptr;
    sheets.ScriptEnhancedSheet(Print());
    Run();
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_TRUE(host.previews.empty());
}

// A print that fails, at once or from the preview's Print, leaves one message
// each, naming its output and the cause; a print that worked leaves none.
TEST_F(ReportBilancioRunTest, AFailedPrintSaysWhereAndWhy) {
    sheets.ScriptEnhancedSheet(Print());
    Run();
    EXPECT_EQ(CountMessages(kTextPrintFailed), 0);

    // From here each print fails: once at once and once from the preview's Print, answered 1.
    // Three jobs are started in all, and only the two failures leave messages.
    printer.answer = false;
    printer.error = u"No space left on device";
    printer.output = u"/full/disk/balance.pdf";
    sheets.ScriptEnhancedSheet(Print());
    Run();
    sheets.ScriptEnhancedSheet(Preview());
    host.answers = {1};
    Run();
    EXPECT_EQ(printer.jobs, 3);
    ASSERT_EQ(CountMessages(kTextPrintFailed), 2);
    // The subject is the output path and the text is the cause after the fixed prefix.
    const MessageRecord* message = messages.GetMessage(0);
    EXPECT_EQ(Text(message->subject), "/full/disk/balance.pdf");
    EXPECT_EQ(Text(message->text), "Not printed: No space left on device");
}

TEST_F(ReportBilancioRunTest, BadStoredBagsGiveDefaults) {
    ContCampo& variables = logic->GetReportVariables();
    // Unreadable or out-of-range stored values fall back: the start page is 0, kAssets is off and
    // the margin reads 0.00 cm. An option stored as 1 reads as on, and a row 3 text of 1 << 20
    // characters is kept whole.
    variables.SetText(1, u"99");
    variables.SetText(20, u"yes");
    variables.SetText(32, u"1");
    variables.SetText(21, u"1");
    variables.SetText(12, CStringW(std::u16string(1 << 20, u'x').c_str()));
    logic->GetReportTexts().SetText(1, u"Own assets");
    logic->GetReportMargins().SetText(1, u"abc");
    sheets.ScriptEnhancedSheet(Print());
    Run();
    ASSERT_EQ(sheets.enhancedSheetShown.size(), 1u);
    EXPECT_EQ(sheets.enhancedSheetShown[0].startPage, 0);
    EXPECT_FALSE(Shown(0).options[R::kAssets]);
    EXPECT_TRUE(Shown(0).options[R::kPercentages]);
    EXPECT_EQ(Shown(0).texts[R::kHeaderRow3].GetLength(), 1u << 20);
    EXPECT_EQ(Text(sheets.enhancedSheetShown[0].marginEdits[0]), "0.00 cm");
    // Absent options are off, absent section texts empty; row 1 is given again.
    EXPECT_TRUE(Drawn(u"Acme Ltd"));
    EXPECT_TRUE(Drawn(u"Loan"));
    EXPECT_FALSE(Drawn(u"Bank"));
    EXPECT_FALSE(Drawn(u"LIABILITIES"));
    EXPECT_EQ(printer.jobs, 1);
}

} // namespace
