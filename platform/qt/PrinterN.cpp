#include "platform/qt/PrinterN.h"

#include "platform/PrintProgress.h"
#include "platform/Printout.h"
#include "platform/qt/PreviewCanvas.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtSystemPrinters.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kPdfResolution = 300;
// A bound on the copies of one job, so that a wrong number cannot keep the
// printer busy for ever.
constexpr int kMaxCopies = 9999;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

PrinterN::PrinterN() : printer_(QPrinter::HighResolution) {
    if (CurrentSystemPrinters().GetPrinterNames().empty()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        // The PDF's paper until the set-up chooses another, whatever the locale.
        printer_.setPageSize(QPageSize(QPageSize::A4));
    }
}

PrinterN::~PrinterN() = default;

bool PrinterN::IsPdf() const {
    return printer_.outputFormat() == QPrinter::PdfFormat;
}

void PrinterN::SetPdfFile(const std::u16string& path) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(Q(path));
}

std::u16string PrinterN::GetDeviceName() const {
    if (IsPdf()) return u"PDF";
    return printer_.printerName().toStdU16String();
}

std::u16string PrinterN::GetDriverName() const {
    return std::u16string();
}

std::u16string PrinterN::GetOutputName() const {
    if (IsPdf()) return printer_.outputFileName().toStdU16String();
    return QPrinterInfo::printerInfo(printer_.printerName()).location().toStdU16String();
}

bool PrinterN::Print(Printout& printout) {
    // The file question and the progress window let events through.
    const Hold running(*this);
    error_.clear();
    lastJob_ = JobResult();
    JobOptions job;
    const bool hasJob = TakeNextJob(job);
    if (IsPdf()) {
        // Each job names its own file: a second print must not replace the first unasked.
        std::u16string path = printer_.outputFileName().toStdU16String();
        if (choosePdf_ && !choosePdf_(printout.GetTitle(), path)) return false;
        if (path.empty()) return false;
        printer_.setOutputFileName(Q(path));
    }
    // The job's own orientation and copies hold for this job only.
    const QPageLayout::Orientation orientation = printer_.pageLayout().orientation();
    const int copies = printer_.copyCount();
    const bool collate = printer_.collateCopies();
    copies_ = 1;
    collate_ = true;
    if (hasJob) {
        printer_.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        copies_ = std::clamp(job.copies, 1, kMaxCopies);
        collate_ = job.collate;
        printer_.setCopyCount(copies_);
        printer_.setCollateCopies(collate_);
    }
    SetPrintCancelled(false);
    lastJob_.target = IsPdf() ? printer_.outputFileName().toStdU16String() : GetDeviceName();
    progress_ = MakeProgress(printout.GetTitle());
    const bool printed = IsPdf() ? PrintToPdf(printout) : PrintToSystem(printout);
    progress_.reset();
    if (hasJob) {
        printer_.setPageOrientation(orientation);
        printer_.setCopyCount(copies);
        printer_.setCollateCopies(collate);
    }
    return printed;
}

bool PrinterN::PrintPages(Printout& printout, QPagedPaintDevice& device, bool& painted, int copies,
                          bool collate) {
    painted = false;
    QPainter painter;
    if (!painter.begin(&device)) {
        error_ = u"The printer cannot be opened.";
        return true;
    }
    painted = true;
    QtCanvas canvas(painter, true);
    // A PDF has no colour mode of its own: it follows the printer's.
    if (&device != &printer_ && printer_.colorMode() == QPrinter::GrayScale) canvas.LimitColours(2);
    printout.SetPrintParams(&canvas);
    const Printout::PageRange range = printout.GetPageRange();
    const int from = std::max(range.fromPage, range.minPage);
    const int to = std::min(range.toPage, range.maxPage);
    printout.BeginPrinting();
    bool cancelled = false;
    bool failed = false;
    bool firstSheet = true;
    // Collated: the document again for each copy; else each page repeated.
    const int documentCopies = collate ? copies : 1;
    const int pageCopies = collate ? 1 : copies;
    for (int copy = 0; copy < documentCopies && !cancelled && !failed; ++copy) {
        printout.BeginDocument(from, to);
        const int last = FindLastPage(printout, from, to);
        if (progress_) progress_->SetLastPage(last);
        int page = from;
        for (; page <= to && !cancelled && !failed && printout.HasPage(page); ++page) {
            for (int repeat = 0; repeat < pageCopies; ++repeat) {
                if (!firstSheet && !device.newPage()) {
                    error_ = u"The printer refused a new page.";
                    failed = true;
                    break;
                }
                firstSheet = false;
                if (progress_) progress_->SetPage(page);
                printout.PrintPage(page, canvas);
                if (progress_ && progress_->IsCancelled()) {
                    cancelled = true;
                    break;
                }
            }
        }
        if (copy == 0 && !cancelled && !failed) {
            lastJob_.pagesPrinted = page - from;
            lastJob_.lastPage = page - 1;
            // The range ended the job while the printout went on.
            if (page > to) lastJob_.pagesLeftOut = CountPagesAfter(printout, to);
        }
        printout.EndDocument();
    }
    printout.EndPrinting();
    printout.SetPrintParams(nullptr);
    // A system job is aborted while it is still open.
    if (cancelled && &device == &printer_) printer_.abort();
    painter.end();
    return !cancelled;
}

void PrinterN::SetUpPdfWriter(QPdfWriter& writer, QPageLayout::Orientation orientation) const {
    writer.setResolution(kPdfResolution);
    // The whole sheet is the page: Qt's default margins would move every
    // printout's origin away from the sheet's corner.
    QPageLayout layout = printer_.pageLayout();
    layout.setOrientation(orientation);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
}

std::unique_ptr<PreviewCanvas> PrinterN::MakePreviewCanvas() {
    // The orientation set for the next job is the one its pages will have.
    QPageLayout::Orientation orientation = printer_.pageLayout().orientation();
    JobOptions job;
    if (PeekNextJob(job)) orientation = job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!IsPdf()) {
        const QPageLayout::Orientation own = printer_.pageLayout().orientation();
        printer_.setPageOrientation(orientation);
        const PageGeometry page = QtCanvas::DeviceGeometry(&printer_);
        printer_.setPageOrientation(own);
        return std::make_unique<PreviewCanvas>(page, &printer_, nullptr);
    }
    // A writer that is never painted on writes nothing: only its page and
    // resolution are asked.
    auto* buffer = new QBuffer;
    auto writer = std::make_unique<QPdfWriter>(buffer);
    // The writer does not own its output device; as its child it goes with it.
    buffer->setParent(writer.get());
    SetUpPdfWriter(*writer, orientation);
    PageGeometry page = QtCanvas::DeviceGeometry(writer.get());
    if (printer_.colorMode() == QPrinter::GrayScale) page.colours = std::min(page.colours, 2);
    QPaintDevice* device = writer.get();
    return std::make_unique<PreviewCanvas>(page, device, std::move(writer));
}

std::unique_ptr<Canvas> PrinterN::MakeInfoCanvas() {
    return MakePreviewCanvas();
}

bool PrinterN::PrintToPdf(Printout& printout) {
    QSaveFile file(printer_.outputFileName());
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString().toStdU16String();
        return false;
    }
    bool painted = false;
    bool completed = false;
    {
        QPdfWriter writer(&file);
        SetUpPdfWriter(writer, printer_.pageLayout().orientation());
        writer.setTitle(Q(printout.GetTitle()));
        // A file holds one copy whatever the copy count.
        completed = PrintPages(printout, writer, painted, 1, collate_);
    }
    // Nothing reaches the target unless every page was drawn.
    if (!completed || !painted || !error_.empty()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error_ = file.errorString().toStdU16String();
        return false;
    }
    return true;
}

bool PrinterN::PrintToSystem(Printout& printout) {
    printer_.setDocName(Q(printout.GetTitle()));
    bool painted = false;
    // A printer that makes the copies itself is sent the pages once.
    const bool deviceCopies = printer_.supportsMultipleCopies();
    const bool completed = PrintPages(printout, printer_, painted, deviceCopies ? 1 : copies_, collate_);
    if (!completed) return false;
    return painted && error_.empty();
}
