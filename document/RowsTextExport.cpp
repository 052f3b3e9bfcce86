/*
 * Exports a range of table rows as delimited text and writes it to a file. The chosen column
 * numbers give each line's cells their position keys 1, 2 and on, with an optional header line of
 * column XML names; ListaContCampo turns the lines into one text. The file writer converts that
 * text to UTF-8 or ANSI bytes, refuses the document's own file and its backup, and reports any
 * failure through MsgMgr.
 */
#include "document/RowsTextExport.h"

#include "core/CodePage.h"
#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/ListaContCampo.h"
#include "core/SafeFileWriter.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DefStrutDatiExport.h"
#include "document/DocumentFileUtils.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/TextImport.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <string>

namespace {

bool SamePath(const CStringW& a, const CStringW& b) {
    // An empty path never matches, so a document that has no file name blocks no target.
    if (!a.HasText() || !b.HasText()) return false;
    CStringW fullA, fullB;
    GetFullPath(fullA, a);
    GetFullPath(fullB, b);
    return fullA == fullB;
}

bool IsDocumentsOwnFile(const OrvCartella* document, const CStringW& path) {
    if (!document) return false;
    const CStringW own = document->GetFileName();
    // The backup name is only derived when the document has a file name of its own.
    return SamePath(path, own) || (own.HasText() && SamePath(path, GetBackupFileName(own)));
}

} // namespace

std::vector<int> GetRowsTextColumns(const ODTabDati& table, const ColonnaList& view, bool visibleOnly) {
    // With visibleOnly the view's columns are used, in the view's order; otherwise every base
    // column, hidden ones included.
    const ColonnaList& list = visibleOnly ? view : table.GetBaseColumns();
    std::vector<int> columns;
    for (int i = 0; i < list.GetCount(); ++i) {
        const ColumnRecord* column = list.ColumnAt(i);
        if (!column || column->Number <= 0) continue;
        if (visibleOnly && !column->Visible) continue;
        columns.push_back(column->Number);
    }
    return columns;
}

void BuildRowsText(const ODTabDati& table, const DefStrutDatiExport& options, const std::vector<int>& columns,
                   int firstRow, int lastRow, int language, CStringW& out) {
    ListaContCampo lines;
    if (options.columnHeader) {
        ContCampo header;
        // A line's keys are positions i + 1, so columns past kMaxKey are dropped, here and in the
        // data lines alike.
        for (size_t i = 0; i < columns.size() && i < size_t(ContCampo::kMaxKey); ++i) {
            if (const ColumnRecord* column = table.GetBaseColumns().FindColumn(columns[i]))
                header.SetText(int(i) + 1, column->GetXmlName());
        }
        lines.Add(header);
    }
    std::vector<FieldTypeInfo> types(columns.size());
    std::vector<bool> known(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        known[i] = table.GetColumnType(columns[i], types[i]);
    const int first = std::max(firstRow, 0);
    // Clamps the range to the table. Example: firstRow -5 and lastRow 100 over 10 rows export rows
    // 0 to 9; an empty range adds no lines and a progress total of 0.
    const int last = std::min(lastRow, table.GetRowCount() - 1);
    CStringW value;
    ProgressScope progress(std::max(last - first + 1, 0), kRowsTextSavingMessage);
    ProgressIndicator* indicator = GetProgressIndicator();
    for (int row = first; row <= last; ++row) {
        if (indicator) indicator->Step(1);
        ContCampo line;
        for (size_t i = 0; i < columns.size() && i < size_t(ContCampo::kMaxKey); ++i) {
            if (!table.GetCellText(row, columns[i], value) || !value.HasText()) continue;
            if (known[i]) {
                // The text format takes the ISO form of each value, which does not depend on
                // language; any other format takes the edit text in the given language.
                if (options.format == DefStrutDatiExport::kFormatText)
                    types[i].ToIsoText(value);
                else
                    types[i].ToEditText(value, language);
            }
            // A conversion that yields empty text leaves the cell absent, the same as an empty
            // source cell.
            if (value.HasText()) line.SetText(int(i) + 1, value);
        }
        // Empty lines are still added, so each row in the range gives exactly one line.
        lines.Add(line);
    }
    lines.ToText(out, GetFieldSeparator(options.format), true);
}

bool WriteRowsTextFile(const ODTabDati& table, const CStringW& path, const CStringW& text, bool utf8) {
    return WriteRowsTextFile(table.GetDocument(), path, text.Units(), utf8);
}

bool WriteRowsTextFile(const OrvCartella* document, const CStringW& path, std::u16string_view text,
                       bool utf8) {
    // Every failure takes this path: it turns the warning dialog on, reports the path, and returns
    // false.
    const auto fail = [&]() {
        if (MsgMgr* messages = GetMsgMgr()) {
            messages->SetWarningDialogOn(true);
            messages->ReportValue(path, kRowsTextSaveFailedMessage);
        }
        return false;
    };
    // Writing over the document's own file or its backup is refused before any bytes are
    // converted.
    if (IsDocumentsOwnFile(document, path)) return fail();
    std::string bytes;
    // A text that cannot be converted to the chosen code page is reported like a failed write, and
    // no file is opened.
    if (!Utf16ToBytes(utf8 ? kCodePageUtf8 : kCodePageAnsi, text, bytes)) return fail();
    SafeFileWriter file(path);
    // The write counts as done only when Open, WriteBytes and Commit all succeed, in that order.
    if (!file.Open() || !file.WriteBytes(bytes) || !file.Commit()) return fail();
    return true;
}
