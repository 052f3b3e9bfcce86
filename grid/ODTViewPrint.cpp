// The grid's Print command: the print dialog, then the table printout on the
// application printer.
#include "grid/ODTView.h"

#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/PromptService.h"
#include "grid/TabDatiStampa.h"
#include "platform/Printer.h"
#include "services/ProgramSettings.h"

void ODTView::RegisterPrintCommands() {
    commands_.SetHandler(kCmdPrint, [this] { Print(); });
    commands_.SetEnabler(kCmdPrint, [](CommandState& state) { state.enabled = true; });
}

bool ODTView::Print() {
    if (!table_) return false;
    ColonnaList view;
    table_->GetViews().GetView(view, currentView_);
    PromptService::PrintFields fields;
    fields.zoom = view.PrintSetup().Zoom;
    fields.selectedRowsOnly = selection_.WholeRows();
    fields.pageSetup = [this] { PageSetup(); };
    // The table's preview window does not exist yet.
    fields.previewAvailable = false;
    if (!GetPromptService().EditPrintFields(fields)) return false;
    if (fields.preview) return false;
    return PrintTable(fields.firstPage, fields.lastPage, fields.copies, fields.firstPageNumber,
                      fields.selectedRowsOnly, fields.zoom);
}

bool ODTView::PrintTable(int fromPage, int toPage, int copies, int firstPageNumber, bool selectedRowsOnly,
                         int zoom) {
    if (!table_) return false;
    Printer* printer = GetDocumentHost().GetPrinter();
    if (!printer) return false;
    const CStringW name = table_->GetName();
    const CStringW title = name.HasText() ? name : LoadLangString(kTextPrinter);
    TabDatiStampa printout(std::u16string(title.Units()), *this);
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
    printer->SetNextJob(job);
    return printer->Print(printout);
}
