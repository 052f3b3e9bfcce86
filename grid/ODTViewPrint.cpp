// The grid's Print and Print preview commands: the print dialog, the
// preview in the window, then the table printout on the application printer.
#include "grid/ODTView.h"

#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/PromptService.h"
#include "grid/TabDatiStampa.h"
#include "platform/Printer.h"
#include "services/PrintAndReport.h"
#include "services/ProgramSettings.h"

namespace {

// What the preview answers when the user chose Print.
constexpr int kPreviewPrint = 1;

// The table's name as its tab shows it, or the untitled text when it has none.
std::u16string PrintoutTitle(const ODTabDati& table, int untitled) {
    const CStringW name = table.GetCaption();
    return std::u16string((name.HasText() ? name : LoadLangString(untitled)).Units());
}

} // namespace

// Both commands are enabled at all times. A view without a table is turned away inside Print and
// PreviewTable, which return false or 0.
void ODTView::RegisterPrintCommands() {
    commands_.SetHandler(kCmdPrint, [this] { Print(); });
    commands_.SetEnabler(kCmdPrint, [](CommandState& state) { state.enabled = true; });
    commands_.SetHandler(kCmdPrintPreview, [this] { CmdPrintPreview(); });
    commands_.SetEnabler(kCmdPrintPreview, [](CommandState& state) { state.enabled = true; });
}

// The dialog starts from the current view's print zoom and from whether the selection spans whole
// rows, and it can open the page setup through the callback. With Preview chosen, printing follows
// only when the preview answers kPreviewPrint; otherwise it prints at once with the dialog's
// values.
bool ODTView::Print() {
    if (!table_) return false;
    ColonnaList view;
    table_->GetViews().GetView(view, currentView_);
    PromptService::PrintFields fields;
    fields.zoom = view.PrintSetup().Zoom;
    fields.selectedRowsOnly = selection_.WholeRows();
    fields.pageSetup = [this] { PageSetup(); };
    fields.previewAvailable = true;
    if (!GetPromptService().EditPrintFields(fields)) return false;
    if (fields.preview && PreviewTable(fields.firstPage, fields.lastPage, fields.copies, fields.firstPageNumber,
                                       fields.selectedRowsOnly, fields.zoom) != kPreviewPrint)
        return false;
    return PrintTable(fields.firstPage, fields.lastPage, fields.copies, fields.firstPageNumber,
                      fields.selectedRowsOnly, fields.zoom);
}

// Previews without the dialog: pages 1 to 30000, one copy, numbering from 1, zoom 0, and the rows
// of a whole-row selection. Choosing Print in the preview prints with the same values.
bool ODTView::CmdPrintPreview() {
    const bool selected = selection_.WholeRows();
    if (PreviewTable(1, 30000, 1, 1, selected, 0) != kPreviewPrint) return false;
    return PrintTable(1, 30000, 1, 1, selected, 0);
}

// With selectedRowsOnly, the printout takes the selection block's first and last rows and ignores
// its columns; otherwise it takes rows 0 to the last index. The printer receives the options for
// its next job: orientation from the printout's print setup, the copy count, and collation.
void ODTView::SetUpTablePrintout(TabDatiStampa& printout, Printer& printer, int fromPage, int toPage, int copies,
                                 int firstPageNumber, bool selectedRowsOnly, int zoom) {
    printout.fromPage = fromPage;
    printout.toPage = toPage;
    printout.firstPageNumber = firstPageNumber;
    printout.zoom = zoom;
    printout.allBlackWhite = CurrentProgramSettings().PrintAllBW;
    if (selectedRowsOnly) {
        int firstRow, firstColumn, lastRow, lastColumn;
        SelectionBlock(firstRow, firstColumn, lastRow, lastColumn);
        printout.firstPrintRow = firstRow;
        printout.lastPrintRow = lastRow;
    } else {
        printout.firstPrintRow = 0;
        printout.lastPrintRow = LastRowIndex();
    }
    Printer::JobOptions job;
    job.landscape = printout.GetPrintSetup().Landscape;
    job.copies = copies;
    job.collate = true;
    printer.SetNextJob(job);
}

bool ODTView::PrintTable(int fromPage, int toPage, int copies, int firstPageNumber, bool selectedRowsOnly,
                         int zoom) {
    if (!table_) return false;
    Printer* printer = GetDocumentHost().GetPrinter();
    if (!printer) return false;
    TabDatiStampa printout(PrintoutTitle(*table_, kTextPrinter), *this);
    SetUpTablePrintout(printout, *printer, fromPage, toPage, copies, firstPageNumber, selectedRowsOnly, zoom);
    return PrintAndReport(*printer, printout);
}

int ODTView::PreviewTable(int fromPage, int toPage, int copies, int firstPageNumber, bool selectedRowsOnly,
                          int zoom) {
    if (!table_) return 0;
    Printer* printer = GetDocumentHost().GetPrinter();
    if (!printer) return 0;
    const std::u16string title = PrintoutTitle(*table_, kTextPrinter);
    TabDatiStampa printout(title, *this);
    // The job's orientation reaches the preview's device; printing sets it again.
    SetUpTablePrintout(printout, *printer, fromPage, toPage, copies, firstPageNumber, selectedRowsOnly, zoom);
    CStringW caption;
    caption.SetText(title.data(), unsigned(title.size()));
    // A table has no option sheet to go back to: no Setup.
    const int result = GetDocumentHost().PrintPreview(*printer, printout, caption, false);
    // The job queued for the preview is dropped whatever the answer; a following PrintTable queues
    // its own.
    printer->ClearNextJob();
    // Any answer other than kPreviewPrint comes back as 0.
    return result == kPreviewPrint ? kPreviewPrint : 0;
}
