/*
 * Implements DocumentHost over another host, a client window and two optional callbacks. Most
 * calls are passed straight to the inner host. Opening a document window goes to the client, and
 * the info pane is reset here. The printer and the preview come from the callbacks. Text and list
 * prompts use the prompt service when it can ask, and the inner host otherwise. The base-data
 * sheet is built here as a property sheet of four pages on the caller's edit copy.
 */
#include "app/frame/WindowDocumentHost.h"

#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PP_DatiBase_Base.h"
#include "app/frame/PP_DatiBase_Password.h"
#include "app/frame/PP_DatiBase_Varia.h"
#include "app/frame/ShBaseClient.h"
#include "app/frame/ShBaseFrame.h"
#include "app/frame/TLPropertySheet.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/DocumentBaseData.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "grid/InfoWindow.h"
#include "platform/qt/DialogOwner.h"

namespace {

// Choice lists: key 3 holds the text shown.
constexpr int kChoiceKey = 1;
constexpr int kChoiceTextKey = 3;
constexpr int kBaseDataTitle = 3210;

} // namespace

WindowDocumentHost::WindowDocumentHost(DocumentHost& inner, ShBaseClient& client,
                                       std::function<Printer*()> printer)
    : inner_(inner), client_(client), printer_(std::move(printer)) {}

// Passed on to the inner host, as are the other calls that do not need the window.
OrvCartella* WindowDocumentHost::NewDocument(const NewFileDescriptor& descriptor, bool askSettings) {
    return inner_.NewDocument(descriptor, askSettings);
}

int WindowDocumentHost::TakeNewFileNumber() {
    return inner_.TakeNewFileNumber();
}

bool WindowDocumentHost::OpenDocumentWindow(OrvCartella* document, int showMode) {
    // Succeeds when the client returns a window for the document.
    return client_.OpenDocumentWindow(document, showMode) != nullptr;
}

bool WindowDocumentHost::AskText(int promptTextId, CStringW& inout) {
    // Nobody can answer in a command run: refused as without a window.
    if (!PromptService::CanAsk()) return inner_.AskText(promptTextId, inout);
    // The prompt text is loaded from its number before the box is asked.
    return GetPromptService().AskText(LoadLangString(promptTextId), CStringW(), 0, inout);
}

bool WindowDocumentHost::ChooseFromList(OrvDataWindow* parent, const CStringW& prompt,
                                        const ListaContCampo& choices, int preselected, int& chosen) {
    // An empty list is also left to the inner host.
    if (!PromptService::CanAsk() || choices.GetCount() <= 0)
        return inner_.ChooseFromList(parent, prompt, choices, preselected, chosen);
    // The box answers keys: each row is keyed by its index, so rows without
    // a key or with the same key stay apart.
    ListaContCampo rows;
    for (int i = 0; i < choices.GetCount(); ++i) {
        ContCampo row;
        CStringW text;
        if (choices.GetAt(i, row)) row.GetText(kChoiceTextKey, text);
        ContCampo keyed;
        keyed.SetInt(kChoiceKey, i);
        keyed.SetText(kChoiceTextKey, text);
        rows.Add(keyed);
    }
    // A preselection outside the list falls back to row 0; for example, 5 in a list of 3 starts at
    // 0.
    const int start = preselected >= 0 && preselected < choices.GetCount() ? preselected : 0;
    CStringW key;
    // The start index becomes the key the box begins on.
    key.SetInt(start, true);
    // A cancelled box still reports the start row in chosen.
    if (!GetPromptService().ChooseFromList(prompt, rows, 0, false, key)) {
        chosen = start;
        return false;
    }
    // The returned key is looked up among the rebuilt rows. Since row i holds key i, the row found
    // is the caller's index. A key that matches no row counts as no choice.
    const int index = rows.FindRow(kChoiceKey, key);
    if (index < 0) {
        chosen = start;
        return false;
    }
    chosen = index;
    return true;
}

// The four general pages, all on the caller's edit copy; the free texts'
// keys may be added and removed.
bool WindowDocumentHost::ShowBaseDataSheet(DialogParent*, OrvCartella& document, DocumentBaseData& edit) {
    // The sheet lives only for this call; acceptance is Run returning the OK id.
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(kBaseDataTitle));
    // The first page's help is the file kind's own topic.
    auto* base = new PP_DatiBase_Base(&sheet, edit);
    base->helpTopic = document.GetKindCode();
    new PP_DatiBase_Varia(&sheet, edit);
    new PP_DatiBase_Password(&sheet, edit);
    auto* texts = new PP_ChiaveTesto(&sheet, edit.ccVarLibereChiave, edit.ccVarLibereValore);
    texts->keysEditable = true;
    return sheet.Run() == OrvDialogWindow::kIdOk;
}

void WindowDocumentHost::ResetInfoPane() {
    // Without an info pane nothing is reset.
    if (InfoWindow* pane = GetInfoWindow()) {
        pane->SetMode(InfoWindow::kTextMode);
        pane->Clear();
    }
}

bool WindowDocumentHost::ListConvertibleKinds(OrvCartella& document, ListaContCampo& kinds) {
    return inner_.ListConvertibleKinds(document, kinds);
}

ODTabDati* WindowDocumentHost::CreateDerivedTable(OrvCartella& document, int newId, int sourceId) {
    return inner_.CreateDerivedTable(document, newId, sourceId);
}

bool WindowDocumentHost::CommitMemorizedTextTable(OrvCartella& document) {
    return inner_.CommitMemorizedTextTable(document);
}

std::unique_ptr<WholeFileExporter> WindowDocumentHost::MakeWholeFileExporter(OrvCartella& document,
                                                                             int exportType) {
    return inner_.MakeWholeFileExporter(document, exportType);
}

bool WindowDocumentHost::SelectionToHtml(ODTabDati& table, int firstRow, int firstColumn, int lastRow,
                                         int lastColumn, CStringW& out) {
    return inner_.SelectionToHtml(table, firstRow, firstColumn, lastRow, lastColumn, out);
}

bool WindowDocumentHost::ExportTable(ODTabDati& table, int exportType, bool selectionOnly, int firstRow,
                                     int firstColumn, int lastRow, int lastColumn) {
    return inner_.ExportTable(table, exportType, selectionOnly, firstRow, firstColumn, lastRow, lastColumn);
}

ProgramSettings* WindowDocumentHost::GetProgramSettings() {
    return inner_.GetProgramSettings();
}

Printer* WindowDocumentHost::GetPrinter() {
    // An empty printer callback means no printer.
    return printer_ ? printer_() : nullptr;
}

int WindowDocumentHost::PrintPreview(Printer& printer, Printout& printout, const CStringW& title, bool showSetup) {
    // Without a preview set, 0 is returned and nothing is shown.
    return preview_ ? preview_(printer, printout, title, showSetup) : 0;
}
