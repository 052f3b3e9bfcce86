// The preview's rules on fake printouts that count the pages asked for.
#include "reports/PrintPreviewModel.h"

#include "platform/Printout.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Fake printout whose HasPage accepts pages 1 to pages_ and records every number it is asked, in
// order and with repeats, so tests can check how far the model probes; GetPageRange hands back
// minPage_ and maxPage_ for both pairs of its range and counts its own calls.
class CountingPrintout : public Printout {
public:
    // The page count and the maxPage bound are separate on purpose, so a test can give a bound
    // larger than the printout (INT_MAX) or smaller than it (1 on five pages).
    CountingPrintout(int pages, int maxPage, int minPage = 1) : pages_(pages), maxPage_(maxPage), minPage_(minPage) {}
    std::u16string GetTitle() const override { return u"Fake"; }
    PageRange GetPageRange() const override {
        ++rangeCalls;
        return {minPage_, maxPage_, minPage_, maxPage_};
    }
    // Page numbers below 1 are refused whatever pages_ is, so a printout built with 0 pages has no
    // page at all.
    bool HasPage(int page) override {
        asked.push_back(page);
        return page >= 1 && page <= pages_;
    }
    void PrintPage(int, Canvas&) override {}

    std::vector<int> asked;
    // Mutable because GetPageRange is const yet must count its calls.
    mutable int rangeCalls = 0;

private:
    int pages_;
    int maxPage_;
    int minPage_;
};

// Inclusive on both ends: Range(2, 4) gives {2, 3, 4}; from greater than to gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n)
        out.push_back(n);
    return out;
}

} // namespace

// With one real page, every move and every Can check fails even though the bound is INT_MAX, and a
// failed move leaves the current page at 1.
TEST(PrintPreviewModelTest, OnePagePrintoutOffersNoMove) {
    CountingPrintout printout(1, INT_MAX);
    PrintPreviewModel model(printout);
    model.ReadPageRange();
    EXPECT_EQ(model.GetCurrentPage(), 1);
    EXPECT_FALSE(model.CanFirstPage());
    EXPECT_FALSE(model.CanPreviousPage());
    EXPECT_FALSE(model.CanNextPage());
    EXPECT_FALSE(model.CanLastPage());
    EXPECT_FALSE(model.NextPage());
    EXPECT_FALSE(model.LastPage());
    EXPECT_FALSE(model.PreviousPage());
    EXPECT_EQ(model.GetCurrentPage(), 1);
}

// Page 1 is never asked. With the bound INT_MAX, LastPage asks 2 to 31 and stops at 31, the first
// page HasPage refuses, landing on 30; with the bound 30 it asks 2 to 30 and never asks past
// maxPage.
TEST(PrintPreviewModelTest, LastPageAsksEachFollowingPageUpToTheBound) {
    struct Case {
        int maxPage;
        std::vector<int> asked;
    };
    for (const Case& c : {Case{INT_MAX, Range(2, 31)}, Case{30, Range(2, 30)}}) {
        CountingPrintout printout(30, c.maxPage);
        PrintPreviewModel model(printout);
        model.ReadPageRange();
        EXPECT_TRUE(model.LastPage());
        EXPECT_EQ(model.GetCurrentPage(), 30);
        EXPECT_EQ(printout.asked, c.asked) << "maxPage " << c.maxPage;
        EXPECT_TRUE(model.CanFirstPage());
        EXPECT_TRUE(model.CanPreviousPage());
        EXPECT_FALSE(model.CanLastPage());
        EXPECT_TRUE(model.FirstPage());
        EXPECT_EQ(model.GetCurrentPage(), 1);
    }
}

// rangeCalls is still 1 after the moves and PageText, so navigation reuses the range read once by
// ReadPageRange.
TEST(PrintPreviewModelTest, NextStopsAtTheLastPageThePrintoutHas) {
    CountingPrintout printout(3, INT_MAX);
    PrintPreviewModel model(printout);
    model.ReadPageRange();
    EXPECT_EQ(printout.rangeCalls, 1);
    EXPECT_TRUE(model.NextPage());
    EXPECT_TRUE(model.NextPage());
    EXPECT_FALSE(model.NextPage());
    EXPECT_EQ(model.GetCurrentPage(), 3);
    EXPECT_TRUE(model.PreviousPage());
    EXPECT_TRUE(model.LastPage());
    EXPECT_EQ(model.GetCurrentPage(), 3);
    // The current page number replaces %d in the given text.
    EXPECT_EQ(model.PageText(u"Page %d"), u"Page 3");
    // A text without the place for the number is shown as it is.
    EXPECT_EQ(model.PageText(u"100%"), u"100%");
    EXPECT_EQ(printout.rangeCalls, 1);
}

TEST(PrintPreviewModelTest, BadPageRangesKeepThePreviewOnPageOne) {
    // No page 1, maxPage below minPage, and a maxPage of 1 on a long printout.
    struct Case {
        int pages, maxPage, minPage;
    };
    // The cases are: zero pages; maxPage 0 under minPage 1; minPage 5 with maxPage 0; maxPage 1 on
    // five pages.
    for (const Case& c : {Case{0, INT_MAX, 1}, Case{5, 0, 1}, Case{5, 0, 5}, Case{5, 1, 1}}) {
        CountingPrintout printout(c.pages, c.maxPage, c.minPage);
        PrintPreviewModel model(printout);
        model.ReadPageRange();
        EXPECT_FALSE(model.NextPage());
        EXPECT_FALSE(model.LastPage());
        EXPECT_FALSE(model.PreviousPage());
        EXPECT_EQ(model.GetCurrentPage(), 1);
    }
}

// Resize is called without ReadPageRange; at zoom 1 the scroll range is empty. At zoom 2 in a 500
// by 700 window the layout is 1000 by 1400 and the range is that over ten, 100 by 140. The third
// ZoomIn keeps 4, and zooming back to 1 resets both range and position to 0.
TEST(PrintPreviewModelTest, ZoomDoublesToFourAndScrollsInStepsOfTenPixels) {
    CountingPrintout printout(3, INT_MAX);
    PrintPreviewModel model(printout);
    model.Resize(500, 700);
    EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{0, 0}));
    std::vector<int> zooms;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.CanZoomIn(), i < 2);
        model.Command(PrintPreviewModel::kCmdZoomIn);
        zooms.push_back(model.GetZoom());
        if (i == 0) {
            EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{100, 140}));
            EXPECT_EQ(model.GetLayoutSize(), (PrintPreviewModel::Units{1000, 1400}));
        }
    }
    EXPECT_EQ(zooms, (std::vector<int>{2, 4, 4}));
    EXPECT_FALSE(model.CanZoomIn());
    EXPECT_TRUE(model.ZoomOut());
    EXPECT_EQ(model.GetZoom(), 2);
    EXPECT_TRUE(model.ZoomOut());
    EXPECT_EQ(model.GetZoom(), 1);
    EXPECT_FALSE(model.CanZoomOut());
    EXPECT_FALSE(model.ZoomOut());
    EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{0, 0}));
    EXPECT_EQ(model.GetScrollPosition(), (PrintPreviewModel::Units{0, 0}));
}

// At zoom 2 a 600 by 800 window gives a layout of 1200 by 1600 and a range of 120 by 160; the
// position 40, 90 lies inside and is kept.
TEST(PrintPreviewModelTest, ResizingKeepsTheScrollPositionWithinTheRange) {
    CountingPrintout printout(3, INT_MAX);
    PrintPreviewModel model(printout);
    model.Resize(500, 700);
    model.ZoomIn();
    model.SetScrollPosition({40, 90});
    model.Resize(600, 800);
    EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{120, 160}));
    EXPECT_EQ(model.GetScrollPosition(), (PrintPreviewModel::Units{40, 90}));
    // Zero and huge sizes at zoom 4: empty or bounded ranges, never past them.
    model.ZoomIn();
    // At zoom 4 a zero window gives an empty range and pulls the position back to 0, 0.
    model.Resize(0, 0);
    EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{0, 0}));
    EXPECT_EQ(model.GetScrollPosition(), (PrintPreviewModel::Units{0, 0}));
    // 10000 at zoom 4 is 40000, over ten is 4000 on each axis.
    model.Resize(10000, 10000);
    EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{4000, 4000}));
    // A width of INT_MAX gives a range of INT_MAX / 10, not four times the width over ten, and a
    // negative height gives 0.
    model.Resize(INT_MAX, -5);
    EXPECT_EQ(model.GetScrollRange(), (PrintPreviewModel::Units{INT_MAX / 10, 0}));
}

// Command returns whether the preview ends; GetResult is 1 after Print, 2 after Setup and 0 after
// Close. Setup with showSetup false neither ends the preview nor sets a result, and zoom commands
// never end it.
TEST(PrintPreviewModelTest, CommandsEndThePreviewWithTheirResult) {
    struct Case {
        int command;
        bool showSetup;
        bool ends;
        int result;
    };
    for (const Case& c : {Case{PrintPreviewModel::kCmdPrint, true, true, 1},
                          Case{PrintPreviewModel::kCmdSetup, true, true, 2},
                          Case{PrintPreviewModel::kCmdSetup, false, false, 0},
                          Case{PrintPreviewModel::kCmdClose, true, true, 0},
                          Case{PrintPreviewModel::kCmdZoomIn, true, false, 0}}) {
        CountingPrintout printout(3, INT_MAX);
        PrintPreviewModel model(printout);
        model.SetShowSetup(c.showSetup);
        EXPECT_EQ(model.Command(c.command), c.ends) << c.command;
        EXPECT_EQ(model.GetResult(), c.result) << c.command;
    }
}

TEST(PrintPreviewModelTest, ToolBarOffersSetupOnlyWhenAsked) {
    CountingPrintout printout(3, INT_MAX);
    PrintPreviewModel model(printout);
    // The two lists differ only by 3030, which SetShowSetup(false) drops; the rest keep their
    // order.
    EXPECT_EQ(model.GetToolBarIds(), (std::vector<int>{3027, 3020, 3021, 3028, 3024, 3022, 3023, 24337, 3030, 3025}));
    model.SetShowSetup(false);
    EXPECT_EQ(model.GetToolBarIds(), (std::vector<int>{3027, 3020, 3021, 3028, 3024, 3022, 3023, 24337, 3025}));
}

// The expected numbers fit width times 95 over height, cut to an integer: 2480 × 95 / 3508 is
// 67.16, so 67; 3508 × 95 / 2480 is 134.4, so 134; a zero height gives 95.
TEST(PrintPreviewModelTest, PageKeepsThePrintableAreasProportions) {
    EXPECT_EQ(PrintPreviewModel::PageWidthPercent(2480, 3508), 67);
    EXPECT_EQ(PrintPreviewModel::PageWidthPercent(3508, 2480), 134);
    EXPECT_EQ(PrintPreviewModel::PageWidthPercent(0, 0), 95);
    // 730 gives a page 700 high and 700 × 67 / 100 = 469 wide; a height of 10 gives an empty page
    // instead of a negative one.
    EXPECT_EQ(PrintPreviewModel::PageSize(730, 67), (PrintPreviewModel::Units{469, 700}));
    EXPECT_EQ(PrintPreviewModel::PageSize(10, 67), (PrintPreviewModel::Units{0, 0}));
}
