// A document chosen from the Window menu with the mouse comes forward with
// the keyboard in its table: typing goes on there at once. Under a real
// window system the menu takes the keyboard while it is open and hands it
// back when it closes.
#include "WindowCommandFixture.h"

#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "core/Utf8.h"
#include "platform/qt/QtGridHost.h"

#include <QMenuBar>

#include <filesystem>

namespace {

class WindowMenuFocusTest : public WindowCommandFixture {};

TEST_F(WindowMenuFocusTest, ADocumentChosenFromTheWindowMenuTakesTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    Pr2MDIChild* company = Client().GetActiveChild();
    ASSERT_NE(company, nullptr);
    const std::filesystem::path books = folder_ / "books.qv2";
    std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "books.qv2", books);
    ASSERT_NE(Client().OpenFile(Utf8ToText(books.string())), nullptr);
    QApplication::processEvents();
    ASSERT_NE(Client().GetActiveChild(), company);

    QMenu* menu = Frame().FindMenuHolding(ShBaseClient::kCmdMessageWindow);
    ASSERT_NE(menu, nullptr);
    Frame().menuBar()->setActiveAction(menu->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 10000));
    const QString caption = company->windowTitle();
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->isCheckable() && action->text().endsWith(caption)) item = action;
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());

    QWidget* grid = &company->GetDataWindow()->GetGridHost();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Client().GetActiveChild() == company && !menu->isVisible(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }, 10000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
}

} // namespace
