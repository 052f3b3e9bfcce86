// Print (Ctrl+P) of a table in the real window on the sample books,
// offscreen: the print dialog 4076 answered as it appears, the application
// printer writing a PDF into the test's folder, read back with poppler.
#include "PdfTools.h"
#include "WindowCommandFixture.h"

#include "app/frame/DlgStampaVai.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLEdit.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "grid/ODTView.h"
#include "platform/qt/PrinterN.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include <set>

namespace {

class TablePrintInTheWindowTest : public WindowCommandFixture {
protected:
    // A table with a text column, shown and grown to 40 rows (copies of its
    // first row); its first text column's index in textColumn.
    ODTView* ShowLongTable(QtDataWindow& window, int& textColumn) {
        OrvCartella* document = window.GetDocument();
        for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
             unit = document->NextUnitInOrder(unit)) {
            if (!unit->IsTable()) continue;
            auto* table = static_cast<ODTabDati*>(unit);
            if (table->GetRowCount() < 1 || table->IsSortRefused()) continue;
            ODTView* view = window.OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0);
            if (!view) continue;
            for (int i = 0; i < view->ColumnCount(); ++i) {
                if (view->ColumnAtIndex(i)->Type.Type != FieldTypeInfo::kString) continue;
                const RowRecord first = *table->GetRows().RowAt(0);
                while (table->GetRowCount() < 40)
                    table->GetRows().Append(first, true);
                table->MarkKeyIndexDirty();
                view->RecalcAllRowHeights();
                textColumn = i;
                return view;
            }
        }
        return nullptr;
    }

    void SetUpTable() {
        ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
        SetPromptService(&dialogs_);
        QtDataWindow* window = Client().GetActiveDataWindow();
        ASSERT_NE(window, nullptr);
        view_ = ShowLongTable(*window, textColumn_);
        ASSERT_NE(view_, nullptr);
        window->GetDocument()->GetBaseData().Intestazione1 = CStringW(u"Header of the books");
        ViewPrintSetup& setup = ViewSetup();
        for (int flag : {ViewPrintSetup::kFileHeader, ViewPrintSetup::kPageNumbers})
            setup.SetInclude(flag, true);
        setup.Landscape = false;
        // Unique texts in the text column of some rows.
        const int column = view_->ColumnAtIndex(textColumn_)->Number;
        for (int row : {5, 10, 19, 25})
            view_->GetTable()->GetRows().RowAt(row)->SetCellText(
                column, Utf8ToText(("Marker" + std::to_string(row)).c_str()));
        QApplication::processEvents();
    }
    ViewPrintSetup& ViewSetup() {
        return view_->GetTable()->GetViews().FindView(view_->GetCurrentViewNumber())->PrintSetup();
    }

    // Print through 4076 with its number fields set; whether it answered
    // true, the dialog's selected-rows box as it opened.
    bool PrintThroughTheDialog(const std::string& file, const char* numbering, const char* copies,
                               bool* selectedShown = nullptr, bool fromMenu = false) {
        GetAppWindow()->GetPrinter().SetPdfFile((folder_ / file).u16string());
        bool result = false;
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgStampaVai*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->Item(DlgStampaVai::kControlPreview)->isEnabled());
            EXPECT_TRUE(box->Item(DlgStampaVai::kControlPageSetup)->isEnabled());
            if (selectedShown)
                *selectedShown =
                    qobject_cast<QCheckBox*>(box->Item(DlgStampaVai::kControlSelectedRows))->isChecked();
            qobject_cast<TLEdit*>(box->Item(DlgStampaVai::kControlNumbering))->setText(QString(numbering));
            qobject_cast<TLEdit*>(box->Item(DlgStampaVai::kControlCopies))->setText(QString(copies));
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
        });
        if (fromMenu) {
            RunMenuCommand(ODTView::kCmdPrint);
            result = std::filesystem::exists(folder_ / file);
        } else {
            result = view_->Print();
        }
        EXPECT_TRUE(answer.answered);
        return result;
    }

    std::string Text(const std::string& file, int page = 0) {
        QStringList arguments{"-layout"};
        if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
        arguments << QString::fromStdString((folder_ / file).string()) << "-";
        return RunPdfTool("pdftotext", arguments);
    }
    // "- n -" as pdftotext gives it back (the blanks may go).
    static bool HasPageNumber(const std::string& text, int number) {
        return QRegularExpression(QString("-\\s*%1\\s*-").arg(number))
            .match(QString::fromStdString(text))
            .hasMatch();
    }
    int Pages(const std::string& file) {
        const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString((folder_ / file).string())});
        const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(info));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // Width over height of the first page.
    double Aspect(const std::string& file) {
        const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString((folder_ / file).string())});
        const auto match =
            QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(QString::fromStdString(info));
        return match.hasMatch() ? match.captured(1).toDouble() / match.captured(2).toDouble() : 0;
    }

    ODTView* view_ = nullptr;
    int textColumn_ = 0;
};

TEST_F(TablePrintInTheWindowTest, PrintWritesNumberedPagesInTheViewsOrientation) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable());
    EXPECT_TRUE(MenuItemEnabled(ODTView::kCmdPrint));
    ASSERT_TRUE(PrintThroughTheDialog("table.pdf", "7", "1", nullptr, true));
    const std::string first = Text("table.pdf", 1);
    EXPECT_TRUE(HasPageNumber(first, 7)) << first;
    EXPECT_NE(first.find("Header of the books"), std::string::npos);
    const int pages = Pages("table.pdf");
    ASSERT_GE(pages, 1);
    // Each page carries its number, the last one 7 + pages - 1.
    const std::string all = Text("table.pdf");
    EXPECT_TRUE(HasPageNumber(all, 7 + pages - 1));
    EXPECT_FALSE(HasPageNumber(all, 7 + pages));
    EXPECT_LT(Aspect("table.pdf"), 1.0);

    // Three copies make one set in a file.
    ASSERT_TRUE(PrintThroughTheDialog("copies.pdf", "1", "3"));
    EXPECT_EQ(Pages("copies.pdf"), pages);

    ViewSetup().Landscape = true;
    ASSERT_TRUE(PrintThroughTheDialog("landscape.pdf", "1", "1"));
    EXPECT_GT(Aspect("landscape.pdf"), 1.0);
}

TEST_F(TablePrintInTheWindowTest, SelectedWholeRowsAloneArePrinted) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable());
    view_->GetSelection().Set(Posizione(10, 0), true, false);
    view_->GetSelection().SetEnd(Posizione(19, 0));
    bool selectedShown = false;
    ASSERT_TRUE(PrintThroughTheDialog("rows.pdf", "1", "1", &selectedShown));
    EXPECT_TRUE(selectedShown);
    const std::string all = Text("rows.pdf");
    EXPECT_NE(all.find("Marker10"), std::string::npos) << all;
    EXPECT_NE(all.find("Marker19"), std::string::npos);
    EXPECT_EQ(all.find("Marker5"), std::string::npos);
    EXPECT_EQ(all.find("Marker25"), std::string::npos);
}

TEST_F(TablePrintInTheWindowTest, CancelledDialogOrNoPdfFilePrintsNothing) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable());
    {
        AnswerModal answer([](QWidget& modal) {
            qobject_cast<QPushButton*>(static_cast<OrvDialogWindow&>(modal).Item(OrvDialogWindow::kIdCancel))
                ->click();
        });
        EXPECT_FALSE(view_->Print());
        EXPECT_TRUE(answer.answered);
    }
    // No file chosen: the job fails and leaves nothing.
    GetAppWindow()->GetPrinter().SetPdfFileChooser([](std::u16string&) { return false; });
    GetAppWindow()->GetPrinter().SetPdfFile(std::u16string());
    EXPECT_FALSE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    std::set<std::string> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().extension() == ".pdf") pdfs.insert(entry.path().filename().string());
    EXPECT_TRUE(pdfs.empty());
}

} // namespace
