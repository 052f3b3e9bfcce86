#pragma once
// The application printer over Qt: the system's default printer, or a PDF
// file when the system has none or the set-up chose printing to a file. A
// PDF is written to a temporary file renamed over the target only when the
// job completes; a cancelled system job is aborted.

#include "platform/Printer.h"

#include <QPrinter>

#include <functional>
#include <memory>

class QPagedPaintDevice;

class PrinterN : public Printer {
public:
    PrinterN();
    ~PrinterN() override;

    bool IsPdf() const;
    // The PDF file of the next jobs; switches to PDF output.
    void SetPdfFile(const std::u16string& path);
    // Asked for the PDF file when none is set; false prints nothing.
    void SetPdfFileChooser(std::function<bool(std::u16string&)> chooser) { choosePdf_ = std::move(chooser); }
    // For the set-up dialog.
    QPrinter& GetQPrinter() { return printer_; }

    std::u16string GetDeviceName() const override;
    std::u16string GetDriverName() const override;
    std::u16string GetOutputName() const override;
    bool Print(Printout& printout) override;
    std::u16string GetLastError() const override { return error_; }

private:
    // Draws the pages; false when the job was cancelled.
    bool PrintPages(Printout& printout, QPagedPaintDevice& device, bool& painted);
    bool PrintToPdf(Printout& printout);
    bool PrintToSystem(Printout& printout);

    QPrinter printer_;
    std::function<bool(std::u16string&)> choosePdf_;
    std::unique_ptr<PrintProgress> progress_;
    std::u16string error_;
};
