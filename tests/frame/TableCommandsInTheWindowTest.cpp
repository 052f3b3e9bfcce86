// The Data menu's sort and extraction in the real window on the sample
// books, offscreen, with the program's own dialogs answered as they appear.
#include "WindowCommandFixture.h"

#include "app/frame/DlgScegliCampiPerSort.h"
#include "app/frame/DlgScegliPerEstrazione.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLComboBox.h"
#include "core/AmountDecimal.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "grid/ODTView.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class TableCommandsInTheWindowTest : public WindowCommandFixture {
protected:
    static int AmountColumn(ODTView& view) {
        for (int i = 0; i < view.ColumnCount(); ++i)
            if (view.ColumnAtIndex(i)->Type.Type == FieldTypeInfo::kAmount) return i;
        return -1;
    }
    ODTView* ShowAmountTable(QtDataWindow& window) {
        OrvCartella* document = window.GetDocument();
        for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
             unit = document->NextUnitInOrder(unit)) {
            if (!unit->IsTable() || static_cast<ODTabDati*>(unit)->GetRowCount() < 3) continue;
            if (static_cast<ODTabDati*>(unit)->IsSortRefused()) continue;
            ODTView* view = window.OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0);
            if (view && AmountColumn(*view) >= 0) return view;
        }
        return nullptr;
    }
};

TEST_F(TableCommandsInTheWindowTest, SortAndExtractRowsFromTheDataMenu) {
    ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowAmountTable(*window);
    ASSERT_NE(view, nullptr);
    const int column = AmountColumn(*view);
    view->GoToCell(0, column);
    QApplication::processEvents();

    {
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgScegliCampiPerSort*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_NE(box->parentWidget(), nullptr);
            // The cursor's column is the first key already.
            EXPECT_GT(
                qobject_cast<TLComboBox*>(box->Item(DlgScegliCampiPerSort::kControlFirstCombo))->GetCurSel(),
                0);
            qobject_cast<QRadioButton*>(box->Item(DlgScegliCampiPerSort::kControlFirstDescending))->click();
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
        });
        RunMenuCommand(ODTView::kCmdSortRows);
        ASSERT_TRUE(answer.answered);
    }
    AmountDecimal previous;
    for (int row = 0; row < view->RowCount(); ++row) {
        CStringW text;
        view->GetCellTextAt(row, column, text);
        AmountDecimal value;
        value.SetText(text);
        if (row > 0) {
            EXPECT_FALSE(previous < value) << row;
        }
        previous = value;
    }

    const int rows = view->RowCount();
    {
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgScegliPerEstrazione*>(&modal);
            ASSERT_NE(box, nullptr);
            // Not blank: every row with an amount.
            qobject_cast<TLComboBox*>(box->Item(DlgScegliPerEstrazione::kControlCondition))
                ->setCurrentIndex(10);
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
        });
        RunMenuCommand(ODTView::kCmdExtractRows);
        ASSERT_TRUE(answer.answered);
    }
    QApplication::processEvents();
    ODTabDati* selections = window->GetDocument()->GetTable(OrvDataUnit::kDerivedTableId);
    ASSERT_NE(selections, nullptr);
    EXPECT_TRUE(selections->IsShown());
    EXPECT_GT(selections->GetRowCount(), 0);
    EXPECT_LE(selections->GetRowCount(), rows);
    ASSERT_NE(window->GetCurrentView(), nullptr);
    EXPECT_EQ(window->GetCurrentView()->GetUnit(), selections);
}

} // namespace
