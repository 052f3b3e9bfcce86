// The accounting text export: transactions of a double-entry file and of a
// cash book written as ten tab-separated fields a line, read back by the
// program's own reader and as plain tab-separated text; the encodings, the
// quoting of values that would split a line, and the failures that must leave
// an earlier file as it was.
#include "AccountingExportFixture.h"

#include "core/ContCampo.h"
#include "document/RowsTextExport.h"
#include "export/AccountingTextExport.h"
#include "services/MessageRecord.h"

#include <algorithm>

namespace accountingexport {
namespace {

class AccountingTextExportTest : public AccountingExportFixture {
protected:
    // Builds a fresh writer on each call, converting the UTF-8 name to the program's text type,
    // and returns what ExportTransactions reports; the tests treat that result as the export's
    // success.
    bool Export(ContBase* logic, const std::string& name, bool utf8) {
        AccountingTextExport writer(logic, Utf8ToText(name), utf8);
        return writer.ExportTransactions();
    }
};

// Splits at every tab and CR LF, as a reader of plain tab-separated text does.
std::vector<std::vector<std::string>> PlainFields(const std::string& bytes) {
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    // A line ends at CR LF. When none is left, find gives npos and substr takes the rest, so a
    // last line without CR LF is still kept. A final CR LF moves start to the end and adds no
    // empty line, and empty input gives no lines at all.
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        const std::string line = bytes.substr(start, end - start);
        // Starting with one empty field and opening a new one at each tab gives one more field
        // than there are tabs: "a\t\tb" yields a, empty, b. Quotes are kept as bytes and never
        // interpreted.
        std::vector<std::string> fields(1);
        for (const char c : line)
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        lines.push_back(fields);
        if (end == std::string::npos) break;
        // Skips both bytes of the CR LF; a lone LF or CR stays inside the line.
        start = end + 2;
    }
    return lines;
}

TEST_F(AccountingTextExportTest, TransactionsAreTenFieldsALineInTheStoredForms) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    // Row 2's extra cells land in the seventh, eighth and tenth fields of the third line, with the
    // ninth left empty. Rows 0 and 1 end in four empty fields, so every line still has nine tabs.
    SetCell(2, 1111, "M81");
    SetCell(2, 1020, "P1");
    SetCell(2, 1022, "P3");
    ASSERT_TRUE(Export(logic, File("out.txt").string(), true));
    const std::string bytes = ReadAll(File("out.txt"));
    // Each line ends with CR LF, amounts carry two decimals, and empty fields are written as
    // nothing between tabs rather than as quotes.
    EXPECT_EQ(bytes, "20240102\t1\tShare capital paid in\t1020\t2800\t50000.00\t\t\t\t\r\n"
                     "20240105\t3\tRent January\t6000\t1020\t2400.00\t\t\t\t\r\n"
                     "20240115\t4\tGoods from the wholesaler\t4000\t2000\t6485.00\tM81\tP1\t\tP3\r\n");
    // The same through the program's reader: ten fields on every line.
    const ReadBack read = ReadLines(bytes, true);
    ASSERT_EQ(read.lines.GetCount(), 3);
    EXPECT_EQ(read.fieldCounts, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(Field(read.lines, 2, 7), "M81");
    // A successful export records no message.
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(AccountingTextExportTest, ACashBookWritesCategoryIncomeAndExpenses) {
    ContBase* logic = Open(kCashBook);
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(logic->IsCashBook());
    ASSERT_TRUE(Export(logic, File("cash.txt").string(), true));
    const auto lines = PlainFields(ReadAll(File("cash.txt")));
    ASSERT_EQ(lines.size(), 2u);
    // In a cash book the fourth field holds the category and the fifth and sixth hold income and
    // expenses, with one of the two filled per line; the last four fields stay empty.
    EXPECT_EQ(lines[0], (std::vector<std::string>{"20240105", "1", "Shop sales January", "SALES", "1200.00",
                                                  "", "", "", "", ""}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"20240110", "2", "Rent January", "RENT", "", "800.00", "",
                                                  "", "", ""}));
}

TEST_F(AccountingTextExportTest, ValuesThatWouldSplitALineReadBackExactly) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    // The value carries a tab, a CR LF, a lone LF, double quotes and a trailing backslash, each of
    // which could end a field or a line if written bare.
    const std::string kSplitting = "Rent\tJanuary\r\nsecond line\nthird \"quoted\" end\\";
    const std::string kPlain = "C:\\path\\no quote";
    SetCell(0, 1012, kSplitting);
    SetCell(1, 1012, kPlain);
    // A value that is only a double quote must itself be quoted, or a reader would take it as the
    // opening of a quoted field.
    SetCell(2, 1011, "\"");
    ASSERT_TRUE(Export(logic, File("quoted.txt").string(), true));
    const std::string bytes = ReadAll(File("quoted.txt"));
    const ReadBack read = ReadLines(bytes, true);
    ASSERT_EQ(read.lines.GetCount(), 3);
    EXPECT_EQ(read.fieldCounts, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(Field(read.lines, 0, 3), kSplitting);
    // The field after the split description must still read 1020, which proves the tab inside the
    // description did not shift the later fields.
    EXPECT_EQ(Field(read.lines, 0, 4), "1020");
    EXPECT_EQ(Field(read.lines, 1, 3), kPlain);
    EXPECT_EQ(Field(read.lines, 2, 2), "\"");
    // A value without tab, line end or quote is written as it is.
    EXPECT_NE(bytes.find("\t" + kPlain + "\t"), std::string::npos);
    // Three lines for any reader: no line end outside a quoted field.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3 + 2);
}

TEST_F(AccountingTextExportTest, TheEncodingIsUtf8OrTheAnsiCodePageWithoutByteOrderMark) {
    // Each case pairs the flag with the bytes the description must have: a single byte in the
    // code-page case, and in the UTF-8 case the two-byte sequence exactly as set in the cell.
    const struct {
        bool utf8;
        std::string description;
    } kCases[] = {{false, "\x43\x61\x66\xE9"}, {true, "\x43\x61\x66\xC3\xA9"}};
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    SetCell(0, 1012, "Caf\xC3\xA9");
    for (const auto& c : kCases) {
        // Both cases write the same file, so the second export must replace the first rather than
        // append to it; only the first line's bytes are compared.
        ASSERT_TRUE(Export(logic, File("enc.txt").string(), c.utf8));
        // The first byte is the date's: no byte-order mark.
        const std::string line = "20240102\t1\t" + c.description + "\t1020\t2800\t50000.00\t\t\t\t\r\n";
        EXPECT_EQ(ReadAll(File("enc.txt")).substr(0, line.size()), line) << c.utf8;
    }
}

TEST_F(AccountingTextExportTest, AnEmptyTableGivesAnEmptyFileAndABareNameGoesBesideTheDocument) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    // A name without a folder is written beside the opened document, which is why
    // File("beside.txt") finds it; the three transactions give three lines.
    ASSERT_TRUE(Export(logic, "beside.txt", true));
    EXPECT_EQ(PlainFields(ReadAll(File("beside.txt"))).size(), 3u);

    // With every row removed the export still succeeds and creates a file of zero bytes, so an
    // empty table is not a failure and the code-page setting adds no header.
    Transactions()->ReplaceAllRows(RigaList());
    ASSERT_TRUE(Export(logic, "empty.txt", false));
    ASSERT_TRUE(fs::exists(File("empty.txt")));
    EXPECT_EQ(fs::file_size(File("empty.txt")), 0u);
}

TEST_F(AccountingTextExportTest, OnlyTheTransactionsOfThePeriodAndNoFileWithoutTransactions) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    // The writer is built directly so that its options can be changed before ExportTransactions
    // runs.
    AccountingTextExport writer(logic, Path("period.txt"), true);
    // The export starts with the period off: every transaction.
    EXPECT_FALSE(writer.GetOptions().period.periodOn);
    // The period includes both ends: transaction 1, dated 20240102, falls before 20240103 and is
    // dropped, while 3 on 20240105 and 4 on exactly 20240115 remain.
    writer.GetOptions().period.periodOn = true;
    writer.GetOptions().period.begin = CStringW(u"20240103");
    writer.GetOptions().period.end = CStringW(u"20240115");
    ASSERT_TRUE(writer.ExportTransactions());
    const auto lines = PlainFields(ReadAll(File("period.txt")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][1], "3");
    EXPECT_EQ(lines[1][1], "4");

    // Deleting the transactions unit and rebinding leaves the logic with no table. The export then
    // fails and must not create even an empty file, unlike the empty table in the previous test.
    ASSERT_TRUE(document->DeleteUnit(ContBase::kTransactionsId));
    logic->BindTables();
    EXPECT_FALSE(Export(logic, File("none.txt").string(), true));
    EXPECT_FALSE(fs::exists(File("none.txt")));
}

TEST_F(AccountingTextExportTest, AFailedWriteSaysWhereAndKeepsWhatWasThere) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    // The document's bytes are read before the attempts so that the last check can prove the
    // failed writes left them untouched.
    const std::string own = ReadAll(File("accounts.qv2"));
    fs::create_directory(File("folder"));
    // Three targets that must each fail: an existing folder, a file in a folder that does not
    // exist, and the opened document file itself.
    const struct {
        std::string path;
    } kCases[] = {
        {File("folder").string()}, {File("missing/out.txt").string()}, {File("accounts.qv2").string()}};
    for (const auto& c : kCases) {
        // Messages are cleared for each case, so each attempt must add exactly one save-failed
        // message, and its subject must be the path as given.
        messages.Clear(true);
        EXPECT_FALSE(Export(logic, c.path, true)) << c.path;
        EXPECT_EQ(CountMessages(kRowsTextSaveFailedMessage), 1) << c.path;
        EXPECT_EQ(SubjectOf(kRowsTextSaveFailedMessage), c.path);
    }
    // The folder must survive and still be empty, and the missing folder must not have been
    // created along the way.
    EXPECT_TRUE(fs::is_directory(File("folder")));
    EXPECT_TRUE(fs::is_empty(File("folder")));
    EXPECT_FALSE(fs::exists(File("missing")));
    EXPECT_EQ(ReadAll(File("accounts.qv2")), own);
    // Nothing left behind beside the documents.
    EXPECT_EQ(OtherFiles(), 1) << "the folder";
}

TEST_F(AccountingTextExportTest, HostileValuesAndNamesGiveACompleteFileOrTheMessage) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    std::string controls;
    // Bytes 1 to 31 plus 127 cover tab, CR and LF along with every other control byte, and all of
    // them must read back unchanged.
    for (int c = 1; c < 32; ++c)
        controls += char(c);
    controls += "\x7F";
    // Greek, CJK and an emoji: none of them in windows-1252.
    const std::string missing = "\xCE\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80";
    // One mebibyte of x on each side of a tab gives a description of 2,097,153 bytes, which checks
    // that length neither truncates nor splits the field.
    const std::string huge(1 << 20, 'x');
    SetCell(0, 1012, controls);
    SetCell(1, 1012, missing);
    SetCell(2, 1012, huge + "\t" + huge);
    for (const bool utf8 : {true, false}) {
        // Each encoding writes its own file, and each name holds a non-ASCII character, so the
        // name must convert in both cases.
        const std::string name = std::string("\xC3\x9C"
                                             "berweisungen ") +
                                 (utf8 ? "utf8" : "ansi") + ".txt";
        ASSERT_TRUE(Export(logic, File(name).string(), utf8)) << utf8;
        const ReadBack read = ReadLines(ReadAll(File(name)), utf8);
        ASSERT_EQ(read.lines.GetCount(), 3) << utf8;
        EXPECT_EQ(read.fieldCounts, (std::vector<int>{10, 10, 10})) << utf8;
        EXPECT_EQ(Field(read.lines, 0, 3), controls) << utf8;
        EXPECT_EQ(Field(read.lines, 2, 3), huge + "\t" + huge) << utf8;
        // Only the UTF-8 file can hold the missing characters, so only that file must return them
        // byte for byte.
        if (utf8)
            EXPECT_EQ(Field(read.lines, 1, 3), missing);
        else
            EXPECT_EQ(Field(read.lines, 1, 4), "6000")
                << "the characters the code page lacks stay in their field";
    }
    EXPECT_EQ(messages.GetCount(), 0);

    // A ten-thousand-character name must fail with exactly one save message.
    const std::string longName = File(std::string(10000, 'n') + ".txt").string();
    EXPECT_FALSE(Export(logic, longName, true));
    EXPECT_EQ(CountMessages(kRowsTextSaveFailedMessage), 1);
}

} // namespace
} // namespace accountingexport
