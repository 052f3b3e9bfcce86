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
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Three pages, each with its number and the title drawn.
class FakePrintout : public Printout {
public:
    explicit FakePrintout(int pages) : pages_(pages) {}
    std::u16string GetTitle() const override { return u"Journal 2026"; }
    PageRange GetPageRange() const override { return PageRange{1, pages_, 1, pages_}; }
    bool HasPage(int page) override { return page >= 1 && page <= pages_; }
    void PrintPage(int page, Canvas& canvas) override {
        drawn.push_back(page);
        FontRequest request;
        request.face = u"DejaVu Sans";
        request.height = -40;
        std::unique_ptr<Font> font = canvas.CreateFont(request);
        const std::string text = "Page " + std::to_string(page) + " of Journal";
        canvas.DrawText(100, 100, Utf8ToText(text).GetData(), *font, Colour(0, 0, 0));
        if (onPage) onPage(page);
    }
    std::vector<int> drawn;
    std::function<void(int)> onPage;

private:
    int pages_;
};

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-print-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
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
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Label(int id) const {
        auto* label = dialog_ ? dialog_->findChild<QLabel*>(QString::number(id)) : nullptr;
        return label ? label->text().toStdString() : std::string("<none>");
    }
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
    ASSERT_TRUE(printer_.Print(printout)) << TextToUtf8(CStringW(printer_.GetLastError().c_str()));
    EXPECT_FALSE(Printer::IsPrintCancelled());
    EXPECT_EQ(printout.drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pageTexts, (std::vector<std::string>{"Now printing Page 1", "Now printing Page 2",
                                                   "Now printing Page 3"}));
    EXPECT_EQ(lastTexts, std::vector<std::string>(3, "to 3 of"));
    EXPECT_EQ(titles, std::vector<std::string>(3, "'Journal 2026' on the"));

    const std::string pdf = (folder_ / "journal.pdf").string();
    const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf)});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3) << info;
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
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(PrintingTest, CancelStopsAfterThePageAndLeavesTheOldFile) {
    const std::filesystem::path target = folder_ / "journal.pdf";
    {
        std::ofstream old(target);
        old << "older contents";
    }
    FakePrintout printout(3);
    bool cancelEnabledAfter = true;
    printout.onPage = [&](int page) {
        if (page != 2) return;
        QPushButton* cancel = dialog_->CancelButton();
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelEnabledAfter = cancel->isEnabled();
    };
    printer_.SetPdfFile(target.u16string());
    EXPECT_FALSE(printer_.Print(printout));
    EXPECT_EQ(printout.drawn, (std::vector<int>{1, 2}));
    EXPECT_FALSE(cancelEnabledAfter);
    EXPECT_TRUE(Printer::IsPrintCancelled());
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
    asking.SetPdfFileChooser([&](std::u16string&) {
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
    explicit SlotPrintout(int pages, Printout::PageRange range) : pages_(pages), range_(range) {}
    std::u16string GetTitle() const override { return u"Slots"; }
    void SetPrintParams(Canvas* canvas) override {
        Printout::SetPrintParams(canvas);
        log.push_back(canvas ? "params" : "params none");
    }
    PageRange GetPageRange() const override {
        log.push_back("range");
        return range_;
    }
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

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

TEST_F(PrintingTest, TheLoopCallsTheSlotsInOrderOnTheWholeA4Sheet) {
    printer_.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer_.SetPdfFile(Path("slots.pdf"));
    // Five pages exist; the range selects 2 to 9.
    SlotPrintout printout(5, Printout::PageRange{1, 20, 2, 9});
    std::string lastPage;
    printout.onPage = [&] { lastPage = Label(TPrinterAbortDlgN::kControlLastPage); };
    ASSERT_TRUE(printer_.Print(printout));
    EXPECT_EQ(Joined(printout.log),
              "params, range, begin printing, begin document 2-9, page 2, page 3, page 4, "
              "page 5, end document, end printing, params none");
    EXPECT_EQ(lastPage, "to 5 of") << "the dialog counts the pages the printout has";
    // The PDF is the whole sheet: margins count from its edge.
    EXPECT_EQ(printout.metrics.widthMm, 210);
    EXPECT_EQ(printout.metrics.heightMm, 297);
    EXPECT_EQ(printout.metrics.physicalWidthMm, 210);
    EXPECT_EQ(printout.metrics.physicalHeightMm, 297);
    EXPECT_EQ(printout.metrics.physicalOffsetX, 0);
    EXPECT_EQ(printout.metrics.physicalOffsetY, 0);
    EXPECT_EQ(printout.metrics.pixelsPerInchY, 300);
    EXPECT_GT(printout.colours, 2);
    const std::string pdf = (folder_ / "slots.pdf").string();
    const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf)});
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 4) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    // Text drawn at (0, 0) stands in the sheet's top left corner.
    const std::string corner = RunPdfTool("pdftotext", {"-f", "1", "-l", "1", "-x", "0", "-y", "0", "-W",
                                                        "100", "-H", "40", QString::fromStdString(pdf), "-"});
    EXPECT_NE(corner.find("Sheet"), std::string::npos) << corner;
}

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
        EXPECT_EQ(printout.colours, 2) << "a grey-scale set-up prints black";
        EXPECT_EQ(qt.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(qt.copyCount(), 1);
    }
    // The next job has the printer's own settings.
    SlotPrintout plain(1, Printout::PageRange{1, 1, 1, 1});
    ASSERT_TRUE(printer_.Print(plain));
    EXPECT_EQ(plain.metrics.physicalWidthMm, 210);
    EXPECT_EQ(Joined(plain.log).find("page 1, page 1"), std::string::npos);
}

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
    const int pages = printout.GetPageCount();
    ASSERT_GT(pages, 2);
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
            EXPECT_EQ(text.find(word) != std::string::npos, pageOf[size_t(i)] == page)
                << "Line " << i << " on page " << page << ", paginated on " << pageOf[size_t(i)];
        }
    }
    EXPECT_EQ(pageOf[kLines], pages) << "the last line is on the last page";
}

// Below the window there is no printer to reach: nothing prints and nothing is said.
TEST(DocumentHostPrinter, TheRefusingHostHasNoPrinter) {
    DocumentHost plain;
    EXPECT_EQ(plain.GetPrinter(), nullptr);
}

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
    bool setupFlag = false;
    bool mainVisible = true;
    bool previewVisible = false;
    QRect startedAt;
};

// A preview that records what it saw and moves itself before it ends.
class FakePreview : public PrintPreviewWindow {
public:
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

TEST_F(PrintingInTheWindowTest, ThePrintDialogDescribesTheApplicationPrinterAndSetsItUp) {
    Start();
    ASSERT_TRUE(Frame().QueryCommand(Pr2AppWindow::kCmdPrinterSetup).enabled);
    PrinterN& printer = GetAppWindow()->GetPrinter();
    EXPECT_EQ(&printer, &GetAppWindow()->GetPrinter());
    // Code below the window reaches the same printer through the documents' host.
    EXPECT_EQ(GetDocumentHost().GetPrinter(), &printer);
    printer.SetPdfFile((folder_ / "out.pdf").u16string());
    const std::string description = TextToUtf8(GetAppWindow()->GetPrinterDescription());
    EXPECT_EQ(description, "PDF, " + (folder_ / "out.pdf").string());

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
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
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
    EXPECT_EQ(setups, 2);
}

} // namespace
