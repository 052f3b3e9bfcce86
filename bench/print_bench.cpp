// Timing of printing to PDF on Qt's offscreen platform: a 1,000-page printout
// through the program's page loop with the "Printing" dialog against the same
// loop without it. The dialog may cost at most 1.1 times the time (the ratio
// is printed), and the time per page is printed. Medians of several runs.
#include "app/frame/TPrinterAbortDlgN.h"
#include "core/CoreGlobals.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/FontRequest.h"
#include "platform/Printout.h"
#include "platform/qt/PrinterN.h"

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

class TextPrintout : public Printout {
public:
    std::u16string GetTitle() const override { return u"Bench"; }
    PageRange GetPageRange() const override { return PageRange{1, kPages, 1, kPages}; }
    bool HasPage(int page) override { return page >= 1 && page <= kPages; }
    void PrintPage(int page, Canvas& canvas) override {
        if (!font_) {
            FontRequest request;
            request.face = u"DejaVu Sans";
            request.height = -40;
            font_ = canvas.CreateFont(request);
        }
        const std::string text = "Page " + std::to_string(page);
        const std::u16string units(text.begin(), text.end());
        for (int line = 0; line < 40; ++line)
            canvas.DrawText(100, 100 + line * 60, units, *font_, Colour(0, 0, 0));
    }

private:
    std::unique_ptr<Font> font_;
};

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
    TextPrintout printout;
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
