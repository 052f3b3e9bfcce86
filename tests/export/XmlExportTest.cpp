// The program's XML: whole files through the document logic, the writer's
// own cases on tables made for them, read back with xmllint.
#include "ExportFixture.h"

#include "document/OrvAction.h"
#include "export/ArchiviaToNormale.h"
#include "export/ConvToXml.h"
#include "services/CmdExecute_param.h"

using namespace exporttest;

namespace {

// Fixture with two ways into the XML writer: a whole-file export run through the document's
// command handling, which writes files into the fixture's folder, and a direct call on the writer
// that returns the text of the tables passed to it as UTF-8 for searching.
class XmlExportTest : public ExportFixture {
protected:
    // The whole file through the logic, as the command "export" runs it.
    bool ExportFile(const std::string& format, const std::string& extra = std::string()) {
        CmdExecute_param request;
        // The format goes into cmd_p2 and any extra parameters, such as export_include or the
        // target name in cmd_p1, are appended after a space, so the request is read as one command
        // line.
        request.ReadCommandString(Utf8ToText("cmd=export cmd_p2=" + format + " " + extra));
        // The request must carry the document before the action runs, because the action is
        // reached through that same document.
        request.document = document;
        return document->GetAction()->ExportFileWithParams(request);
    }

    std::string WriteText(const ConvertTo_Parametri& options, ODTabDati* table) {
        ConvToXml writer(options);
        ExportText page;
        // Only the table passed in the braced list is written, which lets the tests judge one
        // table's output at a time.
        writer.ConvertToText(page, document, {table});
        CStringW result;
        // The writer's buffer is turned into a CStringW and then into UTF-8, so the checks below
        // can use plain std::string searches.
        result.SetText(page.data(), unsigned(page.size()));
        return TextToUtf8(result);
    }
};

TEST_F(XmlExportTest, WholeFileHoldsTheSavedTablesTheFileInfoAndTheValuesInIsoForm) {
    ASSERT_XMLLINT();
    // With no extra parameters there is no cmd_p1, and the test expects the output under the name
    // books.xml in the fixture's folder.
    ASSERT_TRUE(ExportFile("xml"));
    const fs::path file = File("books.xml");
    const ToolResult lint = Xmllint(file, false);
    // Streaming xmllint's output means a failure shows why the file was rejected.
    ASSERT_EQ(lint.exitCode, 0) << lint.output;
    // Items, Periods and the file information; never the parameter table.
    EXPECT_EQ(XPathNumber(file, "count(/QV2/Table)"), "3");
    // A predicate on the IDNumber child picks out the table numbered 50, and a count of zero shows
    // it was not written.
    EXPECT_EQ(XPathNumber(file, "count(/QV2/Table[IDNumber='50'])"), "0");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='1']/Date"), "2024-03-15");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='1']/Time"), "13:05:30.250");
    // XPath returns the parsed text, so getting back the raw ampersand and angle brackets from a
    // file that passed xmllint shows they were escaped when written.
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='1']/Text"), "Profit & <Loss>");
    // Hidden columns stay in a whole-file export.
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='1']/Hidden"), "secret");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='2']/Style"), "s0b");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='3']/NewPage"), "1");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[@ID='4']/SectionHeader"), "1");
    // The Periods table carries its unit and period as attributes, and the period is repeated on
    // each value cell and on the matching field.
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Periods']/@Unit"), "U7");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Periods']/@Period"), "P1");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Periods']/PeriodBegin"), "2024-01-01");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Periods']/RowList/Row[1]/Value/@Period"), "P1");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Periods']/FieldList/Field[@ID='Value']/@Period"), "P1");
    // The file holds 20 styles; the row style s0b checked above is the second one, after Default.
    EXPECT_EQ(XPathNumber(file, "count(/QV2/Styles/Style)"), "20");
    EXPECT_EQ(XPath(file, "/QV2/Styles/Style[1]/@ID"), "Default");
    EXPECT_EQ(XPath(file, "/QV2/Styles/Style[1]/Size"), "10");
    EXPECT_EQ(XPath(file, "/QV2/Styles/Style[2]/@ID"), "s0b");
    EXPECT_EQ(XPath(file, "/QV2/Styles/Style[2]/Size"), "10");
    EXPECT_EQ(XPath(file, "/QV2/Styles/Style[2]/Bold"), "1");
    const std::string bytes = ReadAll(file);
    // rfind with position 0 is a starts-with test covering the prolog, the CRLF line ends, the QV2
    // root and DocumentProperties as its first child.
    EXPECT_EQ(
        bytes.rfind("<?xml version=\"1.0\"?>\r\n<QV2 version=\"1.0\">\r\n<DocumentProperties><Version>", 0),
        0u);
    // The search covers the whole file, so it would also fail on any character whose UTF-8 form
    // begins with the byte 0xEF, not only on a leading mark.
    EXPECT_EQ(bytes.find('\xEF'), std::string::npos) << "no byte-order mark";
}

TEST_F(XmlExportTest, WithoutTheFileInfoOnlyTheSavedTablesAreWritten) {
    ASSERT_XMLLINT();
    ASSERT_TRUE(ExportFile("xml", "export_include=b cmd_p1=nofi.xml"));
    // Two tables here against three in the default export, which shows export_include=b drops the
    // file information.
    EXPECT_EQ(XPathNumber(File("nofi.xml"), "count(/QV2/Table)"), "2");
}

TEST_F(XmlExportTest, SelectionRowIdsFollowTheTableAndSmallTablesWriteNoColumnLists) {
    std::string description =
        "document rows.qv2\ntable Many Many\ncolumn Doc string Doc\ncolumn N number N\n";
    // Many gets 45 rows, D1 to D45, while One gets a single row.
    for (int i = 1; i <= 45; ++i)
        description += "row D" + std::to_string(i) + " | " + std::to_string(i) + "\n";
    description += "table One One\ncolumn Only string Only\nrow x\n";
    OrvCartella* rows = Build(description);
    ASSERT_NE(rows, nullptr);
    ODTabDati* many = Table(*rows, "Many");
    ODTabDati* one = Table(*rows, "One");

    ConvertTo_Parametri options(2);
    options.includeViewList = true;
    options.selectionOnly = true;
    // The checks expect row IDs to follow the table's numbering and not the selection's: position
    // 39 appears as ID 40, and neither ID 39 nor ID 43 is written.
    options.firstRow = 39;
    options.lastRow = 41;
    const std::string selection = WriteText(options, many);
    // The CRLF straight after the tag also shows that Row carries no attribute other than ID.
    EXPECT_NE(selection.find("<Row ID=\"40\">\r\n"), std::string::npos);
    EXPECT_EQ(selection.find("<Row ID=\"39\">"), std::string::npos);
    EXPECT_EQ(selection.find("<Row ID=\"43\">"), std::string::npos);
    EXPECT_NE(selection.find("<FieldList>"), std::string::npos);
    EXPECT_NE(selection.find("<ViewList>"), std::string::npos);

    // includeViewList stays on, yet the one-row table writes neither list, and its cell appears as
    // an element named after the column.
    options.selectionOnly = false;
    const std::string single = WriteText(options, one);
    EXPECT_EQ(single.find("<FieldList>"), std::string::npos);
    EXPECT_EQ(single.find("<ViewList>"), std::string::npos);
    EXPECT_NE(single.find("<Only>x</Only>"), std::string::npos);

    // Repeated output suppresses the lists even for the 45-row table, and ID 45 shows that every
    // row is written once the selection is off.
    options.repeatedTable = true;
    const std::string repeated = WriteText(options, many);
    EXPECT_EQ(repeated.find("<FieldList>"), std::string::npos);
    EXPECT_EQ(repeated.find("<ViewList>"), std::string::npos);
    EXPECT_NE(repeated.find("<Row ID=\"45\">"), std::string::npos);
}

TEST_F(XmlExportTest, HostileNamesAndTextsStillMakeAWellFormedFile) {
    ASSERT_XMLLINT();
    ODTabDati* items = Items();
    // Column XML names no element can carry.
    const struct {
        const char16_t* from;
        const char* to;
    } kNames[] = {{u"Date", ""}, {u"Time", "1st"}, {u"Amount", "a b"}, {u"Bool", "x:y&z"}};
    ColonnaList view;
    items->GetViews().GetView(view, 1);
    for (const auto& name : kNames) {
        int number = 0;
        ASSERT_TRUE(items->GetBaseColumns().FindColumnById(CStringW(name.from), number, true));
        // The renamed IDs go into the copy of view 1 and reach the table only through the SetView
        // call below.
        view.FindColumn(number)->ID = Utf8ToText(name.to);
    }
    ASSERT_TRUE(items->GetViews().SetView(view));
    // Controls, lone surrogates, non-characters and a 1 MB cell.
    int text = 0;
    ASSERT_TRUE(items->GetBaseColumns().FindColumnById(CStringW(u"Text"), text, true));
    // Going by the expected text, the 0x01 control, the unpaired 0xD800 and 0xDC00, 0xFFFE and
    // 0xFFFF are all dropped, while the tab and the valid pair 0xD83D 0xDE00 survive; that pair
    // becomes the four UTF-8 bytes at the end. The trailing 0 ends the string.
    const char16_t bad[] = {u'a', 0x01, 0xD800, u'b', 0xDC00, 0xFFFE, 0xFFFF, u'\t', u'c', 0xD83D, 0xDE00, 0};
    items->GetRows().RowAt(0)->SetCellText(text, CStringW(bad));
    // 1 << 20 gives 1,048,576 units, each of which must be escaped; the string-length check at the
    // end expects them all back.
    items->GetRows().RowAt(1)->SetCellText(text, CStringW(std::u16string(1 << 20, u'<').c_str()));
    ASSERT_TRUE(ExportFile("xml", "cmd_p1=hostile.xml"));
    const fs::path file = File("hostile.xml");
    const ToolResult lint = Xmllint(file, false);
    ASSERT_EQ(lint.exitCode, 0) << lint.output.substr(0, 2000);
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[1]/Text"), "ab\tc\xF0\x9F\x98\x80");
    // A name starting with a digit gets a leading underscore, and the blank in a b and the colon
    // and ampersand in x:y&z each become an underscore. The field's Name element keeps the
    // column's own name.
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[1]/_1st"), "13:05:30.250");
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/FieldList/Field[@ID='_1st']/Name"), "Time");
    EXPECT_EQ(XPathNumber(file, "count(/QV2/Table[@ID='Items']/RowList/Row[1]/a_b)"), "1");
    EXPECT_EQ(XPathNumber(file, "count(/QV2/Table[@ID='Items']/RowList/Row[1]/x_y_z)"), "1");
    // The empty name: "F" and the column number, in the field list and the rows alike.
    const std::string fieldId = XPath(file, "/QV2/Table[@ID='Items']/FieldList/Field[Name='Date']/@ID");
    EXPECT_EQ(fieldId.rfind("F", 0), 0u) << fieldId;
    EXPECT_EQ(XPath(file, "/QV2/Table[@ID='Items']/RowList/Row[1]/" + fieldId), "2024-03-15");
    EXPECT_EQ(XPath(file, "string-length(/QV2/Table[@ID='Items']/RowList/Row[2]/Text) = 1048576"), "true");
}

// The rows' identifiers exist only while a table is written: a column that
// shows them gets them, and no row keeps one afterwards.
TEST_F(XmlExportTest, AColumnOfRowIdentifiersShowsThemWhileTheTableIsWritten) {
    ASSERT_XMLLINT();
    ODTabDati* items = Items();
    // The false pass runs first on purpose: the view change made in the true pass is kept in the
    // table.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "with the column" : "without the column");
        if (shown) {
            ColonnaList view;
            items->GetViews().GetView(view, 1);
            ColumnRecord identifier(CStringW(u"RowName"), ODTabDati::kIdentifierColumn,
                                    FieldTypeInfo(FieldTypeInfo::kString), 100);
            identifier.ID = CStringW(u"RowName");
            ASSERT_TRUE(view.InsertColumn(identifier, -1));
            ASSERT_TRUE(items->GetViews().SetView(view));
        }
        const fs::path file = File(shown ? "ids.xml" : "noids.xml");
        WriteAll(file, WriteText(ConvertTo_Parametri(2), items));
        ASSERT_EQ(Xmllint(file, false).exitCode, 0);
        EXPECT_EQ(XPath(file, "/QV2/Table/RowList/Row[1]/RowName"), shown ? "Items_Profit_Loss" : "");
        EXPECT_EQ(XPath(file, "count(/QV2/Table/FieldList/Field[@ID='RowName'])"), shown ? "1" : "0");
        // After writing, every row's identifier cell must be empty again, whether or not a column
        // showed it.
        for (int i = 0; i < items->GetRowCount(); ++i) {
            CStringW text;
            items->GetRows().RowAt(i)->GetCellText(ODTabDati::kIdentifierColumn, text);
            EXPECT_FALSE(text.HasText()) << TextToUtf8(text);
        }
    }
}

} // namespace
