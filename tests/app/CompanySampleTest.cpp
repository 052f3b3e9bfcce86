// Sample documents of an accounting kind: the kind makes the tables, the
// description fills them, and the command language reads them by XML name.
#include "AppTestSupport.h"

#include "accounting/ContDoppia.h"
#include "app/CCmdExecute.h"
#include "core/AmountDecimal.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

#include <string>

namespace {

class CompanySampleTest : public AppTestBase {
protected:
    // Returns an empty string for a null table or a cell that GetCellText cannot read, so a
    // missing cell and an empty one compare alike.
    static std::string CellOf(ODTabDati* table, int row, int column) {
        CStringW text;
        if (!table || !table->GetCellText(row, column, text)) return std::string();
        return TextToUtf8(text);
    }
};

// Parse alone rejects these and names the line, counted from 1: the kind must be group.kind with
// digits after the dot, "100.1100" is refused too, and a kind's tables take fields and rows, never
// columns.
TEST_F(CompanySampleTest, KindStatementsAreCheckedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"document a.qv2 100\n", "line 1: \"100\" is no file kind (group.kind, e.g. 100.110)"},
        {"document a.qv2 100.x\n", "line 1: \"100.x\" is no file kind (group.kind, e.g. 100.110)"},
        {"document a.qv2 100.1100\n", "line 1: \"100.1100\" is no file kind (group.kind, e.g. 100.110)"},
        {"document a.qv2\ncurrency CHF\n", "line 2: \"currency\" needs a document of a file kind"},
        {"document a.qv2 100.110\ncurrency CHF EUR\n", "line 2: currency needs one currency code"},
        {"document a.qv2 100.110\nperiod 20241231 20240101\n",
         "line 2: period needs an opening and a closing date (yyyymmdd)"},
        {"document a.qv2 100.110\nperiod 2024-01-01 20241231\n",
         "line 2: period needs an opening and a closing date (yyyymmdd)"},
        {"document a.qv2 100.110\nfields A\n", "line 2: \"fields\" before the first table"},
        {"document a.qv2 100.110\ntable Accounts\ncolumn A string\n",
         "line 3: the columns of a file kind come from the kind"},
        {"document a.qv2 100.110\ntable Accounts\nrow 1\n", "line 3: rows need their fields first"},
        {"document a.qv2 100.110\ntable Accounts\nfields Account | | Description\n",
         "line 3: fields needs XML names between the bars"},
        {"document a.qv2 100.110\ntable Accounts\nfields Account\nrow 1 | 2\n",
         "line 4: more cells than columns"},
        {"document a.qv2 100.110\ntable Accounts\nfields Account\nrow 1\nfields Account\n",
         "line 5: fields must come before the rows"},
    };
    // Each case gets a fresh SampleDescription, so no error carries over.
    for (const auto& c : cases) {
        SampleDescription samples;
        EXPECT_FALSE(samples.Parse(c.text)) << c.text;
        EXPECT_EQ(samples.GetError(), c.error) << c.text;
    }
}

// These parse; only Build, which needs the kind's logic and its tables and columns, refuses them,
// and only the column errors carry a line.
TEST_F(CompanySampleTest, WhatTheKindLacksStopsTheDocument) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"document a.qv2 100.999\n", "no logic registered for the file kind 100.999"},
        // 100.100 has no VAT codes.
        {"document a.qv2 100.100\ntable VatCodes\nfields VatCode\nrow V1\n",
         "the file kind 100.100 has no table VatCodes"},
        {"document a.qv2 100.110\ntable Accounts\nfields Account | Balance2\nrow 1000\n",
         "line 3: table Accounts has no column Balance2"},
        // Amount types are 0 to 2.
        {"document a.qv2 100.110\ntable VatCodes\nfields VatCode | AmountType\nrow V1 | 3\n",
         "line 4: \"3\" does not fit column AmountType"},
    };
    for (const auto& c : cases) {
        SampleDescription samples;
        ASSERT_TRUE(samples.Parse(c.text)) << samples.GetError();
        // Build returns null and leaves the reason in GetError.
        EXPECT_EQ(samples.Build(0), nullptr) << c.text;
        EXPECT_EQ(samples.GetError(), c.error) << c.text;
    }
}

// Reads the sample from the source tree and builds its document in memory, without writing a file.
TEST_F(CompanySampleTest, TheCompanyFileIsMadeByItsKindAndFilled) {
    SampleDescription samples;
    ASSERT_TRUE(samples.ReadFile(std::string(ORV_SOURCE_DIR) + "/samples/company.sample"))
        << samples.GetError();
    // The sample holds exactly one document, company.qv2, which Build(0) makes.
    ASSERT_EQ(samples.GetDocumentCount(), 1);
    EXPECT_EQ(samples.GetFileName(0), "company.qv2");
    std::unique_ptr<OrvCartella> document = samples.Build(0);
    ASSERT_NE(document, nullptr) << samples.GetError();
    auto* logic = dynamic_cast<ContDoppia*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(logic->GetProperties().hasVat);
    EXPECT_FALSE(logic->GetProperties().multiCurrency);
    EXPECT_EQ(TextToUtf8(logic->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().openingDate), "20240101");
    EXPECT_EQ(TextToUtf8(logic->GetProperties().closingDate), "20241231");
    EXPECT_FALSE(document->IsModified());

    // The references of the logic are the document's tables.
    ODTabDati* accounts = logic->GetAccounts();
    ODTabDati* transactions = logic->GetTransactions();
    ODTabDati* vatCodes = logic->GetVatCodes();
    // The logic's table pointers are compared with the document's tables 100, 103 and 110 before
    // use, so the cells read below are the document's.
    ASSERT_EQ(accounts, document->GetTable(100));
    ASSERT_EQ(transactions, document->GetTable(103));
    ASSERT_EQ(vatCodes, document->GetTable(110));
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(transactions, nullptr);
    ASSERT_NE(vatCodes, nullptr);

    // The empty first rows of the new tables are gone; Totals keeps its own.
    EXPECT_EQ(CellOf(accounts, 0, 1011), "1000");
    EXPECT_EQ(CellOf(vatCodes, 0, 1011), "V81");
    ASSERT_NE(logic->GetTotals(), nullptr);
    EXPECT_EQ(logic->GetTotals()->GetRowCount(), 12);

    int accountRows = 0;
    int groupRows = 0;
    // Counts the rows with text in columns 1011 and 1010; the counts are lower bounds, so more
    // rows in the sample still pass.
    for (int row = 0; row < accounts->GetRowCount(); ++row) {
        if (!CellOf(accounts, row, 1011).empty()) ++accountRows;
        if (!CellOf(accounts, row, 1010).empty()) ++groupRows;
        // Every row totals into a group except the last one.
        if (row + 1 < accounts->GetRowCount()) {
            EXPECT_FALSE(CellOf(accounts, row, 1014).empty()) << row;
        }
    }
    EXPECT_GE(accountRows, 24);
    EXPECT_GE(groupRows, 8);
    EXPECT_GE(transactions->GetRowCount(), 30);

    // Cells went through their columns: upper-case codes, stored dates, amounts.
    int doc8 = -1;
    // FindRowByKey writes the row index into its last argument; when nothing is found, the
    // assertion stops the test.
    ASSERT_TRUE(transactions->FindRowByKey(1011, u"8", doc8));
    // The date is kept as yyyymmdd here, while get_line in the next test answers 2024-02-08.
    EXPECT_EQ(CellOf(transactions, doc8, 1010), "20240208");
    EXPECT_EQ(CellOf(transactions, doc8, 1350), "1520");
    EXPECT_EQ(CellOf(transactions, doc8, 1351), "2000");
    EXPECT_EQ(CellOf(transactions, doc8, 1352), "3243.00");
    EXPECT_EQ(CellOf(transactions, doc8, 1111), "I81");
    int v81 = -1;
    ASSERT_TRUE(vatCodes->FindRowByKey(1011, u"V81", v81));
    EXPECT_EQ(CellOf(vatCodes, v81, 1016), "8.10");
    EXPECT_EQ(CellOf(vatCodes, v81, 1017), "2200");
    // The sample is saved checked and posted: the row's VAT is split, no row is in
    // error, the account balances add up to zero and Totals shows no difference.
    EXPECT_EQ(CellOf(transactions, doc8, 1100), "3000.00");
    for (int row = 0; row < transactions->GetRowCount(); ++row)
        EXPECT_NE(transactions->GetRows().RowAt(row)->GetState(), 2) << row;
    AmountDecimal sum;
    int posted = 0;
    // Only rows with both an account code and a balance text are summed; the posted balances of a
    // double-entry ledger add up to zero, and the sum is printed when they do not.
    for (int row = 0; row < accounts->GetRowCount(); ++row) {
        const RowRecord* record = accounts->GetRows().RowAt(row);
        if (record->CellText(1011).HasText() && record->CellText(1025).HasText()) {
            AmountDecimal balance;
            record->CellText(1025).ToDecimal(balance);
            sum += balance;
            ++posted;
        }
    }
    EXPECT_GT(posted, 20);
    CStringW sumText;
    EXPECT_TRUE(sum.IsZero()) << TextToUtf8(sum.ToText(sumText, true));
    ODTabDati* totals = logic->GetTotals();
    int difference = -1;
    // The Totals row keyed 00 holds the difference; an empty balance cell means there is none.
    ASSERT_TRUE(totals->FindRowByKey(1010, u"00", difference));
    EXPECT_EQ(CellOf(totals, difference, 1025), "");
}

TEST_F(CompanySampleTest, TheCommandLanguageAnswersWithTheXmlNames) {
    SampleDescription samples;
    ASSERT_TRUE(samples.ReadFile(std::string(ORV_SOURCE_DIR) + "/samples/company.sample"))
        << samples.GetError();
    // Unlike the test above, the sample is written to disk and opened through file_open.
    ASSERT_TRUE(samples.WriteAll(folder_.string())) << samples.GetError();
    const std::string file = PathOf("company.qv2");
    ASSERT_NE(Run("cmd=file_open cmd_file=" + file + " cmd_p1=noshow").document, nullptr);
    const struct {
        const char* table;
        const char* xmlName;
    } tables[] = {{"Accounts", "Accounts"}, {"Transactions", "Transactions"}, {"Totals", "Totals"},
                  {"VatCodes", "VatCodes"}, {"AccountCard", "AccountCard"},   {"VatReport", "VatReport"}};
    // Each table must be found by cmd_table and answer its XML name in TableNameXml.
    for (const auto& t : tables) {
        const CmdExecute_param& info = Run("cmd=get_tableinfo cmd_file=" + file + " cmd_table=" + t.table);
        EXPECT_EQ(info.errorCode, 0) << t.table;
        EXPECT_NE(Answer(info).find(std::string("TableNameXml\t") + t.xmlName + "\r\n"), std::string::npos)
            << Answer(info);
    }
    // Doc=8 selects the row by key; get_line answers one name, tab and value line per field with
    // the XML names, and dates with dashes.
    const std::string line =
        Answer(Run("cmd=get_line cmd_file=" + file + " cmd_table=Transactions cmd_row=Doc=8"));
    for (const char* field :
         {"Date\t2024-02-08\r\n", "Doc\t8\r\n", "Description\tTwo computers\r\n", "AccountDebit\t1520\r\n",
          "AccountCredit\t2000\r\n", "Amount\t3243.00\r\n", "VatCode\tI81\r\n"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in\n" << line;
}

} // namespace
