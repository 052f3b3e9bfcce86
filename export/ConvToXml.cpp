/*
 * Writes tables as a plain XML document under a QV2 root: a header with optional properties and
 * font styles, then one Table element per table, then the closing tag. Each Table holds its
 * properties, optional field and view lists, and a RowList with one Row per row in the chosen
 * range. ConvToExcel derives from this class and reuses its column list, unit naming, row range
 * and attribute helpers; it overrides MakeName, which here leaves names unchanged. WriteRowList
 * reads options_.firstRow and lastRow, so SetRowRange must run before it.
 */
#include "export/ConvToXml.h"

#include "core/ProductConstants.h"
#include "document/ColonnaList.h"
#include "document/FieldTypeInfo.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "export/RowCellReader.h"
#include "services/ProgressScope.h"

namespace {

constexpr int kPreparingDataText = 3175;
// Rows written before the room for the rest is estimated.
constexpr int kSampleRows = 64;

CStringW Attribute(const ColumnRecord& column, int key) {
    CStringW text;
    column.GetAttribute(text, key);
    return text;
}

// Empty text stays empty, so AppendElement with writeEmpty false leaves the element out.
CStringW IsoDate(CStringW text) {
    if (text.HasText()) text.FormatIsoDate();
    return text;
}

// The fallback passed to MakeXmlName is F followed by the column number, for example F7 for column
// 7.
CStringW SafeColumnName(const ColumnRecord& column) {
    CStringW fallback(u"F");
    CStringW number;
    number.SetInt(column.Number, true);
    fallback += number;
    return MakeXmlName(column.GetXmlName(), fallback);
}

} // namespace

// Values 0 to 5 map to the six names. Any other value, including a negative one, gives Error.
const char16_t* DataTypeName(int type) {
    static const char16_t* const kNames[] = {u"String", u"Number", u"Amount", u"Date", u"Time", u"Bool"};
    return (type >= 0 && type <= 5) ? kNames[type] : u"Error";
}

ConvToXml::ConvToXml(const ConvertTo_Parametri& options) : ConvertTabellaTo(options) {}

ConvToXml::~ConvToXml() = default;

// Identity here. ConvToExcel overrides it, and BuildUnitName reaches it virtually.
CStringW ConvToXml::MakeName(const CStringW& text) const {
    return text;
}

void ConvToXml::AppendAttribute(ExportText& out, std::u16string_view name, const CStringW& value,
                                bool writeEmpty) {
    // A nameless attribute is skipped, and so is an empty value unless writeEmpty is set. The
    // value is escaped but the name is not.
    if (name.empty() || (!value.HasText() && !writeEmpty)) return;
    out += u' ';
    out.append(name);
    out.append(u"=\"", 2);
    AppendEscaped(out, value);
    out += u'"';
}

// Takes the name or XML name, then appends properties 1 and 6 in that order, each preceded by the
// fill character when it has text. WriteTable writes these properties as the Period and Unit
// attributes.
CStringW ConvToXml::BuildUnitName(const OrvDataUnit* unit, bool useXmlName) const {
    if (!unit) return CStringW();
    CStringW name = useXmlName ? unit->GetXmlName() : unit->GetName();
    const char16_t fill = GetIdentifierFillChar();
    for (const int key : {1, 6}) {
        const CStringW part = unit->GetProperty(key);
        if (!part.HasText()) continue;
        name += fill;
        name += part;
    }
    return MakeName(name);
}

void ConvToXml::GetExportColumns(ColonnaList& out, const ODTabDati* table) const {
    // Reset first, so a null table yields an empty list.
    out = ColonnaList();
    if (!table) return;
    // With visible columns only, view 0 is used as it is. Otherwise all base columns are taken,
    // with headers copied from view 0.
    if (options_.visibleColumnsOnly) {
        table->GetViews().GetView(out, 0);
        return;
    }
    ColonnaList view;
    table->GetViews().GetView(view, 0);
    out = table->GetBaseColumns();
    out.CopyHeadersFrom(view);
}

std::vector<ConvToXml::ExportColumn> ConvToXml::GetExportColumnList(const ODTabDati* table) const {
    ColonnaList columns;
    GetExportColumns(columns, table);
    std::vector<ExportColumn> list;
    list.reserve(columns.GetCount());
    // Null entries from ColumnAt are skipped, so list positions may not match ColonnaList
    // positions. The row writers use the list's own positions together with the column numbers.
    for (int i = 0; i < columns.GetCount(); ++i) {
        const ColumnRecord* column = columns.ColumnAt(i);
        if (!column) continue;
        list.push_back({*column, SafeColumnName(*column), Attribute(*column, 101)});
    }
    return list;
}

// True when any column has the number ODTabDati::kIdentifierColumn.
bool ConvToXml::ShowsRowIdentifiers(const std::vector<ExportColumn>& columns) {
    for (const ExportColumn& column : columns)
        if (column.record.Number == ODTabDati::kIdentifierColumn) return true;
    return false;
}

bool ConvToXml::WriteHeader(ExportText& out, OrvCartella* document) {
    ReserveFor(out, nullptr);
    Append(out, u"<?xml version=\"1.0\"?>\r\n");
    if (options_.styleSheet.HasText()) {
        Append(out, u"<?xml-stylesheet type=\"text/xsl\" href=");
        Append(out, MakeFileUrl(options_.styleSheet));
        Append(out, u"?>\r\n");
    }
    Append(out, u"<QV2 version=\"1.0\">\r\n");
    if (options_.documentProperties) WriteDocumentProperties(out, document);
    if (options_.writeStyles) WriteStyles(out);
    return true;
}

void ConvToXml::WriteDocumentProperties(ExportText& out, const OrvCartella* document) {
    Append(out, u"<DocumentProperties>");
    AppendElement(out, u"Version", GetProgramVersionText(), true);
    // VersionCreated is written empty when there is no document.
    AppendElement(out, u"VersionCreated", document ? document->GetVersions().created : CStringW(), true);
    AppendCrLf(out);
    AppendEndTag(out, u"DocumentProperties");
}

void ConvToXml::WriteStyles(ExportText& out) {
    AppendStartTag(out, u"Styles");
    for (const int size : {0, 80, 100, 120, 140})
        for (const int flags : {0, kFontStyleBold, kFontStyleItalic, kFontStyleBold | kFontStyleItalic})
            WriteStyle(out, MakeFontStyle(size, flags & kFontStyleBold, flags & kFontStyleItalic));
    AppendEndTag(out, u"Styles");
}

void ConvToXml::WriteStyle(ExportText& out, int style) {
    CStringW name = FontStyleToText(style);
    // An unnamed style is written as Default, where ConvToExcel skips it.
    if (!name.HasText()) name = CStringW(u"Default");
    Append(out, u"<Style ");
    AppendAttribute(out, u"ID", name, true);
    Append(out, u">\r\n");
    AppendIntElement(out, u"Size", FontStylePointSize(style), true);
    if (IsFontStyleBold(style)) AppendElement(out, u"Bold", u"1", false);
    if (IsFontStyleItalic(style)) AppendElement(out, u"Italic", u"1", false);
    AppendEndTag(out, u"Style");
}

bool ConvToXml::WriteFooter(ExportText& out) {
    Append(out, u"</QV2>");
    return true;
}

void ConvToXml::SetRowRange(const ODTabDati* table) {
    // With selectionOnly the caller's range stays. Otherwise the range is the whole table: from 0
    // to the row count minus 1.
    if (options_.selectionOnly || !table) return;
    options_.firstRow = 0;
    options_.lastRow = table->GetRowCount() - 1;
}

bool ConvToXml::WriteTable(ExportText& out, ODTabDati* table) {
    if (!table) return true;
    ReserveFor(out, table);
    // The identifiers are given only when a written column shows them.
    const bool identifiers = ShowsRowIdentifiers(GetExportColumnList(table));
    if (identifiers) table->FillRowIdentifiers(BuildUnitName(table, options_.useXmlNames));
    SetRowRange(table);
    Append(out, u"<Table");
    AppendAttribute(out, u"ID", table->GetXmlName(), true);
    AppendAttribute(out, u"Unit", table->GetProperty(6), false);
    AppendAttribute(out, u"Period", table->GetProperty(1), false);
    Append(out, u">\r\n");
    AppendElement(out, u"Name", table->GetName(), true);
    CStringW id;
    id.SetInt(table->GetUnitId(), true);
    AppendElement(out, u"IDNumber", id, true);
    AppendElement(out, u"Header", table->GetCaption(), false);
    AppendElement(out, u"Description", table->GetDescription(), false);
    AppendElement(out, u"PeriodBegin", IsoDate(table->GetProperty(2)), false);
    AppendElement(out, u"PeriodEnd", IsoDate(table->GetProperty(3)), false);
    AppendElement(out, u"PeriodTxt", table->GetProperty(5), false);
    AppendElement(out, u"PeriodFreq", table->GetProperty(4), false);
    WriteTableColumns(out, table);
    WriteRowList(out, table);
    AppendEndTag(out, u"Table");
    if (identifiers) table->ClearRowIdentifiers();
    return true;
}

bool ConvToXml::WriteTableColumns(ExportText& out, ODTabDati* table) {
    // Repeated tables get neither field nor view lists.
    if (!table || options_.repeatedTable) return true;
    if (options_.writeFieldList) {
        ColonnaList columns;
        GetExportColumns(columns, table);
        // A field list with fewer than two columns fails, and then the view list is not written
        // either.
        if (!WriteFieldList(out, columns, true, true)) return false;
    }
    if (options_.includeViewList) WriteViewList(out, table);
    return true;
}

bool ConvToXml::WriteFieldList(ExportText& out, const ColonnaList& columns, bool withType, bool withLayout) {
    if (columns.GetCount() < 2) return false;
    AppendStartTag(out, u"FieldList");
    for (int i = 0; i < columns.GetCount(); ++i) {
        const ColumnRecord* column = columns.ColumnAt(i);
        if (!column) continue;
        Append(out, u"<Field");
        AppendAttribute(out, u"ID", SafeColumnName(*column), true);
        AppendAttribute(out, u"Period", Attribute(*column, 101), false);
        Append(out, u">\r\n");
        // Sequence is the 1-based position in the list. Number is the column's own number.
        AppendIntElement(out, u"Sequence", i + 1, true);
        AppendIntElement(out, u"Number", column->Number, true);
        AppendElement(out, u"Name", column->GetName(), true);
        if (withType) {
            const FieldTypeInfo& type = column->Type;
            AppendElement(out, u"Datatype", DataTypeName(type.Type), true);
            AppendIntElement(out, u"MaxLength", type.MaxLength, false);
            AppendIntElement(out, u"MinLength", type.MinLength, false);
            AppendElement(out, u"MaxValue", type.MaxValue, false);
            AppendElement(out, u"MinValue", type.MinValue, false);
            AppendIntElement(out, u"Decimals", type.Decimals, false);
            if (column->System) AppendElement(out, u"System", u"1", false);
            if (column->SystemProtected) AppendElement(out, u"SystemProtected", u"1", false);
            if (column->IsProtected()) AppendElement(out, u"Protected", u"1", false);
        }
        if (withLayout) {
            AppendElement(out, u"Header1", column->GetHeader1(), true);
            AppendElement(out, u"Header2", column->GetHeader2(), false);
            AppendElement(out, u"Description", column->GetDescription(), true);
            AppendElement(out, u"Format", column->GetFormat(), false);
            AppendIntElement(out, u"Width", column->Width, false);
            AppendIntElement(out, u"WidthPx", column->WidthPx, false);
            AppendElement(out, u"Style", FontStyleToText(column->Style), false);
            AppendIntElement(out, u"Alignment", column->Alignment, false);
            if (column->Visible) AppendElement(out, u"Visible", u"1", false);
            if (column->WrapText) AppendElement(out, u"WrapText", u"1", false);
            AppendElement(out, u"PeriodBegin", IsoDate(Attribute(*column, 102)), false);
            AppendElement(out, u"PeriodEnd", IsoDate(Attribute(*column, 103)), false);
            AppendElement(out, u"PeriodFreq", Attribute(*column, 104), false);
        }
        AppendEndTag(out, u"Field");
    }
    AppendEndTag(out, u"FieldList");
    return true;
}

void ConvToXml::WriteViewList(ExportText& out, const ODTabDati* table) {
    if (!table) return;
    AppendStartTag(out, u"ViewList");
    const TipoVisteList& views = table->GetViews();
    // Views are read by position until GetViewNumberAt returns 0. n is the 1-based sequence that
    // is written.
    for (int n = 1;; ++n) {
        const int number = views.GetViewNumberAt(n - 1, false);
        if (number == 0) break;
        ColonnaList view;
        views.GetView(view, number);
        Append(out, u"<View");
        AppendAttribute(out, u"ID", view.GetXmlName(), true);
        Append(out, u">");
        AppendIntElement(out, u"Sequence", n, true);
        AppendElement(out, u"Name", view.GetName(), true);
        AppendIntElement(out, u"Number", number, true);
        AppendElement(out, u"Visible", view.IsVisible() ? u"1" : u"0", true);
        AppendElement(out, u"System", view.IsSystemView() ? u"1" : u"0", true);
        AppendCrLf(out);
        // A view's field list carries layout but no type. One with fewer than two columns writes
        // nothing.
        WriteFieldList(out, view, false, true);
        AppendEndTag(out, u"View");
    }
    AppendEndTag(out, u"ViewList");
}

void ConvToXml::WriteRowList(ExportText& out, const ODTabDati* table) {
    using namespace std::string_view_literals;
    const std::vector<ExportColumn> columns = GetExportColumnList(table);
    AppendStartTag(out, u"RowList");
    ProgressScope progress(table->GetRowCount(), kPreparingDataText);
    // Clamped to the table. An empty table gives last = -1 and no rows.
    const int first = std::max(0, options_.firstRow);
    const int last = std::min(options_.lastRow, table->GetRowCount() - 1);
    const CStringW sectionHeader(u"SECTION_HEADER");
    CStringW value;
    std::vector<int> numbers;
    for (const ExportColumn& column : columns)
        numbers.push_back(column.record.Number);
    RowCellReader cells(numbers);
    std::u16string scratch;
    // The size before any row is written, the base for ReserveForRest.
    const size_t sizeAtFirstRow = out.size();
    for (int index = first; index <= last; ++index) {
        FlushChunk(out);
        StepProgress();
        const RowRecord* row = table->GetRows().RowAt(index);
        if (!row) continue;
        // On reaching index first + 64, the growth over the sample estimates the room for the
        // remaining rows.
        if (index == first + kSampleRows) ReserveForRest(out, sizeAtFirstRow, kSampleRows, last - index + 1);
        ReserveFor(out, table);
        cells.Read(*row);
        Append(out, u"<Row ID=\""sv);
        // The row ID is the 1-based index in the table, not in the chosen range.
        AppendInt(out, index + 1);
        Append(out, u"\">\r\n"sv);
        AppendIntElement(out, u"Unique"sv, row->GetRowKey(), false);
        if (row->GetSourceRow() >= 0) AppendIntElement(out, u"BaseRow"sv, row->GetSourceRow(), false);
        if (row->GetPageBreak()) AppendElement(out, u"NewPage"sv, u"1"sv, false);
        AppendIntElement(out, u"Error"sv, row->GetState(), false);
        AppendElement(out, u"Style"sv, FontStyleToText(row->GetStyle()), false);
        // A row whose cell 3 equals SECTION_HEADER is marked with SectionHeader.
        if (row->CellEquals(3, sectionHeader)) AppendElement(out, u"SectionHeader"sv, u"1"sv, false);
        for (size_t i = 0; i < columns.size(); ++i) {
            const ExportColumn& column = columns[i];
            const int type = column.record.Type.Type;
            std::u16string_view text;
            // Dates and times are converted into value, and text then views value. That is why
            // value is declared outside the loop and stays untouched until the text is appended.
            if (type == FieldTypeInfo::kDate || type == FieldTypeInfo::kTime) {
                cells.GetText(i, value);
                if (!value.HasText()) continue;
                column.record.Type.ToIsoText(value);
                text = value.Units();
            } else {
                // Other values are written as stored: no copy.
                text = cells.GetView(i, scratch);
                if (text.empty()) continue;
            }
            // Columns without a period go through AppendElement. A column with one needs the
            // Period attribute, so its element is built by hand with the same escaping.
            if (!column.period.HasText()) {
                AppendElement(out, column.xmlName.Units(), text, false);
                continue;
            }
            out += u'<';
            Append(out, column.xmlName);
            AppendAttribute(out, u"Period", column.period, true);
            out += u'>';
            AppendEscaped(out, text);
            Append(out, u"</"sv);
            Append(out, column.xmlName);
            Append(out, u">\r\n"sv);
        }
        AppendEndTag(out, u"Row"sv);
    }
    AppendEndTag(out, u"RowList");
}
