// Timing of the styled report printout. Lists of 10,000 and 20,000 lines
// (a heading and a header line on every page, a section gap every 50 lines)
// on the recording canvas: pagination of twice the lines may take at most
// 2.2 times as long, and rendering the last page at most 1.5 times rendering
// page 1. Printed to PDF: the time per line at most 4 times the time per
// drawn line of a plain printout (print_bench's), and pages per second.
// The fastest of several runs on the recording canvas, medians for the PDF.
//
// With --pdf FILE it prints the 10,000-line list once into FILE and exits.
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "platform/qt/PrinterN.h"
#include "platform/test/RecordingCanvas.h"
#include "reports/ReportItemList.h"
#include "reports/ReportStampa.h"

#include "GridBench.h"
#include "PdfPrint.h"
#include "ReportList.h"
#include "TextPrintout.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 11;
constexpr int kPlainPages = 250;

using gridbench::Median;
using gridbench::Millis;

struct RecordingTimes {
    double paginate = 0;
    double firstPage = 0;
    double lastPage = 0;
    int pages = 0;
};

RecordingTimes TimeOnRecording(int lines) {
    ReportItemList list;
    reportbench::BuildList(list, lines, 50, 0);
    RecordingCanvas canvas(254, true);
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
    std::vector<double> paginate, first, last;
    RecordingTimes times;
    for (int run = 0; run < kRuns; ++run) {
        ReportStampa printout(u"Bench", list);
        printout.SetPrintParams(&canvas);
        paginate.push_back(Millis([&] { printout.BeginPrinting(); }));
        times.pages = printout.GetPageCount();
        first.push_back(Millis([&] { printout.PrintPage(1, canvas); }));
        canvas.ClearOps();
        last.push_back(Millis([&] { printout.PrintPage(times.pages, canvas); }));
        canvas.ClearOps();
    }
    // The fastest run: the one least disturbed by the rest of the machine.
    times.paginate = *std::min_element(paginate.begin(), paginate.end());
    times.firstPage = *std::min_element(first.begin(), first.end());
    times.lastPage = *std::min_element(last.begin(), last.end());
    return times;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();
    if (argc == 3 && std::strcmp(argv[1], "--pdf") == 0) {
        ReportItemList list;
        reportbench::BuildList(list, 10000, 50, 0);
        ReportStampa printout(u"Report", list);
        return PrintToPdf(printout, QString::fromLocal8Bit(argv[2]).toStdU16String()) ? 0 : 1;
    }

    const RecordingTimes small = TimeOnRecording(10000);
    const RecordingTimes large = TimeOnRecording(20000);
    const double paginationRatio = large.paginate / small.paginate;
    const double renderRatio = large.lastPage / large.firstPage;
    std::printf(
        "recording canvas, 10,000 lines: %d pages, pagination %.1f ms, page 1 %.3f ms, last page %.3f ms\n",
        small.pages, small.paginate, small.firstPage, small.lastPage);
    std::printf(
        "recording canvas, 20,000 lines: %d pages, pagination %.1f ms, page 1 %.3f ms, last page %.3f ms\n",
        large.pages, large.paginate, large.firstPage, large.lastPage);
    std::printf("pagination 20,000 / 10,000: %.2f (at most 2.2)\n", paginationRatio);
    std::printf("last page / page 1 (20,000 lines): %.2f (at most 1.5)\n", renderRatio);

    const std::u16string path =
        QDir::temp().filePath(QStringLiteral("orv-report-bench.pdf")).toStdU16String();
    std::vector<double> report, plain;
    int pages = 0;
    for (int run = 0; run < 3; ++run) {
        ReportItemList list;
        reportbench::BuildList(list, 10000, 50, 0);
        ReportStampa printout(u"Bench", list);
        report.push_back(Millis([&] { PrintToPdf(printout, path); }));
        pages = printout.GetPageCount();
        TextPrintout baseline(kPlainPages);
        plain.push_back(Millis([&] { PrintToPdf(baseline, path); }));
    }
    QFile::remove(QString::fromStdU16String(path));
    const double perLine = Median(report) / 10000;
    const double perDrawnLine = Median(plain) / (kPlainPages * TextPrintout::kLinesPerPage);
    std::printf("PDF, 10,000 lines on %d pages: %.1f ms, %.3f ms a line, %.1f pages a second\n", pages,
                Median(report), perLine, pages / (Median(report) / 1000));
    std::printf("PDF, plain printout: %.3f ms a drawn line\n", perDrawnLine);
    std::printf("time per line / time per drawn line: %.2f (at most 4)\n", perLine / perDrawnLine);
    const bool ok = paginationRatio <= 2.2 && renderRatio <= 1.5 && perLine / perDrawnLine <= 4;
    return ok ? 0 : 1;
}
