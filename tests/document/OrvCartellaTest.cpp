/*
 * Tests OrvCartella, the document. The tests cover row deletion, insertion and replacement with
 * undo and redo, and refusals on protected tables and rows. They also cover undo steps whose table
 * was deleted, change notification, and the modified flag with its change minutes. Further tests
 * check titles, path resolution, unit order and lookup, compatible kinds, operations that need a
 * document host, copying tables and properties, and the document's teardown of its views and
 * windows. Keys and Texts read the row keys and text column of a fixture table. NumberingHost
 * hands out increasing new-file numbers and owns the documents it makes; tests install it with
 * SetDocumentHost and put the previous host back at the end.
 */
#include "DocumentFixture.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/OperazioneUndo.h"
#include "platform/MonotonicClock.h"

#include <functional>

namespace {

class OrvCartellaTest : public DocumentFixture {
protected:
    std::vector<int> Keys(const ODTabDati* table) const {
        std::vector<int> keys;
        for (int i = 0; i < table->GetRowCount(); ++i)
            keys.push_back(table->GetRows().RowAt(i)->GetRowKey());
        return keys;
    }
    std::vector<std::u16string> Texts(const ODTabDati* table) const {
        std::vector<std::u16string> texts;
        for (int i = 0; i < table->GetRowCount(); ++i)
            texts.push_back(Cell(table, i, kTextColumn));
        return texts;
    }
};

// A host that hands out new-file numbers and keeps made documents.
class NumberingHost : public DocumentHost {
public:
    // last starts at 0, so the first new file gets number 1, as
    // OperationsOfLaterSubsystemsRefuseWithoutAHost expects.
    int TakeNewFileNumber() override { return ++last; }
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool) override {
        made.push_back(std::make_unique<OrvCartella>(descriptor));
        made.back()->GetBaseData().fileType = descriptor.fileType;
        return made.back().get();
    }
    bool OpenDocumentWindow(OrvCartella* document, int) override {
        shown.push_back(document);
        return true;
    }
    bool CommitMemorizedTextTable(OrvCartella&) override { return true; }
    int last = 0;
    std::vector<std::unique_ptr<OrvCartella>> made;
    std::vector<OrvCartella*> shown;
};

} // namespace

TEST_F(OrvCartellaTest, DeletedRowsComeBackWithTheirKeysAndGoAgainOnRedo) {
    ODTabDati* table = MakeTable(10);
    const std::vector<int> keys = Keys(table);
    const std::vector<std::u16string> texts = Texts(table);
    // Clearing the recorded calls first means only the deletion's hooks are counted.
    logic->Clear();

    // Removes rows 5, 6 and 7 of ten. Seven rows remain, and row 5 now holds the former row 8,
    // "r8". RowRemoving runs once per removed row, starting at row 5.
    ASSERT_TRUE(document->DeleteRows(table, true, 5, 3));
    EXPECT_EQ(table->GetRowCount(), 7);
    EXPECT_EQ(Cell(table, 5, kTextColumn), u"r8");
    EXPECT_EQ(logic->Calls("RowRemoving").size(), 3u);
    EXPECT_EQ(logic->Calls("RowRemoving")[0].row, 5);
    EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 7, 5, 2}));
    // The three removed rows are kept in the history's edit rows, and the step is named
    // kDeleteRowsUndoText.
    EXPECT_EQ(document->GetUndoHistory().GetEditRows().GetCount(), 3);
    ASSERT_NE(document->GetUndoHistory().TopUndo(), nullptr);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), OrvCartella::kDeleteRowsUndoText);

    StoriaUndo& history = document->GetUndoHistory();
    ASSERT_TRUE(history.Undo(table));
    EXPECT_EQ(Keys(table), keys);
    EXPECT_EQ(Texts(table), texts);
    ASSERT_NE(history.TopRedo(), nullptr);
    const OperazioneUndo* inverse = history.TopRedo()->GetInverse();
    ASSERT_NE(inverse, nullptr);

    ASSERT_TRUE(history.Redo(table));
    EXPECT_EQ(table->GetRowCount(), 7);
    EXPECT_EQ(Cell(table, 5, kTextColumn), u"r8");

    // The second undo runs the same step with the inverse it made the first time.
    ASSERT_TRUE(history.Undo(table));
    EXPECT_EQ(Keys(table), keys);
    ASSERT_NE(history.TopRedo(), nullptr);
    EXPECT_EQ(history.TopRedo()->GetInverse(), inverse);
    // After the second undo the only step is on the redo side.
    EXPECT_EQ(history.GetUndoCount(), 0);
}

TEST_F(OrvCartellaTest, DeletingRowsRangesAndRefusals) {
    struct Case {
        const char* name;
        int rows;
        int first;
        int count;
        bool ok;
        int remaining;
        int message; // 0: none
    };
    // A count of 0 removes one row. A count running past the end stops at the last row: rows 3 and
    // 4 of five go, leaving 3. A first row equal to the row count, or below 0, is refused with no
    // message. Deleting every row leaves one empty row.
    const Case cases[] = {
        {"count 0 deletes the first row only", 5, 2, 0, true, 4, 0},
        {"a count past the end is cut", 5, 3, 10, true, 3, 0},
        {"first row equal to the row count", 5, 5, 1, false, 5, 0},
        {"negative first row", 5, -1, 2, false, 5, 0},
        {"every row leaves one empty row", 5, 0, 5, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ODTabDati* table = MakeTable(c.rows);
        messages.Clear(true);
        EXPECT_EQ(document->DeleteRows(table, true, c.first, c.count), c.ok);
        EXPECT_EQ(table->GetRowCount(), c.remaining);
        EXPECT_EQ(messages.GetCount(), 0);
        // Table 100 is deleted after each case, so the next MakeTable starts fresh.
        document->DeleteUnit(kTableId);
    }
    ODTabDati* emptied = MakeTable(3);
    // With the second argument false, removing all three rows also leaves one empty row behind.
    ASSERT_TRUE(document->DeleteRows(emptied, false, 0, 3));
    EXPECT_TRUE(emptied->GetRows().RowAt(0)->IsEmpty());
}

TEST_F(OrvCartellaTest, ProtectedTablesAndRowsAreRefusedWithTheirMessages) {
    ODTabDati* table = MakeTable(6);
    const std::vector<std::u16string> texts = Texts(table);
    table->SetProtectedTable(true);
    RigaList added;
    added.Append(RowRecord(), true);
    // Deleting, inserting with a position and inserting with -1 are each refused on a protected
    // table with kProtectedTableMessage. No row changes, no RowInserted call is made and no undo
    // step is added.
    const std::function<bool()> changes[] = {
        [&] { return document->DeleteRows(table, true, 0, 1); },
        [&] { return document->InsertRows(table, 0, true, &added, 2); },
        [&] { return document->InsertRows(table, 0, false, &added, -1); },
    };
    for (const auto& change : changes) {
        messages.Clear(true);
        logic->Clear();
        EXPECT_FALSE(change());
        ASSERT_NE(LastMessage(), nullptr);
        EXPECT_EQ(LastMessage()->helpId, OrvCartella::kProtectedTableMessage);
        EXPECT_EQ(Texts(table), texts);
        EXPECT_TRUE(logic->Calls("RowInserted").empty());
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    }

    table->SetProtectedTable(false);
    // Locking row 4 makes a deletion of rows 2 to 4 fail with kProtectedRowsMessage, while rows 2
    // and 3 can still go.
    table->GetRows().RowAt(4)->SetProtection(RowRecord::kLocked);
    EXPECT_FALSE(document->DeleteRows(table, true, 2, 3));
    EXPECT_EQ(LastMessage()->helpId, OrvCartella::kProtectedRowsMessage);
    EXPECT_EQ(table->GetRowCount(), 6);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    EXPECT_TRUE(document->DeleteRows(table, true, 2, 2));
}

TEST_F(OrvCartellaTest, InsertedRowsGetNewKeysAndUndoRemovesThem) {
    ODTabDati* table = MakeTable(4);
    const std::vector<int> keys = Keys(table);
    RigaList rows;
    for (int i = 0; i < 3; ++i) {
        RowRecord row;
        row.SetCellText(kTextColumn, Text("new", i));
        row.SetRowKey(1); // a key of the source list, not of the table
        rows.Append(row, false);
    }
    logic->Clear();
    ASSERT_TRUE(document->InsertRows(table, 3333, true, &rows, 1));
    EXPECT_EQ(Texts(table),
              (std::vector<std::u16string>{u"r0", u"new0", u"new1", u"new2", u"r1", u"r2", u"r3"}));
    const auto inserted = logic->Calls("RowInserted");
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_EQ(inserted[2].row, 3);
    std::vector<int> after = Keys(table);
    std::sort(after.begin(), after.end());
    // Every copied row carried key 1, yet after sorting no two neighbours are equal, so the table
    // gave each new row its own key.
    EXPECT_EQ(std::adjacent_find(after.begin(), after.end()), after.end()); // all keys distinct
    EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 4, 1, 2}));
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3333);

    ASSERT_TRUE(document->GetUndoHistory().Undo(table));
    EXPECT_EQ(Keys(table), keys);

    // A position past the end appends.
    ASSERT_TRUE(document->InsertRows(table, 3333, false, &rows, 99));
    EXPECT_EQ(Cell(table, 4, kTextColumn), u"new0");
}

TEST_F(OrvCartellaTest, ReplacedRowKeepsItsKeyAndUndoes) {
    ODTabDati* table = MakeTable(3);
    const int key = table->GetRows().RowAt(1)->GetRowKey();
    RowRecord replacement;
    replacement.SetCellText(kTextColumn, CStringW(u"other"));
    replacement.SetRowKey(999);
    logic->Clear();
    // The row takes the replacement's text but keeps its own key, not 999. RowRemoving runs before
    // the single RowInserted.
    ASSERT_TRUE(document->ReplaceRow(table, 1, replacement));
    EXPECT_EQ(Cell(table, 1, kTextColumn), u"other");
    EXPECT_EQ(table->GetRows().RowAt(1)->GetRowKey(), key);
    EXPECT_EQ(logic->calls.front().name, "RowRemoving");
    EXPECT_EQ(logic->Count("RowInserted"), 1);
    EXPECT_EQ(views.NotesOf(kTableId).back(), (RecordingViewList::Note{kTableId, 5, 1, 1}));
    // Index 3 is past the last of three rows, so it is refused.
    EXPECT_FALSE(document->ReplaceRow(table, 3, replacement));

    ASSERT_TRUE(document->GetUndoHistory().Undo(table));
    EXPECT_EQ(Cell(table, 1, kTextColumn), u"r1");
    EXPECT_EQ(table->GetRows().RowAt(1)->GetRowKey(), key);
}

// The history names its table by number and instance: a table deleted and
// made again under the same number is not the one a step was recorded for.
TEST_F(OrvCartellaTest, UndoAfterTheTableWentAwayLeavesTheDocumentConsistent) {
    ODTabDati* table = MakeTable(8, 1000);
    ASSERT_TRUE(document->DeleteRows(table, true, 2, 3));
    ASSERT_TRUE(document->DeleteUnit(1000));
    EXPECT_EQ(document->FindUnit(1000), nullptr);
    ODTabDati* again = MakeTable(4, 1000);
    const std::vector<std::u16string> rows{u"r0", u"r1", u"r2", u"r3"};
    StoriaUndo& history = document->GetUndoHistory();
    // The new table under number 1000 is a different instance, so the recorded deletion is not
    // offered for it.
    EXPECT_FALSE(history.CanUndo(again));
    // Run directly, the stale step touches nothing.
    ASSERT_NE(history.TopUndo(), nullptr);
    history.TopUndo()->Execute();
    EXPECT_EQ(Texts(again), rows);

    // A document-wide step chained with a stale one: the undo runs the chain,
    // the stale part does nothing and the document stays whole.
    ODTabDati* lone = MakeTable(5, 1001);
    ASSERT_TRUE(document->DeleteRows(lone, false, 0, 1));
    auto step =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, static_cast<OrvDataUnit*>(nullptr));
    step->SetDocument(document.get());
    auto stale =
        std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsDeleted, static_cast<OrvDataUnit*>(lone), 0, 0);
    RowRecord saved;
    saved.SetCellText(kTextColumn, CStringW(u"saved"));
    stale->AddSavedRow(saved, 0);
    step->Chain(std::move(stale));
    ASSERT_TRUE(history.Add(std::move(step)));
    // Deleting table 1001 leaves the chained row step without its table.
    ASSERT_TRUE(document->DeleteUnit(1001));
    EXPECT_TRUE(history.CanUndo(again));
    history.Undo(again);
    history.Redo(again);
    history.Undo(again);
    EXPECT_EQ(Texts(again), rows);
    EXPECT_EQ(document->FindUnit(1001), nullptr);
    // Undo, redo and undo again change neither table 1000's texts nor bring table 1001 back, and
    // the unit count stays as it was before table 1001 was made.
    EXPECT_EQ(document->GetUnitCount(), 2);
}

TEST_F(OrvCartellaTest, AfterChangeRecalculatesThenTellsTheDocumentsViews) {
    logic->Clear();
    document->UpdateAfterChange();
    ASSERT_EQ(logic->calls.size(), 1u);
    // The only logic call is RecalculateIfDirty, and the document itself is reported once to the
    // views.
    EXPECT_EQ(logic->calls[0], (FakeLogic::Call{"RecalculateIfDirty", 0, 1, 0, CStringW()}));
    EXPECT_EQ(views.documentNotes, (std::vector<OrvCartella*>{document.get()}));
}

TEST_F(OrvCartellaTest, ModifiedFlagKeepsTheMinuteOfTheFirstChangeNotCopied) {
    // 5 * 60000 + 59999 ms is the last millisecond of minute 5, so the first change is stamped
    // minute 5; Advance(1) moves to 360000 ms, minute 6.
    ManualMonotonicClock clock(5 * 60000 + 59999);
    const MonotonicClock* previous = InstallMonotonicClock(&clock);
    ODTabDati* table = MakeTable(2);
    CStringW text(u"x");
    ASSERT_TRUE(table->SetCellText(0, kTextColumn, text));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetFirstUncopiedChangeMinute(), 5);
    // Later changes leave it; a copy that holds them all clears it.
    clock.Advance(1);
    document->SetModified(true);
    EXPECT_EQ(document->GetFirstUncopiedChangeMinute(), 5);
    // The automatic copy time is read from the clock, minute 6, on its own; only MarkChangesCopied
    // clears the first uncopied change.
    document->MarkAutomaticCopyTime();
    EXPECT_EQ(document->GetLastAutomaticCopyMinute(), 6);
    document->MarkChangesCopied();
    EXPECT_EQ(document->GetFirstUncopiedChangeMinute(), std::nullopt);
    document->SetModified(true);
    EXPECT_EQ(document->GetFirstUncopiedChangeMinute(), 6);

    // Clearing the flag also clears the minute and the table's own modified flag.
    document->SetModified(false);
    EXPECT_EQ(document->GetFirstUncopiedChangeMinute(), std::nullopt);
    EXPECT_FALSE(table->IsModified());

    // A unit that is not saved with the document does not make it modified.
    ODTabDati scratch(document.get(), 77);
    scratch.SetModified(true);
    EXPECT_FALSE(document->IsModified());
    // The clock is installed for the whole program, so the previous one must be put back.
    InstallMonotonicClock(previous);
}

TEST_F(OrvCartellaTest, TitleOfNewAndReadOnlyDocuments) {
    document->GetBaseData().newFileNumber = 2;
    // A new file's title is language string 4031 followed by " - " and its number; number 0 adds
    // nothing.
    EXPECT_EQ(document->GetWindowTitle(), LoadLangString(4031) + CStringW(u" - 2"));
    document->GetBaseData().newFileNumber = 0;
    EXPECT_EQ(document->GetWindowTitle(), LoadLangString(4031));

    document->SetFileName(CStringW(u"/data/books/ledger.qv2"));
    document->SetReadOnly(true);
    CStringW shortened;
    ShortenPathForDisplay(shortened, CStringW(u"/data/books/ledger.qv2"), OrvCartella::kTitlePathLength);
    // A read-only file shows its path shortened to kTitlePathLength, followed directly by "[Read
    // only]" with no space between.
    EXPECT_EQ(document->GetWindowTitle(), shortened + CStringW(u"[Read only]"));
}

TEST_F(OrvCartellaTest, PathsAreResolvedAgainstTheDocumentsFolder) {
    struct Case {
        const char16_t* file;
        const char16_t* path;
        bool beside;
        const char16_t* resolved;
    };
    // With no file name, the path is returned as given. Otherwise surrounding spaces are trimmed
    // and a relative path is joined to the document's folder. An absolute path is kept, unless the
    // second argument is true; then only its file name is placed in the folder. A blank path gives
    // an empty result.
    const Case cases[] = {
        {u"", u"notes.txt", false, u"notes.txt"},
        {u"/data/books/a.qv2", u"  notes.txt ", false, u"/data/books/notes.txt"},
        {u"/data/books/a.qv2", u"sub/notes.txt", false, u"/data/books/sub/notes.txt"},
        {u"/data/books/a.qv2", u"/etc/notes.txt", false, u"/etc/notes.txt"},
        {u"/data/books/a.qv2", u"/etc/notes.txt", true, u"/data/books/notes.txt"},
        {u"/data/books/a.qv2", u"   ", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        document->SetFileName(CStringW(c.file));
        EXPECT_EQ(document->ResolvePath(CStringW(c.path), c.beside), CStringW(c.resolved));
    }
    document->SetFileName(CStringW(u"/data/books/a.qv2"));
    // Paths inside the document's folder become relative; paths outside it, or any path when there
    // is no file name, come back unchanged.
    EXPECT_EQ(document->MakeRelativePath(CStringW(u"/data/books/sub/x.txt")), CStringW(u"sub/x.txt"));
    EXPECT_EQ(document->MakeRelativePath(CStringW(u"/data/other/x.txt")), CStringW(u"/data/other/x.txt"));
    document->SetFileName(CStringW());
    EXPECT_EQ(document->MakeRelativePath(CStringW(u"/data/x.txt")), CStringW(u"/data/x.txt"));
}

TEST_F(OrvCartellaTest, UnitsInDisplayOrder) {
    auto add = [&](int id, int order) {
        auto unit = std::make_unique<ODTabDati>(document.get(), id);
        unit->SetDisplayOrder(order);
        document->AddUnit(std::move(unit));
    };
    add(1, 10);
    add(2, 20);
    add(3, 20); // newer, same order as 2
    add(4, 30);
    // Parameter table: order 900.
    EXPECT_EQ(document->NextUnitInOrder(nullptr)->GetUnitId(), 1);
    EXPECT_EQ(document->NextUnitInOrder(document->FindUnit(1))->GetUnitId(), 3);
    EXPECT_EQ(document->NextUnitInOrder(document->FindUnit(3))->GetUnitId(), 4);
    EXPECT_EQ(document->NextUnitInOrder(document->FindUnit(50)), nullptr);
    EXPECT_EQ(document->PreviousUnitInOrder(nullptr)->GetUnitId(), 50);
    EXPECT_EQ(document->PreviousUnitInOrder(document->FindUnit(4))->GetUnitId(), 3);
    EXPECT_EQ(document->PreviousUnitInOrder(document->FindUnit(2))->GetUnitId(), 1);
    EXPECT_EQ(document->PreviousUnitInOrder(document->FindUnit(1)), nullptr);
    EXPECT_FALSE(document->AddUnit(nullptr));
}

TEST_F(OrvCartellaTest, UnitsByNameAndNumber) {
    ODTabDati* table = MakeTable(1);
    // The upper-case name finds the table only when the second argument is false. The XML name
    // "Accounts" is found with true.
    EXPECT_EQ(document->FindUnitByName(CStringW(u"ACCOUNTS"), false), table);
    EXPECT_EQ(document->FindUnitByName(CStringW(u"ACCOUNTS"), true), nullptr);
    EXPECT_EQ(document->FindUnitByXmlName(CStringW(u"Accounts"), true), table);
    EXPECT_EQ(document->GetTable(kTableId), table);
    EXPECT_EQ(document->CountShownUnits(), 1);
    EXPECT_TRUE(document->HoldsUnit(table));
    // The unit's reference pairs the document's serial with the table number.
    EXPECT_EQ(table->GetUnitRef(), DataUnitRef(document->GetSerial(), kTableId));
}

TEST_F(OrvCartellaTest, CompatibleKinds) {
    struct Case {
        FileTypeTriple mine;
        FileTypeTriple theirs;
        bool compatible;
    };
    // The cases fix which pairs of type triples count as compatible; a null document never does.
    const Case cases[] = {
        {{100, 110, 100}, {100, 110, 0}, true},    {{100, 100, 100}, {100, 130, 100}, true},
        {{130, 100, 100}, {130, 110, 100}, true},  {{110, 110, 100}, {110, 100, 100}, true},
        {{130, 110, 100}, {110, 110, 100}, false}, {{100, 140, 100}, {100, 100, 100}, false},
        {{400, 100, 100}, {400, 120, 100}, true},  {{100, 200, 100}, {100, 500, 100}, false},
    };
    NewFileDescriptor descriptor;
    OrvCartella other(descriptor);
    for (const Case& c : cases) {
        const std::u16string mine(c.mine.ToText().Characters());
        SCOPED_TRACE(std::string(mine.begin(), mine.end()));
        document->GetBaseData().fileType = c.mine;
        other.GetBaseData().fileType = c.theirs;
        EXPECT_EQ(document->IsCompatibleWith(&other), c.compatible);
    }
    EXPECT_FALSE(document->IsCompatibleWith(nullptr));
}

// Until the list of open documents and the derived tables exist, the
// operations that need them refuse and change nothing.
TEST_F(OrvCartellaTest, OperationsOfLaterSubsystemsRefuseWithoutAHost) {
    document->SetFileName(CStringW(u"/data/a.qv2"));
    // Without a host that hands out numbers, resetting fails and the file name stays.
    EXPECT_FALSE(document->ResetAsNewFile());
    EXPECT_EQ(document->GetFileName(), CStringW(u"/data/a.qv2"));
    EXPECT_EQ(document->CreateFileLikeThis(), nullptr);
    EXPECT_EQ(document->CreateDerivedTable(1000, 100), nullptr);
    NewFileDescriptor descriptor;
    OrvCartella source(descriptor);
    EXPECT_FALSE(document->CopyTablesFrom(&source, 0));

    NumberingHost host;
    DocumentHost* previous = SetDocumentHost(&host);
    // With NumberingHost, the reset clears the file name, takes new-file number 1 and sends a
    // window note with code 100.
    ASSERT_TRUE(document->ResetAsNewFile());
    EXPECT_FALSE(document->GetFileName().HasText());
    EXPECT_EQ(document->GetBaseData().newFileNumber, 1);
    ASSERT_FALSE(windows.notes.empty());
    EXPECT_EQ(windows.notes.back().code, 100);

    MakeTable(3);
    document->GetBaseData().Intestazione1 = CStringW(u"Company");
    // The new document copies the header, has the same kind of file type and is shown in a window.
    OrvCartella* made = document->CreateFileLikeThis();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(host.shown, (std::vector<OrvCartella*>{made}));
    EXPECT_EQ(made->GetBaseData().Intestazione1, CStringW(u"Company"));
    EXPECT_TRUE(made->GetFileType().SameKind(document->GetFileType()));
    SetDocumentHost(previous);
}

TEST_F(OrvCartellaTest, CopyingTablesMergesStructureOrImportsByTheUnitsFlag) {
    NumberingHost host;
    DocumentHost* previous = SetDocumentHost(&host);
    ODTabDati* mine = MakeTable(1);
    ODTabDati* imports = MakeTable(1, 200);
    imports->SetOwnImport(true);
    NewFileDescriptor descriptor;
    OrvCartella source(descriptor);
    for (int id : {kTableId, 200}) {
        auto table = std::make_unique<ODTabDati>(&source, id);
        ColonnaList view;
        view.SetViewNumber(1);
        view.InsertColumn(ColumnRecord(CStringW(u"Extra"), 4096, FieldTypeInfo(FieldTypeInfo::kString), 100),
                          -1);
        table->GetViews().SetView(view);
        RowRecord row;
        row.SetCellText(4096, CStringW(u"theirs"));
        table->GetRows().Append(row, true);
        source.AddUnit(std::move(table));
    }
    // Table 100 only gains the source's column 4096 and keeps its single row. Table 200, marked
    // with SetOwnImport, also appends the source's row, so it has two rows and row 1 reads
    // "theirs".
    EXPECT_TRUE(document->CopyTablesFrom(&source, 0));
    EXPECT_TRUE(mine->GetBaseColumns().HasColumn(4096));
    EXPECT_EQ(mine->GetRowCount(), 1); // structure only
    EXPECT_EQ(imports->GetRowCount(), 2);
    EXPECT_EQ(Cell(imports, 1, 4096), u"theirs");
    SetDocumentHost(previous);
}

TEST_F(OrvCartellaTest, PropertiesCopyAddsOnlyMissingFreeTexts) {
    NewFileDescriptor descriptor;
    OrvCartella other(descriptor);
    DocumentBaseData& theirs = other.GetBaseData();
    theirs.Intestazione1 = CStringW(u"Head");
    theirs.hashMethod = 3;
    theirs.ccVarLibereChiave.SetText(1, CStringW(u"Owner"));
    theirs.ccVarLibereValore.SetText(1, CStringW(u"Ann"));
    theirs.ccVarLibereChiave.SetText(2, CStringW(u"City"));
    theirs.ccVarLibereValore.SetText(2, CStringW(u"Bern"));
    DocumentBaseData& mine = document->GetBaseData();
    mine.ccVarLibereChiave.SetText(1, CStringW(u"City"));
    mine.ccVarLibereValore.SetText(1, CStringW(u"Rome"));
    logic->Clear();
    // The header and hash method are overwritten. Of the free texts, City already exists here, so
    // it keeps "Rome". Owner is missing, so it is added at slot 2 with "Ann". The 7 reaches the
    // logic's CopySettingsFrom as the recorded column.
    document->CopyPropertiesFrom(&other, 7);
    EXPECT_EQ(mine.Intestazione1, CStringW(u"Head"));
    EXPECT_EQ(mine.hashMethod, 3);
    CStringW name;
    CStringW value;
    mine.ccVarLibereChiave.GetText(2, name);
    mine.ccVarLibereValore.GetText(2, value);
    EXPECT_EQ(name, CStringW(u"Owner"));
    EXPECT_EQ(value, CStringW(u"Ann"));
    mine.ccVarLibereValore.GetText(1, value);
    EXPECT_EQ(value, CStringW(u"Rome"));
    EXPECT_EQ(mine.ccVarLibereChiave.CountItems(), 2);
    EXPECT_EQ(logic->Calls("CopySettingsFrom").at(0).column, 7);
}

TEST_F(OrvCartellaTest, DestructionTakesTheViewsAndWindowsAlong) {
    ODTabDati* table = MakeTable(1);
    FakeWindow window(document.get());
    windows.windows.push_back(&window);
    views.AddView(table, &window);
    ASSERT_EQ(views.CountViews(), 1);
    OrvCartella* raw = document.get();
    // Destroying the document removes its views and detaches it from the window list exactly once.
    document.reset();
    EXPECT_EQ(views.CountViews(), 0);
    EXPECT_EQ(windows.detached, (std::vector<OrvCartella*>{raw}));
}

TEST_F(OrvCartellaTest, ActiveWindowIsForgottenOnceClosed) {
    ODTabDati* table = MakeTable(1);
    FakeWindow window(document.get());
    FakeView* view = views.AddView(table, &window, true);
    window.current = view;
    document->SetActiveWindow(&window);
    // The window is not in the window list yet, so no active window is reported; once it is
    // listed, the window that was set is returned.
    EXPECT_EQ(document->GetActiveWindow(), nullptr); // not in the window list
    document->SetActiveWindow(&window);
    windows.windows.push_back(&window);
    EXPECT_EQ(document->GetActiveWindow(), &window);
    EXPECT_EQ(document->GetActiveTableView(table), view);
    // Only the table shown in the current view has an active table view; the parameter table has
    // none.
    EXPECT_EQ(document->GetActiveTableView(document->GetParameterTable()), nullptr);
    EXPECT_EQ(document->GetActiveUnit(), table);
    windows.windows.clear();
    // Once the window list is empty, no active view is reported.
    EXPECT_EQ(document->GetActiveView(), nullptr);
}
