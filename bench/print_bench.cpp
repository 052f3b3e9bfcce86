// Timing of printing to PDF on Qt's offscreen platform: a 1,000-page printout
// through the program's page loop with the "Printing" dialog against the same
// loop without it. The dialog may cost at most 1.1 times the time (the ratio
// is printed), and the time per page is printed. Medians of several runs.
#include "app/frame/TPrinterAbortDlgN.h"
#include "core/CoreGlobals.h"
#include "platform/Printout.h"
#include "platform/qt/PrinterN.h"

#include "TextPrintout.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kPages = 1000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeJob(bool withDialog, const std::u16string& path) {
    PrinterN printer;
    printer.SetPdfFile(path);
    if (withDialog)
        printer.SetProgressMaker([](const std::u16string&, const std::u16string&,
                                    const std::u16string&) -> std::unique_ptr<PrintProgress> {
            auto dialog = std::make_unique<TPrinterAbortDlgN>(nullptr, CStringW(u"Bench"), CStringW(u"PDF"),
                                                              CStringW());
            dialog->show();
            return dialog;
        });
    TextPrintout printout(kPages);
    const auto start = std::chrono::steady_clock::now();
    if (!printer.Print(printout)) std::fprintf(stderr, "printing failed\n");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitCoreGlobals();
    const std::u16string path = QDir::temp().filePath(QStringLiteral("orv-print-bench.pdf")).toStdU16String();
    std::vector<double> without, with;
    for (int run = 0; run < kRuns; ++run) {
        without.push_back(TimeJob(false, path));
        with.push_back(TimeJob(true, path));
    }
    QFile::remove(QString::fromStdU16String(path));
    const double a = Median(without), b = Median(with);
    std::printf("%d pages without dialog: %.1f ms (%.3f ms/page)\n", kPages, a, a / kPages);
    std::printf("%d pages with dialog:    %.1f ms (%.3f ms/page)\n", kPages, b, b / kPages);
    std::printf("ratio %.3f (at most 1.1)\n", b / a);
    return b / a <= 1.1 ? 0 : 1;
}
