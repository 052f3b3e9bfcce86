/*
 * The refusing DocumentHost: every virtual reports that nothing was done, with null, false or 0,
 * or does nothing at all. GetDocumentHost returns the installed host, or a single static refusing
 * instance when none is installed. CurrentProgramSettings falls back on one static default
 * ProgramSettings when the host keeps none, so callers always get an object.
 */
#include "document/DocumentHost.h"

#include "services/ProgramSettings.h"

namespace {

// Not owned; changed only by SetDocumentHost.
DocumentHost* installedHost = nullptr;

// Made on first use and kept for the program's life, so a reference to it stays valid whatever
// host is installed later.
DocumentHost& RefusingHost() {
    static DocumentHost host;
    return host;
}

} // namespace

DocumentHost::~DocumentHost() = default;

OrvCartella* DocumentHost::NewDocument(const NewFileDescriptor&, bool) {
    return nullptr;
}

int DocumentHost::TakeNewFileNumber() {
    return 0;
}

bool DocumentHost::OpenDocumentWindow(OrvCartella*, int) {
    return false;
}

bool DocumentHost::AskText(int, CStringW&) {
    return false;
}

bool DocumentHost::ChooseFromList(OrvDataWindow*, const CStringW&, const ListaContCampo&, int, int&) {
    return false;
}

bool DocumentHost::ShowBaseDataSheet(DialogParent*, OrvCartella&, DocumentBaseData&) {
    return false;
}

void DocumentHost::ResetInfoPane() {}

bool DocumentHost::ListConvertibleKinds(OrvCartella&, ListaContCampo&) {
    return false;
}

ODTabDati* DocumentHost::CreateDerivedTable(OrvCartella&, int, int) {
    return nullptr;
}

bool DocumentHost::CommitMemorizedTextTable(OrvCartella&) {
    return false;
}

std::unique_ptr<WholeFileExporter> DocumentHost::MakeWholeFileExporter(OrvCartella&, int) {
    return nullptr;
}

// out is cleared as well, so a caller never reads an old text after a refusal.
bool DocumentHost::SelectionToHtml(ODTabDati&, int, int, int, int, CStringW& out) {
    out.Clear();
    return false;
}

bool DocumentHost::ExportTable(ODTabDati&, int, bool, int, int, int, int) {
    return false;
}

ProgramSettings* DocumentHost::GetProgramSettings() {
    return nullptr;
}

Printer* DocumentHost::GetPrinter() {
    return nullptr;
}

int DocumentHost::PrintPreview(Printer&, Printout&, const CStringW&, bool) {
    return 0;
}

DocumentHost& GetDocumentHost() {
    return installedHost ? *installedHost : RefusingHost();
}

// Only the pointer is swapped; neither the new host nor the previous one is deleted here.
DocumentHost* SetDocumentHost(DocumentHost* host) {
    DocumentHost* previous = installedHost;
    installedHost = host;
    return previous;
}

ProgramSettings& CurrentProgramSettings() {
    if (ProgramSettings* settings = GetDocumentHost().GetProgramSettings()) return *settings;
    static ProgramSettings defaults;
    return defaults;
}
