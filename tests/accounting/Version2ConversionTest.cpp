/*
 * Checks that a file written in the old 2.02 layout opens as a converted document of the current
 * kind. Each test builds the old text and writes it with OldFile202Writer through Write. It then
 * opens the file through the fixture's document list and reads cells of the accounts,
 * transactions, VAT codes, categories and exchange-rate tables by numeric column id. One
 * double-entry text serves three tests, with a flag that adds document key 12. Some tests also
 * check that the old file on disk keeps the same bytes after opening or saving.
 */
#include "AccountingDocumentFixture.h"
#include "OldFile202Writer.h"

#include "accounting/ContCassa.h"
#include "document/DocumentSaver.h"
#include "document/FileTypeTriple.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 2.02 double-entry file: accounts, transactions with VAT rates and codes.
std::string DoubleEntryFile(bool vatDue) {
    // The first line gives the old kind; 100.100 opens below as group 100, kind 110.
    std::string d = "kind 100.100\nmask on\n";
    // Keys 10 and 11 hold the texts that the VAT codes take as descriptions. Key 12 is added only
    // when vatDue is true, and whether it is there decides column 1018 of every code.
    d += std::string("document 10=VAT due;11=VAT back") + (vatDue ? ";12=1" : "") + "\n";
    // Transactions 1 and 4 share rate 10, so they must fall onto one code. Transaction 3 adds
    // column 13 to a negative rate, and transaction 5 has no rate at all.
    d += R"(
decimals 2
headers 1=Company\x80;2=2026
table 100
rows
row 1=1000;2=Caf\xE9 \x80;19=G1;7=100.00
row 1=3000;2=Sales;19=G1
row 2=Total;18=G1
view 1=Base;2=1
column 1=Account;10=1;12=1
column 1=Description;10=2;12=1
table 101
rows
row 1=20260105;2=1;3=Sale;4=1000;5=3000;6=110.00;9=10
row 1=20260106;2=2;3=Refund;4=3000;5=1000;6=20.00;9=-10
row 1=20260107;2=3;3=Other;4=1000;5=3000;6=5.00;9=-10;13=B
row 1=20260108;2=4;3=Same code;4=1000;5=3000;6=7.00;9=10
row 1=20260109;2=5;3=No VAT;4=1000;5=3000;6=9.00
view 1=Base;2=1
column 1=Date;10=1;12=1
)";
    return d;
}

} // namespace

class Version2ConversionTest : public AccountingDocumentFixture {
protected:
    // Returns the path even when writing failed; the EXPECT reports the writer's error, and the
    // caller's ASSERT on the opened document stops the test.
    std::string Write(const std::string& name, const std::string& description) {
        const std::string path = Folder() + "/" + name;
        std::string error;
        EXPECT_TRUE(OldFile202Writer::WriteFile(path, description, &error)) << error;
        return path;
    }

    // The list fills wasOpen, but it is ignored; a null return means the file could not be opened.
    OrvCartella* Open(const std::string& path) {
        bool wasOpen = false;
        return list.OpenDocumentSimple(Utf8ToText(path), nullptr, wasOpen, true);
    }

    // The row of the table whose column holds text; -1 when none.
    static int FindRow(const ODTabDati* table, int column, const std::string& text) {
        // A null table fails the loop condition at once, so a missing table gives -1 and no
        // dereference.
        for (int i = 0; table && i < table->GetRowCount(); ++i)
            if (Cell(table, i, column) == text) return i;
        return -1;
    }

    // Proves that a value occurs exactly once, such as a VAT code that two transactions share.
    static int CountRows(const ODTabDati* table, int column, const std::string& text) {
        int n = 0;
        for (int i = 0; table && i < table->GetRowCount(); ++i)
            if (Cell(table, i, column) == text) ++n;
        return n;
    }
};

TEST_F(Version2ConversionTest, DoubleEntryOpensAsTheCurrentKindWithItsVatCodes) {
    const std::string path = Write("books.ac2", DoubleEntryFile(false));
    // Snapshot of the old bytes, compared at the end to show that opening does not rewrite the
    // 2.02 file.
    const std::string before = ReadAll(path);
    // As on the command line: the recheck's clearing keeps the messages.
    messages.SetCommandMode(true);
    OrvCartella* doc = Open(path);
    // Switched back at once, so only the opening runs in command mode.
    messages.SetCommandMode(false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFileType().GetGroup(), 100);
    EXPECT_EQ(doc->GetFileType().GetKind(), 110);
    EXPECT_TRUE(doc->IsConverted());
    // A converted document counts as modified even though nothing was edited.
    EXPECT_TRUE(doc->IsModified());
    // The document keeps the old file's path as its name.
    EXPECT_EQ(Text(doc->GetFileName()), path);
    // 3141 is recorded once for the conversion; 3143 appears only in the test where an old table
    // is missing.
    EXPECT_EQ(CountMessages(3141), 1);
    EXPECT_EQ(CountMessages(3143), 0);
    // The header's old bytes come back as the multi-byte text the test expects.
    EXPECT_EQ(Text(doc->GetBaseData().Intestazione1), "Company\xE2\x82\xAC");

    const ODTabDati* accounts = doc->GetTable(ContBase::kAccountsId);
    const int cash = FindRow(accounts, 1011, "1000");
    ASSERT_GE(cash, 0);
    EXPECT_EQ(Cell(accounts, cash, 1012), "Caf\xC3\xA9 \xE2\x82\xAC");
    // The account's old column 19 lands in 1014, and a group row with 1010=G1 must also exist,
    // made from the total row's column 18.
    EXPECT_EQ(Cell(accounts, cash, 1014), "G1");
    EXPECT_GE(FindRow(accounts, 1010, "G1"), 0);
    // Old column 7's value 100.00 is read back from 1024.
    EXPECT_EQ(Cell(accounts, cash, 1024), "100.00");

    const ODTabDati* transactions = doc->GetTable(ContBase::kTransactionsId);
    const ODTabDati* codes = doc->GetTable(ContBase::kVatCodesId);
    // The old rows take the place of the new file's empty starter rows.
    EXPECT_EQ(Cell(transactions, 0, 1011), "1");
    // Exactly the five old transactions remain, with no starter row left behind.
    EXPECT_EQ(transactions->GetRowCount(), 5);
    EXPECT_EQ(Cell(codes, 0, 1011), "A10");
    EXPECT_EQ(Cell(accounts, 0, 1011), "1000");
    const struct {
        const char* doc;
        const char* code;
        const char* rate;
    } rows[] = {{"1", "A10", "10.00"}, {"2", "V10", "-10.00"}, {"3", "B-10", "-10.00"}, {"4", "A10", "10.00"}, {"5", "", ""}};
    for (const auto& r : rows) {
        const int row = FindRow(transactions, 1011, r.doc);
        ASSERT_GE(row, 0) << r.doc;
        EXPECT_EQ(Cell(transactions, row, 1111), r.code) << r.doc;
        EXPECT_EQ(Cell(transactions, row, 1112), r.rate) << r.doc;
    }
    const int sale = FindRow(transactions, 1011, "1");
    // Old columns 4, 5 and 6 of the sale land in 1350, 1351 and 1352.
    EXPECT_EQ(Cell(transactions, sale, 1350), "1000");
    EXPECT_EQ(Cell(transactions, sale, 1351), "3000");
    EXPECT_EQ(Cell(transactions, sale, 1352), "110.00");

    const struct {
        const char* code;
        const char* negative;
        const char* rate;
        const char* text;
    } expected[] = {{"A10", "", "10.00", "VAT DUE"}, {"V10", "1", "10.00", "VAT BACK"}, {"B-10", "1", "10.00", "VAT BACK"}};
    // The VAT codes table's column types hold what is written: the flag
    // "X" as 1, the rate with two decimals, 1017 in upper case.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        // A10 is used by transactions 1 and 4 but must appear only once.
        EXPECT_EQ(CountRows(codes, 1011, e.code), 1);
        const int row = FindRow(codes, 1011, e.code);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(codes, row, 1015), e.negative);
        EXPECT_EQ(Cell(codes, row, 1016), e.rate);
        EXPECT_EQ(Cell(codes, row, 1017), e.text);
        // Without key 12 the codes are marked as not due.
        EXPECT_EQ(Cell(codes, row, 1018), "1");
    }
    // Conversion happens only on the opened document; the old file is untouched.
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(Version2ConversionTest, KeyTwelveLeavesTheCodesDue) {
    OrvCartella* doc = Open(Write("due.ac2", DoubleEntryFile(true)));
    ASSERT_NE(doc, nullptr);
    const ODTabDati* codes = doc->GetTable(ContBase::kVatCodesId);
    const int row = FindRow(codes, 1011, "A10");
    ASSERT_GE(row, 0);
    // With key 12 present, column 1018 stays empty, whereas without it every code gets "1".
    EXPECT_EQ(Cell(codes, row, 1018), "");
}

TEST_F(Version2ConversionTest, SavedAsACurrentFileItReopensUnconverted) {
    const std::string path = Write("saved.ac2", DoubleEntryFile(false));
    const std::string before = ReadAll(path);
    OrvCartella* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    // Saved under a new name with the current extension.
    const CStringW target = Path("saved.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*doc, target));
    EXPECT_TRUE(list.Close(doc, false));
    // The old file stays unchanged after the save as well.
    EXPECT_EQ(ReadAll(path), before);

    OrvCartella* again = Open(TextToUtf8(target));
    ASSERT_NE(again, nullptr);
    // The saved file is read as a current file, so it is not converted again. It keeps kind 110,
    // the V10 code, the converted text and the B-10 row.
    EXPECT_FALSE(again->IsConverted());
    EXPECT_EQ(again->GetFileType().GetKind(), 110);
    const ODTabDati* transactions = again->GetTable(ContBase::kTransactionsId);
    EXPECT_EQ(Cell(transactions, FindRow(transactions, 1011, "2"), 1111), "V10");
    const ODTabDati* accounts = again->GetTable(ContBase::kAccountsId);
    EXPECT_EQ(Cell(accounts, FindRow(accounts, 1011, "1000"), 1012), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_GE(FindRow(again->GetTable(ContBase::kVatCodesId), 1011, "B-10"), 0);
}

TEST_F(Version2ConversionTest, SimpleAccountingMovesTheCategoryOfAnExpense) {
    // Table 101's 400 row must turn up in the categories table; transactions are in table 102
    // here.
    OrvCartella* doc = Open(Write("simple.ac2", R"(
kind 110.100
table 100
rows
row 1=1000;2=Cash
table 101
rows
row 1=400;2=Rent
table 102
rows
row 1=20260105;2=1;3=Rent paid;4=15.00;6=400
row 1=20260106;2=2;3=Income;4=20.00;5=300;6=1000
)"));
    ASSERT_NE(doc, nullptr);
    // Group and kind are folded into one number: 110 * 1000 + 110 = 110110, so 110.100 keeps group
    // 110 and becomes kind 110.
    EXPECT_EQ(doc->GetFileType().GetGroup() * 1000 + doc->GetFileType().GetKind(), 110110);
    EXPECT_EQ(CountMessages(3143), 0);
    const ODTabDati* transactions = doc->GetTable(ContBase::kTransactionsId);
    const int rent = FindRow(transactions, 1011, "1");
    ASSERT_GE(rent, 0);
    // Transaction 1 has no old column 5. The 400 from column 6 becomes its 1357, the 15.00 moves
    // into 1351 with its sign turned to -15.00, and 1022 stays empty.
    EXPECT_EQ(Cell(transactions, rent, 1357), "400");
    EXPECT_EQ(Cell(transactions, rent, 1351), "-15.00");
    EXPECT_EQ(Cell(transactions, rent, 1022), "");
    const int income = FindRow(transactions, 1011, "2");
    // Transaction 2 has column 5. Its 300 goes to 1357, the 1000 from column 6 goes to 1350, and
    // 20.00 stays positive in 1351.
    EXPECT_EQ(Cell(transactions, income, 1357), "300");
    EXPECT_EQ(Cell(transactions, income, 1350), "1000");
    EXPECT_EQ(Cell(transactions, income, 1351), "20.00");
    EXPECT_GE(FindRow(doc->GetTable(ContBase::kCategoriesId), 1010, "400"), 0);
}

TEST_F(Version2ConversionTest, VatReportDropsTheSignOfItsRates) {
    // Old codes sit in table 101, with the code in column 2 and the rate in column 5.
    OrvCartella* doc = Open(Write("vat.ac2", R"(
kind 135.100
table 100
rows
row 1=20260105;2=1;3=Sale;7=10.00;14=V8
table 101
rows
row 2=V8;3=Sales;5=-8
row 2=A2;3=Food;5=2.5
)"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMessages(3143), 0);
    const ODTabDati* codes = doc->GetTable(ContBase::kVatCodesId);
    const int v8 = FindRow(codes, 1011, "V8");
    ASSERT_GE(v8, 0);
    // -8 turns into 8 with flag 1015 set; 2.5 keeps its single decimal and gets no flag.
    EXPECT_EQ(Cell(codes, v8, 1016), "8");
    EXPECT_EQ(Cell(codes, v8, 1015), "1");
    const int a2 = FindRow(codes, 1011, "A2");
    EXPECT_EQ(Cell(codes, a2, 1016), "2.5");
    EXPECT_EQ(Cell(codes, a2, 1015), "");
    const ODTabDati* transactions = doc->GetTable(ContBase::kTransactionsId);
    EXPECT_EQ(Cell(transactions, FindRow(transactions, 1011, "1"), 1111), "V8");
}

TEST_F(Version2ConversionTest, CashBookTakesItsCategoriesFromTheOldAccounts) {
    // Old account 300 carries 8=X and must end up as category 300.
    OrvCartella* doc = Open(Write("cash.ac2", R"(
kind 130.100
table 100
rows
row 1=300;2=Sales;8=X
table 101
rows
row 1=20260105;2=1;3=Sale;5=12.00;8=300
)"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMessages(3143), 0);
    EXPECT_GE(FindRow(doc->GetTable(ContBase::kCategoriesId), 1010, "300"), 0);
    const ODTabDati* transactions = doc->GetTable(ContBase::kTransactionsId);
    const int row = FindRow(transactions, 1011, "1");
    ASSERT_GE(row, 0);
    // The transaction's old columns 5 and 8 land in 1351 and 1020.
    EXPECT_EQ(Cell(transactions, row, 1351), "12.00");
    EXPECT_EQ(Cell(transactions, row, 1020), "300");
}

TEST_F(Version2ConversionTest, AMissingOldTableStillGivesTheDocumentAndSaysSo) {
    // Only table 100 is given, so the old transactions table is absent.
    OrvCartella* doc = Open(Write("half.ac2", R"(
kind 100.100
table 100
rows
row 1=1000;2=Cash
)"));
    ASSERT_NE(doc, nullptr);
    // The document still opens as converted, and 3141 and 3143 are each recorded once.
    EXPECT_TRUE(doc->IsConverted());
    EXPECT_EQ(CountMessages(3141), 1);
    EXPECT_EQ(CountMessages(3143), 1);
    // 3143 comes after 3141 (the newest message is first).
    EXPECT_EQ(messages.GetMessage(0)->helpId, 3143);
}

TEST_F(Version2ConversionTest, SeveralCurrenciesBringTheirRatesAndBasicCurrency) {
    // Document key 20 names the basic currency, and table 110 holds the currencies.
    OrvCartella* doc = Open(Write("currencies.ac2", R"(
kind 105.100
document 10=due;11=back;20=CHF;21=4000;22=4100
table 100
rows
row 1=1000;2=Bank;40=EUR;41=5.00
table 101
rows
row 1=20260105;2=1;4=1000;5=1000;6=10.00;40=EUR;41=9.00;42=1.1
table 110
rows
row 1=EUR;2=Euro;3=1
)"));
    ASSERT_NE(doc, nullptr);
    // 105.100 opens as kind 130.
    EXPECT_EQ(doc->GetFileType().GetKind(), 130);
    EXPECT_EQ(CountMessages(3143), 0);
    auto* logic = dynamic_cast<ContBase*>(doc->GetAction());
    ASSERT_NE(logic, nullptr);
    // The basic currency is read from the properties of the ContBase action, not from a table.
    EXPECT_EQ(Text(logic->GetProperties().baseCurrency), "CHF");
    const ODTabDati* rates = doc->GetTable(ContBase::kExchangeRatesId);
    ASSERT_NE(rates, nullptr);
    const int eur = FindRow(rates, 1010, "EUR");
    ASSERT_GE(eur, 0);
    EXPECT_EQ(Cell(rates, eur, 1011), "Euro");
    const ODTabDati* accounts = doc->GetTable(ContBase::kAccountsId);
    // Old column 40 of an account and of a transaction lands in 1050 and 1370.
    EXPECT_EQ(Cell(accounts, FindRow(accounts, 1011, "1000"), 1050), "EUR");
    const ODTabDati* transactions = doc->GetTable(ContBase::kTransactionsId);
    EXPECT_EQ(Cell(transactions, FindRow(transactions, 1011, "1"), 1370), "EUR");
}

// The rates of a 2.02 file read as today's: a multiplier's sign is turned
// (empty or zero: -1); a transaction in a currency other than the basic one
// takes its currency's multiplier.
TEST_F(Version2ConversionTest, SeveralCurrenciesTurnTheMultipliersAndGiveThemToTheTransactions) {
    OrvCartella* doc = Open(Write("multipliers.ac2", R"(
kind 105.100
document 10=due;11=back;20=CHF;21=4000;22=4100
table 100
rows
row 1=1000;2=Bank
table 101
rows
row 1=20260105;2=1;4=1000;5=1000;6=10.00;40=EUR;41=9.00
row 1=20260106;2=2;4=1000;5=1000;6=1.00;40=JPY;41=150
row 1=20260107;2=3;4=1000;5=1000;6=3.00;40=CHF;41=3.00
row 1=20260108;2=4;4=1000;5=1000;6=4.00;40=SEK;41=40.00
row 1=20260109;2=5;4=1000;5=1000;6=5.00
table 110
rows
row 1=EUR;2=Euro;4=2;5=1.1
row 1=USD;2=Dollar;5=0.9
row 1=GBP;2=Pound;4=0;5=1.2
row 1=JPY;2=Yen;4=-100;5=0.7
)"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CountMessages(3143), 0);
    const ODTabDati* rates = doc->GetTable(ContBase::kExchangeRatesId);
    // EUR's 2 becomes -2, USD without column 4 and GBP with 0 both become -1, and JPY's -100
    // becomes 100.
    const std::pair<const char*, const char*> multipliers[] = {
        {"EUR", "-2"}, {"USD", "-1"}, {"GBP", "-1"}, {"JPY", "100"}};
    for (const auto& [currency, multiplier] : multipliers) {
        const int row = FindRow(rates, 1010, currency);
        ASSERT_GE(row, 0) << currency;
        EXPECT_EQ(Cell(rates, row, 1013), multiplier) << currency;
    }
    const ODTabDati* transactions = doc->GetTable(ContBase::kTransactionsId);
    // Basic currency, a currency without a rate and none: nothing.
    const std::pair<const char*, const char*> taken[] = {{"1", "-2"}, {"2", "100"}, {"3", ""}, {"4", ""}, {"5", ""}};
    // Transaction 1 in EUR takes -2 and transaction 2 in JPY takes 100. Transaction 3 is in CHF,
    // from key 20, transaction 4's SEK is absent from table 110, and transaction 5 names no
    // currency.
    for (const auto& [number, multiplier] : taken) {
        const int row = FindRow(transactions, 1011, number);
        ASSERT_GE(row, 0) << number;
        EXPECT_EQ(Cell(transactions, row, 1373), multiplier) << number;
    }
}
