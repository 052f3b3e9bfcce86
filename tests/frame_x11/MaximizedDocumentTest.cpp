// A maximised child shows its restore, minimise and close buttons at the
// right of the menu bar, and the main window's title names it, also when the
// bar was rebuilt on the way: the start page active (the bar without a
// document), Tile, then the document's own maximise button, which activates
// the document (its table menus replace the bar) and maximises it.
#include "WindowCommandFixture.h"

#include "app/frame/AppStartPage.h"
#include "app/frame/Pr2MDIChild.h"
#include "core/Utf8.h"

#include <QCursor>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <string>

namespace {

class MaximizedDocumentTest : public WindowCommandFixture {
protected:
    // Clicks a button of the child's own title bar with the mouse.
    static void ClickTitleBarButton(Pr2MDIChild& child, QStyle::SubControl button) {
        QStyleOptionTitleBar option;
        option.initFrom(&child);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = child.windowFlags();
        option.titleBarState = child.windowState();
        const int height = child.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &child);
        option.rect = QRect(0, 0, child.width(), height);
        const QRect rect = child.style()->subControlRect(QStyle::CC_TitleBar, &option, button, &child);
        ASSERT_FALSE(rect.isEmpty());
        // The title bar takes the button under the pointer as it moves there.
        // The move warps the X pointer, which a loaded server may do after the
        // click was sent: the click waits until the pointer is there.
        QTest::mouseMove(&child, rect.center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return child.mapFromGlobal(QCursor::pos()) == rect.center(); }, 10000));
        QApplication::processEvents();
        QTest::mouseClick(&child, Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Whether the maximised child's buttons show in the window's menu bar now.
    bool ButtonsInTheBar(Pr2MDIChild& child) const {
        QWidget* buttons = child.maximizedButtonsWidget();
        QMenuBar* bar = Frame().menuBar();
        return buttons && bar->cornerWidget(Qt::TopRightCorner) == buttons && buttons->isVisible() &&
               buttons->width() > 0 && bar->geometry().contains(buttons->mapTo(&Frame(), QPoint(0, 0)));
    }
    std::string Named(const Pr2MDIChild& child) const {
        return "Orvane - [" + TextToUtf8(child.GetWindowCaption()) + "]";
    }
};

TEST_F(MaximizedDocumentTest, ItsButtonsShowInTheMenuBarAfterTheBarWasRebuilt) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    Pr2MDIChild* document = Client().GetActiveChild();
    ASSERT_NE(document, nullptr);
    AppStartPage* page = window_->GetStartPage();
    ASSERT_TRUE(page && page->Exists());
    page->Show(false);
    ASSERT_TRUE(Frame().RunCommand(ShBaseClient::kCmdStartPage));
    QApplication::processEvents();
    Pr2MDIChild* startPage = page->GetChild();
    ASSERT_EQ(Client().GetActiveChild(), startPage);
    ASSERT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    ASSERT_TRUE(Frame().RunCommand(ShBaseClient::kCmdTileHorizontally));
    QApplication::processEvents();
    ASSERT_FALSE(document->isMaximized());

    ASSERT_NO_FATAL_FAILURE(ClickTitleBarButton(*document, QStyle::SC_TitleBarMaxButton));
    ASSERT_TRUE(QTest::qWaitFor([document] { return document->isMaximized(); }, 10000));
    EXPECT_EQ(Client().GetActiveChild(), document);
    const std::vector<std::string> menus = MenuTitles();
    EXPECT_NE(std::find(menus.begin(), menus.end(), "&Edit"), menus.end());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ButtonsInTheBar(*document); }, 10000));
    EXPECT_EQ(Frame().windowTitle().toStdString(), Named(*document));

    // Rebuilt while maximised: the start page comes forward in its place
    // (the bar without a document), then the document again (its menus).
    ASSERT_TRUE(Frame().RunCommand(ShBaseClient::kCmdStartPage));
    QApplication::processEvents();
    ASSERT_EQ(Client().GetActiveChild(), startPage);
    ASSERT_TRUE(startPage->isMaximized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ButtonsInTheBar(*startPage); }, 10000));
    EXPECT_EQ(Frame().windowTitle().toStdString(), Named(*startPage));
    Client().BringChildForward(document, false);
    QApplication::processEvents();
    ASSERT_EQ(Client().GetActiveChild(), document);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ButtonsInTheBar(*document); }, 10000));
    EXPECT_EQ(Frame().windowTitle().toStdString(), Named(*document));

    // Restored, the buttons leave the bar.
    document->showNormal();
    QApplication::processEvents();
    QWidget* right = Frame().menuBar()->cornerWidget(Qt::TopRightCorner);
    EXPECT_TRUE(!right || !right->isVisible());
}

} // namespace
