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

    // The rows read, header left out; count gets the statement lines.
    static std::vector<Row> Read(const std::string& text, int* count = nullptr) {
        ListaContCampo fields;
        const int lines = Mt940Reader::Read(Utf8ToText(text), fields);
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
        // A day that does not exist gives no date; the line still makes a row.
        {":61:240231C1,00NTRF", {"", "", "1.00", ""}},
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

TEST_F(Mt940ReaderTest, LinesCutAnywhereGiveEmptyFieldsNeverAFault) {
    const std::string line = ":61:2401020102C1234,56NTRF";
    for (size_t length = 4; length <= line.size(); ++length) {
        SCOPED_TRACE(line.substr(0, length));
        int count = 0;
        const std::vector<Row> rows = Read(line.substr(0, length), &count);
        EXPECT_EQ(count, 1);
        ASSERT_EQ(rows.size(), 1u);
        if (length < 10) {
            EXPECT_EQ(rows[0].date, "");
        }
    }
    // A 40-digit amount is no amount the decimals can hold.
    const std::vector<Row> huge = Read(":61:240102C" + std::string(40, '9') + ",00NTRF");
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].income, "");
    // A very long line is read whole.
    const std::vector<Row> longLine = Read(":61:240102C1,00NTRF\n:86:" + std::string(10 << 20, 'A'));
    ASSERT_EQ(longLine.size(), 1u);
    EXPECT_EQ(longLine[0].description.size(), size_t(10 << 20));
}

} // namespace
