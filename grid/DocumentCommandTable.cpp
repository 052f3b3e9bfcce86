#include "grid/DocumentCommandTable.h"

#include "document/DocumentSaver.h"
#include "document/FileInfo.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"

DocumentCommandTable::DocumentCommandTable(OrvCartella& document, std::function<bool()> isBusy,
                                           std::function<void(OrvCartella&)> openWindow)
    : document_(document) {
    SetHandler(kCmdSave, [this] { DocumentSaver::CmdSave(document_); });
    SetEnabler(kCmdSave, [this, isBusy](CommandState& state) {
        state.enabled = document_.IsModified() && !(isBusy && isBusy());
    });
    SetHandler(kCmdSaveAs, [this] { DocumentSaver::CmdSaveAs(document_); });
    SetHandler(kCmdFileInfo, [this] { CmdFileInfo(document_); });
    SetHandler(kCmdNewWindow, [this, openWindow] {
        if (openWindow) openWindow(document_);
    });
    SetHandler(kCmdNothing, [] {});
    SetHandler(kCmdProperties, [this] {
        OrvAction* logic = document_.GetAction();
        if (logic && logic->ShowPropertiesDialog(nullptr)) document_.UpdateAfterChange();
    });
    // Their work comes with their own dialogs and exporters: shown, not available.
    for (int id : {kCmdSendMail, kCmdMerge, kCmdExportExcel, kCmdExportHtml, kCmdExportXml,
                   kCmdCompare})
        SetDisabled(id);
}
