// Printing to PDF through the program's page loop and its "Printing"
// dialog: every page reaches the file, the dialog counts the pages, Cancel
// stops after the page being drawn and leaves no file, a folder that cannot
// be written fails cleanly; a styled report prints the pages it paginated. The
// PDF is read back with pdfinfo and pdftotext.
#include "AppWindowFixture.h"
#include "PdfTools.h"

#include "app/frame/DlgStampaVai.h"
#include "app/frame/OpenPrintPreview.h"
#include "app/frame/PrintPreviewWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TMyClientWindow.h"
#include "app/frame/TMyPreviewPage.h"
#include "app/frame/TFormattedStatic.h"
#include "app/frame/TNumericStatic.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "core/DeviceMetrics.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/FontRequest.h"
#include "platform/Printout.h"
#include "platform/qt/PreviewCanvas.h"
#include "platform/qt/PrinterN.h"
#include "reports/ReportItemList.h"
#include "reports/ReportStampa.h"

#include <QApplication>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Three pages, each with its number and the title drawn.
class FakePrintout : public Printout {
public:
    // The range {1, pages, 1, pages} both offers and selects every page. HasPage limits real pages
    // to 1 through pages.
    explicit FakePrintout(int pages) : pages_(pages) {}
    std::u16string GetTitle() const override { return u"Journal 2026"; }
    PageRange GetPageRange() const override { return PageRange{1, pages_, 1, pages_}; }
    // A page outside 1 to pages_ does not exist. As the slot test shows, the job's loop stops at
    // the first page that is missing.
    bool HasPage(int page) override { return page >= 1 && page <= pages_; }
    // Records the page in drawn, then draws "Page N of Journal" at (100, 100) with a font the
    // canvas creates. The PDF is later searched for exactly that text.
    void PrintPage(int page, Canvas& canvas) override {
        drawn.push_back(page);
        FontRequest request;
        request.face = u"DejaVu Sans";
        request.height = -40;
        std::unique_ptr<Font> font = canvas.CreateFont(request);
        const std::string text = "Page " + std::to_string(page) + " of Journal";
        canvas.DrawText(100, 100, Utf8ToText(text).GetData(), *font, Colour(0, 0, 0));
        // onPage runs after the page's text is drawn. A Cancel clicked from it therefore comes
        // while the page is still being printed, and the cancel test relies on that page reaching
        // its end.
        if (onPage) onPage(page);
    }
    std::vector<int> drawn;
    std::function<void(int)> onPage;

private:
    int pages_;
};

// Each test prints into its own folder under the temporary directory. The progress maker gives the
// printer a real "Printing" dialog and keeps a pointer to it in dialog_, so Label can read that
// dialog's labels while a page is drawn.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so after the call pattern names the folder it
        // created. A null return means there is no folder, and the test stops.
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-print-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Converts the three texts into CStringW for the dialog, shows it, and hands ownership to
        // the printer through the returned unique_ptr. dialog_ does not own it and is read only
        // from inside a job.
        printer_.SetProgressMaker([this](const std::u16string& title, const std::u16string& device,
                                         const std::u16string& output) -> std::unique_ptr<PrintProgress> {
            CStringW t, d, o;
            t.SetText(title.data(), unsigned(title.size()));
            d.SetText(device.data(), unsigned(device.size()));
            o.SetText(output.data(), unsigned(output.size()));
            auto dialog = std::make_unique<TPrinterAbortDlgN>(nullptr, t, d, o);
            dialog->show();
            dialog_ = dialog.get();
            return dialog;
        });
    }
    void TearDown() override {
        // The error_code overload of remove_all, so that cleanup never throws out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Label(int id) const {
        auto* label = dialog_ ? dialog_->findChild<QLabel*>(QString::number(id)) : nullptr;
        return label ? label->text().toStdString() : std::string("<none>");
    }
    // The file's path inside the test folder, in the u16string form that SetPdfFile takes.
    std::u16string Path(const char* name) const { return (folder_ / name).u16string(); }

    std::filesystem::path folder_;
    PrinterN printer_;
    TPrinterAbortDlgN* dialog_ = nullptr;
};

TEST_F(PrintingTest, EveryPageReachesThePdfAndTheDialogCountsThem) {
    FakePrintout printout(3);
    std::vector<std::string> pageTexts, lastTexts, titles;
    printout.onPage = [&](int) {
        pageTexts.push_back(Label(TPrinterAbortDlgN::kControlPage));
        lastTexts.push_back(Label(TPrinterAbortDlgN::kControlLastPage));
        titles.push_back(Label(TPrinterAbortDlgN::kControlTitle));
    };
    printer_.SetPdfFile(Path("journal.pdf"));
    ASSERT_TRUE(printer_.IsPdf());
    // On failure, the printer's last error is shown in the message.
    ASSERT_TRUE(printer_.Print(printout)) << TextToUtf8(CStringW(printer_.GetLastError().c_str()));
    // IsPrintCancelled is static, one flag for every printer; a job that ends normally leaves it
    // false.
    EXPECT_FALSE(Printer::IsPrintCancelled());
    EXPECT_EQ(printout.drawn, (std::vector<int>{1, 2, 3}));
    // The labels are filled for each page: "Now printing Page N" for the page being drawn, "to 3
    // of" from the printout's last page, and the title inside "'Journal 2026' on the".
    EXPECT_EQ(pageTexts, (std::vector<std::string>{"Now printing Page 1", "Now printing Page 2",
                                                   "Now printing Page 3"}));
    EXPECT_EQ(lastTexts, std::vector<std::string>(3, "to 3 of"));
    EXPECT_EQ(titles, std::vector<std::string>(3, "'Journal 2026' on the"));

    const std::string pdf = (folder_ / "journal.pdf").string();
    // pdfinfo prints a "Pages:" line. stoi reads the number after those six characters and skips
    // the spaces in front of it.
    const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf)});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
    // pdftotext with -f n -l n extracts page n only. That page must hold its own text and no other
    // page's "Page k ".
    for (int page = 1; page <= 3; ++page) {
        const QString n = QString::number(page);
        const std::string text =
            RunPdfTool("pdftotext", {"-f", n, "-l", n, QString::fromStdString(pdf), "-"});
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of Journal"), std::string::npos) << text;
        for (int other = 1; other <= 3; ++other) {
            if (other != page) {
                EXPECT_EQ(text.find("Page " + std::to_string(other) + " "), std::string::npos) << text;
            }
        }
    }
    // Nothing but the PDF is left in the folder.
    int files = 0;
    // Counting the entries shows that journal.pdf is the only file, so the job leaves nothing else
    // beside it.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1);
}

// The target already holds "older contents", and Cancel is clicked with the mouse while page 2 is
// drawn.
TEST_F(PrintingTest, CancelStopsAfterThePageAndLeavesTheOldFile) {
    const std::filesystem::path target = folder_ / "journal.pdf";
    {
        // The block closes the stream, so the old contents are on disk before the print starts.
        std::ofstream old(target);
        old << "older contents";
    }
    FakePrintout printout(3);
    bool cancelEnabledAfter = true;
    // Only page 2 clicks Cancel. The button's state is read right after the click: once pressed,
    // it is disabled.
    printout.onPage = [&](int page) {
        if (page != 2) return;
        QPushButton* cancel = dialog_->CancelButton();
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelEnabledAfter = cancel->isEnabled();
    };
    printer_.SetPdfFile(target.u16string());
    // A cancelled job returns false. drawn is {1, 2}: page 2 runs to its end, and page 3 never
    // starts.
    EXPECT_FALSE(printer_.Print(printout));
    EXPECT_EQ(printout.drawn, (std::vector<int>{1, 2}));
    EXPECT_FALSE(cancelEnabledAfter);
    EXPECT_TRUE(Printer::IsPrintCancelled());
    // The target still holds its old bytes and is the only file in the folder, so the cancelled
    // output is left nowhere.
    std::ifstream in(target);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "older contents");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1);

    // The next job clears the flag.
    FakePrintout next(1);
    EXPECT_TRUE(printer_.Print(next));
    EXPECT_FALSE(Printer::IsPrintCancelled());
}

// The target's folder does not exist. Print fails with an error text before any page is drawn and
// does not create the folder.
TEST_F(PrintingTest, AnUnwritableFolderOrNoChosenFileFailsCleanly) {
    FakePrintout printout(2);
    printer_.SetPdfFile((folder_ / "missing" / "journal.pdf").u16string());
    EXPECT_FALSE(printer_.Print(printout));
    EXPECT_FALSE(printer_.GetLastError().empty());
    EXPECT_TRUE(printout.drawn.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));

    // PDF without a file: the chooser is asked; its Cancel prints nothing.
    PrinterN asking;
    asking.SetPdfFile(std::u16string());
    int asked = 0;
    asking.SetPdfFileChooser([&](const std::u16string&, std::u16string&) {
        ++asked;
        return false;
    });
    FakePrintout other(1);
    EXPECT_FALSE(asking.Print(other));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(other.drawn.empty());
}

// Logs every slot the job calls, with the page geometry it measured.
class SlotPrintout : public Printout {
public:
    // Records each slot the job calls, in order. log is mutable because the const GetPageRange
    // logs too.
    explicit SlotPrintout(int pages, Printout::PageRange range) : pages_(pages), range_(range) {}
    std::u16string GetTitle() const override { return u"Slots"; }
    // The base class keeps the canvas, which lets GetPrintCanvas work in BeginPrinting. The job
    // calls this with a canvas at its start and with null at its end, as the log's last entry
    // shows.
    void SetPrintParams(Canvas* canvas) override {
        Printout::SetPrintParams(canvas);
        log.push_back(canvas ? "params" : "params none");
    }
    PageRange GetPageRange() const override {
        log.push_back("range");
        return range_;
    }
    // Reads the device metrics and the colour count from the job's canvas, so a test can check the
    // geometry the job measured.
    void BeginPrinting() override {
        log.push_back("begin printing");
        if (GetPrintCanvas()) metrics.Read(*GetPrintCanvas());
        if (GetPrintCanvas()) colours = GetPrintCanvas()->GetPageGeometry().colours;
    }
    void BeginDocument(int from, int to) override {
        log.push_back("begin document " + std::to_string(from) + "-" + std::to_string(to));
    }
    bool HasPage(int page) override { return page >= 1 && page <= pages_; }
    void PrintPage(int page, Canvas& canvas) override {
        log.push_back("page " + std::to_string(page));
        FontRequest request;
        request.face = u"DejaVu Sans";
        request.height = -40;
        const std::unique_ptr<Font> font = canvas.CreateFont(request);
        // Draws "Sheet corner" and the page number's last digit at (0, 0); page % 10 keeps that to
        // a single character.
        canvas.DrawText(0, 0, u"Sheet corner " + std::u16string(1, char16_t(u'0' + page % 10)), *font,
                        Colour(0, 0, 0));
        if (onPage) onPage();
    }
    void EndDocument() override { log.push_back("end document"); }
    void EndPrinting() override { log.push_back("end printing"); }

    mutable std::vector<std::string> log;
    std::function<void()> onPage;
    DeviceMetrics metrics;
    int colours = 0;

private:
    int pages_;
    PageRange range_;
};

// Joins the parts with ", ": {"a", "b"} gives "a, b", and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

// Only five pages exist, while the range offers 1 to 20 and selects 2 to 9.
TEST_F(PrintingTest, TheLoopCallsTheSlotsInOrderOnTheWholeA4Sheet) {
    printer_.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer_.SetPdfFile(Path("slots.pdf"));
    // Five pages exist; the range selects 2 to 9.
    SlotPrintout printout(5, Printout::PageRange{1, 20, 2, 9});
    std::string lastPage;
    printout.onPage = [&] { lastPage = Label(TPrinterAbortDlgN::kControlLastPage); };
    ASSERT_TRUE(printer_.Print(printout));
    // BeginDocument gets the selected 2-9. The pages run 2 through 5, and the loop stops because
    // HasPage(6) is false. The job ends by calling SetPrintParams with null.
    EXPECT_EQ(Joined(printout.log),
              "params, range, begin printing, begin document 2-9, page 2, page 3, page 4, "
              "page 5, end document, end printing, params none");
    // The last-page label reads "to 5 of", counted from the pages that exist rather than from the
    // 9 that were selected.
    EXPECT_EQ(lastPage, "to 5 of") << "the dialog counts the pages the printout has";
    // The PDF is the whole sheet: margins count from its edge.
    EXPECT_EQ(printout.metrics.widthMm, 210);
    EXPECT_EQ(printout.metrics.heightMm, 297);
    EXPECT_EQ(printout.metrics.physicalWidthMm, 210);
    EXPECT_EQ(printout.metrics.physicalHeightMm, 297);
    EXPECT_EQ(printout.metrics.physicalOffsetX, 0);
    EXPECT_EQ(printout.metrics.physicalOffsetY, 0);
    EXPECT_EQ(printout.metrics.pixelsPerInchY, 300);
    // With no grey-scale set-up, the canvas reports more than two colours.
    EXPECT_GT(printout.colours, 2);
    const std::string pdf = (folder_ / "slots.pdf").string();
    const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf)});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Pages 2 to 5 were printed, so the file has 4 pages, all A4.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 4) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    // Text drawn at (0, 0) stands in the sheet's top left corner.
    const std::string corner = RunPdfTool("pdftotext", {"-f", "1", "-l", "1", "-x", "0", "-y", "0", "-W",
                                                        "100", "-H", "40", QString::fromStdString(pdf), "-"});
    EXPECT_NE(corner.find("Sheet"), std::string::npos) << corner;
}

// The QPrinter is set to portrait and grey scale. Each job's options turn the sheet to landscape,
// as the checks below show, and must not outlive that job.
TEST_F(PrintingTest, OneJobsOrientationAndCopiesAreRestoredAfterIt) {
    QPrinter& qt = printer_.GetQPrinter();
    qt.setPageSize(QPageSize(QPageSize::A4));
    qt.setPageOrientation(QPageLayout::Portrait);
    qt.setColorMode(QPrinter::GrayScale);
    printer_.SetPdfFile(Path("copies.pdf"));
    const struct {
        bool collate;
        const char* pages;
    } cases[] = {{true, "page 1, page 2"}, {false, "page 1, page 2"}}; // a file holds one copy
    for (const auto& c : cases) {
        SlotPrintout printout(2, Printout::PageRange{1, 2, 1, 2});
        printer_.SetNextJob(Printer::JobOptions{true, 2, c.collate});
        ASSERT_TRUE(printer_.Print(printout));
        std::vector<std::string> pages;
        for (const std::string& entry : printout.log)
            if (entry.rfind("page", 0) == 0) pages.push_back(entry);
        EXPECT_EQ(Joined(pages), c.pages);
        // Landscape for the job: the sheet is wider than high.
        EXPECT_EQ(printout.metrics.physicalWidthMm, 297);
        EXPECT_EQ(printout.metrics.physicalHeightMm, 210);
        // Grey scale on the QPrinter makes the job's canvas report two colours.
        EXPECT_EQ(printout.colours, 2) << "a grey-scale set-up prints black";
        // After each job the QPrinter is back at portrait with a copy count of 1.
        EXPECT_EQ(qt.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(qt.copyCount(), 1);
    }
    // The next job has the printer's own settings.
    SlotPrintout plain(1, Printout::PageRange{1, 1, 1, 1});
    ASSERT_TRUE(printer_.Print(plain));
    EXPECT_EQ(plain.metrics.physicalWidthMm, 210);
    EXPECT_EQ(Joined(plain.log).find("page 1, page 1"), std::string::npos);
}

// A report item of the given kind with its text key set from UTF-8.
ReportItem Line(int kind, const std::string& text) {
    ReportItem item(kind, true);
    item.Set(ReportItem::kKeyText, Utf8ToText(text));
    return item;
}

// A styled report: the PDF has exactly the pages the printout says it has,
// each page shows the heading, and every line stands on the page pagination
// gave it.
TEST_F(PrintingTest, AReportPdfHasThePaginatedPages) {
    ReportItemList list;
    for (const auto& [key, value] :
         {std::pair{1, u"650"}, {2, u"300"}, {3, u"320"}, {4, u"0"}, {7, u"250"}, {10, u"400"}})
        list.GetPageFormat().Set(key, value);
    list.Add(Line(ReportItem::kHeadingLine, "Report heading"));
    list.Add(Line(ReportItem::kHeaderLine, "Column header"));
    constexpr int kLines = 150;
    // A gap with 50 as its space above is added after every 50th line, so the pagination has to
    // place section gaps too.
    ReportItem gap(ReportItem::kSectionGap);
    gap.Set(ReportItem::kKeySpaceAbove, u"50");
    for (int i = 1; i <= kLines; ++i) {
        list.Add(Line(ReportItem::kText, "Line " + std::to_string(i)));
        if (i % 50 == 0) list.Add(gap);
    }
    printer_.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    const std::filesystem::path pdf = folder_ / "report.pdf";
    printer_.SetPdfFile(pdf.u16string());
    ReportStampa printout(u"Report", list);
    ASSERT_TRUE(printer_.Print(printout)) << TextToUtf8(CStringW(printer_.GetLastError().c_str()));
    // Pagination ran during the job, so the page count is read after Print.
    const int pages = printout.GetPageCount();
    ASSERT_GT(pages, 2);
    // The report measured the whole sheet: no top offset and the full 297 mm of height.
    EXPECT_EQ(printout.GetDeviceMetrics().physicalOffsetY, 0);
    EXPECT_EQ(printout.GetDeviceMetrics().physicalHeightMm, 297);

    const QString file = QString::fromStdString(pdf.string());
    const std::string info = RunPdfTool("pdfinfo", {file});
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << info;
    // The last line of each item is the one with line end: its page is the pagination's.
    std::vector<int> pageOf(kLines + 1, 0);
    for (int i = 0, line = 0; i < list.Count(); ++i)
        if (list.At(i).kind == ReportItem::kText) pageOf[size_t(++line)] = list.At(i).page;
    for (int page = 1; page <= pages; ++page) {
        const QString n = QString::number(page);
        const std::string text = RunPdfTool("pdftotext", {"-layout", "-f", n, "-l", n, file, "-"});
        EXPECT_NE(text.find("Report heading"), std::string::npos) << "page " << page;
        EXPECT_NE(text.find("Column header"), std::string::npos) << "page " << page;
        for (int i = 1; i <= kLines; ++i) {
            const std::string word = "Line " + std::to_string(i) + "\n";
            // A line must be found on its paginated page and on no other page.
            EXPECT_EQ(text.find(word) != std::string::npos, pageOf[size_t(i)] == page)
                << "Line " << i << " on page " << page << ", paginated on " << pageOf[size_t(i)];
        }
    }
    EXPECT_EQ(pageOf[kLines], pages) << "the last line is on the last page";
}

// Below the window there is no printer to reach: nothing prints and nothing is said.
TEST(DocumentHostPrinter, TheRefusingHostHasNoPrinter) {
    // A default-built host has no window behind it and gives no printer.
    DocumentHost plain;
    EXPECT_EQ(plain.GetPrinter(), nullptr);
}

// A number of 0 or below leaves the template as it is; 12 fills the %d.
TEST(PrintingDialogTest, TemplatesAreFilledAsTextAndTheDialogCannotBeClosed) {
    TNumericStatic page(nullptr, 104, QStringLiteral("Now printing Page %d"));
    page.SetNumber(0);
    EXPECT_EQ(page.text(), QStringLiteral("Now printing Page %d"));
    EXPECT_EQ(page.GetNumber(), 0);
    page.SetNumber(-3);
    EXPECT_EQ(page.text(), QStringLiteral("Now printing Page %d"));
    page.SetNumber(12);
    EXPECT_EQ(page.text(), QStringLiteral("Now printing Page 12"));

    // Texts holding "%" stay as they are; a template with other places is safe.
    EXPECT_EQ(
        TFormattedStatic::Fill(QStringLiteral("%s on %s"), QStringLiteral("100%s"), QStringLiteral("%d")),
        QStringLiteral("100%s on %d"));
    EXPECT_EQ(TFormattedStatic::Fill(QStringLiteral("%x %s %s %s %n"), QStringLiteral("a"), QString()),
              QStringLiteral("%x a  %s %n"));

    // The title label reads device "on" output. Neither Escape nor close() ends the dialog, and
    // neither counts as cancel.
    TPrinterAbortDlgN dialog(nullptr, CStringW(u"Title"), CStringW(u"PDF"), CStringW(u"/tmp/x.pdf"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printing"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("102"))->text(), QStringLiteral("PDF on /tmp/x.pdf"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsCancelled());
}

} // namespace

namespace {

// What the preview saw while it ran.
struct PreviewSeen {
    // Records what the fake preview saw inside RunModal.
    bool setupFlag = false;
    bool mainVisible = true;
    bool previewVisible = false;
    QRect startedAt;
};

// A preview that records what it saw and moves itself before it ends.
class FakePreview : public PrintPreviewWindow {
public:
    // RunModal records whether the main window and the preview widget are visible and where the
    // preview started. It then moves the widget and returns the result it was given;
    // OpenPrintPreview must carry that last geometry back to the main window.
    FakePreview(QWidget* main, int result, PreviewSeen& seen) : main_(main), result_(result), seen_(seen) {}
    void SetSetupFlag(bool flag) override { seen_.setupFlag = flag; }
    QWidget* GetWidget() override { return &widget_; }
    int RunModal() override {
        seen_.mainVisible = main_->isVisible();
        seen_.previewVisible = widget_.isVisible();
        seen_.startedAt = widget_.geometry();
        widget_.setGeometry(QRect(40, 50, 420, 330));
        return result_;
    }

private:
    QWidget* main_;
    QWidget widget_;
    int result_;
    PreviewSeen& seen_;
};

// The preview must start at the main window's geometry while the main window is hidden. The setup
// flag and the result are passed through, and afterwards the main window is shown again where the
// preview ended.
TEST(PrintPreviewTest, ThePreviewTakesTheMainWindowsPlace) {
    QWidget main;
    main.setGeometry(QRect(10, 20, 500, 400));
    main.show();
    const QRect before = main.geometry();
    PrinterN printer;
    FakePrintout printout(1);
    PreviewSeen seen;
    const int result = OpenPrintPreview(
        printer, printout, CStringW(u"Journal"), true,
        [&](Printer&, Printout&, const CStringW& title) -> std::unique_ptr<PrintPreviewWindow> {
            EXPECT_EQ(title, CStringW(u"Journal"));
            return std::make_unique<FakePreview>(&main, PrintPreviewWindow::kResultSetup, seen);
        },
        &main);
    EXPECT_EQ(result, PrintPreviewWindow::kResultSetup);
    EXPECT_TRUE(seen.setupFlag);
    EXPECT_FALSE(seen.mainVisible);
    EXPECT_TRUE(seen.previewVisible);
    EXPECT_EQ(seen.startedAt, before);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.geometry(), QRect(40, 50, 420, 330));
}

} // namespace

namespace {

class PrintingInTheWindowTest : public AppWindowFixture {};

// Code below the window previews through the documents' host: the real
// frame takes the main window's place and its answer comes back.
TEST_F(PrintingInTheWindowTest, TheHostPreviewsInTheRealFrame) {
    Start();
    PrinterN& printer = GetAppWindow()->GetPrinter();
    printer.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer.SetPdfFile((folder_ / "preview.pdf").u16string());
    ReportItemList list;
    list.Add(Line(ReportItem::kHeadingLine, "Report heading"));
    ReportStampa printout(u"Report", list);
    QString caption;
    bool mainHidden = false;
    bool timedOut = false;
    // The zero-time shot fires inside the modal loop of PrintPreview. It finds the visible frame,
    // records its caption and whether the main window is hidden, and runs command 24337, the one
    // the menu fixture names kCmdPreviewPrint.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* frame = dynamic_cast<TApxPreviewWin*>(widget); frame && frame->isVisible()) {
                caption = frame->windowTitle();
                mainHidden = !Frame().isVisible();
                frame->RunCommand(24337);
            }
    });
    // After 30 seconds the deadline closes any preview, so the test cannot hang; timedOut records
    // that it did.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        timedOut = true;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<TApxPreviewWin*>(widget)) widget->close();
    });
    deadline.start(30000);
    // The host hands back the real frame's answer: here 1, after the preview's print command.
    EXPECT_EQ(GetDocumentHost().PrintPreview(printer, printout, CStringW(u"Report"), false), 1);
    EXPECT_FALSE(timedOut);
    // The frame's caption is the main window's title followed by " (Preview)".
    EXPECT_EQ(caption, Frame().windowTitle() + QStringLiteral(" (Preview)"));
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(Frame().isVisible());
    // Previewing wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "preview.pdf"));
}

TEST_F(PrintingInTheWindowTest, ThePrintDialogDescribesTheApplicationPrinterAndSetsItUp) {
    Start();
    ASSERT_TRUE(Frame().QueryCommand(Pr2AppWindow::kCmdPrinterSetup).enabled);
    PrinterN& printer = GetAppWindow()->GetPrinter();
    // GetPrinter returns the same object on every call.
    EXPECT_EQ(&printer, &GetAppWindow()->GetPrinter());
    // Code below the window reaches the same printer through the documents' host.
    EXPECT_EQ(GetDocumentHost().GetPrinter(), &printer);
    printer.SetPdfFile((folder_ / "out.pdf").u16string());
    const std::string description = TextToUtf8(GetAppWindow()->GetPrinterDescription());
    // For a PDF printer the description is "PDF, " followed by the file's path.
    EXPECT_EQ(description, "PDF, " + (folder_ / "out.pdf").string());

    // The fixture's scripted prompts are replaced by the real QtPromptService, so that real
    // dialogs open; they are put back at the end.
    QtPromptService dialogs;
    SetPromptService(&dialogs);
    std::string shown;
    bool setupEnabled = false;
    int setups = 0;
    DlgStampaVai* printBox = nullptr;
    QTimer poll;
    poll.setInterval(5);
    // The answers run from their own timer shots: a dialog opened inside this
    // timer's slot would wait for it forever.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The "answered" property makes each modal dialog handled once, since the poll fires every
        // 5 ms while the dialog is still up.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        // The print box: the test records its printer label and whether Printer set-up is enabled,
        // then clicks the button from a later shot.
        if (auto* box = qobject_cast<DlgStampaVai*>(modal)) {
            printBox = box;
            shown = qobject_cast<QLabel*>(box->Item(DlgStampaVai::kControlPrinter))->text().toStdString();
            auto* setup = qobject_cast<QPushButton*>(box->Item(DlgStampaVai::kControlPrinterSetup));
            setupEnabled = setup->isEnabled();
            QTimer::singleShot(0, setup, [setup] { setup->click(); });
        } else if (auto* setup = qobject_cast<QPrintDialog*>(modal)) {
            ++setups;
            QTimer::singleShot(0, setup, [setup] { setup->reject(); });
            if (DlgStampaVai* box = printBox) {
                printBox = nullptr;
                QTimer::singleShot(20, box, [box] {
                    qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdCancel))->click();
                });
            }
        } else {
            modal->close();
        }
    });
    poll.start();
    PromptService::PrintFields fields;
    EXPECT_FALSE(GetPromptService().EditPrintFields(fields));
    EXPECT_TRUE(Frame().RunCommand(Pr2AppWindow::kCmdPrinterSetup));
    poll.stop();
    SetPromptService(&prompts_);
    EXPECT_EQ(shown, description);
    EXPECT_TRUE(setupEnabled);
    // Two set-up dialogs opened: one from the print box's button, one from the menu command.
    EXPECT_EQ(setups, 2);
}

} // namespace

namespace {

// A styled report of lines with a heading and a header on every page.
void FillReport(ReportItemList& list, int lines) {
    for (const auto& [key, value] :
         {std::pair{1, u"650"}, {2, u"300"}, {3, u"320"}, {4, u"0"}, {7, u"250"}, {10, u"400"}})
        list.GetPageFormat().Set(key, value);
    list.Add(Line(ReportItem::kHeadingLine, "Report heading"));
    list.Add(Line(ReportItem::kHeaderLine, "Column header"));
    for (int i = 1; i <= lines; ++i)
        list.Add(Line(ReportItem::kText, "Line " + std::to_string(i)));
}

// The page that each item got from the latest pagination, so two paginations can be compared item
// by item.
std::vector<int> ItemPages(const ReportItemList& list) {
    std::vector<int> pages;
    for (int i = 0; i < list.Count(); ++i)
        pages.push_back(list.At(i).page);
    return pages;
}

// The preview device of a printer paginates as its PDF does.
TEST_F(PrintingTest, ThePreviewPaginatesAsThePdf) {
    ReportItemList list;
    FillReport(list, 150);
    printer_.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer_.SetPdfFile((folder_ / "paged.pdf").u16string());
    ReportStampa onPaper(u"Report", list);
    ASSERT_TRUE(printer_.Print(onPaper));
    const std::vector<int> paper = ItemPages(list);
    const int pages = onPaper.GetPageCount();
    ASSERT_GT(pages, 1);

    // The preview canvas works at the same 300 dpi as the print.
    std::unique_ptr<PreviewCanvas> device = printer_.MakePreviewCanvas();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetPageGeometry().dpiX, 300);
    ReportStampa onScreen(u"Report", list);
    // Paginating on the preview canvas gives the same page count and the same page for every item
    // as the print did. The null call ends it, as a print job does.
    onScreen.SetPrintParams(device.get());
    EXPECT_TRUE(onScreen.HasPage(pages));
    EXPECT_FALSE(onScreen.HasPage(pages + 1));
    EXPECT_EQ(onScreen.GetPageCount(), pages);
    EXPECT_EQ(ItemPages(list), paper);
    onScreen.SetPrintParams(nullptr);
}

// The orientation set for one job is the preview's too, and stays set for
// the job that prints after the preview.
TEST_F(PrintingTest, AJobsOrientationReachesThePreviewDevice) {
    printer_.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer_.GetQPrinter().setPageOrientation(QPageLayout::Portrait);
    printer_.SetPdfFile(Path("turned.pdf"));
    // The sheet's width and height as the canvas reports them.
    const auto sheet = [](const PageGeometry& page) { return QSize(page.sheetWidth, page.sheetHeight); };
    const QSize portrait = sheet(printer_.MakePreviewCanvas()->GetPageGeometry());
    ASSERT_LT(portrait.width(), portrait.height());

    // Options set before a preview turn that preview's sheet, which is the portrait one
    // transposed. They stay set for the job that follows, which prints 297 mm wide.
    printer_.SetNextJob(Printer::JobOptions{true, 1, true});
    const QSize landscape = sheet(printer_.MakePreviewCanvas()->GetPageGeometry());
    EXPECT_EQ(landscape, portrait.transposed());
    SlotPrintout printout(1, Printout::PageRange{1, 1, 1, 1});
    ASSERT_TRUE(printer_.Print(printout));
    EXPECT_EQ(printout.metrics.physicalWidthMm, 297);

    // A job forgotten after a preview leaves the printer's own orientation.
    printer_.SetNextJob(Printer::JobOptions{true, 1, true});
    printer_.ClearNextJob();
    EXPECT_EQ(sheet(printer_.MakePreviewCanvas()->GetPageGeometry()), portrait);
}

// What a test saw of the preview frame while it ran.
struct FrameSeen {
    // The defaults are the opposite of what the checks expect, so a drive that never runs fails
    // them.
    QString caption;
    bool mainVisible = true;
    std::vector<QString> pageTexts;
    bool nextEnabledOnLast = true;
    int pageAfterEnd = 0;
    int pageAfterHome = 0;
    bool scrollsAtZoom1 = true;
    bool scrollsAtZoom2 = false;
    QImage grabbed;
    QRect pageRect;
};

// The text of the frame's label named "3024"; it is empty when the label is missing.
QString PageGadget(QWidget* frame) {
    auto* label = frame->findChild<QLabel*>(QStringLiteral("3024"));
    return label ? label->text() : QString();
}

// Runs OpenPrintPreview with the real frame; drive gets the frame inside its
// modal run and must end it; a deadline closes it otherwise.
int RunRealPreview(QWidget& main, Printer& printer, Printout& printout, bool setup,
                   const std::function<void(TApxPreviewWin&)>& drive) {
    // The zero-time shot is queued before OpenPrintPreview and fires inside the frame's modal
    // loop, after the factory has set shown. It activates the frame and waits for that, so the
    // keys typed reach it. The deadline closes the frame after 30 seconds.
    TApxPreviewWin* shown = nullptr;
    bool timedOut = false;
    QTimer::singleShot(0, [&] {
        if (!shown) return;
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        drive(*shown);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        timedOut = true;
        if (shown) shown->close();
    });
    deadline.start(30000);
    const int result = OpenPrintPreview(
        printer, printout, CStringW(u"Report"), setup,
        [&](Printer& p, Printout& out, const CStringW& title) -> std::unique_ptr<PrintPreviewWindow> {
            auto frame = std::make_unique<TApxPreviewWin>(&main, p, out, title);
            shown = frame.get();
            return frame;
        },
        &main);
    EXPECT_FALSE(timedOut) << "the preview did not end";
    return result;
}

class PreviewFrameTest : public PrintingTest {
protected:
    // Every preview test gets A4, a 100-line report and a titled, shown main window at a known
    // place.
    void SetUp() override {
        PrintingTest::SetUp();
        printer_.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
        FillReport(list_, 100);
        main_.setWindowTitle(QStringLiteral("Orvane - books"));
        main_.setGeometry(QRect(30, 40, 700, 600));
        main_.show();
    }
    ReportItemList list_;
    QWidget main_;
};

TEST_F(PreviewFrameTest, PagesZoomAndPrintInThePlaceOfTheMainWindow) {
    ReportStampa printout(u"Report", list_);
    FrameSeen seen;
    // Two PageDown keys go from page 1 to the last page 3, where the next-page gadget is disabled;
    // Ctrl+Home and Ctrl+End jump to 1 and 3. At zoom 1 the whole page fits without scrolling, and
    // one zoom-in makes it scroll. P prints, and the main window takes the frame's last geometry.
    const int result = RunRealPreview(main_, printer_, printout, true, [&](TApxPreviewWin& frame) {
        seen.caption = frame.windowTitle();
        seen.mainVisible = main_.isVisible();
        seen.pageTexts.push_back(PageGadget(&frame));
        QTest::keyClick(&frame, Qt::Key_PageDown);
        QTest::keyClick(&frame, Qt::Key_PageDown);
        seen.pageTexts.push_back(PageGadget(&frame));
        auto* next = frame.findChild<QAbstractButton*>(QStringLiteral("3021"));
        seen.nextEnabledOnLast = next && next->isEnabled();
        QTest::keyClick(&frame, Qt::Key_Home, Qt::ControlModifier);
        seen.pageAfterHome = frame.GetCurrentPage();
        QTest::keyClick(&frame, Qt::Key_End, Qt::ControlModifier);
        seen.pageAfterEnd = frame.GetCurrentPage();
        seen.scrollsAtZoom1 = frame.GetClient()->verticalScrollBar()->maximum() > 0;
        auto* zoomIn = frame.findChild<QAbstractButton*>(QStringLiteral("3022"));
        if (zoomIn) zoomIn->click();
        seen.scrollsAtZoom2 = frame.GetClient()->verticalScrollBar()->maximum() > 0;
        frame.setGeometry(QRect(60, 70, 640, 500));
        QTest::keyClick(&frame, Qt::Key_P);
    });
    EXPECT_EQ(result, PrintPreviewWindow::kResultPrint);
    EXPECT_EQ(seen.caption, QStringLiteral("Orvane - books (Preview)"));
    EXPECT_FALSE(seen.mainVisible);
    ASSERT_EQ(printout.GetPageCount(), 3) << "the report should fill three pages";
    EXPECT_EQ(seen.pageTexts, (std::vector<QString>{QStringLiteral("Page 1"), QStringLiteral("Page 3")}));
    EXPECT_FALSE(seen.nextEnabledOnLast);
    EXPECT_EQ(seen.pageAfterHome, 1);
    EXPECT_EQ(seen.pageAfterEnd, 3);
    EXPECT_FALSE(seen.scrollsAtZoom1);
    EXPECT_TRUE(seen.scrollsAtZoom2);
    EXPECT_TRUE(main_.isVisible());
    EXPECT_EQ(main_.geometry(), QRect(60, 70, 640, 500));
}

TEST_F(PreviewFrameTest, EscapeClosesAndSetupAnswersTwo) {
    ReportStampa printout(u"Report", list_);
    // Escape answers kResultClosed. With setup on, the set-up gadget is visible and its click
    // answers kResultSetup; with setup off it is hidden.
    EXPECT_EQ(RunRealPreview(main_, printer_, printout, true,
                             [](TApxPreviewWin& frame) { QTest::keyClick(&frame, Qt::Key_Escape); }),
              PrintPreviewWindow::kResultClosed);
    bool setupShown = false;
    EXPECT_EQ(RunRealPreview(main_, printer_, printout, true,
                             [&](TApxPreviewWin& frame) {
                                 auto* setup = frame.findChild<QAbstractButton*>(QStringLiteral("3030"));
                                 setupShown = setup && setup->isVisible();
                                 if (setup) setup->click();
                             }),
              PrintPreviewWindow::kResultSetup);
    EXPECT_TRUE(setupShown);
    bool setupHidden = false;
    EXPECT_EQ(RunRealPreview(main_, printer_, printout, false,
                             [&](TApxPreviewWin& frame) {
                                 auto* setup = frame.findChild<QAbstractButton*>(QStringLiteral("3030"));
                                 setupHidden = !setup || !setup->isVisible();
                                 frame.close();
                             }),
              PrintPreviewWindow::kResultClosed);
    EXPECT_TRUE(setupHidden);
    EXPECT_TRUE(main_.isVisible());
}

// A printout that has no page draws nothing.
class NoPagePrintout : public Printout {
public:
    // Offers a very wide range, but HasPage denies every page, so PrintPage must never run.
    std::u16string GetTitle() const override { return u"None"; }
    PageRange GetPageRange() const override { return PageRange{1, 2147483647, 1, 30000}; }
    bool HasPage(int) override { return false; }
    void PrintPage(int, Canvas&) override { ++printed; }
    int printed = 0;
};

// Counts the pixels of area whose grey is below 128. QRect's bottom and right are inclusive, so
// the loops include them.
int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

TEST_F(PreviewFrameTest, ThePageIsDrawnWhiteOnTheFramesBackground) {
    ReportStampa printout(u"Report", list_);
    QImage image;
    QRect page;
    QColor background;
    RunRealPreview(main_, printer_, printout, true, [&](TApxPreviewWin& frame) {
        image = frame.GetClient()->GetInner()->grab().toImage();
        page = frame.GetPage()->geometry();
        background = frame.GetClient()->GetInner()->palette().color(QPalette::Window);
        frame.close();
    });
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(page.height(), 100);
    // Inside the frame's inner widget, the page stands 15 pixels from the top left, with the
    // frame's background around it.
    EXPECT_EQ(page.topLeft(), QPoint(15, 15));
    EXPECT_EQ(image.pixel(5, 5), background.rgb());
    EXPECT_EQ(image.pixel(page.left() + 2, page.bottom() - 2), QColor(Qt::white).rgb());
    // The heading stands 25 mm from the sheet's top: in the page's upper tenth.
    const QRect headingBand(page.left(), page.top() + page.height() * 6 / 100, page.width(),
                            page.height() * 6 / 100);
    EXPECT_GT(DarkPixels(image, headingBand), 0);
    EXPECT_EQ(DarkPixels(image, QRect(page.left(), page.top(), page.width(), page.height() * 5 / 100)), 0);

    NoPagePrintout none;
    // With no page at all, the page is white, and moving past the end keeps page 1. Five zoom-in
    // keys stop at 4, and extreme sizes must not break the frame.
    RunRealPreview(main_, printer_, none, true, [&](TApxPreviewWin& frame) {
        image = frame.GetPage()->grab().toImage();
        QTest::keyClick(&frame, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&frame, Qt::Key_PageDown);
        EXPECT_EQ(frame.GetCurrentPage(), 1);
        // Beyond zoom 4 and at odd sizes the frame stays within its bounds.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&frame, Qt::Key_I);
        EXPECT_EQ(frame.GetZoom(), 4);
        frame.resize(1, 1);
        frame.resize(10000, 10000);
        QTest::keyClick(&frame, Qt::Key_C);
    });
    EXPECT_EQ(none.printed, 0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(DarkPixels(image, image.rect()), 0);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), QColor(Qt::white).rgb());
}

// The tool bar's gadgets left to right, the text buttons' size, a click
// that zooms in and the wheel over the frame that scrolls the page.
TEST_F(PreviewFrameTest, ToolBarClickAndWheel) {
    ReportStampa printout(u"Report", list_);
    std::vector<int> order;
    std::vector<int> orderWithoutSetup;
    QSize textButton;
    int zoomAfterClick = 0;
    bool zoomOutAfterClick = false;
    int scrolledBy = -1;
    // Lists the visible gadgets' ids from left to right, sorted by their x in the frame's
    // coordinates.
    const auto gadgetsInOrder = [](TApxPreviewWin& frame) {
        std::vector<std::pair<int, int>> placed;
        for (int id : {3027, 3020, 3021, 3028, 3024, 3022, 3023, 24337, 3030, 3025}) {
            auto* gadget = frame.findChild<QWidget*>(QString::number(id));
            if (gadget && gadget->isVisible()) placed.emplace_back(gadget->mapTo(&frame, QPoint()).x(), id);
        }
        std::sort(placed.begin(), placed.end());
        std::vector<int> ids;
        for (const auto& [x, id] : placed)
            ids.push_back(id);
        return ids;
    };
    RunRealPreview(main_, printer_, printout, true, [&](TApxPreviewWin& frame) {
        order = gadgetsInOrder(frame);
        if (auto* zoomIn = frame.findChild<QWidget*>(QStringLiteral("3022"))) textButton = zoomIn->size();
        // A click on the page at zoom 1 zooms in to 2 and enables zoom out.
        QTest::mouseClick(frame.GetClient()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
        zoomAfterClick = frame.GetZoom();
        auto* zoomOut = frame.findChild<QAbstractButton*>(QStringLiteral("3023"));
        zoomOutAfterClick = zoomOut && zoomOut->isEnabled();
        // The wheel turned over the tool bar still scrolls the page.
        QWidget* bar = frame.findChild<QWidget*>(QStringLiteral("previewToolBar"));
        QScrollBar* vertical = frame.GetClient()->verticalScrollBar();
        const int before = vertical->value();
        // One wheel notch downwards, sent to the frame at a point over the tool bar, must raise
        // the vertical scroll bar's value.
        QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&frame, &wheel);
        scrolledBy = vertical->value() - before;
        frame.close();
    });
    RunRealPreview(main_, printer_, printout, false, [&](TApxPreviewWin& frame) {
        orderWithoutSetup = gadgetsInOrder(frame);
        frame.close();
    });
    EXPECT_EQ(order, (std::vector<int>{3027, 3020, 3021, 3028, 3024, 3022, 3023, 24337, 3030, 3025}));
    // With setup off, the set-up gadget 3030 is missing from the row and the order of the others
    // is unchanged.
    EXPECT_EQ(orderWithoutSetup, (std::vector<int>{3027, 3020, 3021, 3028, 3024, 3022, 3023, 24337, 3025}));
    EXPECT_EQ(textButton, QSize(66, 24));
    EXPECT_EQ(zoomAfterClick, 2);
    EXPECT_TRUE(zoomOutAfterClick);
    EXPECT_GT(scrolledBy, 0);
}

// A printer without a device of its own (not the application printer):
// the preview shows white pages and stays on page 1.
class DevicelessPrinter : public Printer {
public:
    // No device and no names, and Print always fails: the preview has nothing to draw with.
    std::u16string GetDeviceName() const override { return u"None"; }
    std::u16string GetDriverName() const override { return std::u16string(); }
    std::u16string GetOutputName() const override { return std::u16string(); }
    bool Print(Printout&) override { return false; }
    std::u16string GetLastError() const override { return std::u16string(); }
};

TEST_F(PreviewFrameTest, APrinterWithoutADeviceShowsAWhitePage) {
    DevicelessPrinter printer;
    FakePrintout printout(3);
    QImage image;
    int page = 0;
    // P still answers kResultPrint, but no page was drawn and the page image is white.
    const int result = RunRealPreview(main_, printer, printout, true, [&](TApxPreviewWin& frame) {
        image = frame.GetPage()->grab().toImage();
        QTest::keyClick(&frame, Qt::Key_PageDown);
        page = frame.GetCurrentPage();
        QTest::keyClick(&frame, Qt::Key_P);
    });
    EXPECT_EQ(result, PrintPreviewWindow::kResultPrint);
    EXPECT_TRUE(printout.drawn.empty());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(DarkPixels(image, image.rect()), 0);
    // The fake answers has page without a device: moves stay possible.
    EXPECT_EQ(page, 2);
}

// Without a window nothing is previewed.
TEST(DocumentHostPrinter, TheRefusingHostPreviewsNothing) {
    // A host without a window shows no preview and returns 0.
    DocumentHost plain;
    PrinterN printer;
    NoPagePrintout printout;
    EXPECT_EQ(plain.PrintPreview(printer, printout, CStringW(u"Report"), true), 0);
}

} // namespace
