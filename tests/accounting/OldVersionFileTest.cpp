// Files of program versions 3.00 and 4.00 opened through the open road: the
// old readers, the moves of tables, columns, rows and settings, the password
// kept and asked once, the converted document and what its first save does.
// Every file is written by OldFileWriter from a text made here.

#include "../document/DocumentListFixture.h"
#include "../support/OldFile202Writer.h"
#include "../support/OldFileWriter.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContBase.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "core/FileUtils.h"
#include "core/TipoFile.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentHost.h"
#include "document/DocumentLoader.h"
#include "document/DocumentSaver.h"
#include "document/FileKinds.h"
#include "document/FontStyle.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoFileKovrel.h"
#include "document/TipoVisteList.h"
#include "services/ProgramSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that documents of program versions 3.00 and 4.00 open through the document list and come
// out converted. Column, OldTable and Table describe an old file's tables; TableText and FileText
// turn them into the leveled text that OldFileWriter::FromText makes into bytes. The fixture's
// Open writes those bytes under the test folder and opens them with DocumentList::OpenDocument,
// while ReadOld runs DocumentLoader's two old readers directly, without any conversion. Each test
// then reads back tables, cells, views, parameters, properties and messages, so the expected
// values are the renumbering and moving rules the conversion keeps.
struct Column {
    // The column number as written in the old file, before any renumbering; old 10 is read back as
    // 1010 after conversion in the double-entry tests.
    int number;
    // Written as key 1 of the column's record; tests find cells by number, never by this name.
    std::string name;
    // The payload of its data-type record, when it has one.
    std::string type = "";
};

// One table of an old file at level 1 of the document group. rows and
// secondRows are payloads of record 2 (the values); rowRecord1 the payload
// of every row's record 1.
struct OldTable {
    // Written as key 1 of the unit header and used as the number tests pass to GetTable.
    int id;
    // Written once for every view in viewNumbers, so each view carries its own copy of every
    // column.
    std::vector<Column> columns;
    // Each string is "column=value; ..." pairs keyed by old column numbers, written as one row
    // each.
    std::vector<std::string> rows;
    // Empty by default; written as the list of kind 2, which 3.00 places before the rows.
    std::vector<std::string> secondRows;
    // One view numbered 1 unless a test sets more; the damaged-file test clears it so no view
    // records are written at all.
    std::vector<int> viewNumbers{1};
    // Empty means no record 1 is written for the rows; otherwise the same payload goes to every
    // row of both lists.
    std::string rowRecord1;
};

// Builds a table with the default single view and no row record 1; callers change viewNumbers or
// rowRecord1 on the result afterwards.
OldTable Table(int id, std::vector<Column> columns, std::vector<std::string> rows,
                std::vector<std::string> secondRows = {}) {
    OldTable t;
    t.id = id;
    t.columns = std::move(columns);
    t.rows = std::move(rows);
    t.secondRows = std::move(secondRows);
    return t;
}

// Renders one table as lines of "depth record payload": the unit header at depth 1, groups at 2,
// views at 3, their columns at 4 and a column's type at 5 and 6, then the row lists; a table 103
// gets "3 1 1=103; 2=T103; 10=1; 11=1; 12=1".
std::string TableText(const OldTable& t, int version) {
    std::string s;
    // The unit header first: it gives the table its id.
    s += "1 1111\n2 1110\n3 1 1=" + std::to_string(t.id) + "; 2=T" + std::to_string(t.id) + "; 10=1; 11=1; 12=1\n";
    s += "2 1 1=0\n";
    s += "2 1106\n3 1 1=1\n";
    // For viewNumbers {1, 5, 30} this writes three view records, each followed by all of the
    // table's columns.
    for (const int view : t.viewNumbers) {
        s += "3 1104\n4 1 1=View" + std::to_string(view) + "; 2=" + std::to_string(view) + "; 3=1\n";
        for (const Column& c : t.columns) {
            s += "4 1105\n5 1 1=" + c.name + "; 10=" + std::to_string(c.number) + "; 12=1\n";
            // A type payload is written only when the column has one, as a 1110 record with a
            // record 1 beneath it.
            if (!c.type.empty()) s += "5 1110\n6 1 " + c.type + "\n";
        }
    }
    // Writes one row list: a count record whose key 2 is the number of rows and key 3 the list's
    // kind (1 or 2), then one 1103 record per row with its values as record 2.
    auto list = [&](const std::vector<std::string>& rows, int kind) {
        s += "2 1102\n";
        // 3.00 files have this record too; their readers do not use it.
        s += "3 1 2=" + std::to_string(rows.size()) + "; 3=" + std::to_string(version == 300 ? 9 : kind) + "\n";
        for (const std::string& row : rows) {
            s += "3 1103\n";
            // The same record 1 goes under every row of both lists, so all rows share its
            // protection and style keys.
            if (!t.rowRecord1.empty()) s += "4 1 " + t.rowRecord1 + "\n";
            s += "4 2 " + row + "\n";
        }
    };
    // The two branches differ only in list order, so secondRows comes first for 3.00 and second
    // for 4.00.
    if (version == 300) {
        // 3.00 gives the second list first, then the rows, without kinds.
        list(t.secondRows, 2);
        list(t.rows, 1);
    } else {
        list(t.rows, 1);
        list(t.secondRows, 2);
    }
    return s;
}

// A whole old file: header, document group with base data and tables.
std::string FileText(int group, int kind, int version, const std::string& baseData,
                     const std::vector<OldTable>& tables, int codePage = 0, bool masked = false) {
    // The header line carries group, kind, version, a zero and the code page; group 100, kind 120,
    // version 400 gives "header 100 120 400 0 0" when no code page is given.
    std::string s = "header " + std::to_string(group) + " " + std::to_string(kind) + " " +
                    std::to_string(version) + " 0 " + std::to_string(codePage) + "\n";
    // Only the code-page test and the 3.00 damaged-file case pass masked as true.
    if (masked) s += "mask on\n";
    // The base data lines are written as they are, straight under the group's record 1, so each
    // constant must already be leveled at depth 2.
    s += "0 1102\n1 1 1=103\n1 1103\n" + baseData;
    // Tables follow the base data in vector order, so DoubleEntryTables' table 50 is always the
    // last one written.
    for (const OldTable& t : tables) s += TableText(t, version);
    // Closes the document group after the last table.
    s += "1 9999\n";
    return s;
}

// The tables a double-entry file of either version needs to bind: accounts,
// transactions, account card and totals (4.00 also its parameter table).
std::vector<OldTable> DoubleEntryTables(int version) {
    std::vector<OldTable> tables;
    // Old column 11 holds the account number, read back as 1011 "1000" after conversion.
    tables.push_back(Table(100, {{10, "Group"}, {11, "Account"}, {12, "Description"}}, {"11=1000; 12=Cash"}));
    // Column 600 lies above 512, so the double-entry test expects its "own" at 600 + 3584 = 4184.
    tables.push_back(Table(103, {{10, "Date"}, {11, "Doc"}, {12, "Description"}, {60, "Amount"}, {600, "Mine"}},
                           {"10=20240105; 12=First; 60=12.50; 600=own"}));
    // Three views on the transactions; the 3.00 reader raises view 5 to 15 and leaves 1 and 30 as
    // they are.
    tables.back().viewNumbers = {1, 5, 30};
    // Tables 120 and 150 have no rows; they are only there so the double-entry kind binds.
    tables.push_back(Table(120, {{10, "Date"}}, {}));
    tables.push_back(Table(150, {{10, "Group"}}, {}));
    // The 4.00 parameter table already uses key columns 1010, 1011, 1012 and value 1020; its rows
    // are read back as the header text, the placement and, for kind 140, the exchange rate row.
    if (version == 400)
        tables.push_back(Table(50,
                          {{1010, "K1"}, {1011, "K2"}, {1012, "K3"}, {1020, "V"}},
                          {"1010=CARTELLA; 1011=DATIBASECARTELLA; 1012=Intestazione1; 1020=From params",
                           "1010=CARTELLA; 1011=DATIBASECARTELLA; 1012=LangID_current; 1020=0",
                           "1010=CONTADATIBASE; 1011=DIVISA; 1012=DivisaBase; 1020=CHF",
                           "1010=CONTADATIBASE; 1011=DIVISA; 1012=Divisa2; 1020=EUR",
                           "1010=CONTADATIBASE; 1011=DIVISA; 1012=Divisa2_Molt; 1020=1",
                           "1010=CONTADATIBASE; 1011=DIVISA; 1012=Divisa2_Cambio; 1020=1.5",
                           "1010=CONTADATIBASE; 1011=DIVISA; 1012=DecimaliImportiDivisa2; 1020=3",
                           "1010=MAINWINDOW; 1011=PLACEMENT; 1012=PosLeft; 1020=7"}));
    return tables;
}

// Record 1 holds headers at keys 10 and 11, decimals at 20 and the window placement at 40 to 44;
// record 10 holds the period at 10 and 11 and the basic currency at 30; record 20 is passed over
// by the readers.
constexpr const char* kBase300 = "2 1 10=Firm; 11=Year; 20=2; 40=10; 41=20; 42=300; 43=400; 44=1\n"
                                 "2 10 10=20240101; 11=20241231; 30=CHF\n"
                                 "2 12 1=margins\n"
                                 "2 20 1=passed over\n";
// Records 10 and 19 land in working bags 0 and 9 of the 4.00 reader, so their texts show which bag
// each record filled.
constexpr const char* kBase400 = "2 1 10=Firm; 11=Year; 20=2\n"
                                 "2 10 1=bag zero\n"
                                 "2 19 1=bag nine\n"
                                 "2 20 1=passed over\n";

// A null table yields an empty string, so a missing table fails as a wrong value instead of a
// crash.
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    if (table) table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// Registers the accounting kinds after the base setup, so an opened file of group 100, 130 or 135
// gets its accounting logic; they are unregistered only after the base teardown has run.
class OldVersionFileTest : public DocumentListFixture {
protected:
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
    }
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // The file written from the text and opened; null when the open failed.
    OrvCartella* Open(const std::string& text, const std::string& name = "old.qv2",
                      const CStringW* password = nullptr) {
        // Kept in path_ so a test can compare the document's file name and check the file's lock.
        path_ = Folder() + "/" + name;
        std::string bytes;
        std::string error;
        // An EXPECT, not an ASSERT: when the writer fails the empty bytes are still written and
        // the open then fails on them.
        EXPECT_TRUE(OldFileWriter::FromText(text, bytes, error)) << error;
        // The temporary stream is flushed and closed at the end of this statement, before
        // OpenDocument reads the file.
        std::ofstream(path_, std::ios::binary) << bytes;
        bool wasOpen = false;
        return list.OpenDocument(Utf8ToText(path_), password, wasOpen, false, true, true, true);
    }

    // Returns the text of the first message whose helpId matches, or an empty string when there is
    // none.
    std::string MessageText(int textId) const {
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == textId) return TextToUtf8(messages.GetMessage(i)->text);
        return std::string();
    }

    // The path of the last file Open wrote; each call overwrites it.
    std::string path_;
};

TEST_F(OldVersionFileTest, DoubleEntry300OpensConvertedWithItsTablesAndSettings) {
    messages.SetCommandMode(true);
    OrvCartella* document = Open(FileText(100, 100, 300, kBase300, DoubleEntryTables(300)));
    ASSERT_NE(document, nullptr);
    // Command mode is on, and the conversion's report is found among the messages with the source
    // version in its text.
    EXPECT_EQ(MessageText(DocumentLoader::kConversionText), "File conversion from version: 3.00");
    EXPECT_EQ(CountMessages(DocumentList::kInvalidFormatText), 0);
    // Converted and modified both hold right after the open, before anything has been saved.
    EXPECT_TRUE(document->IsConverted());
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(TextToUtf8(document->GetFileName()), path_);
    // The open road's lock stays with the converted document, and goes with it.
    EXPECT_TRUE(IsFileReadOnlyOrLocked(Utf8ToText(path_)));
    EXPECT_EQ(document->GetFileType().GetGroup(), 100);
    EXPECT_EQ(document->GetFileType().GetKind(), 100);
    // Group 100, kind 100 is bound to double-entry logic.
    EXPECT_NE(dynamic_cast<ContDoppia*>(document->GetAction()), nullptr);

    const DocumentBaseData& data = document->GetBaseData();
    EXPECT_EQ(TextToUtf8(data.Intestazione1), "Firm");
    EXPECT_EQ(TextToUtf8(data.Intestazione2), "Year");
    EXPECT_EQ(data.amountFormat.decimals, 2);

    // Columns 10..49 and 50..99 of the old file are the current 1010.. and 1350..;
    // 512 and up move by 3584.
    const ODTabDati* transactions = document->GetTable(103);
    ASSERT_NE(transactions, nullptr);
    ASSERT_EQ(transactions->GetRows().GetCount(), 1);
    EXPECT_EQ(Cell(transactions, 0, 1010), "20240105");
    EXPECT_EQ(Cell(transactions, 0, 1012), "First");
    EXPECT_EQ(Cell(transactions, 0, 1360), "12.50");
    // Worked number: old 600 plus 3584 gives 4184, and the column also exists in the table's base
    // columns, not only as cell text.
    EXPECT_EQ(Cell(transactions, 0, 4184), "own");
    EXPECT_TRUE(transactions->GetBaseColumns().HasColumn(4184));
    const ODTabDati* accounts = document->GetTable(100);
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(Cell(accounts, 0, 1011), "1000");

    // Keys 40-44 of the base data are the window placement rows.
    CStringW value;
    // Base-data key 42 "300" comes back as the PosRight row and key 44 "1" as IsMaximized.
    EXPECT_TRUE(document->GetParamText(value, u"MAINWINDOW", u"PLACEMENT", u"PosRight"));
    EXPECT_EQ(TextToUtf8(value), "300");
    EXPECT_TRUE(document->GetParamText(value, u"MAINWINDOW", u"PLACEMENT", u"IsMaximized"));
    EXPECT_EQ(TextToUtf8(value), "1");

    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    // Opening date and basic currency come from base-data record 10, keys 10 and 30.
    EXPECT_EQ(TextToUtf8(logic->GetProperties().openingDate), "20240101");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().baseCurrency), "CHF");
    CStringW margin;
    logic->GetReportMargins().GetText(10, margin);
    EXPECT_EQ(TextToUtf8(margin), "400");

    ASSERT_TRUE(list.CloseDocument(document));
    // Closing the document releases the lock the open took.
    EXPECT_FALSE(IsFileReadOnlyOrLocked(Utf8ToText(path_)));
}

// The old readers on their own: the tree of an old file read into a
// double-entry document as it stands, before any conversion.
struct ReadResult {
    // False both when the reader reports failure and when the writer, the open, the header or the
    // first record fails.
    bool read = false;
    // Owned by the result, not by the document list, so no conversion or registration takes place.
    std::unique_ptr<OrvCartella> document;
    // Copies of the loader's working bags, taken after the reader has run.
    ContCampo bags[DocumentLoader::kWorkingBagCount];
};

// Builds a double-entry document of 100.100 and its logic, reads the header, gives the file the
// header's format version before the first record is read, then runs ReadVersion400Document for
// version 400 and ReadVersion300Document for anything else.
ReadResult ReadOld(const std::string& text, const std::string& path) {
    ReadResult result;
    std::string bytes;
    std::string error;
    if (!OldFileWriter::FromText(text, bytes, error)) return result;
    std::ofstream(path, std::ios::binary) << bytes;
    result.document = std::make_unique<OrvCartella>(NewFileDescriptor(100, 100, 100));
    // The logic is set on the document before the loader is made with that document.
    result.document->SetAction(CreateFileKindLogic(result.document.get(), NewFileDescriptor(100, 100, 100)));
    TipoFileKovrel file(Utf8ToText(path));
    DocumentLoader loader(&file, result.document.get());
    if (!file.Open(TipoFile::kRead, false) || !ReadDocumentFileHeader(file, loader.GetHeader())) return result;
    file.SetFormatVersion(loader.GetHeader().formatVersion);
    if (!file.ReadRecord()) return result;
    result.read = loader.GetHeader().formatVersion == 400 ? loader.ReadVersion400Document()
                                                           : loader.ReadVersion300Document();
    // The bags are copied while the loader still exists, since it is local to this call.
    for (int i = 0; i < DocumentLoader::kWorkingBagCount; ++i) result.bags[i] = loader.GetWorkingBag(i);
    return result;
}

TEST_F(OldVersionFileTest, OldReadersTakeTheirOwnKeys) {
    struct Case {
        int version;
        int protection;
        int style;
        std::vector<int> views;
    };
    // 3.00: views 2-29 are raised by 10, styles converted; both: protection 2 is none.
    const Case cases[] = {{300, 0, 140 + kFontStyleBold, {1, 15, 30}}, {400, 0, 7, {1, 5, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OldTable t = Table(103, {{10, "Date"}, {12, "Description"}}, {"10=20240101; 12=Row"});
        t.viewNumbers = {1, 5, 30};
        t.rowRecord1 = "1=0; 3=2; 5=7; 6=44";
        const std::string base = c.version == 300 ? kBase300 : kBase400;
        ReadResult r = ReadOld(FileText(100, 100, c.version, base, {t}), Folder() + "/read.qv2");
        ASSERT_TRUE(r.read);
        const ODTabDati* table = r.document->GetTable(103);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetRows().GetCount(), 1);
        const RowRecord* row = table->GetRows().RowAt(0);
        EXPECT_EQ(row->GetProtection(), c.protection);
        EXPECT_EQ(row->GetStyle(), c.style);
        std::vector<int> views;
        // Walks the views until ViewAt returns null, keeping their numbers in order.
        for (int i = 0; const ColonnaList* view = table->GetViews().ViewAt(i); ++i) views.push_back(view->GetViewNumber());
        EXPECT_EQ(views, c.views);
        EXPECT_EQ(Cell(table, 0, 12), "Row");
        // Base-data records 10 to 19 fill the working bags; 20 is passed over.
        CStringW text;
        // In 3.00 bag 0 holds base record 10 with its own keys, so key 30 gives "CHF"; in 4.00 bag
        // 0 holds record 10 "1=bag zero" read at key 1.
        r.bags[0].GetText(c.version == 300 ? 30 : 1, text);
        EXPECT_EQ(TextToUtf8(text), c.version == 300 ? "CHF" : "bag zero");
        if (c.version == 400) {
            r.bags[9].GetText(1, text);
            EXPECT_EQ(TextToUtf8(text), "bag nine");
        }
    }
}

TEST_F(OldVersionFileTest, Version300TextsDecodeThroughTheHeadersCodePage) {
    struct Case {
        int codePage;
        std::u16string expected;
    };
    // Each case writes the same escaped byte; code pages 0 and 1300 expect the same text as 1252,
    // only 1251 differs.
    const Case cases[] = {{1251, u"\u0410b"}, {0, u"\u00C0b"}, {1252, u"\u00C0b"}, {1300, u"\u00C0b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const OldTable t = Table(103, {{12, "Description"}}, {"12=\\xC0b"});
        // The file is masked and carries the case's code page in its header.
        ReadResult r = ReadOld(FileText(100, 100, 300, kBase300, {t}, c.codePage, true), Folder() + "/cp.qv2");
        ASSERT_TRUE(r.read);
        CStringW text;
        r.document->GetTable(103)->GetCellText(0, 12, text);
        // Compared as UTF-16 units, so any difference in decoding shows directly.
        EXPECT_EQ(std::u16string(text.Units()), c.expected);
    }
}

TEST_F(OldVersionFileTest, TheLanguageIsAskedAndCancelFailsTheOpen) {
    // Settings and program defaults both start at rounding 3, yet the descriptor shown to the
    // prompt holds rounding type 1.
    Answering(true);
    settings.Round05Up = 3;
    CurrentProgramSettings().Round05Up = 3;
    int asked = 0;
    prompts.ScriptNewFileSettings([&](NewFileDescriptor& descriptor) {
        ++asked;
        EXPECT_EQ(descriptor.roundingType, 1);
        return false;
    });
    // Cancelling the prompt fails the open with the invalid-format reason and leaves no document
    // in the list.
    EXPECT_EQ(Open(FileText(100, 100, 300, kBase300, DoubleEntryTables(300))), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.GetLastOpenFailure(), DocumentList::kInvalidFormatText);
    EXPECT_EQ(list.GetCount(), 0);

    // OK: the choices become the program's defaults (rounding 1 with them).
    prompts.ScriptNewFileSettings([&](NewFileDescriptor&) { return true; });
    OrvCartella* document = Open(FileText(100, 100, 300, kBase300, DoubleEntryTables(300)), "second.qv2");
    ASSERT_NE(document, nullptr);
    // Accepting moves the program's default from 3 to the descriptor's 1, and the document carries
    // the same rounding.
    EXPECT_EQ(CurrentProgramSettings().Round05Up, 1);
    EXPECT_EQ(document->GetBaseData().amountFormat.roundingType, 1);
}

TEST_F(OldVersionFileTest, ASilentOpenLeavesTheProgramDefaultsAlone) {
    // Without Answering the open is silent: the prompt is never called, the default stays 3 and
    // the document still gets rounding 1.
    CurrentProgramSettings().Round05Up = 3;
    int asked = 0;
    prompts.ScriptNewFileSettings([&](NewFileDescriptor&) {
        ++asked;
        return true;
    });
    OrvCartella* document = Open(FileText(100, 100, 300, kBase300, DoubleEntryTables(300)));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(CurrentProgramSettings().Round05Up, 3);
    EXPECT_EQ(document->GetBaseData().amountFormat.roundingType, 1);
}

TEST_F(OldVersionFileTest, AProtectedVersion300FileAsksOnceAndKeepsItsPassword) {
    std::string base = kBase300;
    // Replaces the 4 characters "20=2" with "20=2; 21=SECRET", adding the password as key 21 of
    // base record 1.
    base.replace(base.find("20=2"), 4, "20=2; 21=SECRET");
    const std::string text = FileText(100, 100, 300, base, DoubleEntryTables(300));
    Answering(true);
    prompts.ScriptNewFileSettings([](NewFileDescriptor&) { return true; });
    // The scripted answer is lowercase "secret"; the stored form still matches "Secret" and
    // refuses "other", so the comparison ignores letter case.
    prompts.ScriptPassword(CStringW(u"secret"));
    OrvCartella* document = Open(text);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 1);
    const CStringW& stored = document->GetBaseData().PW;
    // The stored password is in protected form, not the plain text of the file.
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(stored));
    EXPECT_TRUE(DocumentBaseData::PasswordMatches(stored, CStringW(u"Secret")));
    EXPECT_FALSE(DocumentBaseData::PasswordMatches(stored, CStringW(u"other")));

    // Given with the open: no box; a wrong one refuses the file.
    list.CloseAllWithoutQuestion();
    prompts.ClearAsked();
    const CStringW given(u"SECRET");
    // A password given with the open is used in place of the prompt, so none is asked.
    ASSERT_NE(Open(text, "given.qv2", &given), nullptr);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 0);
    const CStringW wrong(u"wrong");
    // A wrong given password refuses the file and adds one invalid-password message.
    EXPECT_EQ(Open(text, "wrong.qv2", &wrong), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kInvalidPasswordText), 1);
}

TEST_F(OldVersionFileTest, CashBookAndVatReportTablesMove) {
    // A cash book's old table 100 holds what is now table 101.
    {
        std::vector<OldTable> tables{Table(100, {{11, "Category"}, {12, "Description"}}, {"11=C1; 12=Food"}),
                                     Table(103, {{10, "Date"}, {12, "Description"}}, {"10=20240101; 12=Lunch"})};
        // Group 130 is a cash book and binds cash-book logic.
        OrvCartella* document = Open(FileText(130, 100, 300, kBase300, tables), "cash.qv2");
        ASSERT_NE(document, nullptr);
        EXPECT_NE(dynamic_cast<ContCassa*>(document->GetAction()), nullptr);
        ASSERT_NE(document->GetTable(101), nullptr);
        // Old column 11 of old table 100 ends as 1011 of table 101.
        EXPECT_EQ(Cell(document->GetTable(101), 0, 1011), "C1");
        EXPECT_EQ(Cell(document->GetTable(103), 0, 1012), "Lunch");
    }
    // A VAT report's 1350 (old 50) is its 1351.
    {
        std::vector<OldTable> tables{Table(103, {{10, "Date"}, {50, "Amount"}}, {"10=20240101; 50=8.00"})};
        // Group 135 is the VAT report; its old 50 ends in 1351 and 1350 stays empty.
        OrvCartella* document = Open(FileText(135, 100, 300, kBase300, tables), "vat.qv2");
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(Cell(document->GetTable(103), 0, 1351), "8.00");
        EXPECT_EQ(Cell(document->GetTable(103), 0, 1350), "");
    }
}

TEST_F(OldVersionFileTest, DoubleEntry400ConvertsInPlace) {
    messages.SetCommandMode(true);
    OrvCartella* document = Open(FileText(100, 100, 400, kBase400, DoubleEntryTables(400)));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(MessageText(DocumentLoader::kConversionText), "File conversion from version: 4.00");
    EXPECT_TRUE(document->IsConverted());
    EXPECT_TRUE(document->IsModified());
    // The creation version is set to "40000" for a 4.00 source.
    EXPECT_EQ(TextToUtf8(document->GetVersions().created), "40000");
    // The template made for the layouts is never among the open documents.
    EXPECT_EQ(list.GetCount(), 1);
    // The parameter rows moved to the current key columns and were read.
    EXPECT_EQ(TextToUtf8(document->GetBaseData().Intestazione1), "From params");
    CStringW value;
    EXPECT_TRUE(document->GetParamText(value, u"MAINWINDOW", u"PLACEMENT", u"PosLeft"));
    EXPECT_EQ(TextToUtf8(value), "7");
    const ODTabDati* transactions = document->GetTable(103);
    ASSERT_NE(transactions, nullptr);
    ASSERT_EQ(transactions->GetRows().GetCount(), 1);
    EXPECT_EQ(Cell(transactions, 0, 1010), "20240105");
    EXPECT_EQ(Cell(transactions, 0, 1012), "First");
    EXPECT_EQ(Cell(transactions, 0, 4184), "own");
    // The transactions get display order 3 and the accounts 1.
    EXPECT_EQ(transactions->GetDisplayOrder(), 3);
    EXPECT_EQ(document->GetTable(100)->GetDisplayOrder(), 1);
}

// The texts of the kind's settings: 3.00 keeps them in base-data record 10
// (keys 10, 11: the period; 30, 32, 33: the basic currency and the exchange
// profit and loss accounts of double entry), 4.00 in its parameter rows, of
// which only the period, the currencies and the previous year's file count.
// They stay through a save and a reopen.
TEST_F(OldVersionFileTest, SettingsTextsComeFromTheOldFile) {
    struct Case {
        int group;
        int kind;
        int version;
        std::vector<std::string> expected; // opening, closing, basic currency, profit, loss
    };
    // Key 31 "XX" has no counterpart among the checked properties, and no expected value reads it.
    const std::string base300 = "2 1 10=Firm; 20=2\n"
                                "2 10 10=20240101; 11=20241231; 30=CHF; 31=XX; 32=4500; 33=4600\n";
    std::vector<OldTable> cashTables{Table(100, {{11, "Category"}}, {"11=C1"}),
                                     Table(103, {{10, "Date"}}, {"10=20240101"})};
    const Case cases[] = {
        {100, 120, 300, {"20240101", "20241231", "CHF", "4500", "4600"}},
        {130, 100, 300, {"20240101", "20241231", "", "", ""}},
        {100, 120, 400, {"20230101", "20231231", "CHF", "4510", "4610"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "." + std::to_string(c.kind) + " v" + std::to_string(c.version));
        // For 4.00, tables.back() is DoubleEntryTables' parameter table 50, which takes the extra
        // rows below.
        std::vector<OldTable> tables = c.group == 130 ? cashTables : DoubleEntryTables(c.version);
        // The 4.00 rows give 2023 dates and accounts 4510 and 4610, different from the base data,
        // so the case shows which source was read; ContoIva "2200" still leaves vatAccount empty.
        if (c.version == 400)
            for (const char* row : {"1010=CONTADATIBASE; 1011=PERIODOCONTA; 1012=DataInizio; 1020=20230101",
                                    "1010=CONTADATIBASE; 1011=PERIODOCONTA; 1012=DataFine; 1020=20231231",
                                    "1010=CONTADATIBASE; 1011=DIVISA; 1012=ContoUtiliDiCambio; 1020=4510",
                                    "1010=CONTADATIBASE; 1011=DIVISA; 1012=ContoPerditeDiCambio; 1020=4610",
                                    "1010=CONTADATIBASE; 1011=VARIA; 1012=ContoIva; 1020=2200"})
                tables.back().rows.push_back(row);
        // Several currencies: the file has its exchange rates.
        if (c.kind == 120) tables.push_back(Table(105, {{10, "Currency"}, {14, "Rate"}}, {"10=EUR; 14=1.1"}));
        const std::string name = "settings" + std::to_string(c.kind) + std::to_string(c.version);
        OrvCartella* document =
            Open(FileText(c.group, c.kind, c.version, c.version == 300 ? base300 : kBase400, tables), name + ".qv2");
        ASSERT_NE(document, nullptr);
        // Pass 0 checks the converted document, then saves it under a new name, closes it and
        // reopens the saved copy; pass 1 checks that copy and stops before saving again.
        for (int pass = 0; pass < 2; ++pass) {
            auto* logic = dynamic_cast<ContBase*>(document->GetAction());
            ASSERT_NE(logic, nullptr);
            const AccountingProperties& p = logic->GetProperties();
            const std::vector<std::string> read{TextToUtf8(p.openingDate), TextToUtf8(p.closingDate),
                                                TextToUtf8(p.baseCurrency), TextToUtf8(p.exchangeProfitAccount),
                                                TextToUtf8(p.exchangeLossAccount)};
            EXPECT_EQ(read, c.expected) << "pass " << pass;
            // The rest of the kind's settings start as in a new file.
            EXPECT_EQ(TextToUtf8(p.vatAccount), "") << "pass " << pass;
            // Leaves the loop before a second save, so document stays the reopened copy.
            if (pass == 1) break;
            const std::string saved = Folder() + "/" + name + "-saved.qv2";
            ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(saved)));
            ASSERT_TRUE(list.CloseDocument(document));
            bool wasOpen = false;
            // Reopened without a password and with the same flags Open uses.
            document = list.OpenDocument(Utf8ToText(saved), nullptr, wasOpen, false, true, true, true);
            ASSERT_NE(document, nullptr);
        }
        // Once converted, the settings are read from the document's own rows.
        ASSERT_TRUE(document->SetParamText(CStringW(u"20250101"), u"CONTADATIBASE", u"PERIODOCONTA", u"DataInizio"));
        auto* logic = dynamic_cast<ContBase*>(document->GetAction());
        logic->LoadKindSettings();
        EXPECT_EQ(TextToUtf8(logic->GetProperties().openingDate), "20250101");
        // Closes everything so the next case starts with an empty list.
        list.CloseAllWithoutQuestion();
    }
}

TEST_F(OldVersionFileTest, FixedSecondCurrencyBecomesAnExchangeRateRow) {
    OrvCartella* document = Open(FileText(100, 140, 400, kBase400, DoubleEntryTables(400)));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFileType().GetGroup(), 100);
    // A 4.00 file of kind 140 opens as group 100 kind 120.
    EXPECT_EQ(document->GetFileType().GetKind(), 120);
    const ODTabDati* rates = document->GetTable(105);
    ASSERT_NE(rates, nullptr);
    ASSERT_GE(rates->GetRows().GetCount(), 1);
    // CHF comes from DivisaBase, EUR from Divisa2, "1.5" from Divisa2_Cambio into both 1014 and
    // 1015, and "3" from DecimaliImportiDivisa2.
    const std::pair<int, const char*> expected[] = {{1018, "CHF"}, {1010, "EUR"}, {1013, "1"}, {1014, "1.5"},
                                                    {1015, "1.5"}, {1020, "1"},   {1022, "3"}};
    for (const auto& [column, text] : expected) EXPECT_EQ(Cell(rates, 0, column), text) << column;
    CStringW rate;
    // The Divisa2_Cambio parameter is missing or empty after the move.
    EXPECT_FALSE(document->GetParamText(rate, u"CONTADATIBASE", u"DIVISA", u"Divisa2_Cambio") && rate.HasText());
}

TEST_F(OldVersionFileTest, VatReport400KeepsItsTransactionsAndVatCodes) {
    std::vector<OldTable> tables{Table(100, {{11, "Category"}}, {"11=C1"}),
                                 Table(103, {{10, "Date"}, {50, "Amount"}}, {"10=20240101; 50=8.00"}),
                                 Table(110, {{11, "Code"}}, {"11=V8"}),
                                 Table(50, {{1010, "K1"}, {1011, "K2"}, {1012, "K3"}, {1020, "V"}},
                                       {"1010=CARTELLA; 1011=DATIBASECARTELLA; 1012=PW; 1020=KEY"})};
    const CStringW password(u"key");
    // The lowercase "key" given with the open matches the stored "KEY".
    OrvCartella* document = Open(FileText(135, 100, 400, kBase400, tables), "vat.qv2", &password);
    ASSERT_NE(document, nullptr);
    // A single document is listed, with no extra documents left open by the conversion.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(Cell(document->GetTable(103), 0, 1351), "8.00");
    ASSERT_NE(document->GetTable(110), nullptr);
    EXPECT_EQ(Cell(document->GetTable(110), 0, 1011), "V8");
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(document->GetBaseData().PW));
    EXPECT_TRUE(DocumentBaseData::PasswordMatches(document->GetBaseData().PW, password));

    // Without the password nothing opens.
    list.CloseAllWithoutQuestion();
    // With no password given and no Answering, the file is refused with one invalid-password
    // message.
    EXPECT_EQ(Open(FileText(135, 100, 400, kBase400, tables), "vat2.qv2"), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kInvalidPasswordText), 1);
}

TEST_F(OldVersionFileTest, Version300ExchangeRatesAndTransactionCurrencies) {
    std::vector<OldTable> tables = DoubleEntryTables(300);
    // Replaces DoubleEntryTables' table 103: row 1 is in EUR and row 2 in the basic CHF.
    tables[1] = Table(103, {{10, "Date"}, {70, "Currency"}}, {"10=20240105; 70=EUR", "10=20240106; 70=CHF"});
    tables.push_back(Table(105, {{10, "Currency"}, {13, "Multiplier"}, {14, "Rate"}, {19, "Old"}},
                           {"10=EUR; 13=2; 14=1.1; 19=x", "10=USD; 14=0.9"}));
    OrvCartella* document = Open(FileText(100, 120, 300, kBase300, tables));
    ASSERT_NE(document, nullptr);
    const ODTabDati* rates = document->GetTable(105);
    ASSERT_NE(rates, nullptr);
    ASSERT_EQ(rates->GetRows().GetCount(), 2);
    // Multiplier 2 is stored as "-2", a missing one as "-1", and old column 19 ends empty.
    EXPECT_EQ(Cell(rates, 0, 1013), "-2");
    EXPECT_EQ(Cell(rates, 0, 1019), "");
    EXPECT_EQ(Cell(rates, 1, 1013), "-1");
    // A transaction in a currency other than the basic one takes its multiplier.
    const ODTabDati* transactions = document->GetTable(103);
    // The EUR row takes its rate's multiplier "-2" in 1373; the CHF row, in the basic currency,
    // gets none.
    EXPECT_EQ(Cell(transactions, 0, 1373), "-2");
    EXPECT_EQ(Cell(transactions, 1, 1373), "");
}

// The column numbers of a view of the table, in view order.
std::vector<int> ViewOrder(const ODTabDati* table, int viewNumber) {
    std::vector<int> numbers;
    const ColonnaList* view = table ? table->GetViews().FindView(viewNumber) : nullptr;
    // Stops at the first null column; an empty vector comes back when the table or view is
    // missing.
    for (int i = 0; view && view->ColumnAt(i); ++i) numbers.push_back(view->ColumnAt(i)->Number);
    return numbers;
}

bool ShownInView(const ODTabDati* table, int viewNumber, int column) {
    const ColonnaList* view = table ? table->GetViews().FindView(viewNumber) : nullptr;
    // False when the table, the view or the column is missing, or the column exists but is hidden.
    const ColumnRecord* record = view ? view->FindColumn(column) : nullptr;
    return record && record->Visible;
}

// A 4.00 double entry with several currencies and VAT, of the layout before
// the columns 1015, 1019, 1025, 1052 (transactions) and 1034 (accounts).
std::vector<OldTable> Layout400Tables() {
    std::vector<OldTable> tables;
    // The accounts have views 1, 15 and 18, later checked for where columns 1033, 1034 and 1042
    // are shown.
    tables.push_back(Table(100, {{10, "Group"}, {11, "Account"}, {12, "Description"}, {13, "Sheet"}, {32, "Budget"}, {33, "Opening"},
                                 {40, "Forty"}, {41, "FortyOne"}},
                           {"11=1000; 12=Cash"}));
    tables.back().viewNumbers = {1, 15, 18};
    // Row 1 has a 10-digit date, row 2 two different amounts and no currency, row 3 an EUR
    // currency, row 4 amounts with three decimals.
    tables.push_back(Table(103,
                           {{10, "Date"}, {11, "Doc"}, {12, "Description"}, {13, "Debit"}, {14, "Credit"},
                            {22, "OldVat"}, {47, "Gone"}, {52, "Amount"}, {70, "Currency"}, {71, "InCurrency"},
                            {1113, "VatPercent"}},
                           {"10=2024010512; 11=1; 12=Basic; 13=1000; 14=1020; 23=old; 47=x; 52=12.5; 71=12.5",
                            "10=20240106; 11=2; 12=Differ; 52=10; 71=9.5",
                            "10=20240107; 11=3; 12=Euro; 52=7; 71=7; 70=EUR",
                            "10=20240108; 11=4; 12=Rounded; 52=1.005; 71=1.005"}));
    tables.back().viewNumbers = {1, 13};
    // Tables 111 and 120 get the same five columns and no rows.
    for (const int id : {111, 120})
        tables.push_back(Table(id, {{10, "Date"}, {11, "Doc"}, {12, "Description"}, {22, "OldVat"}, {1113, "VatPercent"}}, {}));
    tables.push_back(Table(110, {{11, "Code"}}, {"11=V8"}));
    tables.push_back(Table(150, {{10, "Group"}}, {}));
    // EUR's multiplier is already negative, as 3.00 conversion stores it.
    tables.push_back(Table(105, {{10, "Currency"}, {13, "Multiplier"}, {14, "Rate"}}, {"10=EUR; 13=-1; 14=1.1"}));
    // Both currencies' decimals are 2, so the amounts are expected with two decimals.
    tables.push_back(Table(50, {{1010, "K1"}, {1011, "K2"}, {1012, "K3"}, {1020, "V"}},
                           {"1010=CONTADATIBASE; 1011=DIVISA; 1012=DivisaBase; 1020=CHF",
                            "1010=CONTADATIBASE; 1011=DIVISA; 1012=DecimaliImportiDivisa; 1020=2",
                            "1010=CONTADATIBASE; 1011=DIVISA; 1012=DecimaliImportiDivisa2; 1020=2"}));
    return tables;
}

TEST_F(OldVersionFileTest, Version400LayoutsTakeTheCurrentKindsColumns) {
    OrvCartella* document = Open(FileText(100, 130, 400, kBase400, Layout400Tables()));
    ASSERT_NE(document, nullptr);
    // Kind 130 stays 130 in 4.00.
    ASSERT_EQ(document->GetFileType().GetKind(), 130);
    const ODTabDati* transactions = document->GetTable(103);
    const ODTabDati* accounts = document->GetTable(100);
    ASSERT_NE(transactions, nullptr);
    ASSERT_NE(accounts, nullptr);

    // The rows: old account columns and 1023 gone, the date cut, the two
    // amounts in the currencies' decimals; alike, and without a currency,
    // they were in the basic currency.
    struct RowCase {
        const char* doc;
        const char* date;
        const char* amount;
        const char* inCurrency;
        const char* currency;
    };
    // Worked: "2024010512" is cut to "20240105"; 12.5 becomes "12.50"; equal amounts without a
    // currency get "CHF", unequal ones none; 1.005 rounds to "1.01".
    const RowCase rowCases[] = {{"1", "20240105", "12.50", "12.50", "CHF"},
                                {"2", "20240106", "10.00", "9.50", ""},
                                {"3", "20240107", "7.00", "7.00", "EUR"},
                                {"4", "20240108", "1.01", "1.01", "CHF"}};
    for (const RowCase& r : rowCases) {
        SCOPED_TRACE(r.doc);
        int row = -1;
        // Rows are found by their document number in 1011, not by position.
        for (int i = 0; i < transactions->GetRowCount(); ++i)
            if (Cell(transactions, i, 1011) == r.doc) row = i;
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(transactions, row, 1010), r.date);
        EXPECT_EQ(Cell(transactions, row, 1352), r.amount);
        EXPECT_EQ(Cell(transactions, row, 1371), r.inCurrency);
        EXPECT_EQ(Cell(transactions, row, 1370), r.currency);
        for (const int gone : {1050, 1051, 1023, 1047}) EXPECT_EQ(Cell(transactions, row, gone), "") << gone;
    }

    // The views: a column right after another, in every view of the tables named.
    struct Placed {
        int table;
        int after;
        int column;
    };
    // Each entry is checked in every view of its table: the column must follow right after
    // "after".
    const Placed placed[] = {
        {103, 1050, 1052}, {103, 1051, 1053}, {120, 1050, 1052}, {111, 1051, 1053}, // account columns
        {103, 1015, 1016}, {103, 1016, 1017}, {103, 1017, 1018}, {111, 1017, 1018}, // cost centres after 1025
        {103, 1011, 1019}, {120, 1011, 1019}, {111, 1011, 1019},                     // 1019, then 1027 and 1024
        {103, 1019, 1027}, {103, 1027, 1024}, {120, 1027, 1024},
        {103, 1113, 1142}, {111, 1113, 1142}, {120, 1113, 1142}, // both VAT tables exist
        {103, 1012, 1026}, {103, 1022, 1025}, {111, 1012, 1026}, {120, 1022, 1025},
        {100, 1032, 1034}, {100, 1012, 1042}, // accounts
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(testing::Message() << "table " << p.table << ": " << p.after << " then " << p.column);
        const ODTabDati* table = document->GetTable(p.table);
        ASSERT_NE(table, nullptr);
        for (int i = 0; const ColonnaList* view = table->GetViews().ViewAt(i); ++i) {
            const std::vector<int> order = ViewOrder(table, view->GetViewNumber());
            const auto at = std::find(order.begin(), order.end(), p.after);
            ASSERT_NE(at, order.end()) << "view " << view->GetViewNumber();
            ASSERT_NE(at + 1, order.end()) << "view " << view->GetViewNumber();
            EXPECT_EQ(*(at + 1), p.column) << "view " << view->GetViewNumber();
        }
        // Every placed column starts hidden in view 1.
        EXPECT_FALSE(ShownInView(table, 1, p.column)) << "taken hidden";
    }
    // Column 1047 leaves the base columns of all three tables, not just their views.
    for (const int id : {103, 111, 120}) EXPECT_FALSE(document->GetTable(id)->GetBaseColumns().HasColumn(1047)) << id;

    // Shown in the views of their purpose.
    struct Shown {
        int table;
        int view;
        int column;
    };
    // These columns are shown in views 13, 15 and 18 though they were placed hidden in view 1.
    const Shown shown[] = {{103, 13, 1050}, {103, 13, 1052}, {103, 13, 1051},
                           {100, 15, 1033}, {100, 15, 1034}, {100, 18, 1042}};
    for (const Shown& c : shown)
        EXPECT_TRUE(ShownInView(document->GetTable(c.table), c.view, c.column))
            << c.table << " view " << c.view << " column " << c.column;

    // Updated columns carry the current kind's definition; visibility stays.
    std::unique_ptr<OrvCartella> model = DocumentList::CreateDocument(NewFileDescriptor(100, 130, 100));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->SetupNewDocument());
    const std::pair<int, int> updated[] = {{103, 1022}, {103, 1051}, {120, 1022}, {100, 1013},
                                           {100, 1033}, {100, 1040}, {100, 1041}};
    for (const auto& [id, column] : updated) {
        SCOPED_TRACE(testing::Message() << "table " << id << " column " << column);
        const ColumnRecord* mine = document->GetTable(id)->GetBaseColumns().FindColumn(column);
        // Table 120's columns are compared with the model's table 103.
        const ColumnRecord* theirs = model->GetTable(id == 120 ? 103 : id)->GetBaseColumns().FindColumn(column);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_TRUE(theirs->Header1.HasText());
        EXPECT_EQ(TextToUtf8(mine->Header1), TextToUtf8(theirs->Header1));
        EXPECT_EQ(mine->Type.Type, theirs->Type.Type);
    }
    // Column 1022 takes the new definition but stays visible in view 1.
    EXPECT_TRUE(ShownInView(document->GetTable(103), 1, 1022));
}

// A 4.00 file with foreign currencies keeps every digit: the basic amount
// takes the file's decimals and the amount in currency the currency's, as
// the program shows them, and a decimals key the file lacks counts as the
// file's decimals. The accounts' balances come out as the 4.00 amounts say.
TEST_F(OldVersionFileTest, Version400CurrencyAmountsKeepTheirCents) {
    struct Case {
        const char* name;
        const char* currencyDecimals;  // "DecimaliImportiDivisa"; null: no key
        const char* currency2Decimals; // "DecimaliImportiDivisa2"; null: no key
    };
    // Each case leaves out or changes one decimals key; every case still expects two decimals
    // everywhere.
    const Case cases[] = {
        {"both keys", "2", "2"},
        {"second currency without decimals", "2", "0"},
        {"no currency decimals", nullptr, "2"},
        {"no second currency decimals", "2", nullptr},
        {"no keys", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OldTable> tables;
        // Account 1000 is in CHF, the basic currency, and 1020 in EUR.
        tables.push_back(Table(100, {{11, "Account"}, {12, "Description"}, {13, "BClass"}, {50, "Currency"}},
                               {"11=1000; 12=Cash; 13=1; 50=CHF", "11=1020; 12=Bank; 13=1; 50=EUR"}));
        tables.push_back(Table(103,
                               {{10, "Date"},
                                {11, "Doc"},
                                {12, "Description"},
                                {50, "Debit"},
                                {51, "Credit"},
                                {52, "Amount"},
                                {70, "Currency"},
                                {71, "InCurrency"}},
                               {"10=20240105; 11=1; 12=Euro; 50=1020; 51=1000; 52=125.50; 70=EUR; 71=100.55",
                                "10=20240106; 11=2; 12=Back; 50=1000; 51=1020; 52=20.25; 70=EUR; 71=16.20"}));
        tables.push_back(Table(120, {{10, "Date"}}, {}));
        tables.push_back(Table(150, {{10, "Group"}}, {}));
        tables.push_back(
            Table(105, {{10, "Currency"}, {13, "Multiplier"}, {14, "Rate"}}, {"10=EUR; 13=-1; 14=1.25"}));
        std::vector<std::string> params{"1010=CONTADATIBASE; 1011=DIVISA; 1012=DivisaBase; 1020=CHF"};
        if (c.currencyDecimals)
            params.push_back(
                std::string("1010=CONTADATIBASE; 1011=DIVISA; 1012=DecimaliImportiDivisa; 1020=") +
                c.currencyDecimals);
        if (c.currency2Decimals)
            params.push_back(
                std::string("1010=CONTADATIBASE; 1011=DIVISA; 1012=DecimaliImportiDivisa2; 1020=") +
                c.currency2Decimals);
        tables.push_back(Table(50, {{1010, "K1"}, {1011, "K2"}, {1012, "K3"}, {1020, "V"}}, params));
        // Every case uses the same file name; the closing at the end of the loop frees it.
        OrvCartella* document = Open(FileText(100, 120, 400, kBase400, tables), "currencies400.qv2");
        ASSERT_NE(document, nullptr);
        // The file's decimals are 2 even where the second currency's key says 0.
        ASSERT_EQ(document->GetBaseData().amountFormat.decimals, 2);
        auto* logic = dynamic_cast<ContDoppia*>(document->GetAction());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetProperties().currencyFormat.decimals, 2);

        const ODTabDati* transactions = document->GetTable(103);
        ASSERT_NE(transactions, nullptr);
        ASSERT_EQ(transactions->GetRowCount(), 2);
        // The amounts keep their cents: "125.50" and "100.55", not rounded to fewer digits.
        EXPECT_EQ(Cell(transactions, 0, 1352), "125.50");
        EXPECT_EQ(Cell(transactions, 0, 1371), "100.55");
        EXPECT_EQ(Cell(transactions, 1, 1352), "20.25");
        EXPECT_EQ(Cell(transactions, 1, 1371), "16.20");

        const ODTabDati* accounts = document->GetTable(100);
        ASSERT_NE(accounts, nullptr);
        std::vector<std::vector<std::string>> balances;
        for (int row = 0; row < accounts->GetRowCount(); ++row)
            if (!Cell(accounts, row, 1011).empty())
                balances.push_back(
                    {Cell(accounts, row, 1011), Cell(accounts, row, 1025), Cell(accounts, row, 1052)});
        // Worked: 1000 has debit 20.25 and credit 125.50, giving -105.25 in both columns; 1020
        // gives 125.50 - 20.25 = 105.25 basic and 100.55 - 16.20 = 84.35 in EUR.
        EXPECT_EQ(balances, (std::vector<std::vector<std::string>>{{"1000", "-105.25", "-105.25"},
                                                                   {"1020", "105.25", "84.35"}}));
        // Closes the document so the next case can write and open the same file again.
        list.CloseAllWithoutQuestion();
    }
}

// A cash book's 4.00 income and expense columns: the old columns 1360 and
// 1361 leave the views, and the amounts lose their lower limit.
TEST_F(OldVersionFileTest, Version400CashBookAmountsMayBeNegative) {
    std::vector<OldTable> tables{
        Table(100, {{11, "Category"}}, {"11=C1"}),
        Table(103, {{10, "Date"}, {51, "Income", "1=0; 2=99999; 3=3"}, {52, "Expense", "1=0; 2=99999; 3=3"},
                    {60, "Sixty"}, {61, "SixtyOne"}},
              {"10=20240101; 51=8.00"}),
        Table(111, {{10, "Date"}, {60, "Sixty"}}, {}), Table(120, {{10, "Date"}}, {}),
        Table(50, {{1010, "K1"}, {1011, "K2"}, {1012, "K3"}, {1020, "V"}},
              {"1010=CARTELLA; 1011=DATIBASECARTELLA; 1012=Intestazione1; 1020=Cash"})};
    OrvCartella* document = Open(FileText(130, 100, 400, kBase400, tables), "cash400.qv2");
    ASSERT_NE(document, nullptr);
    // Old 60 and 61, now 1360 and 1361, are in no view of tables 103 and 111.
    for (const int id : {103, 111}) {
        const ODTabDati* table = document->GetTable(id);
        ASSERT_NE(table, nullptr) << id;
        for (int i = 0; const ColonnaList* view = table->GetViews().ViewAt(i); ++i)
            for (const int column : {1360, 1361}) EXPECT_FALSE(view->HasColumn(column)) << id << " " << column;
    }
    const ODTabDati* transactions = document->GetTable(103);
    for (const int column : {1351, 1352}) {
        SCOPED_TRACE(column);
        const ColumnRecord* record = transactions->GetBaseColumns().FindColumn(column);
        ASSERT_NE(record, nullptr);
        // The lower limit 0 is cleared while the upper limit 99999 stays.
        EXPECT_EQ(TextToUtf8(record->Type.MinValue), "");
        EXPECT_EQ(TextToUtf8(record->Type.MaxValue), "99999");
    }
    // The income in old 51 is read back in 1351.
    EXPECT_EQ(Cell(transactions, 0, 1351), "8.00");
}

// In the window a recheck clears the message list (on the command line it
// does not); the conversion's own report stays there for the user, and
// the next recheck clears it as any other message.
TEST_F(OldVersionFileTest, TheConversionReportStaysInTheWindowsMessageList) {
    Answering(true);
    prompts.ScriptNewFileSettings([](NewFileDescriptor&) { return true; });
    struct Case {
        const char* version;
        std::string name;
    };
    // The 2.02 file is written once by its own writer and reopened in its case.
    const std::string version202 = Folder() + "/old202.ac2";
    std::string error;
    ASSERT_TRUE(OldFile202Writer::WriteFile(version202, OldFile202Writer::DoubleEntryDescription(3), &error))
        << error;
    const Case cases[] = {{"3.00", "old300.qv2"}, {"4.00", "old400.qv2"}, {"2.02", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The message list is cleared before each case so the counts below belong to this open
        // alone.
        messages.Clear(true);
        OrvCartella* document = nullptr;
        if (c.name.empty()) {
            bool wasOpen = false;
            document = list.OpenDocument(Utf8ToText(version202), nullptr, wasOpen, false, true, true, true);
        } else {
            const int version = c.version[0] == '3' ? 300 : 400;
            document = Open(FileText(100, 100, version, version == 300 ? kBase300 : kBase400,
                                     DoubleEntryTables(version)),
                            c.name);
        }
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(MessageText(DocumentLoader::kConversionText),
                  std::string("File conversion from version: ") + c.version);
        // Exactly one conversion report per open.
        EXPECT_EQ(CountMessages(DocumentLoader::kConversionText), 1);
        // A recheck after the open removes the report.
        document->GetAction()->RecheckAll();
        EXPECT_EQ(CountMessages(DocumentLoader::kConversionText), 0);
        list.CloseAllWithoutQuestion();
    }
}

// Damaged old files: every cut and a run of byte flips end as a document or
// as a refused file, never a crash (the sanitizers watch) or a hang.
TEST_F(OldVersionFileTest, DamagedOldFilesAreRefusedOrOpened) {
    for (const int version : {300, 400}) {
        SCOPED_TRACE(version);
        // As small as a file of each version that opens can be.
        std::vector<OldTable> tables{Table(103, {{12, "T"}}, {"12=Row"})};
        if (version == 400)
            for (const int id : {100, 120, 150, 50}) tables.push_back(Table(id, {{10, "C"}}, {}));
        // No views are written, keeping the files as short as possible.
        for (OldTable& t : tables) t.viewNumbers.clear();
        std::string bytes;
        std::string error;
        // The same small base data for both versions: one header, the decimals and one record 10.
        const std::string base = "2 1 10=F; 20=2\n2 10 1=B\n";
        ASSERT_TRUE(OldFileWriter::FromText(FileText(100, 100, version, base, tables, 0, version == 300), bytes,
                                            error))
            << error;
        // Every cut and byte-flipped copy of these bytes must either open or be refused.
        ExpectDamagedCopiesRefusedOrOpened(Folder() + "/damaged.qv2", bytes, 100, 200, 12345);
    }
}

// The old files of the loader's fuzz corpus open with the accounting kinds,
// so that fuzzing starts from inputs that reach the conversions.
TEST_F(OldVersionFileTest, TheFuzzCorpusFilesOfOldVersionsOpen) {
    const char* names[] = {"version300_double_entry.qv2", "version300_cash_book_vat.qv2",
                           "version400_second_currency.qv2", "version400_vat_report.qv2",
                           "version400_layouts.qv2", "version202_currencies.ac2"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        bool wasOpen = false;
        // The corpus files live in the source tree, under the fuzz corpus folder.
        const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/fuzz/corpus/" + name;
        const std::string copy = Folder() + "/" + name;
        std::ifstream in(path, std::ios::binary);
        // Each file is copied into the test folder first, since an open locks its file, as the
        // first test shows, and the source copy is left alone.
        std::ofstream(copy, std::ios::binary) << in.rdbuf();
        // Only the open itself is checked: each corpus file must yield a document.
        EXPECT_NE(list.OpenDocument(Utf8ToText(copy), nullptr, wasOpen, false, false, false, true), nullptr);
    }
}

} // namespace
