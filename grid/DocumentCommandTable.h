#pragma once
// The document's commands as a link of the command road: Save, Save as, Send
// by e-mail, File information, New window, the file exports, merging another
// file in and comparing with one.

#include "services/CommandTable.h"

#include <functional>

class OrvCartella;

class DocumentCommandTable : public CommandTable {
public:
    static constexpr int kCmdSave = 2145;
    static constexpr int kCmdSaveAs = 2146;
    static constexpr int kCmdSendMail = 2148;
    static constexpr int kCmdMerge = 2202;
    static constexpr int kCmdProperties = 2228;
    static constexpr int kCmdFileInfo = 2229;
    static constexpr int kCmdExportExcel = 2230;
    static constexpr int kCmdExportHtml = 2231;
    static constexpr int kCmdExportXml = 2232;
    static constexpr int kCmdCompare = 2237;
    static constexpr int kCmdNewWindow = 2240;
    static constexpr int kCmdNothing = 2270;

    // isBusy: the application's busy state (Save is disabled while busy);
    // openWindow: another data window for the document.
    DocumentCommandTable(OrvCartella& document, std::function<bool()> isBusy,
                         std::function<void(OrvCartella&)> openWindow);

private:
    OrvCartella& document_;
};
