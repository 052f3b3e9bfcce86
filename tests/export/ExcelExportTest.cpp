// The Excel 2003 XML workbook: one table by command with cell names, the
// workbook's names and sheet names, and the writer on large tables.
#include "ExportFixture.h"

#include "app/CCmdExecute.h"
#include "core/SafeFileWriter.h"
#include "export/ConvToExcel.h"
#include "services/CmdExecute_param.h"

using namespace exporttest;

namespace {

// An element of the spreadsheet namespace in an XPath expression.
std::string E(const std::string& name) {
    // Matches any element by its local name only, so the expressions work whatever namespace the
    // workbook declares. For example, E("Row") gives *[local-name()='Row'], and xmllint needs no
    // prefix registered for it.
    return "*[local-name()='" + name + "']";
}

// Selects a row by its written Index attribute inside the worksheet with that Name, not by its
// position. For example, SheetRow("Items", 12) is the first data row even when earlier rows are
// missing.
std::string SheetRow(const std::string& sheet, int index) {
    return "//" + E("Worksheet") + "[@*[local-name()='Name']='" + sheet + "']/" + E("Table") + "/" +
           E("Row") + "[@*[local-name()='Index']='" + std::to_string(index) + "']";
}

// Matches a cell by its Index attribute rather than by its position. Empty cells are left out of
// the file, so the third Cell element can carry Index 6.
std::string Cell(int index) {
    return E("Cell") + "[@*[local-name()='Index']='" + std::to_string(index) + "']";
}

// A cell's value (the cell itself also holds the line ends around its data).
std::string Value(int index) {
    // Adding the Data step makes the string value only the cell's data, not the line ends written
    // inside the cell.
    return Cell(index) + "/" + E("Data");
}

class ExcelExportTest : public ExportFixture {
protected:
    // Parses the command line into a request and runs it through the executor. The request is
    // returned so the test can read errorCode and errorText afterwards.
    CmdExecute_param Run(const std::string& command) {
        CmdExecute_param request;
        request.ReadCommandString(Utf8ToText(command));
        executor.Execute(request);
        return request;
    }

    CCmdExecute executor;
};

TEST_F(ExcelExportTest, OneTableByCommandDescribesTheTableAndNamesItsCells) {
    ASSERT_XMLLINT();
    // A row without state, key and base row.
    Items()->GetRows().RowAt(4)->SetRowKey(0);
    const CmdExecute_param request = Run("cmd=export cmd_file=" + TextToUtf8(Path("books.qv2")) +
                                         " cmd_table=Items cmd_p2=excel cmd_p1=items.excel.xml");
    ASSERT_EQ(request.errorCode, 0) << TextToUtf8(request.errorText);
    const fs::path file = File("items.excel.xml");
    // With false, xmllint only checks that the file is well formed; nothing is validated against a
    // DTD.
    const ToolResult lint = Xmllint(file, false);
    ASSERT_EQ(lint.exitCode, 0) << lint.output;

    // The fixture's Items table has 5 rows and 6 columns, and the hidden column is counted among
    // the 6.
    const int rows = 5;
    const int columns = 6;
    EXPECT_EQ(XPath(file, SheetRow("Items", 1) + "/" + Value(1)), "TableInfo");
    // Row 3 holds the last column index, 6 + 5 = 11: the data use columns 6 to 11. Row 4 holds the
    // last row index, 5 + 11 = 16: the data use rows 12 to 16.
    EXPECT_EQ(XPath(file, SheetRow("Items", 3) + "/" + Value(1)), std::to_string(columns + 5));
    EXPECT_EQ(XPath(file, SheetRow("Items", 4) + "/" + Value(1)), std::to_string(rows + 11));
    // Row 11 gives each column's type; column 6 is Date, the first column.
    EXPECT_EQ(XPath(file, SheetRow("Items", 11) + "/" + Value(6)), "DateTime");
    // The data start at row 12, column 6.
    const std::string first = "(//" + E("Worksheet") + "/" + E("Table") + "/" + E("Row") + ")[12]";
    // The 12th Row element carrying Index 12 shows that rows 1 to 11 are all written with no gap.
    EXPECT_EQ(XPath(file, first + "/@*[local-name()='Index']"), "12");
    // Cell 2 (row number), 4 (key), then the first column: no cell for the
    // empty state and base row.
    EXPECT_EQ(XPath(file, "(" + first + "/" + E("Cell") + ")[2]/@*[local-name()='Index']"), "4");
    EXPECT_EQ(XPath(file, "(" + first + "/" + E("Cell") + ")[3]/@*[local-name()='Index']"), "6");
    // Cell 2 holds the row number and cell 4 holds the key; both are 1 for the first row.
    EXPECT_EQ(XPath(file, SheetRow("Items", 12) + "/" + Value(2)), "1");
    EXPECT_EQ(XPath(file, SheetRow("Items", 12) + "/" + Value(4)), "1");
    // The date 20240315 becomes an ISO date-time at midnight, typed DateTime.
    EXPECT_EQ(XPath(file, SheetRow("Items", 12) + "/" + Value(6)), "2024-03-15T00:00:00.000");
    EXPECT_EQ(
        XPath(file, SheetRow("Items", 12) + "/" + Cell(6) + "/" + E("Data") + "/@*[local-name()='Type']"),
        "DateTime");
    // The time-only value 130530250 is written on the date 1899-12-31 as 13:05:30.250.
    EXPECT_EQ(XPath(file, SheetRow("Items", 12) + "/" + Value(7)), "1899-12-31T13:05:30.250");
    // The amount keeps its two decimals.
    EXPECT_EQ(XPath(file, SheetRow("Items", 12) + "/" + Value(8)), "-12.50");
    // Column 10 is Text, the fifth column counted from 6. XPath returns the unescaped string, so
    // this also proves the markup characters were escaped correctly.
    EXPECT_EQ(XPath(file, SheetRow("Items", 12) + "/" + Value(10)), "Profit & <Loss>");
    // The union of cells 3, 4 and 5 in sheet row 16 is empty: the row whose key was cleared gets
    // no state, key or base-row cell.
    EXPECT_EQ(XPath(file, "count(" + SheetRow("Items", 16) + "/" + Cell(3) + "|" + SheetRow("Items", 16) +
                              "/" + Cell(4) + "|" + SheetRow("Items", 16) + "/" + Cell(5) + ")"),
              "0");
    // A default-style row names no style; the bold row names its own.
    EXPECT_EQ(XPath(file, "count(" + SheetRow("Items", 12) + "/@*[local-name()='StyleID'])"), "0");
    // Sheet row 13 is Items row 1, which the fixture makes bold.
    EXPECT_EQ(XPath(file, SheetRow("Items", 13) + "/@*[local-name()='StyleID']"), "s0b");
    // With 5 rows and 6 columns the table name refers to R1C2:R17C12, because 5 + 12 = 17 and 6 +
    // 6 = 12.
    EXPECT_EQ(XPath(file, "//" + E("NamedRange") +
                              "[@*[local-name()='Name']='DB_Items']/@*[local-name()='RefersTo']"),
              "='Items'!R1C2:R" + std::to_string(rows + 12) + "C" + std::to_string(columns + 6));
    // Cell names of the header area and of the data cells.
    EXPECT_EQ(XPath(file, "count(//" + E("NamedRange") + ")"),
              std::to_string(1 + columns * 9 + rows * columns));
    EXPECT_EQ(XPath(file, "count(//" + E("Style") + ")"), "25");
    // rfind with start 0 works as a starts-with test: the declaration must come first and end with
    // CR LF.
    EXPECT_EQ(ReadAll(file).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
}

TEST_F(ExcelExportTest, WorksheetNamesAreUniqueAndShortEnoughAndTheReferencesUseThem) {
    ASSERT_XMLLINT();
    // "items" and "Items" differ only in case. The two long names share more than their first 31
    // characters.
    OrvCartella* twins =
        Build("document twins.qv2\n"
              "table items items\ncolumn A string A\ncolumn B string B\nrow 1 | 2\n"
              "table Items Items\ncolumn A string A\ncolumn B string B\nrow 3 | 4\n"
              "table AVeryLongTableNameThatPassesTheLimit Long\ncolumn A string A\nrow 5\n"
              "table AVeryLongTableNameThatPassesTheLimitToo Long2\ncolumn A string A\nrow 6\n");
    ASSERT_NE(twins, nullptr);
    // Type 3 is the workbook kind, the one the driver test names .excel.xml.
    ConvertTo_Parametri options(3);
    options.cellNames = true;
    ConvToExcel writer(options);
    // Both "items" and "Items" have the identifier form "Items".
    std::vector<ODTabDati*> tables;
    // Takes the tables in document order and skips the parameter table, so the sheets come out in
    // the order checked below.
    for (OrvDataUnit* unit = twins->NextUnitInOrder(nullptr); unit; unit = twins->NextUnitInOrder(unit))
        if (unit->IsTable() && unit->GetUnitId() != OrvDataUnit::kParameterTableId)
            tables.push_back(static_cast<ODTabDati*>(unit));
    ExportText page;
    // The workbook is built in memory, then encoded as UTF-8 into a file so xmllint can read it.
    writer.ConvertToText(page, twins, tables);
    CStringW whole;
    whole.SetText(page.data(), unsigned(page.size()));
    const fs::path file = File("twins.excel.xml");
    WriteAll(file, TextToUtf8(whole));
    ASSERT_EQ(Xmllint(file, false).exitCode, 0);
    const std::string names = "//" + E("Worksheet") + "/@*[local-name()='Name']";
    EXPECT_EQ(XPath(file, "(" + names + ")[1]"), "Items");
    EXPECT_EQ(XPath(file, "(" + names + ")[2]"), "Items_2");
    // The sheet name is cut to 31 characters.
    EXPECT_EQ(XPath(file, "(" + names + ")[3]"), "AVeryLongTableNameThatPassesThe");
    // The suffix _2 takes the place of the last two kept characters, so the name stays at 31 (29 +
    // 2).
    EXPECT_EQ(XPath(file, "(" + names + ")[4]"), "AVeryLongTableNameThatPassesT_2");
    EXPECT_EQ(XPath(file, "count(//" + E("NamedRange") +
                              "[starts-with(@*[local-name()='RefersTo'], \"='Items_2'!\")])"),
              "0")
        << "the second table's names collide with the first's: the first wins";
    // The name keeps the full table name while its reference uses the shortened sheet name. One
    // row and one column give R13C7, from 1 + 12 and 1 + 6.
    EXPECT_EQ(XPath(file, "//" + E("NamedRange") +
                              "[@*[local-name()='Name']='DB_AVeryLongTableNameThatPassesTheLimitToo']/"
                              "@*[local-name()='RefersTo']"),
              "='AVeryLongTableNameThatPassesT_2'!R1C2:R13C7");
}

TEST_F(ExcelExportTest, EveryRowIsWrittenAndNamesStopAtTheLimitWithOneMessage) {
    std::string description = "document big.qv2\ntable Big Big\ncolumn N number key N\n";
    const int rows = 70000;
    // Reserves about 12 bytes per "row N" line so the 70000 appends do not keep reallocating.
    description.reserve(size_t(rows) * 12);
    for (int i = 1; i <= rows; ++i)
        description += "row " + std::to_string(i) + "\n";
    OrvCartella* big = Build(description);
    ASSERT_NE(big, nullptr);
    ConvertTo_Parametri options(3);
    options.cellNames = true;
    ConvToExcel writer(options);
    ExportText page;
    writer.ConvertToText(page, big, {Table(*big, "Big")});
    // The count goes on past the limit: 1 + 9 + 70000 for the single column, even though fewer
    // names are written.
    EXPECT_EQ(writer.GetNameCount(), 1 + 9 + rows);
    auto count = [&](std::u16string_view what) {
        size_t n = 0;
        // Searching again from one unit after each match counts every occurrence, overlapping ones
        // included.
        for (size_t at = page.find(what); at != ExportText::npos; at = page.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(u"<NamedRange "), size_t(ConvToExcel::kMaxNames));
    // The limit produces a single message with id 3180, not one per name it drops.
    EXPECT_EQ(CountMessages(3180), 1);
    // Rows 1-11 describe the table; every table row follows.
    EXPECT_EQ(count(u"<Row ss:Index=") - 11, size_t(rows));
    // Table row i is sheet row 11 + i, so the last row is 70011.
    EXPECT_NE(page.find(u"<Row ss:Index=\"70011\">"), ExportText::npos);
    EXPECT_NE(page.find(u"<Data ss:Type=\"Number\">70000</Data>"), ExportText::npos);
}

TEST_F(ExcelExportTest, NamesPastTheLimitAreCountedPerColumnForRowsWithAKey) {
    // Two columns and every third row without a key: past the limit only rows
    // that would get an identifier count, once per column.
    std::string description = "document count.qv2\ntable Big Big\ncolumn K string key K\ncolumn V number V\n";
    const int rows = 60000;
    int keyed = 0;
    for (int i = 1; i <= rows; ++i) {
        // Every multiple of 3 gets an empty key. The other keys repeat every 500 values, so
        // duplicate keys are present: 40000 of the 60000 rows are keyed.
        if (i % 3 == 0) {
            description += "row | " + std::to_string(i) + "\n";
        } else {
            description += "row k" + std::to_string(i % 500) + " | " + std::to_string(i) + "\n";
            ++keyed;
        }
    }
    OrvCartella* big = Build(description);
    ASSERT_NE(big, nullptr);
    ConvertTo_Parametri options(3);
    options.cellNames = true;
    options.tableNames = true;
    ConvToExcel writer(options);
    ExportText page;
    writer.ConvertToText(page, big, {Table(*big, "Big")});
    // Two columns give 1 + 2 × 9 header names, plus one per column for each keyed row: 1 + 18 +
    // 80000.
    EXPECT_EQ(writer.GetNameCount(), 1 + 2 * 9 + 2LL * keyed);
    EXPECT_EQ(CountMessages(3180), 1);
}

} // namespace

namespace {

// The identifiers the cell names are made from are given to the rows before
// the header is written and must be gone afterwards, also when the file
// fails and the tables are left unwritten.
TEST_F(ExcelExportTest, RowsKeepNoIdentifiersAfterTheWorkbookWrittenOrFailed) {
    OrvCartella* pair = Build("document pair.qv2\n"
                              "table First First\ncolumn A string key A\ncolumn B string B\nrow a | 1\nrow b | 2\n"
                              "table Second Second\ncolumn A string key A\ncolumn B string B\nrow c | 3\n");
    ASSERT_NE(pair, nullptr);
    const std::vector<ODTabDati*> tables = {Table(*pair, "First"), Table(*pair, "Second")};
    // In the false pass the file is never opened, so WriteToFile fails. The identifiers must still
    // be cleared.
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "written" : "failed");
        ConvertTo_Parametri options(3);
        options.cellNames = true;
        ConvToExcel writer(options);
        SafeFileWriter file(Path("pair.excel.xml"));
        if (opened) {
            ASSERT_TRUE(file.Open());
        }
        EXPECT_EQ(writer.WriteToFile(file, pair, tables), opened);
        if (opened) {
            ASSERT_TRUE(file.Commit());
            // The names were made from the identifiers.
            EXPECT_NE(ReadAll(File("pair.excel.xml")).find("ss:Name=\"First_A_A\""), std::string::npos);
        }
        // Every row of both tables is checked after each pass, whether it was written or failed.
        for (ODTabDati* table : tables) {
            for (int i = 0; i < table->GetRowCount(); ++i) {
                CStringW identifier;
                table->GetRows().RowAt(i)->GetCellText(ODTabDati::kIdentifierColumn, identifier);
                EXPECT_FALSE(identifier.HasText()) << TextToUtf8(identifier);
            }
        }
    }
}

} // namespace
