/*
 * Writes tables as an Excel 2003 XML spreadsheet workbook, reusing the XML exporter's escaping,
 * attribute and buffer helpers. WriteHeader emits the workbook start, the optional properties and
 * styles, and the Names element, which is written from names_. PrepareTables, or WriteTable for a
 * table that was not prepared, fixes each worksheet name in sheetName_ and collects cell and range
 * names whose references point at that sheet. WriteTable then writes one Worksheet per table, with
 * its header area in hidden columns 1-5 and rows 1-11 and its data from row 12, column 6.
 * WriteFooter closes the workbook.
 */
#include "export/ConvToExcel.h"

#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "document/ColonnaList.h"
#include "document/FieldTypeInfo.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "export/RowCellReader.h"
#include "services/MsgMgr.h"
#include "services/ProgressScope.h"

#include <cstdint>
#include <functional>

namespace {

// Text identifier handed to each ProgressScope in this file.
constexpr int kPreparingDataText = 3175;
// Rows written before the room for the rest is estimated.
constexpr int kSampleRows = 64;
// Reported through MsgMgr when more names were offered than kMaxNames.
constexpr int kTooManyNamesText = 3180;
// Language passed to LoadLangStringIn for the English header labels, and for cell-name suffixes
// when XML names are used.
constexpr int kEnglish = 9;
// The header area: rows 1-11 above the data, columns 1-5 left of it.
constexpr int kFirstDataRow = 12;
// Columns 1-5 are hidden by WriteColumns. In data rows, columns 2-5 take the row number, state,
// key and source row.
constexpr int kFirstDataColumn = 6;

// Goes through int before SetInt formats the decimal text.
CStringW Number(long long value) {
    CStringW text;
    text.SetInt(int(value), true);
    return text;
}

CStringW Attribute(const ColumnRecord& column, int key) {
    CStringW text;
    column.GetAttribute(text, key);
    return text;
}

// Dates as spreadsheet programs read a date ("yyyy-mm-ddT00:00:00.000").
CStringW ExcelDate(CStringW text) {
    // Empty text stays empty, so the callers' HasText tests still leave the cell out.
    if (!text.HasText()) return text;
    text.FormatIsoDate();
    text += CStringW(u"T00:00:00.000");
    return text;
}

// The view borrows the storage of text, so it is valid only while text lives. Callers here use it
// within one expression on temporaries, or on named objects.
std::u16string_view View(const CStringW& text) {
    return text.Units();
}

// Each cell carries an explicit ss:Index, so empty cells in between need no placeholder. An empty
// type or styleId leaves that attribute out, and the value is escaped.
void AppendCell(ExportText& out, int index, std::u16string_view value, std::u16string_view type,
                std::u16string_view styleId) {
    using namespace std::string_view_literals;
    out += u"<Cell ss:Index=\""sv;
    ConvertTabellaTo::AppendInt(out, index);
    out += u'"';
    if (!styleId.empty()) {
        out += u" ss:StyleID=\""sv;
        out += styleId;
        out += u'"';
    }
    out += u"><Data"sv;
    if (!type.empty()) {
        out += u" ss:Type=\""sv;
        out += type;
        out += u'"';
    }
    out += u'>';
    ConvertTabellaTo::AppendEscaped(out, value);
    out += u"</Data>\r\n</Cell>\r\n"sv;
}

// The same as WriteCell with Number(value), "Number" and no style, written
// without making the text first.
void AppendNumberCell(ExportText& out, int index, int value) {
    using namespace std::string_view_literals;
    out += u"<Cell ss:Index=\""sv;
    ConvertTabellaTo::AppendInt(out, index);
    out += u"\"><Data ss:Type=\"Number\">"sv;
    ConvertTabellaTo::AppendInt(out, value);
    out += u"</Data>\r\n</Cell>\r\n"sv;
}

} // namespace

ConvToExcel::ConvToExcel(const ConvertTo_Parametri& options) : ConvToXml(options) {}

ConvToExcel::~ConvToExcel() = default;

// Builds the identifier with ToIdentifier. The base class returns text unchanged, and
// BuildUnitName and BuildColumnName call this virtually, so their results are identifiers only in
// this exporter.
CStringW ConvToExcel::MakeName(const CStringW& text) const {
    CStringW out;
    text.ToIdentifier(out, false);
    return out;
}

// Any type outside the listed cases, including an unknown value, falls to String.
const char16_t* ConvToExcel::GetCellType(int type) {
    switch (type) {
    case FieldTypeInfo::kNumber:
    case FieldTypeInfo::kAmount:
        return u"Number";
    case FieldTypeInfo::kDate:
    case FieldTypeInfo::kTime:
        return u"DateTime";
    case FieldTypeInfo::kBool:
        return u"Boolean";
    default:
        return u"String";
    }
}

// Names are written from names_ as collected before this call, so PrepareTables must already have
// run for the tables whose names belong in the header.
bool ConvToExcel::WriteHeader(ExportText& out, OrvCartella*) {
    ReserveFor(out, nullptr);
    Append(out, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                u"<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                u"<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" \r\n"
                u"xmlns:o=\"urn:schemas-microsoft-com:office:office\" \r\n"
                u"xmlns:x=\"urn:schemas-microsoft-com:office:excel\" \r\n"
                u"xmlns:dt=\"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\" \r\n"
                u"xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" \r\n"
                u"xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n");
    if (options_.documentProperties) WriteDocumentProperties(out);
    if (options_.writeStyles) WriteStyles(out);
    // WriteNames returns at once unless cell or table names are enabled.
    WriteNames(out);
    return true;
}

void ConvToExcel::WriteDocumentProperties(ExportText& out) {
    Append(out, u"<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
                u"<Author></Author>\r\n<Created></Created>\r\n<Company></Company>\r\n<Version></Version>\r\n"
                u"</DocumentProperties>\r\n"
                u"<CustomDocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
                u"<ProgramVersion dt:dt=\"string\">");
    AppendEscaped(out, GetProgramVersionText());
    Append(out, u"</ProgramVersion>\r\n");
    // Each entry becomes a float custom property telling a reader where the header rows and data
    // are. The values must match kFirstDataRow, kFirstDataColumn and the rows WriteHeaderRows
    // fills. For example, RowFieldHeader1 is 3, and row 3 holds GetHeader1, while ColumnTableInfo
    // 1 is the column holding the table-level values.
    static const struct {
        const char16_t* name;
        int value;
    } kNumbers[] = {{u"RowFieldName", 5},      {u"RowFieldNameXml", 6},     {u"RowFieldHeader1", 3},
                    {u"RowFieldHeader2", 4},   {u"RowFieldDescription", 2}, {u"RowPeriodId", 7},
                    {u"RowPeriodBegin", 8},    {u"RowPeriodEnd", 9},        {u"RowPeriodFrequence", 10},
                    {u"RowFieldDataType", 11}, {u"RowDataBegin", 12},       {u"ColumnDataBegin", 6},
                    {u"ColumnTableInfo", 1}};
    for (const auto& number : kNumbers) {
        out += u'<';
        Append(out, number.name);
        Append(out, u" dt:dt=\"float\">");
        AppendInt(out, number.value);
        Append(out, u"</");
        Append(out, number.name);
        out += u'>';
        // ColumnDataBegin and ColumnTableInfo share a line.
        if (std::u16string_view(number.name) != u"ColumnDataBegin") AppendCrLf(out);
    }
    // 1 when options_.useXmlNames, the same flag that decides which name BuildColumnName puts in
    // header row 1.
    Append(out, u"<UseNameXml dt:dt=\"boolean\">");
    Append(out, options_.useXmlNames ? u"1" : u"0");
    Append(out, u"</UseNameXml>\r\n</CustomDocumentProperties>\r\n");
}

void ConvToExcel::WriteStyles(ExportText& out) {
    AppendStartTag(out, u"Styles");
    // Five sizes times four bold and italic combinations give 20 candidate font styles. The rows'
    // ss:StyleID values come from the same FontStyleToText, so they can refer to these IDs.
    for (const int size : {0, 80, 100, 120, 140})
        for (const int flags : {0, kFontStyleBold, kFontStyleItalic, kFontStyleBold | kFontStyleItalic})
            WriteFontStyle(out, MakeFontStyle(size, flags & kFontStyleBold, flags & kFontStyleItalic));
    // This is the shared tail of sHeader and sHeaderDate, and it ends with the closing </Style>.
    // Each Style start appended before it must therefore be left open.
    static const char16_t kHeaderLook[] =
        u"<Alignment ss:Vertical=\"Bottom\" ss:WrapText=\"1\" />\r\n"
        u"<Borders><Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" "
        u"ss:Color=\"#FFFFFF\" />"
        u"<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" ss:Color=\"#FFFFFF\" />"
        u"<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" ss:Color=\"#FFFFFF\" />"
        u"</Borders>\r\n"
        u"<Font ss:Size=\"10\" ss:Italic=\"1\" /><Interior ss:Color=\"#CCCCCC\" ss:Pattern=\"Solid\" "
        u"/></Style>\r\n";
    // sAmount and sDate are the column styles WriteColumns picks by type. sHeader is set on every
    // header row, and sHeaderDate on the date cells of rows 8 and 9.
    Append(out, u"<Style ss:ID=\"Default\" ss:Name=\"Normal\"><Alignment ss:Vertical=\"Bottom\" />"
                u"<Borders /> <Interior /> <NumberFormat /><Protection /><Font ss:Size=\"10\" /></Style>\r\n"
                u"<Style ss:ID=\"sAmount\"><NumberFormat ss:Format=\"Standard\" /></Style>\r\n"
                u"<Style ss:ID=\"sDate\"><NumberFormat ss:Format=\"Short Date\" /></Style>\r\n"
                u"<Style ss:ID=\"sNumber\"><NumberFormat ss:Format=\"0.00000\" /></Style>\r\n"
                u"<Style ss:ID=\"sHeader\">");
    Append(out, kHeaderLook);
    Append(out, u"<Style ss:ID=\"sHeaderDate\"><NumberFormat ss:Format=\"Short Date\" />");
    Append(out, kHeaderLook);
    AppendEndTag(out, u"Styles");
}

// Writes nothing when FontStyleToText gives no name, since such a style could not be referred to
// by ID.
void ConvToExcel::WriteFontStyle(ExportText& out, int style) {
    const CStringW name = FontStyleToText(style);
    if (!name.HasText()) return;
    Append(out, u"<Style ");
    AppendAttribute(out, u"ss:ID", name, true);
    Append(out, u"><Font ");
    AppendAttribute(out, u"ss:Size", Number(FontStylePointSize(style)), true);
    if (IsFontStyleBold(style)) Append(out, u" ss:Bold=\"1\"");
    if (IsFontStyleItalic(style)) Append(out, u" ss:Italic=\"1\"");
    Append(out, u" /></Style>\r\n");
}

void ConvToExcel::WriteNames(ExportText& out) {
    if (!options_.cellNames && !options_.tableNames) return;
    AppendStartTag(out, u"Names");
    // Reported only when names were really left out.
    if (nameCount_ > kMaxNames) {
        if (MsgMgr* messages = GetMsgMgr()) {
            messages->SetWarningDialogOn(true);
            messages->Report(kTooManyNamesText);
        }
    }
    // One progress step per collected name, duplicates included.
    ProgressScope progress(int(names_.size()), kPreparingDataText);
    // The first of equal names counts. An open table of hashes and indexes
    // keeps the look-ups within a few cache lines.
    size_t slots = 16;
    while (slots < names_.size() * 2)
        slots *= 2;
    struct Slot {
        size_t hash = 0;
        // SIZE_MAX marks an empty slot, since a stored index is always below names_.size().
        size_t index = SIZE_MAX;
    };
    std::vector<Slot> written(slots);
    const std::hash<std::u16string_view> hasher;
    // Returns true and records the index when no earlier name is equal, false otherwise. Names are
    // compared in full after the hashes match, so a collision costs only a probe.
    auto firstOfItsName = [&](size_t index) {
        const std::u16string_view name(names_[index].name);
        const size_t hash = hasher(name);
        // Linear probing: move to the next slot, wrapping at the end, until an empty slot or an
        // equal name is found.
        for (size_t at = hash & (slots - 1);; at = (at + 1) & (slots - 1)) {
            Slot& slot = written[at];
            if (slot.index == SIZE_MAX) {
                slot = {hash, index};
                return true;
            }
            if (slot.hash == hash && names_[slot.index].name == name) return false;
        }
    };
    for (size_t i = 0; i < names_.size(); ++i) {
        const NamedRange& range = names_[i];
        // Flushed once per name, as the row loops flush once per row.
        FlushChunk(out);
        StepProgress();
        if (!firstOfItsName(i)) continue;
        // Two blanks, as the attribute writer put them.
        Append(out, u"<NamedRange  ss:Name=\"");
        AppendEscaped(out, range.name);
        // Spreadsheet programs read a name's reference as a formula and drop
        // one that does not start with '='.
        Append(out, u"\" ss:RefersTo=\"=");
        // The reference comes from AddCellNameText or AddRangeName, for example 'Data'!R3C6 or
        // 'Data'!R1C2:R112C14.
        AppendEscaped(out, range.reference);
        Append(out, u"\"/>\r\n");
    }
    AppendEndTag(out, u"Names");
}

bool ConvToExcel::WriteFooter(ExportText& out) {
    Append(out, u"</Workbook>");
    return true;
}

// An empty unit name falls back to "Table" followed by the unit id.
CStringW ConvToExcel::MakeSheetName(const ODTabDati* table) {
    std::u16string base(View(BuildUnitName(table, options_.useXmlNames)));
    if (base.empty()) {
        base = u"Table";
        base += View(Number(table->GetUnitId()));
    }
    if (base.size() > kMaxSheetName) base.resize(kMaxSheetName);
    std::u16string name = base;
    // On a clash, suffixes _2, _3 and so on are tried, each time cutting base so that base plus
    // suffix fits kMaxSheetName. For example, a taken 31-character name becomes its first 29
    // characters plus _2.
    for (int n = 2; sheetNames_.count(name); ++n) {
        std::u16string suffix = u"_";
        suffix += View(Number(n));
        name = base.substr(0, kMaxSheetName - suffix.size()) + suffix;
    }
    // Recorded so that no later table, prepared or repeated, gets the same name.
    sheetNames_.insert(name);
    CStringW result;
    result.SetText(name.data(), unsigned(name.size()));
    return result;
}

void ConvToExcel::PrepareTables(const std::vector<ODTabDati*>& tables, const std::vector<ExportPart>&) {
    for (ODTabDati* table : tables) {
        // A table listed twice is prepared once and keeps its first worksheet name.
        if (!table || sheetNameOf_.count(table)) continue;
        // Run first so that CollectNames reads this table's row range.
        SetRowRange(table);
        // Must hold this table's name before CollectNames runs, because every reference it adds is
        // built from sheetName_.
        sheetName_ = MakeSheetName(table);
        CollectNames(table, GetExportColumnList(table));
        sheetNameOf_[table] = sheetName_;
    }
}

bool ConvToExcel::WriteTable(ExportText& out, ODTabDati* table) {
    if (!table) return true;
    SetRowRange(table);
    // A repeated table is a further copy of a table that may have been
    // written already: it gets a worksheet name of its own.
    const auto prepared = options_.repeatedTable ? sheetNameOf_.end() : sheetNameOf_.find(table);
    const std::vector<ExportColumn> columns = GetExportColumnList(table);
    // The rows get their identifiers only for a written column that shows them.
    const bool identifiers = ShowsRowIdentifiers(columns);
    // Paired with ClearRowIdentifiers at the end, so the identifiers exist only while this
    // worksheet is written.
    if (identifiers) table->FillRowIdentifiers(BuildUnitName(table, options_.useXmlNames));
    sheetName_ = prepared == sheetNameOf_.end() ? MakeSheetName(table) : prepared->second;
    // A table written on its own (no header to come) has its names taken here.
    if (prepared == sheetNameOf_.end()) CollectNames(table, columns);
    ReserveFor(out, table);
    Append(out, u"<Worksheet ");
    // Written only as "1". The WorksheetOptions always set ProtectObjects and ProtectScenarios.
    if (options_.protectTables) AppendAttribute(out, u"ss:Protected", CStringW(u"1"), true);
    AppendAttribute(out, u"ss:Name", sheetName_, true);
    Append(out, u">\r\n");
    AppendStartTag(out, u"Table");
    AppendCrLf(out);
    // Column elements precede the rows inside Table, as the format requires.
    WriteTableColumns(out, table);
    WriteHeaderRows(out, table, columns);
    WriteDataRows(out, table, columns);
    AppendEndTag(out, u"Table");
    AppendCrLf(out);
    WriteWorksheetOptions(out);
    AppendEndTag(out, u"Worksheet");
    AppendCrLf(out);
    if (identifiers) table->ClearRowIdentifiers();
    return true;
}

bool ConvToExcel::WriteTableColumns(ExportText& out, ODTabDati* table) {
    // Without the field-list option nothing is written. Otherwise WriteColumns' result is
    // returned, which is false for fewer than two columns.
    if (!table || !options_.writeFieldList) return true;
    return WriteColumns(out, GetExportColumnList(table));
}

bool ConvToExcel::WriteColumns(ExportText& out, const std::vector<ExportColumn>& columns) {
    // With fewer than two columns no Column element is written, not even the hidden header
    // columns.
    if (columns.size() < 2) return false;
    for (int i = 1; i <= 5; ++i) {
        Append(out, u"<Column ss:Index=\"");
        AppendInt(out, i);
        Append(out, u"\" ss:Hidden=\"1\"/>");
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnRecord& column = columns[i].record;
        // Attribute 200 supplies the ss:Hidden value. Columns numbered 1 and 2 are always hidden.
        CStringW hidden = Attribute(column, 200);
        if (column.Number == 1 || column.Number == 2) hidden = CStringW(u"1");
        CStringW style;
        switch (column.Type.Type) {
        case FieldTypeInfo::kNumber:
        case FieldTypeInfo::kAmount:
            style = CStringW(u"sAmount");
            break;
        case FieldTypeInfo::kDate:
        case FieldTypeInfo::kTime:
            style = CStringW(u"sDate");
            break;
        default:
            break;
        }
        CStringW width;
        // A width of 0 leaves ss:Width out, because AppendAttribute skips empty values. Otherwise
        // the width is scaled by 0.3, so 100 gives 30.
        if (column.Width != 0) width.SetDouble(column.Width * 0.3, 2, 1, true);
        Append(out, u"<Column");
        // Column i goes to sheet column i + 6, the same index its header and data cells use.
        AppendAttribute(out, u"ss:Index", Number(static_cast<long long>(i) + kFirstDataColumn), true);
        AppendAttribute(out, u"ss:Hidden", hidden, false);
        AppendAttribute(out, u"ss:StyleID", style, false);
        AppendAttribute(out, u"ss:Width", width, false);
        Append(out, u"/>\r\n");
    }
    return true;
}

// Takes the name or XML name, appends the fill character and attribute 101 when it has text, then
// applies MakeName.
CStringW ConvToExcel::BuildColumnName(const ColumnRecord& column, bool useXmlName) const {
    CStringW name = useXmlName ? column.GetXmlName() : column.GetName();
    const CStringW period = Attribute(column, 101);
    if (period.HasText()) {
        name += GetIdentifierFillChar();
        name += period;
    }
    return MakeName(name);
}

void ConvToExcel::WriteCell(ExportText& out, int index, const CStringW& value, std::u16string_view type,
                            std::u16string_view styleId) {
    AppendCell(out, index, value.Units(), type, styleId);
}

void ConvToExcel::WriteHeaderRows(ExportText& out, const ODTabDati* table,
                                  const std::vector<ExportColumn>& columns) {
    // True when any column has attribute 101, 102 or 103. Only then are rows 7-9 visible.
    bool periods = false;
    for (const ExportColumn& column : columns)
        for (const int key : {101, 102, 103})
            periods = periods || Attribute(column.record, key).HasText();
    for (int r = 1; r <= 11; ++r) {
        // Rows 1, 3, 4 and 6 are always visible, and rows 7-9 only with periods. Rows 2, 5, 10 and
        // 11 are written but hidden.
        const bool shown = r == 1 || r == 3 || r == 4 || r == 6 || (periods && r >= 7 && r <= 9);
        Append(out, u"<Row ss:Index=\"");
        AppendInt(out, r);
        out += u'"';
        if (!shown) Append(out, u" ss:Hidden=\"1\"");
        Append(out, u" ss:StyleID=\"sHeader\" ss:AutoFitHeight=\"0\">\r\n");
        // Writes the texts 3640 to 3643 into columns 2-5. They come in English, in the document's
        // language text, or from LoadLangString when there is no document.
        auto labels = [&](bool inEnglish) {
            for (int i = 0; i < 4; ++i) {
                const int id = 3640 + i;
                const OrvCartella* document = table->GetDocument();
                const CStringW label = inEnglish  ? LoadLangStringIn(id, kEnglish)
                                       : document ? document->GetLangText(id)
                                                  : LoadLangString(id);
                WriteCell(out, 2 + i, label, u"String", u"");
            }
        };
        switch (r) {
        case 1:
            // Column 1 of the header rows holds table-level values, as ColumnTableInfo 1 says.
            WriteCell(out, 1, CStringW(u"TableInfo"), u"String", u"");
            labels(false);
            break;
        case 3:
            // The last used sheet column: with 8 columns the data span columns 6-13, and 8 + 5 =
            // 13.
            WriteCell(out, 1, Number(static_cast<long long>(columns.size()) + 5), u"Number", u"");
            break;
        case 4:
            // The last sheet row: with 100 rows the data span rows 12-111, and 100 + 11 = 111.
            WriteCell(out, 1, Number(static_cast<long long>(table->GetRowCount()) + 11), u"Number", u"");
            break;
        case 5:
            WriteCell(out, 1, BuildUnitName(table, false), u"String", u"");
            labels(false);
            break;
        case 6:
            WriteCell(out, 1, BuildUnitName(table, true), u"String", u"");
            labels(true);
            break;
        case 7:
            // Table property 1, which the XML export writes as the table's Period attribute.
            if (table->GetProperty(1).HasText()) WriteCell(out, 1, table->GetProperty(1), u"Number", u"");
            break;
        case 8:
        case 9: {
            // Properties 2 and 3, which the XML export writes as PeriodBegin and PeriodEnd.
            const CStringW date = table->GetProperty(r == 8 ? 2 : 3);
            if (date.HasText()) WriteCell(out, 1, ExcelDate(date), u"DateTime", u"sHeaderDate");
            break;
        }
        default:
            break;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            const ColumnRecord& column = columns[i].record;
            const int index = int(i) + kFirstDataColumn;
            CStringW value;
            std::u16string_view type = u"String";
            std::u16string_view style;
            switch (r) {
            case 1:
                value = BuildColumnName(column, options_.useXmlNames);
                break;
            case 2:
                value = column.GetDescription();
                break;
            case 3:
                value = column.GetHeader1();
                break;
            case 4:
                value = column.GetHeader2();
                break;
            case 5:
                value = BuildColumnName(column, false);
                break;
            case 6:
                value = BuildColumnName(column, true);
                break;
            case 7:
                value = Attribute(column, 101);
                break;
            case 8:
            case 9:
                value = ExcelDate(Attribute(column, r == 8 ? 102 : 103));
                type = u"DateTime";
                style = u"sHeaderDate";
                break;
            case 10:
                value = Attribute(column, 104);
                break;
            case 11:
                value = CStringW(GetCellType(column.Type.Type));
                break;
            default:
                break;
            }
            // Empty values are left out, so a row may have no cell past column 1.
            if (value.HasText()) WriteCell(out, index, value, type, style);
        }
        AppendEndTag(out, u"Row");
    }
}

void ConvToExcel::WriteDataRows(ExportText& out, const ODTabDati* table,
                                const std::vector<ExportColumn>& columns) {
    ProgressScope progress(table->GetRowCount(), kPreparingDataText);
    // Clamped to the table: a firstRow below 0 starts at 0, and a lastRow past the end stops at
    // the last row. An empty table gives last = -1 and writes no rows.
    const int first = std::max(0, options_.firstRow);
    const int last = std::min(options_.lastRow, table->GetRowCount() - 1);
    // Types and numbers are gathered once per column, so the row loop looks nothing up.
    std::vector<const char16_t*> types;
    std::vector<int> numbers;
    for (const ExportColumn& column : columns) {
        types.push_back(GetCellType(column.record.Type.Type));
        numbers.push_back(column.record.Number);
    }
    RowCellReader cells(numbers);
    std::u16string scratch;
    using namespace std::string_view_literals;
    CStringW value;
    // The size before any row is written, the base against which ReserveForRest measures the
    // sample.
    const size_t sizeAtFirstRow = out.size();
    for (int index = first; index <= last; ++index) {
        FlushChunk(out);
        StepProgress();
        const RowRecord* row = table->GetRows().RowAt(index);
        if (!row) continue;
        // On reaching index first + 64, the growth since sizeAtFirstRow over those rows estimates
        // the room for the last - index + 1 rows still to come.
        if (index == first + kSampleRows) ReserveForRest(out, sizeAtFirstRow, kSampleRows, last - index + 1);
        ReserveFor(out, table);
        out += u"<Row ss:Index=\""sv;
        // Sheet rows start at 12 whatever firstRow is. With firstRow 5, the row at index 5 goes to
        // sheet row 12.
        AppendInt(out, index - first + kFirstDataRow);
        out += u'"';
        AppendAttribute(out, u"ss:StyleID", FontStyleToText(row->GetStyle()), false);
        out += u">\r\n"sv;
        // Column 2 holds the 1-based table index, which differs from the sheet row number by 11
        // plus firstRow.
        AppendNumberCell(out, 2, index + 1);
        // An empty Number is no number: the cell is left out.
        if (row->GetState() != 0) AppendNumberCell(out, 3, int(row->GetState()));
        if (row->GetRowKey() != 0) AppendNumberCell(out, 4, int(row->GetRowKey()));
        // A negative source row is left out. Others are written 1-based, and the sum is taken in
        // long long before the cast.
        if (row->GetSourceRow() >= 0)
            AppendNumberCell(out, 5, int(static_cast<long long>(row->GetSourceRow()) + 1));
        // Loads this row, so that GetView and GetText below return its cells by position i in
        // columns.
        cells.Read(*row);
        for (size_t i = 0; i < columns.size(); ++i) {
            const int type = columns[i].record.Type.Type;
            if (type != FieldTypeInfo::kDate && type != FieldTypeInfo::kTime) {
                // Written as stored: no copy.
                const std::u16string_view text = cells.GetView(i, scratch);
                if (!text.empty()) AppendCell(out, int(i) + kFirstDataColumn, text, types[i], u"");
                continue;
            }
            cells.GetText(i, value);
            if (!value.HasText()) continue;
            if (type == FieldTypeInfo::kDate) {
                // A date gets the midnight time that ExcelDate appends.
                value = ExcelDate(value);
            } else {
                // Time values take the type's ISO text and are prefixed with the fixed day, so
                // that the DateTime cell holds only a time of day.
                columns[i].record.Type.ToIsoText(value);
                if (type == FieldTypeInfo::kTime) value = CStringW(u"1899-12-31T") + value;
            }
            WriteCell(out, int(i) + kFirstDataColumn, value, types[i], u"");
        }
        out += u"</Row>\r\n"sv;
    }
}

// Freezes the panes below row 11, so the header area stays in view while row 12 is active. The
// block is written inside the Worksheet, after its Table.
void ConvToExcel::WriteWorksheetOptions(ExportText& out) {
    Append(
        out,
        u"<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">"
        u"<Selected/>\r\n<FreezePanes/>\r\n<FrozenNoSplit/>\r\n"
        u"<SplitHorizontal>11</SplitHorizontal>\r\n<TopRowBottomPane>11</TopRowBottomPane>\r\n"
        u"<ActivePane>2</ActivePane>\r\n<Panes>\r\n"
        u"<Pane>\r\n<Number>3</Number>\r\n<ActiveCol>2</ActiveCol>\r\n</Pane>\r\n"
        u"<Pane>\r\n<Number>2</Number>\r\n<ActiveRow>12</ActiveRow>\r\n<ActiveCol>2</ActiveCol>\r\n</"
        u"Pane>\r\n"
        u"</Panes>\r\n<ProtectObjects>True</ProtectObjects>\r\n<ProtectScenarios>True</ProtectScenarios>\r\n"
        u"<AllowFormatCells/>\r\n<AllowSizeCols/>\r\n<AllowSizeRows/>\r\n<AllowFilter/>\r\n"
        u"<AllowUsePivotTables/>\r\n</WorksheetOptions>\r\n");
}

void ConvToExcel::AddCellName(int row, int column, const CStringW& name) {
    AddCellNameText(row, column, name.Units());
}

void ConvToExcel::AddCellNameText(int row, int column, std::u16string_view name) {
    // The count grows before the test, so names past kMaxNames are still counted for GetNameCount
    // and the warning in WriteNames. The reference is in R1C1 form with the sheet quoted; for
    // example, row 3, column 6 of sheet Data gives 'Data'!R3C6.
    if (++nameCount_ > kMaxNames) return;
    std::u16string reference = u"'";
    reference += View(sheetName_);
    reference += u"'!R";
    AppendInt(reference, row);
    reference += u'C';
    AppendInt(reference, column);
    names_.push_back({std::u16string(name), std::move(reference)});
}

void ConvToExcel::AddRangeName(int row1, int column1, int row2, int column2, const CStringW& name) {
    // The same count rule applies. The reference is a rectangle, for example 'Data'!R1C2:R112C14.
    if (++nameCount_ > kMaxNames) return;
    std::u16string reference = u"'";
    reference += View(sheetName_);
    reference += u"'!R";
    reference += View(Number(row1));
    reference += u'C';
    reference += View(Number(column1));
    reference += u":R";
    reference += View(Number(row2));
    reference += u'C';
    reference += View(Number(column2));
    names_.push_back({std::u16string(name.Units()), std::move(reference)});
}

void ConvToExcel::CollectNames(ODTabDati* table, const std::vector<ExportColumn>& columns) {
    const CStringW unit = BuildUnitName(table, options_.useXmlNames);
    const char16_t fill = GetIdentifierFillChar();
    const int columnCount = int(columns.size());
    // The table name covers the header and data from row 1, column 2. For example, 100 rows and 8
    // columns give R1C2:R112C14, under "DB_" plus the unit name.
    if (options_.tableNames)
        AddRangeName(1, 2, table->GetRowCount() + kFirstDataRow, columnCount + kFirstDataColumn,
                     CStringW(u"DB_") + unit);
    // Repeated tables get only the table name and no cell names.
    if (!options_.cellNames || options_.repeatedTable) return;
    std::vector<CStringW> columnNames;
    for (const ExportColumn& column : columns)
        columnNames.push_back(BuildColumnName(column.record, options_.useXmlNames));
    const int language = options_.useXmlNames ? kEnglish : 0;
    for (int i = 0; i < columnCount; ++i) {
        // One name for each header cell in rows 2-10 of each column: unit, fill, column name, fill
        // and text 3644 + r. For example, row 2 uses text 3646. Language 0 is used unless XML
        // names are on.
        for (int r = 2; r <= 10; ++r) {
            CStringW name = unit;
            name += fill;
            name += columnNames[i];
            name += fill;
            name += LoadLangStringIn(3644 + r, language);
            AddCellName(r, i + kFirstDataColumn, name);
        }
    }
    ProgressScope progress(table->GetRowCount(), kPreparingDataText);
    const int first = std::max(0, options_.firstRow);
    const int last = std::min(options_.lastRow, table->GetRowCount() - 1);
    // Room for the names that will be kept, so the list is not copied as it grows.
    const long long wanted = std::min<long long>(
        kMaxNames, static_cast<long long>(names_.size()) + static_cast<long long>(columnCount) *
                                                               std::max(0, last - first + 1));
    if (wanted > static_cast<long long>(names_.capacity())) names_.reserve(size_t(wanted));
    // Reused buffer for each row and column name.
    std::u16string joined;
    // The identifiers the rows would be given, made here without giving them.
    const int stoppedAt = table->VisitRowIdentifiers(unit, [&](int index, const CStringW& identifier) {
        if (index > last) return false;
        if (index < first) return true;
        StepProgress();
        // Past the kept names only the count grows, and that needs no unique texts.
        if (nameCount_ >= kMaxNames) return false;
        const CStringW rowName = MakeName(identifier);
        // A row whose identifier makes no name gets no cell names and adds nothing to the count.
        if (!rowName.HasText()) return true;
        for (int i = 0; i < columnCount; ++i) {
            joined.assign(rowName.Units());
            joined += fill;
            joined += columnNames[i].Units();
            // Data cell names are the row name, the fill character and the column name. The sheet
            // row is renumbered from 12, as in WriteDataRows.
            AddCellNameText(index - first + kFirstDataRow, i + kFirstDataColumn, joined);
        }
        return true;
    });
    // When the limit stopped the visit, the rows from stoppedAt to last are counted without
    // building their texts. GetNameCount and the warning in WriteNames then still see the full
    // total.
    if (stoppedAt <= last && nameCount_ >= kMaxNames)
        nameCount_ += static_cast<long long>(columnCount) * table->CountRowIdentifiers(unit, stoppedAt, last);
}
