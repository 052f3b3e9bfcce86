// The export driver: options from defaults, stored records and requests;
// the command "export" on tables and files; targets that cannot be written.
#include "ExportFixture.h"

#include "app/CCmdExecute.h"
#include "export/ArchiviaToNormale.h"
#include "export/ArchiviaToSingolaTabella.h"
#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

#include <unistd.h>

using namespace exporttest;

namespace {

// Only the request's named values are kept, which is the form ReadCommandParameters takes.
NamedValues Request(const std::string& text) {
    CmdExecute_param request;
    request.ReadCommandString(Utf8ToText(text));
    return request.values;
}

class ExportDriverTest : public ExportFixture {
protected:
    // Each run exports the books.qv2 saved by the fixture, so only the format, table and target
    // change from case to case.
    CmdExecute_param Run(const std::string& arguments) {
        CmdExecute_param request;
        request.ReadCommandString(
            Utf8ToText("cmd=export cmd_file=" + TextToUtf8(Path("books.qv2")) + " " + arguments));
        request.startupRequest = true;
        executor.Execute(request);
        return request;
    }
    std::string Log() const { return TextToUtf8(executor.GetLastLogText()); }

    CCmdExecute executor;
};

// The XML letter decides visibleColumnsOnly when it is given and overrides the HTML letter D (case
// 2); D alone decides it otherwise (case 3). In the fourth case the Excel letter still sets
// cellNames on type-2 options, and lowercase b clears includeFileInfo.
TEST(ConvertToParametriTest, LettersSwitchOptionsAndTheXmlLetterDecidesTheColumns) {
    const struct {
        const char* request;
        bool visibleColumnsOnly;
        bool includeFileInfo;
        bool cellNames;
    } kCases[] = {
        {"export_op_xml=Aa", false, true, false},
        {"export_op_html=D export_op_xml=a", false, true, false},
        {"export_op_html=D", true, true, false},
        {"export_op_xml=A export_include=b export_op_excel=A", true, false, true},
    };
    for (const auto& c : kCases) {
        ConvertTo_Parametri options(2);
        options.ReadCommandParameters(Request(c.request));
        EXPECT_EQ(options.visibleColumnsOnly, c.visibleColumnsOnly) << c.request;
        EXPECT_EQ(options.includeFileInfo, c.includeFileInfo) << c.request;
        EXPECT_EQ(options.cellNames, c.cellNames) << c.request;
    }
    // Saved and loaded, every keyed option comes back.
    ConvertTo_Parametri saved(1);
    saved.outputFile = CStringW(u"a.html");
    saved.header3 = CStringW(u"third");
    saved.keepPageBreaks = true;
    saved.tableBorder = false;
    ContCampo bag;
    saved.Save(bag, 0);
    ConvertTo_Parametri loaded(3);
    loaded.Load(bag, 0);
    EXPECT_EQ(TextToUtf8(loaded.outputFile), "a.html");
    EXPECT_EQ(TextToUtf8(loaded.header3), "third");
    EXPECT_TRUE(loaded.keepPageBreaks);
    EXPECT_FALSE(loaded.tableBorder);
    EXPECT_TRUE(loaded.useStyleSheet);
    EXPECT_FALSE(loaded.cellNames);
}

TEST_F(ExportDriverTest, DefaultNamesFollowTheDocumentAndTheTable) {
    const struct {
        int type;
        bool oneTable;
        const char* name;
    } kCases[] = {{1, false, "books.html"},      {2, false, "books.xml"},
                  {3, false, "books.excel.xml"}, {1, true, "books.Items.html"},
                  {2, true, "books.Items.xml"},  {3, true, "books.Items.excel.xml"}};
    for (const auto& c : kCases) {
        std::unique_ptr<ArchiviaTo> exporter;
        if (c.oneTable)
            exporter = std::make_unique<ArchiviaToSingolaTabella>(Items(), c.type);
        else
            exporter = std::make_unique<ArchiviaToNormale>(document, c.type);
        exporter->SetDefaultOptions();
        EXPECT_EQ(TextToUtf8(exporter->GetOptions()->outputFile), c.name);
        // header1 comes from the document's own header line.
        EXPECT_EQ(TextToUtf8(exporter->GetOptions()->header1), "Profit & Loss");
    }
    // One table's workbook names its cells unless its stored options say otherwise.
    ArchiviaToSingolaTabella excel(Items(), 3);
    EXPECT_TRUE(excel.GetOptions()->cellNames);
    excel.GetOptions()->cellNames = false;
    ASSERT_TRUE(excel.SaveOptions());
    // A new exporter starts from its default, true, until LoadOptions reads the stored false.
    ArchiviaToSingolaTabella stored(Items(), 3);
    EXPECT_TRUE(stored.GetOptions()->cellNames);
    ASSERT_TRUE(stored.LoadOptions());
    EXPECT_FALSE(stored.GetOptions()->cellNames);
}

TEST_F(ExportDriverTest, StoredOptionsCountOnlyWhenTheRequestAsksAndTheRequestGoesOnTop) {
    ASSERT_XMLLINT();
    ArchiviaToNormale keeper(document, 2);
    keeper.SetDefaultOptions();
    keeper.GetOptions()->includeFileInfo = false;
    ASSERT_TRUE(keeper.SaveOptions());
    const struct {
        const char* arguments;
        const char* tables;
    } kCases[] = {
        {"cmd_p1=a.xml", "3"},
        {"cmd_p1=b.xml export_use_param=", "2"},
        {"cmd_p1=c.xml export_use_param=0 export_include=B", "3"},
    };
    for (const auto& c : kCases) {
        const CmdExecute_param request = Run(std::string("cmd_p2=xml ") + c.arguments);
        ASSERT_EQ(request.errorCode, 0) << c.arguments;
        // Takes the five characters after "cmd_p1=": "cmd_p1=a.xml" gives "a.xml".
        const std::string name = std::string(c.arguments).substr(7, 5);
        EXPECT_EQ(XPath(File(name), "count(/QV2/Table)"), c.tables) << c.arguments;
    }
}

TEST_F(ExportDriverTest, TheCommandExportsOneTableAndAnythingElseWritesNothing) {
    ASSERT_XMLLINT();
    const CmdExecute_param html = Run("cmd_table=Items cmd_p2=html cmd_p1=items.html");
    EXPECT_EQ(html.errorCode, 0);
    const std::string page = ReadAll(File("items.html"));
    EXPECT_EQ(Xmllint(File("items.html"), true).exitCode, 0);
    // The HTML output has no "gototop" link, so a one-table export writes no table of contents.
    EXPECT_EQ(page.find("gototop\">^"), std::string::npos) << "a one-table export has no contents";
    EXPECT_NE(page.find("Profit &amp; &lt;Loss&gt;"), std::string::npos);

    // A table without rows still gives a valid file with its headings.
    Items()->ReplaceAllRows(RigaList());
    for (const char* format : {"xml", "excel", "html"}) {
        const std::string name = std::string("empty.") + format;
        EXPECT_EQ(Run(std::string("cmd_table=Items cmd_p2=") + format + " cmd_p1=" + name).errorCode, 0)
            << format;
        // Only the HTML file is validated against its DTD; the other formats are checked for
        // well-formedness.
        EXPECT_EQ(Xmllint(File(name), std::string(format) == "html").exitCode, 0) << format;
    }
    EXPECT_NE(ReadAll(File("empty.html")).find("<th scope=\"col\" class=\"Text\">Text</th>"),
              std::string::npos);

    // The format word must be lowercase and not empty. Each of these cases is refused as not
    // handled, logs the "not available" text and leaves no x.html.
    for (const char* arguments : {"cmd_table=Items cmd_p2=HTML cmd_p1=x.html", "cmd_p2=Excel cmd_p1=x.html",
                                  "cmd_table=Items cmd_p2= cmd_p1=x.html"}) {
        const CmdExecute_param request = Run(arguments);
        EXPECT_EQ(request.errorCode, CCmdExecute::kErrNotHandled) << arguments;
        EXPECT_NE(Log().find("The command is not available in this version"), std::string::npos) << arguments;
        EXPECT_FALSE(fs::exists(File("x.html"))) << arguments;
    }
    EXPECT_EQ(Run("cmd_table=Nothing cmd_p2=html cmd_p1=x.html").errorCode, CCmdExecute::kErrTableNotFound);
}

TEST_F(ExportDriverTest, ATargetThatCannotBeWrittenIsReportedAndNothingIsReplaced) {
    fs::create_directory(File("folder.xml"));
    const std::string own = ReadAll(File("books.qv2"));
    WriteAll(File("books.qv2.bak"), "backup");
    std::vector<std::string> targets = {File("folder.xml").string(),    File("missing/out.xml").string(),
                                        "/proc/orv-export-test.xml",    File("books.qv2").string(),
                                        File("books.qv2.bak").string(), ""};
    // The locked folder is tried only when not running as root, because root ignores the missing
    // write permission.
    if (geteuid() != 0) {
        fs::create_directory(File("locked"));
        fs::permissions(File("locked"), fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
        targets.push_back(File("locked/out.xml").string());
    }
    for (const std::string& target : targets) {
        for (const char* table : {"", "cmd_table=Items "}) {
            // Each target is tried for a whole-document export and for a one-table export, with
            // the path quoted so the empty target still reaches the command.
            const CmdExecute_param request = Run(std::string(table) + "cmd_p2=xml cmd_p1=\"" + target + "\"");
            EXPECT_EQ(request.errorCode, CCmdExecute::kErrNotHandled) << target << table;
            const std::string log = Log();
            EXPECT_NE(log.find("Error: saving to disk not possible"), std::string::npos) << target << log;
            EXPECT_NE(log.find(target), std::string::npos) << target << log;
            // A target that cannot be written must report the saving error, never the message
            // about an unknown format.
            EXPECT_EQ(log.find("not available"), std::string::npos) << target << log;
        }
    }
    EXPECT_TRUE(fs::is_directory(File("folder.xml")));
    EXPECT_TRUE(fs::is_empty(File("folder.xml")));
    // Neither the document nor its backup may be replaced by a failed export.
    EXPECT_EQ(ReadAll(File("books.qv2")), own);
    EXPECT_EQ(ReadAll(File("books.qv2.bak")), "backup");
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(ExportDriverTest, AnExportReplacesAnOlderFileWhole) {
    WriteAll(File("again.xml"), std::string(100000, 'x'));
    ASSERT_EQ(Run("cmd_table=Items cmd_p2=xml cmd_p1=again.xml").errorCode, 0);
    const std::string bytes = ReadAll(File("again.xml"));
    EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
    // No run of 51 x's remains, so the old 100000 bytes were not kept past the end of the shorter
    // new file.
    EXPECT_EQ(bytes.find('x' + std::string(50, 'x')), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "</QV2>");
}

} // namespace
