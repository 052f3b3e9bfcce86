// The commands that read a table: its layout, a line, a cell.
#include "app/CCmdExecute.h"

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

namespace {

const CStringW kCrLf(u"\r\n");

// Each answer line reads name, tab, value, CR LF, so a reader can split every line at its first
// tab.
void AppendLine(CStringW& answer, const char16_t* name, const CStringW& value) {
    answer += CStringW(name);
    answer += u'\t';
    answer += value;
    answer += kCrLf;
}

CStringW NumberText(int value, bool zeroAsDigit) {
    CStringW text;
    text.SetInt(value, zeroAsDigit);
    return text;
}

} // namespace

// Only these three commands mark the request as handled; for any other cmd, handled keeps its
// earlier value.
void CCmdExecute::ExecuteTableCommand(CmdExecute_param& request) {
    if (request.cmd.EqualsText(u"get_cell")) {
        request.handled = true;
        GetCell(request);
    } else if (request.cmd.EqualsText(u"get_line")) {
        request.handled = true;
        GetLine(request);
    } else if (request.cmd.EqualsText(u"get_tableinfo")) {
        request.handled = true;
        GetTableInfo(request);
    }
}

// An empty name gives 0 without any lookup. With XML names the search is by id, otherwise by
// displayed name, and each passes its own flag to the column list.
int CCmdExecute::FindColumn(const CmdExecute_param& request, const ODTabDati& table, const CStringW& name) {
    if (!name.HasText()) return 0;
    int column = 0;
    const ColonnaList& columns = table.GetBaseColumns();
    const bool found = request.useXmlNames ? columns.FindColumnById(name, column, true)
                                           : columns.FindColumnByName(name, column, false);
    return found ? column : 0;
}

// The order is: the exact text "0" means the header row, then a number within 1..row count, then a
// "column=value" key search. With 10 rows, "3" gives 3, while "12" is out of range and, having no
// '=', raises 7.
int CCmdExecute::ResolveRow(CmdExecute_param& request) {
    ODTabDati* table = TableOf(request);
    if (!table) return -1;
    const CStringW& text = request.cmd_row;
    if (text.EqualsText(u"0")) return 0;
    const int count = table->GetRowCount();
    int n = text.ToLong();
    if (n >= 1 && n <= count) return n;
    unsigned equals = 0;
    // Splits at the first '=' only, and the value is cut at a second '=', so "Nr=10=x" searches
    // column Nr for "10".
    if (text.FindChar(u'=', equals)) {
        CStringW name, value;
        text.Mid(name, 0, equals);
        text.TailFrom(value, equals + 1);
        unsigned second = 0;
        if (value.FindChar(u'=', second)) value.Truncate(second);
        const int column = FindColumn(request, *table, name);
        // An unknown comparison column raises 8, not 7, so a caller can tell a bad column name
        // from a key that matched no row.
        if (column == 0) {
            request.SetError(kErrComparisonColumnNotFound, CStringW());
            return -1;
        }
        int index = -1;
        // FindRowByKey gives a 0-based index, so adding one makes it a request row. On a miss, n
        // keeps the value ToLong gave it and the range check below raises 7.
        if (table->FindRowByKey(column, value, index) && index >= 0) n = index + 1;
    }
    if (n >= 1 && n <= count) return n;
    request.SetError(kErrRowNotFound, CStringW());
    return -1;
}

CStringW CCmdExecute::CellAnswerText(const ODTabDati& table, int row, int column, bool formatted,
                                     bool isoForm) {
    CStringW value;
    // A failed read or an empty cell answers empty text, without any type conversion.
    if (!table.GetCellText(row, column, value) || !value.HasText()) return CStringW();
    FieldTypeInfo type;
    if (!table.GetColumnType(column, type)) return value;
    CStringW converted(value);
    const OrvCartella* document = table.GetDocument();
    const int language = document ? document->GetBaseData().LangID_current : 0;
    // formatted takes precedence over isoForm. With neither, or when the conversion fails, the
    // stored text is answered unchanged.
    const bool ok = formatted ? type.ToEditText(converted, language) : isoForm && type.ToIsoText(converted);
    return ok ? converted : value;
}

void CCmdExecute::GetCell(CmdExecute_param& request) {
    ODTabDati* table = TableOf(request);
    if (!table) return;
    bool formatted = false;
    // The letter A in cmd_op asks for the text as the cell editor shows it.
    ParseLetterOption(request.cmd_op, u'A', formatted);
    // The row is resolved before the column, so a row error (7 or 8) is reported first; ResolveRow
    // has already recorded it when it returns -1.
    const int row = ResolveRow(request);
    if (row < 0) return;
    const int column = FindColumn(request, *table, request.cmd_column);
    if (column == 0) {
        request.SetError(kErrColumnNotFound, CStringW());
        return;
    }
    // Row 0 answers the column's header text instead of a cell.
    if (row == 0) {
        const ColumnRecord* record = table->GetBaseColumns().FindColumn(column);
        request.answer = record ? record->GetHeader1() : CStringW();
        return;
    }
    // Request rows start at 1 and table rows at 0, hence row - 1. isoForm is false here, so an
    // unformatted date comes back as stored, whereas GetLine asks for ISO form.
    request.answer = CellAnswerText(*table, row - 1, column, formatted, false);
}

void CCmdExecute::GetLine(CmdExecute_param& request) {
    ODTabDati* table = TableOf(request);
    if (!table) return;
    const int row = ResolveRow(request);
    if (row < 0) return;
    bool formatted = false;
    ParseLetterOption(request.cmd_op, u'A', formatted);
    CStringW answer;
    // LineNum repeats the resolved row, so after a key search the caller learns which row matched.
    AppendLine(answer, u"LineNum", NumberText(row, true));
    const ColonnaList& columns = table->GetBaseColumns();
    for (int index = 0; index < columns.GetCount(); ++index) {
        const ColumnRecord* record = columns.ColumnAt(index);
        // A missing record is skipped, so the answer can have fewer lines than FieldCount reports.
        if (!record) continue;
        answer += request.useXmlNames ? record->GetXmlName() : record->GetName();
        answer += u'\t';
        if (row == 0)
            answer += record->GetHeader1();
        else
            answer += CellAnswerText(*table, row - 1, record->Number, formatted, true);
        answer += kCrLf;
    }
    request.answer = answer;
}

void CCmdExecute::GetTableInfo(CmdExecute_param& request) {
    ODTabDati* table = TableOf(request);
    if (!table) return;
    CStringW answer;
    AppendLine(answer, u"LineCount", NumberText(table->GetRowCount(), true));
    AppendLine(answer, u"FieldCount", NumberText(table->GetBaseColumns().GetCount(), false));
    AppendLine(answer, u"TableNameXml", table->GetXmlName());
    AppendLine(answer, u"TableName", table->GetName());
    request.answer = answer;
}
