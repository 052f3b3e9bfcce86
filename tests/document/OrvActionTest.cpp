/*
 * Tests the OrvAction logic base in two ways. Some tests call a logic directly: one with no
 * overrides, a FakeLogic that records its hooks, or a small local subclass. The others go through
 * the fixture's document and logic with a ScriptedHost installed as the document host. The host
 * answers each question the base asks of the program from public fields a test sets beforehand:
 * text prompts, derived tables, exporters, the properties sheet, the kind list and new documents.
 * It also records what it was asked. RecordingExporter writes every call into the host's
 * exportLog, so tests compare the exact order of calls.
 */
#include "document/OrvAction.h"

#include "DocumentFixture.h"

#include "services/CellCommandRequest.h"
#include "services/CmdExecute_param.h"
#include "core/ListaContCampo.h"
#include "document/DocumentHost.h"
#include "document/OperazioneUndo.h"
#include "document/WholeFileExporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Test texts are ASCII.
std::string Ascii(std::u16string_view text) {
    // Each UTF-16 unit is turned into a char one by one through the range constructor, so
    // characters outside ASCII would not survive; the result only labels traces and log lines.
    return std::string(text.begin(), text.end());
}

// A logic that overrides nothing.
class BareLogic : public OrvAction {
public:
    // Both constructor arguments are null, so the logic has no document;
    // DefaultsLetEverythingThroughAndCreateNothing relies on this to see the document operations
    // refuse.
    BareLogic() : OrvAction(nullptr, nullptr) {}
};

// An exporter that records what the logic asks of it.
class RecordingExporter : public WholeFileExporter {
public:
    explicit RecordingExporter(std::vector<std::string>* log, bool result) : log_(log), result_(result) {}
    void SetDefaultOptions() override { log_->push_back("defaults"); }
    void LoadOptions() override { log_->push_back("load"); }
    // Logs the value found under cmd_p1, so the export cases can check that the request's
    // parameters reached the exporter, e.g. "read out.xml".
    void ReadCommandParameters(const NamedValues& parameters) override {
        CStringW file;
        parameters.GetValue(CStringW(u"cmd_p1"), file);
        log_->push_back("read " + Ascii(file.Characters()));
    }
    // The result is fixed when the exporter is made from host.exportResult, so changing
    // exportResult only affects exporters made afterwards.
    bool Execute(bool askOptions) override {
        log_->push_back(askOptions ? "execute asking" : "execute");
        return result_;
    }

private:
    // Not owned; it points into the host's exportLog, which the tests clear between cases.
    std::vector<std::string>* log_;
    bool result_;
};

// The program above the documents, as far as the logic base asks it.
class ScriptedHost : public DocumentHost {
public:
    // AskText: the answer, or a refusal when not set.
    bool answerText = false;
    // Copied into the caller's text only when answerText is true; otherwise the caller's text is
    // left as it was.
    CStringW textAnswer;
    // Every prompt id is pushed before the refusal check, so a test can tell "asked and cancelled"
    // from "never asked".
    std::vector<int> askedPrompts;
    // CreateDerivedTable: makes the table with the source's views.
    bool makeDerivedTables = false;
    // Exporters.
    bool makeExporters = false;
    bool exportResult = true;
    std::vector<int> exporterTypes;
    std::vector<std::string> exportLog;
    // The properties sheet: a new first header, or a cancel.
    bool sheetAccepts = false;
    CStringW newHeader;
    // Kinds and the list choice.
    ListaContCampo kinds;
    // A negative value makes ChooseFromList cancel; 0 or more is the index handed back as the
    // choice.
    int choose = -1;
    // Stays -2 until ChooseFromList stores the index the logic preselected.
    int preselected = -2;
    CStringW prompt;
    int chooseCalls = 0;
    // New documents.
    std::vector<std::unique_ptr<OrvCartella>> made;
    std::vector<OrvCartella*> shown;
    int infoPaneResets = 0;

    bool AskText(int promptTextId, CStringW& inout) override {
        askedPrompts.push_back(promptTextId);
        if (!answerText) return false;
        inout = textAnswer;
        return true;
    }
    // Refuses unless makeDerivedTables is set and the source exists. It copies the source's views,
    // marks the table derived from sourceId and sets it protected, so the extraction test can see
    // that the logic clears the flag. Any unit already under newId is deleted before the new one
    // is added, which is how a second extraction replaces selection table 1000.
    ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId) override {
        if (!makeDerivedTables) return nullptr;
        ODTabDati* source = document.GetTable(sourceId);
        if (!source) return nullptr;
        auto table = std::make_unique<ODTabDati>(&document, newId);
        table->SetViews(source->GetViews());
        table->SetDerived(sourceId);
        table->SetProtectedTable(true); // the logic clears it
        document.DeleteUnit(newId);
        ODTabDati* raw = table.get();
        document.AddUnit(std::move(table));
        return raw;
    }
    // The type is recorded before the makeExporters check, so refused exports still show which
    // type was requested.
    std::unique_ptr<WholeFileExporter> MakeWholeFileExporter(OrvCartella&, int exportType) override {
        exporterTypes.push_back(exportType);
        if (!makeExporters) return nullptr;
        return std::make_unique<RecordingExporter>(&exportLog, exportResult);
    }
    // Only Intestazione1 is written into the edit; accepting with the header unchanged is how the
    // test makes an OK that changes nothing.
    bool ShowBaseDataSheet(DialogParent*, OrvCartella&, DocumentBaseData& edit) override {
        if (!sheetAccepts) return false;
        edit.Intestazione1 = newHeader;
        return true;
    }
    // Succeeds only when kinds has at least one entry.
    bool ListConvertibleKinds(OrvCartella&, ListaContCampo& out) override {
        out = kinds;
        return kinds.GetCount() > 0;
    }
    // Counts the call and keeps the prompt and preselection before deciding, so a cancelled choice
    // still leaves them for the test to check.
    bool ChooseFromList(OrvDataWindow*, const CStringW& text, const ListaContCampo&, int pre,
                        int& chosen) override {
        ++chooseCalls;
        prompt = text;
        preselected = pre;
        if (choose < 0) return false;
        chosen = choose;
        return true;
    }
    // The file type is also copied into the base data, so GetFileType on the new document reports
    // the descriptor's kind.
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool) override {
        made.push_back(std::make_unique<OrvCartella>(descriptor));
        made.back()->GetBaseData().fileType = descriptor.fileType;
        return made.back().get();
    }
    bool OpenDocumentWindow(OrvCartella* document, int) override {
        shown.push_back(document);
        return true;
    }
    void ResetInfoPane() override { ++infoPaneResets; }
};

class OrvActionTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // SetDocumentHost returns the host it replaces; TearDown puts it back so later tests do
        // not see this fixture's host.
        previousHost_ = SetDocumentHost(&host);
    }
    void TearDown() override {
        DocumentFixture::TearDown();
        SetDocumentHost(previousHost_);
    }

    // Table 100 with the given texts in its text column.
    ODTabDati* TableWith(const std::vector<const char16_t*>& texts) {
        // Row i of the new table gets texts[i] in the text column.
        ODTabDati* table = MakeTable(int(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
            table->GetRows().SetCellText(int(i), kTextColumn, texts[i]);
        return table;
    }

    // Reads every row's cell in the given column through the fixture's Cell.
    static std::vector<std::u16string> Column(const ODTabDati* table, int column) {
        std::vector<std::u16string> out;
        for (int i = 0; i < table->GetRowCount(); ++i)
            out.push_back(Cell(table, i, column));
        return out;
    }

    ScriptedHost host;

private:
    DocumentHost* previousHost_ = nullptr;
};

} // namespace

TEST(OrvActionBaseTest, DefaultsLetEverythingThroughAndCreateNothing) {
    BareLogic logic;
    CStringW text(u" 12,5 ");
    // The surrounding spaces and the comma stay, so the base changes nothing in the text.
    logic.NormalizeCellText(100, 1010, text);
    EXPECT_EQ(text, CStringW(u" 12,5 "));
    EXPECT_TRUE(logic.ValidateCellText(100, 1010, text));
    EXPECT_TRUE(logic.CellChanging(100, 0, 1010));
    EXPECT_TRUE(logic.CellChanged(100, 0, 1010));
    EXPECT_TRUE(logic.RowRemoving(100, 0));
    EXPECT_TRUE(logic.RowInserted(100, 0));
    EXPECT_TRUE(logic.CheckHook(100, 0, 1010));
    EXPECT_TRUE(logic.ConfirmOpen(true));
    EXPECT_TRUE(logic.MergeFrom(nullptr));
    RowRecord row;
    EXPECT_TRUE(logic.PrepareNewRow(nullptr, row));
    EXPECT_FALSE(logic.CreateTables());
    EXPECT_FALSE(logic.BindTables());
    EXPECT_FALSE(logic.CanAddNewFunctionalities());
    EXPECT_FALSE(logic.GetKeyDescription(100, 0, text));
    CellCommandRequest request;
    EXPECT_FALSE(logic.ExecuteCellCommand(request));
    // Every menu slot from 0 to kMenuSlots - 1 has resource 0 and caption 0.
    for (int i = 0; i < OrvAction::kMenuSlots; ++i) {
        EXPECT_EQ(logic.GetMenuResource(i), 0);
        EXPECT_EQ(logic.GetMenuCaption(i), 0);
    }
    // Without a document every operation that needs one refuses.
    EXPECT_FALSE(logic.ExportFile(3, true));
    EXPECT_EQ(logic.CreateFileCopyingData(), nullptr);
    EXPECT_FALSE(logic.ShowPropertiesDialog(nullptr));
    EXPECT_FALSE(logic.ExtractMatchingRows(nullptr, 1010, u"*"));
    CmdExecute_param command;
    command.cmd_p2 = u"xml";
    EXPECT_FALSE(logic.ExportFileWithParams(command));
    // Even with an export type named, RunNamedCommand leaves handled false because no document is
    // behind the logic.
    logic.RunNamedCommand(command);
    EXPECT_FALSE(command.handled);
}

TEST(OrvActionBaseTest, RowHooksAreCellHooksOfTheWholeRow) {
    FakeLogic logic;
    EXPECT_TRUE(logic.RowRemoving(103, 4));
    EXPECT_TRUE(logic.RowInserted(103, 4));
    // Each row hook is recorded first, followed by the matching cell hook with column -1 and an
    // empty text.
    EXPECT_EQ(logic.calls, (std::vector<FakeLogic::Call>{{"RowRemoving", 103, 4, -1, CStringW()},
                                                         {"CellChanging", 103, 4, -1, CStringW()},
                                                         {"RowInserted", 103, 4, -1, CStringW()},
                                                         {"CellChanged", 103, 4, -1, CStringW()}}));
    // Their answers are the cell hooks' answers.
    logic.refuseChanging = true;
    logic.changedResult = false;
    EXPECT_FALSE(logic.RowRemoving(103, 4));
    EXPECT_FALSE(logic.RowInserted(103, 4));
}

TEST(OrvActionBaseTest, ImportedRowsGoToTheRowHookInOrder) {
    FakeLogic logic;
    RigaList rows;
    for (int i = 0; i < 3; ++i)
        rows.Append(RowRecord(), true);
    // Three appended rows give three ProcessImportedRow calls; the null list that follows adds
    // none.
    logic.ProcessImportedRows(103, &rows);
    logic.ProcessImportedRows(103, nullptr);
    EXPECT_EQ(logic.Count("ProcessImportedRow"), 3);
}

TEST(OrvActionBaseTest, CommandTableAnswersItsTwoCommands) {
    class Logic : public OrvAction {
    public:
        Logic() : OrvAction(nullptr, nullptr) {}
        bool CanAddNewFunctionalities() override { return canAdd; }
        void AddNewFunctionalities() override { ++added; }
        OrvCartella* CreateFileCopyingData() override {
            ++converted;
            return nullptr;
        }
        bool canAdd = false;
        int added = 0;
        int converted = 0;
    } logic;

    bool enabled = true;
    // In query mode (second argument true), Find only sets enabled. For 2238 it follows
    // CanAddNewFunctionalities; for 2235 it is set true.
    EXPECT_TRUE(logic.Find(2238, true, enabled));
    EXPECT_FALSE(enabled);
    logic.canAdd = true;
    EXPECT_TRUE(logic.Find(2238, true, enabled));
    EXPECT_TRUE(enabled);
    enabled = false;
    EXPECT_TRUE(logic.Find(2235, true, enabled));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(logic.added + logic.converted, 0); // queries run nothing

    // With query false, Find runs the command: 2238 calls AddNewFunctionalities and 2235 calls
    // CreateFileCopyingData, each once.
    EXPECT_TRUE(logic.Find(2238, false, enabled));
    EXPECT_TRUE(logic.Find(2235, false, enabled));
    EXPECT_EQ(logic.added, 1);
    EXPECT_EQ(logic.converted, 1);

    enabled = true;
    // An unknown command is not found in either mode, and enabled keeps its value.
    EXPECT_FALSE(logic.Find(2145, true, enabled));
    EXPECT_FALSE(logic.Find(2145, false, enabled));
    EXPECT_TRUE(enabled);
}

TEST_F(OrvActionTest, ExtractMatchingRowsCopiesRowsUpToTheLimit) {
    const std::vector<const char16_t*> texts = {u"5", u"0", u"-2", u"abc", u"10", u"11", u"1", u""};
    struct Case {
        const char16_t* value;
        bool asked;
        std::vector<std::u16string> expected;
        std::vector<int> sources;
    };
    // As the expected columns show, a value keeps the rows whose text is a number above zero and
    // at most that value. For example, "10" keeps 5, 10 and 1, but not 0, -2, 11, "abc" or the
    // empty text. "*" keeps every row. sources holds each copied row's index in the source table.
    const std::vector<Case> cases = {
        {u"*", false, {u"5", u"0", u"-2", u"abc", u"10", u"11", u"1", u""}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {u"10", false, {u"5", u"10", u"1"}, {0, 4, 6}},
        {u"4", false, {u"1"}, {6}},
        {u"", true, {u"5", u"1"}, {0, 6}}, // asked: the answer is "5"
    };
    ODTabDati* table = TableWith(texts);
    host.makeDerivedTables = true;
    host.answerText = true;
    host.textAnswer = u"5";
    for (const Case& c : cases) {
        SCOPED_TRACE(Ascii(c.value));
        host.askedPrompts.clear();
        windows.notes.clear();
        // Each case builds selection table 1000 anew through the host, replacing the previous
        // case's table.
        ASSERT_TRUE(logic->ExtractMatchingRows(table, kTextColumn, c.value));
        EXPECT_EQ(host.askedPrompts, c.asked ? std::vector<int>{3204} : std::vector<int>{});
        ODTabDati* selection = document->GetTable(1000);
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(Column(selection, kTextColumn), c.expected);
        std::vector<int> sources;
        for (int i = 0; i < selection->GetRowCount(); ++i)
            sources.push_back(selection->GetRows().RowAt(i)->GetSourceRow());
        EXPECT_EQ(sources, c.sources);
        // The caption is "Selections" followed by the source table's caption in parentheses;
        // ExtractingFromTheSelectionReplacesIt shows "Selections(Selections)".
        EXPECT_EQ(selection->GetCaption(), CStringW(u"Selections(Accounts)"));
        EXPECT_TRUE(selection->IsShown());
        EXPECT_FALSE(selection->IsProtectedTable());
        ASSERT_EQ(windows.notes.size(), 1u);
        // Each successful extraction sends exactly one window note, with code 104.
        EXPECT_EQ(windows.notes[0].code, 104);
    }
    EXPECT_EQ(table->GetRowCount(), int(texts.size())); // the source is untouched
}

TEST_F(OrvActionTest, ExtractMatchingRowsRefusesWithoutWhatItNeeds) {
    ODTabDati* table = TableWith({u"1", u"2"});
    // No table, no column.
    EXPECT_FALSE(logic->ExtractMatchingRows(nullptr, kTextColumn, u"*"));
    // Column 0 is refused as well as a null table.
    EXPECT_FALSE(logic->ExtractMatchingRows(table, 0, u"*"));
    // No derived tables yet (the refusing host).
    EXPECT_FALSE(logic->ExtractMatchingRows(table, kTextColumn, u"*"));
    // The value is asked for and the question cancelled.
    host.makeDerivedTables = true;
    // An empty value makes the logic ask with prompt 3204. answerText is still false, so the
    // question is refused and neither table 1000 nor a note appears.
    EXPECT_FALSE(logic->ExtractMatchingRows(table, kTextColumn, u""));
    EXPECT_EQ(host.askedPrompts, std::vector<int>{3204});
    EXPECT_EQ(document->FindUnit(1000), nullptr);
    EXPECT_TRUE(windows.notes.empty());
}

TEST_F(OrvActionTest, ExtractingFromTheSelectionReplacesIt) {
    ODTabDati* table = TableWith({u"1", u"7", u"2", u"3"});
    host.makeDerivedTables = true;
    // Value "3" keeps 1, 2 and 3 from the four rows; the second extraction, from the selection,
    // with "2" leaves 1 and 2.
    ASSERT_TRUE(logic->ExtractMatchingRows(table, kTextColumn, u"3"));
    ODTabDati* selection = document->GetTable(1000);
    ASSERT_NE(selection, nullptr);
    // Making the new selection deletes the one the rows come from.
    ASSERT_TRUE(logic->ExtractMatchingRows(selection, kTextColumn, u"2"));
    ODTabDati* again = document->GetTable(1000);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Column(again, kTextColumn), (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_EQ(again->GetCaption(), CStringW(u"Selections(Selections)"));
}

TEST_F(OrvActionTest, ExportsRunTheExporterAsAsked) {
    // No exporter yet: refused.
    EXPECT_FALSE(logic->ExportFile(3, true));
    // The host was asked for type 3 even though it made no exporter.
    EXPECT_EQ(host.exporterTypes, std::vector<int>{3});

    host.makeExporters = true;
    host.exporterTypes.clear();
    EXPECT_TRUE(logic->ExportFile(1, true));
    EXPECT_EQ(host.exporterTypes, std::vector<int>{1});
    // ExportFile loads the saved options without setting defaults and passes its asking flag to
    // Execute.
    EXPECT_EQ(host.exportLog, (std::vector<std::string>{"load", "execute asking"}));

    struct Case {
        const char16_t* type;
        bool useParam;
        bool result;
        std::vector<int> types;
        std::vector<std::string> log;
    };
    // cmd_p2 picks the export type by name: "xml" gives 2 and "excel" gives 3. Names with no type,
    // here "pdf" and the empty text, make no exporter and fail. export_use_param adds "load"
    // between "defaults" and reading the parameters. Execute is never asked to ask in this path.
    const std::vector<Case> cases = {
        {u"xml", false, true, {2}, {"defaults", "read out.xml", "execute"}},
        {u"excel", true, true, {3}, {"defaults", "load", "read out.xml", "execute"}},
        {u"pdf", false, false, {}, {}},
        {u"", true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Ascii(c.type));
        host.exporterTypes.clear();
        host.exportLog.clear();
        CmdExecute_param request(document.get(), nullptr);
        request.cmd_p2 = c.type;
        request.values.Set(CStringW(u"cmd_p1"), CStringW(u"out.xml"));
        if (c.useParam) request.values.Set(CStringW(u"export_use_param"), CStringW(u"1"));
        EXPECT_EQ(logic->ExportFileWithParams(request), c.result);
        EXPECT_EQ(host.exporterTypes, c.types);
        EXPECT_EQ(host.exportLog, c.log);
    }

    // The exporter's failure is the answer.
    host.exportResult = false;
    // makeExporters is still true, so the exporter is made, but its false result is returned.
    EXPECT_FALSE(logic->ExportFile(2, false));
}

TEST_F(OrvActionTest, RowDisplayTextOnlyForTheFileInformationTable) {
    ODTabDati* info = MakeTable(0, 1000);
    info->SetXmlName(u"FileInfo");
    ODTabDati* accounts = MakeTable(0, 100);
    struct Case {
        const char16_t* section;
        const char16_t* id;
        const char16_t* expected;
    };
    // For the table whose XML name is FileInfo, the text is the prefix joined with the section
    // from column 1002 and the id from column 1003, each after "_", with empty parts left out.
    // When both are empty the output is left as it was, but the answer is still true.
    for (const Case& c : {Case{u"Totals", u"Rows", u"P_Totals_Rows"}, Case{u"", u"Rows", u"P_Rows"},
                          Case{u"Totals", u"", u"P_Totals"}, Case{u"", u"", u"unchanged"}}) {
        RowRecord row;
        row.SetCellText(1002, c.section);
        row.SetCellText(1003, c.id);
        CStringW out(u"unchanged");
        EXPECT_TRUE(logic->GetRowDisplayText(info, row, u"P", out));
        EXPECT_EQ(out, CStringW(c.expected));
        out = u"unchanged";
        EXPECT_FALSE(logic->GetRowDisplayText(accounts, row, u"P", out));
        EXPECT_EQ(out, CStringW(u"unchanged"));
    }
    // Renaming the XML name makes the same table 1000 refuse, so the XML name decides, not the
    // table number.
    info->SetXmlName(u"Selections");
    CStringW out;
    EXPECT_FALSE(logic->GetRowDisplayText(info, RowRecord(), u"P", out));
    EXPECT_FALSE(logic->GetRowDisplayText(nullptr, RowRecord(), u"P", out));
}

TEST_F(OrvActionTest, PropertiesSheetChangesBaseDataAsOneUndoStep) {
    ODTabDati* table = MakeTable(2);
    document->GetBaseData().Intestazione1 = u"Old head";
    document->WriteBaseData();
    document->SetModified(false);
    host.sheetAccepts = true;
    host.newHeader = u"New head";

    // Accepting writes the new header both into the base data and into the CARTELLA /
    // DATIBASECARTELLA / Intestazione1 parameter. It records one undo step named 3342 and sends
    // one window note with code 100.
    ASSERT_TRUE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetBaseData().Intestazione1, CStringW(u"New head"));
    CStringW stored;
    document->GetParamText(stored, u"CARTELLA", u"DATIBASECARTELLA", u"Intestazione1");
    EXPECT_EQ(stored, CStringW(u"New head"));
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3342);
    ASSERT_EQ(windows.notes.size(), 1u);
    EXPECT_EQ(windows.notes[0].code, 100);

    // The step is the document's: any of its tables offers it.
    ASSERT_TRUE(document->GetUndoHistory().Undo(table));
    EXPECT_EQ(document->GetBaseData().Intestazione1, CStringW(u"Old head"));
    document->GetParamText(stored, u"CARTELLA", u"DATIBASECARTELLA", u"Intestazione1");
    EXPECT_EQ(stored, CStringW(u"Old head"));
    ASSERT_TRUE(document->GetUndoHistory().Redo(table));
    EXPECT_EQ(document->GetBaseData().Intestazione1, CStringW(u"New head"));
}

TEST_F(OrvActionTest, PropertiesSheetClosedWithOkUnchangedLeavesTheDocumentUnmodified) {
    document->GetBaseData().Intestazione1 = u"Same head";
    document->GetBaseData().lastPage = 1;
    document->WriteBaseData();
    document->SetModified(false);
    const int paramRows = document->GetParamRows()->GetCount();
    host.sheetAccepts = true;
    host.newHeader = u"Same head";

    // OK with nothing changed returns true, but it adds no undo step, leaves the modified flag
    // clear and adds no parameter rows.
    EXPECT_TRUE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    EXPECT_EQ(document->GetParamRows()->GetCount(), paramRows);
    EXPECT_EQ(document->GetBaseData().Intestazione1, CStringW(u"Same head"));
}

TEST_F(OrvActionTest, CancelledPropertiesSheetChangesNothing) {
    document->WriteBaseData();
    document->SetModified(false);
    const int paramRows = document->GetParamRows()->GetCount();
    // The host's sheet is not accepting here, so the dialog counts as cancelled.
    EXPECT_FALSE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetParamRows()->GetCount(), paramRows);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    EXPECT_TRUE(windows.notes.empty());

    // With undo off the change is made without a step.
    document->GetUndoHistory().SetMaximum(0);
    host.sheetAccepts = true;
    host.newHeader = u"Head";
    EXPECT_TRUE(logic->ShowPropertiesDialog(nullptr));
    EXPECT_EQ(document->GetBaseData().Intestazione1, CStringW(u"Head"));
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
}

TEST_F(OrvActionTest, DrillDownExtractsByTheCellTextAtTheSourceRow) {
    class DrillView : public FakeView {
    public:
        using FakeView::FakeView;
        void ExtractByValue(int column, const CStringW& text, int row) override {
            extractions.push_back({column, std::u16string(text.Characters()), row});
        }
        struct Extraction {
            int column;
            std::u16string text;
            int row;
            bool operator==(const Extraction&) const = default;
        };
        std::vector<Extraction> extractions;
    };
    ODTabDati* table = TableWith({u"a", u"b", u"c"});
    ODTabDati* selection = MakeTable(2, 1000);
    selection->SetDerived(kTableId);
    selection->GetRows().SetCellText(1, kTextColumn, u"b");
    selection->GetRows().RowAt(1)->SetSourceRow(1);
    FakeWindow window(document.get());
    DrillView grid(table, &window, true);
    DrillView list(table, &window, false);

    // Each of these calls is ignored: the current view is not a grid, the column is 0, table 4242
    // is unknown, or there is no window.
    window.current = &list; // not a grid view
    logic->DrillDown(&window, kTableId, 1, kTextColumn);
    window.current = &grid;
    logic->DrillDown(&window, kTableId, 1, 0);
    logic->DrillDown(&window, 4242, 1, kTextColumn);
    logic->DrillDown(nullptr, kTableId, 1, kTextColumn);
    EXPECT_TRUE(list.extractions.empty());
    EXPECT_TRUE(grid.extractions.empty());

    // On the grid, row 2's text "c" is passed with row 2 to the current view's ExtractByValue.
    logic->DrillDown(&window, kTableId, 2, kTextColumn);
    DrillView onSelection(selection, &window, true);
    window.current = &onSelection;
    // On the derived selection, row 1 holds "b" and has source row 1, so the extraction reads the
    // text at row 1; here the row index and the source row are the same number.
    logic->DrillDown(&window, 1000, 1, kTextColumn);
    EXPECT_EQ(grid.extractions, (std::vector<DrillView::Extraction>{{kTextColumn, u"c", 2}}));
    EXPECT_EQ(onSelection.extractions, (std::vector<DrillView::Extraction>{{kTextColumn, u"b", 1}}));
}

TEST_F(OrvActionTest, MemorizedTextTableTakesTheServedTablesTexts) {
    ODTabDati* served = MakeTable(2);
    for (const char16_t* text : {u"rent", u"salary"}) {
        RowRecord row;
        row.SetCellText(kTextColumn, text);
        served->GetSecondRows().Append(row, true);
    }
    ODTabDati* memorized = MakeTable(0, 1001);
    memorized->SetSourceTable(kTableId);
    memorized->SetModified(true);
    views.notes.clear();

    // Only a memorized table whose source table is the given number is refreshed.
    logic->RefreshMemorizedTexts(101); // another table: nothing
    EXPECT_EQ(memorized->GetRowCount(), 0);
    // The texts come from the served table's second rows. The memorized table ends unmodified, and
    // its view note has code 10.
    logic->RefreshMemorizedTexts(kTableId);
    EXPECT_EQ(Column(memorized, kTextColumn), (std::vector<std::u16string>{u"rent", u"salary"}));
    EXPECT_FALSE(memorized->IsModified());
    EXPECT_EQ(views.NotesOf(1001), (std::vector<RecordingViewList::Note>{{1001, 10, 0, 0}}));
}

TEST_F(OrvActionTest, ConvertingToANewFileAsksForTheKindAndCopies) {
    FakeWindow window(document.get());
    for (const char16_t* kind : {u"100.100.100", u"100.110.100", u"100.130.100"}) {
        ContCampo row;
        row.SetText(1, kind);
        row.SetText(3, kind);
        host.kinds.Add(row);
    }
    // No active window: not even asked.
    EXPECT_EQ(logic->CreateFileCopyingData(), nullptr);
    EXPECT_EQ(host.chooseCalls, 0);

    windows.windows.push_back(&window);
    document->SetActiveWindow(&window);
    // Cancelled.
    EXPECT_EQ(logic->CreateFileCopyingData(), nullptr);
    EXPECT_EQ(host.chooseCalls, 1);
    EXPECT_EQ(host.preselected, 1); // the document's own kind, 100.110
    // The prompt starts with the caption and a newline.
    EXPECT_TRUE(host.prompt.StartsWith(CStringW(u"Create new file (copy data)\n")));
    EXPECT_TRUE(host.made.empty());

    // Index 2 picks the third kind, 100.130.100; the new document gets that type and its window is
    // opened.
    host.choose = 2;
    OrvCartella* created = logic->CreateFileCopyingData();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetFileType(), FileTypeTriple(100, 130, 100));
    EXPECT_EQ(host.shown, std::vector<OrvCartella*>{created});
}

TEST_F(OrvActionTest, InfoPaneIsResetByTheBase) {
    BareLogic bare;
    // The base's UpdateInfoPane resets the host's info pane exactly once.
    bare.UpdateInfoPane(100, 2, 1010);
    EXPECT_EQ(host.infoPaneResets, 1);
}
