// The report run from the menu command and from a drill-down: the sheet
// (scripted), the stored options, the table opened in the active window.
#include "../accounting/RecordingInfoPane.h"
#include "VatReportFixture.h"

#include "document/DataUnitPosition.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/PromptService.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "reports/RiassuntoIvaLauncher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window on the fixture's document that records every table position it is asked to open and
// always reports success. When shownOnOpen is set, opening also makes that view the current one,
// so a test can see which view the run works on afterwards.
class OpeningWindow : public OrvDataWindow {
public:
    explicit OpeningWindow(OrvCartella* document) : document_(document) {}
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return current; }
    void GetPlacement(DataWindowPlacement&) const override {}
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        // A null shownOnOpen leaves the current view as it was. The second half of the row-heights
        // test relies on this to keep the transactions view current.
        if (shownOnOpen) current = shownOnOpen;
        return true;
    }
    OrvDataView* current = nullptr;
    // The view the window shows once a table is opened in it.
    OrvDataView* shownOnOpen = nullptr;
    std::vector<DataUnitPosition> opened;

private:
    OrvCartella* document_;
};

// Holds at most one window. FindByDocument returns it only when its document matches, and every
// notification code sent to the document's windows is kept so a test can search for
// kWindowDerivedTable.
class OneWindowList : public WindowList {
public:
    bool Contains(const OrvDataWindow* window) const override { return window && window == shown; }
    void NotifyDocumentWindows(OrvCartella*, int code, int, int) override { codes.push_back(code); }
    void DetachDocumentWindows(OrvCartella*) override {}
    OrvDataWindow* FindByDocument(const OrvCartella* document) const override {
        return shown && shown->GetDocument() == document ? shown : nullptr;
    }
    OrvDataWindow* shown = nullptr;
    std::vector<int> codes;
};

// A grid view that records the plain drill-down's extraction and counts the
// recalculations of its row heights.
class RecordingView : public OrvDataView {
public:
    using OrvDataView::OrvDataView;
    void Notify(int, int, int) override {}
    void GetPosition(DataUnitPosition&) const override {}
    bool IsGridView() const override { return true; }
    // Records "column=text", so a drill-down on column 1012 holding "Entry" becomes "1012=Entry".
    void ExtractByValue(int column, const CStringW& text, int) override {
        extracted.push_back(std::to_string(column) + "=" + TextToUtf8(text));
    }
    bool RecalcAllRowHeights() override {
        ++recalculated;
        return true;
    }
    std::vector<std::string> extracted;
    int recalculated = 0;
};

// Puts this fixture's window list and launcher in place for each test and keeps the previous ones.
// It makes the recording window the document's active window, because the command does nothing
// without one.
class VatReportRunTest : public VatReportFixture {
protected:
    void SetUp() override {
        VatReportFixture::SetUp();
        // SetWindowList and SetVatReportLauncher return what was installed before; TearDown puts
        // it back.
        previousWindows_ = SetWindowList(&windows);
        previousLauncher_ = SetVatReportLauncher(&launcher);
        window = std::make_unique<OpeningWindow>(document);
        windows.shown = window.get();
        document->SetActiveWindow(window.get());
        Answering(true);
    }
    // Restores the launcher and then the window list, the reverse of SetUp, before the base
    // fixture tears down the document.
    void TearDown() override {
        SetVatReportLauncher(previousLauncher_);
        SetWindowList(previousWindows_);
        VatReportFixture::TearDown();
    }

    // The sheet answers OK after edit changed the working copy, which it records.
    void ScriptOk(std::function<void(RiassuntoIva_Parametri&)> edit) {
        // The options are recorded before edit runs, so seen holds what the sheet was opened with,
        // for example the period dates. Returning true is the OK answer.
        prompts.ScriptVatReportOptions([this, edit](RiassuntoIva_Parametri& options) {
            seen.push_back(options);
            edit(options);
            return true;
        });
    }

    OneWindowList windows;
    std::unique_ptr<OpeningWindow> window;
    RiassuntoIvaLauncher launcher;
    // Tests expect clearCount 0 after a cancelled run and 1 after an accepted one.
    RecordingInfoPane pane;
    std::vector<RiassuntoIva_Parametri> seen;

private:
    WindowList* previousWindows_ = nullptr;
    VatReportLauncher* previousLauncher_ = nullptr;
};

TEST_F(VatReportRunTest, CancelBuildsNothingAndKeepsTheOptions) {
    ContCampo beforeBag, afterBag;
    // The stored options are serialised before and after the command; equal bags show that
    // cancelling left them untouched.
    Stored().Save(beforeBag, 0);
    // No scripted answer: the sheet is cancelled.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kVatReportOptions), 1);
    EXPECT_EQ(report->GetRowCount(), 0);
    EXPECT_TRUE(window->opened.empty());
    Stored().Save(afterBag, 0);
    EXPECT_TRUE(beforeBag.Equals(afterBag));
    EXPECT_EQ(pane.clearCount, 0);
}

TEST_F(VatReportRunTest, OkStoresTheOptionsAndOpensTheReport) {
    ScriptOk([](RiassuntoIva_Parametri& options) {
        options.SetStartPage(1);
        options.flags[RiassuntoIva_Parametri::kTotalsByAccount] = true;
        // The blanks around the code are trimmed when stored: "  V22 " is saved as "V22".
        options.codeOrGroup = u"  V22 ";
    });
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    ASSERT_EQ(seen.size(), 1u);
    // The sheet's period page starts from the dates of the transactions.
    EXPECT_EQ(Text(seen[0].period.firstDate), "20240115");
    EXPECT_EQ(Text(seen[0].period.lastDate), "20240320");

    EXPECT_EQ(Stored().GetStartPage(), 1);
    EXPECT_TRUE(Stored().flags[RiassuntoIva_Parametri::kTotalsByAccount]);
    EXPECT_EQ(Text(Stored().codeOrGroup), "V22");
    EXPECT_EQ(pane.clearCount, 1);
    ASSERT_EQ(window->opened.size(), 1u);
    // The report opens in its base view with no row or column selected (-1, -1).
    EXPECT_EQ(window->opened[0].unitId, ContBase::kVatReportId);
    EXPECT_EQ(window->opened[0].viewIndex, RiassuntoIva::kBaseView);
    EXPECT_EQ(window->opened[0].row, -1);
    EXPECT_EQ(window->opened[0].column, -1);
    EXPECT_TRUE(messages.IsWarningDialogOn());
    EXPECT_NE(std::find(windows.codes.begin(), windows.codes.end(), kWindowDerivedTable),
              windows.codes.end());
    // Account totals under each code: 3000 with V22, 4000 with I22.
    const int account = FindReportRow(kReportGroup, "_a_3000_c_V22");
    ASSERT_GE(account, 0);
    // 66.00 is the due VAT of the two V22 entries on account 3000: 22.00 from the 122 entry plus
    // 44.00 from the 244 entry.
    EXPECT_EQ(Cell(report, account, kDue), "66.00");
    EXPECT_EQ(Cell(report, account, kDescription), "Total for account: 3000 Purchases");
    // The only I22 entry, 61 on account 4000, gives 11.00 recoverable.
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_a_4000_c_I22"), kRecoverable), "11.00");
}

// The rebuilt rows (wrapped descriptions of the totals) get their heights
// once the report is shown; a view of another table is left alone.
TEST_F(VatReportRunTest, TheOpenedReportRecalculatesItsRowHeights) {
    ScriptOk([](RiassuntoIva_Parametri&) {});
    RecordingView reportView(report, window.get());
    RecordingView transactionsView(transactions, window.get());
    // Before the run the transactions view is current. Opening the report switches to reportView,
    // so only the report's view has its row heights recalculated.
    window->current = &transactionsView;
    window->shownOnOpen = &reportView;
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    EXPECT_EQ(reportView.recalculated, 1);
    EXPECT_EQ(transactionsView.recalculated, 0);

    // With shownOnOpen null the transactions view stays current after the second run, and its
    // count staying at 0 shows it is skipped.
    window->current = &transactionsView;
    window->shownOnOpen = nullptr;
    ScriptOk([](RiassuntoIva_Parametri&) {});
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    EXPECT_EQ(transactionsView.recalculated, 0);
    // The views are locals while the window lives on in the fixture, so current is cleared before
    // they are destroyed.
    window->current = nullptr;
}

TEST_F(VatReportRunTest, OnlyTotalsOpenTheTotalsView) {
    ScriptOk([](RiassuntoIva_Parametri& options) {
        // Turning transactions off makes the run open the totals view instead of the base view.
        options.flags[RiassuntoIva_Parametri::kIncludeTransactions] = false;
    });
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    ASSERT_EQ(window->opened.size(), 1u);
    EXPECT_EQ(window->opened[0].viewIndex, RiassuntoIva::kTotalsView);
}

TEST_F(VatReportRunTest, NothingRunsWithoutAnActiveWindow) {
    ScriptOk([](RiassuntoIva_Parametri&) {});
    // Without an active window the command fails before the sheet is even asked, and no rows are
    // built.
    document->SetActiveWindow(nullptr);
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdVatReport));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kVatReportOptions), 0);
    EXPECT_EQ(report->GetRowCount(), 0);
}

TEST_F(VatReportRunTest, AFileWithoutTransactionsOpensNothing) {
    ScriptOk([](RiassuntoIva_Parametri&) {});
    // Once the transactions table is deleted, BindTables rebinds the logic's tables. Run then
    // returns true yet builds no rows and opens nothing.
    ASSERT_TRUE(document->DeleteUnit(ContBase::kTransactionsId));
    logic->BindTables();
    RiassuntoIva builder(logic, CStringW());
    EXPECT_TRUE(builder.Run());
    EXPECT_TRUE(window->opened.empty());
    EXPECT_EQ(report->GetRowCount(), 0);
}

TEST_F(VatReportRunTest, ADrillDownOnACodeRunsTheReportForThatCode) {
    // A reversing entry of 122 with "-V22". The drill-down below presets the sheet with "V22",
    // without the sign.
    const int row = AddTransaction("20240310", "1000", "3000", "122", "-V22");
    ScriptOk(
        [](RiassuntoIva_Parametri& options) { options.flags[RiassuntoIva_Parametri::kOnlyCode] = true; });
    logic->DrillDown(window.get(), ContBase::kTransactionsId, row, kVatCode);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Text(seen[0].codeOrGroup), "V22");
    // With only this code selected, each row carries no code, V22 or -V22.
    for (int i = 0; i < report->GetRowCount(); ++i) {
        const std::string code = Cell(report, i, kVatCode);
        EXPECT_TRUE(code == "" || code == "V22" || code == "-V22") << code;
    }
    EXPECT_EQ(FindReportRow(kReportGroup, "_c_I22"), -1);
    // 22.00 + 44.00 - 22.00.
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_c_V22"), kDue), "44.00");
    ASSERT_EQ(window->opened.size(), 1u);

    // From the codes table too, and a rate runs the whole report.
    seen.clear();
    // Row 1 of the codes table is I22, the second code added. A drill on its key presets that
    // code.
    logic->DrillDown(window.get(), ContBase::kVatCodesId, 1, kKey);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Text(seen[0].codeOrGroup), "I22");
    seen.clear();
    // The stored code is set first. A drill on the rate leaves the sheet showing it rather than
    // replacing it with I22.
    Stored().codeOrGroup = u"V22";
    logic->DrillDown(window.get(), ContBase::kVatCodesId, 1, kRate);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Text(seen[0].codeOrGroup), "V22");
}

TEST_F(VatReportRunTest, OtherCellsGetThePlainDrillDown) {
    RecordingView view(transactions, window.get());
    window->current = &view;
    // A description cell is not a VAT code, so the current view extracts by its value and no sheet
    // is asked.
    logic->DrillDown(window.get(), ContBase::kTransactionsId, 0, kDescription);
    EXPECT_EQ(view.extracted, (std::vector<std::string>{"1012=Entry"}));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kVatReportOptions), 0);

    // Without VAT the code column is an ordinary cell.
    logic->GetProperties().hasVat = false;
    logic->DrillDown(window.get(), ContBase::kTransactionsId, 0, kVatCode);
    EXPECT_EQ(view.extracted.back(), "1111=V22");
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kVatReportOptions), 0);
    window->current = nullptr;
}

} // namespace
