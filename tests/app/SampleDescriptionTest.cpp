// The text description of the sample documents and the plain table kind they use.
#include "AppTestSupport.h"

#include "accounting/ContBase.h"
#include "app/CCmdExecute.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/FileKinds.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

#include <fstream>

namespace {

// AppTestBase supplies folder_, PathOf, WriteSamples and Run.
class SampleDescriptionTest : public AppTestBase {};

TEST_F(SampleDescriptionTest, MalformedDescriptionsAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no document described"},
        {"table A A\n", "line 1: \"table\" before the first document"},
        {"document a.qv2\ncolumn A string\n", "line 2: \"column\" before the first table"},
        {"document a.qv2\ntable A\n", "line 2: table needs an XML name and a name"},
        {"document sub/a.qv2\n", "line 1: document needs a file name"},
        {"document a.qv2\ntable A A\ncolumn A money\n", "line 3: column needs an XML name and a known type"},
        {"document a.qv2\ntable A A\ncolumn A date:2\n", "line 3: column needs an XML name and a known type"},
        {"document a.qv2\ntable A A\ncolumn A amount:22\n",
         "line 3: column needs an XML name and a known type"},
        {"document a.qv2\ntable A A\ncolumn A string\nrow 1 | 2\n", "line 4: more cells than columns"},
        {"document a.qv2\ntable A A\ncolumn A string\nrow 1\ncolumn B string\n",
         "line 5: columns must come before the rows"},
        {"# comment\ndocument a.qv2\nsheet A\n", "line 3: unknown statement \"sheet\""},
    };
    for (const auto& c : cases) {
        SampleDescription samples;
        EXPECT_FALSE(samples.Parse(c.text)) << c.text;
        EXPECT_EQ(samples.GetError(), c.error) << c.text;
    }
}

// Parse accepts 20240230 as a row; only Build finds that the date column cannot hold it, and then
// WriteAll writes no file at all, not even a.qv2.
TEST_F(SampleDescriptionTest, ACellItsColumnCannotHoldStopsTheDocument) {
    SampleDescription samples;
    ASSERT_TRUE(samples.Parse("document a.qv2\ntable A A\ncolumn Day date\nrow 20240230\n"));
    EXPECT_EQ(samples.Build(0), nullptr);
    EXPECT_EQ(samples.GetError(), "line 4: \"20240230\" does not fit column Day");
    EXPECT_FALSE(samples.WriteAll(folder_.string()));
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.qv2")));
}

// The first table gets id 100, and its columns get ids 1010 and 1020 in the order given, so Doc
// (the key) is 1010 and Amount is 1020.
TEST_F(SampleDescriptionTest, BuiltDocumentsHoldWhatTheDescriptionSays) {
    SampleDescription samples;
    ASSERT_TRUE(
        samples.Parse("document a.qv2\nheader Left\ntable Items Item list\ncolumn Doc string key Number\n"
                      "column Amount amount:2\nrow 7 | 1.5\nrow 8\nprotected\n"));
    std::unique_ptr<OrvCartella> document = samples.Build(0);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TextToUtf8(document->GetBaseData().Intestazione1), "Left");
    ODTabDati* table = document->GetTable(100);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TextToUtf8(table->GetXmlName()), "Items");
    EXPECT_EQ(TextToUtf8(table->GetName()), "Item list");
    EXPECT_TRUE(table->IsProtectedTable());
    EXPECT_EQ(table->GetKeyColumn(), 1010);
    EXPECT_EQ(table->GetRowCount(), 2);
    CStringW cell;
    // Amount has two decimals, so 1.5 reads back as 1.50; row 8 gives no Amount and leaves that
    // cell empty.
    table->GetCellText(0, 1020, cell);
    EXPECT_EQ(TextToUtf8(cell), "1.50");
    EXPECT_FALSE(table->GetCellText(1, 1020, cell) && cell.HasText());
    const ColumnRecord* doc = table->GetBaseColumns().FindColumn(1010);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextToUtf8(doc->GetXmlName()), "Doc");
    EXPECT_EQ(TextToUtf8(doc->GetHeader1()), "Number");
}

// An example needs a kind that File > New offers (none given, or 100.140, fails), letter codes
// separated by single semicolons, and a title without quotes.
TEST_F(SampleDescriptionTest, ExamplesAreOfAnOfferedKindWithCodesAndATitle) {
    const char* const kExample = "example needs codes (letters, ';' between them) and a title without quotes";
    const char* const kKind = "an example needs a file kind that File > New offers";
    const struct {
        const char* text;
        std::string error;
    } cases[] = {
        {"document a.qv2\nexample CH Books\n", std::string("line 2: ") + kKind},
        {"document a.qv2 100.140\nexample CH Unnamed kind\n", std::string("line 2: ") + kKind},
        {"document a.qv2 100.110\nexample CH\n", std::string("line 2: ") + kExample},
        {"document a.qv2 100.110\nexample C-H Company\n", std::string("line 2: ") + kExample},
        {"document a.qv2 100.110\nexample CH;;ENU Company\n", std::string("line 2: ") + kExample},
        {"document a.qv2 100.110\nexample CH Say \"hello\"\n", std::string("line 2: ") + kExample},
        {"country CH\n", "line 1: country needs a code (letters) and a name without quotes"},
        {"country C;H Switzerland\n", "line 1: country needs a code (letters) and a name without quotes"},
    };
    for (const auto& c : cases) {
        SampleDescription samples;
        EXPECT_FALSE(samples.Parse(c.text)) << c.text;
        EXPECT_EQ(samples.GetError(), c.error) << c.text;
    }
}

// WriteExamples writes only the documents that carry an example line, so plain.qv2 stays
// unwritten.
TEST_F(SampleDescriptionTest, ExamplesAreWrittenAloneAndTheirListOffersThem) {
    SampleDescription samples;
    ASSERT_TRUE(samples.Parse("country CH Switzerland\ndocument plain.qv2\ntable A A\ncolumn A string\n"
                              "document ex.qv2 100.110\nexample CH;ENU Company, with VAT\ncurrency CHF\n"))
        << samples.GetError();
    ASSERT_TRUE(samples.WriteExamples(folder_.string())) << samples.GetError();
    EXPECT_TRUE(std::filesystem::exists(PathOf("ex.qv2")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("plain.qv2")));

    std::vector<std::string> countries, examples;
    samples.AddTemplateListLines(countries, examples);
    EXPECT_EQ(countries, std::vector<std::string>{"COUNTRY,CH,Switzerland"});
    // Example line fields: group, kind, an empty field, the title (quoted because it holds a
    // comma), the file and the codes.
    EXPECT_EQ(examples, std::vector<std::string>{"100,110,,\"Company, with VAT\",ex.qv2,CH;ENU"});
    // The two lines are written the way LoadTemplateLists reads examples.cfg from the folder.
    std::ofstream(PathOf("examples.cfg")) << countries[0] << "\n" << examples[0] << "\n";

    ListaContCampo templates, chosen;
    ASSERT_TRUE(LoadTemplateLists(templates, Utf8ToText(folder_.string())));
    // For 100.110 and CH two rows are chosen; the first is the example, with its title in field 3
    // and its full path in field 1.
    SelectTemplates(100, 110, Utf8ToText("CH"), templates, chosen);
    ASSERT_EQ(chosen.GetCount(), 2);
    ContCampo row;
    chosen.GetAt(0, row);
    CStringW title, file;
    row.GetText(3, title);
    row.GetText(1, file);
    EXPECT_EQ(TextToUtf8(title), "Company, with VAT");
    EXPECT_EQ(TextToUtf8(file), PathOf("ex.qv2"));
}

TEST_F(SampleDescriptionTest, ExchangeAccountsNeedAForeignCurrencyChartHoldingThem) {
    const char* const kChart = "table Accounts\nfields Account | Description | BClass\n"
                               "row 6800 | Exchange rate profit | 4\nrow 6900 | Exchange rate loss | 3\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"document a.qv2 100.130\ncurrency CHF\nexchange 6800 6900\n" + std::string(kChart), ""},
        {"document a.qv2 100.130\nexchange 6800\n", "line 2: exchange needs the profit and the loss account"},
        {"document a.qv2\nexchange 6800 6900\n", "line 2: \"exchange\" needs a document of a file kind"},
        {"document a.qv2 100.110\nexchange 6800 6900\n" + std::string(kChart),
         "line 2: exchange needs a double-entry file kind with foreign currencies"},
        {"document a.qv2 100.130\ncurrency CHF\nexchange 6800 6950\n" + std::string(kChart),
         "line 3: the chart has no account 6950"},
    };
    for (const auto& c : cases) {
        SampleDescription samples;
        std::unique_ptr<OrvCartella> document;
        // Build runs only after Parse succeeds, so the error comes from whichever stage stopped,
        // and the document stays null when Parse fails.
        if (samples.Parse(c.text)) document = samples.Build(0);
        EXPECT_EQ(samples.GetError(), c.error) << c.text;
        if (!c.error.empty()) {
            EXPECT_EQ(document, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(document, nullptr) << c.text;
        auto* logic = dynamic_cast<ContBase*>(document->GetAction());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeProfitAccount), "6800");
        EXPECT_EQ(TextToUtf8(logic->GetProperties().exchangeLossAccount), "6900");
    }
}

// A document with no tables is still written, but opening it with file_open gives no document and
// kErrFileNotFound.
TEST_F(SampleDescriptionTest, APlainTableFileWithoutTablesIsRefusedWhenOpened) {
    WriteSamples("document none.qv2\n");
    CmdExecute_param& request = Run("cmd=file_open cmd_file=" + PathOf("none.qv2"));
    EXPECT_EQ(request.document, nullptr);
    EXPECT_EQ(request.errorCode, CCmdExecute::kErrFileNotFound);
}

} // namespace
