// The export's option sheet as the drivers run it (scripted): the pages and
// title per format and kind, Cancel, the question before replacing a file,
// where the choices are stored and that the next export starts from them.
#include "ExportSheetSupport.h"

#include "core/LangString.h"
#include "export/ArchiviaToNormale.h"
#include "export/ArchiviaToSingolaTabella.h"
#include "platform/DesktopFeedback.h"
#include "platform/Shell.h"
#include "services/ReportingDesktopFeedback.h"

#include <vector>

using namespace exporttest;

namespace {

// Scripts the option sheet and keeps what each run showed. `sheets` holds each sheet description,
// and `seen` holds copies of the options as they reached the sheet, before the scripted changes.
class ExportOptionSheetTest : public ExportSheetFixture {
protected:
    // The sheet answers `ok` after edit changed the working copy; each sheet is recorded.
    void ScriptSheet(bool ok, std::function<void(ConvertTo_Parametri&)> edit = {}) {
        prompts.ScriptExportOptions(
            [this, ok, edit](const PromptService::ExportSheet& sheet, ConvertTo_Parametri& options) {
                sheets.push_back(sheet);
                // The copy is taken before displayFile and edit change anything, so `seen` shows
                // what the sheet started from.
                seen.push_back(options);
                // Cleared on every run so a written file is not opened. edit runs afterwards and
                // can turn it on again, as the desktop opener test does.
                options.displayFile = false;
                if (edit) edit(options);
                return ok;
            });
    }
    // Reports whether the document's parameter rows hold a record under section VARIA and this
    // key. It loads the record into a throwaway options object of the type and returns
    // LoadFromParams's result.
    bool Stored(const char* key, int type) {
        ConvertTo_Parametri probe(type);
        return probe.LoadFromParams(document->GetParamRows(), CStringW(u"VARIA"), Utf8ToText(key),
                                    CStringW());
    }

    std::vector<PromptService::ExportSheet> sheets;
    std::vector<ConvertTo_Parametri> seen;
};

// For whole-file and one-table exports of each type, exactly one sheet is shown, with the expected
// title string and pages in order. The one-table sheets never include 4045.
TEST_F(ExportOptionSheetTest, EachKindGetsItsTitleAndPagesInOrder) {
    const struct {
        int type;
        bool oneTable;
        int title;
        std::vector<int> pages;
    } kCases[] = {
        {1, false, 3215, {4040, 4045, 4041}}, {2, false, 3216, {4042, 4045}}, {3, false, 3214, {4043, 4045}},
        {1, true, 3212, {4040, 4041}},        {2, true, 3213, {4042}},        {3, true, 3211, {4043}},
    };
    // Every sheet is cancelled, so Execute returns false; only the recorded sheet description
    // matters.
    ScriptSheet(false);
    for (const auto& c : kCases) {
        // `sheets` is cleared per case while the script stays installed, so each case sees only
        // its own sheet.
        sheets.clear();
        std::unique_ptr<ArchiviaTo> exporter;
        if (c.oneTable)
            exporter = std::make_unique<ArchiviaToSingolaTabella>(Items(), c.type);
        else
            exporter = std::make_unique<ArchiviaToNormale>(document, c.type);
        // Each exporter loads its stored options before Execute, as every test here does.
        exporter->LoadOptions();
        EXPECT_FALSE(exporter->Execute(true));
        ASSERT_EQ(sheets.size(), 1u) << c.type << c.oneTable;
        EXPECT_TRUE(sheets[0].title == LoadLangString(c.title)) << c.title;
        EXPECT_EQ(sheets[0].pages, c.pages) << c.type << c.oneTable;
        EXPECT_EQ(sheets[0].document, document);
        // These exporters never hide the selection box.
        EXPECT_FALSE(sheets[0].hideSelection);
    }
}

// On Cancel, the change made on the sheet's working copy does not reach the exporter's options.
// Nothing is stored under the key, the document stays unmodified and no file is written.
TEST_F(ExportOptionSheetTest, CancelAndNoWindowStoreAndWriteNothing) {
    ScriptSheet(false, [](ConvertTo_Parametri& options) { options.header3 = CStringW(u"changed"); });
    ArchiviaToNormale exporter(document, 1);
    exporter.LoadOptions();
    EXPECT_FALSE(exporter.Execute(true));
    EXPECT_FALSE(exporter.GetOptions()->header3.HasText());
    EXPECT_FALSE(Stored("Archiviahtml", 1));
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(fs::exists(File("books.html")));

    ScriptSheet(true);
    // With no active window and none in the list, Execute fails without showing the sheet: the one
    // counted sheet is the cancelled first run.
    document->SetActiveWindow(nullptr);
    windows.shown = nullptr;
    EXPECT_FALSE(exporter.Execute(true));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kExportOptions), 1);
    EXPECT_FALSE(fs::exists(File("books.html")));
}

// Writing over an existing file asks a yes/no question. No leaves the old content, stores nothing
// and leaves the document unmodified. Yes writes well-formed XML, stores the options and marks the
// document modified.
TEST_F(ExportOptionSheetTest, ReplacingAFileIsAskedAndOnlyYesStoresAndWrites) {
    ASSERT_XMLLINT();
    WriteAll(File("books.xml"), "old");
    // includeViewList is turned on in the sheet so the written file can be checked for a ViewList
    // element.
    ScriptSheet(true, [](ConvertTo_Parametri& options) { options.includeViewList = true; });
    prompts.ScriptAnswer(PromptService::kNo);
    ArchiviaToNormale refused(document, 2);
    refused.LoadOptions();
    EXPECT_FALSE(refused.Execute(true));
    EXPECT_EQ(ReadAll(File("books.xml")), "old");
    EXPECT_FALSE(Stored("Archiviaxml", 2));
    EXPECT_FALSE(document->IsModified());
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 1);
    const PromptService::Question& question = prompts.Asked().back();
    // The question text is the full path, then "\n\r  ", then language string 3063.
    EXPECT_TRUE(question.text == Path("books.xml") + CStringW(u"\n\r  ") + LoadLangString(3063));
    EXPECT_EQ(TextToUtf8(question.detail), "Orvane");

    prompts.ScriptAnswer(PromptService::kYes);
    ArchiviaToNormale accepted(document, 2);
    accepted.LoadOptions();
    EXPECT_TRUE(accepted.Execute(true));
    EXPECT_EQ(Xmllint(File("books.xml"), false).exitCode, 0);
    EXPECT_EQ(XPath(File("books.xml"), "count(//ViewList) > 0"), "true");
    EXPECT_TRUE(Stored("Archiviaxml", 2));
    EXPECT_TRUE(document->IsModified());
}

// A one-table export stores under a key built from the table and format, not under the whole-file
// key. The next one-table export starts from that record, and the whole-file export starts from
// its own record.
TEST_F(ExportOptionSheetTest, OkStoresPerFileOrTableAndTheNextExportStartsThere) {
    ScriptSheet(true, [](ConvertTo_Parametri& options) {
        options.header3 = CStringW(u"kept");
        // Applied on every run, but `seen` is copied before the edit, so seen[1] shows only what
        // the first run stored.
        options.SetStartPage(1);
    });
    ArchiviaToSingolaTabella table(Items(), 3);
    table.LoadOptions();
    EXPECT_TRUE(table.Execute(true));
    EXPECT_TRUE(fs::exists(File("books.Items.excel.xml")));
    EXPECT_TRUE(Stored("ArchiviaTabItemsexcel", 3));
    EXPECT_FALSE(Stored("Archiviaexcel", 3));
    EXPECT_TRUE(document->IsModified());

    // Its file now exists: replacing it is asked.
    prompts.ScriptAnswer(PromptService::kYes);
    // The first run's output now exists, so the scripted Yes answers the replace question.
    ArchiviaToSingolaTabella again(Items(), 3);
    again.LoadOptions();
    EXPECT_TRUE(again.Execute(true));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(TextToUtf8(seen[1].header3), "kept");
    EXPECT_EQ(seen[1].GetStartPage(), 1);
    // The first run started from the defaults: start page 0.
    EXPECT_EQ(seen[0].GetStartPage(), 0);

    // The whole file keeps its own record.
    ArchiviaToNormale whole(document, 3);
    whole.LoadOptions();
    EXPECT_TRUE(whole.Execute(true));
    // The whole-file export starts at page 0, unaffected by the table record's start page 1.
    EXPECT_EQ(seen[2].GetStartPage(), 0);
    EXPECT_TRUE(Stored("Archiviaexcel", 3));
}

// The chosen name lies in a folder that does not exist. Execute fails with exactly one message
// 3061 whose subject is the path, yet the name was stored, so the next exporter loads it.
TEST_F(ExportOptionSheetTest, ANameThatCannotBeWrittenIsStoredAndFailsWithThePath) {
    const std::string missing = (Folder() / "no-such-folder" / "out.html").string();
    ScriptSheet(true, [&](ConvertTo_Parametri& options) { options.outputFile = Utf8ToText(missing); });
    ArchiviaToNormale exporter(document, 1);
    exporter.LoadOptions();
    EXPECT_FALSE(exporter.Execute(true));
    EXPECT_EQ(CountMessages(3061), 1);
    EXPECT_EQ(SubjectOf(3061), missing);
    ArchiviaToNormale next(document, 1);
    next.LoadOptions();
    EXPECT_EQ(TextToUtf8(next.GetOptions()->outputFile), missing);
}

} // namespace

namespace {

// The grid's table export takes its block as arguments instead of from stored options, and every
// run shows recheckFirst and tableOfContents off.
TEST_F(ExportOptionSheetTest, TheGridsTableExportTakesABlockAndNeverRechecks) {
    ScriptSheet(true);
    // After the table come type 1, the selection flag, and then first row, first column, last row
    // and last column, as the seen[0] checks read them back: rows 1 to 2, columns 0 to 1.
    EXPECT_TRUE(list.ExportTable(*Items(), 1, true, 1, 0, 2, 1));
    prompts.ScriptAnswer(PromptService::kYes);
    // This run writes the same file as the first one, so the scripted Yes answers the replace
    // question.
    EXPECT_TRUE(list.ExportTable(*Items(), 1, false, 0, 0, 0, 0));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(sheets[0].pages, (std::vector<int>{4040, 4041}));
    EXPECT_TRUE(seen[0].selectionOnly);
    EXPECT_EQ(seen[0].firstRow, 1);
    EXPECT_EQ(seen[0].firstColumn, 0);
    EXPECT_EQ(seen[0].lastRow, 2);
    EXPECT_EQ(seen[0].lastColumn, 1);
    // The block is not a stored choice: the next export is the whole table.
    EXPECT_FALSE(seen[1].selectionOnly);
    for (const ConvertTo_Parametri& options : seen) {
        EXPECT_FALSE(options.recheckFirst);
        EXPECT_FALSE(options.tableOfContents);
    }
    EXPECT_TRUE(fs::exists(File("books.Items.html")));
    // Type 4 is not one of the kinds exported above, and the call returns false.
    EXPECT_FALSE(list.ExportTable(*Items(), 4, false, 0, 0, 0, 0));
}

// "Display file immediately" when the desktop has nothing to open the file
// with: one message naming the file the export wrote.
TEST_F(ExportOptionSheetTest, AWrittenFileNothingCanDisplayGivesOneMessageNamingIt) {
    const std::string opener = Shell::DesktopOpener();
    // The current opener is saved first and pointed at a path that does not exist; it is restored
    // after Execute.
    Shell::SetDesktopOpener((Folder() / "no-such-opener").string());
    ReportingDesktopFeedback feedback;
    const DesktopFeedback* previous = InstallDesktopFeedback(&feedback);
    ScriptSheet(true, [](ConvertTo_Parametri& options) { options.displayFile = true; });
    ArchiviaToNormale exporter(document, 1);
    exporter.LoadOptions();
    const bool written = exporter.Execute(true);
    // Both restores happen before the ASSERTs, because a failing ASSERT returns from the test and
    // would otherwise leave the local feedback and the bad opener installed.
    InstallDesktopFeedback(previous);
    Shell::SetDesktopOpener(opener);
    ASSERT_TRUE(written);
    ASSERT_TRUE(fs::exists(File("books.html")));
    // Exactly one refusal message, whose subject is the written file's path.
    EXPECT_EQ(CountMessages(ReportingDesktopFeedback::kRefusedText), 1);
    EXPECT_EQ(SubjectOf(ReportingDesktopFeedback::kRefusedText), File("books.html").string());
}

} // namespace
