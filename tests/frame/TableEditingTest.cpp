// The sample books edited in the real window, offscreen: a click on an
// Amount cell, typing (the input line shows it), Enter, then Undo from the
// Edit menu and the toolbar, and Ctrl+Z.
#include "AppWindowFixture.h"

#include "app/frame/InputLineWidget.h"
#include "app/frame/QtDataWindow.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace {

class TableEditingTest : public AppWindowFixture {
protected:
    std::string SampleCopy(const char* name) {
        const std::filesystem::path target = folder_ / name;
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / name, target);
        return target.string();
    }
    // The first view column of type Amount; -1 when none.
    static int AmountColumn(ODTView& view) {
        for (int i = 0; i < view.ColumnCount(); ++i)
            if (view.ColumnAtIndex(i)->Type.Type == FieldTypeInfo::kAmount) return i;
        return -1;
    }
    // A table of the document with an Amount column and rows, shown in the window.
    ODTView* ShowAmountTable(QtDataWindow& window) {
        OrvCartella* document = window.GetDocument();
        for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
             unit = document->NextUnitInOrder(unit)) {
            if (!unit->IsTable() || static_cast<ODTabDati*>(unit)->GetRowCount() < 2) continue;
            ODTView* view = window.OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0);
            if (view && AmountColumn(*view) >= 0) return view;
        }
        return nullptr;
    }
};

TEST_F(TableEditingTest, TypingEnterAndUndoInTheSampleBooks) {
    for (const char* sample : {"books.qv2", "company.qv2"}) {
        SCOPED_TRACE(sample);
        Start({SampleCopy(sample)});
        Frame().showNormal();
        Frame().setGeometry(0, 0, 1000, 700);
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        QtDataWindow* window = Client().GetActiveDataWindow();
        ASSERT_NE(window, nullptr);
        ODTView* view = ShowAmountTable(*window);
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        const int column = AmountColumn(*view);
        ODTabDati* table = view->GetTable();
        const int number = view->ColumnAtIndex(column)->Number;
        CStringW before;
        table->GetCellText(1, number, before);

        PixelRect cell;
        ASSERT_TRUE(view->CellRect(Posizione(1, column), cell));
        QtGridHost& host = window->GetGridHost();
        const QPoint point((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, point);
        if (view->GetCursor() != Posizione(1, column))
            QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, point);
        ASSERT_EQ(view->GetCursor(), Posizione(1, column));

        QTest::keyClicks(&host, "12");
        WindowTestoIns& editor = Frame().GetInputLine()->Editor();
        EXPECT_TRUE(editor.IsEditing());
        EXPECT_EQ(TextToUtf8(editor.GetText()), "12");
        QTest::keyClick(&host, Qt::Key_Return);
        EXPECT_FALSE(editor.IsEditing());
        CStringW stored;
        table->GetCellText(1, number, stored);
        CStringW shown = stored;
        view->ColumnAtIndex(column)->Type.FormatForDisplay(shown, view->ColumnAtIndex(column)->Format,
                                                           view->FormattingLanguage());
        EXPECT_EQ(TextToUtf8(shown), "12.00");

        QMenu* edit = Frame().FindMenuHolding(ODTView::kCmdUndo);
        ASSERT_NE(edit, nullptr);
        Frame().PrepareMenu(edit);
        QAction* undo = nullptr;
        for (QAction* action : edit->actions())
            if (action->data().toInt() == ODTView::kCmdUndo) undo = action;
        ASSERT_NE(undo, nullptr);
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text().left(6).toStdString(), "&Undo:");
        Frame().UpdateToolbar();
        ASSERT_NE(Frame().FindToolbarAction(ODTView::kCmdUndo), nullptr);
        EXPECT_TRUE(Frame().FindToolbarAction(ODTView::kCmdUndo)->isEnabled());

        QTest::keyClick(&host, Qt::Key_Z, Qt::ControlModifier);
        CStringW restored;
        table->GetCellText(1, number, restored);
        EXPECT_EQ(TextToUtf8(restored), TextToUtf8(before));
        Frame().UpdateToolbar();
        ASSERT_NE(Frame().FindToolbarAction(ODTView::kCmdRedo), nullptr);
        EXPECT_TRUE(Frame().FindToolbarAction(ODTView::kCmdRedo)->isEnabled());

        // The document is left unchanged: closing asks nothing.
        table->SetModified(false);
        GetDocumentList()->CloseAll();
        Stop();
    }
}

TEST_F(TableEditingTest, TheTableWindowsKeysAndTheInputLinesPlace) {
    Start({SampleCopy("books.qv2")});
    Frame().showNormal();
    Frame().setGeometry(0, 0, 1000, 700);
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowAmountTable(*window);
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();

    // The input line lies between the toolbar and the data windows.
    const InputLineWidget* line = Frame().GetInputLine();
    ASSERT_NE(line, nullptr);
    const int lineTop = line->mapTo(&Frame(), QPoint(0, 0)).y();
    EXPECT_GE(lineTop, Frame().GetToolbar()->geometry().bottom());
    EXPECT_LE(lineTop + line->height(), Client().mapTo(&Frame(), QPoint(0, 0)).y());
    EXPECT_GT(line->height(), 5);

    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    view->GoToCell(1, 1);
    QTest::keyClick(&host, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(view->GetCursor(), Posizione(1, 0)) << "Shift+Tab runs the previous-cell move";
    QTest::keyClick(&host, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view->GetCursor(), Posizione(1, 1)) << "the keypad's Enter acts as Enter";
    QTest::keyClick(&host, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(window->GetLastKeyDown(), GridHostClient::kKeyDecimal);
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    EXPECT_TRUE(editor.IsEditing());
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_FALSE(editor.IsEditing());

    // A click elsewhere ends the open edit first, then moves the cursor.
    const int amount = AmountColumn(*view);
    const int other = amount > 0 ? amount - 1 : amount + 1;
    view->GoToCell(2, amount);
    QTest::keyClicks(&host, "3");
    ASSERT_TRUE(editor.IsEditing());
    PixelRect beside;
    ASSERT_TRUE(view->CellRect(Posizione(2, other), beside));
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier,
                      QPoint((beside.left + beside.right) / 2, (beside.top + beside.bottom) / 2));
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(view->GetCursor(), Posizione(2, other));
    CStringW stored;
    view->GetTable()->GetCellText(2, view->ColumnAtIndex(amount)->Number, stored);
    EXPECT_EQ(TextToUtf8(stored), "3.00");

    // Shift+F2 edits the cell in the cell-text box; a line break typed there leaves the text.
    const int text = other;
    view->GoToCell(2, text);
    prompts_.ScriptCellText(CStringW(u"first\r\nsecond"));
    ASSERT_TRUE(Frame().QueryCommand(ODTView::kCmdShiftF2).enabled);
    ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdShiftF2));
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kCellText), 1);
    view->GetTable()->GetCellText(2, view->ColumnAtIndex(text)->Number, stored);
    EXPECT_EQ(TextToUtf8(stored), "firstsecond");

    // Another unit opened in the window replaces the tool tip areas.
    host.SetTool(9999, PixelRect{0, 0, 5, 5});
    window->OpenDataUnitAt(view->GetTable()->GetUnitId(), -1, 0, 0);
    EXPECT_NE(host.ToolAt(2, 2), 9999);

    view->GetTable()->SetModified(false);
    GetDocumentList()->CloseAll();
}

} // namespace
