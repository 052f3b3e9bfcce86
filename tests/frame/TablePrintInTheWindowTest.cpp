// Print (Ctrl+P) of a table in the real window on the sample books,
// offscreen: the print dialog 4076 answered as it appears, the application
// printer writing a PDF into the test's folder, read back with poppler.
#include "PdfTools.h"
#include "PreviewDriver.h"
#include "WindowCommandFixture.h"

#include "accounting/ContBase.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "app/frame/DlgStampaVai.h"
#include "app/frame/PrintPreviewWindow.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TLEdit.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "grid/ODTView.h"
#include "grid/TabDatiStampa.h"
#include "platform/qt/PreviewCanvas.h"
#include "platform/qt/PrinterN.h"
#include "platform/test/RecordingCanvas.h"
#include "services/MsgMgr.h"
#include "services/PrintAndReport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>

namespace {

class TablePrintInTheWindowTest : public WindowCommandFixture {
protected:
    // A table with a text column, shown and grown to `rows` rows (copies of
    // its first row); its first text column's index in textColumn.
    ODTView* ShowLongTable(QtDataWindow& window, int& textColumn, int rows) {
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
                while (table->GetRowCount() < rows)
                    table->GetRows().Append(first, true);
                table->MarkKeyIndexDirty();
                view->RecalcAllRowHeights();
                textColumn = i;
                return view;
            }
        }
        return nullptr;
    }

    void SetUpTable(int rows = 40) {
        ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
        SetPromptService(&dialogs_);
        QtDataWindow* window = Client().GetActiveDataWindow();
        ASSERT_NE(window, nullptr);
        view_ = ShowLongTable(*window, textColumn_, rows);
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
        pdfFiles_.ScriptFile((folder_ / file).u16string());
        bool result = false;
        AnswerModal answer([&](QWidget& modal) {
            auto* box = qobject_cast<DlgStampaVai*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Item(DlgStampaVai::kControlPreview)->isEnabled());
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
    pdfFiles_.ScriptCancel();
    EXPECT_FALSE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    std::set<std::string> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().extension() == ".pdf") pdfs.insert(entry.path().filename().string());
    EXPECT_TRUE(pdfs.empty());
}

// Every print to PDF asks for its file, starting on "<document> - <table>.pdf"
// in the folder used last; an existing file is replaced only after Yes, and
// a refused or cancelled choice writes nothing.
TEST_F(TablePrintInTheWindowTest, EveryPdfPrintAsksForItsFileAndAsksBeforeReplacing) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable(150));
    const std::u16string title(view_->GetTable()->GetCaption().Units());
    const std::filesystem::path other = folder_ / "other";
    std::filesystem::create_directory(other);
    const auto size = [&](const std::filesystem::path& file) {
        return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
    };

    // The first print proposes the document's folder, the next the folder used last.
    pdfFiles_.ScriptFile((other / "first.pdf").u16string());
    ASSERT_TRUE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    pdfFiles_.ScriptFile((other / "second.pdf").u16string());
    ASSERT_TRUE(view_->PrintTable(1, 1, 1, 1, false, 0));
    ASSERT_EQ(pdfFiles_.fileRequests.size(), 2u);
    EXPECT_EQ(pdfFiles_.fileRequests[0].proposedFile, folder_.u16string() + u"/books - " + title + u".pdf");
    EXPECT_EQ(pdfFiles_.fileRequests[1].proposedFile, other.u16string() + u"/books - " + title + u".pdf");
    EXPECT_EQ(pdfFiles_.fileRequests[1].defaultExtension, u"pdf");
    EXPECT_TRUE(pdfFiles_.replaceQuestions.empty());
    const auto firstSize = size(other / "first.pdf");
    ASSERT_GT(Pages("other/first.pdf"), 1);
    ASSERT_EQ(Pages("other/second.pdf"), 1);

    // An existing file: No brings the file dialog back, whose Cancel writes nothing.
    pdfFiles_.ScriptFile((other / "first.pdf").u16string());
    pdfFiles_.ScriptReplace(false);
    pdfFiles_.ScriptCancel();
    EXPECT_FALSE(view_->PrintTable(1, 1, 1, 1, false, 0));
    ASSERT_EQ(pdfFiles_.replaceQuestions.size(), 1u);
    EXPECT_EQ(pdfFiles_.replaceQuestions[0],
              (other / "first.pdf").u16string() + u"\n\r  File already exists: Rewrite?");
    ASSERT_EQ(pdfFiles_.fileRequests.size(), 4u);
    EXPECT_EQ(pdfFiles_.fileRequests[3].proposedFile, (other / "first.pdf").u16string());
    EXPECT_EQ(size(other / "first.pdf"), firstSize);

    // Yes replaces it.
    pdfFiles_.ScriptFile((other / "first.pdf").u16string());
    pdfFiles_.ScriptReplace(true);
    ASSERT_TRUE(view_->PrintTable(1, 1, 1, 1, false, 0));
    EXPECT_EQ(pdfFiles_.replaceQuestions.size(), 2u);
    EXPECT_EQ(Pages("other/first.pdf"), 1);

    // Cancel at once: no file.
    pdfFiles_.ScriptCancel();
    EXPECT_FALSE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    EXPECT_EQ(pdfFiles_.fileRequests.size(), 6u);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(other))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"first.pdf", "second.pdf"}));

    // A command run asks nothing and writes the file it was given.
    GetMsgMgr()->SetCommandMode(true);
    GetAppWindow()->GetPrinter().SetPdfFile((folder_ / "command.pdf").u16string());
    EXPECT_TRUE(view_->PrintTable(1, 1, 1, 1, false, 0));
    GetMsgMgr()->SetCommandMode(false);
    EXPECT_EQ(pdfFiles_.fileRequests.size(), 6u);
    EXPECT_GT(size(folder_ / "command.pdf"), 0u);
}

// A PDF that cannot be written says so once, naming the file and the cause,
// in a box and in the message window; nothing is written. Made so that root
// cannot write either: a folder under a regular file, and a missing folder.
TEST_F(TablePrintInTheWindowTest, APdfThatCannotBeWrittenSaysWhereAndWhyOnce) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable());
    // The scripted prompts answer the box.
    SetPromptService(&prompts_);
    std::ofstream(folder_ / "plain") << "a file, not a folder";
    const std::filesystem::path targets[] = {folder_ / "plain" / "table.pdf",
                                             folder_ / "missing" / "table.pdf"};
    for (const std::filesystem::path& target : targets) {
        SCOPED_TRACE(target.string());
        const int before = CountMessages(kTextPrintFailed);
        pdfFiles_.ScriptFile(target.u16string());
        EXPECT_FALSE(view_->PrintTable(1, 30000, 1, 1, false, 0));
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_EQ(CountMessages(kTextPrintFailed), before + 1);
        const MessageRecord* message = GetMsgMgr()->GetMessage(0);
        ASSERT_EQ(message->helpId, kTextPrintFailed);
        EXPECT_EQ(TextToUtf8(message->subject), target.string());
        const std::string text = TextToUtf8(message->text);
        EXPECT_EQ(text.rfind("Not printed: ", 0), 0u) << text;
        EXPECT_GT(text.size(), std::string("Not printed: ").size()) << "the cause is named";
    }
    const std::vector<int> boxes = Warnings();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kTextPrintFailed), 2);
    // A print the user cancelled at the file question is no failure.
    pdfFiles_.ScriptCancel();
    EXPECT_FALSE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    EXPECT_EQ(CountMessages(kTextPrintFailed), 2);
}

// A failed print opens its box whatever the warning setting and leaves that
// setting as the user left it: off stays off for the messages after it, and
// "Don't warn" answered in the print's own box turns it off.
TEST_F(TablePrintInTheWindowTest, AFailedPrintLeavesTheWarningSettingAsTheUserLeftIt) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable());
    SetPromptService(&prompts_);
    std::ofstream(folder_ / "plain") << "a file, not a folder";
    const std::filesystem::path target = folder_ / "plain" / "table.pdf";
    MsgMgr& messages = *GetMsgMgr();
    const struct {
        bool onBefore;
        int answer;
        bool onAfter;
    } cases[] = {
        {true, PromptService::kOk, true},
        {true, PromptService::kDontWarn, false},
        {false, PromptService::kOk, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.onBefore) + " " + std::to_string(c.answer));
        messages.SetWarningDialogOn(c.onBefore);
        prompts_.ClearAsked();
        prompts_.ScriptWarning(c.answer, true);
        pdfFiles_.ScriptFile(target.u16string());
        EXPECT_FALSE(view_->PrintTable(1, 30000, 1, 1, false, 0));
        EXPECT_EQ(Warnings(), std::vector<int>{kTextPrintFailed});
        EXPECT_EQ(messages.IsWarningDialogOn(), c.onAfter);
    }
    // With the setting off, the next message opens no box.
    prompts_.ClearAsked();
    messages.ReportText(CStringW(u"after the print"));
    EXPECT_TRUE(Warnings().empty());
}

// A print whose page range ends before the table does says how many pages it
// printed and how many it left out; a range that holds every page says nothing.
TEST_F(TablePrintInTheWindowTest, APrintStoppedByItsRangeCountsThePagesLeftOut) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable(150));
    SetPromptService(&prompts_);
    pdfFiles_.ScriptFile((folder_ / "all.pdf").u16string());
    ASSERT_TRUE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    const int pages = Pages("all.pdf");
    ASSERT_GT(pages, 2);
    pdfFiles_.ScriptFile((folder_ / "exact.pdf").u16string());
    ASSERT_TRUE(view_->PrintTable(1, pages, 1, 1, false, 0));
    EXPECT_EQ(CountMessages(kTextPrintRangeEnded), 0);

    pdfFiles_.ScriptFile((folder_ / "two.pdf").u16string());
    ASSERT_TRUE(view_->PrintTable(1, 2, 1, 1, false, 0));
    EXPECT_EQ(Pages("two.pdf"), 2);
    ASSERT_EQ(CountMessages(kTextPrintRangeEnded), 1);
    const MessageRecord* message = GetMsgMgr()->GetMessage(0);
    EXPECT_EQ(message->subject, view_->GetTable()->GetCaption());
    EXPECT_EQ(TextToUtf8(message->text), "2 pages printed up to page 2, where the print range ends; the " +
                                             std::to_string(pages - 2) + " pages after it were left out");
    const std::vector<int> boxes = Warnings();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kTextPrintRangeEnded), 0) << "no box for the notice";
}

// The VAT report of a quarter: its large bold totals print whole (a due
// total of 1'500.00 and an overall total of 2'200.00 in every amount column
// of the report's total rows).
TEST_F(TablePrintInTheWindowTest, TheVatReportsLargeBoldTotalsPrintWhole) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    CStringW periodText;
    prompts_.ScriptVatReportOptions([&](RiassuntoIva_Parametri& options) {
        CStringW year = options.period.firstDate;
        year.Truncate(4);
        options.period.periodOn = true;
        options.period.begin = year + CStringW(u"0101");
        options.period.end = year + CStringW(u"0331");
        periodText = options.period.GetPeriodText();
        return true;
    });
    RunMenuCommand(ContBase::kCmdVatReport);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<ODTView*>(window->GetCurrentView());
    ASSERT_NE(view, nullptr);
    ODTabDati* report = view->GetTable();
    ASSERT_EQ(report->GetUnitId(), 111);
    ASSERT_TRUE(periodText.HasText());
    int due = -1, overall = -1;
    for (int i = 0; i < report->GetRowCount(); ++i) {
        const std::string description = TextToUtf8(report->GetRows().RowAt(i)->CellText(1012));
        if (description == "Total due:") due = i;
        if (description.rfind("Overall total", 0) == 0) overall = i;
    }
    ASSERT_GE(due, 0);
    ASSERT_GE(overall, 0);
    ASSERT_NE(report->GetRows().RowAt(due)->GetStyle(), 0) << "total rows are drawn larger and bold";
    // Every amount column of the view prints the two totals.
    ColonnaList columns;
    report->GetViews().GetView(columns, view->GetCurrentViewNumber());
    columns.RemoveHiddenColumns();
    int amounts = 0;
    for (int i = 0; const ColumnRecord* column = columns.ColumnAt(i); ++i) {
        if (column->Type.Type != FieldTypeInfo::kAmount) continue;
        report->GetRows().RowAt(due)->SetCellText(column->Number, CStringW(u"1500.00"));
        report->GetRows().RowAt(overall)->SetCellText(column->Number, CStringW(u"2200.00"));
        ++amounts;
    }
    ASSERT_GE(amounts, 3);
    // How often the figure stands on the printed line that starts with the row's description.
    const auto onLine = [](const std::string& text, const std::string& description,
                           const std::string& figure) {
        const size_t start = text.find(description);
        if (start == std::string::npos) return -1;
        const std::string line = text.substr(start, text.find('\n', start) - start);
        int n = 0;
        for (size_t at = line.find(figure); at != std::string::npos; at = line.find(figure, at + 1))
            ++n;
        return n;
    };

    pdfFiles_.ScriptFile((folder_ / "vat.pdf").u16string());
    ASSERT_TRUE(view->PrintTable(1, 30000, 1, 1, false, 0));
    // Named as its tab shows it, in the file question and in the PDF.
    ASSERT_FALSE(pdfFiles_.fileRequests.empty());
    EXPECT_EQ(pdfFiles_.fileRequests.back().proposedFile, (folder_ / "company - VAT report.pdf").u16string());
    const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString((folder_ / "vat.pdf").string())});
    EXPECT_TRUE(
        QRegularExpression("(^|\\n)Title:\\s+VAT report\\n").match(QString::fromStdString(info)).hasMatch())
        << info;
    const std::string text = Text("vat.pdf");
    EXPECT_EQ(onLine(text, "Total due:", "1'500.00"), amounts) << text;
    EXPECT_EQ(onLine(text, "Overall total", "2'200.00"), amounts) << text;
}

// The company sample's tables print every column title whole: each word of
// a title is a word of the page.
TEST_F(TablePrintInTheWindowTest, TablePrintoutsOfTheCompanySampleShowEveryColumnTitleWhole) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    OrvCartella* document = window->GetDocument();
    int printed = 0;
    for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
         unit = document->NextUnitInOrder(unit)) {
        if (!unit->IsTable() || !unit->IsShown() || static_cast<ODTabDati*>(unit)->GetRowCount() == 0)
            continue;
        auto* view = dynamic_cast<ODTView*>(window->OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0));
        if (!view) continue;
        SCOPED_TRACE(TextToUtf8(view->GetTable()->GetName()));
        ColonnaList columns;
        view->GetTable()->GetViews().GetView(columns, view->GetCurrentViewNumber());
        columns.RemoveHiddenColumns();
        const std::string file = "titles" + std::to_string(printed++) + ".pdf";
        pdfFiles_.ScriptFile((folder_ / file).u16string());
        ASSERT_TRUE(view->PrintTable(1, 1, 1, 1, false, 0));
        const QStringList words = QString::fromStdString(Text(file, 1)).split(QRegularExpression("\\s+"));
        const std::set<QString> onPage(words.begin(), words.end());
        // Columns that start on the page (the rest is not printed); shrinking
        // to the page width prints them all.
        const ViewPrintSetup& setup = columns.PrintSetup();
        const int64_t room = setup.Zoom < 0
                                 ? INT64_MAX
                                 : int64_t(setup.Landscape ? 2770 : 1900) * 100 / std::max(setup.Zoom, 1);
        int64_t x = 0;
        for (int i = 0; const ColumnRecord* column = columns.ColumnAt(i); ++i) {
            if (x > room) break;
            x += column->Width;
            for (const CStringW* header : {&column->Header1, &column->Header2})
                for (const QString& word : QString::fromStdString(TextToUtf8(*header))
                                               .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                    EXPECT_TRUE(onPage.count(word)) << word.toStdString();
        }
    }
    EXPECT_GE(printed, 3);
}

} // namespace

namespace {

// The first row marker ("Rw" and three digits) in a page's text.
std::string FirstMarker(const std::string& text) {
    const auto match = QRegularExpression("Rw\\d{3}").match(QString::fromStdString(text));
    return match.hasMatch() ? match.captured(0).toStdString() : std::string();
}

class TablePreviewInTheWindowTest : public TablePrintInTheWindowTest {
protected:
    static constexpr int kRows = 150;
    // Every row's text column marked with its index.
    void MarkEveryRow() {
        const int column = view_->ColumnAtIndex(textColumn_)->Number;
        for (int row = 0; row < kRows; ++row) {
            char marker[8];
            std::snprintf(marker, sizeof marker, "Rw%03d", row);
            view_->GetTable()->GetRows().RowAt(row)->SetCellText(column, Utf8ToText(marker));
        }
    }
    int PdfFiles() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().extension() == ".pdf") ++count;
        return count;
    }
};

// Print preview (2158) on the sample table: the frame without Setup in the
// main window's place; its last page is the PDF's last; P prints that PDF,
// Close and the print dialog's Preview then Close print nothing.
TEST_F(TablePreviewInTheWindowTest, PrintPreviewShowsThePdfsPagesAndPrintsOnlyOnItsPrint) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable(kRows));
    pdfFiles_.ScriptFile((folder_ / "reference.pdf").u16string());
    ASSERT_TRUE(view_->PrintTable(1, 30000, 1, 1, false, 0));
    const int pages = Pages("reference.pdf");
    ASSERT_GT(pages, 1);
    EXPECT_TRUE(MenuItemEnabled(ODTView::kCmdPrintPreview));

    pdfFiles_.ScriptFile((folder_ / "preview.pdf").u16string());
    const auto chosen = [&] { return int(pdfFiles_.fileRequests.size()) - 1; };
    QString caption;
    bool mainHidden = false, setupOffered = true, nextOnLast = true;
    int lastPage = 0;
    {
        PreviewDriver driver([&](TApxPreviewWin& frame) {
            caption = frame.windowTitle();
            mainHidden = !Frame().isVisible();
            auto* setup = frame.findChild<QAbstractButton*>(QStringLiteral("3030"));
            setupOffered = setup && setup->isVisible();
            QTest::keyClick(&frame, Qt::Key_End, Qt::ControlModifier);
            lastPage = frame.GetCurrentPage();
            auto* next = frame.findChild<QAbstractButton*>(QStringLiteral("3021"));
            nextOnLast = next && next->isEnabled();
            QTest::keyClick(&frame, Qt::Key_P);
        });
        RunMenuCommand(ODTView::kCmdPrintPreview);
        EXPECT_TRUE(driver.shown);
        EXPECT_FALSE(driver.timedOut);
    }
    EXPECT_EQ(caption, Frame().windowTitle() + QStringLiteral(" (Preview)"));
    EXPECT_TRUE(mainHidden);
    EXPECT_FALSE(setupOffered);
    EXPECT_EQ(lastPage, pages);
    EXPECT_FALSE(nextOnLast);
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(Pages("preview.pdf"), pages);
    EXPECT_TRUE(Frame().isVisible());

    // Close: nothing is printed.
    {
        PreviewDriver driver([](TApxPreviewWin& frame) { QTest::keyClick(&frame, Qt::Key_C); });
        RunMenuCommand(ODTView::kCmdPrintPreview);
        EXPECT_TRUE(driver.shown);
        EXPECT_FALSE(driver.timedOut);
    }
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(PdfFiles(), 2);
    EXPECT_TRUE(Frame().isVisible());

    // The print dialog's Preview, then Close: nothing is printed either.
    {
        AnswerModal answer([](QWidget& modal) {
            auto* box = qobject_cast<DlgStampaVai*>(&modal);
            ASSERT_NE(box, nullptr);
            qobject_cast<QPushButton*>(box->Item(DlgStampaVai::kControlPreview))->click();
        });
        PreviewDriver driver([](TApxPreviewWin& frame) { QTest::keyClick(&frame, Qt::Key_Escape); });
        EXPECT_FALSE(view_->Print());
        EXPECT_TRUE(answer.answered);
        EXPECT_TRUE(driver.shown);
        EXPECT_FALSE(driver.timedOut);
    }
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(PdfFiles(), 2);
    EXPECT_TRUE(Frame().isVisible());
}

// The preview's device lays the table out as the PDF does: the same first
// row on every page, upright and turned.
TEST_F(TablePreviewInTheWindowTest, EveryPageStartsAtThePdfsRowOnThePreviewDevice) {
    ASSERT_NO_FATAL_FAILURE(SetUpTable(kRows));
    MarkEveryRow();
    PrinterN& printer = GetAppWindow()->GetPrinter();
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        ViewSetup().Landscape = landscape;
        const std::string file = landscape ? "landscape.pdf" : "portrait.pdf";
        pdfFiles_.ScriptFile((folder_ / file).u16string());
        ASSERT_TRUE(view_->PrintTable(1, 30000, 1, 1, false, 0));
        std::vector<std::string> onPaper;
        for (int page = 1, pages = Pages(file); page <= pages; ++page)
            onPaper.push_back(FirstMarker(Text(file, page)));
        ASSERT_GT(onPaper.size(), 1u);
        EXPECT_EQ(onPaper.front(), "Rw000");

        // The device as the table's preview is given it: the job's orientation set.
        printer.SetNextJob(Printer::JobOptions{landscape, 1, true});
        const std::unique_ptr<PreviewCanvas> device = printer.MakePreviewCanvas();
        printer.ClearNextJob();
        TabDatiStampa printout(u"Preview", *view_);
        printout.zoom = 0;
        printout.lastPrintRow = kRows - 1;
        printout.SetPrintParams(device.get());
        std::vector<std::string> onScreen;
        // Each page as one paint of the preview draws it.
        for (int page = 1; page <= 1000 && printout.HasPage(page); ++page) {
            RecordingCanvas sheet(300, true);
            printout.BeginPrinting();
            printout.BeginDocument(page, page);
            printout.PrintPage(page, sheet);
            printout.EndDocument();
            printout.EndPrinting();
            std::string first;
            for (const CanvasOp& op : sheet.Ops())
                if (first.empty() && (op.kind == CanvasOp::kText || op.kind == CanvasOp::kTextInRect))
                    first = FirstMarker(TextToUtf8(CStringW(op.text.c_str())));
            onScreen.push_back(first);
        }
        printout.SetPrintParams(nullptr);
        EXPECT_EQ(onScreen, onPaper);
    }
}

} // namespace
