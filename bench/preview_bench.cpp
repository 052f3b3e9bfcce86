// Timing of the print preview window, offscreen, on A4 PDF output: showing
// page k + 1 after page k (the next-page command and the page's paint) costs
// the same for k = 10 and k = 400 (at most 1.5 times) for a 10,000-line
// styled report (a page break every 20 lines) and a 100,000-row table; one page's paint at zoom 1 costs at
// most twice printing that page alone to PDF. The paint at zoom 4 is quoted.
// Medians of several runs.
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TMyPreviewPage.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "grid/TabDatiStampa.h"
#include "platform/qt/PrinterN.h"
#include "reports/PrintPreviewModel.h"
#include "reports/ReportItemList.h"
#include "reports/ReportStampa.h"

#include "GridBench.h"
#include "PdfPrint.h"
#include "ReportList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 21;
constexpr int kNear = 10;
constexpr int kFar = 400;

using gridbench::Median;
using gridbench::Millis;

// One page of another printout, as a print job of that page alone sees it.
class OnePage : public Printout {
public:
    OnePage(Printout& inner, int page) : inner_(inner), page_(page) {}
    std::u16string GetTitle() const override { return inner_.GetTitle(); }
    void SetPrintParams(Canvas* canvas) override {
        Printout::SetPrintParams(canvas);
        inner_.SetPrintParams(canvas);
    }
    PageRange GetPageRange() const override { return PageRange{1, inner_.GetPageRange().maxPage, page_, page_}; }
    void BeginPrinting() override { inner_.BeginPrinting(); }
    void BeginDocument(int from, int to) override { inner_.BeginDocument(from, to); }
    bool HasPage(int page) override { return inner_.HasPage(page); }
    void PrintPage(int page, Canvas& canvas) override { inner_.PrintPage(page, canvas); }
    void EndDocument() override { inner_.EndDocument(); }
    void EndPrinting() override { inner_.EndPrinting(); }

private:
    Printout& inner_;
    int page_;
};

struct Times {
    double near = 0;
    double far = 0;
    double paintZoom1 = 0;
    double paintZoom4 = 0;
    double pdfPage = 0;
    int pages = 0;
    // Dark pixels of the page painted at zoom 1: a paint that draws nothing is no figure.
    int darkPixels = 0;
};

void GoTo(TApxPreviewWin& frame, int page) {
    frame.RunCommand(PrintPreviewModel::kCmdFirstPage);
    while (frame.GetCurrentPage() < page) {
        const int before = frame.GetCurrentPage();
        frame.RunCommand(PrintPreviewModel::kCmdNextPage);
        if (frame.GetCurrentPage() == before) break;
    }
}

// The next page shown after page k: the command and the page's paint.
double NextAfter(TApxPreviewWin& frame, int k) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        GoTo(frame, k);
        frame.GetPage()->repaint();
        times.push_back(Millis([&] {
            frame.RunCommand(PrintPreviewModel::kCmdNextPage);
            frame.GetPage()->repaint();
        }));
    }
    return Median(times);
}

double Paint(TApxPreviewWin& frame) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run)
        times.push_back(Millis([&] { frame.GetPage()->repaint(); }));
    return Median(times);
}

Times TimePreview(Printout& printout, const std::u16string& pdf) {
    Times times;
    {
        PrinterN printer;
        printer.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
        printer.SetPdfFile(pdf);
        TApxPreviewWin frame(nullptr, printer, printout, CStringW(u"Bench"));
        frame.resize(900, 1000);
        frame.show();
        QApplication::processEvents();
        GoTo(frame, 1 << 30);
        times.pages = frame.GetCurrentPage();
        if (times.pages <= kFar) {
            std::fprintf(stderr, "only %d pages\n", times.pages);
            return times;
        }
        times.near = NextAfter(frame, kNear);
        times.far = NextAfter(frame, kFar);
        GoTo(frame, kNear);
        QApplication::processEvents();
        times.paintZoom1 = Paint(frame);
        const QImage image = frame.GetPage()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ++times.darkPixels;
        frame.RunCommand(PrintPreviewModel::kCmdZoomIn);
        frame.RunCommand(PrintPreviewModel::kCmdZoomIn);
        QApplication::processEvents();
        times.paintZoom4 = Paint(frame);
        frame.close();
    }
    std::vector<double> pdfTimes;
    for (int run = 0; run < 5; ++run) {
        OnePage page(printout, kNear);
        pdfTimes.push_back(Millis([&] { PrintToPdf(page, pdf); }));
    }
    times.pdfPage = Median(pdfTimes);
    return times;
}

bool Report(const char* what, const Times& t) {
    std::printf("%s, %d pages (%d dark pixels on page %d):\n", what, t.pages, t.darkPixels, kNear);
    std::printf("  page %d after page %d: %.2f ms; page %d after page %d: %.2f ms; ratio %.2f (at most 1.5)\n",
                kNear + 1, kNear, t.near, kFar + 1, kFar, t.far, t.far / t.near);
    std::printf("  paint of page %d at zoom 1: %.2f ms, at zoom 4: %.2f ms\n", kNear, t.paintZoom1, t.paintZoom4);
    std::printf("  page %d alone to PDF: %.2f ms; paint at zoom 1 / PDF page: %.2f (at most 2)\n", kNear, t.pdfPage,
                t.paintZoom1 / t.pdfPage);
    return t.pages > kFar && t.darkPixels > 0 && t.far / t.near <= 1.5 && t.paintZoom1 / t.pdfPage <= 2;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();
    gridbench::Screen screen;
    const std::u16string pdf = QDir::temp().filePath(QStringLiteral("orv-preview-bench.pdf")).toStdU16String();

    ReportItemList list;
    // A page break every 20 lines: more than 400 pages.
    reportbench::BuildList(list, 10000, 0, 20);
    ReportStampa report(u"Bench", list);
    const bool reportOk = Report("report of 10,000 lines", TimePreview(report, pdf));

    NewFileDescriptor descriptor(100, 110, 100);
    OrvCartella document(descriptor);
    document.SetAction(std::make_unique<OrvAction>(&document, &descriptor));
    constexpr int kRows = 100000;
    ODTabDati* table = gridbench::MakeLedger(document, kRows, gridbench::LedgerRows::kRepeating);
    TabDatiStampa printout(u"Bench", *table, 1);
    printout.zoom = 0;
    printout.lastPrintRow = kRows - 1;
    const bool tableOk = Report("table of 100,000 rows", TimePreview(printout, pdf));

    QFile::remove(QString::fromStdU16String(pdf));
    return reportOk && tableOk ? 0 : 1;
}
