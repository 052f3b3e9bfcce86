#pragma once
// The program's own XML (root "QV2"): a self-describing file from which
// another program can rebuild tables, columns, views and rows. Also the base
// of the Excel writer, which shares its attribute writer, its unit names and
// its choice of columns.

#include "document/ColumnRecord.h"
#include "export/ConvertTabellaTo.h"

class ColonnaList;
class OrvDataUnit;
class RowRecord;

class ConvToXml : public ConvertTabellaTo {
public:
    // One column as the writers use it: its record and the name its cells
    // are written under, made a valid XML name ("F" + number when empty).
    struct ExportColumn {
        ColumnRecord record;
        CStringW xmlName;
        CStringW period;
    };

    explicit ConvToXml(const ConvertTo_Parametri& options);
    ~ConvToXml() override;

    bool WriteTableColumns(ExportText& out, ODTabDati* table) override;
    bool WriteHeader(ExportText& out, OrvCartella* document) override;
    bool WriteFooter(ExportText& out) override;
    bool WriteTable(ExportText& out, ODTabDati* table) override;
    virtual CStringW MakeName(const CStringW& text) const;

    // Nothing for an empty name, or an empty value unless writeEmpty.
    static void AppendAttribute(ExportText& out, std::u16string_view name, const CStringW& value,
                                bool writeEmpty);
    // The unit's name (or XML name), "_" + period and "_" + unit where set,
    // through MakeName.
    CStringW BuildUnitName(const OrvDataUnit* unit, bool useXmlName) const;
    // The view's columns, or every column with the view's headers.
    void GetExportColumns(ColonnaList& out, const ODTabDati* table) const;
    std::vector<ExportColumn> GetExportColumnList(const ODTabDati* table) const;
    // One of the columns is the rows' identifier column, whose cells exist
    // only while the identifiers are given.
    static bool ShowsRowIdentifiers(const std::vector<ExportColumn>& columns);

protected:
    void WriteDocumentProperties(ExportText& out, const OrvCartella* document);
    void WriteStyles(ExportText& out);
    void WriteStyle(ExportText& out, int style);
    bool WriteFieldList(ExportText& out, const ColonnaList& columns, bool withType, bool withLayout);
    void WriteViewList(ExportText& out, const ODTabDati* table);
    void WriteRowList(ExportText& out, const ODTabDati* table);
    // The row range of the table: the selection, or every row.
    void SetRowRange(const ODTabDati* table);
};

// "String", "Number", "Amount", "Date", "Time", "Bool"; "Error" for any other type.
const char16_t* DataTypeName(int type);
