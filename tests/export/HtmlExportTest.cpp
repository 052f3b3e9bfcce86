// The XHTML page: every page the options can make validates against the
// XHTML 1.0 Strict DTD (through the XML catalog, never the network), and the
// writer's classes, captions and copies are as documented.
#include "ExportFixture.h"

#include "document/OrvAction.h"
#include "export/ArchiviaToNormale.h"
#include "export/ConvertTabellaToHtml.h"
#include "services/CmdExecute_param.h"

using namespace exporttest;

namespace {

class HtmlExportTest : public ExportFixture {
protected:
    // Parses "cmd=export cmd_p2=html" followed by the arguments into a request, binds the document
    // and runs it through the document's action, returning that result.
    bool ExportFile(const std::string& arguments) {
        CmdExecute_param request;
        request.ReadCommandString(Utf8ToText("cmd=export cmd_p2=html " + arguments));
        request.document = document;
        return document->GetAction()->ExportFileWithParams(request);
    }

    // The page of the writer over the tables, as text and as file name.html.
    std::string Page(const ConvertTo_Parametri& options, std::vector<ODTabDati*> tables,
                     const std::string& name) {
        // The writer turns the tables into text, which is converted to UTF-8, saved as name.html
        // for ExpectValid and returned.
        ConvertTabellaToHtml writer(options);
        ExportText page;
        writer.ConvertToText(page, document, tables);
        CStringW whole;
        whole.SetText(page.data(), unsigned(page.size()));
        const std::string bytes = TextToUtf8(whole);
        WriteAll(File(name + ".html"), bytes);
        return bytes;
    }

    // Any xmllint output, warnings included, fails the check; only the first 3000 characters are
    // shown.
    void ExpectValid(const std::string& name) {
        const ToolResult lint = Xmllint(File(name + ".html"), true);
        EXPECT_EQ(lint.exitCode, 0) << name << ":\n" << lint.output.substr(0, 3000);
        EXPECT_EQ(lint.output, "") << name;
    }

    static bool Has(const std::string& page, const std::string& text) {
        return page.find(text) != std::string::npos;
    }
};

// Covers whole-file exports under five option sets and writer pages over awkward names, a table
// without rows, a table without columns and the grid's copy. Every page must validate with no
// messages.
TEST_F(HtmlExportTest, EveryKindOfPageValidatesAsXhtmlStrict) {
    ASSERT_XMLLINT();
    // Tables with an empty, a digit-first and a repeated XML name, and one
    // without rows.
    OrvCartella* names = Build("document names.qv2\n"
                               "table E Empty\ncolumn A string A\ncolumn B string B\nrow 1 | 2\n"
                               "table D Digit\ncolumn A string A\nrow 3\n"
                               "table R Repeated\ncolumn A string A\nrow 4\n"
                               "table R2 Repeated again\ncolumn A string A\nrow 5\n"
                               "table F Footer\ncolumn A string A\nrow 6\n"
                               "table N No rows\ncolumn A string A\ncolumn B amount:2 B\n");
    ASSERT_NE(names, nullptr);
    std::vector<ODTabDati*> tables;
    for (const char* xml : {"E", "D", "R", "R2", "F", "N"})
        tables.push_back(Table(*names, xml));
    tables.push_back(Items());
    tables.push_back(Table(*names, "N"));
    for (ODTabDati* table : tables)
        ASSERT_NE(table, nullptr);
    // An empty XML name, a digit-first one, and a repeat of R's name.
    tables[0]->SetXmlName(CStringW());
    tables[1]->SetXmlName(CStringW(u"1st"));
    tables[3]->SetXmlName(CStringW(u"R"));
    // A name another table's section would take, and a unit property with
    // characters no id can hold.
    tables[4]->SetXmlName(CStringW(u"Items_3"));
    tables[1]->SetProperty(6, CStringW(u"a b&c"));
    // A table whose first row is a page break: its first section is empty.
    Items()->GetRows().RowAt(0)->SetPageBreak(true);

    // The sheet's text contains a closing style tag, an ampersand and a CDATA end, which embedding
    // must not let through raw.
    WriteAll(File("hostile style.css"), "p { content: \"</style> & ]]> <b>\"; }\n");
    // The full path holds a space, so it is passed in quotes below.
    const std::string css = TextToUtf8(Path("hostile style.css"));
    const struct {
        const char* name;
        std::string arguments;
    } kWholeFiles[] = {
        {"default", ""},
        {"sections", "export_op_html=G"},
        {"embedded", "export_op_html=AbC export_ss=\"" + css + "\""},
        {"linked", "export_op_html=Ab export_ss=\"" + css + "\""},
        {"plain", "export_op_html=aEf"},
    };
    // Each page is written through the command path, under the name given, with the option letters
    // as written.
    for (const auto& c : kWholeFiles) {
        ASSERT_TRUE(ExportFile(std::string("cmd_p1=") + c.name + ".html " + c.arguments)) << c.name;
        ExpectValid(c.name);
    }
    // The title's ampersand comes out escaped.
    EXPECT_TRUE(Has(ReadAll(File("default.html")), "<title>Profit &amp; Loss</title>"));
    // Either escaped form of the closing tag is accepted inside the embedded sheet.
    EXPECT_TRUE(Has(ReadAll(File("embedded.html")), "&lt;\\/style&gt;") ||
                Has(ReadAll(File("embedded.html")), "<\\/style>"));
    // The linked sheet is referenced by its absolute path, with the space percent-encoded as
    // MakeFileUrl does.
    EXPECT_TRUE(Has(ReadAll(File("linked.html")), "href=\"/tmp/orv-export-"));
    EXPECT_TRUE(Has(ReadAll(File("linked.html")), "/hostile%20style.css\"/>"));
    // The sheet exists, so no 3059 message is reported; the missing-sheet test expects one.
    EXPECT_EQ(CountMessages(3059), 0);

    ConvertTo_Parametri options(1);
    options.header1 = CStringW(u"Profit & Loss");
    options.keepPageBreaks = true;
    // keepPageBreaks splits Items into sections at its page breaks.
    const std::string page = Page(options, tables, "names");
    ExpectValid("names");
    EXPECT_TRUE(Has(page, "<div id=\"Table"));
    // The digit-first table's id joins its fixed-up name with the property, the space and
    // ampersand turned to underscores.
    EXPECT_TRUE(Has(page, "<div id=\"_1St_a_b_c\">"));
    // The second table named R gets R_2, and the table-of-contents link uses the same id.
    EXPECT_TRUE(Has(page, "<div id=\"R_2\">"));
    EXPECT_TRUE(Has(page, "<a href=\"#R_2\">Repeated again</a>"));
    // Items: sections 2-4 (the first is empty); the third's id is taken.
    EXPECT_TRUE(Has(page, "<div id=\"Items_3\">"));
    EXPECT_TRUE(Has(page, "<a href=\"#Items_3\">Footer</a>"));
    EXPECT_TRUE(Has(page, "<div id=\"Items\">"));
    EXPECT_FALSE(Has(page, "<div id=\"Items_2\">"));
    // Items_3 already belongs to the Footer table, so the section that would take it gets _2
    // appended: Items_3_2.
    EXPECT_TRUE(Has(page, "<div id=\"Items_3_2\">"));
    EXPECT_TRUE(Has(page, "<div id=\"Items_4\">"));
    EXPECT_TRUE(Has(page, "<hr/>"));
    // The table of contents is never written as an empty list.
    EXPECT_FALSE(Has(page, "<ul></ul>"));

    options.columnHeadings = false;
    // tables[5] is the table without rows; with headings off it gets no table element.
    const std::string noHeadings = Page(options, {tables[5]}, "noheadings");
    ExpectValid("noheadings");
    EXPECT_FALSE(Has(noHeadings, "<table"));

    // A table without columns: its division, no table element.
    OrvCartella* bare = Build("document bare.qv2\ntable Z Zero\n");
    ASSERT_NE(bare, nullptr);
    // Headings are back on, so only the missing columns keep the table element out.
    options.columnHeadings = true;
    const std::string zero = Page(options, {Table(*bare, "Z")}, "zero");
    ExpectValid("zero");
    EXPECT_TRUE(Has(zero, "<div id=\"Z\">"));
    EXPECT_FALSE(Has(zero, "<table"));

    // The grid's copy asks the program's host for the page.
    CStringW copy;
    // The grid's copy must equal the writer's static SelectionToHtml over the same block, and it
    // must validate too.
    ASSERT_TRUE(list.SelectionToHtml(*Items(), 0, 1, 2, 3, copy));
    EXPECT_EQ(copy, ConvertTabellaToHtml::SelectionToHtml(Items(), 0, 1, 2, 3));
    WriteAll(File("copy.html"), TextToUtf8(copy));
    ExpectValid("copy");
}

// Edits view 1 so the page shows a sized column style and zero widths, then checks the classes on
// cells, columns and rows, the head and the top link. The grid copy leaves out the border, head,
// top link and page-break row.
TEST_F(HtmlExportTest, CellsRowsAndColumnsCarryTheirClasses) {
    ODTabDati* items = Items();
    ColonnaList view;
    items->GetViews().GetView(view, 1);
    int amount = 0, text = 0;
    ASSERT_TRUE(items->GetBaseColumns().FindColumnById(CStringW(u"Amount"), amount, true));
    ASSERT_TRUE(items->GetBaseColumns().FindColumnById(CStringW(u"Text"), text, true));
    // The Amount column's cells get the Style120 class.
    view.FindColumn(amount)->Style = MakeFontStyle(120, false, false);
    // The width of every column but one is 0: its share is empty.
    for (int i = 0; i < view.GetCount(); ++i)
        if (view.ColumnAt(i)->Number != text) view.ColumnAt(i)->Width = 0;
    // Stores the edited view back, so the writer reads it.
    ASSERT_TRUE(items->GetViews().SetView(view));

    ConvertTo_Parametri options(1);
    const std::string page = Page(options, {items}, "classes");
    // An empty cell is written as &nbsp;.
    EXPECT_TRUE(Has(page, "<td class=\"Time\">&nbsp;</td>"));
    // The negative amount gets SMinus; the double space comes from an empty part of the class
    // list.
    EXPECT_TRUE(Has(page, "<div class=\"Amount  Style120 STAmount SARight SMinus\">-12.50</div>"));
    EXPECT_TRUE(Has(page, "<div class=\"Date   STDate SARight\">"));
    // SMinus is given only for negative values, never to the date.
    EXPECT_FALSE(Has(page, "STDate SARight SMinus"));
    EXPECT_TRUE(Has(page, "<col class=\"Date SNoWrap\" width=\"%\"/>"));
    // The only column left with a width takes the whole 100%.
    EXPECT_TRUE(Has(page, "<col class=\"Text SNoWrap\" width=\"100%\"/>"));
    EXPECT_TRUE(Has(page, "<tr class=\" SDefault\">"));
    EXPECT_TRUE(Has(page, "<tr class=\" SDefault SBold\">"));
    EXPECT_TRUE(Has(page, "Profit &amp; &lt;Loss&gt;"));
    EXPECT_FALSE(Has(page, "secret")) << "hidden columns are left out";
    // No headings: no caption, an empty summary, an empty title.
    EXPECT_FALSE(Has(page, "<p class=\"STable_caption\">"));
    EXPECT_TRUE(Has(page, "<table summary=\"\" class=\"STable\" border=\"1\">"));
    EXPECT_TRUE(Has(page, "<title></title>"));
    EXPECT_TRUE(Has(page, "<div class=\"top\"><a href=\"#gototop\">^</a></div>"));
    EXPECT_TRUE(Has(page, "<thead>"));

    // Copies a block of Items: it keeps the bold row but not the page-break row.
    const std::string copy = TextToUtf8(ConvertTabellaToHtml::SelectionToHtml(items, 0, 0, 1, 4));
    EXPECT_FALSE(Has(copy, "border="));
    EXPECT_FALSE(Has(copy, "<thead>"));
    EXPECT_FALSE(Has(copy, "gototop\">^"));
    EXPECT_FALSE(Has(copy, "bold row") && Has(copy, "page break"));
    EXPECT_TRUE(Has(copy, "bold row"));
    EXPECT_FALSE(Has(copy, "page break"));
}

// The title is header1 and header2 joined with " - ", or header2 alone when header1 is empty. A
// set title replaces both, the result is escaped, and the caption appears in every case.
TEST_F(HtmlExportTest, TitleAndHeadingsFollowTheHeaderTexts) {
    const struct {
        const char16_t* header1;
        const char16_t* header2;
        const char16_t* title;
        const char* expected;
    } kCases[] = {
        {u"A & B", u"C", u"", "<title>A &amp; B - C</title>"},
        {u"", u"C", u"", "<title>C</title>"},
        {u"A", u"C", u"<T>", "<title>&lt;T&gt;</title>"},
    };
    for (const auto& c : kCases) {
        ConvertTo_Parametri options(1);
        options.header1 = CStringW(c.header1);
        options.header2 = CStringW(c.header2);
        options.title = CStringW(c.title);
        const std::string page = Page(options, {Items()}, "title");
        EXPECT_TRUE(Has(page, c.expected)) << c.expected;
        EXPECT_TRUE(Has(page, "<p class=\"STable_caption\">"));
    }
}

// A missing style sheet still lets the export succeed: exactly one 3059 message names its path,
// and the page validates.
TEST_F(HtmlExportTest, AMissingStyleSheetIsReportedAndThePageStillWritten) {
    ASSERT_XMLLINT();
    const std::string missing = TextToUtf8(Path("missing.css"));
    ASSERT_TRUE(ExportFile("cmd_p1=nocss.html export_op_html=AbC export_ss=" + missing));
    EXPECT_EQ(CountMessages(3059), 1);
    EXPECT_EQ(SubjectOf(3059), missing);
    ExpectValid("nocss");
}

} // namespace
