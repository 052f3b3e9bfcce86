/*
 * Tests the derived tables (selection 1000, memorized texts 1001, differences) and the merge and
 * compare commands, on a document built by DocumentFixture. Each test installs a DerivedTableHost
 * as the document host in SetUp and restores the earlier host in TearDown, so that host only acts
 * while a test runs. The derived-table tests create tables from a source table and check copied
 * columns, rows, names, captions and notifications, and that edited memorized texts go back into
 * the source's second rows on commit. FileMergeTest gives the document a recording MergeLogic and
 * an import table, then drives CmdMergeFile and Cmd2237 through ScriptedDialogs, whose queued
 * answers decide every yes/no question.
 */
#include "document/DerivedTables.h"

#include "DocumentFixture.h"

#include "core/Utf8.h"
#include "document/DataUnitPosition.h"
#include "document/DerivedTableHost.h"
#include "document/DocumentHost.h"
#include "document/FileMerge.h"
#include "document/MergeFileDialogs.h"
#include "document/OperazioneUndo.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Converts document text to UTF-8 so gtest compares and prints plain std::string values.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

// Builds document text from a UTF-8 literal, the inverse of S.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Collects the column numbers in list order, so two column lists can be compared as vectors.
std::vector<int> ColumnNumbers(const ColonnaList& list) {
    std::vector<int> out;
    // The loop stops at the first index where ColumnAt returns null, so it needs no column count.
    for (int i = 0; const ColumnRecord* column = list.ColumnAt(i); ++i)
        out.push_back(column->Number);
    return out;
}

// Reads one column of every row as UTF-8; GetCellText overwrites the shared buffer for each row.
std::vector<std::string> Column(const RigaList& rows, int column) {
    std::vector<std::string> out;
    CStringW text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        rows.GetCellText(i, column, text);
        out.push_back(S(text));
    }
    return out;
}

class DerivedTablesTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // SetDocumentHost returns the host it replaces, which is kept so TearDown can put it back.
        previousHost_ = SetDocumentHost(&host_);
        document->GetBaseData().LangID_current = 9;
    }
    void TearDown() override {
        // The fixture is torn down first, while the derived table host is still installed, and
        // only then is the earlier host restored.
        DocumentFixture::TearDown();
        SetDocumentHost(previousHost_);
    }

    // Counts units carrying the id, which shows that re-creating a derived table reuses its unit
    // instead of adding one.
    int CountUnits(int id) const {
        int n = 0;
        for (int i = 0; i < document->GetUnitCount(); ++i)
            if (document->GetUnitAt(i)->GetUnitId() == id) ++n;
        return n;
    }
    // Counts window notes with this code that were sent for this test's document; notes for other
    // documents are ignored.
    int WindowNotes(int code) const {
        int n = 0;
        for (const auto& note : windows.notes)
            if (note.document == document.get() && note.code == code) ++n;
        return n;
    }

    // The host in effect for every test; saving and merging rely on it to commit memorized texts,
    // as the test with a plain DocumentHost shows.
    DerivedTableHost host_;

private:
    DocumentHost* previousHost_ = nullptr;
};

TEST_F(DerivedTablesTest, DerivedTableTakesTheSourceViewsAndTheNamesOfItsNumber) {
    // The source is kTableId with three rows, whose base columns every derived table below must
    // copy.
    ODTabDati* accounts = MakeTable(3);
    accounts->SetKeyColumn(kKeyColumn);
    // Source id 555 has no table, so nothing is created and unit 1000 stays absent.
    EXPECT_EQ(CreateDerivedTable(*document, 1000, 555), nullptr);
    EXPECT_EQ(document->FindUnit(1000), nullptr);

    // Expected display order and name per derived id; id 151 gets order 0 and an empty name, so
    // only 1000 and 1001 have preset ones.
    struct Case {
        int id;
        int order;
        const char* name;
    };
    // Each id is created from the same source; the source keeps its three rows afterwards.
    for (const Case& c :
         {Case{1000, 990, "Selections"}, Case{1001, 991, "MemorizedText"}, Case{151, 0, ""}}) {
        SCOPED_TRACE(c.id);
        ODTabDati* table = CreateDerivedTable(*document, c.id, kTableId);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table, document->GetTable(c.id));
        EXPECT_EQ(table->GetDisplayOrder(), c.order);
        EXPECT_EQ(S(table->GetName()), c.name);
        EXPECT_EQ(ColumnNumbers(table->GetBaseColumns()), ColumnNumbers(accounts->GetBaseColumns()));
        EXPECT_EQ(table->GetRowCount(), 0);
        // A freshly created table has neither a derived source nor a source table;
        // ShowRowsAsSelection and OpenMemorizedTextTable set these later.
        EXPECT_EQ(table->GetDerived(), 0);
        EXPECT_EQ(table->GetSourceTable(), 0);
        EXPECT_FALSE(table->IsSaved());
    }
    EXPECT_EQ(accounts->GetRowCount(), 3);

    // The parameter table is never taken for a derived table.
    ASSERT_TRUE(document->SetParamText(W("v"), W("K1"), W("K2"), W("K3")));
    EXPECT_EQ(CreateDerivedTable(*document, OrvDataUnit::kParameterTableId, kTableId), nullptr);
    EXPECT_EQ(ResetDerivedTable(*document, OrvDataUnit::kParameterTableId), nullptr);
    CStringW kept;
    EXPECT_TRUE(document->GetParamText(kept, W("K1"), W("K2"), W("K3")));
    EXPECT_EQ(document->GetParameterTable(), document->GetTable(OrvDataUnit::kParameterTableId));
}

TEST_F(DerivedTablesTest, AnExistingDerivedTableIsEmptiedInPlace) {
    MakeTable(3);
    ODTabDati* first = ShowRowsAsSelection(*document, kTableId);
    ASSERT_NE(first, nullptr);
    // Derived id and saved rows are set so the reset below can be seen clearing both.
    first->SetDerived(77);
    first->SetSaveRows(true);
    // The note count before the reset, so the reset's own notification is found after it.
    const size_t notesBefore = views.NotesOf(1000).size();

    // The source may be the derived table itself.
    ODTabDati* again = CreateDerivedTable(*document, 1000, 1000);
    // The same object comes back, emptied, with a single unit 1000 and its base columns in the
    // order text, amount, key.
    EXPECT_EQ(again, first);
    EXPECT_EQ(CountUnits(1000), 1);
    EXPECT_EQ(again->GetRowCount(), 0);
    EXPECT_EQ(again->GetDerived(), 0);
    EXPECT_FALSE(again->IsSaved());
    EXPECT_EQ(ColumnNumbers(again->GetBaseColumns()),
              (std::vector<int>{kTextColumn, kAmountColumn, kKeyColumn}));
    const auto notes = views.NotesOf(1000);
    ASSERT_GT(notes.size(), notesBefore);
    // The reset's last notification covers the whole table.
    EXPECT_EQ(notes.back().kind, kNotifyWholeTable);
}

TEST_F(DerivedTablesTest, SelectionCopiesEveryRowProtectedWithItsSourceRow) {
    ODTabDati* accounts = MakeTable(3);
    ODTabDati* selection = ShowRowsAsSelection(*document, kTableId);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(Column(selection->GetRows(), kTextColumn), (std::vector<std::string>{"r0", "r1", "r2"}));
    for (int i = 0; i < 3; ++i) {
        // Each copied row is protected and records its index in the source, while the source's own
        // rows stay unprotected.
        EXPECT_EQ(selection->GetRows().RowAt(i)->GetProtection(), RowRecord::kProtected);
        EXPECT_EQ(selection->GetRows().RowAt(i)->GetSourceRow(), i);
        EXPECT_EQ(accounts->GetRows().RowAt(i)->GetProtection(), RowRecord::kNotProtected);
    }
    EXPECT_EQ(selection->GetDerived(), kTableId);
    EXPECT_EQ(S(selection->GetName()), "Selections");
    // The caption joins the table name with the source table's name in parentheses.
    EXPECT_EQ(S(selection->GetCaption()), "Selections(Accounts)");
    EXPECT_TRUE(selection->IsShown());
    EXPECT_FALSE(selection->IsProtectedTable());
    // Showing the selection sends exactly one derived-table window note.
    EXPECT_EQ(WindowNotes(kWindowDerivedTable), 1);

    // A selection cannot be made from the selection itself or from a missing table, and the
    // refusals leave the existing selection as it was.
    EXPECT_EQ(ShowRowsAsSelection(*document, 1000), nullptr);
    EXPECT_EQ(ShowRowsAsSelection(*document, 555), nullptr);
    EXPECT_EQ(document->GetTable(1000), selection);
    EXPECT_EQ(selection->GetRowCount(), 3);
}

TEST_F(DerivedTablesTest, MemorizedTextsOpenInTable1001AndAreWrittenBackWhenChanged) {
    ODTabDati* accounts = MakeTable(2);
    // One memorized row is put in the source's second rows, which is what table 1001 shows.
    RowRecord memorized;
    memorized.SetCellText(kTextColumn, W("rent"));
    accounts->GetSecondRows().Append(memorized, true);
    // Cleared so the check below shows that opening the texts does not mark the document modified.
    document->SetModified(false);

    ODTabDati* texts = OpenMemorizedTextTable(*document, kTableId);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->GetUnitId(), 1001);
    EXPECT_EQ(texts->GetSourceTable(), kTableId);
    EXPECT_EQ(Column(texts->GetRows(), kTextColumn), (std::vector<std::string>{"rent"}));
    EXPECT_EQ(S(texts->GetCaption()), "Memorized text(Accounts)");
    EXPECT_EQ(texts->GetDisplayOrder(), 991);
    EXPECT_FALSE(document->IsModified());

    // Unchanged: nothing is written back.
    accounts->GetSecondRows().Clear();
    EXPECT_TRUE(CommitMemorizedTextTable(*document));
    EXPECT_EQ(accounts->GetSecondRows().GetCount(), 0);

    CStringW typed = W("salary");
    ASSERT_TRUE(texts->SetCellText(0, kTextColumn, typed));
    // Editing a memorized text marks the document modified.
    EXPECT_TRUE(document->IsModified());
    // Saving commits through the document's host.
    document->PrepareForSave();
    // The edited text replaced the old second rows, the list keeps its second-rows kind, and the
    // modified flag moved from the texts table to the source.
    EXPECT_EQ(Column(accounts->GetSecondRows(), kTextColumn), (std::vector<std::string>{"salary"}));
    EXPECT_EQ(accounts->GetSecondRows().GetKind(), RigaList::kKindSecondRows);
    EXPECT_FALSE(texts->IsModified());
    EXPECT_TRUE(accounts->IsModified());
}

TEST_F(DerivedTablesTest, OpeningAnotherTablesTextsCommitsThePendingOnes) {
    // Two one-row source tables, 100 and 101, each with its own memorized texts.
    ODTabDati* accounts = MakeTable(1, 100);
    ODTabDati* categories = MakeTable(1, 101);
    ODTabDati* texts = OpenMemorizedTextTable(*document, 100);
    ASSERT_NE(texts, nullptr);
    // No memorized rows: one empty row to type into.
    ASSERT_EQ(texts->GetRowCount(), 1);
    EXPECT_TRUE(texts->GetRows().RowAt(0)->IsEmpty());
    CStringW typed = W("kept");
    ASSERT_TRUE(texts->SetCellText(0, kTextColumn, typed));

    // Opening the texts of 101 first commits the pending kept into table 100, then repoints the
    // same unit 1001 at 101.
    ODTabDati* other = OpenMemorizedTextTable(*document, 101);
    ASSERT_EQ(other, texts);
    EXPECT_EQ(other->GetSourceTable(), 101);
    EXPECT_EQ(Column(accounts->GetSecondRows(), kTextColumn), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(categories->GetSecondRows().GetCount(), 0);
    EXPECT_EQ(CountUnits(1001), 1);
}

TEST_F(DerivedTablesTest, MemorizedTextsAreRefusedForDerivedTables) {
    MakeTable(2);
    // Refused for a missing table, for 1001 itself and for the selection 1000.
    EXPECT_EQ(OpenMemorizedTextTable(*document, 555), nullptr);
    ASSERT_NE(OpenMemorizedTextTable(*document, kTableId), nullptr);
    EXPECT_EQ(OpenMemorizedTextTable(*document, 1001), nullptr);
    ASSERT_NE(ShowRowsAsSelection(*document, kTableId), nullptr);
    EXPECT_EQ(OpenMemorizedTextTable(*document, 1000), nullptr);
    // Table 1000 as the differences table is no derived selection, but it is
    // replaced by the next derived table: texts kept for it would be lost.
    CreateDifferencesTable(*document);
    EXPECT_EQ(OpenMemorizedTextTable(*document, 1000), nullptr);
    // The refusal after the differences table replaced 1000 leaves the open texts still pointing
    // at kTableId.
    EXPECT_EQ(document->GetTable(1001)->GetSourceTable(), kTableId);
}

TEST_F(DerivedTablesTest, ChangedTextsWhoseTableIsGoneStayPending) {
    MakeTable(1);
    ODTabDati* texts = OpenMemorizedTextTable(*document, kTableId);
    ASSERT_NE(texts, nullptr);
    CStringW typed = W("orphan");
    ASSERT_TRUE(texts->SetCellText(0, kTextColumn, typed));
    // The source table is removed while its texts are edited and not committed.
    ASSERT_TRUE(document->DeleteUnit(kTableId));
    // With no table to write into, the commit fails and the texts stay modified, so the edit is
    // kept.
    EXPECT_FALSE(CommitMemorizedTextTable(*document));
    EXPECT_TRUE(texts->IsModified());
}

TEST_F(DerivedTablesTest, DifferencesTableReplacesTheSelection) {
    MakeTable(2);
    ASSERT_NE(ShowRowsAsSelection(*document, kTableId), nullptr);
    ODTabDati* table = CreateDifferencesTable(*document);
    ASSERT_NE(table, nullptr);
    // The differences table takes id 1000 in place of the selection, still as a single unit, and
    // starts empty with no derived source.
    EXPECT_EQ(table, document->GetTable(1000));
    EXPECT_EQ(CountUnits(1000), 1);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetDerived(), 0);
    EXPECT_EQ(S(table->GetName()), "Differences");
    EXPECT_EQ(table->GetDisplayOrder(), 990);
    EXPECT_TRUE(table->IsShown());
    EXPECT_FALSE(table->IsSaved());
    const TipoVisteList& lists = table->GetViews();
    // Only one view is defined.
    ASSERT_NE(lists.ViewAt(0), nullptr);
    EXPECT_EQ(lists.ViewAt(1), nullptr);
    EXPECT_EQ(ColumnNumbers(table->GetBaseColumns()), (std::vector<int>{1, 2, 1000, 1001, 1002}));
    // Expected headers and widths of the five base columns, in column order.
    const char* headers[] = {"Index", "SysCod", "Description", "Actual", "Previous"};
    const int widths[] = {100, 100, 800, 900, 900};
    for (int i = 0; i < 5; ++i) {
        const ColumnRecord* column = table->GetBaseColumns().ColumnAt(i);
        EXPECT_EQ(S(column->GetHeader1()), headers[i]);
        EXPECT_EQ(column->Width, widths[i]);
    }
    // Two derived-table window notes: one for the selection, one for the differences table.
    EXPECT_EQ(WindowNotes(kWindowDerivedTable), 2);
}

// The open-file dialog, the list of open documents and the message boxes of a
// merge or compare, answered from a script.
class ScriptedDialogs : public MergeFileDialogs {
public:
    // Records the proposed path and hands back the scripted document; wasOpen comes from
    // otherWasOpen, which decides whether closing is recorded.
    OrvCartella* ChooseAndOpenFile(OrvCartella&, const CStringW& proposedPath, bool& wasOpen) override {
        proposed.push_back(S(proposedPath));
        wasOpen = otherWasOpen;
        return other;
    }
    void CloseUnlessWasOpen(OrvCartella* document, bool wasOpen) override {
        // Only a document that was not open before is recorded as closed.
        if (!wasOpen) closed.push_back(document);
    }
    // Every question id is recorded, then answered from the front of the queue; an empty queue
    // answers no, so a shorter script stops the command at its first unanswered question.
    bool AskYesNo(int textId) override {
        asked.push_back(textId);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // A null document makes Cmd2237 return false.
    OrvCartella* other = nullptr;
    bool otherWasOpen = false;
    std::deque<bool> answers;
    std::vector<std::string> proposed;
    std::vector<int> asked;
    std::vector<OrvCartella*> closed;
};

// Records each merge source and reports success, so a test can tell whether a command reached the
// logic's merge step.
class MergeLogic : public FakeLogic {
public:
    using FakeLogic::FakeLogic;
    bool MergeFrom(OrvCartella* other) override {
        mergedFrom.push_back(other);
        return true;
    }
    std::vector<OrvCartella*> mergedFrom;
};

class FileMergeTest : public DerivedTablesTest {
protected:
    void SetUp() override {
        DerivedTablesTest::SetUp();
        // The document becomes group 130, kind 110, with the recording logic as its action.
        Retype(*document, 130, 110, mergeLogic);
        logic = nullptr;
        // Own rows a0 and a1, which the tests compare against after each command.
        MakeImportTable(*document, {"a0", "a1"});
        document->GetBaseData().Intestazione1 = W("Mine");
        // Cleared so each test can tell whether a command modified the document.
        document->SetModified(false);
    }

    // The document becomes of kind group.kind with a recording logic.
    static void Retype(OrvCartella& doc, int group, int kind, MergeLogic*& logicOut) {
        // The third value of the triple is 100 for both this document and the other file.
        doc.GetBaseData().fileType = FileTypeTriple(group, kind, 100);
        auto made = std::make_unique<MergeLogic>(&doc);
        logicOut = made.get();
        doc.SetAction(std::move(made));
    }

    // Table 100 taking another file's rows when merged.
    static ODTabDati* MakeImportTable(OrvCartella& doc, std::initializer_list<const char*> texts) {
        auto table = std::make_unique<ODTabDati>(&doc, kTableId);
        table->SetName(CStringW(u"Accounts"));
        table->SetSaveRows(true);
        table->SetSaveStructure(true);
        // Saved rows, saved structure and own import are all set on the table that merges take
        // rows into.
        table->SetOwnImport(true);
        ColonnaList view;
        view.SetViewNumber(1);
        view.InsertColumn(
            ColumnRecord(CStringW(u"Text"), kTextColumn, FieldTypeInfo(FieldTypeInfo::kString), 100), -1);
        table->GetViews().SetView(view);
        for (const char* text : texts) {
            RowRecord row;
            row.SetCellText(kTextColumn, W(text));
            table->GetRows().Append(row, true);
        }
        // The raw pointer is taken before ownership moves into the document.
        ODTabDati* raw = table.get();
        doc.AddUnit(std::move(table));
        return raw;
    }

    // The other file gets its own parameter table, a file name and the header Theirs, so message
    // subjects, closing and header taking can be seen; its logic pointer is not kept.
    std::unique_ptr<OrvCartella> MakeOther(int group, int kind, std::initializer_list<const char*> texts) {
        NewFileDescriptor descriptor(group, kind, 100);
        auto doc = std::make_unique<OrvCartella>(descriptor);
        doc->GetBaseData().fileType = descriptor.fileType;
        MergeLogic* unused = nullptr;
        Retype(*doc, group, kind, unused);
        doc->EnsureParameterTable();
        doc->SetFileName(W("/data/other.qv2"));
        doc->GetBaseData().Intestazione1 = W("Theirs");
        MakeImportTable(*doc, texts);
        return doc;
    }

    // Text column of this document's table 100, in row order.
    std::vector<std::string> OwnTexts() const {
        return Column(document->GetTable(kTableId)->GetRows(), kTextColumn);
    }

    MergeLogic* mergeLogic = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(FileMergeTest, RefusedFilesChangeNothingAndAreClosedUnlessTheyWereOpen) {
    struct Case {
        int group;
        int kind;
        bool self;
        bool wasOpen;
        int message;
    };
    // Group 100 is not this document's family; the second case merges the document with itself,
    // reported as already open.
    for (const Case& c : {Case{100, 100, false, false, 3067}, Case{0, 0, true, true, 3135}}) {
        SCOPED_TRACE(c.message);
        std::unique_ptr<OrvCartella> other;
        dialogs.other = c.self ? document.get() : (other = MakeOther(c.group, c.kind, {"x"})).get();
        dialogs.otherWasOpen = c.wasOpen;
        dialogs.closed.clear();
        // All answers are yes, so a refusal cannot come from an answer.
        dialogs.answers = {true, true, true};
        dialogs.asked.clear();

        EXPECT_FALSE(CmdMergeFile(*document, dialogs));
        ASSERT_NE(LastMessage(), nullptr);
        EXPECT_EQ(LastMessage()->helpId, c.message);
        EXPECT_EQ(S(LastMessage()->subject), S(dialogs.other->GetFileName()));
        // Both refusals come before any question, and the message names the other file.
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_EQ(OwnTexts(), (std::vector<std::string>{"a0", "a1"}));
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(dialogs.closed.size(), c.wasOpen ? 0u : 1u);
        if (!c.wasOpen) {
            EXPECT_EQ(dialogs.closed[0], dialogs.other);
        }
    }
    EXPECT_TRUE(mergeLogic->mergedFrom.empty());
}

TEST_F(FileMergeTest, AnsweringNoToEitherWarningChangesNothing) {
    const auto other = MakeOther(130, 100, {"b0"});
    dialogs.other = other.get();
    RowRecord step;
    // One undo step is stored first, so the count staying 1 shows that a refused merge adds
    // nothing and clears nothing.
    auto kept = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, document->GetTable(kTableId));
    kept->AddSavedRow(step, 0);
    ASSERT_TRUE(document->GetUndoHistory().Add(std::move(kept)));

    // One script answers no to the first question; the other answers yes, then no to the second.
    for (const std::deque<bool>& answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
        dialogs.answers = answers;
        dialogs.asked.clear();
        EXPECT_FALSE(CmdMergeFile(*document, dialogs));
        // Another kind of the same family asks first, then the final warning.
        EXPECT_EQ(dialogs.asked, (std::vector<int>(answers.size() == 1 ? std::vector<int>{3136}
                                                                       : std::vector<int>{3136, 3125})));
        EXPECT_EQ(OwnTexts(), (std::vector<std::string>{"a0", "a1"}));
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
    }
    // The other file, not open before, is closed after each of the two attempts.
    EXPECT_EQ(dialogs.closed.size(), 2u);
}

TEST_F(FileMergeTest, MergeTakesTheRowsAndCanBeUndoneInOneStep) {
    const auto other = MakeOther(130, 100, {"b0", "b1"});
    dialogs.other = other.get();
    // Yes to the kind question and the final warning, no to the third question.
    dialogs.answers = {true, true, false};
    ASSERT_TRUE(document->GetUndoHistory().IsEnabled());

    ASSERT_TRUE(CmdMergeFile(*document, dialogs));
    EXPECT_EQ(dialogs.asked, (std::vector<int>{3136, 3125, 3137}));
    // The other file's rows are appended after the own rows, and the other file keeps its rows.
    EXPECT_EQ(OwnTexts(), (std::vector<std::string>{"a0", "a1", "b0", "b1"}));
    EXPECT_EQ(Column(other->GetTable(kTableId)->GetRows(), kTextColumn),
              (std::vector<std::string>{"b0", "b1"}));
    // No to the headers: this document keeps its own.
    EXPECT_EQ(S(document->GetBaseData().Intestazione1), "Mine");
    EXPECT_EQ(mergeLogic->mergedFrom, (std::vector<OrvCartella*>{other.get()}));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(dialogs.closed, (std::vector<OrvCartella*>{other.get()}));

    StoriaUndo& history = document->GetUndoHistory();
    ASSERT_EQ(history.GetUndoCount(), 1);
    // The whole merge is one undo step, named 3125 and of kind kViewsOrParams, and undoing it
    // restores the own rows.
    EXPECT_EQ(history.TopUndo()->GetName(), 3125);
    EXPECT_EQ(history.TopUndo()->GetKind(), OperazioneUndo::kViewsOrParams);
    ASSERT_TRUE(history.Undo(document->GetTable(kTableId)));
    EXPECT_EQ(OwnTexts(), (std::vector<std::string>{"a0", "a1"}));
}

TEST_F(FileMergeTest, SameKindAsksNoKindQuestionAndYesTakesTheHeaders) {
    // Kind 110 equals this document's kind, so the kind question is skipped.
    const auto other = MakeOther(130, 110, {"c0"});
    dialogs.other = other.get();
    dialogs.otherWasOpen = true;
    dialogs.answers = {true, true};
    ASSERT_TRUE(CmdMergeFile(*document, dialogs));
    EXPECT_EQ(dialogs.asked, (std::vector<int>{3125, 3137}));
    // Yes to the third question takes the other file's header.
    EXPECT_EQ(S(document->GetBaseData().Intestazione1), "Theirs");
    // The other file was reported open, so it is not closed.
    EXPECT_TRUE(dialogs.closed.empty());
}

TEST_F(FileMergeTest, WithoutAHostThatCommitsMemorizedTextsNothingIsTaken) {
    DocumentHost refusing;
    // A plain DocumentHost replaces the derived table host for this merge only.
    DocumentHost* previous = SetDocumentHost(&refusing);
    const auto other = MakeOther(130, 110, {"c0"});
    dialogs.other = other.get();
    dialogs.answers = {true, true};
    EXPECT_FALSE(CmdMergeFile(*document, dialogs));
    // Restored before the checks; EXPECT does not abort, so this line always runs.
    SetDocumentHost(previous);
    EXPECT_EQ(OwnTexts(), (std::vector<std::string>{"a0", "a1"}));
    EXPECT_EQ(S(document->GetBaseData().Intestazione1), "Mine");
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    EXPECT_TRUE(mergeLogic->mergedFrom.empty());
    // Even when the merge takes nothing, the other file is still closed.
    EXPECT_EQ(dialogs.closed.size(), 1u);
}

class RecordingWindow : public FakeWindow {
public:
    using FakeWindow::FakeWindow;
    // Records each open request and reports success, so the test can see where the differences
    // table is opened.
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        return true;
    }
    std::vector<DataUnitPosition> opened;
};

TEST_F(FileMergeTest, CompareProposesTheLastFileAndOpensTheDifferences) {
    RecordingWindow window(document.get());
    windows.windows.push_back(&window);
    // The active window is the one expected to open the differences table.
    document->SetActiveWindow(&window);
    // The path stored here is what the compare proposes in its open-file dialog.
    ASSERT_TRUE(
        document->SetParamText(W("/data/last.qv2"), W("CARTELLA"), W("VARIA"), W("NomeFileConfronto")));

    const auto other = MakeOther(130, 100, {"d0"});
    dialogs.other = other.get();
    ASSERT_TRUE(Cmd2237(*document, dialogs));
    // The stored path was proposed, and after the compare the chosen file's path replaces it.
    EXPECT_EQ(dialogs.proposed, (std::vector<std::string>{"/data/last.qv2"}));
    CStringW stored;
    document->GetParamText(stored, W("CARTELLA"), W("VARIA"), W("NomeFileConfronto"));
    EXPECT_EQ(S(stored), "/data/other.qv2");
    ASSERT_NE(document->GetTable(1000), nullptr);
    EXPECT_EQ(S(document->GetTable(1000)->GetName()), "Differences");
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, 1000);
    // The differences table is opened with view, row and column all -1.
    EXPECT_EQ(window.opened[0].viewIndex, -1);
    EXPECT_EQ(window.opened[0].row, -1);
    EXPECT_EQ(window.opened[0].column, -1);
    EXPECT_EQ(dialogs.closed, (std::vector<OrvCartella*>{other.get()}));
    // A compare never asks and never changes the rows.
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(OwnTexts(), (std::vector<std::string>{"a0", "a1"}));

    // An incompatible file: 3067 with its path, which is still remembered.
    const auto incompatible = MakeOther(100, 100, {});
    incompatible->SetFileName(W("/data/double.qv2"));
    dialogs.other = incompatible.get();
    // Removing 1000 first lets the check below show that a refused compare creates no differences
    // table.
    document->DeleteUnit(1000);
    EXPECT_FALSE(Cmd2237(*document, dialogs));
    EXPECT_EQ(LastMessage()->helpId, 3067);
    EXPECT_EQ(S(LastMessage()->subject), "/data/double.qv2");
    EXPECT_EQ(document->GetTable(1000), nullptr);
    document->GetParamText(stored, W("CARTELLA"), W("VARIA"), W("NomeFileConfronto"));
    // The incompatible file's path is stored even though the compare is refused, and no window is
    // opened.
    EXPECT_EQ(S(stored), "/data/double.qv2");
    EXPECT_EQ(window.opened.size(), 1u);

    // With no file returned by the dialog, Cmd2237 fails.
    dialogs.other = nullptr;
    EXPECT_FALSE(Cmd2237(*document, dialogs));
}

} // namespace
