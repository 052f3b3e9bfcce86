/*
 * Version 2.02 files are converted through two documents. Version2Reader fills a temporary
 * document of the file's kind. A second document is then created from a descriptor for that kind,
 * and its OrvAction's ConvertVersion2Document copies the old content across. Messages are kept for
 * the whole run and reported with the file path, and the settings dialog runs only when messages
 * are not silent. Any failure before the conversion returns null, while a failed conversion still
 * returns the partly filled document.
 */
#include "document/Version2Import.h"

#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentList.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/TipoFileKovrelVer2.h"
#include "document/Version2Reader.h"

namespace {

// Does nothing without a message manager; otherwise the text is kept against the path, with no row
// or column.
void ReportWithPath(const CStringW& path, const CStringW& text, int helpId) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages) return;
    // The user must see these before a save can replace the old file.
    messages->SetWarningDialogOn(true);
    messages->AddKeptMessage(
        MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, path, text, helpId));
}

// A missing message manager counts as silent, so no dialog is shown.
bool IsSilent() {
    const MsgMgr* messages = GetMsgMgr();
    return !messages || messages->IsSilent();
}

// Labels a table by its caption, or by its number when the table is absent or has no caption, as
// for a failed table id of 0.
CStringW TableLabel(const OrvCartella& document, int tableId) {
    if (const ODTabDati* table = document.GetTable(tableId)) {
        const CStringW caption = table->GetCaption();
        if (caption.HasText()) return caption;
    }
    CStringW number;
    number.SetInt(tableId, true);
    return number;
}

} // namespace

std::unique_ptr<OrvCartella> Version2Import::Run(const CStringW& path, const CStringW* password, bool checkPassword,
                                                 bool* passwordRefused) {
    // Cleared first, so that every failure other than the reader's password refusal reports false.
    if (passwordRefused) *passwordRefused = false;
    // The reports outlive the new document's recheck.
    MsgMgr::KeepScope keep(GetMsgMgr());
    TipoFileKovrelVer2 file(path);
    if (!file.Open(TipoFile::kRead, false)) return nullptr;
    Version2Reader reader(file, password, checkPassword);
    DocumentFileHeader header;
    if (!reader.ReadFileKind(header)) return nullptr;

    const FileTypeTriple type = header.GetFileType();
    NewFileDescriptor descriptor(type.GetGroup(), type.GetKind(), type.GetVariant());
    std::unique_ptr<OrvCartella> old = DocumentList::CreateDocument(descriptor);
    if (!old) return nullptr;
    ContCampo documentBag;
    if (!reader.ReadDocument(*old, documentBag)) {
        // Only a failed document read can report a refused password.
        if (passwordRefused) *passwordRefused = reader.PasswordRefused();
        return nullptr;
    }
    // The old file is closed before any dialog opens.
    file.Close();

    CStringW text = LoadLangString(kConversionText);
    text.ReplaceFirst(CStringW(u"@1"), CStringW(u"2.02"));
    ReportWithPath(path, text, kConversionText);

    // A run without dialogs changes no settings: the descriptor goes straight
    // into the new document. The user's choices become the program defaults.
    descriptor.roundingType = 3;
    // In a silent run, settings is this descriptor with rounding type 3 included. After the
    // dialog, the edited descriptor goes to the program defaults and settings is rebuilt from the
    // file's group, kind and variant alone; a cancel returns null.
    NewFileDescriptor settings = descriptor;
    if (!IsSilent()) {
        if (!GetPromptService().EditNewFileSettings(descriptor, true)) return nullptr;
        descriptor.StoreAsProgramDefaults();
        settings = NewFileDescriptor(type.GetGroup(), type.GetKind(), type.GetVariant());
    }
    // In both cases the old file's amount decimals set both the amount and the currency decimals.
    settings.amountDecimals = old->GetBaseData().amountFormat.decimals;
    settings.currencyDecimals = old->GetBaseData().amountFormat.decimals;

    std::unique_ptr<OrvCartella> document = DocumentList::CreateDocument(settings);
    if (!document) return nullptr;
    DocumentBaseData& base = document->GetBaseData();
    // The header texts are copied before SetupNewDocument runs.
    base.Intestazione1 = old->GetBaseData().Intestazione1;
    base.Intestazione2 = old->GetBaseData().Intestazione2;
    if (!document->SetupNewDocument()) {
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(DocumentList::kCannotOpenKindText);
        return nullptr;
    }
    // The file stays protected: saving over the old file keeps its password.
    if (old->GetBaseData().HasPassword()) base.SetPassword(old->GetBaseData().PW);
    CStringW fullPath;
    GetFullPath(fullPath, path);
    document->SetFileName(fullPath);

    // failedTable stays 0 unless the conversion sets it; a missing OrvAction is also reported as
    // an incomplete conversion.
    int failedTable = 0;
    OrvAction* logic = document->GetAction();
    if (!logic || !logic->ConvertVersion2Document(*old, documentBag, failedTable)) {
        // The document is kept with what was converted; the user is told.
        CStringW incomplete = LoadLangString(kIncompleteText);
        incomplete.ReplaceFirst(CStringW(u"@1"), TableLabel(*document, failedTable));
        ReportWithPath(path, incomplete, kIncompleteText);
    }
    // Set even after an incomplete conversion.
    document->SetModified(true);
    document->SetConverted(true);
    return document;
}
