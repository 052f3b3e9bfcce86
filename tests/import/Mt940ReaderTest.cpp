#include "import/Mt940Reader.h"

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    std::string date, description, income, expenses;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.date << "|" << row.description << "|" << row.income << "|" << row.expenses
               << "}";
}

class Mt940ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = InstallClock(&clock_); }
    void TearDown() override { InstallClock(previous_); }

    // The rows read, header left out; count gets the statement lines, leftOut
    // "line:fault" of each line that gave no row (d a date, a an amount),
    // rowLines the line of each row's statement line.
    static std::vector<Row> Read(const std::string& text, int* count = nullptr,
                                 std::vector<std::string>* leftOut = nullptr,
                                 std::vector<int>* rowLines = nullptr) {
        ListaContCampo fields;
        std::vector<Mt940Reader::LeftOut> out;
        const int lines = Mt940Reader::Read(Utf8ToText(text), fields, &out, rowLines);
        if (leftOut) {
            leftOut->clear();
            for (const auto& line : out)
                leftOut->push_back(std::to_string(line.line) +
                                   (line.fault == Mt940Reader::Fault::kImpossibleDate ? ":d:" : ":a:") +
                                   TextToUtf8(line.text));
        }
        if (count) *count = lines;
        std::vector<Row> rows;
        for (int i = 1; i < fields.GetCount(); ++i) {
            ContCampo bag;
            fields.GetAt(i, bag);
            const auto field = [&](int key) {
                CStringW text;
                bag.GetText(key, text);
                return TextToUtf8(text);
            };
            rows.push_back({field(1), field(2), field(3), field(4)});
        }
        return rows;
    }

private:
    FixedClock clock_{LocalDateTime{2024, 6, 15, 12, 0, 0, 0}};
    const Clock* previous_ = nullptr;
};

TEST_F(Mt940ReaderTest, StatementLinesGiveDateDirectionAndAmount) {
    const struct {
        const char* line;
        Row row;
    } cases[] = {
        {":61:2401020102C1234,56NTRFNONREF", {"20240102", "", "1234.56", ""}},
        // Booked in December for a January value: the year before.
        {":61:2401031229D50,NTRF", {"20231229", "", "", "50."}},
        // A reversed credit is a debit, a reversed debit a credit.
        {":61:240104RC10,00NMSC", {"20240104", "", "", "10.00"}},
        {":61:240104RD10,00NMSC", {"20240104", "", "10.00", ""}},
        // Funds code R before the amount.
        {":61:240105CR99,9NTRF", {"20240105", "", "99.90", ""}},
        // Valued in December, booked in January: the next year, never the one before.
        {":61:2312310102D5,00NMSC", {"20240102", "", "", "5.00"}},
        // No decimal comma, or nothing after it: still a whole amount.
        {":61:240107C100NTRF", {"20240107", "", "100.00", ""}},
        {":61:240107D1,NTRF", {"20240107", "", "", "1."}},
        // The longest amount the format allows.
        {":61:2401070107C123456789012,34NTRF", {"20240107", "", "123456789012.34", ""}},
        // A zero credit is no income.
        {":61:240106C0,00NTRF", {"20240106", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Read(c.line), std::vector<Row>{c.row});
    }
}

TEST_F(Mt940ReaderTest, InformationBecomesTheDescriptionInTitleCase) {
    EXPECT_EQ(Read(":61:240102C1,00NTRF\n:86:RENT FLAT-3\nINVOICE 42\n:62F:C240131EUR1,00"),
              std::vector<Row>({{"20240102", "Rent Flat-3 Invoice 42", "1.00", ""}}));
    // Structured: codes up to 14 are taken, 17 only as the first text.
    EXPECT_EQ(Read(":61:240102C1,00NTRF\r\n:NS:22FIRST\r\n15SECOND\r\n17THIRD\r\n"),
              std::vector<Row>({{"20240102", "First", "1.00", ""}}));
    EXPECT_EQ(Read(":61:240102C1,00NTRF\n:NS:22\n17THIRD\n"),
              std::vector<Row>({{"20240102", "Third", "1.00", ""}}));
    // Information before the first statement line belongs to no row.
    EXPECT_EQ(Read(":86:OPENING\n:61:240102C1,00NTRF"), std::vector<Row>({{"20240102", "", "1.00", ""}}));
}

TEST_F(Mt940ReaderTest, ASummaryAfterTheClosingBalanceLeavesTheLastRowAlone) {
    const std::string statement = ":20:STMT\n:25:12345678\n:28C:1/1\n:60F:C231231CHF100,00\n"
                                  ":61:240102C5,00NTRF\n:86:FIRST\n"
                                  ":61:240103D2,00NTRF\n:86:SECOND\n"
                                  ":62F:C240131CHF103,00\n:64:C240131CHF103,00\n:86:MONTHLY SUMMARY\n-}";
    int count = 0;
    EXPECT_EQ(Read(statement, &count),
              std::vector<Row>({{"20240102", "First", "5.00", ""}, {"20240103", "Second", "", "2.00"}}));
    EXPECT_EQ(count, 2);
}

TEST_F(Mt940ReaderTest, TextsThatAreNoStatementReadNoLine) {
    int count = -1;
    EXPECT_TRUE(
        Read(":20:STMT\n:25:12345678\n:60F:C231231CHF100,00\n:62F:C240131CHF100,00\n", &count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Read("", &count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Read(std::string("\x01\x02\0\xff:6", 6), &count).empty());
    EXPECT_EQ(count, 0);
}

TEST_F(Mt940ReaderTest, StatementLinesThatCannotBeImportedAreListedAndGiveNoRow) {
    const struct {
        const char* line;
        const char* fault;
    } cases[] = {
        {":61:240230C1,00NTRF", "d"},
        {":61:241301C1,00NTRF", "d"},
        {":61:240000C1,00NTRF", "d"},
        {":61:AB0101C1,00NTRF", "d"},
        {":61:2401021332C1,00NTRF", "d"},
        {":61:24010", "d"},
        {":61:2401020102C12", "a"},
        {":61:2401020102C12,5", "a"},
        {":61:240102C", "a"},
        {":61:240102CNTRF", "a"},
        {":61:240102C1,2,3NTRF", "a"},
        {":61:240102C,NTRF", "a"},
        {":61:240102C1234567890123,45NTRF", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int count = 0;
        std::vector<std::string> leftOut;
        std::vector<int> rowLines;
        // The bad line between two good ones, with information of its own.
        const std::vector<Row> rows = Read(std::string(":20:X\n:61:240101C1,00NTRF\n") + c.line +
                                               "\n:86:NOT MINE\n:61:240103D2,00NTRF\n",
                                           &count, &leftOut, &rowLines);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(rows, (std::vector<Row>{{"20240101", "", "1.00", ""}, {"20240103", "", "", "2.00"}}));
        EXPECT_EQ(leftOut, (std::vector<std::string>{std::string("3:") + c.fault + ":" + c.line}));
        // The rows' messages name the lines they came from, past the line left out.
        EXPECT_EQ(rowLines, (std::vector<int>{2, 5}));
    }
}

TEST_F(Mt940ReaderTest, LinesCutAnywhereAreLeftOutOrWholeNeverAFault) {
    const std::string line = ":61:2401020102C1234,56NTRF";
    const size_t typeCode = line.find('N');
    for (size_t length = 4; length <= line.size(); ++length) {
        SCOPED_TRACE(line.substr(0, length));
        int count = 0;
        std::vector<std::string> leftOut;
        const std::vector<Row> rows = Read(line.substr(0, length), &count, &leftOut);
        EXPECT_EQ(count, 1);
        // Once the transaction type begins, the amount before it is whole.
        if (length > typeCode) {
            EXPECT_EQ(rows, (std::vector<Row>{{"20240102", "", "1234.56", ""}}));
            EXPECT_TRUE(leftOut.empty());
        } else {
            EXPECT_TRUE(rows.empty());
            EXPECT_EQ(leftOut.size(), 1u);
        }
    }
    // A very long line is read whole.
    const std::vector<Row> longLine = Read(":61:240102C1,00NTRF\n:86:" + std::string(10 << 20, 'A'));
    ASSERT_EQ(longLine.size(), 1u);
    EXPECT_EQ(longLine[0].description.size(), size_t(10 << 20));
}

} // namespace
