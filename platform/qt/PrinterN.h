#pragma once
// The application printer over Qt: the system's default printer, or a PDF
// file when the system has none or the set-up chose printing to a file. A
// PDF is written to a temporary file renamed over the target only when the
// job completes; a cancelled system job is aborted. A PDF page is the whole
// sheet (no margins), so a printout's margins count from the sheet's edge.

#include "platform/Printer.h"

#include <QPageLayout>
#include <QPrinter>

#include <functional>
#include <memory>

class PreviewCanvas;
class QPagedPaintDevice;
class QPdfWriter;

class PrinterN : public Printer {
public:
    PrinterN();
    ~PrinterN() override;

    bool IsPdf() const;
    // The PDF file of the next jobs; switches to PDF output.
    void SetPdfFile(const std::u16string& path);
    // Asked for the PDF file of every job, with the printout's title and the
    // file set so far (path in and out); false prints nothing. Without one a
    // job writes the file set, and nothing when none is.
    using PdfFileChooser = std::function<bool(const std::u16string& title, std::u16string& path)>;
    void SetPdfFileChooser(PdfFileChooser chooser) { choosePdf_ = std::move(chooser); }
    // For the set-up dialog.
    QPrinter& GetQPrinter() { return printer_; }

    std::u16string GetDeviceName() const override;
    std::u16string GetDriverName() const override;
    std::u16string GetOutputName() const override;
    bool Print(Printout& printout) override;
    std::u16string GetLastError() const override { return error_; }
    // The device of the next job for a preview, without starting the job:
    // the PDF's whole sheet at its resolution, or the system printer; in the
    // orientation set for that job (SetNextJob), which stays set for it.
    std::unique_ptr<PreviewCanvas> MakePreviewCanvas();
    std::unique_ptr<Canvas> MakeInfoCanvas() override;

private:
    // Draws the pages; false when the job was cancelled. copies: how many
    // times the loop itself prints the pages (the device makes the others).
    bool PrintPages(Printout& printout, QPagedPaintDevice& device, bool& painted, int copies, bool collate);
    // The PDF's resolution and whole-sheet page in that orientation.
    void SetUpPdfWriter(QPdfWriter& writer, QPageLayout::Orientation orientation) const;
    bool PrintToPdf(Printout& printout);
    bool PrintToSystem(Printout& printout);

    QPrinter printer_;
    // Copies of the running job.
    int copies_ = 1;
    bool collate_ = true;
    PdfFileChooser choosePdf_;
    std::unique_ptr<PrintProgress> progress_;
    std::u16string error_;
};
