/*
 * Exercises the document file, a 100-byte header followed from offset 100 by a tree of records,
 * each with a tag, a level and a payload length, ending in a 9999 record. Save and Load wrap a
 * TipoFileKovrel in a DocumentLoader the way the save and open roads do, ReadTree reads only the
 * record tree into a bare document, and Dump and RecordOffsets list the records of a written file.
 * Byte-level tests patch file images with the little-endian Get32 and Set32, and SetVersion keeps
 * the header checksum matching. Each test installs its own MsgMgr so the messages a load reports
 * can be counted and read.
 */
#include "TestKind.h"

#include "services/MsgMgr.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentLoader.h"
#include "document/FileKinds.h"
#include "document/TipoFileKovrel.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// W and U convert between UTF-8 std::string and the program's text type, for paths and expected
// messages.
CStringW W(const std::string& s) {
    return Utf8ToText(s);
}

std::string U(const CStringWBase& s) {
    return TextToUtf8(s);
}

// Reads the whole file as bytes; a missing file gives an empty vector because the stream just
// fails.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// trunc makes a shorter image replace a longer one whole, which the cut tests need.
void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Little-endian: b[at] is the lowest byte, so the bytes DE 03 00 00 read as 990.
int32_t Get32(const Bytes& b, size_t at) {
    return int32_t(uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
                   (uint32_t(b[at + 3]) << 24));
}

// Writes the four bytes lowest first, the inverse of Get32.
void Set32(Bytes& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// Rewrites version and sub-version of a file image and makes its checksum match.
void SetVersion(Bytes& b, int32_t version, int32_t subVersion) {
    // The header is reparsed from the patched first kHeaderSize bytes so ComputeChecksum sees the
    // new versions; the sum is written at offset 76, the header's checksum field.
    Set32(b, 12, version);
    Set32(b, 16, subVersion);
    DocumentFileHeader header;
    std::array<uint8_t, DocumentFileHeader::kHeaderSize> raw{};
    std::copy_n(b.begin(), raw.size(), raw.begin());
    header.FromBytes(raw);
    Set32(b, 76, header.ComputeChecksum());
}

// One entry of a Dump; the defaulted == lets whole vectors of records be compared.
struct Record {
    int level;
    int tag;
    unsigned length;
    bool operator==(const Record&) const = default;
};

// Prints a record as (level,tag,length) so a gtest failure shows which record differs.
std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "(" << r.level << "," << r.tag << "," << r.length << ")";
}

// Every record of a written file, from offset 100 to the end.
std::vector<Record> Dump(const std::string& path) {
    // An open or seek failure gives an empty list; otherwise records are gathered until ReadRecord
    // returns false.
    std::vector<Record> out;
    TipoFileKovrel file(W(path));
    if (!file.Open(TipoFile::kRead, false) || !file.Seek(DocumentFileHeader::kRecordsOffset)) return out;
    while (file.ReadRecord())
        out.push_back({file.GetLevel(), file.GetTag(), file.GetPayload().GetLength()});
    return out;
}

class DocumentFileTest : public ::testing::Test {
protected:
    // SetUp installs this fixture's MsgMgr and TearDown restores the earlier one, so a test's
    // messages stay with that test.
    void SetUp() override { previousMessages_ = SetMsgMgr(&messages); }
    void TearDown() override { SetMsgMgr(previousMessages_); }

    std::string Path(const std::string& name) const { return folder_ / name; }

    // Close is evaluated before saved is tested, so the file is closed even after a failed save,
    // and both must succeed.
    static bool Save(OrvCartella& document, const std::string& path) {
        TipoFileKovrel file(W(path));
        if (!file.Open(TipoFile::kWriteUpdate, false)) return false;
        DocumentLoader loader(&file, &document);
        const bool saved = loader.Save();
        return file.Close() && saved;
    }

    // The save road's preparation, then Save.
    static bool PrepareAndSave(OrvCartella& document, const std::string& path) {
        document.PrepareForSave();
        return Save(document, path);
    }

    // The open road of the list of open documents, without the list: the
    // document is made for the header's kind, then loaded. Null on failure.
    static std::unique_ptr<OrvCartella> Load(const std::string& path) {
        // Null comes back at the first failing step: open, header, a kind without logic, or
        // loader.Load. The variant is the default one whatever the header holds.
        TipoFileKovrel file(W(path));
        if (!file.Open(TipoFile::kRead, false)) return nullptr;
        DocumentFileHeader header;
        if (!ReadDocumentFileHeader(file, header)) return nullptr;
        const NewFileDescriptor descriptor(header.group, header.kind, FileTypeTriple::kDefaultVariant);
        auto document = std::make_unique<OrvCartella>(descriptor);
        std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
        if (!logic) return nullptr;
        document->SetAction(std::move(logic));
        DocumentLoader loader(&file, document.get());
        if (!loader.Load()) return nullptr;
        // The loader must fill the document it was given, not make another.
        EXPECT_EQ(loader.GetDocument(), document.get());
        return document;
    }

    // Only the record tree into a bare document (no logic, no finishing step).
    static bool ReadTree(const std::string& path, OrvCartella& into) {
        TipoFileKovrel file(W(path));
        DocumentFileHeader header;
        if (!file.Open(TipoFile::kRead, false) || !ReadDocumentFileHeader(file, header)) return false;
        // The header's format version is set on the file before the first ReadRecord, which
        // reaches the document group that ReadDocument reads.
        file.SetFormatVersion(header.formatVersion);
        DocumentLoader loader(&file, &into);
        return file.ReadRecord() && loader.ReadDocument();
    }

    std::vector<std::pair<std::string, int>> Messages() const {
        std::vector<std::pair<std::string, int>> out;
        // Walks indices from the last down to 0, pairing each text with its help id.
        for (int i = messages.GetCount() - 1; i >= 0; --i)
            out.push_back({U(messages.GetMessage(i)->text), messages.GetMessage(i)->helpId});
        return out;
    }

    MsgMgr messages;
    TestKindRegistration registration_;
    TempFolder folder_;

private:
    MsgMgr* previousMessages_ = nullptr;
};

// ---- Header

TEST_F(DocumentFileTest, HeaderChecksumFollowsTheFormula) {
    // A default header is format 500, platform 2, code page 1252; for type (100,100,100) the
    // checksum is 100+100+100+500+0+2+1252 plus 17, which is 2071.
    DocumentFileHeader header;
    EXPECT_EQ(header.formatVersion, 500);
    EXPECT_EQ(header.platform, 2);
    EXPECT_EQ(header.codePage, 1252);
    header.SetFileType(FileTypeTriple(100, 100, 100));
    EXPECT_EQ(header.ComputeChecksum(), 2071);
    // The third element is not kept from the argument: 7 reads back as 100.
    header.SetFileType(FileTypeTriple(100, 110, 7));
    EXPECT_EQ(header.GetFileType(), FileTypeTriple(100, 110, 100));
    // Reserved bytes count as signed bytes; the wrap-around is silent.
    header.SetFileType(FileTypeTriple(100, 100, 100));
    header.reservedBlock[5] = int8_t(-1);
    header.reservedBlock[39] = 100;
    EXPECT_EQ(header.ComputeChecksum(), 2071 - 1 + 100);
    header.group = INT32_MAX;
    // With the group at INT32_MAX instead of 100 the sum INT32_MAX + 2070 wraps in 32 bits to
    // INT32_MIN + 2069.
    EXPECT_EQ(header.ComputeChecksum(), int32_t(uint32_t(INT32_MAX) + uint32_t(2071 - 1 + 100 - 100)));
}

TEST_F(DocumentFileTest, NewDocumentIsWrittenWithItsHeaderAndTheFirstRecordAt100) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    const std::string path = Path("new.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, path));
    const Bytes b = ReadAll(path);
    // More than 110 bytes must exist before the first record's header bytes are indexed.
    ASSERT_GT(b.size(), 110u);
    // The file type sits at 0, 4 and 8, then version 500.0, platform 2 and code page 1252; bytes
    // 28 to 75 are zero, the checksum at 76 is their sum plus 17, 2961, and bytes 80 to 99 are
    // zero.
    EXPECT_EQ(Get32(b, 0), 990);
    EXPECT_EQ(Get32(b, 4), 100);
    EXPECT_EQ(Get32(b, 8), 100);
    EXPECT_EQ(Get32(b, 12), 500);
    EXPECT_EQ(Get32(b, 16), 0);
    EXPECT_EQ(Get32(b, 20), 2);
    EXPECT_EQ(Get32(b, 24), 1252);
    EXPECT_EQ(Get32(b, 76), 990 + 100 + 100 + 500 + 0 + 2 + 1252 + 17);
    for (size_t i = 28; i < 76; ++i)
        EXPECT_EQ(b[i], 0) << i;
    for (size_t i = 80; i < 100; ++i)
        EXPECT_EQ(b[i], 0) << i;
    // Byte 100 starts the document group: tag 1102, level 0, no payload.
    EXPECT_EQ(b[100] | (b[101] << 8), 1102);
    EXPECT_EQ(b[102], 0);
    EXPECT_EQ(Get32(b, 104), 0);
}

TEST_F(DocumentFileTest, OnlyTheFirstEightyBytesAreChecked) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    const std::string path = Path("flip.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, path));
    const Bytes good = ReadAll(path);
    const std::string damaged = Path("damaged.qv2");
    // Flips the lowest bit of each header byte in turn: a flip in bytes 0 to 79 must stop the
    // load, one in 80 to 99 must not.
    for (size_t i = 0; i < 100; ++i) {
        Bytes b = good;
        b[i] ^= 0x01;
        WriteAll(damaged, b);
        const bool loaded = Load(damaged) != nullptr;
        EXPECT_EQ(loaded, i >= 80) << "byte " << i;
    }
    // No flipped byte leaves a message, so a failed header check is silent.
    EXPECT_EQ(messages.GetCount(), 0);
}

// ---- Versions

TEST_F(DocumentFileTest, VersionsAreReadWarnedOrRefused) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    const std::string path = Path("v.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, path));
    const Bytes good = ReadAll(path);
    struct Case {
        int32_t version;
        int32_t subVersion;
        bool loads;
        std::string message;
        int helpId;
    };
    // Sub-versions above 0 of version 500 load with warning 3118, 501 and -1 are refused with
    // 3119, 300.1 and 350.0 are refused silently, and of the other versions only 400 converts,
    // with message 3141.
    const Case cases[] = {
        {500, 0, true, "", 0},
        {500, 1, true, "More recent version on file (500.1). Could be some incompatible data.", 3118},
        {500, 2, true, "More recent version on file (500.2). Could be some incompatible data.", 3118},
        {501, 0, false, "Newer file version (501.0). Impossible to read the data.", 3119},
        {-1, 0, false, "Newer file version (-1.0). Impossible to read the data.", 3119},
        {300, 1, false, "", 0},
        {350, 0, false, "", 0},
        // A tree of the current format is no 3.00 tree (other record headers):
        // the conversion's reader refuses it before anything is said.
        {300, 0, false, "", 0},
        {0, 0, false, "", 0},
        // 4.00 shares the record headers: the tree converts, whatever the sub-version.
        {400, 7, true, "File conversion from version: 4.00", 3141},
    };
    const std::string versioned = Path("versioned.qv2");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + "." + std::to_string(c.subVersion));
        // Clear(true) empties the manager before each case so the counts belong to that case.
        messages.Clear(true);
        Bytes b = good;
        // SetVersion keeps the checksum matching, so only the version decides the outcome.
        SetVersion(b, c.version, c.subVersion);
        WriteAll(versioned, b);
        EXPECT_EQ(Load(versioned) != nullptr, c.loads);
        if (c.message.empty()) {
            EXPECT_EQ(messages.GetCount(), 0);
        } else {
            ASSERT_EQ(messages.GetCount(), 1);
            EXPECT_EQ(U(messages.GetMessage(0)->text), c.message);
            EXPECT_EQ(messages.GetMessage(0)->helpId, c.helpId);
            // Each message's subject is the path of the file being loaded.
            EXPECT_EQ(U(messages.GetMessage(0)->subject), versioned);
        }
    }
}

TEST_F(DocumentFileTest, Version2FilesAreRecognisedAndWithoutAKindRefused) {
    // No header: a first 6-byte record with tag 1114 at level 0; its kind
    // record names no kind, for which no document can be made.
    const std::string old = Path("old.ac1");
    WriteAll(old, Bytes{0x5A, 0x04, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    // IsVersion2File recognises the start; ImportVersion2File then makes no document and reports
    // help id 3057.
    EXPECT_TRUE(IsVersion2File(W(old)));
    EXPECT_EQ(ImportVersion2File(W(old)), nullptr);
    ASSERT_EQ(messages.GetCount(), 1);
    EXPECT_EQ(messages.GetMessage(0)->helpId, 3057);

    messages.Clear(true);
    const std::string other = Path("other.bin");
    // The same first bytes with a nonzero third byte, a file of only three bytes, and a missing
    // file are not recognised.
    WriteAll(other, Bytes{0x5A, 0x04, 1, 0, 0, 0});
    EXPECT_FALSE(IsVersion2File(W(other)));
    WriteAll(other, Bytes{0x5A, 0x04, 0});
    EXPECT_FALSE(IsVersion2File(W(other)));
    EXPECT_FALSE(IsVersion2File(W(Path("missing"))));
    // Importing a file that is not recognised fails without a message.
    EXPECT_EQ(ImportVersion2File(W(other)), nullptr);
    EXPECT_EQ(messages.GetCount(), 0);
}

// ---- The record tree

TEST_F(DocumentFileTest, DocumentWithoutTablesHasTheBareTree) {
    // Save is called without PrepareForSave and the document has no logic, so only the record
    // skeleton is written.
    NewFileDescriptor descriptor = TestKindDescriptor();
    OrvCartella document(descriptor);
    const std::string path = Path("bare.qv2");
    ASSERT_TRUE(Save(document, path));
    // The document group at level 0 holds records 1, 2 and 5, the groups 1103 and 1115 with a
    // record 1 each, then five row-list groups 1102 with a record 1 each, and the end record 9999
    // at level 1.
    std::vector<Record> expected = {{0, 1102, 0}, {1, 1, 0}, {1, 2, 0},    {1, 5, 0},
                                    {1, 1103, 0}, {2, 1, 0}, {1, 1115, 0}, {2, 1, 0}};
    for (int kind = 1; kind <= 5; ++kind) {
        expected.push_back({1, 1102, 0});
        expected.push_back({2, 1, 0});
    }
    expected.push_back({1, 9999, 0});
    std::vector<Record> got = Dump(path);
    // Payload lengths vary with the texts; the records with a payload are the
    // numbers, versions and base data.
    for (Record& r : got)
        r.length = 0;
    EXPECT_EQ(got, expected);
}

TEST_F(DocumentFileTest, TableGroupLayout) {
    NewFileDescriptor descriptor = TestKindDescriptor();
    OrvCartella document(descriptor);
    auto table = std::make_unique<ODTabDati>(&document, 7);
    // Table 7 saves both rows and structure, so every part of a table group is written.
    table->SetSaveRows(true);
    table->SetSaveStructure(true);
    ColonnaList view;
    view.SetViewNumber(1);
    view.InsertColumn(ColumnRecord(W("C"), 1010, FieldTypeInfo(FieldTypeInfo::kString), 10), -1);
    table->GetViews().SetView(view);
    RowRecord valuesOnly;
    valuesOnly.SetCellText(1010, W("v"));
    RowRecord full = valuesOnly;
    full.SetInputText(1010, W("typed"));
    ContCampo extra;
    extra.SetText(1, W("e"));
    full.SetExtraBag1(extra);
    full.SetExtraBag2(extra);
    table->GetRows().Append(valuesOnly, false); // every number 0
    table->GetRows().Append(full, true);
    table->GetSecondRows().SetKind(9); // the writer sets 2
    document.AddUnit(std::move(table));

    const std::string path = Path("table.qv2");
    // Save is used alone, without preparation, so only the table's own settings shape its group.
    ASSERT_TRUE(Save(document, path));
    const std::vector<Record> all = Dump(path);
    // The table group follows the five document row lists.
    auto start = std::find_if(all.begin(), all.end(), [](const Record& r) { return r.tag == 1111; });
    ASSERT_NE(start, all.end());
    std::vector<Record> got(start, all.end());
    for (Record& r : got)
        if (r.length) r.length = 1;
    const std::vector<Record> expected = {
        {1, 1111, 0},                          // table
        {2, 1110, 0}, {3, 1, 1},    {3, 5, 0}, // unit header, properties
        {2, 1, 0},                             // key column 0, not protected
        {2, 1102, 0}, {3, 1, 1},               // second list: kind 2
        {2, 1102, 0}, {3, 1, 1},               // rows: count, last key, kind
        {3, 1103, 0}, {4, 1, 0},    {4, 2, 1}, // all numbers 0
        {3, 1103, 0}, {4, 1, 1},    {4, 2, 1}, {4, 3, 1}, {4, 4, 1},    {4, 5, 1}, // every bag
        {2, 1106, 0}, {3, 1, 1},    {3, 2, 0},                                     // views
        {3, 1104, 0}, {4, 1, 1},                                                   // view
        {4, 1111, 0}, {5, 1, 1},    {5, 2, 1}, {5, 3, 1}, {5, 10, 0},   {5, 11, 0}, {5, 12, 0},
        {5, 13, 0},   {4, 1105, 0}, {5, 1, 1}, {5, 2, 0}, {5, 1110, 0}, {6, 1, 1}, // column, data type
        {1, 9999, 0}};
    EXPECT_EQ(got, expected);
    // After saving, the second list in memory holds kind 2, so the save changes the document
    // itself as well as the file.
    EXPECT_EQ(document.GetTable(7)->GetSecondRows().GetKind(), 2);
}

TEST_F(DocumentFileTest, SavedFlagsDecideWhatATableWrites) {
    NewFileDescriptor descriptor = TestKindDescriptor();
    OrvCartella document(descriptor);
    // Table 7 saves structure only and table 8 neither; both get one row.
    auto structureOnly = std::make_unique<ODTabDati>(&document, 7);
    structureOnly->SetSaveStructure(true);
    structureOnly->GetRows().Append(RowRecord(), true);
    auto notSaved = std::make_unique<ODTabDati>(&document, 8);
    notSaved->GetRows().Append(RowRecord(), true);
    document.AddUnit(std::move(structureOnly));
    document.AddUnit(std::move(notSaved));
    const std::string path = Path("flags.qv2");
    ASSERT_TRUE(Save(document, path));
    int tables = 0;
    int rowLists = 0;
    // Counts level-1 table groups and level-2 row lists: one table is written and no row list.
    for (const Record& r : Dump(path)) {
        tables += r.tag == 1111 && r.level == 1;
        rowLists += r.tag == 1102 && r.level == 2;
    }
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(rowLists, 0);

    // Reading back yields only table 7, with no rows, since its row was never written.
    OrvCartella read(descriptor);
    ASSERT_TRUE(ReadTree(path, read));
    ASSERT_EQ(read.GetUnitCount(), 1);
    ASSERT_NE(read.GetTable(7), nullptr);
    EXPECT_EQ(read.GetTable(7)->GetRowCount(), 0);
}

// ---- Round trip

// Every field the file keeps, set to something other than its default.
void FillEverything(OrvCartella& document) {
    // Each value differs from its default, so a field the writer or reader loses shows up in the
    // comparisons.
    document.SetCarriedDocumentNumber(77);
    document.GetVersions().created = W("4.9.1");
    document.GetVersions().maxSaved = W("9.1.0");
    document.GetVersions().minToOpen = W("9.0.0");
    document.GetDocumentBag().SetText(3, W("bag three"));
    // The marker key is set so the round trip can show that a save drops it.
    document.GetDocumentBag().SetText(DocumentLoader::kDocumentBagMarkerKey, W("DICHIVA"));
    DocumentBaseData& base = document.GetBaseData();
    base.Intestazione1 = W("Header one");
    base.Intestazione2 = W("Header two");
    base.amountFormat = AmountFormat(3, 4);
    base.SetPassword(W("secret"));
    base.LangID_current = 7;
    base.LangID_creazione = 16;
    base.thirdLanguage = 9;
    for (int kind = 1; kind <= 5; ++kind) {
        RowRecord row;
        row.SetCellText(kind, W("list " + std::to_string(kind)));
        document.GetRowList(kind)->Append(row, true);
    }

    // RowAt(1) needs at least two rows in the main table, which FillTestKindRows gives before this
    // call.
    ODTabDati& table = *document.GetTable(TestKindLogic::kTableId);
    table.SetCaption(W("Caption"));
    table.SetDescription(W("Description"));
    table.SetXmlName(W("ItemsXml"));
    table.SetReservedNumber(21);
    table.SetDerived(22);
    table.SetSourceTable(23);
    table.SetDisplayOrder(24);
    table.SetProperty(4, W("prop"));
    table.SetProtectedTable(true);
    RowRecord& row = *table.GetRows().RowAt(1);
    row.SetWrappedLines(2);
    row.SetReservedB(3);
    row.SetProtection(RowRecord::kLocked);
    row.SetPageBreak(true);
    row.SetStyle(0x400);
    row.SetState(RowRecord::kStateError);
    row.SetReservedA(8);
    row.SetInputText(TestKindLogic::kTextColumn, W("typed"));
    ContCampo extra1, extra2;
    extra1.SetText(5, W("x1"));
    extra2.SetText(6, W("x2"));
    row.SetExtraBag1(extra1);
    row.SetExtraBag2(extra2);
    // Not kept by the file.
    row.SetWorkText(W("work"));
    row.SetSourceRow(5);
    row.SetIndexTag(9);
    RowRecord memorized;
    memorized.SetCellText(TestKindLogic::kTextColumn, W("memo"));
    table.GetSecondRows().Append(memorized, true);

    TipoVisteList& views = table.GetViews();
    ColonnaList second;
    // The view is copied out, changed and put back with SetView, so the table's own view changes
    // only then.
    views.GetView(second, 1);
    second.SetViewNumber(1000);
    second.SetViewName(W("Second view"), false);
    second.SetViewXmlName(W("SecondXml"));
    second.SetVisible(false);
    second.SetSystemView(true);
    ViewPrintSetup& print = second.PrintSetup();
    print.Reserved1 = 11;
    print.Reserved2 = 12;
    print.Reserved3 = 13;
    print.Landscape = true;
    print.Reserved4 = 14;
    // A zoom of 0 and a zero bottom margin check that the file keeps zeros as written.
    print.Zoom = 0;
    print.MarginLeft = 1;
    print.MarginRight = 2;
    print.MarginTop = 3;
    print.MarginBottom = 0;
    // Every third include flag is on, starting at flag 0, so flags stored out of place would fail
    // the comparison.
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        print.SetInclude(flag, flag % 3 == 0);
    for (int n = 1; n <= ViewPrintSetup::kPrintTextCount; ++n)
        print.SetPrintText(n, W("text " + std::to_string(n)));
    ColumnRecord* column = second.FindColumn(TestKindLogic::kAmountColumn);
    column->Header1 = W("H1");
    column->Header2 = W("H2");
    column->Description = W("Desc");
    column->Format = W("#,##0.00");
    column->Alignment = ColumnRecord::kAlignRight;
    column->System = true;
    column->SystemProtected = true;
    column->WidthPx = 55;
    column->Width = 321;
    column->Protected = true;
    column->Visible = false;
    column->WrapText = true;
    column->Style = 3;
    column->ID = W("AmountId");
    column->ReservedFlag = true;
    column->Attributes.SetText(ColumnRecord::kPeriod, W("M"));
    column->Type.MinValue = W("-5");
    column->Type.MaxValue = W("5");
    column->Type.MaxLength = 12;
    column->Type.MinLength = 1;
    column->Type.UpperCase = true;
    // Not kept by the file.
    column->DeleteMark = true;
    column->Protected2 = true;
    column->WidthPercent = 12.5;
    column->Type.RoundingType = 4;
    views.SetView(second);
    views.SetLinesPerRow(3);
    views.SetCurrentView(1000);
    ContCampo reserved;
    reserved.SetText(2, W("r"));
    views.SetReservedBag(reserved);

    // Unit 300 saves structure only, so its appended row is not expected back; unit 301 sets no
    // save flag and must be absent after load.
    auto other = std::make_unique<ODTabDati>(&document, 300);
    other->SetName(W("Structure only"));
    other->SetSaveStructure(true);
    other->GetRows().Append(memorized, true);
    document.AddUnit(std::move(other));
    auto transient = std::make_unique<ODTabDati>(&document, 301);
    document.AddUnit(std::move(transient));
}

void ExpectSameBag(const ContCampo& a, const ContCampo& b, const std::string& what) {
    EXPECT_TRUE(a.Equals(b)) << what << ": " << U(a) << " / " << U(b);
}

void ExpectSameRows(const RigaList& a, const RigaList& b, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_EQ(a.GetLastRowKey(), b.GetLastRowKey());
    // The count is asserted so the row loop never indexes past the shorter list.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        const RowRecord& x = *a.RowAt(i);
        const RowRecord& y = *b.RowAt(i);
        EXPECT_EQ(x.GetWrappedLines(), y.GetWrappedLines());
        EXPECT_EQ(x.GetReservedB(), y.GetReservedB());
        EXPECT_EQ(x.GetProtection(), y.GetProtection());
        EXPECT_EQ(x.GetPageBreak(), y.GetPageBreak());
        EXPECT_EQ(x.GetStyle(), y.GetStyle());
        EXPECT_EQ(x.GetRowKey(), y.GetRowKey());
        EXPECT_EQ(x.GetState(), y.GetState());
        EXPECT_EQ(x.GetReservedA(), y.GetReservedA());
        ExpectSameBag(x.Values(), y.Values(), "values");
        ExpectSameBag(x.InputTexts(), y.InputTexts(), "input texts");
        ExpectSameBag(x.ExtraBag1(), y.ExtraBag1(), "extra 1");
        ExpectSameBag(x.ExtraBag2(), y.ExtraBag2(), "extra 2");
        // What the file does not keep reads as a new row's.
        EXPECT_FALSE(y.GetWorkText().HasText());
        // A new row's source row is -1 and its index tag 0.
        EXPECT_EQ(y.GetSourceRow(), -1);
        EXPECT_EQ(y.GetIndexTag(), 0);
    }
}

void ExpectSameColumn(const ColumnRecord& x, const ColumnRecord& y) {
    SCOPED_TRACE(x.Number);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Header1, y.Header1);
    EXPECT_EQ(x.Description, y.Description);
    EXPECT_EQ(x.Format, y.Format);
    EXPECT_EQ(x.Alignment, y.Alignment);
    EXPECT_EQ(x.System, y.System);
    EXPECT_EQ(x.SystemProtected, y.SystemProtected);
    EXPECT_EQ(x.WidthPx, y.WidthPx);
    EXPECT_EQ(x.Width, y.Width);
    EXPECT_EQ(x.Number, y.Number);
    EXPECT_EQ(x.Protected, y.Protected);
    EXPECT_EQ(x.Visible, y.Visible);
    EXPECT_EQ(x.WrapText, y.WrapText);
    EXPECT_EQ(x.Style, y.Style);
    EXPECT_EQ(x.Header2, y.Header2);
    EXPECT_EQ(x.ID, y.ID);
    EXPECT_EQ(x.ReservedFlag, y.ReservedFlag);
    ExpectSameBag(x.Attributes, y.Attributes, "attributes");
    EXPECT_EQ(x.Type.MinValue, y.Type.MinValue);
    EXPECT_EQ(x.Type.MaxValue, y.Type.MaxValue);
    EXPECT_EQ(x.Type.Type, y.Type.Type);
    EXPECT_EQ(x.Type.MaxLength, y.Type.MaxLength);
    EXPECT_EQ(x.Type.MinLength, y.Type.MinLength);
    EXPECT_EQ(x.Type.Decimals, y.Type.Decimals);
    EXPECT_EQ(x.Type.UpperCase, y.Type.UpperCase);
    // Fields the file does not keep read back as defaults: false, 0 and a RoundingType of 1.
    EXPECT_FALSE(y.DeleteMark);
    EXPECT_FALSE(y.Protected2);
    EXPECT_EQ(y.WidthPercent, 0);
    EXPECT_EQ(y.Type.RoundingType, 1);
}

void ExpectSameView(const ColonnaList& x, const ColonnaList& y) {
    SCOPED_TRACE(x.GetViewNumber());
    EXPECT_EQ(x.GetName(), y.GetName());
    EXPECT_EQ(x.GetXmlName(), y.GetXmlName());
    EXPECT_EQ(x.GetViewNumber(), y.GetViewNumber());
    EXPECT_EQ(x.IsVisible(), y.IsVisible());
    EXPECT_EQ(x.IsSystemView(), y.IsSystemView());
    const ViewPrintSetup& p = x.PrintSetup();
    const ViewPrintSetup& q = y.PrintSetup();
    EXPECT_EQ(p.Reserved1, q.Reserved1);
    EXPECT_EQ(p.Reserved2, q.Reserved2);
    EXPECT_EQ(p.Reserved3, q.Reserved3);
    EXPECT_EQ(p.Landscape, q.Landscape);
    EXPECT_EQ(p.Reserved4, q.Reserved4);
    EXPECT_EQ(p.Zoom, q.Zoom);
    EXPECT_EQ(p.MarginLeft, q.MarginLeft);
    EXPECT_EQ(p.MarginRight, q.MarginRight);
    EXPECT_EQ(p.MarginTop, q.MarginTop);
    EXPECT_EQ(p.MarginBottom, q.MarginBottom);
    EXPECT_EQ(p.Include, q.Include);
    EXPECT_EQ(p.PrintTexts, q.PrintTexts);
    ASSERT_EQ(x.GetCount(), y.GetCount());
    for (int i = 0; i < x.GetCount(); ++i)
        ExpectSameColumn(*x.ColumnAt(i), *y.ColumnAt(i));
}

void ExpectSameTable(const ODTabDati& x, const ODTabDati& y) {
    SCOPED_TRACE(x.GetUnitId());
    EXPECT_EQ(x.GetName(), y.GetName());
    EXPECT_EQ(x.GetXmlName(), y.GetXmlName());
    EXPECT_EQ(x.GetCaption(), y.GetCaption());
    EXPECT_EQ(x.GetDescription(), y.GetDescription());
    EXPECT_EQ(x.GetSaveRows(), y.GetSaveRows());
    EXPECT_EQ(x.GetSaveStructure(), y.GetSaveStructure());
    // The parameter table's shown flag is skipped because a load hides it, as the last check of
    // ExpectSameDocument shows.
    if (x.GetUnitId() != OrvDataUnit::kParameterTableId) {
        EXPECT_EQ(x.IsShown(), y.IsShown());
    }
    EXPECT_EQ(x.GetReservedNumber(), y.GetReservedNumber());
    EXPECT_EQ(x.GetDerived(), y.GetDerived());
    EXPECT_EQ(x.GetSourceTable(), y.GetSourceTable());
    EXPECT_EQ(x.GetDisplayOrder(), y.GetDisplayOrder());
    ExpectSameBag(x.GetProperties(), y.GetProperties(), "properties");
    EXPECT_EQ(x.GetKeyColumn(), y.GetKeyColumn());
    EXPECT_EQ(x.IsProtectedTable(), y.IsProtectedTable());
    // Rows and second rows are compared only for tables that save rows; otherwise both lists must
    // come back empty.
    if (x.GetSaveRows()) {
        ExpectSameRows(x.GetRows(), y.GetRows(), "rows");
        ExpectSameRows(x.GetSecondRows(), y.GetSecondRows(), "second rows");
    } else {
        EXPECT_EQ(y.GetRowCount(), 0);
        EXPECT_EQ(y.GetSecondRows().GetCount(), 0);
    }
    const TipoVisteList& v = x.GetViews();
    const TipoVisteList& w = y.GetViews();
    EXPECT_EQ(v.GetCurrentViewNumber(), w.GetCurrentViewNumber());
    EXPECT_EQ(v.GetLinesPerRow(), w.GetLinesPerRow());
    ExpectSameBag(v.GetReservedBag(), w.GetReservedBag(), "views' reserved bag");
    int count = 0;
    // Walks x's views until ViewAt returns null; w needs a view at each of those indices and none
    // at the index where x ends.
    for (; v.ViewAt(count); ++count) {
        ASSERT_NE(w.ViewAt(count), nullptr);
        ExpectSameView(*v.ViewAt(count), *w.ViewAt(count));
    }
    EXPECT_EQ(w.ViewAt(count), nullptr);
    // The base columns are compared like any view.
    ExpectSameView(x.GetBaseColumns(), y.GetBaseColumns());
}

// a was saved (and so lost its marker key), b loaded from that file.
void ExpectSameDocument(OrvCartella& a, OrvCartella& b) {
    EXPECT_EQ(a.GetMainTableId(), b.GetMainTableId());
    EXPECT_EQ(a.GetCarriedDocumentNumber(), b.GetCarriedDocumentNumber());
    EXPECT_EQ(a.GetVersions().created, b.GetVersions().created);
    // The save sets lastSaved to the running program's version, so b is compared with that and not
    // with a.
    EXPECT_EQ(b.GetVersions().lastSaved, GetProgramVersionText());
    EXPECT_EQ(a.GetVersions().maxSaved, b.GetVersions().maxSaved);
    EXPECT_EQ(a.GetVersions().minToOpen, b.GetVersions().minToOpen);
    ExpectSameBag(a.GetDocumentBag(), b.GetDocumentBag(), "document bag");
    const DocumentBaseData& x = a.GetBaseData();
    const DocumentBaseData& y = b.GetBaseData();
    EXPECT_EQ(x.Intestazione1, y.Intestazione1);
    EXPECT_EQ(x.Intestazione2, y.Intestazione2);
    EXPECT_EQ(x.amountFormat.decimals, y.amountFormat.decimals);
    EXPECT_EQ(x.amountFormat.roundingType, y.amountFormat.roundingType);
    EXPECT_EQ(x.PW, y.PW);
    EXPECT_EQ(x.LangID_current, y.LangID_current);
    EXPECT_EQ(x.LangID_creazione, y.LangID_creazione);
    EXPECT_EQ(x.thirdLanguage, y.thirdLanguage);
    for (int kind = 1; kind <= 5; ++kind)
        ExpectSameRows(*a.GetRowList(kind), *b.GetRowList(kind), "document list " + std::to_string(kind));
    // Saved tables only, in the reverse order (units are added at the front).
    std::vector<const ODTabDati*> saved;
    for (int i = 0; i < a.GetUnitCount(); ++i) {
        const auto* table = dynamic_cast<const ODTabDati*>(a.GetUnitAt(i));
        if (table && table->IsSaved()) saved.push_back(table);
    }
    ASSERT_EQ(b.GetUnitCount(), int(saved.size()));
    for (size_t i = 0; i < saved.size(); ++i) {
        // The loaded order is mirrored: a's saved table i is b's unit saved.size() - 1 - i, so
        // with three saved tables a's first is b's third.
        const auto* loaded = dynamic_cast<const ODTabDati*>(b.GetUnitAt(int(saved.size() - 1 - i)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetUnitId(), saved[i]->GetUnitId());
        ExpectSameTable(*saved[i], *loaded);
    }
    // The loaded parameter table is found both through GetParameterTable and by its unit id.
    EXPECT_EQ(b.GetParameterTable(), b.GetTable(OrvDataUnit::kParameterTableId));
    EXPECT_FALSE(b.GetParameterTable()->IsShown());
}

TEST_F(DocumentFileTest, LoadSaveLoadKeepsEveryStoredField) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    // Thirty rows give FillEverything the row at index 1 it changes.
    FillTestKindRows(*document, 30);
    FillEverything(*document);
    const std::string first = Path("first.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, first));
    // After the save the marker key is gone from the bag, and the main table's rows hold kind 1.
    EXPECT_FALSE(document->GetDocumentBag().HasAnyKey(DocumentLoader::kDocumentBagMarkerKey, 0, 0));
    EXPECT_EQ(document->GetTable(TestKindLogic::kTableId)->GetRows().GetKind(), 1);

    auto loaded = Load(first);
    ASSERT_TRUE(loaded);
    // The password set as "secret" matches "SECRET", so its protected form survived the file.
    EXPECT_TRUE(loaded->GetBaseData().CheckPassword(W("SECRET")));
    EXPECT_FALSE(loaded->GetBaseData().CheckPassword(W("other")));
    {
        SCOPED_TRACE("first load");
        ExpectSameDocument(*document, *loaded);
    }
    // A load of a current file reports nothing.
    EXPECT_EQ(messages.GetCount(), 0);

    const std::string second = Path("second.qv2");
    // Saving the loaded copy and loading again shows a second round keeps every field too.
    ASSERT_TRUE(PrepareAndSave(*loaded, second));
    auto again = Load(second);
    ASSERT_TRUE(again);
    {
        SCOPED_TRACE("second load");
        ExpectSameDocument(*loaded, *again);
    }
    // Twice reversed: the original order of units.
    std::vector<int> ids, againIds;
    // Only saved units of the original are expected, in their original order.
    for (int i = 0; i < document->GetUnitCount(); ++i)
        if (document->GetUnitAt(i)->IsSaved()) ids.push_back(document->GetUnitAt(i)->GetUnitId());
    for (int i = 0; i < again->GetUnitCount(); ++i)
        againIds.push_back(again->GetUnitAt(i)->GetUnitId());
    EXPECT_EQ(ids, againIds);
}

// A file assembled record by record with the loader's writers.
class TreeBuilder {
public:
    explicit TreeBuilder(const std::string& path) : file_(W(path)) {
        // The header names the test kind with variant 100, so the built file reads as a current
        // document of that kind.
        EXPECT_TRUE(file_.Open(TipoFile::kWriteUpdate, false));
        DocumentFileHeader header;
        header.SetFileType(FileTypeTriple(TestKindLogic::kGroup, TestKindLogic::kKind, 100));
        EXPECT_TRUE(WriteDocumentFileHeader(file_, header));
    }
    ~TreeBuilder() { file_.Close(); }
    // The group header is written first and the level raised afterwards, so following records
    // become the group's children until End lowers it.
    void Group(int tag) {
        EXPECT_TRUE(file_.WriteGroupHeader(tag));
        file_.RaiseLevel();
    }
    void End() { file_.LowerLevel(); }
    void Record(int tag, const ContCampo& bag = ContCampo()) { EXPECT_TRUE(file_.WriteRecord(bag, tag)); }
    DocumentLoader& Loader() { return loader_; }

private:
    TipoFileKovrel file_;
    // loader_ is declared after file_, so file_ is built first and the pointer handed to the
    // loader refers to a constructed file; the loader has no document.
    DocumentLoader loader_{&file_, nullptr};
};

// Builds a ContCampo from key and text pairs, converting each text from UTF-8.
ContCampo Bag(std::initializer_list<std::pair<int, const char*>> items) {
    ContCampo bag;
    for (const auto& [key, text] : items)
        bag.SetText(key, W(text));
    return bag;
}

TEST_F(DocumentFileTest, ReaderTakesOldKeysSkipsUnknownRecordsAndStopsAtTheEnd) {
    const std::string path = Path("built.qv2");
    {
        TreeBuilder b(path);
        b.Group(1102);
        b.Record(1, Bag({{1, "100"}}));
        // Keys 1000 and 1001 are taken out of record 5: 1000 becomes lastSaved, and only key 7
        // stays in the document bag.
        b.Record(5, Bag({{1000, "5.0.3"}, {1001, "x"}, {7, "kept"}}));
        b.Group(1103);
        // Key 31 of the base data record fills both LangID_creazione and thirdLanguage, 16 each.
        b.Record(1, Bag({{31, "16"}}));
        b.End();
        b.Group(1115);
        b.Record(1);
        // Record 42 inside group 1115, record 4711 at level 1 and record 77 between two columns
        // are skipped.
        b.Record(42, Bag({{1, "deeper"}}));
        b.End();
        b.Record(4711, Bag({{1, "unknown"}}));
        b.Group(1111);
        b.Group(1110);
        // The unit header gives id 7 and name "Seven"; the table then reads as hidden.
        b.Record(1, Bag({{1, "7"}, {2, "Seven"}}));
        b.End();
        b.Group(1106);
        b.Record(1, Bag({{1, "1"}, {2, "1"}}));
        b.Group(1104);
        b.Record(1, Bag({{2, "1"}, {3, "1"}}));
        b.Group(1105);
        b.Record(1, Bag({{10, "1010"}}));
        b.End();
        b.Record(77, Bag({{1, "between"}}));
        b.Group(1105);
        // Column 1020 has key 12 set to "1" and reads visible; column 1010 lacks it and reads
        // hidden.
        b.Record(1, Bag({{10, "1020"}, {12, "1"}}));
        b.End();
        b.End();
        b.End();
        b.End();
        // The end record stops the reader: the table group after it would add unit 8, yet the unit
        // count stays 1.
        b.Record(9999);
        b.Group(1111); // after the end: never read
        b.Group(1110);
        b.Record(1, Bag({{1, "8"}}));
        b.End();
        b.End();
        b.End();
    }
    OrvCartella document(TestKindDescriptor());
    // The builder's scope has ended, so its destructor closed the file before it is read.
    ASSERT_TRUE(ReadTree(path, document));
    EXPECT_EQ(U(document.GetVersions().lastSaved), "5.0.3");
    EXPECT_TRUE(document.GetDocumentBag().Equals(Bag({{7, "kept"}})));
    EXPECT_EQ(document.GetBaseData().LangID_creazione, 16);
    EXPECT_EQ(document.GetBaseData().thirdLanguage, 16);
    ASSERT_EQ(document.GetUnitCount(), 1);
    const ODTabDati* table = document.GetTable(7);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(U(table->GetName()), "Seven");
    EXPECT_FALSE(table->IsShown());
    const ColonnaList* view = table->GetViews().ViewAt(0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCount(), 2);
    EXPECT_FALSE(view->ColumnAt(0)->Visible);
    EXPECT_TRUE(view->ColumnAt(1)->Visible);
    // No print set-up group: the view keeps the default set-up.
    EXPECT_EQ(view->PrintSetup().Zoom, -100);
}

TEST_F(DocumentFileTest, ZoomZeroAndHiddenFlagsComeBackAsWritten) {
    NewFileDescriptor descriptor = TestKindDescriptor();
    OrvCartella document(descriptor);
    auto table = std::make_unique<ODTabDati>(&document, 7);
    table->SetSaveRows(true);
    table->SetShown(false);
    ColonnaList view;
    view.SetViewNumber(1);
    // A zoom of 0 and the hidden flags must come back exactly as written.
    view.PrintSetup().Zoom = 0;
    ColumnRecord hidden(W("Hidden"), 1010, FieldTypeInfo(FieldTypeInfo::kString), 10);
    hidden.Visible = false;
    view.InsertColumn(hidden, -1);
    table->GetViews().SetView(view);
    document.AddUnit(std::move(table));
    const std::string path = Path("zoom.qv2");
    ASSERT_TRUE(Save(document, path));
    OrvCartella read(descriptor);
    ASSERT_TRUE(ReadTree(path, read));
    const ODTabDati* t = read.GetTable(7);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->IsShown());
    EXPECT_TRUE(t->GetSaveRows());
    EXPECT_EQ(t->GetViews().ViewAt(0)->PrintSetup().Zoom, 0);
    EXPECT_FALSE(t->GetViews().ViewAt(0)->ColumnAt(0)->Visible);
}

// The offset of every record of a written file.
std::vector<size_t> RecordOffsets(const std::string& path) {
    std::vector<size_t> out;
    TipoFileKovrel file(W(path));
    if (!file.Open(TipoFile::kRead, false) || !file.Seek(DocumentFileHeader::kRecordsOffset)) return out;
    // The position before each ReadRecord is that record's offset; none is added for the failed
    // read at the end.
    int64_t at = file.GetPosition();
    while (file.ReadRecord()) {
        out.push_back(size_t(at));
        at = file.GetPosition();
    }
    return out;
}

TEST_F(DocumentFileTest, EveryCutOfAFileIsRefused) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    FillTestKindRows(*document, 3);
    const std::string path = Path("cut.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, path));
    const Bytes whole = ReadAll(path);
    // The whole file loads, so each refusal below comes from the cut.
    ASSERT_TRUE(Load(path));
    // Every byte of the header area, and around every record: its start, a
    // header cut short, the header alone, and a payload cut short.
    std::vector<size_t> cuts;
    // Sizes 0 to 101 cover every header length and the first bytes of the first record.
    for (size_t size = 0; size <= 101; ++size)
        cuts.push_back(size);
    for (size_t at : RecordOffsets(path))
        for (size_t delta : {0, 1, 9, 10, 11})
            if (at + delta < whole.size()) cuts.push_back(at + delta);
    // The file with only its last byte missing.
    cuts.push_back(whole.size() - 1);
    // More than 300 cuts show the record walk found many records.
    ASSERT_GT(cuts.size(), 300u);
    const std::string cut = Path("cut-short.qv2");
    for (size_t size : cuts) {
        WriteAll(cut, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
        EXPECT_EQ(Load(cut), nullptr) << size;
    }
    // Anything after the end record is not read.
    Bytes longer = whole;
    // Three 0xFF bytes after the end record leave the load successful.
    longer.insert(longer.end(), {0xFF, 0xFF, 0xFF});
    WriteAll(cut, longer);
    EXPECT_NE(Load(cut), nullptr);
}

TEST_F(DocumentFileTest, OversizedLengthsMakeTheFileInvalid) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    FillTestKindRows(*document, 3);
    const std::string path = Path("big.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, path));
    const Bytes whole = ReadAll(path);
    // Every record header's length field in turn, set beyond the file.
    std::vector<size_t> lengthFields;
    for (size_t at : RecordOffsets(path))
        lengthFields.push_back(at + 4);
    ASSERT_GT(lengthFields.size(), 50u);
    const std::string damaged = Path("damaged.qv2");
    // The lengths are INT32_MAX, 1 GiB (0x40000000) and the whole file size; from any record each
    // runs past the bytes left.
    for (int32_t length : {INT32_MAX, 0x40000000, int32_t(whole.size())}) {
        for (size_t field : lengthFields) {
            Bytes b = whole;
            Set32(b, field, length);
            WriteAll(damaged, b);
            EXPECT_EQ(Load(damaged), nullptr) << field << " " << length;
        }
    }
}

TEST_F(DocumentFileTest, AFileLargerThanTwoGibibytesLoads) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    FillTestKindRows(*document, 3);
    const std::string path = Path("large.qv2");
    ASSERT_TRUE(PrepareAndSave(*document, path));
    // Sparse bytes after the end record: never read, but the file's size and
    // the load's progress range are beyond the 32-bit range.
    ASSERT_EQ(truncate(path.c_str(), off_t(3) << 30), 0);
    auto loaded = Load(path);
    ASSERT_TRUE(loaded);
    // The three rows still load from the start of the large file.
    EXPECT_EQ(loaded->GetTable(TestKindLogic::kTableId)->GetRowCount(), 3);
}

TEST_F(DocumentFileTest, AFailedWriteIsReported) {
    auto document = MakeTestKindDocument();
    ASSERT_TRUE(document);
    FillTestKindRows(*document, 2000);
    // /dev/full takes the open and refuses every byte written.
    TipoFileKovrel file(W("/dev/full"));
    // Where /dev/full cannot be opened the test is skipped rather than failed.
    if (!file.Open(TipoFile::kWriteUpdate, false)) GTEST_SKIP() << "no /dev/full";
    DocumentLoader loader(&file, document.get());
    const bool saved = loader.Save();
    const bool closed = file.Close();
    // The write failure may surface at the save or at the close, so only both together are
    // checked.
    EXPECT_FALSE(saved && closed);
    // Without a document or file nothing is written.
    EXPECT_FALSE(DocumentLoader(nullptr, document.get()).Save());
    EXPECT_FALSE(DocumentLoader(&file, nullptr).Save());
}

} // namespace
