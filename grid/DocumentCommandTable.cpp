/*
 * Registers the document commands in the CommandTable base: one handler per command id, and an
 * enabler for some of them. Each closure captures this and acts on the document held by reference.
 * Save, Save as, File information and Send by e-mail call the document helpers. Properties and the
 * exports go through the document's OrvAction when there is one. Merge and compare need the
 * document list.
 */
#include "grid/DocumentCommandTable.h"

#include "document/DocumentList.h"
#include "document/DocumentListMergeDialogs.h"
#include "document/DocumentMail.h"
#include "document/DocumentSaver.h"
#include "document/FileInfo.h"
#include "document/FileMerge.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/WholeFileExporter.h"

#include <utility>

DocumentCommandTable::DocumentCommandTable(OrvCartella& document, std::function<bool()> isBusy,
                                           std::function<void(OrvCartella&)> openWindow)
    : document_(document) {
    SetHandler(kCmdSave, [this] { DocumentSaver::CmdSave(document_); });
    // An empty isBusy counts as not busy, so Save is then enabled whenever the document is
    // modified.
    SetEnabler(kCmdSave, [this, isBusy](CommandState& state) {
        state.enabled = document_.IsModified() && !(isBusy && isBusy());
    });
    SetHandler(kCmdSaveAs, [this] { DocumentSaver::CmdSaveAs(document_); });
    SetHandler(kCmdFileInfo, [this] { CmdFileInfo(document_); });
    SetHandler(kCmdSendMail, [this] { CmdSendMail(document_); });
    SetEnabler(kCmdSendMail, [this](CommandState& state) { state.enabled = CanSendMail(document_); });
    SetHandler(kCmdNewWindow, [this, openWindow] {
        // With an empty openWindow, New window does nothing.
        if (openWindow) openWindow(document_);
    });
    // The id gets a handler that runs nothing.
    SetHandler(kCmdNothing, [] {});
    SetHandler(kCmdProperties, [this] {
        OrvAction* logic = document_.GetAction();
        // The document is updated only when the properties dialog returns true.
        if (logic && logic->ShowPropertiesDialog(nullptr)) document_.UpdateAfterChange();
    });
    // The logic's export with its option sheet, greyed where the logic has
    // none.
    for (const auto& [id, type] :
         {std::pair{kCmdExportExcel, int(kExportExcel)}, std::pair{kCmdExportHtml, int(kExportHtml)},
          std::pair{kCmdExportXml, int(kExportXml)}}) {
        // The export type is copied into each closure, so each of the three commands keeps its own
        // type.
        SetHandler(id, [this, type = type] {
            // The action and its export ability are checked again when the command runs, because
            // the enabler's answer may be stale by then.
            if (OrvAction* action = document_.GetAction(); action && action->CanExportFile())
                action->ExportFile(type, true);
        });
        SetEnabler(id, [this](CommandState& state) {
            const OrvAction* action = document_.GetAction();
            state.enabled = action && action->CanExportFile();
        });
    }
    // The other file is chosen and opened on the document list's open road.
    SetHandler(kCmdMerge, [this] {
        // Without a document list the command does nothing; the dialogs object lives only for this
        // call.
        if (DocumentList* list = GetDocumentList()) {
            DocumentListMergeDialogs dialogs(*list);
            CmdMergeFile(document_, dialogs);
        }
    });
    SetHandler(kCmdCompare, [this] {
        if (DocumentList* list = GetDocumentList()) {
            DocumentListMergeDialogs dialogs(*list);
            // The compare goes through Cmd2237 with the same dialogs object as merge.
            Cmd2237(document_, dialogs);
        }
    });
}
