/*
 * These tests cover importing version 2.02 files at three levels: the raw record layer,
 * Version2Reader filling a temporary document, and the document list opening the file as a
 * converted document. Test files are built byte by byte with Header and Masked, or from a text
 * description that OldFile202Writer turns into bytes. The fixture provides the folder, document
 * list, message log and settings that each test checks. Prompt services are swapped in around the
 * opens that need them and restored afterwards. Damaged, cut and bit-flipped files are also run
 * through the importer.
 */
#include "DocumentListFixture.h"
#include "OldFile202Writer.h"

#include "core/CStringA.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentHost.h"
#include "document/DocumentLoader.h"
#include "document/FontStyle.h"
#include "document/TipoFileKovrelVer2.h"
#include "document/TipoVisteList.h"
#include "document/Version2Reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes tag, level and length as three 16-bit little-endian values. A negative length keeps only
// its low 16 bits, and Header(1114, 0, 0) gives 5A 04 00 00 00 00, the first six bytes of the hex
// dump below.
std::string Header(int tag, int level, int length) {
    const uint8_t h[6] = {uint8_t(tag),   uint8_t(tag >> 8),    uint8_t(level),
                          uint8_t(level >> 8), uint8_t(length), uint8_t(length >> 8)};
    return std::string(reinterpret_cast<const char*>(h), 6);
}

// XORs each byte with kPayloadMaskA, the form a payload takes while masking is on; applying it
// twice gives back the original bytes.
std::string Masked(std::string bytes) {
    for (char& c : bytes)
        c = char(c ^ kPayloadMaskA);
    return bytes;
}

std::string Value(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return TextToUtf8(text);
}

std::string Text(const CStringW& text) {
    return TextToUtf8(text);
}

// A 2.02 file of the test kind: base data, one table with both row lists
// and two views.
const char* const kTestKindFile = R"(
kind 990.100
document 10=Plus
password
decimals 3
headers 1=First header;2=Second header
table 100
second
row 41=memo
rows
row 10=Bread;20=2.50 @ 3=2;5=4
row 10=Milk;20=1.20 @ 3=1;5=7
row 10=Salt;20=0.80
view 1=Base;2=1
column 1=Text;10=10;12=1 : 3=1;4=40
column 1=Amount;10=20;12=1
column 1=High;10=128;12=0
column 1=Edge;10=127;12=1
view 1=Second;2=2
column 1=Text;10=10;12=1
view 1=Last;2=29
view 1=Thirty;2=30
)";

} // namespace

// Writes files under Folder() and reads them back through the record layer or the document list.
class Version2ImportTest : public DocumentListFixture {
protected:
    // Truncating lets names reused inside one test, such as cut.ac2 and flip.ac2, replace the
    // earlier content. The stream is flushed and closed when `out` is destroyed at the return,
    // before the caller opens the path.
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const std::string path = Folder() + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

    std::string WriteDescription(const std::string& name, const std::string& description) {
        std::string bytes;
        std::string error;
        // If the description cannot be converted, the test fails with the writer's error, but
        // whatever bytes were produced are still written.
        EXPECT_TRUE(OldFile202Writer::ToBytes(description, bytes, &error)) << error;
        return WriteBytes(name, bytes);
    }

    // The path's records as the reader hands them: tag and payload.
    static std::vector<std::pair<int, ContCampo>> Records(const std::string& path) {
        TipoFileKovrelVer2 file(Utf8ToText(path));
        std::vector<std::pair<int, ContCampo>> out;
        // A file that cannot be opened gives an empty list, which fails any size check that
        // follows.
        if (!file.Open(TipoFile::kRead, false)) return out;
        while (file.ReadLegacyRecord())
            out.push_back({file.GetTag(), file.GetPayload()});
        // After the last record the reader must clear the tag and payload, so a stale record
        // cannot be taken for another one.
        EXPECT_EQ(file.GetTag(), 0);
        EXPECT_TRUE(file.GetPayload().IsEmpty());
        return out;
    }

    OrvCartella* Open(const std::string& path, const CStringW* password = nullptr) {
        bool wasOpen = false;
        // Whether the document was already open is not checked here.
        return list.OpenDocumentSimple(Utf8ToText(path), password, wasOpen, true);
    }

    // The ids of the messages in the order they came.
    std::vector<int> MessageIds() const {
        std::vector<int> ids;
        // The log keeps the newest message at index 0, so walking backward gives arrival order; in
        // the conversion test, index 1 is the earlier message.
        for (int i = messages.GetCount() - 1; i >= 0; --i)
            ids.push_back(messages.GetMessage(i)->helpId);
        return ids;
    }
};

TEST_F(Version2ImportTest, RecordLayerReadsHandWrittenBytes) {
    std::string b;
    b += Header(7, 0, -3);                                // negative length: no payload follows
    b += Header(900, 0, 0);                               // masking on
    b += Header(8, 1, 3) + Masked(std::string("\x01\x03x", 3));
    b += Header(901, 0, 0);                               // masking off
    b += Header(9, 1, 3) + std::string("\x01\x03y", 3);
    b += Header(10, 1, 2) + std::string("\x01\x02\x80", 3).substr(0, 2);
    b += Header(11, 1, 3) + std::string("\x01\x02\x80", 3); // value byte 0x80 is the euro sign
    b += Header(12, 1, 3) + std::string("\x01\x81\x80", 3); // key byte 0x81 is key 512
    b += Header(13, 1, 3) + std::string("\x01\x80" "a", 3); // key byte 0x80 is key 127
    b += Header(14, 0, 5) + std::string("ab", 2);           // cut short
    const auto records = Records(WriteBytes("layer.ac2", b));
    // Of the ten headers, the two switch records yield no record and the cut-short tag 14 is
    // dropped, which leaves tags 7 to 13 in order.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].first, 7);
    EXPECT_TRUE(records[0].second.IsEmpty());
    EXPECT_EQ(records[1].first, 8);
    // The masked record 8 reads back as plain "x", so the reader removes the mask itself.
    EXPECT_EQ(Value(records[1].second, 2), "x");
    // Exactly one item shows that unmasking produced no extra items.
    EXPECT_EQ(records[1].second.CountItems(), 1);
    EXPECT_EQ(Value(records[2].second, 2), "y");
    EXPECT_EQ(Value(records[4].second, 1), "\xE2\x82\xAC");
    EXPECT_EQ(Value(records[5].second, 512), "\xE2\x82\xAC");
    EXPECT_EQ(Value(records[6].second, 127), "a");
}

TEST_F(Version2ImportTest, ALongRunOfSwitchRecordsIsReadWithoutRecursion) {
    std::string b;
    // Each switch must be handled in a loop and not by a nested call per record, or 200,000 of
    // them would exhaust the stack. The count is even, so the last switch is 901, masking ends
    // off, and the plain "q" payload reads as written.
    for (int i = 0; i < 200000; ++i)
        b += Header(900 + i % 2, 0, 0);
    b += Header(5, 0, 3) + std::string("\x01\x02q", 3);
    const auto records = Records(WriteBytes("switches.ac2", b));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Value(records[0].second, 1), "q");
}

TEST_F(Version2ImportTest, WriterOutputEqualsItsHexDump) {
    std::string bytes;
    ASSERT_TRUE(OldFile202Writer::ToBytes("kind 100.100\ndecimals 2\nmask on\ndocument 12=1\n", bytes));
    const std::vector<uint8_t> expected = {
        0x5A, 0x04, 0x00, 0x00, 0x00, 0x00,                                     // 1114 start
        0x01, 0x00, 0x00, 0x00, 0x0A, 0x00,                                     // 1, kind
        0x01, 0x02, '1', '0', '0', 0x01, 0x03, '1', '0', '0',                   //   {1: 100, 2: 100}
        0x59, 0x04, 0x00, 0x00, 0x00, 0x00,                                     // 1113 document
        0x5B, 0x04, 0x01, 0x00, 0x00, 0x00,                                     // 1115 base data
        0x05, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x02, '2',                    // 5 {1: 2}
        0x84, 0x03, 0x00, 0x00, 0x00, 0x00,                                     // 900
        0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x5B, 0x57, 0x6B, 0x00,             // 1 {12: 1} masked
        0x0F, 0x27, 0x00, 0x00, 0x07, 0x00,                                     // 9999
        0x5B, 0x58, 0x63, 0x63, 0x63, 0x63, 0x00,                               //   {1: 9999} masked
    };
    // Comparing as uint8_t avoids signed-char mismatches between the string's chars and the byte
    // literals.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST_F(Version2ImportTest, ReaderFillsTheTemporaryDocument) {
    const std::string path = WriteDescription("kind.ac2", kTestKindFile);
    TipoFileKovrelVer2 file(Utf8ToText(path));
    ASSERT_TRUE(file.Open(TipoFile::kRead, false));
    // The reader is used directly here, with no document list involved.
    Version2Reader reader(file, nullptr);
    DocumentFileHeader header;
    // The kind record has to be read first, because ReadDocument continues from the position
    // ReadFileKind leaves.
    ASSERT_TRUE(reader.ReadFileKind(header));
    EXPECT_EQ(header.group, 990);
    EXPECT_EQ(header.kind, 100);
    OrvCartella old(TestKindDescriptor());
    ContCampo bag;
    ASSERT_TRUE(reader.ReadDocument(old, bag));
    EXPECT_EQ(Value(bag, 10), "Plus");
    EXPECT_EQ(old.GetBaseData().amountFormat.decimals, 3);
    EXPECT_EQ(Text(old.GetBaseData().Intestazione1), "First header");
    EXPECT_EQ(Text(old.GetBaseData().Intestazione2), "Second header");
    // The "table 100" line in the description makes 100 the main table.
    EXPECT_EQ(old.GetMainTableId(), 100);

    const ODTabDati* table = old.GetTable(100);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsShown());
    EXPECT_EQ(table->GetDisplayOrder(), 100);
    ASSERT_EQ(table->GetSecondRows().GetCount(), 1);
    EXPECT_EQ(Text(table->GetSecondRows().RowAt(0)->CellText(41)), "memo");
    const RigaList& rows = table->GetRows();
    ASSERT_EQ(rows.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows.RowAt(i)->GetRowKey(), i + 1);
    EXPECT_EQ(Text(rows.RowAt(2)->CellText(10)), "Salt");
    EXPECT_EQ(rows.RowAt(0)->GetProtection(), 0); // 2 read as 0
    EXPECT_EQ(rows.RowAt(1)->GetProtection(), 1);
    EXPECT_EQ(rows.RowAt(0)->GetStyle(), MakeFontStyle(120, true, false));
    EXPECT_EQ(rows.RowAt(1)->GetStyle(), MakeFontStyle(140, true, false));
    // The Salt row has no " @ " part in the description, so its style stays 0.
    EXPECT_EQ(rows.RowAt(2)->GetStyle(), 0);

    // Views 2 to 29 are raised by 10; columns above 127 by 384.
    std::vector<int> views;
    // The loop stops when ViewAt returns null, so the views are collected in file order.
    for (int i = 0; const ColonnaList* view = table->GetViews().ViewAt(i); ++i)
        views.push_back(view->GetViewNumber());
    // View 1 stays 1, 2 becomes 12 and 29 becomes 39, while 30 is outside the raised range and
    // stays 30.
    EXPECT_EQ(views, (std::vector<int>{1, 12, 39, 30}));
    const ColonnaList* base = table->GetViews().FindView(1);
    ASSERT_NE(base, nullptr);
    // Column 128 is raised by 384 to 512, so no column 128 is left; 127 is at the bound and stays
    // 127.
    EXPECT_TRUE(base->HasColumn(512));
    EXPECT_FALSE(base->HasColumn(128));
    EXPECT_TRUE(base->HasColumn(127));
    const ColumnRecord* text = base->FindColumn(10);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(text->Name), "Text");
    EXPECT_EQ(text->Type.Type, 1);
    // The type and maximum length come from the "3=1;4=40" part after the colon on the Text
    // column's line.
    EXPECT_EQ(text->Type.MaxLength, 40);
    // Column 512 was written with 12=0 and is expected not to be visible.
    EXPECT_FALSE(base->FindColumn(512)->Visible);
}

TEST_F(Version2ImportTest, KindsThatBecameOthersAreMapped) {
    const struct {
        int group, kind, newGroup, newKind;
    } cases[] = {{100, 100, 100, 110}, {105, 100, 100, 130}, {110, 100, 110, 110}, {100, 120, 100, 500},
                 {105, 120, 100, 500}, {400, 7, 400, 100},   {200, 200, 410, 100}, {130, 110, 130, 110}};
    for (const auto& c : cases) {
        int group = c.group;
        int kind = c.kind;
        // The group and kind are rewritten in place. For example, 105.120 becomes 100.500, while
        // 110.100 and 130.110 come back unchanged.
        Version2Reader::MapFileKind(group, kind);
        // Joining group and kind into one number lets a single comparison report both; all the
        // kinds are below 1000, so the join cannot collide.
        EXPECT_EQ(group * 1000 + kind, c.newGroup * 1000 + c.newKind) << c.group << "." << c.kind;
    }
}

TEST_F(Version2ImportTest, OpensConvertedWithTheOldPathAndTheLockAndSaysWhatFailed) {
    const std::string path = WriteDescription("items.ac2", kTestKindFile);
    const std::string before = ReadAll(path);
    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    // A 2.02 file opens as converted and modified, writable, and holding a lock, with the old path
    // as its name.
    EXPECT_TRUE(document->IsConverted());
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_TRUE(DocumentSaver::HasLock(*document));
    EXPECT_EQ(Text(document->GetFileName()), path);
    EXPECT_EQ(Text(document->GetBaseData().Intestazione1), "First header");
    EXPECT_EQ(document->GetBaseData().amountFormat.decimals, 3);
    // The test kind has no conversion of its own: 3143 follows 3141 and names the table.
    EXPECT_EQ(MessageIds(), (std::vector<int>{3141, 3143}));
    EXPECT_EQ(Text(messages.GetMessage(1)->text), "File conversion from version: 2.02");
    EXPECT_NE(Text(messages.GetMessage(0)->text).find("not converted"), std::string::npos);
    // Opening must leave the old file's bytes untouched.
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(Version2ImportTest, AFileAnotherProgramHoldsOpensReadOnly) {
    const std::string path = WriteDescription("held.ac2", kTestKindFile);
    FileSystem::FileInfo info;
    // `other` holds the share lock until the test ends, so the open below finds the file held.
    std::unique_ptr<TipoFile> other = DocumentSaver::TakeShareLock(Utf8ToText(path), info);
    ASSERT_NE(other, nullptr);
    // Locks of open file descriptions conflict within one process too.
    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsReadOnly());
    // The read-only case is reported exactly once.
    EXPECT_EQ(CountMessages(DocumentList::kReadOnlyText), 1);
}

TEST_F(Version2ImportTest, APasswordIsCheckedOnceAndKept) {
    std::string description = kTestKindFile;
    // This replaces the first "password", which is the description's bare password line, so the
    // file now carries a password.
    description.replace(description.find("password"), 8, "password secret");
    const std::string path = WriteDescription("locked.ac2", description);

    // Silent and no password given: refused with 3064, nothing opens.
    EXPECT_EQ(Open(path), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kInvalidPasswordText), 1);
    EXPECT_EQ(list.GetCount(), 0);
    const CStringW wrong(u"wrong");
    EXPECT_EQ(Open(path, &wrong), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kInvalidPasswordText), 2);

    const CStringW given(u"SECRET");
    // Typing "SECRET" opens a file whose password was written as "secret", so the check here does
    // not depend on letter case.
    OrvCartella* document = Open(path, &given);
    ASSERT_NE(document, nullptr);
    const DocumentBaseData& data = document->GetBaseData();
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(data.PW));
    EXPECT_TRUE(DocumentBaseData::PasswordMatches(data.PW, CStringW(u"secret")));
    // The stored form must not contain the plain password.
    EXPECT_EQ(Text(data.PW).find("secret"), std::string::npos);
}

TEST_F(Version2ImportTest, ThePasswordBoxIsAskedOnce) {
    class CountingPrompts : public PromptService {
    public:
        int asked = 0;

    protected:
        bool DoAskPassword(const CStringW&, const CStringW&, int, CStringW& typed) override {
            ++asked;
            // Gives the right password on the first ask; a second ask would show up in `asked`.
            typed = CStringW(u"secret");
            return true;
        }
        bool DoEditNewFileSettings(NewFileDescriptor&, bool) override { return true; }
    } counting;
    PromptService* previous = SetPromptService(&counting);
    std::string description = kTestKindFile;
    description.replace(description.find("password"), 8, "password secret");
    const std::string path = WriteDescription("asked.ac2", description);
    Answering(true);
    OrvCartella* document = Open(path);
    // Restored before the asserts, so a failing ASSERT cannot leave the stack object `counting`
    // installed after this test returns.
    SetPromptService(previous);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(counting.asked, 1);
}

TEST_F(Version2ImportTest, SettingsChangeOnlyByTheUsersChoice) {
    const std::string path = WriteDescription("settings.ac2", kTestKindFile);
    settings.Round05Up = 1;
    // Silent: no dialog, and the settings stay as they were.
    OrvCartella* silent = Open(path);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(settings.Round05Up, 1);
    // The opened document's rounding type 3 is independent of the setting, which stays 1.
    EXPECT_EQ(silent->GetBaseData().amountFormat.roundingType, 3);
    list.CloseAllWithoutQuestion();

    // With the dialog, the user's choices become the defaults of new files.
    class Accepting : public PromptService {
    protected:
        bool DoEditNewFileSettings(NewFileDescriptor&, bool) override { return true; }
    } accepting;
    PromptService* previous = SetPromptService(&accepting);
    Answering(true);
    EXPECT_NE(Open(path), nullptr);
    SetPromptService(previous);
    // After the dialog is accepted, the setting takes 3, the rounding type the dialog is given in
    // the cancel test.
    EXPECT_EQ(settings.Round05Up, 3);
}

TEST_F(Version2ImportTest, CancelInTheSettingsDialogOpensNothing) {
    class CancellingPrompts : public PromptService {
    public:
        int asked = 0;

    protected:
        bool DoEditNewFileSettings(NewFileDescriptor& descriptor, bool languageOnly) override {
            ++asked;
            // An import expects the dialog in its language-only mode.
            EXPECT_TRUE(languageOnly);
            EXPECT_EQ(descriptor.roundingType, 3);
            // Returning false is a cancel, so the open fails with one kInvalidFormatText message
            // and no document is added.
            return false;
        }
    } cancelling;
    PromptService* previous = SetPromptService(&cancelling);
    const std::string path = WriteDescription("cancel.ac2", kTestKindFile);
    Answering(true);
    EXPECT_EQ(Open(path), nullptr);
    SetPromptService(previous);
    EXPECT_EQ(cancelling.asked, 1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(CountMessages(DocumentList::kInvalidFormatText), 1);
}

TEST_F(Version2ImportTest, DamagedFilesAreRefused) {
    const struct {
        const char* what;
        std::string description;
        int message;
    } cases[] = {
        {"no end record", std::string(kTestKindFile) + "noend\n", 0},
        {"one row-list group", "kind 990.100\ntable 100\nonelist\nrow 10=a\n", 0},
        {"kind without logic", "kind 200.200\ntable 100\n", DocumentList::kCannotOpenKindText},
        {"no kind record", "decimals 2\n", DocumentList::kCannotOpenKindText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log gives each case its own counts; the reused file name is safe because
        // WriteBytes truncates.
        messages.Clear(true);
        const std::string path = WriteDescription("damaged.ac2", c.description);
        EXPECT_EQ(Open(path), nullptr);
        EXPECT_EQ(CountMessages(DocumentList::kInvalidFormatText), 1);
        if (c.message) {
            EXPECT_EQ(CountMessages(c.message), 1);
        }
        // A refused file must not report a conversion.
        EXPECT_EQ(CountMessages(3141), 0);
    }
    // Not a 2.02 file at all: the first record is not 1114 at level 0.
    EXPECT_EQ(ImportVersion2File(Utf8ToText(WriteBytes("other.bin", Header(1114, 1, 0)))), nullptr);
}

TEST_F(Version2ImportTest, EveryCutAndRandomFlipsGiveNullOrADocument) {
    std::string bytes;
    ASSERT_TRUE(OldFile202Writer::ToBytes(kTestKindFile, bytes));
    int documents = 0;
    // Every prefix, starting from the empty file, is shorter than the whole file.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::string path = WriteBytes("cut.ac2", bytes.substr(0, cut));
        if (ImportVersion2File(Utf8ToText(path))) ++documents;
    }
    // Only the whole file has its end record.
    EXPECT_EQ(documents, 0);
    // A fixed seed makes the same 300 rounds of three flipped bits each run. Their results are
    // ignored, because a flip may leave the file valid.
    std::mt19937 random(2026);
    for (int round = 0; round < 300; ++round) {
        std::string flipped = bytes;
        for (int n = 0; n < 3; ++n)
            flipped[random() % flipped.size()] ^= char(1u << (random() % 8));
        ImportVersion2File(Utf8ToText(WriteBytes("flip.ac2", flipped)));
    }
    messages.Clear(true);
    // The intact bytes must still import after all the failed attempts.
    EXPECT_NE(ImportVersion2File(Utf8ToText(WriteBytes("whole.ac2", bytes))), nullptr);
}
