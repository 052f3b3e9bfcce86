// Search in the real window on the sample books, offscreen: Ctrl+F opens the
// program's own Search dialog over the window and Find selects the cell found.
#include "WindowCommandFixture.h"

#include "app/frame/DlgFindReplacePrendiDati.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLComboBox.h"
#include "document/ODTabDati.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

class SearchInTheWindowTest : public WindowCommandFixture {
protected:
    // A cell below the first row whose text no other cell of the view holds.
    static bool FindUniqueCell(ODTView& view, Posizione& out, CStringW& text) {
        for (int r = 1; r < view.RowCount(); ++r)
            for (int c = 0; c < view.ColumnCount(); ++c) {
                CStringW candidate;
                if (!view.GetCellTextAt(r, c, candidate) || candidate.GetLength() < 3) continue;
                CStringW wanted(candidate);
                wanted.MakeUpper();
                int holders = 0;
                for (int r2 = 0; r2 < view.RowCount() && holders < 2; ++r2)
                    for (int c2 = 0; c2 < view.ColumnCount(); ++c2) {
                        CStringW other;
                        view.GetCellTextAt(r2, c2, other);
                        other.MakeUpper();
                        unsigned at = 0;
                        if (other.Find(wanted, at, false, false)) ++holders;
                    }
                if (holders == 1) {
                    out = Posizione(r, c);
                    text = candidate;
                    return true;
                }
            }
        return false;
    }
};

TEST_F(SearchInTheWindowTest, CtrlFOpensTheSearchDialogOverTheWindowAndFindSelectsTheCell) {
    ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<ODTView*>(window->GetCurrentView());
    ASSERT_NE(view, nullptr);
    Posizione target;
    CStringW text;
    ASSERT_TRUE(FindUniqueCell(*view, target, text));
    view->GoToCell(0, 0);
    QApplication::processEvents();

    EXPECT_TRUE(MenuItemEnabled(2190));
    EXPECT_TRUE(MenuItemEnabled(2192));
    EXPECT_TRUE(MenuItemEnabled(2193));
    Frame().UpdateToolbar();
    ASSERT_NE(Frame().FindToolbarAction(2190), nullptr);
    EXPECT_TRUE(Frame().FindToolbarAction(2190)->isEnabled());

    {
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgFindReplacePrendiDati*>(&modal);
            ASSERT_NE(box, nullptr);
            // Over the program's window, not a window of its own.
            ASSERT_NE(box->parentWidget(), nullptr);
            EXPECT_EQ(box->parentWidget()->window(), &Frame());
            qobject_cast<TLComboBox*>(box->Item(DlgFindReplacePrendiDati::kControlSearch))
                ->setEditText(QString::fromStdU16String(std::u16string(text.Characters())));
            qobject_cast<QPushButton*>(box->Item(DlgFindReplacePrendiDati::kControlFind))->click();
        });
        window->GetGridHost().setFocus();
        QTest::keyClick(&window->GetGridHost(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(answer.answered);
    }
    QApplication::processEvents();
    EXPECT_EQ(view->GetCursorPosition(), target);
    EXPECT_EQ(view->GetSelection().GetTopLeft(), target);
    EXPECT_TRUE(view->GetSelection().IsSingleCell());
    // The search is kept: Search next is on.
    EXPECT_TRUE(MenuItemEnabled(2191));

    // F1 in the grid asks for the help's default topic.
    std::vector<int> topics;
    ODTView::SetHelpOpener([&](int topic) { topics.push_back(topic); });
    QTest::keyClick(&window->GetGridHost(), Qt::Key_F1);
    EXPECT_EQ(topics, std::vector<int>{0});
}

} // namespace
