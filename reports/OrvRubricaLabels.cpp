// The label print flow of the address book: the sheet, the labels built
// from the view's table, the fit test on the printer's device, then the
// preview or the printer.
#include "reports/OrvRubrica.h"

#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/ColonnaList.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/PromptService.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/ViewNotification.h"
#include "platform/Printer.h"
#include "reports/PrintoutEtichette.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"
#include "services/PrintAndReport.h"

namespace {

// What the preview answers.
constexpr int kPreviewPrint = 1;
constexpr int kPreviewSetup = 2;

} // namespace

bool OrvRubrica::PrintLabels(int n) {
    if (n < 0 || n > 1) return false;
    StruStampaEtichette layout;
    GetLayout(n, layout);
    bool again = false;
    do {
        again = false;
        if (!ShowLabelSheet(layout, again)) return false;
    } while (again);
    StoreLayout(n, layout);
    return true;
}

bool OrvRubrica::ClearErrorColumn(ODTabDati& table) {
    OrvCartella* document = GetDocument();
    RigaList& rows = table.GetRows();
    std::unique_ptr<OperazioneUndo> step;
    const int count = rows.GetCount();
    for (int row = 0; row < count; ++row) {
        RowRecord* record = rows.RowAt(row);
        if (!record->HasAnyColumn({kColumnErrors})) continue;
        if (!step) {
            step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, &table, -1, 0);
            step->SetName(OrvCartella::kEditUndoText);
            step->SetUnitWasModified(document && document->IsModified());
        }
        step->AddSavedRow(*record, row);
        record->RemoveColumn(kColumnErrors);
    }
    if (!step) return false;
    if (document) document->GetUndoHistory().Add(std::move(step));
    table.SetModified(true);
    if (document) document->SetModified(true);
    table.NotifyViews(kNotifyWholeTable, 0, 0);
    return true;
}

bool OrvRubrica::ShowLabelSheet(StruStampaEtichette& layout, bool& again) {
    again = false;
    OrvCartella* document = GetDocument();
    OrvDataWindow* window = document ? document->GetActiveWindow() : nullptr;
    OrvDataView* view = window ? window->GetCurrentView() : nullptr;
    if (!view || !view->IsGridView() || !view->GetUnit() || !view->GetUnit()->IsTable()) return false;
    ODTabDati& table = static_cast<ODTabDati&>(*view->GetUnit());

    const ColonnaList columns(table.GetBaseColumns());
    StruStampaEtichette working(layout);
    view->GetSelectedRowRange(working.firstSelectedRow, working.lastSelectedRow);
    working.selectedRowsOnly = working.lastSelectedRow > working.firstSelectedRow;
    StampaEtichetteSheet sheet(columns, working);
    if (!GetPromptService().EditLabelSheet(sheet)) return false;
    const StampaEtichetteSheet::Result closed = sheet.GetResult();
    if (closed == StampaEtichetteSheet::kCancelled) return false;
    working.SetStartPage(sheet.GetCurrentPage());
    layout = working;

    ListaContCampo labels;
    if (!layout.BuildLabels(table, labels)) return true;
    // Without a printer nothing prints: the table stays as it is.
    Printer* printer = GetDocumentHost().GetPrinter();
    if (!printer) return false;
    // Laid out, previewed and printed on this one printer: the print
    // dialog's Printer setup must not make it anew under the flow.
    const Printer::Hold flow(*printer);
    ClearErrorColumn(table);

    // Named as the table's tab shows it.
    CStringW name = table.GetCaption();
    if (!name.HasText()) name = LoadLangString(kTextPrinter);
    PrintoutEtichette printout(std::u16string(name.Units()), labels, layout);
    Printer::JobOptions job;
    job.landscape = layout.landscape;
    printer->SetNextJob(job);
    // Laid out once on the printer's device before anything shows: the size
    // message comes from here, and with the warning on this is the fit test.
    const bool fits = TestLabelFit(printout, *printer);
    if (layout.warnTooLong && !fits &&
        GetPromptService().AskYesNo(LoadLangString(kTextTooLong), LoadLangString(kTextProgram)) !=
            PromptService::kYes) {
        printer->ClearNextJob();
        return false;
    }
    if (closed != StampaEtichetteSheet::kPrint) {
        const int answer = GetDocumentHost().PrintPreview(*printer, printout, name, true);
        if (answer == kPreviewSetup) again = true;
        if (answer != kPreviewPrint) {
            printer->ClearNextJob();
            return true;
        }
    }
    // The print dialog's copies and page range go to this job; label copies
    // were made per row.
    PromptService::PrintFields fields;
    fields.firstPage = 1;
    fields.lastPage = printout.GetPageRange().maxPage;
    if (!GetPromptService().EditPrintFields(fields)) {
        printer->ClearNextJob();
        return true;
    }
    job.copies = fields.copies;
    job.collate = true;
    printer->SetNextJob(job);
    printout.SetJobPages(fields.firstPage, fields.lastPage);
    PrintAndReport(*printer, printout);
    return true;
}
