// The grid's rows-text commands: "Export rows to txt" writes the table's rows
// (all, or those of the selection) as delimited text, "Import rows" appends
// the rows of such a text from a file or the clipboard. Each asks its dialog
// through the prompt service on the record the table keeps in the document's
// parameters, so the next run starts with the last choices.
#include "grid/ODTView.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/DefStrutDatiExport.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RowsTextExport.h"
#include "document/TextImport.h"
#include "services/ClipboardTexts.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

namespace {

// Second keys of the two records under the table's parameter key.
constexpr char16_t kExportRecordKey[] = u"DatiExport";
constexpr char16_t kImportRecordKey[] = u"DatiImport";
// "Nothing imported: no field of the header line names a column of the table @1".
constexpr int kNoColumnNamedText = 3298;

void ReportValue(const CStringW& subject, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(subject, textId);
}

} // namespace

void ODTView::RegisterRowsTextCommands() {
    const auto always = [](CommandState& state) { state.enabled = true; };
    commands_.SetHandler(kCmdExportRowsTxt, [this] {
        CmdKeyEsc();
        ExportRowsToText();
    });
    commands_.SetEnabler(kCmdExportRowsTxt, always);
    commands_.SetHandler(kCmdImportRows, [this] {
        CmdKeyEsc();
        ImportRowsFromText();
    });
    commands_.SetEnabler(kCmdImportRows, always);
}

bool ODTView::ExportRowsToText() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    CStringW key;
    table_->GetParamKey(key);
    const CStringW recordKey(kExportRecordKey);
    DefStrutDatiExport options;
    options.LoadFromDocument(document, key, recordKey);
    int firstRow, firstColumn, lastRow, lastColumn;
    SelectionBlock(firstRow, firstColumn, lastRow, lastColumn);
    // One cell selected: every row; a larger selection offers its rows.
    options.selectedRowsOnly = firstRow != lastRow || firstColumn != lastColumn;
    if (!GetPromptService().EditRowsTextExport(document, options)) return false;
    if (options.SaveToDocument(document, key, recordKey)) table_->SetModified(true);
    if (options.format == DefStrutDatiExport::kFormatNone) return false;
    if (!options.fileName.HasText()) {
        Report(kTextNoFileName);
        return false;
    }
    const CStringW path = document->ResolvePath(options.fileName, false);
    if (FileExists(path)) {
        const CStringW question = path + CStringW(u"\n\r  ") + LoadLangString(kTextFileExists);
        if (GetPromptService().AskYesNo(question, LoadLangString(kTextProductName)) != PromptService::kYes)
            return false;
    }
    const std::vector<int> columns = GetRowsTextColumns(*table_, columns_, options.visibleColumnsOnly);
    const int first = options.selectedRowsOnly ? firstRow : 0;
    const int last = options.selectedRowsOnly ? lastRow : table_->GetRowCount() - 1;
    CStringW text;
    BuildRowsText(*table_, options, columns, first, last, FormattingLanguage(), text);
    return WriteRowsTextFile(*table_, path, text, options.utf8);
}

bool ODTView::ImportRowsFromText() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    // Refused before the dialog, as the command refuses it: inserting
    // checks nothing itself.
    if (!CanImportInto(table_)) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    CStringW key;
    table_->GetParamKey(key);
    const CStringW recordKey(kImportRecordKey);
    DefStrutDatiExport options;
    options.LoadFromDocument(document, key, recordKey);
    if (!GetPromptService().EditRowsTextImport(document, options)) return false;
    if (options.format == DefStrutDatiExport::kFormatNone) return false;
    if (options.SaveToDocument(document, key, recordKey)) table_->SetModified(true);
    if (!options.columnHeader) {
        // Field i + 1 fills the grid's column i.
        options.mapping.Clear();
        for (int i = 0; i < columns_.GetCount(); ++i) {
            const ColumnRecord* column = columns_.ColumnAt(i);
            if (column && column->Number > 0) options.mapping.SetInt(i + 1, column->Number);
        }
    }
    CStringW clipboardText;
    if (options.importFromClipboard) {
        clipboardText = GetClipboardText();
    } else if (!options.fileName.HasText()) {
        Report(kTextNoFileName);
        return false;
    }
    // However many values the text holds that cannot be imported, one box.
    const MsgMgr::DialogBatchScope oneBox(
        GetMsgMgr(),
        options.importFromClipboard ? CStringW() : document->ResolvePath(options.fileName, false),
        kImportMessagesSummaryText);
    const TextImportResult result = ImportRowsIntoTable(
        *table_, options, -1, true, options.importFromClipboard ? &clipboardText : nullptr);
    if (!result.read) {
        // A missing file and one that is no text were reported by the reader.
        const PathKind kind = options.importFromClipboard ? PathKind::kMissing : ClassifyPath(result.path);
        if (kind == PathKind::kFolder || kind == PathKind::kUnreadable)
            ReportValue(result.path, kTextFileNotFound);
        return false;
    }
    if (result.noColumnNamed) {
        CStringW message = LoadLangString(kNoColumnNamedText);
        message.ReplaceFirst(CStringW(u"@1"), table_->GetXmlName());
        if (MsgMgr* messages = GetMsgMgr())
            messages->AddMessage(MessageRecord(table_->GetUnitRef(), MessageRecord::kRowNone,
                                               MessageRecord::kColumnNone, CStringW(), message,
                                               kNoColumnNamedText));
        return false;
    }
    document->UpdateAfterChange(true);
    return result.rowsInserted > 0;
}
