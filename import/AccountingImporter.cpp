/*
 * Turns an import source into rows for an accounting table and keeps track of the source line each
 * row came from. ReadImportText fills the records and fieldLines_, the line each record starts at.
 * MapHeaderAndBuildRows must follow it, because MapHeader and BuildNumberedRows read fieldLines_
 * to drop lines wider than the header and to fill rowLines_, which SourceLine hands to the message
 * scope. Number and amount cells go through ReadImportedNumber and are rewritten or removed.
 * Option records are kept in the target document's settings rows, one per path, and SourceDocument
 * opens another file for reading and closes it only if it opened it itself.
 */
#include "import/AccountingImporter.h"

#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListNode.h"
#include "core/ListaContCampo.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentList.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/ParametriDlgCC.h"
#include "document/RowRecord.h"
#include "document/TextImport.h"
#include "import/CopyRowByColumns.h"
#include "services/ClipboardTexts.h"
#include "services/MsgMgr.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

// Options are stored under "FILENAME_" followed by the full path, so one section keeps a separate
// record for each path.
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

// The key comes from OptionsPath, which a subclass can override to keep the record under another
// path.
bool AccountingImporter::LoadOptions(ParametriDlgCC& record, const CStringW& section) const {
    const OrvCartella* document = GetDocument();
    return document &&
           record.LoadFromParams(document->GetParamRows(), section, OptionsKey(OptionsPath()), CStringW());
}

// The file is marked modified only when SaveToParams returns true; with no document nothing is
// saved.
void AccountingImporter::SaveOptions(ParametriDlgCC& record, const CStringW& section) const {
    OrvCartella* document = GetDocument();
    if (document &&
        record.SaveToParams(document->GetParamRows(), section, OptionsKey(OptionsPath()), CStringW()))
        document->SetModified(true);
}

bool AccountingImporter::ReadImportText(ListaContCampo& fields) {
    // Cleared first, so a failure before loading leaves fields empty.
    fields.RemoveAll();
    CStringW text;
    if (fromClipboard_) {
        text = GetClipboardText();
    } else {
        CStringA bytes;
        // An empty path, a missing file and a failed read all give the same not-found message
        // (3059).
        if (!sourcePath_.HasText() || !FileExists(sourcePath_) || !ReadFileBytes(sourcePath_, bytes)) {
            ReportSource(kFileNotFoundText);
            return false;
        }
        // A null buffer, as an empty file can give, becomes an empty view instead of a null
        // pointer with a length.
        const std::string_view all(bytes.GetData() ? bytes.GetData() : "", bytes.GetLength());
        // A binary file split at its line ends would give rows of raw bytes.
        if (!IsPlainTextBytes(all, readAsUtf8_)) {
            ReportSource(kNotTextText);
            return false;
        }
        DecodeTextBytes(all, text, readAsUtf8_);
    }
    // The clipboard flag is set for file sources as well; either way the text decoded here is what
    // LoadImportText is given.
    DefStrutDatiExport definition;
    definition.importFromClipboard = true;
    // A zero from DetectFieldSeparator means no separator was found, and tab is used.
    const char16_t separator = DetectFieldSeparator(text);
    definition.separator = separator ? separator : u'\t';
    // Emptied before loading, so a failed load leaves no line numbers from an earlier read.
    fieldLines_.clear();
    if (!LoadImportText(definition, fields, &text)) return false;
    fieldLines_ = RecordStartLines(fields);
    return true;
}

void AccountingImporter::MapHeader(const ODTabDati& table, ListaContCampo& fields, ContCampo& mapping) {
    const int headerFields = MapHeaderToColumns(table, fields, mapping);
    // A header put before a text without one reads its lines by position.
    const bool madeHeader = !fieldLines_.empty() && fieldLines_.front() == 0;
    // Trimming to the header's width is skipped when nothing matched (the caller reports that) and
    // when fieldLines_ starts with 0.
    if (!mapping.IsEmpty() && !madeHeader)
        LeaveOutLinesBeyondHeader(fields, headerFields, fieldLines_, table);
}

bool AccountingImporter::MapHeaderAndBuildRows(ODTabDati& table, ListaContCampo& fields, bool normalize,
                                               ContCampo* mappingOut) {
    ContCampo mapping;
    MapHeader(table, fields, mapping);
    // The mapping is copied out before the empty check, so a caller also gets the empty mapping
    // when false is returned.
    if (mappingOut) *mappingOut = mapping;
    if (mapping.IsEmpty()) {
        // @1 becomes the table's XML name; the message has the source path as its subject and
        // names no row or column.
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
    BuildNumberedRows(fields, mapping);
    if (normalize) {
        // Each row is checked and normalized inside a SourceLineScope, so its messages name its
        // source line. With normalize false the caller does this itself, as AccountsImporter does
        // to compare values before and after.
        for (int i = 0; i < rows_.GetCount(); ++i) {
            const MsgMgr::SourceLineScope line(GetMsgMgr(), SourceLine(i));
            RowRecord& row = *rows_.RowAt(i);
            RefuseNonNumbers(table, row);
            NormalizeImportedRow(table, kImportModeText, row);
        }
    }
    return true;
}

void AccountingImporter::BuildNumberedRows(const ListaContCampo& lines, const ContCampo& mapping) {
    rowLines_.resize(size_t(rows_.GetCount()), 0);
    ListaContCampo one;
    // The header was the first record read.
    size_t record = 0;
    for (const ListNode* node = lines.GetFirstNode(); node; node = node->GetNext()) {
        ++record;
        const auto* line = static_cast<const ContCampo*>(node->GetStorage());
        if (!line) continue;
        one.RemoveAll();
        // Each record is built on its own, so the rows it produces can be counted and all given
        // its line.
        one.Add(*line);
        const int before = rows_.GetCount();
        BuildImportedRows(one, mapping, rows_);
        const int source = record < fieldLines_.size() ? fieldLines_[record] : 0;
        // resize fills only the new entries; a record that built no row leaves rowLines_
        // unchanged.
        if (rows_.GetCount() > before) rowLines_.resize(size_t(rows_.GetCount()), source);
    }
}

void AccountingImporter::LeaveOutRows(const std::vector<int>& indexes) {
    // Deleting from the highest index down keeps the lower indexes valid; this relies on the
    // indexes being ascending.
    for (auto i = indexes.rbegin(); i != indexes.rend(); ++i) {
        rows_.DeleteAt(*i);
        if (size_t(*i) < rowLines_.size()) rowLines_.erase(rowLines_.begin() + *i);
    }
}

int AccountingImporter::SourceLine(int index) const {
    // Indexes out of range, negative ones included, give 0.
    return index >= 0 && size_t(index) < rowLines_.size() ? rowLines_[size_t(index)] : 0;
}

namespace {

// The trimmed value is the message subject; @2 is empty for a text that is not a number.
void ReportNumberText(const ODTabDati& table, int column, const CStringW& columnName, const CStringW& subject,
                      int textId, const CStringW& number) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages) return;
    CStringW message = LoadLangString(textId);
    message.ReplaceFirst(CStringW(u"@1"), columnName);
    message.ReplaceFirst(CStringW(u"@2"), number);
    messages->AddMessage(
        MessageRecord(table.GetUnitRef(), MessageRecord::kRowNone, column, subject, message, textId));
}

} // namespace

ImportedNumber AccountingImporter::CheckNumberText(const ODTabDati& table, int column,
                                                   const CStringW& columnName, const CStringW& text) const {
    const ImportedNumber read = ReadImportedNumber(text);
    // Only these two kinds are reported; any other kind is returned without a message.
    if (read.kind == ImportedNumber::kNotANumber)
        ReportNumberText(table, column, columnName, read.trimmed, kNotANumberText, CStringW());
    else if (read.kind == ImportedNumber::kNumberAndWord)
        ReportNumberText(table, column, columnName, read.trimmed, kWordLeftOutText, read.number);
    return read;
}

bool AccountingImporter::RefuseNonNumbers(const ODTabDati& table, RowRecord& row) const {
    // Changed after the walk: a bag moves a key it rewrites to its end.
    std::vector<std::pair<int, CStringW>> changed;
    bool allNumbers = true;
    const ContCampo& values = row.Values();
    // NextKey(0) gives the first key, and 0 ends the walk.
    for (int column = values.NextKey(0); column != 0; column = values.NextKey(column)) {
        FieldTypeInfo type;
        // Columns the table has no type for, and types other than number and amount, are left as
        // they are.
        if (!table.GetColumnType(column, type)) continue;
        if (type.Type != FieldTypeInfo::kNumber && type.Type != FieldTypeInfo::kAmount) continue;
        const CStringW text = row.CellText(column);
        const ColumnRecord* record = table.GetBaseColumns().FindColumn(column);
        const ImportedNumber read =
            CheckNumberText(table, column, record ? record->GetXmlName() : CStringW(), text);
        // A number followed by a word still counts as a number; only kNotANumber makes the result
        // false.
        if (read.kind == ImportedNumber::kNotANumber) allNumbers = false;
        // A cell is rewritten only when the number read differs from its text, e.g. "12 kg" read
        // as "12".
        if (read.number != text) changed.emplace_back(column, read.number);
    }
    for (const auto& [column, number] : changed) {
        // An empty number, which a refused text gives, removes the cell instead of leaving empty
        // text.
        if (number.HasText())
            row.SetCellText(column, number);
        else
            row.RemoveColumn(column);
    }
    return allNumbers;
}

AccountingImporter::SourceDocument::SourceDocument(OrvCartella* given, const CStringW& path) {
    // A given document is used as it is; wasOpen_ keeps its default of true, so Close never closes
    // it.
    if (given) {
        document_ = given;
        return;
    }
    DocumentList* list = GetDocumentList();
    // Without a document list or a path, document_ stays null and Get shows the failure to the
    // caller.
    if (!list || !path.HasText()) return;
    bool wasOpen = false;
    document_ = list->OpenDocumentSimple(path, nullptr, wasOpen, false);
    wasOpen_ = wasOpen;
}

AccountingImporter::SourceDocument::~SourceDocument() {
    Close();
}

ContBase* AccountingImporter::SourceDocument::GetLogic() const {
    // dynamic_cast gives null when the document's action is not a ContBase.
    return document_ ? dynamic_cast<ContBase*>(document_->GetAction()) : nullptr;
}

void AccountingImporter::SourceDocument::Close() {
    // Only a document this object opened is closed; document_ is then cleared, so the destructor's
    // Close after an explicit one does nothing.
    if (document_ && !wasOpen_)
        if (DocumentList* list = GetDocumentList()) list->CloseUnlessWasOpen(document_, false);
    document_ = nullptr;
}

void AccountingImporter::CopyRowsFrom(const ODTabDati& source, ODTabDati& target) {
    // Rows are appended to rows_ after any already there; null rows are skipped, and each copy
    // maps columns from source's layout to target's.
    for (int i = 0; i < source.GetRowCount(); ++i) {
        const RowRecord* row = source.GetRows().RowAt(i);
        if (!row) continue;
        RowRecord out;
        CopyRowByColumns(source, *row, target, out, false);
        rows_.Append(out, true);
    }
}
