// The Data menu's sort and extraction and the page set-up of File and of the
// field and view dialogs in the real window on the sample books, offscreen,
// with the program's own dialogs answered as they appear.
#include "WindowCommandFixture.h"

#include "app/frame/DlgDefTabStampa.h"
#include "app/frame/DlgListaCampi.h"
#include "app/frame/DlgListaViste.h"
#include "app/frame/DlgScegliCampiPerSort.h"
#include "app/frame/DlgScegliPerEstrazione.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "core/AmountDecimal.h"
#include "core/Utf8.h"
#include "document/DocumentList.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "grid/ODTView.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// For a modal the test did not expect: records a failure naming its class and title, then rejects
// it if it is a dialog so the run does not block. Other modals are left open.
void Refuse(QWidget& modal) {
    ADD_FAILURE() << modal.metaObject()->className() << " " << modal.windowTitle().toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) dialog->reject();
}

// Assumes the item with that id is a push button; for any other item the cast gives null.
void Click(OrvDialogWindow& dialog, int id) {
    qobject_cast<QPushButton*>(dialog.Item(id))->click();
}

// The print setup of a table's view.
ViewPrintSetup SetupOf(const ODTabDati& table, int viewNumber) {
    // Copies the view numbered viewNumber into a column list and returns that list's print setup.
    ColonnaList view;
    table.GetViews().GetView(view, viewNumber);
    return view.PrintSetup();
}

bool SameSetup(const ViewPrintSetup& a, const ViewPrintSetup& b) {
    // Compares the eight fields the setup dialogs edit.
    return a.MarginLeft == b.MarginLeft && a.MarginRight == b.MarginRight && a.MarginTop == b.MarginTop &&
           a.MarginBottom == b.MarginBottom && a.Zoom == b.Zoom && a.Landscape == b.Landscape &&
           a.Include == b.Include && a.PrintTexts == b.PrintTexts;
}

class TableCommandsInTheWindowTest : public WindowCommandFixture {
protected:
    // Gives the index of the first amount column, or -1 if there is none.
    static int AmountColumn(ODTView& view) {
        for (int i = 0; i < view.ColumnCount(); ++i)
            if (view.ColumnAtIndex(i)->Type.Type == FieldTypeInfo::kAmount) return i;
        return -1;
    }
    // Walks the document's units in order, starting from nullptr. It skips non-tables, tables with
    // fewer than 3 rows and tables that refuse sorting, opens each remaining candidate as a view
    // and returns the first view with an amount column, or null. Candidates without an amount
    // column are still opened along the way.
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
    // Placing the cursor on the amount column in row 0 is what makes the sort dialog preselect
    // that column.
    view->GoToCell(0, column);
    QApplication::processEvents();

    {
        // The handler answers the modal opened by the next command, and answered proves that it
        // ran.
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
    // Parsing each cell as AmountDecimal compares the values as numbers rather than as text. Each
    // value must be no greater than the one above it.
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

    // The row count before extraction is the upper bound for the extracted rows.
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
    // The extracted rows land in the derived table, which is shown and becomes the current view.
    ODTabDati* selections = window->GetDocument()->GetTable(OrvDataUnit::kDerivedTableId);
    ASSERT_NE(selections, nullptr);
    EXPECT_TRUE(selections->IsShown());
    EXPECT_GT(selections->GetRowCount(), 0);
    EXPECT_LE(selections->GetRowCount(), rows);
    ASSERT_NE(window->GetCurrentView(), nullptr);
    EXPECT_EQ(window->GetCurrentView()->GetUnit(), selections);
}

TEST_F(TableCommandsInTheWindowTest, PageSetupIsOneUndoStepAndIsKeptInTheFile) {
    ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowAmountTable(*window);
    ASSERT_NE(view, nullptr);
    ODTabDati* table = view->GetTable();
    const int unitId = table->GetUnitId();
    const int viewNumber = view->GetCurrentViewNumber();
    CStringW viewName;
    table->GetViews().GetViewName(viewNumber, viewName);
    // The setup before editing is kept to compare against after Undo.
    const ViewPrintSetup before = SetupOf(*table, viewNumber);
    QApplication::processEvents();
    ASSERT_TRUE(MenuItemEnabled(ODTView::kCmdPageSetup));

    {
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgDefTabStampa*>(&modal);
            if (!box) return Refuse(modal);
            // The dialog's title carries the view's name in brackets.
            EXPECT_EQ(box->windowTitle().toStdString(), "Page Setup [" + TextToUtf8(viewName) + "]");
            // Margins are kept in hundredths of a centimetre: 2.5 cm reads back as 250, and 4 cm
            // as 400.
            qobject_cast<TLEdit*>(box->Item(DlgDefTabStampa::kControlMarginTop))->setText("2.5 cm");
            qobject_cast<TLEdit*>(box->Item(DlgDefTabStampa::kControlHeaderLeft))->setText("Books");
            auto* landscape = qobject_cast<QCheckBox*>(box->Item(DlgDefTabStampa::kControlLandscape));
            // The box is toggled, so the landscape setting differs whatever its starting value.
            landscape->setChecked(!landscape->isChecked());
            Click(*box, OrvDialogWindow::kIdOk);
        });
        RunMenuCommand(ODTView::kCmdPageSetup);
        ASSERT_TRUE(answer.answered);
    }
    const ViewPrintSetup edited = SetupOf(*table, viewNumber);
    EXPECT_EQ(edited.MarginTop, 250);
    // The header-left text is read back as print text 1.
    EXPECT_EQ(TextToUtf8(edited.GetPrintText(1)), "Books");
    EXPECT_NE(edited.Landscape, before.Landscape);
    EXPECT_TRUE(table->IsModified());

    // Edit's Undo names the step and takes it back; Redo puts it again.
    QMenu* edit = Frame().FindMenuHolding(ODTView::kCmdUndo);
    ASSERT_NE(edit, nullptr);
    Frame().PrepareMenu(edit);
    QString undoText;
    for (QAction* action : edit->actions())
        if (action->data().toInt() == ODTView::kCmdUndo) undoText = action->text();
    EXPECT_TRUE(undoText.contains("Edit view")) << undoText.toStdString();
    RunMenuCommand(ODTView::kCmdUndo);
    // Undo restores every compared field, and Redo puts the edited values back.
    EXPECT_TRUE(SameSetup(SetupOf(*table, viewNumber), before));
    RunMenuCommand(ODTView::kCmdRedo);
    EXPECT_TRUE(SameSetup(SetupOf(*table, viewNumber), edited));

    // Saved, closed and opened again: the view keeps its setup.
    OrvCartella* document = window->GetDocument();
    // The path is taken before closing, so the file can be opened again from it.
    const CStringW path = document->GetFileName();
    RunMenuCommand(2145);
    QApplication::processEvents();
    EXPECT_FALSE(document->IsModified());
    ASSERT_TRUE(GetDocumentList()->Close(document, false));
    QApplication::processEvents();
    bool wasOpen = false;
    OrvCartella* reopened = GetDocumentList()->OpenDocumentSimple(path, nullptr, wasOpen, false);
    ASSERT_NE(reopened, nullptr);
    ODTabDati* read = reopened->GetTable(unitId);
    ASSERT_NE(read, nullptr);
    // The same unit id and view number are read back from the reopened file.
    EXPECT_TRUE(SameSetup(SetupOf(*read, viewNumber), edited));
}

TEST_F(TableCommandsInTheWindowTest, ThePageFormatButtonsEditOnlyTheirDialogsWorkingView) {
    ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowAmountTable(*window);
    ASSERT_NE(view, nullptr);
    ODTabDati* table = view->GetTable();
    const int viewNumber = view->GetCurrentViewNumber();
    const ViewPrintSetup before = SetupOf(*table, viewNumber);
    // The undo count shows that the cancelled edit adds no step and the kept one adds exactly one.
    const int steps = window->GetDocument()->GetUndoHistory().GetUndoCount();
    QApplication::processEvents();

    // The page dialog's OK changes the field list's copy; that list's Cancel drops it.
    const auto setMargin = [](QWidget& modal) {
        auto* box = qobject_cast<DlgDefTabStampa*>(&modal);
        if (!box) return Refuse(modal);
        qobject_cast<TLEdit*>(box->Item(DlgDefTabStampa::kControlMarginLeft))->setText("4 cm");
        Click(*box, OrvDialogWindow::kIdOk);
    };
    bool paged = false;
    {
        AnswerModal answer([&](QWidget& modal) {
            auto* fields = qobject_cast<DlgListaCampi*>(&modal);
            if (!fields) return Refuse(modal);
            // A nested handler inside the outer one catches the page dialog that the button opens
            // while the field list stays open. paged records whether it answered.
            AnswerModal page(setMargin);
            Click(*fields, DlgListaCampi::kControlPageFormat);
            paged = page.answered;
            Click(*fields, OrvDialogWindow::kIdCancel);
        });
        RunMenuCommand(ODTView::kCmdSetupFields);
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_TRUE(paged);
    // After the field list's Cancel, the setup is unchanged and no undo step was added.
    EXPECT_TRUE(SameSetup(SetupOf(*table, viewNumber), before));
    EXPECT_EQ(window->GetDocument()->GetUndoHistory().GetUndoCount(), steps);

    // The View Manager's Page format on its selected view, kept by its OK.
    paged = false;
    {
        AnswerModal answer([&](QWidget& modal) {
            auto* manager = qobject_cast<DlgListaViste*>(&modal);
            if (!manager) return Refuse(modal);
            // Row 0 is selected, so the page format applies to the view at ViewNumberAt(0), which
            // need not be the current view.
            qobject_cast<TLListBox*>(manager->Item(DlgListaViste::kControlList))->SetCurSel(0);
            AnswerModal page(setMargin);
            Click(*manager, DlgListaViste::kControlPageFormat);
            paged = page.answered;
            Click(*manager, OrvDialogWindow::kIdOk);
        });
        RunMenuCommand(ODTView::kCmdSelectView);
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_TRUE(paged);
    const int first = table->GetViews().ViewNumberAt(0);
    EXPECT_EQ(SetupOf(*table, first).MarginLeft, 400);
    // The manager's OK adds exactly one undo step.
    EXPECT_EQ(window->GetDocument()->GetUndoHistory().GetUndoCount(), steps + 1);
}

} // namespace
