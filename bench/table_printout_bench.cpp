// Timing of the table printout. Ledgers of 100,000 and 200,000 rows (four
// columns, a section row every 500 rows) on the recording canvas: printing
// every page of twice the rows may take at most 2.2 times as long; rendering
// page k + 1 after page k, each with its own begin printing and begin
// document as a preview paints, costs the same for k = 10 and k = 1,000 (at
// most 1.5 times). Printed to PDF: the time per printed cell at most 4 times
// the time per drawn line of a plain printout (print_bench's), and pages per
// second. The fastest of several runs on the recording canvas, medians for
// the PDF.
//
// With --pdf FILE it prints the 10,000-row ledger once into FILE and exits.
#include "grid/TabDatiStampa.h"
#include "platform/qt/PrinterN.h"
#include "platform/test/RecordingCanvas.h"

#include "GridBench.h"
#include "PdfPrint.h"
#include "TextPrintout.h"

#include <QDir>
#include <QPageSize>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRuns = 5;
constexpr int kPlainPages = 250;

using gridbench::Median;
using gridbench::Millis;

struct Ledger {
    explicit Ledger(int rows) : descriptor(100, 110, 100), document(descriptor) {
        document.SetAction(std::make_unique<OrvAction>(&document, &descriptor));
        table = gridbench::MakeLedger(document, rows, gridbench::LedgerRows::kRepeating);
        for (int row = 250; row < rows; row += 500) {
            RowRecord* record = table->GetRows().RowAt(row);
            record->SetCellText(TabDatiStampa::kMarkerColumn, CStringW(u"SECTION_HEADER"));
            record->SetCellText(TabDatiStampa::kSectionTitleColumn,
                                Utf8ToText(("Section " + std::to_string(row / 500 + 1)).c_str()));
        }
    }
    NewFileDescriptor descriptor;
    OrvCartella document;
    ODTabDati* table = nullptr;
};

void Prepare(TabDatiStampa& printout, Canvas& canvas, int rows) {
    printout.zoom = 0;
    printout.lastPrintRow = rows - 1;
    printout.SetPrintParams(&canvas);
}

// Every page of the ledger, as a print job runs the slots; the pages.
double PrintAllOnRecording(int rows, int& pages) {
    Ledger ledger(rows);
    RecordingCanvas canvas(254, true);
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        TabDatiStampa printout(u"Bench", *ledger.table, 1);
        Prepare(printout, canvas, rows);
        times.push_back(Millis([&] {
            printout.BeginPrinting();
            printout.BeginDocument(1, TabDatiStampa::kMaxPage);
            int page = 1;
            for (; printout.HasPage(page); ++page) {
                printout.PrintPage(page, canvas);
                canvas.ClearOps();
            }
            pages = page - 1;
            printout.EndDocument();
            printout.EndPrinting();
        }));
    }
    return *std::min_element(times.begin(), times.end());
}

// Page k + 1 after page k, each with its own begin printing and document.
double NextPage(Ledger& ledger, int rows, int k) {
    RecordingCanvas canvas(254, true);
    canvas.SetPageGeometry(PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24});
    std::vector<double> times;
    for (int run = 0; run < kRuns * 4; ++run) {
        TabDatiStampa printout(u"Bench", *ledger.table, 1);
        Prepare(printout, canvas, rows);
        printout.BeginPrinting();
        printout.BeginDocument(1, TabDatiStampa::kMaxPage);
        printout.HasPage(1);
        printout.PrintPage(k, canvas);
        canvas.ClearOps();
        times.push_back(Millis([&] {
            printout.BeginPrinting();
            printout.BeginDocument(1, TabDatiStampa::kMaxPage);
            if (printout.HasPage(k + 1)) printout.PrintPage(k + 1, canvas);
        }));
        canvas.ClearOps();
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();
    gridbench::Screen screen;
    if (argc == 3 && std::strcmp(argv[1], "--pdf") == 0) {
        Ledger ledger(10000);
        TabDatiStampa printout(u"Ledger", *ledger.table, 1);
        printout.zoom = 0;
        printout.lastPrintRow = 9999;
        return PrintToPdf(printout, QString::fromLocal8Bit(argv[2]).toStdU16String()) ? 0 : 1;
    }

    int smallPages = 0, largePages = 0;
    const double small = PrintAllOnRecording(100000, smallPages);
    const double large = PrintAllOnRecording(200000, largePages);
    std::printf("recording canvas, 100,000 rows: %d pages in %.1f ms\n", smallPages, small);
    std::printf("recording canvas, 200,000 rows: %d pages in %.1f ms\n", largePages, large);
    std::printf("every page 200,000 / 100,000: %.2f (at most 2.2)\n", large / small);

    Ledger ledger(100000);
    const double near = NextPage(ledger, 100000, 10);
    const double far = NextPage(ledger, 100000, 1000);
    std::printf(
        "page 11 after page 10: %.3f ms; page 1001 after page 1000: %.3f ms; ratio %.2f (at most 1.5)\n",
        near, far, far / near);

    const std::u16string path = QDir::temp().filePath(QStringLiteral("orv-table-bench.pdf")).toStdU16String();
    std::vector<double> table, plain;
    int pages = 0;
    constexpr int kPdfRows = 10000;
    Ledger pdfLedger(kPdfRows);
    for (int run = 0; run < 3; ++run) {
        TabDatiStampa printout(u"Bench", *pdfLedger.table, 1);
        printout.zoom = 0;
        printout.lastPrintRow = kPdfRows - 1;
        table.push_back(Millis([&] { PrintToPdf(printout, path); }));
        pages = printout.GetPageCount();
        TextPrintout baseline(kPlainPages);
        plain.push_back(Millis([&] { PrintToPdf(baseline, path); }));
    }
    QFile::remove(QString::fromStdU16String(path));
    // Four columns a row; the section rows print no cells.
    const int cells = (kPdfRows - kPdfRows / 500) * 4;
    const double perCell = Median(table) / cells;
    const double perDrawnLine = Median(plain) / (kPlainPages * TextPrintout::kLinesPerPage);
    std::printf("PDF, 10,000 rows on %d pages: %.1f ms, %.4f ms a cell, %.1f pages a second\n", pages,
                Median(table), perCell, pages / (Median(table) / 1000));
    std::printf("PDF, plain printout: %.4f ms a drawn line\n", perDrawnLine);
    std::printf("time per cell / time per drawn line: %.2f (at most 4)\n", perCell / perDrawnLine);
    const bool ok = large / small <= 2.2 && far / near <= 1.5 && perCell / perDrawnLine <= 4;
    return ok ? 0 : 1;
}
