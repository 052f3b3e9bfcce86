// The grid's Print command (24337): the print dialog's presets from the view,
// then the table printout handed to the application printer with the job's
// orientation and copies; nothing without a printer.
#include "GridCommandFixture.h"

#include "core/LangString.h"
#include "document/DlgDefTabStampaModel.h"
#include "document/DocumentHost.h"
#include "grid/TabDatiStampa.h"
#include "platform/Printer.h"
#include "platform/Printout.h"
#include "platform/test/RecordingPrinter.h"

#include <map>

namespace {

// What the window's preview was given, answering a set result.
struct PreviewSeen {
    // Counts preview calls so that tests can tell a direct print from a previewed one.
    int calls = 0;
    std::u16string printoutTitle;
    CStringW caption;
    bool showSetup = true;
    // True when the printer handed to the preview already held job options, which are then copied
    // into job.
    bool jobPending = false;
    Printer::JobOptions job;
    int pages = 0;
};

class PrinterHost : public DocumentHost {
public:
    Printer* GetPrinter() override { return printer; }
    // Records what the preview was given. Its return value decides the outcome: in these tests 1
    // goes on to print, while 0 and 2 print nothing.
    int PrintPreview(Printer& printerShown, Printout& printout, const CStringW& title, bool showSetup) override {
        ++seen.calls;
        seen.printoutTitle = printout.GetTitle();
        seen.caption = title;
        seen.showSetup = showSetup;
        // The cast relies on the preview being handed the recording printer that this host
        // supplies.
        seen.jobPending = static_cast<RecordingPrinter&>(printerShown).Pending(seen.job);
        // Probes pages from 1 upward until HasPage fails, leaving the count of consecutive pages.
        for (seen.pages = 0; printout.HasPage(seen.pages + 1);)
            ++seen.pages;
        return answer;
    }
    Printer* printer = nullptr;
    int answer = 0;
    PreviewSeen seen;
};

class PrintCommandTest : public GridCommandFixture {
protected:
    // The host must point at the recording printer before it is installed as the document host.
    // The destructor restores the previous host.
    PrintCommandTest() {
        host_.printer = &printer_;
        previousHost_ = SetDocumentHost(&host_);
    }
    ~PrintCommandTest() override { SetDocumentHost(previousHost_); }

    // Tests set zoom, orientation and margins here: the print setup of the view entry matching the
    // view's current number.
    ViewPrintSetup& ViewSetup(ODTView* view) {
        return view->GetTable()->GetViews().FindView(view->GetCurrentViewNumber())->PrintSetup();
    }

    RecordingPrinter printer_;
    PrinterHost host_;
    DocumentHost* previousHost_ = nullptr;
};

TEST_F(PrintCommandTest, TheDialogOpensWithTheViewsZoomAndTheWholeRowSelection) {
    ODTView* view = Show(40);
    ViewSetup(view).Zoom = -120;
    EXPECT_TRUE(Query(view, ODTView::kCmdPrint).enabled);
    SelectRows(view, 10, 19);
    PromptService::PrintFields seen;
    // The script copies the fields before changing them, so seen holds the presets the view gave
    // the dialog. It then asks for 3 copies starting at page 7.
    prompts.ScriptPrint([&](PromptService::PrintFields& fields) {
        seen = fields;
        fields.firstPageNumber = 7;
        fields.copies = 3;
        return true;
    });
    // SelectRows 10 to 19 is expected to print rows labelled 11 to 20, so the selection is
    // zero-based while row labels start at 1.
    ASSERT_TRUE(Run(view, ODTView::kCmdPrint));
    EXPECT_EQ(seen.zoom, -120);
    EXPECT_TRUE(seen.selectedRowsOnly);
    EXPECT_TRUE(bool(seen.pageSetup));
    EXPECT_TRUE(seen.previewAvailable);
    // Printing from the dialog without Preview never reaches the window's preview.
    EXPECT_EQ(host_.seen.calls, 0);

    EXPECT_EQ(printer_.title, u"Ledger");
    EXPECT_TRUE(printer_.hadJob);
    EXPECT_EQ(printer_.job.copies, 3);
    EXPECT_TRUE(printer_.job.collate);
    EXPECT_FALSE(printer_.job.landscape);
    // Page numbers print as "- n -", starting from the dialog's first page number.
    EXPECT_TRUE(printer_.Printed(u"- 7 -"));
    EXPECT_TRUE(printer_.Printed(u"Row 11"));
    EXPECT_TRUE(printer_.Printed(u"Row 20"));
    EXPECT_FALSE(printer_.Printed(u"Row 10"));
    EXPECT_FALSE(printer_.Printed(u"Row 21"));
}

TEST_F(PrintCommandTest, PrintTableFollowsTheViewAndTheTable) {
    ODTView* view = Show(30);
    ViewSetup(view).Landscape = true;
    // With an empty table name, the job is titled with the language string kTextPrinter.
    view->GetTable()->SetName(CStringW());
    ASSERT_TRUE(view->PrintTable(1, 30000, 1, 1, false, 0));
    EXPECT_TRUE(printer_.job.landscape);
    EXPECT_EQ(printer_.title, std::u16string(LoadLangString(ODTView::kTextPrinter).Units()));
    EXPECT_TRUE(printer_.Printed(u"Row 1"));
    EXPECT_TRUE(printer_.Printed(u"Row 30"));
    // Thirty rows fit on one page.
    EXPECT_EQ(printer_.pages, 1);

    // A failed job answers false; no printer prints nothing.
    printer_.answer = false;
    EXPECT_FALSE(view->PrintTable(1, 30000, 1, 1, false, 0));
    host_.printer = nullptr;
    // -1 is a marker: if it survives, no printout ran.
    printer_.pages = -1;
    EXPECT_FALSE(view->PrintTable(1, 30000, 1, 1, false, 0));
    EXPECT_EQ(printer_.pages, -1);
}

TEST_F(PrintCommandTest, CancelledDialogPrintsNothing) {
    ODTView* view = Show(5);
    prompts.ScriptPrint([](PromptService::PrintFields&) { return false; });
    printer_.pages = -1;
    view->Print();
    EXPECT_EQ(printer_.pages, -1);
    EXPECT_FALSE(printer_.hadJob);
}

} // namespace

// "Page setup..." in the print dialog runs the view's page set-up: one undo
// step "Edit view", and the pages printed next use its margins.
TEST_F(PrintCommandTest, PageSetupFromThePrintDialogIsOneStepAndMovesThePrint) {
    ODTView* view = Show(5);
    // Margins count in tenths of a millimetre. 100 is 1 cm, and the "5 cm" typed below becomes
    // 500.
    ViewSetup(view).MarginTop = 100;
    ASSERT_TRUE(view->PrintTable(1, 30000, 1, 1, false, 0));
    ASSERT_EQ(printer_.textTops.count(u"Row 1"), 1u);
    const int topBefore = printer_.textTops[u"Row 1"];

    prompts.ScriptPageSetup([](DlgDefTabStampaModel& page) {
        page.marginTop = CStringW(u"5 cm");
        return true;
    });
    prompts.ScriptPrint([](PromptService::PrintFields& fields) {
        // The script refuses the dialog when it offers no page set-up, so the test cannot pass
        // without running it.
        if (!fields.pageSetup) return false;
        fields.pageSetup();
        return true;
    });
    // Records the undo count first, so that page set-up plus printing can be shown to add exactly
    // one step.
    const int steps = History().GetUndoCount();
    ASSERT_TRUE(Run(view, ODTView::kCmdPrint));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(TopUndoName(), 3340);
    EXPECT_EQ(ViewSetup(view).MarginTop, 500);
    ASSERT_EQ(printer_.textTops.count(u"Row 1"), 1u);
    // 4 cm more at 10 px a millimetre.
    EXPECT_EQ(printer_.textTops[u"Row 1"] - topBefore, 400);

    // Undo gives the old margins back, and the print follows.
    ASSERT_TRUE(History().Undo(view->GetTable()));
    EXPECT_EQ(ViewSetup(view).MarginTop, 100);
    ASSERT_TRUE(view->PrintTable(1, 30000, 1, 1, false, 0));
    EXPECT_EQ(printer_.textTops[u"Row 1"], topBefore);
}

namespace {

// Print preview (2158) and the print dialog's Preview: the table's printout
// in the window's preview, in the view's orientation and without Setup;
// printing follows only when the preview answers Print.
TEST_F(PrintCommandTest, ThePreviewComesFirstAndPrintingFollowsOnlyItsPrint) {
    ODTView* view = Show(30);
    ViewSetup(view).Landscape = true;
    SelectRows(view, 10, 19);
    EXPECT_TRUE(Query(view, ODTView::kCmdPrintPreview).enabled);
    // Each source is tried with answers 0, 1 and 2; only 1 prints.
    const struct {
        bool fromDialog;
        int answer;
        bool prints;
    } cases[] = {{false, 0, false}, {false, 2, false}, {false, 1, true},
                 {true, 0, false},  {true, 2, false},  {true, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fromDialog ? "dialog" : "2158") + " answering " + std::to_string(c.answer));
        host_.answer = c.answer;
        // Resets what the host saw and what the printer printed, so each case starts clean.
        host_.seen = PreviewSeen();
        printer_.pages = -1;
        printer_.texts.clear();
        // The script chooses Preview in the dialog, along with 7 and 3. The menu path is expected
        // to print one copy from page 1 instead.
        prompts.ScriptPrint([](PromptService::PrintFields& fields) {
            fields.preview = true;
            fields.firstPageNumber = 7;
            fields.copies = 3;
            return true;
        });
        ASSERT_TRUE(Run(view, c.fromDialog ? ODTView::kCmdPrint : ODTView::kCmdPrintPreview));
        EXPECT_EQ(host_.seen.calls, 1);
        EXPECT_EQ(host_.seen.printoutTitle, u"Ledger");
        EXPECT_EQ(host_.seen.caption, CStringW(u"Ledger"));
        EXPECT_FALSE(host_.seen.showSetup);
        EXPECT_TRUE(host_.seen.jobPending) << "the preview's device takes the job's orientation";
        EXPECT_TRUE(host_.seen.job.landscape);
        EXPECT_GE(host_.seen.pages, 1);
        Printer::JobOptions left;
        if (!c.prints) {
            EXPECT_EQ(printer_.pages, -1);
            // A declined preview must leave no pending job options on the printer, because a later
            // printout would otherwise pick them up.
            EXPECT_FALSE(printer_.Pending(left)) << "no job options are left for another printout";
            continue;
        }
        ASSERT_EQ(printer_.pages, 1);
        EXPECT_TRUE(printer_.job.landscape);
        EXPECT_EQ(printer_.job.copies, c.fromDialog ? 3 : 1);
        EXPECT_TRUE(printer_.Printed(c.fromDialog ? u"- 7 -" : u"- 1 -"));
        EXPECT_TRUE(printer_.Printed(u"Row 11"));
        EXPECT_TRUE(printer_.Printed(u"Row 20"));
        EXPECT_FALSE(printer_.Printed(u"Row 21"));
    }

    // Without a selection of whole rows every row is previewed and printed.
    view->GetSelection().Set(Posizione(0, 0), false, false);
    host_.answer = 1;
    ASSERT_TRUE(Run(view, ODTView::kCmdPrintPreview));
    EXPECT_TRUE(printer_.Printed(u"Row 1"));
    EXPECT_TRUE(printer_.Printed(u"Row 30"));

    // Without a printer nothing is previewed.
    host_.printer = nullptr;
    host_.seen = PreviewSeen();
    // Without a printer, PreviewTable answers 0 and never calls the host's preview.
    EXPECT_EQ(view->PreviewTable(1, 30000, 1, 1, false, 0), 0);
    EXPECT_EQ(host_.seen.calls, 0);
}

} // namespace
