// The Window menu and the main window's title: the menu lists the shown
// windows (documents and the start page), numbered, the active one checked,
// and choosing one brings it forward, also over a maximised window; the
// start page's item does the same; the title names the active window after
// every change (activation, tiling, maximising and restoring).
#include "WindowCommandFixture.h"

#include "app/frame/AppStartPage.h"
#include "app/frame/Pr2MDIChild.h"
#include "core/Utf8.h"

#include <QMenuBar>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class WindowMenuTest : public WindowCommandFixture {
protected:
    // The company sample (opened at the start) and the books sample, the
    // start page shown beside them.
    void StartOnTwoFiles() {
        ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
        company_ = Client().GetActiveChild();
        ASSERT_NE(company_, nullptr);
        const std::filesystem::path books = folder_ / "books.qv2";
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "books.qv2", books);
        ASSERT_NE(Client().OpenFile(Utf8ToText(books.string())), nullptr);
        books_ = Client().GetActiveChild();
        ASSERT_NE(books_, company_);
        AppStartPage* page = window_->GetStartPage();
        ASSERT_TRUE(page && page->Exists());
        page->Show(false);
        startPage_ = page->GetChild();
        ASSERT_TRUE(startPage_->isVisible());
        QApplication::processEvents();
    }
    // The Window menu's list as it shows when opened: the item texts, the
    // checked one marked with "*".
    std::vector<std::string> WindowList() {
        QMenu* menu = Frame().FindMenuHolding(ShBaseClient::kCmdMessageWindow);
        if (!menu) return {};
        Frame().PrepareMenu(menu);
        std::vector<std::string> items;
        bool listed = false;
        for (const QAction* action : menu->actions()) {
            // The list follows the menu's own last item.
            if (action->data().toInt() == ShBaseClient::kCmdPreviousWindow) {
                listed = true;
                continue;
            }
            if (!listed || action->isSeparator()) continue;
            items.push_back((action->isChecked() ? "*" : "") + action->text().toStdString());
        }
        return items;
    }
    // Chooses the listed window whose text ends with caption.
    void Choose(const std::string& caption) {
        QMenu* menu = Frame().FindMenuHolding(ShBaseClient::kCmdMessageWindow);
        ASSERT_NE(menu, nullptr);
        Frame().PrepareMenu(menu);
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            const std::string text = action->text().toStdString();
            if (action->isCheckable() && text.size() > caption.size() &&
                text.compare(text.size() - caption.size(), caption.size(), caption) == 0)
                found = action;
        }
        ASSERT_NE(found, nullptr) << caption;
        found->trigger();
        QApplication::processEvents();
    }
    static std::string Caption(const Pr2MDIChild* child) { return TextToUtf8(child->GetWindowCaption()); }
    std::string Title() const { return Frame().windowTitle().toStdString(); }
    static std::string Named(const Pr2MDIChild* child) { return "Orvane - [" + Caption(child) + "]"; }
    bool OnTop(const Pr2MDIChild* child) const {
        const QList<QMdiSubWindow*> stack = Client().subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if ((*it)->isVisible()) return *it == child;
        return false;
    }

    Pr2MDIChild* company_ = nullptr;
    Pr2MDIChild* books_ = nullptr;
    Pr2MDIChild* startPage_ = nullptr;
};

TEST_F(WindowMenuTest, ListsTheShownWindowsAndChoosingOneBringsItForward) {
    ASSERT_NO_FATAL_FAILURE(StartOnTwoFiles());
    ASSERT_EQ(Client().GetActiveChild(), books_);
    // In the order they were made: the file of the command line, the start
    // page (made right after it), the file opened later; the hidden message
    // window is not listed.
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"&1 " + Caption(company_), "&2 " + Caption(startPage_),
                                                      "*&3 " + Caption(books_)}));
    EXPECT_EQ(Title(), Named(books_));

    // Over a maximised window: the chosen one takes its place and is on top.
    books_->showMaximized();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(Choose(Caption(company_)));
    EXPECT_EQ(Client().GetActiveChild(), company_);
    EXPECT_TRUE(OnTop(company_));
    EXPECT_TRUE(company_->isMaximized());
    EXPECT_EQ(Title(), Named(company_));
    EXPECT_EQ(WindowList().at(0), "*&1 " + Caption(company_));
    // The menus are the chosen document's.
    const std::vector<std::string> menus = MenuTitles();
    EXPECT_NE(std::find(menus.begin(), menus.end(), "&Edit"), menus.end());

    ASSERT_NO_FATAL_FAILURE(Choose(Caption(startPage_)));
    EXPECT_EQ(Client().GetActiveChild(), startPage_);
    EXPECT_TRUE(OnTop(startPage_));
    EXPECT_EQ(Title(), Named(startPage_));
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    EXPECT_EQ(WindowList().at(1), "*&2 " + Caption(startPage_));

    // A window closed leaves the list.
    books_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(WindowList().size(), 2u);
}

// "&Start page" brings the page forward over a maximised document, and the
// title names it; the document's item brings the document back.
TEST_F(WindowMenuTest, StartPageComesForwardOverAMaximisedDocument) {
    ASSERT_NO_FATAL_FAILURE(StartOnTwoFiles());
    books_->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(OnTop(books_));
    ASSERT_TRUE(Frame().RunCommand(ShBaseClient::kCmdStartPage));
    QApplication::processEvents();
    EXPECT_EQ(Client().GetActiveChild(), startPage_);
    EXPECT_TRUE(OnTop(startPage_));
    EXPECT_EQ(Title(), Named(startPage_));

    ASSERT_NO_FATAL_FAILURE(Choose(Caption(books_)));
    EXPECT_EQ(Client().GetActiveChild(), books_);
    EXPECT_TRUE(OnTop(books_));
    EXPECT_EQ(Title(), Named(books_));
}

// The title names the active window whatever happens to the windows' sizes.
TEST_F(WindowMenuTest, TheTitleNamesTheActiveWindowAfterTileMaximiseAndRestore) {
    ASSERT_NO_FATAL_FAILURE(StartOnTwoFiles());
    struct Step {
        const char* what;
        std::function<void()> act;
        Pr2MDIChild* const* active;
    };
    const std::vector<Step> steps = {
        {"maximise", [this] { books_->showMaximized(); }, &books_},
        {"tile", [this] { Frame().RunCommand(ShBaseClient::kCmdTileHorizontally); }, &books_},
        {"activate", [this] { Client().setActiveSubWindow(company_); }, &company_},
        {"maximise again", [this] { company_->showMaximized(); }, &company_},
        {"restore", [this] { company_->showNormal(); }, &company_},
        {"next window", [this] { Frame().RunCommand(ShBaseClient::kCmdNextWindow); }, &books_},
    };
    for (const Step& step : steps) {
        step.act();
        QApplication::processEvents();
        ASSERT_EQ(Client().GetActiveChild(), *step.active) << step.what;
        EXPECT_EQ(Title(), Named(*step.active)) << step.what;
    }
    // A document saved under another name: the title follows its caption.
    const std::string before = Caption(books_);
    books_->SetWindowCaption(Utf8ToText("renamed.qv2"));
    EXPECT_EQ(Title(), "Orvane - [renamed.qv2]");
    books_->SetWindowCaption(Utf8ToText(before));
    // Without an active window: the product's name alone.
    for (QMdiSubWindow* child : Client().subWindowList())
        child->hide();
    QApplication::processEvents();
    EXPECT_EQ(Title(), "Orvane");
}

} // namespace
