#pragma once
// The XHTML 1.0 Strict page: a head with an optional style sheet, a page
// header, an optional table of contents and one table per exported table,
// every element carrying class names so the page can be restyled. The grid's
// copy uses the same writer on a selection for the clipboard's HTML.
//
// Every text and attribute value is escaped, and ids are valid and unique on
// the page, so that the page validates against the Strict DTD whatever the
// tables hold.

#include "export/ConvertTabellaTo.h"

#include <set>

class ColonnaList;
class ColumnRecord;
class RowRecord;

class ConvertTabellaToHtml : public ConvertTabellaTo {
public:
    struct TocEntry {
        CStringW text;
        // Empty: the entry is a sub-heading of the contents.
        CStringW anchor;
    };

    explicit ConvertTabellaToHtml(const ConvertTo_Parametri& options);
    ~ConvertTabellaToHtml() override;

    bool WriteHeader(ExportText& out, OrvCartella* document) override;
    bool WriteFooter(ExportText& out) override;
    bool WriteTable(ExportText& out, ODTabDati* table) override;
    // With a table of contents, the anchors of the tables and of the parts'
    // tables are settled first, the parts run dry for that.
    void PrepareTables(const std::vector<ODTabDati*>& tables, const std::vector<ExportPart>& parts) override;
    // A sub-heading of the contents, without anchor, before the entries of
    // the tables written after it.
    void AddContentsHeading(const CStringW& text);

    std::vector<TocEntry>& TableOfContents() { return toc_; }

    // The page of a selection as the grid's copy puts it on the clipboard:
    // rows and column indexes of the current view's visible columns,
    // inclusive; no border, no headings, no contents.
    static CStringW SelectionToHtml(ODTabDati* table, int firstRow, int firstColumn, int lastRow,
                                    int lastColumn);

private:
    void WriteDocumentHead(ExportText& out, const OrvCartella* document);
    void InsertStyleSheet(ExportText& out);
    void UserStyleSheet(ExportText& out);
    void WritePageHeader(ExportText& out);
    void WriteTableOfContents(ExportText& out, const OrvCartella* document);
    void OpenTable(ExportText& out, const ODTabDati* table, const CStringW& id);
    void CloseTable(ExportText& out);
    // The table element, its columns and headings, and the body's start.
    void WriteTableStart(ExportText& out, ColonnaList& columns, bool headingsInBody);
    void WriteColumnGroup(ExportText& out, ColonnaList& columns);
    void WriteColumnHeadings(ExportText& out, const ColonnaList& columns, bool inBody);
    // What the cells of one column share: the empty cell, the opening of a
    // filled one up to its alignment class, and how values are shown.
    struct CellLook {
        ExportText empty;
        ExportText open;
        CStringW format;
        bool numeric = false;
        bool noWrap = false;
    };
    static CellLook MakeCellLook(const ColumnRecord& column);
    // value holds the cell's stored text; it is formatted in place.
    void WriteCell(const ColumnRecord& column, const CellLook& look, CStringW& value, ExportText& out);
    void WriteHeadingLines(ExportText& out);
    // The table's anchor: XML name, "_" + property 6, "_" + property 1.
    static CStringW BuildAnchorName(const ODTabDati* table);
    // A valid id not used on the page yet.
    CStringW MakeUniqueId(const CStringW& wanted, const ODTabDati* table);

    std::vector<TocEntry> toc_;
    std::set<std::u16string> ids_;
    // The dry run of PrepareTables: ids are given, nothing is written.
    bool planning_ = false;
    // The contents were made by PrepareTables; writing adds no entry.
    bool tocPlanned_ = false;
};

// The classes of a font style: "Style80 SDefault", "Style100 SDefault",
// "Style120", "Style140" or " SDefault", then " SBold" and " SItalic".
CStringW HtmlStyleClasses(int style);
// "<a href="target#anchor">text</a>", or the text alone without a target.
CStringW MakeHtmlLink(const CStringW& text, const CStringW& anchor, const CStringW& target);
