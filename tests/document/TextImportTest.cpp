/*
 * Tests the text import through a document built by DocumentFixture. ImportTextFileRows and
 * ImportRowsIntoTable read a file or a clipboard text and check its encoding. MapHeaderToColumns
 * turns the header line into a field-to-column mapping, BuildImportedRows builds one row per
 * remaining line, and NormalizeImportedRow converts each cell text to its column's stored form.
 * Each test gets a new temporary folder that holds the document's file name, so bare file names
 * given to the import resolve there. After each import the tests read the message list, the
 * logic's record of calls and the undo history.
 */
#include "DocumentFixture.h"

#include "services/NamedValues.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/DefStrutDatiExport.h"
#include "document/OperazioneUndo.h"
#include "document/TextImport.h"
#include "platform/LocaleSource.h"
#include "tests/support/ScopedLocale.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fixture that adds a temporary folder per test and helpers for writing input files and reading
// results back.
class TextImportTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // mkdtemp replaces the trailing XXXXXX in place, so the template must sit in a writable
        // buffer; a null result means no folder was made.
        std::string tmpl = (fs::temp_directory_path() / "orv-import-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl;
        // With the document saved inside the folder, a relative name passed to the import is
        // looked up in this folder, as the first test checks against result.path.
        document->SetFileName(Utf8ToText((folder_ / "books.qv2").string()));
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal through ignored instead of throwing, so
        // cleanup cannot turn a passing test into a failure.
        fs::remove_all(folder_, ignored);
        DocumentFixture::TearDown();
    }

    // A file of these bytes in the document's folder; its name as given.
    CStringW Write(const std::string& name, const std::string& bytes) {
        // Binary mode writes the bytes unchanged, including NUL, CR and lone high bytes that the
        // encoding cases need. The stream is closed when out leaves scope, before the import opens
        // the file.
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return Utf8ToText(name);
    }
    CStringW CopyFixture(const std::string& name) {
        // copy_file fails when the target already exists, so a test copies each fixture name only
        // once into its folder.
        fs::copy_file(fs::path(ORV_FIXTURES) / "import" / name, folder_ / name);
        return Utf8ToText(name);
    }

    // Gathers one column's cell text for every row in row order, so a whole column compares in one
    // expectation.
    std::vector<std::u16string> Column(const ODTabDati* table, int column) const {
        std::vector<std::u16string> out;
        for (int i = 0; i < table->GetRowCount(); ++i)
            out.push_back(Cell(table, i, column));
        return out;
    }
    // The messages as "id:subject", oldest first.
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> out;
        // Walks from the highest index down to 0; given the oldest-first order promised above,
        // index 0 holds the newest message.
        for (int i = messages.GetCount() - 1; i >= 0; --i) {
            const MessageRecord* m = messages.GetMessage(i);
            CStringW id;
            id.SetInt(m->helpId, true);
            out.push_back(std::u16string(id.Characters()) + u":" + std::u16string(m->subject.Characters()));
        }
        return out;
    }

    fs::path folder_;
};

// One line of fields as the reader would give them.
ContCampo Line(std::initializer_list<const char16_t*> fields) {
    ContCampo line;
    // Fields take keys 1, 2, 3 and so on in the order given; these are the field positions the
    // header mapping refers to.
    int key = 1;
    for (const char16_t* field : fields)
        line.SetText(key++, CStringW(field));
    return line;
}

} // namespace

TEST_F(TextImportTest, CommandImportMapsHeadersConvertsAndAppendsAsOneUndoStep) {
    // MakeTable(2) gives rows r0 and r1 before the import; they must stay in front of the three
    // new rows.
    ODTabDati* table = MakeTable(2);
    const CStringW name = CopyFixture("rows.txt");
    // Clearing the modified flag and the logic's record first shows only what the import itself
    // changes.
    document->SetModified(false);
    logic->Clear();

    // Position 0 appends, the empty options leave autocompletion off, and true asks for one undo
    // step for the whole import.
    const TextImportResult result = ImportTextFileRows(*table, name, 0, CStringW(), true);

    ASSERT_TRUE(result.read);
    EXPECT_EQ(result.path, Utf8ToText((folder_ / "rows.txt").string()))
        << "resolved from the document's folder";
    EXPECT_EQ(result.rowsInserted, 3);
    // Blanks trimmed, "$$$" and unknown columns ignored, a quoted field kept
    // whole (its TAB then removed as a control character), an empty line no
    // row at all; "12abc" is no amount, never 12.00.
    EXPECT_EQ(Column(table, kTextColumn),
              (std::vector<std::u16string>{u"r0", u"r1", u"Rent", u"Tabinside", u"Last"}));
    EXPECT_EQ(Column(table, kAmountColumn),
              (std::vector<std::u16string>{u"", u"", u"1200.50", u"", u""}));
    EXPECT_EQ(Column(table, kKeyColumn), (std::vector<std::u16string>{u"k0", u"k1", u"K1", u"K2", u""}));
    // The unknown header name and the refused amount are each reported once, header first because
    // it is read first.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"3056:Bogus", u"3026:12abc"}));

    EXPECT_TRUE(document->IsModified());
    // One RowInserted notification per imported row, none for the two rows made before.
    EXPECT_EQ(logic->Count("RowInserted"), 3);
    EXPECT_EQ(logic->Count("ProcessImportedRow"), 0) << "option A not given";
    StoriaUndo& history = document->GetUndoHistory();
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.TopUndo()->GetName(), kImportUndoText);
    // Undoing the one step removes all three imported rows together, leaving the two rows that
    // were there before.
    ASSERT_TRUE(history.Undo(table));
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"r0", u"r1"}));
}

TEST_F(TextImportTest, AnUnclosedQuoteTakesNoOtherLineAndItsLineIsReported) {
    ODTabDati* table = MakeTable(0);
    // The second line opens a quote that never closes. The quote is kept as a character and the
    // field ends at the line end, so the following lines still give their own rows.
    const TextImportResult result = ImportTextFileRows(
        *table,
        Write("q.txt", "Key\tText\tAmount\n1\t\"Invoice 7\t12.50\n2\tRent\t800\n3\t\"Paper\"\t4.20\n"
                       "4\t\"a\"\"b\"\t1\n"),
        0, CStringW(), true);
    EXPECT_EQ(result.rowsInserted, 4);
    EXPECT_EQ(Column(table, kTextColumn),
              (std::vector<std::u16string>{u"\"Invoice 7", u"Rent", u"Paper", u"a\"b"}));
    // Amounts take two decimals: 800 becomes 800.00 and 1 becomes 1.00.
    EXPECT_EQ(Column(table, kAmountColumn), (std::vector<std::u16string>{u"12.50", u"800.00", u"4.20", u"1.00"}));
    ASSERT_EQ(messages.GetCount(), 1);
    const MessageRecord* message = messages.GetMessage(0);
    EXPECT_EQ(message->helpId, kQuoteAsCharacterMessage);
    EXPECT_EQ(message->subject, CStringW(u"1\t\"Invoice 7\t12.50"));
    EXPECT_EQ(message->text, CStringW(u"Line 2: a double quote that does not close was read as a character"));
}

TEST_F(TextImportTest, InsertPositionFollowsTheRowNumber) {
    const CStringW name = Write("one.txt", "Text\nnew\n");
    struct Case {
        int insertBefore;
        std::vector<std::u16string> texts;
    };
    // insertBefore counts rows from 1, so 1 puts the new row first and 3 puts it before the third
    // row. Zero, a number past the last row (4 or 99), or any negative value down to INT_MIN
    // appends it.
    const Case cases[] = {
        {1, {u"new", u"r0", u"r1", u"r2"}},       {3, {u"r0", u"r1", u"new", u"r2"}},
        {0, {u"r0", u"r1", u"r2", u"new"}},       {4, {u"r0", u"r1", u"r2", u"new"}},
        {99, {u"r0", u"r1", u"r2", u"new"}},      {-5, {u"r0", u"r1", u"r2", u"new"}},
        {INT_MIN, {u"r0", u"r1", u"r2", u"new"}},
    };
    for (const Case& c : cases) {
        // Deleting the table unit lets MakeTable build a new three-row table for each case.
        document->DeleteUnit(kTableId);
        ODTabDati* table = MakeTable(3);
        // false asks for no undo step; the check after the loop relies on it.
        ASSERT_EQ(ImportTextFileRows(*table, name, c.insertBefore, CStringW(), false).rowsInserted, 1);
        EXPECT_EQ(Column(table, kTextColumn), c.texts) << "insert before " << c.insertBefore;
    }
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0) << "no undo asked for";
}

TEST_F(TextImportTest, UnreadableTextsFailAndChangeNothing) {
    ODTabDati* table = MakeTable(2);
    // A directory and a FIFO each carry a .txt name but are not regular files.
    fs::create_directory(folder_ / "folder.txt");
    ASSERT_EQ(mkfifo((folder_ / "pipe.txt").c_str(), 0600), 0);
    struct Case {
        const char16_t* name;
        std::vector<std::u16string> messages;
    };
    // Only a missing file reports a message, with the full path looked for; empty or blank names
    // and non-regular files fail without a word.
    const Case cases[] = {
        // The message names the file looked for.
        {u"missing.txt", {u"3059:" + std::u16string(Utf8ToText((folder_ / "missing.txt").string()).Units())}},
        {u"", {}},
        {u"   ", {}},
        {u"folder.txt", {}},
        // A pipe with no writer must neither hang nor count as a text.
        {u"pipe.txt", {}},
    };
    document->SetModified(false);
    for (const Case& c : cases) {
        messages.Clear(true);
        // Option A is passed so that a failed read is also shown never to reach
        // ProcessImportedRow.
        const TextImportResult result = ImportTextFileRows(*table, CStringW(c.name), 0, CStringW(u"A"), true);
        EXPECT_FALSE(result.read) << std::string(TextToUtf8(CStringW(c.name)));
        EXPECT_EQ(result.rowsInserted, 0);
        EXPECT_EQ(Messages(), c.messages) << std::string(TextToUtf8(CStringW(c.name)));
    }
    // The two rows from MakeTable(2) are all that remain after every failed case.
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"r0", u"r1"}));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    EXPECT_EQ(logic->Count("ProcessImportedRow"), 0);
}

TEST_F(TextImportTest, EmptyFileAndHeaderOnlyInsertNothing) {
    ODTabDati* table = MakeTable(1);
    // An empty file, a header line alone ended by CRLF, and a byte-order mark alone each count as
    // read and give no rows.
    for (const char* bytes : {"", "Text\tAmount\r\n", "\xEF\xBB\xBF"}) {
        const CStringW name = Write("empty.txt", bytes);
        const TextImportResult result = ImportTextFileRows(*table, name, 0, CStringW(), true);
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.rowsInserted, 0);
    }
    // The single row from MakeTable(1) is left as it was, and no undo step or message appears.
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(TextImportTest, OptionALetsTheLogicCompleteEveryRow) {
    const CStringW name = Write("two.txt", "Text\na\nb\n");
    struct Case {
        const char16_t* options;
        int processed;
    };
    // "A" and "xAy" call ProcessImportedRow once per row, while an empty text and "Aa" make no
    // call. The options text is read the same way as cmd_op in the record test at the end.
    for (const Case c : {Case{u"A", 2}, Case{u"", 0}, Case{u"Aa", 0}, Case{u"xAy", 2}}) {
        document->DeleteUnit(kTableId);
        ODTabDati* table = MakeTable(0);
        logic->Clear();
        ImportTextFileRows(*table, name, 0, CStringW(c.options), false);
        const auto calls = logic->Calls("ProcessImportedRow");
        ASSERT_EQ(int(calls.size()), c.processed) << std::string(TextToUtf8(CStringW(c.options)));
        // Each call names the table whose row it completes.
        for (const auto& call : calls)
            EXPECT_EQ(call.tableId, kTableId);
    }
}

TEST_F(TextImportTest, EncodingsAndLineEndsAreRead) {
    // "Zürich" under each byte-order mark, line ends CR, LF CR and none at the end.
    const std::string utf8 = "Text\rZ\xC3\xBCrich\n\rend";
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    // Builds both UTF-16 forms from the same text: the low byte first after FF FE, and the high
    // byte first after FE FF.
    for (char16_t unit : std::u16string(u"Text\rZ\u00FCrich\n\rend")) {
        utf16le += char(unit & 0xFF);
        utf16le += char(unit >> 8);
        utf16be += char(unit >> 8);
        utf16be += char(unit & 0xFF);
    }
    // Plain UTF-8, UTF-8 with its mark and both UTF-16 orders must all give the same two rows.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16le, utf16be}) {
        document->DeleteUnit(kTableId);
        ODTabDati* table = MakeTable(0);
        ImportTextFileRows(*table, Write("enc.txt", bytes), 0, CStringW(), false);
        EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"Z\u00FCrich", u"end"}));
    }
}

TEST_F(TextImportTest, BinaryBytesAreRefusedBeforeAnythingChanges) {
    ODTabDati* table = MakeTable(1);
    const std::string header = "Text\tAmount\tKey\n";
    // A length is given so the embedded NUL bytes stay in the string; this 12-byte prefix is a
    // mark and "Text\n" in UTF-16 little-endian.
    const std::string utf16le = std::string("\xFF\xFET\0e\0x\0t\0\n\0", 12);
    const std::string cases[] = {
        header + "a\x80"
                 "b\t1\n",                    // a lone continuation byte
        header + "a\t1\xE2\x82\n",            // a cut sequence
        header + "\xC0\xAF\n",                // an overlong form
        header + "\xED\xA0\x80\n",            // a surrogate in UTF-8
        header + std::string("x\0y\t1\n", 6), // a NUL byte
        "\xEF\xBB\xBF" + header + std::string("\0\n", 2),
        utf16le + std::string("\0\xD8\n\0", 4), // a lone high surrogate
        utf16le + std::string("\0\0", 2),       // a NUL unit
        std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
    };
    document->SetModified(false);
    // Each case must be refused as a whole with one message naming the path, and nothing in the
    // table or document may change.
    for (const std::string& bytes : cases) {
        messages.Clear(true);
        const TextImportResult result =
            ImportTextFileRows(*table, Write("bad.txt", bytes), 0, CStringW(), true);
        EXPECT_FALSE(result.read) << bytes;
        // result.path is filled even when the read is refused, so the message can be compared
        // against it.
        EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"3289:" + std::u16string(result.path.Units())}))
            << bytes;
    }
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"r0"}));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), 0);
    // Without the UTF-8 flag the bytes are the ANSI code page: any byte but NUL is a text.
    DefStrutDatiExport ansi;
    // The byte after Z is not valid UTF-8 on its own; with utf8 false it is read as a character
    // instead of being refused.
    ansi.fileName = Write("ansi.txt", "Text\nZ\xFCrich\n");
    ansi.utf8 = false;
    // ImportRowsIntoTable takes a definition record instead of a name and options; -1 appends
    // after the existing row.
    EXPECT_TRUE(ImportRowsIntoTable(*table, ansi, -1, false).read);
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"r0", u"Z\u00FCrich"}));
}

TEST_F(TextImportTest, HeaderWithoutAnyColumnImportsNothing) {
    ODTabDati* table = MakeTable(1);
    document->SetModified(false);
    // A README: prose lines, none of whose words names a column.
    const TextImportResult result = ImportTextFileRows(
        *table, Write("README", "# Title\n\nSome words\tand more\n\n- a list item\n"), 0, CStringW(), true);
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.noColumnNamed);
    EXPECT_EQ(result.rowsInserted, 0);
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_FALSE(document->IsModified());
    // Beside a known name the unknown ones are only reported.
    const TextImportResult mixed =
        ImportTextFileRows(*table, Write("mixed.txt", "Bogus\tText\nx\tnew\n\t\n"), 0, CStringW(), true);
    EXPECT_FALSE(mixed.noColumnNamed);
    EXPECT_EQ(mixed.rowsInserted, 1) << "the line whose mapped field is empty gives no row";
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"r0", u"new"}));
}

TEST_F(TextImportTest, OverlongLineGivesBoundedValues) {
    ODTabDati* table = MakeTable(0);
    // A field of three million characters must still leave the field after it readable.
    ImportTextFileRows(*table, Write("long.txt", "Text\tAmount\n" + std::string(3'000'000, 'w') + "\t7\n"), 0,
                       CStringW(), false);
    ASSERT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(Cell(table, 0, kTextColumn).size(), 256u) << "cut to the column's length";
    // The amount after the long field is still found and converted to 7.00.
    EXPECT_EQ(Cell(table, 0, kAmountColumn), u"7.00");
}

TEST_F(TextImportTest, HugeHeaderIsMappedInOnePassAndStopsAtTheLastField) {
    ODTabDati* table = MakeTable(0);
    // 40000 header fields: more than a line can carry (32700); the known name
    // sits at the last position that is kept.
    std::string header;
    // kMaxKey - 1 ignored "$$$" fields put the first Text at position kMaxKey, the last kept
    // position. The repeated Text names past it are dropped without any message.
    for (int i = 1; i < ContCampo::kMaxKey; ++i)
        header += "$$$\t";
    header += "Text";
    for (int i = 0; i < 40000 - ContCampo::kMaxKey; ++i)
        header += "\tText";
    // kMaxKey - 1 tabs put "last" in field kMaxKey, under Text. The header has more fields than
    // the line, so the line is not refused, and "extra" falls past the last kept field.
    std::string line(ContCampo::kMaxKey - 1, '\t');
    line += "last\textra";
    ImportTextFileRows(*table, Write("wide.txt", header + "\n" + line + "\n"), 0, CStringW(), false);
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"last"}));
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(TextImportTest, HeaderNamesMatchXmlNamesExactly) {
    ODTabDati* table = MakeTable(0);
    ListaContCampo lines;
    // Positions 1 to 6 hold text, $$$, Amount, an empty name, " Key" and Key, so only positions 3
    // and 6 can match.
    lines.Add(Line({u"text", u"$$$", u"Amount", u"", u" Key", u"Key"}));
    lines.Add(Line({u"a", u"b", u"5", u"d", u"e", u"f"}));
    ContCampo mapping;
    // A stale entry at key 9 is set before the call.
    mapping.SetInt(9, 1);
    MapHeaderToColumns(*table, lines, mapping);

    EXPECT_EQ(lines.GetCount(), 1) << "the header line is taken out";
    EXPECT_EQ(mapping.GetLong(9), 0) << "the mapping starts empty";
    EXPECT_EQ(mapping.GetLong(1), 0) << "letter case differs";
    EXPECT_EQ(mapping.GetLong(3), kAmountColumn);
    EXPECT_EQ(mapping.GetLong(5), 0) << "names are not trimmed";
    EXPECT_EQ(mapping.GetLong(6), kKeyColumn);
    // "$$$" is silent; an empty name between others is a name without a column.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"3056:text", u"3056:", u"3056: Key"}));

    RigaList rows;
    // One row per remaining line, taking only mapped fields: field 3 goes to Amount and field 6 to
    // Key, so the row holds two values.
    BuildImportedRows(lines, mapping, rows);
    ASSERT_EQ(rows.GetCount(), 1);
    CStringW cell;
    rows.RowAt(0)->GetCellText(kAmountColumn, cell);
    EXPECT_EQ(cell, CStringW(u"5")) << "built rows are not converted yet";
    rows.RowAt(0)->GetCellText(kKeyColumn, cell);
    EXPECT_EQ(cell, CStringW(u"f"));
    EXPECT_EQ(rows.RowAt(0)->Values().CountItems(), 2);
}

TEST_F(TextImportTest, ConversionDependsOnTheModeAndKeepsOnlyValidValues) {
    // A table of its own, not added to the document, with Time, Amount and Date columns numbered 1
    // to 3.
    auto table = std::make_unique<ODTabDati>(document.get(), 200);
    ColonnaList view;
    view.SetViewNumber(1);
    constexpr int kTime = 1, kAmount = 2, kDate = 3;
    view.InsertColumn(ColumnRecord(CStringW(u"Time"), kTime, FieldTypeInfo(FieldTypeInfo::kTime), 10), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Amount"), kAmount, AmountType(), 10), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDate, FieldTypeInfo(FieldTypeInfo::kDate), 10), -1);
    table->GetViews().SetView(view);

    struct Case {
        int mode;
        const char16_t* time;
        const char16_t* amount;
        const char16_t* date;
        const char16_t* wantTime;
        const char16_t* wantAmount;
        const char16_t* wantDate;
    };
    const Case cases[] = {
        // Stored form cleaned: a time must already have its nine digits.
        {kImportModeStored, u" 8:30 ", u"2m", u"20240131", u"", u"2.00", u"20240131"},
        {kImportModeStored, u"083000000", u"-1.234x", u"2024-13-01", u"083000000", u"-1.23", u""},
        // The text format's own form: times read as typed, amounts cut.
        {kImportModeText, u"8:30", u"12.5", u"2024-01-31", u"083000000", u"12.50", u"20240131"},
        // Typed input: 'm' stands for thousand.
        {2, u"8:30", u"2m", u"", u"083000000", u"2000.00", u""},
        {3, u"25:00", u"0", u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        messages.Clear(true);
        RowRecord row;
        row.SetCellText(kDate, CStringW(c.date));
        row.SetCellText(kTime, CStringW(c.time));
        row.SetCellText(kAmount, CStringW(c.amount));
        // Column 77 is in no view; the input text on Amount checks that conversion leaves input
        // texts alone.
        row.SetCellText(77, CStringW(u"no such column"));
        row.SetInputText(kAmount, CStringW(u"typed"));
        // The mode picks how texts are read: kImportModeStored, kImportModeText, or the numbers 2
        // and 3 used here.
        NormalizeImportedRow(*table, c.mode, row);
        const auto cell = [&](int column) {
            CStringW value;
            row.GetCellText(column, value);
            return std::u16string(value.Characters());
        };
        EXPECT_EQ(cell(kTime), c.wantTime) << "mode " << c.mode;
        EXPECT_EQ(cell(kAmount), c.wantAmount) << "mode " << c.mode;
        EXPECT_EQ(cell(kDate), c.wantDate) << "mode " << c.mode;
        EXPECT_EQ(cell(77), u"") << "mode " << c.mode;
        CStringW input;
        row.GetInputText(kAmount, input);
        EXPECT_EQ(input, CStringW(u"typed")) << "input texts stay";
    }
    // The last case's refusals, each with its message about the converted value.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"3025:250000000", u"3029:77"}));

    // Values are stored in column order whatever order they came in.
    RowRecord row;
    row.SetCellText(kDate, CStringW(u"20240131"));
    row.SetCellText(kTime, CStringW(u"120000000"));
    NormalizeImportedRow(*table, kImportModeText, row);
    const ContCampo& values = row.Values();
    // NextItem from kNoItem gives the first stored entry. Its data is read as a column number,
    // which must be Time even though Date was set first.
    const unsigned first = values.NextItem(ContCampo::kNoItem);
    ASSERT_NE(first, ContCampo::kNoItem);
    EXPECT_EQ(int(values.GetData()[first]), kTime);
}

TEST_F(TextImportTest, ADateThatIsNoDateIsRefusedWithTheTextAsImported) {
    auto table = std::make_unique<ODTabDati>(document.get(), 200);
    ColonnaList view;
    view.SetViewNumber(1);
    constexpr int kDate = 3;
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDate, FieldTypeInfo(FieldTypeInfo::kDate), 10), -1);
    table->GetViews().SetView(view);
    const struct {
        int mode;
        const char16_t* imported;
        const char16_t* stored; // empty: refused, with 3024 about the text as imported
    } cases[] = {
        {kImportModeText, u"2024-01-05", u"20240105"},
        {kImportModeText, u"1.1.20245", u""},
        {kImportModeText, u"20245-01-01", u""},
        {kImportModeText, u"2024-1-5", u""},
        {DefStrutDatiExport::kFormatAscii, u"5.1.2024", u"20240105"},
        {DefStrutDatiExport::kFormatAscii, u"1.1.20245", u""},
        {DefStrutDatiExport::kFormatAscii, u"32.1.2024", u""},
        {DefStrutDatiExport::kFormatCsv, u"1.123.2024", u""},
        // A mark after the last digit, in every mode.
        {kImportModeText, u"2024.01.05.", u""},
        {kImportModeText, u"2024-01-05-", u""},
        {kImportModeText, u"05.01.2024/", u""},
        {DefStrutDatiExport::kFormatAscii, u"05.01.2024.", u""},
        {DefStrutDatiExport::kFormatAscii, u"05.01.2024/", u""},
        {DefStrutDatiExport::kFormatCsv, u"5.1.", u""},
        // Words are no dates, in either mode.
        {kImportModeText, u"Halle 3", u""},
        {kImportModeText, u"2024-01-05 Halle", u""},
        {kImportModeText, u"Halle", u""},
        {DefStrutDatiExport::kFormatAscii, u"Industriestrasse 22", u""},
        {DefStrutDatiExport::kFormatAscii, u"Halle", u""},
    };
    // A fixed locale with the date pattern dd.mm.yyyy, so day-first dates such as 5.1.2024 are
    // valid in the ASCII format. Reloading the cache makes the import see it.
    FixedLocaleSource locale(LocaleValues{u";", u"dd.mm.yyyy", u"'", u".", 2});
    const LocaleSource* previous = InstallLocaleSource(&locale);
    ReloadLocaleInfoCache();
    for (const auto& c : cases) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.imported)));
        messages.Clear(true);
        RowRecord row;
        row.SetCellText(kDate, CStringW(c.imported));
        NormalizeImportedRow(*table, c.mode, row);
        CStringW value;
        row.GetCellText(kDate, value);
        EXPECT_EQ(std::u16string(value.Characters()), c.stored);
        // A stored value comes with no message; a refusal reports 3024 with the text exactly as
        // imported.
        if (*c.stored)
            EXPECT_EQ(Messages(), std::vector<std::u16string>{});
        else
            EXPECT_EQ(Messages(), std::vector<std::u16string>{u"3024:" + std::u16string(c.imported)});
    }
    // The previous locale source is restored and the cache reloaded so later tests see the usual
    // locale.
    InstallLocaleSource(previous);
    ReloadLocaleInfoCache();
}

TEST_F(TextImportTest, LogicRefusalDropsValuesButKeepsTheRows) {
    ODTabDati* table = MakeTable(0);
    // With validateResult false the logic refuses every cell text. The rows stay but their texts
    // are empty, after 2 rows times 2 mapped columns, 4 ValidateCellText calls.
    logic->validateResult = false;
    const TextImportResult result =
        ImportTextFileRows(*table, Write("r.txt", "Text\tAmount\nx\t1\ny\t2\n"), 0, CStringW(), true);
    EXPECT_EQ(result.rowsInserted, 2);
    EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"", u""}));
    EXPECT_EQ(logic->Count("ValidateCellText"), 4);
}

TEST_F(TextImportTest, DefinitionFormatsSeparatorsAndClipboard) {
    ODTabDati* table = MakeTable(0);
    struct Case {
        int format;
        const char* bytes;
    };
    // With "|" as list separator, CSV reads at "|", ASCII at "," and the text format and
    // kFormatNone at TAB; the quoted a,b stays one field in every case.
    FixedLocaleSource pipeLocale(LocaleValues{u"|", u"dd.mm.yy", u"'", u".", 2});
    const LocaleSource* previous = InstallLocaleSource(&pipeLocale);
    ReloadLocaleInfoCache();
    const Case cases[] = {
        {DefStrutDatiExport::kFormatText, "Text\tAmount\n\"a,b\"\t1\n"},
        {DefStrutDatiExport::kFormatAscii, "Text,Amount\n\"a,b\",1\n"},
        {DefStrutDatiExport::kFormatCsv, "Text|Amount\n\"a,b\"|1\n"},
        {DefStrutDatiExport::kFormatNone, "Text\tAmount\n\"a,b\"\t1\n"},
    };
    for (const Case& c : cases) {
        document->DeleteUnit(kTableId);
        table = MakeTable(0);
        DefStrutDatiExport definition;
        definition.fileName = Write("f.txt", c.bytes);
        definition.format = c.format;
        ImportRowsIntoTable(*table, definition, -1, false);
        EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"a,b"})) << c.format;
        EXPECT_EQ(Column(table, kAmountColumn), (std::vector<std::u16string>{u"1.00"})) << c.format;
    }
    InstallLocaleSource(previous);
    ReloadLocaleInfoCache();
    // The cache is destroyed so the separator is seen without any locale, then created again for
    // later tests.
    DestroyLocaleInfoCache();
    EXPECT_EQ(GetFieldSeparator(DefStrutDatiExport::kFormatCsv), u';') << "without the locale cache";
    CreateLocaleInfoCache();

    // Without a header line the caller's mapping places the fields; the
    // clipboard's text replaces the file, and no clipboard means no text.
    DefStrutDatiExport definition;
    definition.fileName = CStringW(u"does-not-exist.txt");
    // The clipboard text replaces the file, so a file name that does not exist does no harm.
    definition.importFromClipboard = true;
    definition.columnHeader = false;
    // With no header line, field 2 of each line goes to Text and field 1 is dropped.
    definition.mapping.SetInt(2, kTextColumn);
    const CStringW clipboard(u"x\tfrom clipboard\ny\tsecond");
    // Position 0 inserts before the existing a,b row, while ImportTextFileRows appends at 0.
    EXPECT_EQ(ImportRowsIntoTable(*table, definition, 0, true, &clipboard).rowsInserted, 2);
    EXPECT_EQ(Column(table, kTextColumn),
              (std::vector<std::u16string>{u"from clipboard", u"second", u"a,b"}));
    // A null clipboard text counts as read with nothing in it, and no message is given.
    const TextImportResult none = ImportRowsIntoTable(*table, definition, 0, true, nullptr);
    EXPECT_TRUE(none.read);
    EXPECT_EQ(none.rowsInserted, 0);
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(TextImportTest, FormatNamesAndSeparatorDetection) {
    // Formats 1 to 3 have display names; 0 gives a single blank.
    EXPECT_EQ(GetTextFormatName(1), CStringW(u"Text [*.TXT]"));
    EXPECT_EQ(GetTextFormatName(2), CStringW(u"ASCII format [*.TXT]"));
    EXPECT_EQ(GetTextFormatName(3), CStringW(u"CSV"));
    EXPECT_EQ(GetTextFormatName(0), CStringW(u" "));

    // want is 0 when no separator is found, as for plain words, an empty text or a TAB beyond the
    // tenth line.
    const struct {
        const char16_t* listSeparators; // the user's list separators the case is guessed under
        const char16_t* text;
        char16_t want;
    } cases[] = {
        {u"|", u"a,b\tc\r\nd,e", u'\t'},
        {u"|", u"\"a,b\";\"c\"", u';'},
        {u"|", u"a,b|c", u'|'},
        {u"|", u"a,b;c", u';'},
        {u"|", u"a,b", u','},
        {u"|", u"plain", 0},
        {u"|", u"", 0},
        // Only the first ten lines count.
        {u"|", u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\na\tb", 0},
        // A mark between two digits belongs to a number: a bank's ';' text
        // with thousands marks is read at ';' whatever the list separator.
        {u",;", u"Date;Description;Income;Expenses\n1/15/2024;A;1,250.00;;3000\n1/16/2024;B;;50.00;6000",
         u';'},
        {u",;", u"1/15/2024,A,\"1,250.00\",,3000", u','},
        {u",;", u"1/15/2024\tA\t1,250.00\t\t3000", u'\t'},
        {u",;", u"15.01.2024;A;1.250,00;;3000", u';'},
        // ... but a text of bare numbers keeps its ','.
        {u",;", u"20240115,1250.00,3000\n20240116,50.00,6000", u','},
        {u",;", u"20240115,1250.00,3000", u','},
        // Of the marks found, the one that splits the most lines into as many
        // fields as the header: a ';' text whose descriptions and amounts
        // hold commas, also with a line of one field too many; a ',' text
        // whose descriptions hold ';'.
        {u",;|",
         u"Date;Description;Income;Expenses;ContraAccount\n"
         u"2024-01-15;Payment Miller, invoice 101;1,250.00;;3000\n"
         u"2024-01-16;Rent, January;;2,400.00;6000\n"
         u"2024-01-17;Small receipt;100.00;;3000",
         u';'},
        {u",;",
         u"Date;Description;Income\r\n"
         u"1/15/2024;Miller, invoice 101;1,250.00\r\n"
         u"1/16/2024;Extra; field;5.00\r\n"
         u"1/17/2024;Rent, January;2,400.00\r\n",
         u';'},
        {u",;|", u"Date,Description,Income\n2024-01-15,Rent; January,10.00\n2024-01-16,Fee,5.00", u','},
        // A header alone shows no lines to compare: the order decides.
        {u",", u"Date,Description;Notes", u','},
        {u";|", u"Date,Description;Notes", u';'},
    };
    for (const auto& c : cases) {
        // Each case is guessed once under each list separator it lists. Only the last two cases, a
        // header alone, give a different result for different separators.
        for (const char16_t listSeparator : std::u16string_view(c.listSeparators)) {
            LocaleValues values;
            values.listSeparator = std::u16string(1, listSeparator);
            const ScopedLocale locale(values);
            EXPECT_EQ(DetectFieldSeparator(CStringW(c.text)), c.want)
                << "list separator " << char(listSeparator) << ": " << TextToUtf8(CStringW(c.text));
        }
    }
}

// A line with a value beyond the header's last field would put its values
// under the wrong columns: it is left out and named by its line in the text
// (a quoted field over two lines counts both), in every format. An empty
// field beyond the header is no value.
TEST_F(TextImportTest, ALineWithMoreFieldsThanTheHeaderIsLeftOutAndNamedByItsLine) {
    LocaleValues values;
    values.listSeparator = u";";
    // ';' as list separator makes the CSV case read at ';'.
    const ScopedLocale locale(values);
    const struct {
        int format;
        const char* text;
    } cases[] = {
        {DefStrutDatiExport::kFormatText, "Text\tAmount\n\"Rent\nJanuary\"\t800\nextra\t1\t2\nkept\t5\t\t\n"},
        {DefStrutDatiExport::kFormatAscii, "Text,Amount\n\"Rent\nJanuary\",800\nextra,1,2\nkept,5,,\n"},
        {DefStrutDatiExport::kFormatCsv, "Text;Amount\n\"Rent\nJanuary\";800\nextra;1;2\nkept;5;;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        document->DeleteUnit(kTableId);
        ODTabDati* table = MakeTable(0);
        messages.Clear(true);
        DefStrutDatiExport definition;
        definition.fileName = Write("extra.txt", c.text);
        definition.format = c.format;
        // Two rows are kept, the quoted two-line field and kept; the extra line is left out.
        EXPECT_EQ(ImportRowsIntoTable(*table, definition, -1, false).rowsInserted, 2);
        // The line break inside the quoted field is removed, giving RentJanuary.
        EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"RentJanuary", u"kept"}));
        EXPECT_EQ(Column(table, kAmountColumn), (std::vector<std::u16string>{u"800.00", u"5.00"}));
        ASSERT_EQ(messages.GetCount(), 1);
        EXPECT_EQ(messages.GetMessage(0)->helpId, 9719);
        EXPECT_EQ(messages.GetMessage(0)->text,
                  CStringW(u"Line 4: more fields than the header, the line is not imported"));
    }
}

TEST_F(TextImportTest, TextFormatReadsANumberOrANumberWithAWordAndRefusesTheRestNamingItsRow) {
    ODTabDati* table = MakeTable(0);
    const struct {
        const char* amount; // as written in the text's field
        const char16_t* want;
        int message; // 0: none; 3026 refused; 9711 read without its word
        const char16_t* subject;
    } cases[] = {
        {"1,234.50", u"", 3026, u"1,234.50"},
        {"12abc", u"", 3026, u"12abc"},
        {"abc", u"", 3026, u"abc"},
        {"1.2.3", u"", 3026, u"1.2.3"},
        {"12 500", u"", 3026, u"12 500"},
        {"12\u00a0500", u"", 3026, u"12\u00a0500"},
        {"12.50 CHF EUR", u"", 3026, u"12.50 CHF EUR"},
        {"12.50 C4", u"", 3026, u"12.50 C4"},
        {"CHF 12.50", u"", 3026, u"CHF 12.50"},
        {"12.50 CHF", u"12.50", 9711, u"12.50 CHF"},
        {"100 EUR", u"100.00", 9711, u"100 EUR"},
        {"-3  Fr.", u"-3.00", 9711, u"-3  Fr."},
        // Tabs and no-break spaces around a number are blanks.
        {"\"\t12.50\t\"", u"12.50", 0, u""},
        {"\u00a07\u00a0", u"7.00", 0, u""},
        {"\"\t12.50 CHF\t\"", u"12.50", 9711, u"12.50 CHF"},
        {"-3.5", u"-3.50", 0, u""},
        // A leading plus is the sign, as banks write credits.
        {"+12.50", u"12.50", 0, u""},
        {"+12.50 CHF", u"12.50", 9711, u"+12.50 CHF"},
        {"+-12", u"", 3026, u"+-12"},
        {"++12", u"", 3026, u"++12"},
        {"+ 12", u"", 3026, u"+ 12"},
        {"1e3", u"", 3026, u"1e3"},
        {"1234.5", u"1234.50", 0, u""},
        {" 7 ", u"7.00", 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        document->DeleteUnit(kTableId);
        table = MakeTable(0);
        messages.Clear(true);
        DefStrutDatiExport definition;
        // The amount is on the text's second line: the table's second row.
        definition.fileName = Write("n.txt", std::string("Text\tAmount\nfirst\t1\nrow\t") + c.amount + "\n");
        const TextImportResult result = ImportRowsIntoTable(*table, definition, -1, false);
        EXPECT_EQ(result.rowsInserted, 2) << "the row stays";
        EXPECT_EQ(Column(table, kAmountColumn), (std::vector<std::u16string>{u"1.00", c.want}));
        EXPECT_EQ(Column(table, kTextColumn), (std::vector<std::u16string>{u"first", u"row"}));
        if (!c.message) {
            EXPECT_EQ(messages.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(messages.GetCount(), 1);
        const MessageRecord* message = messages.GetMessage(0);
        EXPECT_EQ(message->helpId, c.message);
        EXPECT_EQ(std::u16string(message->subject.Characters()), c.subject);
        // row is counted from 0, so 1 is the table's second row.
        EXPECT_EQ(message->row, 1) << "the message names the row";
        EXPECT_EQ(message->column, kAmountColumn);
        // The number as written, before it takes the column's decimals; a
        // leading plus is no part of it.
        const std::string subject = TextToUtf8(CStringW(c.subject));
        if (c.message == 9711) {
            // The number is the subject up to its first space, without a leading plus: "+12.50
            // CHF" gives 12.50 and "-3  Fr." gives -3.
            const size_t sign = subject[0] == '+' ? 1 : 0;
            const std::string number = subject.substr(sign, subject.find(' ') - sign);
            EXPECT_EQ(TextToUtf8(message->text),
                      "Read as " + number + ": the text after the number was left out");
        }
    }
}

TEST_F(TextImportTest, TheCommandImportRefusesEveryDateTextThatIsNoDateNamingItsRow) {
    ODTabDati* table = MakeTable(0);
    constexpr int kDateColumn = 1040;
    // The Date column is added to a copy of the base columns, which is then set as the view.
    ColonnaList view = table->GetViews().GetBaseColumns();
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDateColumn, FieldTypeInfo(FieldTypeInfo::kDate), 10),
                      -1);
    table->GetViews().SetView(view);
    const struct {
        const char* date;
        const char16_t* stored; // empty: refused as an invalid date
    } cases[] = {
        {"20240105", u"20240105"},
        {"2024-01-05", u"20240105"},
        // An empty cell is no date text: it stays empty without a word.
        {"", u""},
        {"20240230", u""},
        {"00000000", u""},
        {"0", u""},
        {"00.00.0000", u""},
        {"\xef\xbc\x91.\xef\xbc\x91.\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94", u""},
        {"\xd9\xa1.\xd9\xa1.\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4", u""},
        {".", u""},
        {"..", u""},
        {"-", u""},
        {",", u""},
        {"/:", u""},
    };
    std::string text = "Text\tDate\n";
    std::vector<std::u16string> want;
    std::vector<std::string> refused;
    int row = 0;
    // One line per case, numbered from 0 like the table rows. A refusal is expected for each
    // non-empty text that is stored empty, in row order.
    for (const auto& c : cases) {
        text += "row " + std::to_string(row) + "\t" + c.date + "\n";
        want.push_back(c.stored);
        if (*c.date && !*c.stored) refused.push_back(std::to_string(row) + " " + c.date);
        ++row;
    }
    const TextImportResult result =
        ImportTextFileRows(*table, Write("dates.txt", text), 0, CStringW(), false);
    // A refused date empties only its cell; the row is still inserted.
    EXPECT_EQ(result.rowsInserted, int(std::size(cases))) << "every row stays";
    EXPECT_EQ(Column(table, kDateColumn), want);
    // Each refusal is the invalid-date message about the text as written, at its row and column.
    std::vector<std::string> named;
    // Walked from the highest index down, as in Messages(), so the refusals come in row order.
    for (int i = messages.GetCount() - 1; i >= 0; --i) {
        const MessageRecord* message = messages.GetMessage(i);
        EXPECT_EQ(message->helpId, 3024) << TextToUtf8(message->subject);
        EXPECT_EQ(message->column, kDateColumn);
        named.push_back(std::to_string(message->row) + " " + TextToUtf8(message->subject));
    }
    EXPECT_EQ(named, refused);
}

TEST_F(TextImportTest, OnlyOrdinarySavedTablesTakeImports) {
    ODTabDati* table = MakeTable(0);
    // A table from MakeTable is ordinary and saves its rows, so it can take imports.
    EXPECT_TRUE(CanImportInto(table));
    table->SetProtectedTable(true);
    EXPECT_FALSE(CanImportInto(table));
    table->SetProtectedTable(false);
    table->SetSaveRows(false);
    EXPECT_FALSE(CanImportInto(table));
    // Protected tables, tables that do not save rows, the parameter table and null are all
    // refused.
    EXPECT_FALSE(CanImportInto(document->GetParameterTable()));
    EXPECT_FALSE(CanImportInto(nullptr));
}

TEST(DefStrutDatiExportTest, DefaultsCommandParametersAndStoredKeys) {
    DefStrutDatiExport record;
    // The constructor defaults: format 1, TAB, a header line and UTF-8, with no clipboard and no
    // autocompletion.
    EXPECT_EQ(record.format, 1);
    EXPECT_EQ(record.separator, u'\t');
    EXPECT_TRUE(record.columnHeader);
    EXPECT_TRUE(record.utf8);
    EXPECT_FALSE(record.importFromClipboard);
    EXPECT_FALSE(record.autocomplete);
    EXPECT_FALSE(record.fileName.HasText());

    NamedValues values;
    values.Set(CStringW(u"cmd_p1"), CStringW(u"in.txt"));
    values.Set(CStringW(u"cmd_op"), CStringW(u"A"));
    // cmd_p1 gives the file name and cmd_op the options, where A turns autocompletion on.
    record.ReadCommandParameters(values);
    EXPECT_EQ(record.fileName, CStringW(u"in.txt"));
    EXPECT_TRUE(record.autocomplete);
    values.Set(CStringW(u"cmd_op"), CStringW(u"Aa"));
    values.Remove(CStringW(u"cmd_p1"));
    record.ReadCommandParameters(values);
    EXPECT_FALSE(record.fileName.HasText()) << "an absent cmd_p1 empties the name";
    EXPECT_FALSE(record.autocomplete);

    DefStrutDatiExport saved;
    saved.SetStartPage(2);
    saved.fileName = CStringW(u"out.txt");
    saved.format = 3;
    saved.utf8 = false;
    saved.selectedRowsOnly = true;
    saved.autocomplete = true;
    saved.separator = u'|';
    ContCampo bag;
    // Save writes each setting under the base key 100 plus its own offset, so the format 3 is
    // found at 1102.
    saved.Save(bag, 100);
    CStringW text;
    bag.GetText(100 + 1002, text);
    EXPECT_EQ(text, CStringW(u"3"));
    EXPECT_FALSE(bag.HasAnyKey(100 + 1003, 0, 0)) << "a flag that is off is absent";
    bag.GetText(100 + 1006, text);
    EXPECT_EQ(text, CStringW(u"1"));

    DefStrutDatiExport loaded;
    // visibleColumnsOnly and columnHeader were never set on saved, yet they load as true. Their
    // true defaults must therefore have been saved.
    loaded.Load(bag, 100);
    EXPECT_EQ(loaded.GetStartPage(), 2);
    EXPECT_EQ(loaded.fileName, CStringW(u"out.txt"));
    EXPECT_EQ(loaded.format, 3);
    EXPECT_FALSE(loaded.utf8);
    EXPECT_TRUE(loaded.selectedRowsOnly);
    EXPECT_TRUE(loaded.visibleColumnsOnly);
    EXPECT_TRUE(loaded.columnHeader);
    EXPECT_TRUE(loaded.autocomplete);
    EXPECT_FALSE(loaded.importFromClipboard);
    EXPECT_EQ(loaded.separator, u'\t') << "the separator is not stored";

    // Absent keys give the empty state, whatever the constructor set.
    DefStrutDatiExport empty;
    // Load sets every field from the bag, so the default format 1 becomes 0 and the true defaults
    // turn false.
    empty.Load(ContCampo(), 0);
    EXPECT_EQ(empty.format, 0);
    EXPECT_FALSE(empty.utf8);
    EXPECT_FALSE(empty.columnHeader);
    EXPECT_FALSE(empty.visibleColumnsOnly);
}
