#include "platform/qt/PrinterN.h"

#include "platform/PrintProgress.h"
#include "platform/Printout.h"
#include "platform/qt/QtCanvas.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {

constexpr int kPdfResolution = 300;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

PrinterN::PrinterN() : printer_(QPrinter::HighResolution) {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) printer_.setOutputFormat(QPrinter::PdfFormat);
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
    error_.clear();
    if (IsPdf() && printer_.outputFileName().isEmpty()) {
        std::u16string path;
        if (!choosePdf_ || !choosePdf_(path) || path.empty()) return false;
        printer_.setOutputFileName(Q(path));
    }
    SetPrintCancelled(false);
    progress_ = MakeProgress(printout.GetTitle());
    const bool printed = IsPdf() ? PrintToPdf(printout) : PrintToSystem(printout);
    progress_.reset();
    return printed;
}

bool PrinterN::PrintPages(Printout& printout, QPagedPaintDevice& device, bool& painted) {
    painted = false;
    int first = 1, last = 0;
    printout.GetPageRange(first, last);
    if (progress_) progress_->SetLastPage(last);
    QPainter painter;
    if (!painter.begin(&device)) {
        error_ = u"The printer cannot be opened.";
        return true;
    }
    painted = true;
    QtCanvas canvas(painter, true);
    bool cancelled = false;
    for (int page = first; page <= last && printout.HasPage(page); ++page) {
        if (page != first && !device.newPage()) {
            error_ = u"The printer refused a new page.";
            break;
        }
        if (progress_) progress_->SetPage(page);
        printout.PrintPage(page, canvas);
        if (progress_ && progress_->IsCancelled()) {
            cancelled = true;
            break;
        }
    }
    // A system job is aborted while it is still open.
    if (cancelled && &device == &printer_) printer_.abort();
    painter.end();
    return !cancelled;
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
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(printer_.pageLayout());
        writer.setTitle(Q(printout.GetTitle()));
        completed = PrintPages(printout, writer, painted);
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
    const bool completed = PrintPages(printout, printer_, painted);
    if (!completed) return false;
    return painted && error_.empty();
}
