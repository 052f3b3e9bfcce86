/*
 * Tests the start page boxes against a FakeHost and a RecordingCanvas: FilesListBox with recent
 * files and open and create links, and NewsListBox and HighlightBox with portal links. Each test
 * sets bounds before asking for inner rectangles, then fills the lists or adds entries. It drives
 * the lists and links with mouse and key events and checks the calls and status texts the host
 * recorded. Layout is measured in units of the font StartPageStyles builds from the host, so the
 * expected pixel numbers follow the recording font's character size.
 */
#include "startpage/FilesListBox.h"
#include "startpage/HighlightBox.h"
#include "startpage/NewsListBox.h"
#include "startpage/StartPageStyles.h"
#include "tests/startpage/FakeStartPageHost.h"

#include "platform/test/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class BoxFixture : public ::testing::Test {
protected:
    // Members start in declaration order, so host exists before styles is built from its font.
    // Declaring styles above host would read an unconstructed host.
    BoxFixture() : styles(host.Font10()) {}
    FakeHost host;
    RecordingCanvas canvas;
    StartPageStyles styles;
};

// Collects the shown text of every entry, in list order.
std::vector<std::u16string> Names(const ItemListBox& list) {
    std::vector<std::u16string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.ItemAt(i)->Text());
    return names;
}

TEST_F(BoxFixture, RecentFilesAreNamedWithoutFolderAndExtensionInListOrder) {
    // Empty paths are skipped. Each name drops the folder and only the last extension, so
    // "Shop.tar.ac2" keeps "Shop.tar" and "/noext" stays whole.
    host.recent = {u"/home/a/Books 2026.ac2", u"", u"/d/club.ac2", u"",
                   u"/d/x/Shop.tar.ac2",      u"", u"/noext",      u"/d/last.ac2"};
    FilesListBox box(canvas, host, styles);
    box.SetBounds(PixelRect::FromSize(5, 5, 250, 270));
    box.Fill();
    EXPECT_EQ(Names(box.List()),
              (std::vector<std::u16string>{u"Books 2026", u"club", u"Shop.tar", u"noext", u"last"}));
    // The tooltip and the data keep the full path.
    EXPECT_EQ(box.List().ItemAt(0)->Tooltip(), u"/home/a/Books 2026.ac2");
    EXPECT_EQ(box.List().ItemAt(0)->Data(), u"/home/a/Books 2026.ac2");
    // Every entry is a link line: 16 high plus 4.
    EXPECT_EQ(box.List().ContentHeight(), 5 * 20);
}

TEST_F(BoxFixture, InnerLayoutIsInUnitsOfTheFont) {
    // The recording font: 6-pixel characters (4 units are 6 pixels across), 16 high (2 down).
    FilesListBox files(canvas, host, styles);
    files.SetBounds(PixelRect::FromSize(5, 5, 250, 270));
    // Inner rectangles are relative to the box, not to its bounds at (5, 5). The heading pane
    // spans the full 250 width and 20 pixels down, and the list and links are inset 6 pixels on
    // each side, so the list is 244 - 6 = 238 wide.
    EXPECT_EQ(files.PaneRect(), PixelRect::FromSize(0, 0, 250, 20));
    EXPECT_EQ(files.CreateLinkRect(), (PixelRect{6, 242, 244, 262}));
    EXPECT_EQ(files.OpenLinkRect(), (PixelRect{6, 220, 244, 240}));
    EXPECT_EQ(files.ListRect(), (PixelRect{6, 28, 244, 212}));
    EXPECT_EQ(files.List().Width(), 238);

    NewsListBox news(canvas, host, styles);
    news.SetBounds(PixelRect::FromSize(260, 5, 515, 450));
    // The news box's list gets the same 6-pixel inset on its 515 width, ending at 509, and runs
    // down to 448 of 450.
    EXPECT_EQ(news.ListRect(), (PixelRect{6, 28, 509, 448}));
}

TEST_F(BoxFixture, TheHeadingAndTheLinksHoldTheirTextWhateverTheFontsHeight) {
    class SizedHost : public FakeHost {
    public:
        FontRequest Font10() const override {
            FontRequest f = FakeHost::Font10();
            f.height = height;
            return f;
        }
        int height = -13;
    };
    // Whole font heights from 12 to 25 pixels: a unit of an eighth rounded
    // down would give 10-pixel headings under 15-pixel texts.
    for (int height = -10; height >= -20; --height) {
        // Covers eleven heights, from -10 to -20. For each, the pane and both links must be at
        // least as tall as the font's text, and the open link must end above the create link.
        SCOPED_TRACE(height);
        SizedHost sized;
        sized.height = height;
        const StartPageStyles sizedStyles(sized.Font10());
        FilesListBox files(canvas, sized, sizedStyles);
        files.SetBounds(PixelRect::FromSize(5, 5, 250, 270));
        // The text height is taken from the canvas's own metrics for that font request.
        const int textHeight = canvas.CreateFont(sized.Font10())->Metrics().height;
        EXPECT_GE(files.PaneRect().Height(), textHeight);
        EXPECT_GE(files.OpenLinkRect().Height(), textHeight);
        EXPECT_GE(files.CreateLinkRect().Height(), textHeight);
        EXPECT_LE(files.OpenLinkRect().bottom, files.CreateLinkRect().top);
    }
}

TEST_F(BoxFixture, RecentFileActionsOpenOrForgetTheFile) {
    host.recent = {u"/d/good.ac2", u"/d/gone.ac2"};
    FilesListBox box(canvas, host, styles);
    box.SetBounds(PixelRect::FromSize(5, 5, 250, 270));
    box.Fill();

    // Entries are 20 pixels high, so y 4 is in the first entry and y 24 in the second. Hovering
    // sets the status to the entry's path after "Open file: ".
    box.List().EvMouseMove(3, 4);
    EXPECT_EQ(host.status, std::vector<std::u16string>{u"Open file: /d/good.ac2"});
    box.List().EvLButtonDown(3, 4);
    box.List().EvLButtonDown(3, 24); // the second entry: it fails to open
    EXPECT_EQ(host.calls,
              (std::vector<std::u16string>{u"open /d/good.ac2", u"open /d/gone.ac2", u"remove /d/gone.ac2"}));
    EXPECT_EQ(Names(box.List()), std::vector<std::u16string>{u"good"});

    host.calls.clear();
    box.OpenLink().EvLButtonDown(2, 2);
    // Enter on a link acts as a click: the open link asks for the dialog, and the create link asks
    // for a new file.
    box.CreateLink().EvKeyDown(ItemListBox::kKeyEnter);
    EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"open dialog", u"new file"}));
    box.CreateLink().EvMouseMove(2, 2);
    EXPECT_EQ(host.status.back(), u"Create new file");
}

TEST_F(BoxFixture, NewsAndHighlightsLinkThroughThePortal) {
    NewsListBox news(canvas, host, styles);
    news.SetBounds(PixelRect::FromSize(260, 5, 515, 450));
    news.AddNewsItem(u"Release", u"12/14/26 - A new release", u"http://portal/n1");
    news.AddNote(u"Not updated: no answer from the portal");
    // An empty address still adds a "More ..." entry, which then leads nowhere.
    news.AddMoreEntry(u"");
    news.List().EvMouseMove(3, 4);
    EXPECT_EQ(host.status, std::vector<std::u16string>{u"http://portal/n1"});
    news.List().EvLButtonDown(3, 4);
    // The note and a "More ..." without an address lead nowhere.
    for (int i = 1; i < 3; ++i) {
        const PixelRect r = news.List().EntryRect(i);
        // Each click lands just inside its entry's rectangle, so the news item is the only entry
        // that produces a host call.
        news.List().EvLButtonDown(r.left + 1, r.top + 4);
    }
    EXPECT_EQ(host.calls, std::vector<std::u16string>{u"link http://portal/n1"});
    EXPECT_EQ(news.List().ItemAt(2)->Text(), u"More ...");

    HighlightBox highlights(canvas, host, styles);
    highlights.SetBounds(PixelRect::FromSize(5, 280, 250, 175));
    highlights.AddHighlight(u"Tips for the year end", u"http://portal/h1");
    highlights.AddMoreEntry(u"http://portal/more");
    EXPECT_EQ(highlights.List().ItemAt(0)->Tooltip(), u"Tips for the year end");
    // Index 1 is the "More ..." entry, and Enter on the selection follows its address.
    highlights.List().SetSelected(1);
    highlights.List().EvKeyDown(ItemListBox::kKeyEnter);
    EXPECT_EQ(host.calls.back(), u"link http://portal/more");
}

TEST_F(BoxFixture, RefreshTextsRetitlesTheBoxAndItsLinks) {
    FilesListBox box(canvas, host, styles);
    box.SetBounds(PixelRect::FromSize(5, 5, 250, 270));
    // On RefreshTexts, the host's prefix is put in front of every text.
    host.prefix = u"DE ";
    box.RefreshTexts();
    EXPECT_EQ(box.Title(), u"DE Recent files");
    EXPECT_EQ(box.OpenLink().Text(), u"DE Open file");
    // "DE Create new file" has 18 characters of 6 pixels each, so the link's text rectangle is 108
    // wide.
    EXPECT_EQ(box.CreateLink().TextRect().Width(), 18 * 6);
    box.Paint(canvas);
    std::vector<std::u16string> drawn;
    for (const CanvasOp& op : canvas.OpsOfKind(CanvasOp::kTextInRect))
        drawn.push_back(op.text);
    EXPECT_EQ(drawn,
              (std::vector<std::u16string>{u"DE Recent files", u"DE Open file", u"DE Create new file"}));
    // Every clip pushed while painting is popped again, leaving a depth of 0.
    EXPECT_EQ(canvas.ClipDepth(), 0);
}

} // namespace
