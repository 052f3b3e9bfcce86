#include "import/AccountingImporter.h"

#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/ParametriDlgCC.h"
#include "document/TextImport.h"
#include "import/CopyRowByColumns.h"
#include "services/ClipboardTexts.h"
#include "services/MsgMgr.h"

#include <string_view>

namespace {

CStringW OptionsKey(const CStringW& path) {
    CStringW key(u"FILENAME_");
    key += path;
    return key;
}

} // namespace

AccountingImporter::AccountingImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard)
    : owner_(owner), sourcePath_(sourcePath), fromClipboard_(fromClipboard) {}

AccountingImporter::~AccountingImporter() = default;

OrvCartella* AccountingImporter::GetDocument() const {
    return owner_.GetDocument();
}

bool AccountingImporter::HasActiveWindow() const {
    OrvCartella* document = GetDocument();
    return document && document->GetActiveWindow();
}

void AccountingImporter::ReportSource(int textId) const {
    if (MsgMgr* messages = GetMsgMgr()) {
        messages->SetWarningDialogOn(true);
        messages->ReportValue(sourcePath_, textId);
    }
}

bool AccountingImporter::LoadOptions(ParametriDlgCC& record, const CStringW& section) const {
    const OrvCartella* document = GetDocument();
    return document &&
           record.LoadFromParams(document->GetParamRows(), section, OptionsKey(OptionsPath()), CStringW());
}

void AccountingImporter::SaveOptions(ParametriDlgCC& record, const CStringW& section) const {
    OrvCartella* document = GetDocument();
    if (document &&
        record.SaveToParams(document->GetParamRows(), section, OptionsKey(OptionsPath()), CStringW()))
        document->SetModified(true);
}

bool AccountingImporter::ReadImportText(ListaContCampo& fields) {
    fields.RemoveAll();
    CStringW text;
    if (fromClipboard_) {
        text = GetClipboardText();
    } else {
        CStringA bytes;
        if (!sourcePath_.HasText() || !FileExists(sourcePath_) || !ReadFileBytes(sourcePath_, bytes)) {
            ReportSource(kFileNotFoundText);
            return false;
        }
        const std::string_view all(bytes.GetData() ? bytes.GetData() : "", bytes.GetLength());
        // A binary file split at its line ends would give rows of raw bytes.
        if (!IsPlainTextBytes(all, readAsUtf8_)) {
            ReportSource(kNotTextText);
            return false;
        }
        DecodeTextBytes(all, text, readAsUtf8_);
    }
    DefStrutDatiExport definition;
    definition.importFromClipboard = true;
    const char16_t separator = DetectFieldSeparator(text);
    definition.separator = separator ? separator : u'\t';
    return LoadImportText(definition, fields, &text);
}

bool AccountingImporter::MapHeaderAndBuildRows(ODTabDati& table, ListaContCampo& fields, bool normalize,
                                               ContCampo* mappingOut) {
    ContCampo mapping;
    MapHeaderToColumns(table, fields, mapping);
    if (mappingOut) *mappingOut = mapping;
    if (mapping.IsEmpty()) {
        CStringW message = LoadLangString(kNoColumnNamedText);
        message.ReplaceFirst(CStringW(u"@1"), table.GetXmlName());
        if (MsgMgr* messages = GetMsgMgr()) {
            messages->SetWarningDialogOn(true);
            messages->AddMessage(MessageRecord(table.GetUnitRef(), MessageRecord::kRowNone,
                                               MessageRecord::kColumnNone, sourcePath_, message,
                                               kNoColumnNamedText));
        }
        return false;
    }
    BuildImportedRows(fields, mapping, rows_);
    if (normalize) NormalizeImportedRows(table, kImportModeText, rows_);
    return true;
}

AccountingImporter::SourceDocument::SourceDocument(OrvCartella* given, const CStringW& path) {
    if (given) {
        document_ = given;
        return;
    }
    DocumentList* list = GetDocumentList();
    if (!list || !path.HasText()) return;
    bool wasOpen = false;
    document_ = list->OpenDocumentSimple(path, nullptr, wasOpen, false);
    wasOpen_ = wasOpen;
}

AccountingImporter::SourceDocument::~SourceDocument() {
    Close();
}

ContBase* AccountingImporter::SourceDocument::GetLogic() const {
    return document_ ? dynamic_cast<ContBase*>(document_->GetAction()) : nullptr;
}

void AccountingImporter::SourceDocument::Close() {
    if (document_ && !wasOpen_)
        if (DocumentList* list = GetDocumentList()) list->CloseUnlessWasOpen(document_, false);
    document_ = nullptr;
}

void AccountingImporter::CopyRowsFrom(const ODTabDati& source, ODTabDati& target) {
    for (int i = 0; i < source.GetRowCount(); ++i) {
        const RowRecord* row = source.GetRows().RowAt(i);
        if (!row) continue;
        RowRecord out;
        CopyRowByColumns(source, *row, target, out, false);
        rows_.Append(out, true);
    }
}
