#pragma once
// The Excel 2003 XML workbook: one worksheet per table, with a header area
// above and left of the data that relates every cell to its table, column and
// row, and optional workbook names for the header cells, the data cells and
// each table. The names go into the header: PrepareTables collects them (and
// fixes the worksheet names) before the header and the tables are written.

#include "export/ConvToXml.h"

#include <map>
#include <set>

class ConvToExcel : public ConvToXml {
public:
    // At most this many names are written; the rest are counted only.
    static constexpr int kMaxNames = 64000;
    // Worksheet names are at most this long.
    static constexpr unsigned kMaxSheetName = 31;

    explicit ConvToExcel(const ConvertTo_Parametri& options);
    ~ConvToExcel() override;

    bool WriteTableColumns(ExportText& out, ODTabDati* table) override;
    bool WriteHeader(ExportText& out, OrvCartella* document) override;
    bool WriteFooter(ExportText& out) override;
    bool WriteTable(ExportText& out, ODTabDati* table) override;
    // The parts' worksheets are named as they are written: their tables are
    // repeated ones, whose names the header does not refer to.
    void PrepareTables(const std::vector<ODTabDati*>& tables, const std::vector<ExportPart>& parts) override;
    CStringW MakeName(const CStringW& text) const override;

    // Every name offered so far, kept or not.
    long long GetNameCount() const { return nameCount_; }
    // "Number", "DateTime", "Boolean" or "String" for a column type.
    static const char16_t* GetCellType(int type);

protected:
    void WriteDocumentProperties(ExportText& out);
    void WriteStyles(ExportText& out);
    void WriteFontStyle(ExportText& out, int style);
    void WriteNames(ExportText& out);
    void CollectNames(ODTabDati* table, const std::vector<ExportColumn>& columns);
    void AddCellName(int row, int column, const CStringW& name);
    void AddRangeName(int row1, int column1, int row2, int column2, const CStringW& name);
    CStringW BuildColumnName(const ColumnRecord& column, bool useXmlName) const;
    bool WriteColumns(ExportText& out, const std::vector<ExportColumn>& columns);
    void WriteHeaderRows(ExportText& out, const ODTabDati* table, const std::vector<ExportColumn>& columns);
    void WriteDataRows(ExportText& out, const ODTabDati* table, const std::vector<ExportColumn>& columns);
    static void WriteCell(ExportText& out, int index, const CStringW& value, std::u16string_view type,
                          std::u16string_view styleId);
    static void WriteWorksheetOptions(ExportText& out);
    // The worksheet name of the table: its unit name cut to the format's
    // limit and made unique in the workbook.
    CStringW MakeSheetName(const ODTabDati* table);

private:
    struct NamedRange {
        std::u16string name;
        std::u16string reference;
    };
    void AddCellNameText(int row, int column, std::u16string_view name);
    std::vector<NamedRange> names_;
    // The worksheet names of the tables whose names are collected.
    std::map<const ODTabDati*, CStringW> sheetNameOf_;
    long long nameCount_ = 0;
    std::set<std::u16string> sheetNames_;
    CStringW sheetName_;
};
