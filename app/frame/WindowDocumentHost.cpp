#include "app/frame/WindowDocumentHost.h"

#include "app/frame/QtDataWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/ShBaseClient.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/PromptService.h"
#include "grid/InfoWindow.h"

#include <QInputDialog>
#include <QStringList>

namespace {

// Choice lists: key 3 holds the text shown.
constexpr int kChoiceTextKey = 3;
constexpr int kProgramTitleText = 3201;

} // namespace

WindowDocumentHost::WindowDocumentHost(DocumentHost& inner, ShBaseClient& client)
    : inner_(inner), client_(client) {}

OrvCartella* WindowDocumentHost::NewDocument(const NewFileDescriptor& descriptor, bool askSettings) {
    return inner_.NewDocument(descriptor, askSettings);
}

int WindowDocumentHost::TakeNewFileNumber() {
    return inner_.TakeNewFileNumber();
}

bool WindowDocumentHost::OpenDocumentWindow(OrvCartella* document, int showMode) {
    return client_.OpenDocumentWindow(document, showMode) != nullptr;
}

bool WindowDocumentHost::AskText(int promptTextId, CStringW& inout) {
    return inner_.AskText(promptTextId, inout);
}

bool WindowDocumentHost::ChooseFromList(OrvDataWindow* parent, const CStringW& prompt,
                                        const ListaContCampo& choices, int preselected, int& chosen) {
    // Nobody can answer in a command run: refused as without a window.
    if (!PromptService::CanAsk() || choices.GetCount() <= 0)
        return inner_.ChooseFromList(parent, prompt, choices, preselected, chosen);
    QStringList items;
    for (int i = 0; i < choices.GetCount(); ++i) {
        ContCampo row;
        CStringW text;
        if (choices.GetAt(i, row)) row.GetText(kChoiceTextKey, text);
        items.push_back(QtText::ToQString(text));
    }
    const int start = preselected >= 0 && preselected < int(items.size()) ? preselected : 0;
    bool accepted = false;
    QWidget* owner = dynamic_cast<QtDataWindow*>(parent);
    const QString item =
        QInputDialog::getItem(owner ? owner : &client_, QtText::ToQString(LoadLangString(kProgramTitleText)),
                              QtText::ToQString(prompt), items, start, false, &accepted);
    chosen = accepted ? int(items.indexOf(item)) : start;
    return accepted && chosen >= 0;
}

bool WindowDocumentHost::ShowBaseDataSheet(DialogParent* parent, OrvCartella& document,
                                           DocumentBaseData& edit) {
    return inner_.ShowBaseDataSheet(parent, document, edit);
}

void WindowDocumentHost::ResetInfoPane() {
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

ProgramSettings* WindowDocumentHost::GetProgramSettings() {
    return inner_.GetProgramSettings();
}
