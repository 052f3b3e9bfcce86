// The menu bars built from the language module: the bar without a document,
// the table window's bar with the popups of the file kind, and the recent-file
// items of the File menu.
#include "grid/WindowMenuBuilder.h"

#include "services/ProgramSettings.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/OrvAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Menu = WindowMenuBuilder::Menu;
using MenuItem = WindowMenuBuilder::MenuItem;

std::vector<std::string> Titles(const Menu& bar) {
    std::vector<std::string> titles;
    for (const MenuItem& item : bar)
        titles.push_back(TextToUtf8(CStringW(item.text.c_str())));
    return titles;
}

std::vector<int> Commands(const Menu& popup) {
    std::vector<int> commands;
    for (const MenuItem& item : popup)
        commands.push_back(item.kind == MenuItem::Kind::Separator ? -item.command : item.command);
    return commands;
}

// A file kind with two popups, as the double-entry kind has, and one caption
// without a menu that must be skipped.
class TwoPopupLogic : public OrvAction {
public:
    TwoPopupLogic() : OrvAction(nullptr, nullptr) {}
    int GetMenuResource(int index) override { return index == 0 ? 9010 : index == 1 ? 9017 : 0; }
    int GetMenuCaption(int index) override { return index < 3 ? 9001 + index : 0; }
};

TEST(WindowMenuBuilderTest, BarWithoutDocumentIsMenu3050AndHelp) {
    Menu bar;
    ASSERT_TRUE(WindowMenuBuilder::BuildFrameMenu(bar));
    EXPECT_EQ(Titles(bar), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    ASSERT_EQ(bar.size(), 3u);
    // The Help popup is menu 3052's, under text 3271.
    EXPECT_EQ(Commands(bar[2].items), (std::vector<int>{2250, 0, 2255, 2256, 2258, 0, 2000}));
    EXPECT_EQ(bar[0].items.back().command, WindowMenuBuilder::kExitCommand);
}

TEST(WindowMenuBuilderTest, TableBarHasTheKindsPopupsBeforeWindowAndHelp) {
    TwoPopupLogic logic;
    Menu bar;
    ASSERT_TRUE(WindowMenuBuilder::BuildTableMenu(&logic, bar));
    EXPECT_EQ(Titles(bar), (std::vector<std::string>{"&File", "&Edit", "&Data", "F&ormat", "&Tools",
                                                     "Account&1", "Account&2", "&Window", "&Help"}));
    // The kind's popup is the first popup of its menu; Window is menu 3053's.
    EXPECT_EQ(bar[5].items.front().command, 5013);
    EXPECT_EQ(bar[7].items.front().command, 2240);

    Menu plain;
    ASSERT_TRUE(WindowMenuBuilder::BuildTableMenu(nullptr, plain));
    EXPECT_EQ(Titles(plain),
              (std::vector<std::string>{"&File", "&Edit", "&Data", "F&ormat", "&Tools", "&Window", "&Help"}));
}

class RecentFileItemsTest : public ::testing::Test {
protected:
    // The list is the documents' host too, whose settings hold the recent files.
    void SetUp() override {
        previous_ = SetDocumentList(&list_);
        previousHost_ = SetDocumentHost(&list_);
    }
    void TearDown() override {
        SetDocumentHost(previousHost_);
        SetDocumentList(previous_);
    }

    void AddRecent(int count) {
        // Added oldest first, so entry 1 is the last one added.
        for (int i = count; i >= 1; --i)
            settings_.AddRecentEntry(0, Utf8ToText("/home/user/books" + std::to_string(i) + ".qv2"));
    }
    // The File menu of the bar without a document.
    static Menu FileMenu() {
        Menu bar;
        EXPECT_TRUE(WindowMenuBuilder::BuildFrameMenu(bar));
        return bar.empty() ? Menu() : bar[0].items;
    }

    ProgramSettings settings_;
    DocumentList list_{&settings_};
    DocumentList* previous_ = nullptr;
    DocumentHost* previousHost_ = nullptr;
};

TEST_F(RecentFileItemsTest, UpToFiveFilesAndTheirSeparatorGoBeforeExit) {
    struct Case {
        int recent;
        bool listOn;
        std::vector<int> tail; // the popup's last items; separators negative
    };
    const Case cases[] = {
        {0, true, {-0, 24310}},
        {1, true, {-0, 2164, -2163, 24310}},
        {3, true, {-0, 2164, 2165, 2166, -2163, 24310}},
        {7, true, {-0, 2164, 2165, 2166, 2167, 2168, -2163, 24310}},
        {3, false, {-0, 24310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recent);
        settings_ = ProgramSettings();
        settings_.RecentUsedFileList = c.listOn;
        AddRecent(c.recent);
        Menu file = FileMenu();
        const size_t before = file.size();
        ASSERT_TRUE(WindowMenuBuilder::RebuildRecentFileItems(file));
        // Built twice, the items are replaced, not added again.
        ASSERT_TRUE(WindowMenuBuilder::RebuildRecentFileItems(file));
        const std::vector<int> all = Commands(file);
        ASSERT_GE(all.size(), c.tail.size());
        EXPECT_EQ(std::vector<int>(all.end() - long(c.tail.size()), all.end()), c.tail);
        EXPECT_EQ(file.size(), before + c.tail.size() - 2);
    }
}

TEST_F(RecentFileItemsTest, ItemTextsNumberTheNewestFirst) {
    AddRecent(2);
    Menu file = FileMenu();
    ASSERT_TRUE(WindowMenuBuilder::RebuildRecentFileItems(file));
    const auto first =
        std::find_if(file.begin(), file.end(), [](const MenuItem& i) { return i.command == 2164; });
    ASSERT_NE(first, file.end());
    EXPECT_EQ(TextToUtf8(CStringW(first->text.c_str())), "&1 /home/user/books1.qv2");
    EXPECT_EQ(TextToUtf8(CStringW((first + 1)->text.c_str())), "&2 /home/user/books2.qv2");

    // Switching the list off removes the items at the next opening.
    settings_.RecentUsedFileList = false;
    ASSERT_TRUE(WindowMenuBuilder::RebuildRecentFileItems(file));
    EXPECT_EQ(std::count_if(file.begin(), file.end(),
                            [](const MenuItem& i) { return i.command >= 2163 && i.command <= 2168; }),
              0);
    // A popup without Exit is left alone.
    Menu help;
    EXPECT_FALSE(WindowMenuBuilder::RebuildRecentFileItems(help));
}

} // namespace
