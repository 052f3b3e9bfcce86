// The Data menu's "Export rows to txt" and "Import rows" in the real window
// on the sample books, offscreen, with the program's own dialogs answered as
// they appear: the rows written, read back as new rows, and taken back by Undo.
#include "WindowCommandFixture.h"

#include "app/frame/DlgDatiTabExport.h"
#include "app/frame/DlgDatiTabImport.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLEdit.h"
#include "document/ODTabDati.h"
#include "grid/ODTView.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Another dialog in its place fails the test instead of waiting forever.
void Refuse(QWidget& modal) {
    ADD_FAILURE() << modal.metaObject()->className() << " " << modal.windowTitle().toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) dialog->reject();
}

class RowsTextInTheWindowTest : public WindowCommandFixture {
protected:
    static CStringW Cell(ODTabDati& table, int row, int column) {
        CStringW text;
        table.GetCellText(row, column, text);
        return text;
    }
};

TEST_F(RowsTextInTheWindowTest, ExportedRowsImportBackAndUndoTakesThemAway) {
    ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    OrvCartella* document = window->GetDocument();
    int transactions = 0;
    for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit; unit = document->NextUnitInOrder(unit))
        if (unit->IsTable() && unit->GetXmlName() == CStringW(u"Transactions"))
            transactions = unit->GetUnitId();
    ODTView* view = window->OpenDataUnitAt(transactions, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    ODTabDati& table = *view->GetTable();
    const int rows = table.GetRowCount();
    ASSERT_GT(rows, 0);
    view->GoToCell(0, 0);
    QApplication::processEvents();

    const std::string path = (folder_ / "transactions.txt").string();
    {
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgDatiTabExport*>(&modal);
            if (!box) return Refuse(modal);
            qobject_cast<TLEdit*>(box->Item(DlgDatiTabExport::kControlFileName))
                ->setText(QString::fromStdString(path));
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
        });
        RunMenuCommand(ODTView::kCmdExportRowsTxt);
        ASSERT_TRUE(answer.answered);
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // The header line and one line per row; fields may hold no line end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), rows + 1);

    {
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgDatiTabImport*>(&modal);
            if (!box) return Refuse(modal);
            EXPECT_FALSE(
                qobject_cast<QCheckBox*>(box->Item(DlgDatiTabImport::kControlClipboard))->isChecked());
            qobject_cast<TLEdit*>(box->Item(DlgDatiTabImport::kControlFileName))
                ->setText(QString::fromStdString(path));
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
        });
        RunMenuCommand(ODTView::kCmdImportRows);
        ASSERT_TRUE(answer.answered);
    }
    QApplication::processEvents();
    ASSERT_EQ(table.GetRowCount(), 2 * rows);
    EXPECT_EQ(view->RowCount(), 2 * rows);
    // The new rows are the old ones again, as the grid shows them.
    for (int row = 0; row < rows; ++row) {
        for (int index = 0; index < view->ColumnCount(); ++index) {
            const ColumnRecord* column = view->ColumnAtIndex(index);
            if (column->Type.Type != FieldTypeInfo::kString && column->Type.Type != FieldTypeInfo::kDate)
                continue;
            CStringW before, after;
            view->GetCellTextAt(row, index, before);
            view->GetCellTextAt(rows + row, index, after);
            EXPECT_EQ(std::u16string(after.Characters()), std::u16string(before.Characters()))
                << row << " " << index;
        }
    }

    RunMenuCommand(ODTView::kCmdUndo);
    QApplication::processEvents();
    EXPECT_EQ(table.GetRowCount(), rows);
    EXPECT_EQ(view->RowCount(), rows);
}

} // namespace
