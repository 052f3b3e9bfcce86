/*
 * Writes tables as one XHTML 1.0 Strict page. WriteHeader writes the head (language, title, a
 * built-in, linked or embedded style sheet), the page header and, when asked, a table of contents;
 * WriteTable adds each table as a division with a caption and one table per section; WriteFooter
 * closes the page. Since the contents come before the tables, PrepareTables runs WriteTable and
 * the parts once with planning_ set, dropping their text but collecting toc_ entries and the ids
 * they claim, then restores options_ and ids_ so the real pass claims the same ids. ids_ holds
 * every id used on the page; options_ is rewritten per table with its row and column range.
 * SelectionToHtml builds a bare page for a range in memory.
 */
#include "export/ConvertTabellaToHtml.h"

#include "core/FileUtils.h"
#include "core/SystemHelpers.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "export/RowCellReader.h"
#include "services/MsgMgr.h"
#include "services/ProgressScope.h"

namespace {

constexpr int kPreparingDataText = 3175;
// Rows written before the room for the rest is estimated.
constexpr int kSampleRows = 64;
constexpr int kIndexText = 3220;
constexpr int kFileNotFoundText = 3059;
// A style sheet to embed larger than this is not read.
constexpr long long kMaxStyleSheetBytes = 16LL * 1024 * 1024;

// Used with builtInStyleSheet in place of any user sheet; it styles the heading, caption, cell,
// alignment and sign classes the writer puts out, and hides the back-to-top links in print.
const char16_t kBuiltInStyleSheet[] =
    u"<style type=\"text/css\">\r\n@media screen, print{\r\n/* General Structure */\r\n"
    u"body {\r\nfont-size: small;\r\nfont-family: arial, verdana, sans-serif;\r\nmargin: 0 auto;\r\npadding: "
    u"1em;\r\n}\r\n"
    u"h2, h3, h4, h5, h6 {\r\nborder-bottom: 1px solid #ccc;\r\nmargin: 1em 0 0.2em 0;\r\n}\r\n"
    u".top {\r\nmargin: 10px 0 20px 0; /*top right bottom left*/\r\n}\r\n"
    u".heading1, .heading2, .heading3 {\r\ndisplay:block;\r\n}\r\n"
    u"thead {\r\ndisplay:table-header-Group;\r\n}\r\n"
    u"/* General Table Formatting */\r\ntable {\r\nwidth: 100%;\r\n}\r\n"
    u".STable_caption {\r\npadding: 5px;\r\ntext-align: left;\r\nfont-size: 120%;\r\nfont-weight: "
    u"bold;\r\n}\r\n"
    u".STable {\r\nborder: 2px solid black;\r\nborder-collapse: collapse;\r\ncolor: black;\r\n}\r\n"
    u".SDefault\r\n{\r\nfont-size: 10pt;\r\nvertical-align: top;\r\n}\r\n"
    u".SHeading\r\n{\r\nbackground:#808080;\r\ncolor:white;\r\nfont-weight: bold;\r\ntext-align: center;\r\n"
    u"vertical-align: top;\r\n}\r\n"
    u".SBold\r\n{\r\nfont-weight: bold;\r\n}\r\n"
    u".SItalic\r\n{\r\nfont-style: italic;\r\n}\r\n"
    u".SNoWrap\r\n{\r\noverflow: hidden;\r\n}\r\n"
    u".Style80\r\n{\r\nfont-size: 80%;\r\n}\r\n"
    u".Style100\r\n{\r\nfont-size: 100%;\r\n}\r\n"
    u".Style120\r\n{\r\nfont-size: 120%;\r\n}\r\n"
    u".Style140\r\n{\r\nfont-size: 140%;\r\n}\r\n"
    u".SALeft\r\n{text-align: left;}\r\n.SARight\r\n{text-align: right;}\r\n.SACenter\r\n{text-align: "
    u"center;}\r\n"
    u".SMinus\r\n{color: red;}\r\n"
    u"}\r\n"
    u"@media print{\r\nbody {\r\nfont-size: 10pt;\r\nfont-family: serif, sans-serif, arial, verdana;\r\n}\r\n"
    u".top\r\n{display: none;}\r\n.t1_header\r\n{margin-top: 5%;}\r\n}\r\n"
    u"</style>\r\n";

// Types 0 to 5 map in order to the type classes; any other value falls back to STText.
const char16_t* TypeClass(int type) {
    static const char16_t* const kClasses[] = {u"STText", u"STNumeric", u"STAmount",
                                               u"STDate", u"STTime",    u"STBool"};
    return (type >= 0 && type <= 5) ? kClasses[type] : u"STText";
}

// 1 right-aligns, 2 centres, and any other value left-aligns.
const char16_t* AlignmentClass(int alignment) {
    return alignment == 1 ? u"SARight" : alignment == 2 ? u"SACenter" : u"SALeft";
}

// A style sheet's text made safe inside the style element of a page read as
// XML and as HTML: a character data section (its end split where the text
// holds "]]>") behind CSS comments, and "</" escaped for CSS so no HTML
// reader ends the element early.
void AppendEmbeddedCss(ExportText& out, std::u16string_view css) {
    std::u16string text;
    text.reserve(css.size() + 16);
    for (size_t i = 0; i < css.size(); ++i) {
        const char16_t c = css[i];
        // "</" becomes "<\/", which CSS reads the same but no HTML reader takes as an end tag:
        // "a</b" gives "a<\/b".
        if (c == u'<' && i + 1 < css.size() && css[i + 1] == u'/') {
            text.append(u"<\\/");
            ++i;
        } else if (c == u']' && css.substr(i, 3) == u"]]>") {
            text.append(u"]]]]><![CDATA[>");
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < css.size() && css[i + 1] >= 0xDC00 && css[i + 1] <= 0xDFFF) {
                text += c;
                text += css[++i];
            }
        } else if (!(c >= 0xDC00 && c <= 0xDFFF) && IsXmlChar(c)) {
            text += c;
        }
    }
    // The CDATA markers sit inside CSS comments, so an HTML reader sees only comments and an XML
    // reader sees character data.
    out.append(u"<style type=\"text/css\">\r\n/*<![CDATA[*/\r\n");
    out.append(text);
    out.append(u"\r\n/*]]>*/\r\n</style>\r\n");
}

CStringW Number(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

// Pages escape the apostrophe as "&#39;" rather than "&apos;".
void AppendEscapedHtml(ExportText& out, std::u16string_view text) {
    ConvertTabellaTo::AppendEscaped(out, text, u"&#39;");
}

void AppendEscapedHtml(ExportText& out, const CStringW& text) {
    AppendEscapedHtml(out, text.Units());
}

} // namespace

CStringW HtmlStyleClasses(int style) {
    // The bold and italic bits are masked off and what remains is the size: 120 with the bold bit
    // gives "Style120 SBold"; sizes 80 and 100 also get SDefault, and any size not listed gets
    // only " SDefault".
    const int size = style & ~(kFontStyleBold | kFontStyleItalic);
    CStringW out;
    switch (size) {
    case 80:
        out = CStringW(u"Style80 SDefault");
        break;
    case 100:
        out = CStringW(u"Style100 SDefault");
        break;
    case 120:
        out = CStringW(u"Style120");
        break;
    case 140:
        out = CStringW(u"Style140");
        break;
    default:
        out = CStringW(u" SDefault");
        break;
    }
    if (style & kFontStyleBold) out += CStringW(u" SBold");
    if (style & kFontStyleItalic) out += CStringW(u" SItalic");
    return out;
}

CStringW MakeHtmlLink(const CStringW& text, const CStringW& anchorIn, const CStringW& targetIn) {
    CStringW anchor = anchorIn;
    // Both parts are trimmed of blanks, and an anchor goes after the target as "#anchor", so an
    // empty target with anchor "gototop" links to "#gototop" on the same page.
    anchor.TrimChar(u' ');
    CStringW target = targetIn;
    target.TrimChar(u' ');
    if (anchor.HasText()) {
        target += u'#';
        target += anchor;
    }
    // With neither target nor anchor the text is returned as given, with no markup and no
    // escaping; otherwise target and text are both escaped.
    if (!target.HasText()) return text;
    ExportText out = u"<a href=\"";
    AppendEscapedHtml(out, target);
    out.append(u"\">");
    AppendEscapedHtml(out, text);
    out.append(u"</a>");
    CStringW result;
    result.SetText(out.data(), unsigned(out.size()));
    return result;
}

// Seeding ids_ makes MakeUniqueId steer table ids away from the page's divisions: a table whose
// name comes out as "header" gets "header_2".
ConvertTabellaToHtml::ConvertTabellaToHtml(const ConvertTo_Parametri& options) : ConvertTabellaTo(options) {
    // The page's own divisions.
    ids_ = {u"header", u"mainContent", u"footer"};
}

ConvertTabellaToHtml::~ConvertTabellaToHtml() = default;

bool ConvertTabellaToHtml::WriteHeader(ExportText& out, OrvCartella* document) {
    // In memory this reserves 512,000 units ahead, the amount for a table of up to 30000 rows.
    ReserveFor(out, nullptr);
    WriteDocumentHead(out, document);
    WritePageHeader(out);
    Append(out, u"<div id=\"mainContent\">\r\n");
    if (options_.tableOfContents) WriteTableOfContents(out, document);
    return true;
}

void ConvertTabellaToHtml::WriteDocumentHead(ExportText& out, const OrvCartella* document) {
    Append(out, u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n<html");
    CStringW language;
    // Without a document no language is looked up and the lang attribute is left out.
    if (document)
        GetLocaleText(unsigned(document->GetBaseData().LangID_current), kLocaleIsoLanguage, language);
    language.MakeLower();
    // Lowercased and cut to at most two letters; an empty result writes no lang attribute.
    if (language.GetLength() > 2) language.Truncate(2);
    if (language.HasText()) {
        Append(out, u" lang=\"");
        AppendEscapedHtml(out, language);
        out += u'"';
    }
    Append(out, u">\r\n<head>\r\n");
    // With declareCharset the meta element names UTF-8, the encoding the file is written in;
    // otherwise it names no charset.
    Append(out, options_.declareCharset
                    ? u"<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\"/>\r\n"
                    : u"<meta content=\"text/html; \" http-equiv=\"content-type\"/>\r\n");
    Append(out, u"<title>");
    // An explicit title wins; otherwise header1 and header2, joined by " - " only when both are
    // set.
    if (options_.title.HasText()) {
        AppendEscapedHtml(out, options_.title);
    } else {
        AppendEscapedHtml(out, options_.header1);
        if (options_.header1.HasText() && options_.header2.HasText()) Append(out, u" - ");
        AppendEscapedHtml(out, options_.header2);
    }
    Append(out, u"</title>\r\n");
    if (options_.useStyleSheet) InsertStyleSheet(out);
    Append(out, u"</head>\r\n<body>\r\n");
}

void ConvertTabellaToHtml::InsertStyleSheet(ExportText& out) {
    if (options_.builtInStyleSheet)
        Append(out, kBuiltInStyleSheet);
    else
        UserStyleSheet(out);
}

void ConvertTabellaToHtml::UserStyleSheet(ExportText& out) {
    if (!options_.styleSheet.HasText()) return;
    // A sheet that is not embedded is linked by the quoted file address MakeFileUrl gives.
    if (!options_.embedStyleSheet) {
        Append(out, u"<link rel=\"stylesheet\" type=\"text/css\" href=");
        Append(out, MakeFileUrl(options_.styleSheet));
        Append(out, u"/>\r\n");
        return;
    }
    CStringW text;
    CStringA bytes;
    // The bytes are read first only to check the size: a sheet over 16 MiB, or one that cannot be
    // read as text, is reported as not found with its path, as a warning, and no style element is
    // written.
    const bool read = ReadFileBytes(options_.styleSheet, bytes) && bytes.GetLength() <= kMaxStyleSheetBytes &&
                      ReadTextFile(options_.styleSheet, text, true);
    if (!read) {
        if (MsgMgr* messages = GetMsgMgr()) {
            messages->SetWarningDialogOn(true);
            messages->ReportValue(options_.styleSheet, kFileNotFoundText);
        }
        return;
    }
    AppendEmbeddedCss(out, text.Units());
}

void ConvertTabellaToHtml::WriteHeadingLines(ExportText& out) {
    const CStringW* headers[] = {&options_.header1, &options_.header2, &options_.header3};
    // The class number follows the header's position, so header3 alone still gets "heading3".
    for (int i = 0; i < 3; ++i) {
        if (!headers[i]->HasText()) continue;
        Append(out, u"<span class=\"heading");
        AppendInt(out, i + 1);
        Append(out, u"\">");
        AppendEscapedHtml(out, *headers[i]);
        Append(out, u"</span>\r\n");
    }
}

void ConvertTabellaToHtml::WritePageHeader(ExportText& out) {
    Append(out, u"<div id=\"header\">\r\n<a name=\"gototop\"></a>\r\n<h1>\r\n");
    WriteHeadingLines(out);
    Append(out, u"</h1>\r\n</div>\r\n");
}

void ConvertTabellaToHtml::WriteTableOfContents(ExportText& out, const OrvCartella* document) {
    Append(out, u"<h2>");
    AppendEscapedHtml(out, document ? document->GetLangText(kIndexText) : CStringW());
    Append(out, u"</h2>\r\n");
    // A list is opened with its first item, so none stays empty.
    bool listOpen = false;
    // Entries with an anchor link to tables and gather into one list; an entry without one, from
    // AddContentsHeading, closes the open list and stands as a heading of its own.
    for (const TocEntry& entry : toc_) {
        if (entry.anchor.HasText()) {
            if (!listOpen) Append(out, u"<ul>");
            listOpen = true;
            Append(out, u"<li>");
            Append(out, MakeHtmlLink(entry.text, entry.anchor, CStringW()));
            Append(out, u"</li>\r\n");
            continue;
        }
        if (listOpen) Append(out, u"</ul>\r\n");
        listOpen = false;
        Append(out, u"<h2>");
        AppendEscapedHtml(out, entry.text);
        Append(out, u"</h2>\r\n");
    }
    if (listOpen) Append(out, u"</ul>\r\n");
}

bool ConvertTabellaToHtml::WriteFooter(ExportText& out) {
    // Closes the mainContent division opened in WriteHeader, then the page.
    Append(out, u"<!-- end mainContent -->\r\n</div>\r\n<div id=\"footer\">\r\n</div>\r\n</body></html>");
    return true;
}

// The table's XML name, then "_" and property 6, then "_" and property 1, each only when set; the
// result is later made a valid, unique id.
CStringW ConvertTabellaToHtml::BuildAnchorName(const ODTabDati* table) {
    CStringW name = table->GetXmlName();
    for (const int key : {6, 1}) {
        const CStringW part = table->GetProperty(key);
        if (!part.HasText()) continue;
        name += u'_';
        name += part;
    }
    return name;
}

CStringW ConvertTabellaToHtml::MakeUniqueId(const CStringW& wanted, const ODTabDati* table) {
    // Used only for an empty name: "Table" plus the unit id, or "Table0" without a table.
    CStringW fallback(u"Table");
    fallback += Number(table ? table->GetUnitId() : 0);
    const CStringW base = MakeXmlName(wanted, fallback);
    CStringW id = base;
    // Counts up from 2 until the id is free: with "Sales" and "Sales_2" taken the result is
    // "Sales_3". The id is then claimed in ids_, so no later call gets it.
    for (int n = 2; ids_.count(std::u16string(id.Units())); ++n) {
        id = base;
        id += u'_';
        id += Number(n);
    }
    ids_.insert(std::u16string(id.Units()));
    return id;
}

void ConvertTabellaToHtml::OpenTable(ExportText& out, const ODTabDati* table, const CStringW& id) {
    // Each table gets a link back to the page header's "gototop" anchor only when the page has
    // contents.
    if (options_.tableOfContents) {
        Append(out, u"<div class=\"top\">");
        Append(out, MakeHtmlLink(CStringW(u"^"), CStringW(u"gototop"), CStringW()));
        Append(out, u"</div>");
    }
    // The id is written both as the division's id and as a named anchor.
    Append(out, u"<div id=\"");
    AppendEscapedHtml(out, id);
    Append(out, u"\">\r\n<a name=\"");
    AppendEscapedHtml(out, id);
    Append(out, u"\"></a>\r\n");
    // captionWritten is set once any header has text and is not cleared here, so it stays on for
    // every later table of the page.
    if (options_.header1.HasText() || options_.header2.HasText() || options_.header3.HasText())
        options_.captionWritten = true;
    AppendCrLf(out);
    // The caption repeats the page's heading lines, then the table's caption and its property 5,
    // each in its own span.
    if (options_.captionWritten) {
        Append(out, u"<p class=\"STable_caption\">\r\n");
        WriteHeadingLines(out);
        const CStringW caption = table->GetCaption();
        if (caption.HasText()) {
            Append(out, u"<span class=\"h_tableheader\">");
            AppendEscapedHtml(out, caption);
            Append(out, u"</span>\r\n");
        }
        const CStringW period = table->GetProperty(5);
        if (period.HasText()) {
            Append(out, u"<span class=\"h_period\">");
            AppendEscapedHtml(out, period);
            Append(out, u"</span>\r\n");
        }
        Append(out, u"</p>\r\n");
    }
}

void ConvertTabellaToHtml::CloseTable(ExportText& out) {
    Append(out, u"</div>\r\n");
}

void ConvertTabellaToHtml::WriteColumnGroup(ExportText& out, ColonnaList& columns) {
    // Widths are recomputed as percentages before WidthPercent is read below.
    columns.ComputeWidthPercents();
    Append(out, u"<colgroup>");
    // Only columns in the clamped range are written, and a position with no column is skipped, as
    // in the headings and cells.
    for (int i = options_.firstColumn; i <= options_.lastColumn; ++i) {
        const ColumnRecord* column = columns.ColumnAt(i);
        if (!column) continue;
        Append(out, u"<col class=\"");
        AppendEscapedHtml(out, column->GetXmlName());
        if (!column->WrapText) Append(out, u" SNoWrap");
        Append(out, u"\" width=\"");
        CStringW percent;
        percent.SetInt(int(column->WidthPercent), false);
        Append(out, percent);
        Append(out, u"%\"/>");
    }
    Append(out, u"</colgroup>\r\n");
}

void ConvertTabellaToHtml::WriteColumnHeadings(ExportText& out, const ColonnaList& columns, bool inBody) {
    // Inside the body the headings form an ordinary row with no thead, as written for a table
    // without data rows.
    if (!inBody) Append(out, u"<thead>\r\n");
    Append(out, u"<tr class=\"SHeading\">");
    for (int i = options_.firstColumn; i <= options_.lastColumn; ++i) {
        const ColumnRecord* column = columns.ColumnAt(i);
        if (!column) continue;
        Append(out, u"<th scope=\"col\" class=\"");
        AppendEscapedHtml(out, column->GetXmlName());
        Append(out, u"\">");
        AppendEscapedHtml(out, column->GetHeader1());
        CStringW period;
        // Attribute 101 is appended straight after the first heading line with no separator; the
        // second heading line follows a line break.
        column->GetAttribute(period, 101);
        AppendEscapedHtml(out, period);
        if (column->GetHeader2().HasText()) {
            Append(out, u"<br/>");
            AppendEscapedHtml(out, column->GetHeader2());
        }
        Append(out, u"</th>\r\n");
    }
    Append(out, u"</tr>\r\n");
    if (!inBody) Append(out, u"</thead>\r\n");
}

// Made once per column for the whole table. The empty cell is complete, holding a non-breaking
// space, while open stops inside the class attribute so WriteCell can add classes for each value
// before closing it.
ConvertTabellaToHtml::CellLook ConvertTabellaToHtml::MakeCellLook(const ColumnRecord& column) {
    CellLook look;
    look.empty = u"<td class=\"";
    AppendEscapedHtml(look.empty, column.GetXmlName());
    look.empty += u"\">&nbsp;</td>\r\n";
    look.open = u"<td> <div class=\"";
    AppendEscapedHtml(look.open, column.GetXmlName());
    look.open += u"  ";
    // Style classes are added only for a positive style; otherwise the list holds just the type
    // and alignment classes.
    if (column.Style > 0) look.open += HtmlStyleClasses(column.Style).Units();
    look.open += u' ';
    look.open += TypeClass(column.Type.Type);
    look.open += u' ';
    look.open += AlignmentClass(column.Alignment);
    look.format = column.GetFormat();
    // Only number and amount columns can be marked negative, and only string columns that do not
    // wrap get SNoWrap.
    look.numeric = column.Type.Type == FieldTypeInfo::kNumber || column.Type.Type == FieldTypeInfo::kAmount;
    look.noWrap = column.Type.Type == FieldTypeInfo::kString && !column.WrapText;
    return look;
}

void ConvertTabellaToHtml::WriteCell(const ColumnRecord& column, const CellLook& look, CStringW& value,
                                     ExportText& out) {
    using namespace std::string_view_literals;
    // An empty value skips formatting and writes the prepared empty cell.
    if (!value.HasText()) {
        out += look.empty;
        return;
    }
    // The value is formatted in place, with the column's format and the value language, before the
    // sign test, so the test sees the shown text: a formatted "-12.50" adds " SMinus".
    column.Type.FormatForDisplay(value, look.format, options_.valueLanguage);
    out += look.open;
    if (look.numeric && value.GetAt(0) == u'-') out += u" SMinus"sv;
    if (look.noWrap) out += u" SNoWrap"sv;
    out += u"\">"sv;
    AppendEscapedHtml(out, value);
    out += u"</div></td>\r\n"sv;
}

bool ConvertTabellaToHtml::WriteTable(ExportText& out, ODTabDati* table) {
    // A missing table writes nothing and counts as written.
    if (!table) return true;
    // The anchor is claimed first, so the first section's id is the anchor itself and later
    // sections' ids derive from it.
    const CStringW anchor = MakeUniqueId(BuildAnchorName(table), table);
    CStringW tocText = table->GetCaption();
    // When property 1 is set, property 5 follows the caption in the contents entry.
    if (table->GetProperty(1).HasText()) {
        tocText += u' ';
        tocText += table->GetProperty(5);
    }
    // Once PrepareTables has built the contents, the real pass adds no entries again.
    if (!tocPlanned_) toc_.push_back({tocText, anchor});
    ReserveFor(out, table);
    ColonnaList columns;
    // View 0's columns are used, less the hidden ones when only visible columns are wanted.
    table->GetViews().GetView(columns, 0);
    if (options_.visibleColumnsOnly) columns.RemoveHiddenColumns();
    // Without a selection the range covers the whole table; the range lives in options_, so each
    // table sets it again.
    if (!options_.selectionOnly) {
        options_.firstRow = 0;
        options_.lastRow = table->GetRowCount() - 1;
        options_.firstColumn = 0;
        options_.lastColumn = columns.GetCount() - 1;
    }
    // Clamped to the table: a selection of rows 0 to 500 on a 100-row table writes rows 0 to 99,
    // and a column range past the end stops at the last column.
    options_.firstColumn = std::max(0, options_.firstColumn);
    options_.lastColumn = std::min(options_.lastColumn, columns.GetCount() - 1);
    const int firstRow = std::max(0, options_.firstRow);
    const int lastRow = std::min(options_.lastRow, table->GetRowCount() - 1);

    // A section's table is opened with its first row, so an empty section
    // writes nothing; written sections are separated by a rule.
    const bool hasColumns = options_.firstColumn <= options_.lastColumn;
    int section = 1;
    int written = 0;
    bool open = false;
    // Each section after the first is preceded by a rule and gets the anchor plus "_" and its
    // section number, made unique: anchor "T" in section 3 opens "T_3". Without columns only the
    // division and caption are written.
    auto openSection = [&](bool headingsInBody) {
        if (written > 0) Append(out, u"<hr/>\r\n");
        CStringW id = anchor;
        if (written > 0) {
            id += u'_';
            id += Number(section);
            id = MakeUniqueId(id, table);
        }
        OpenTable(out, table, id);
        ++written;
        if (!hasColumns) return;
        WriteTableStart(out, columns, headingsInBody);
        open = true;
    };
    // Ends the table if one was started, and always the division.
    auto closeSection = [&]() {
        if (open) Append(out, u"</tbody>\r\n</table>\r\n");
        CloseTable(out);
        open = false;
    };

    // What every cell of a column shares is made once.
    using namespace std::string_view_literals;
    // cells and looks line up by position with missing columns left out, and the reader fetches
    // the same columns by their numbers for each row.
    std::vector<const ColumnRecord*> cells;
    std::vector<CellLook> looks;
    for (int c = options_.firstColumn; c <= options_.lastColumn; ++c) {
        if (const ColumnRecord* column = columns.ColumnAt(c)) {
            cells.push_back(column);
            looks.push_back(MakeCellLook(*column));
        }
    }
    std::vector<int> numbers;
    for (const ColumnRecord* column : cells)
        numbers.push_back(column->Number);
    RowCellReader reader(numbers);
    CStringW value;

    // The progress range is lastRow - firstRow, one less than the row count; an empty range gives
    // 0.
    ProgressScope progress(std::max(0, lastRow - firstRow), kPreparingDataText);
    const CStringW sectionHeader(u"SECTION_HEADER");
    bool sectionRowSeen = false;
    bool inSection = false;
    const int first = firstRow;
    const int last = lastRow;
    size_t sizeAtFirstRow = out.size();
    for (int index = firstRow; index <= lastRow; ++index) {
        // In the dry run the text is dropped at every row, since only ids and contents entries
        // matter; when writing, a full chunk goes to the file first.
        if (planning_)
            out.clear();
        else
            FlushChunk(out);
        // Taken after the first row's flush, so the estimate below measures only row text.
        if (index == first) sizeAtFirstRow = out.size();
        StepProgress();
        const RowRecord* row = table->GetRows().RowAt(index);
        // A missing row is counted for progress but writes nothing.
        if (!row) continue;
        // With page breaks kept, a row with a page break starts a new section, as does each
        // SECTION_HEADER row (cell 3) after the first: with it in rows 1 and 5, rows up to 4 form
        // one section and a second starts at row 5. The number rises even when no section is open.
        if (options_.keepPageBreaks) {
            const bool sectionRow = row->CellEquals(3, sectionHeader);
            if ((sectionRow && sectionRowSeen) || row->GetPageBreak()) {
                if (inSection) closeSection();
                inSection = false;
                ++section;
            }
            sectionRowSeen = sectionRowSeen || sectionRow;
        }
        // A section opens with its first row present, so a break with nothing after it leaves no
        // empty table.
        if (!inSection) openSection(false);
        inSection = true;
        // Without columns, or in the dry run, the section is opened and counted but no row is
        // written.
        if (!open || planning_) continue;
        // At the 65th row the first 64 rows' text estimates the room for the rest: last - index +
        // 1 rows, this one included.
        if (index == first + kSampleRows) ReserveForRest(out, sizeAtFirstRow, kSampleRows, last - index + 1);
        ReserveFor(out, table);
        Append(out, u"<tr class=\""sv);
        Append(out, HtmlStyleClasses(row->GetStyle()));
        Append(out, u"\">"sv);
        reader.Read(*row);
        for (size_t c = 0; c < cells.size(); ++c) {
            reader.GetText(c, value);
            WriteCell(*cells[c], looks[c], value, out);
        }
        Append(out, u"</tr>\r\n"sv);
    }
    // When no section was opened, for an empty range or only missing rows, the table still gets
    // its division; with columns and headings wanted, a table holding just the heading row is
    // written in the body.
    if (inSection) {
        closeSection();
    } else if (written == 0) {
        // No rows: the headings stand in the body, which needs a row; without
        // headings there is no table.
        OpenTable(out, table, anchor);
        if (hasColumns && options_.columnHeadings) {
            WriteTableStart(out, columns, true);
            Append(out, u"</tbody>\r\n</table>\r\n");
        }
        CloseTable(out);
    }
    // Always true: this writer has no table it cannot write.
    return true;
}

// Adds a contents heading with no anchor; like the table entries, only until the contents are
// planned.
void ConvertTabellaToHtml::AddContentsHeading(const CStringW& text) {
    if (!tocPlanned_) toc_.push_back({text, CStringW()});
}

void ConvertTabellaToHtml::PrepareTables(const std::vector<ODTabDati*>& tables,
                                         const std::vector<ExportPart>& parts) {
    // Only the table of contents in the header needs the tables first.
    if (!options_.tableOfContents || tocPlanned_) return;
    // A dry run over the tables gives out the ids as the writing will,
    // sections included, and makes the contents with them; the writing then
    // starts again from the same state and gives the same ids.
    const ConvertTo_Parametri options = options_;
    const std::set<std::u16string> ids = ids_;
    planning_ = true;
    ExportText scratch;
    for (ODTabDati* table : tables) {
        scratch.clear();
        WriteTable(scratch, table);
    }
    for (const ExportPart& part : parts) {
        scratch.clear();
        // The parts run dry too, with planning_ set, and their results are ignored.
        part(*this, scratch);
    }
    planning_ = false;
    // Undoes the row and column ranges and the captionWritten flag that the dry WriteTable calls
    // changed.
    options_ = options;
    ids_ = ids;
    // toc_ is kept, being what the dry run built; the flag stops a second planning and any further
    // entries.
    tocPlanned_ = true;
}

void ConvertTabellaToHtml::WriteTableStart(ExportText& out, ColonnaList& columns, bool headingsInBody) {
    // The summary joins the three headers with single blanks, skipping empty ones.
    CStringW summary = options_.header1;
    for (const CStringW* header : {&options_.header2, &options_.header3}) {
        if (!header->HasText()) continue;
        if (summary.HasText()) summary += u' ';
        summary += *header;
    }
    Append(out, u"<table summary=\"");
    AppendEscapedHtml(out, summary);
    Append(out, u"\" class=\"STable\"");
    if (options_.tableBorder) Append(out, u" border=\"1\"");
    Append(out, u">\r\n");
    WriteColumnGroup(out, columns);
    // Headings in the body are written whatever columnHeadings says; WriteTable asks for them only
    // after checking it.
    if (headingsInBody) {
        Append(out, u"<tbody>\r\n");
        WriteColumnHeadings(out, columns, true);
        return;
    }
    if (options_.columnHeadings) WriteColumnHeadings(out, columns, false);
    Append(out, u"<tbody>\r\n");
}

CStringW ConvertTabellaToHtml::SelectionToHtml(ODTabDati* table, int firstRow, int firstColumn, int lastRow,
                                               int lastColumn) {
    // A bare page for the given range: one table with no border, no headings and no contents,
    // built in memory.
    ConvertTo_Parametri options(1);
    options.selectionOnly = true;
    options.firstRow = firstRow;
    options.firstColumn = firstColumn;
    options.lastRow = lastRow;
    options.lastColumn = lastColumn;
    options.tableBorder = false;
    options.columnHeadings = false;
    options.tableOfContents = false;
    ConvertTabellaToHtml writer(options);
    ExportText page;
    // Without a table no document is passed and WriteTable writes nothing for the null table,
    // leaving only header and footer.
    writer.ConvertToText(page, table ? table->GetDocument() : nullptr, {table});
    CStringW result;
    result.SetText(page.data(), unsigned(page.size()));
    return result;
}
