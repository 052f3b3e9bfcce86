// The report's rows and amounts against amounts worked out by hand:
// V22 is 22 % included in 122.00 and 244.00 (VAT 22.00 and 44.00 on 100.00
// and 200.00), I22 22 % included in 61.00 (VAT 11.00 on 50.00).
#include "VatReportFixture.h"

#include "accounting/TotalsCalculator.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/TipoVisteList.h"
#include "services/MessageRecord.h"

#include <gtest/gtest.h>

namespace {

// The report of the fixture's file with the default options.
const std::vector<std::string> kDefaultReport = {
    "0||_c_V22|20240115|V22|Entry|100.00||22.00|-22.00",
    "0||_c_V22|20240305|V22|Entry|200.00||44.00|-66.00",
    "2|_c_V22|_due_22.00|||Total code: V22 Sales 22|300.00||66.00|-66.00",
    "2|_due_22.00|_due_|||Percentage total:22.00%|300.00||66.00|-66.00",
    "2|_due_|_tot_|||Total due:|300.00||66.00|-66.00",
    "2||_tot_|||||||",
    "0||_c_I22|20240210|I22|Entry|50.00|11.00||11.00",
    "2|_c_I22|_rec_22.00|||Total code: I22 Purchases 22|50.00|11.00||11.00",
    "2|_rec_22.00|_rec_|||Percentage total:22.00%|50.00|11.00||11.00",
    "2|_rec_|_tot_|||Total recoverable:|50.00|11.00||11.00",
    "2||_tot_|||||||",
    "2|_tot_||||Overall total (Recoverable - Due):|350.00|11.00|66.00|-55.00",
    "2|||||||||",
};

TEST_F(VatReportFixture, DefaultOptionsGiveTransactionsCodePercentageAndFixedTotals) {
    document->SetModified(false);
    ASSERT_TRUE(Build());
    EXPECT_EQ(Lines(), kDefaultReport);
    for (int i = 0; i < report->GetRowCount(); ++i)
        EXPECT_EQ(report->GetRows().RowAt(i)->GetProtection(), RowRecord::kProtected) << i;
    // The copies lead back to their transactions.
    EXPECT_EQ(report->GetRows().RowAt(1)->GetSourceRow(), 2);
    EXPECT_EQ(report->GetDerived(), ContBase::kTransactionsId);
    // A rebuilt report is asked about at close like any other change.
    EXPECT_TRUE(document->IsModified());
}

TEST_F(VatReportFixture, ALeadingMinusOnTheCodeReversesTaxableAndVat) {
    AddTransaction("20240310", "1000", "3000", "122", "-V22");
    ASSERT_TRUE(Build());
    const int row = FindReportRow(kDate, "20240310");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(report, row, kTaxable), "-100.00");
    EXPECT_EQ(Cell(report, row, kDue), "-22.00");
    // 22.00 + 44.00 - 22.00 due on 100.00 + 200.00 - 100.00.
    const int total = FindReportRow(kReportGroup, "_c_V22");
    EXPECT_EQ(Cell(report, total, kDue), "44.00");
    EXPECT_EQ(Cell(report, total, kTaxable), "200.00");
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_tot_"), kBalance), "-33.00");
}

TEST_F(VatReportFixture, WithoutTransactionsOnlyTheTotalsRemain) {
    SetFlag(RiassuntoIva_Parametri::kIncludeTransactions, false);
    ASSERT_TRUE(Build());
    for (const std::string& line : Lines())
        EXPECT_EQ(line.substr(0, 2), "2|") << line;
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_c_V22"), kDue), "66.00");
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_tot_"), kBalance), "-55.00");
    // The stored options were only read.
    EXPECT_FALSE(Stored().flags[RiassuntoIva_Parametri::kIncludeTransactions]);
}

TEST_F(VatReportFixture, UnusedCodesLoseTheirTotalsUnlessAskedFor) {
    AddCode("V8", "Reduced", "8", "1");
    ASSERT_TRUE(Build());
    EXPECT_EQ(FindReportRow(kReportGroup, "_c_V8"), -1);
    EXPECT_EQ(FindReportRow(kReportGroup, "_due_8.00"), -1);

    SetFlag(RiassuntoIva_Parametri::kIncludeUnusedCodes, true);
    ASSERT_TRUE(Build());
    const int code = FindReportRow(kReportGroup, "_c_V8");
    const int rate = FindReportRow(kReportGroup, "_due_8.00");
    ASSERT_GE(code, 0);
    ASSERT_GE(rate, 0);
    for (int column : {kTaxable, kRecoverable, kDue, kBalance}) {
        EXPECT_EQ(Cell(report, code, column), "") << column;
        EXPECT_EQ(Cell(report, rate, column), "") << column;
    }
    // Kept totals keep their blank row; the used codes' figures are unchanged.
    EXPECT_EQ(Lines()[size_t(code) + 1], "2||_due_8.00|||||||");
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_due_"), kDue), "66.00");
}

TEST_F(VatReportFixture, OnlyCodesGiveThoseCodesWithoutGroupRows) {
    AddCode("V8", "Reduced", "8", "1");
    AddTransaction("20240401", "1000", "3000", "108", "V8");
    SetFlag(RiassuntoIva_Parametri::kOnlyCode, true);
    Stored().codeOrGroup = u"V22;I22";
    ASSERT_TRUE(Build());
    // The first code's order key is empty, so it sorts by its position among
    // the total rows, after the second code's key "1".
    const std::vector<std::string> expected = {
        "0||_c_I22|20240210|I22|Entry|50.00|11.00||11.00",
        "2|_c_I22|22.00|||Total code: I22 Purchases 22|50.00|11.00||11.00",
        "0||_c_V22|20240115|V22|Entry|100.00||22.00|-22.00",
        "0||_c_V22|20240305|V22|Entry|200.00||44.00|-66.00",
        "2|_c_V22|22.00|||Total code: V22 Sales 22|300.00||66.00|-66.00",
        "2|22.00||||Percentage total:22.00%|350.00|11.00|66.00|-55.00",
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(CountMessages(TotalsCalculator::kGroupNotFoundText), 0);
}

TEST_F(VatReportFixture, OnlyGroupWithoutOwnGroupingHasNoFixedTotals) {
    AddCodeGroup("G1", "Domestic");
    for (int row = 0; row < 2; ++row)
        Type(vatCodes, row, kCodeGr, "G1");
    SetFlag(RiassuntoIva_Parametri::kOnlyGroup, true);
    Stored().codeOrGroup = u"G1";
    ASSERT_TRUE(Build());
    EXPECT_EQ(FindReportRow(kReportGroup, "_due_"), -1);
    EXPECT_EQ(FindReportRow(kReportGroup, "_tot_"), -1);
    // The two percentage totals (and the blank rows made with them) sum into
    // the missing "_due_" and "_rec_": one message each.
    EXPECT_EQ(CountMessages(TotalsCalculator::kGroupNotFoundText), 4);

    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_c_V22"), kDue), "66.00");
    // The group row of the codes table is there, with nothing summed into it.
    const int group = FindReportRow(kReportGroup, "G1");
    ASSERT_GE(group, 0);
    EXPECT_EQ(Cell(report, group, kDue), "");

    messages.Clear(false);
    SetFlag(RiassuntoIva_Parametri::kOwnGroupingScheme, true);
    ASSERT_TRUE(Build());
    EXPECT_EQ(CountMessages(TotalsCalculator::kGroupNotFoundText), 0);
    const int own = FindReportRow(kReportGroup, "G1");
    ASSERT_GE(own, 0);
    EXPECT_EQ(Cell(report, own, kDescription), "Domestic");
    EXPECT_EQ(Cell(report, own, kDue), "66.00");
    EXPECT_EQ(Cell(report, own, kRecoverable), "11.00");
    EXPECT_EQ(Cell(report, own, kBalance), "-55.00");
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "G122.00"), kTaxable), "350.00");
}

TEST_F(VatReportFixture, AStoredPeriodLeavesOutOtherDatesAndTitlesTheColumns) {
    DatiSelezionaPeriodo& period = Stored().period;
    period.periodOn = true;
    period.begin = u"20240201";
    period.end = u"20240331";
    ASSERT_TRUE(Build());
    EXPECT_EQ(FindReportRow(kDate, "20240115"), -1);
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_c_V22"), kDue), "44.00");
    const CStringW text = period.GetPeriodText();
    ASSERT_TRUE(text.HasText());
    for (int column : {kRecoverable, kDue, kBalance}) {
        ColumnRecord record;
        ASSERT_TRUE(report->GetBaseColumns().GetColumn(column, record));
        EXPECT_EQ(Text(record.GetHeader2()), Text(text)) << column;
    }
    const TipoVisteList& views = report->GetViews();
    int viewCount = 0;
    for (int i = 0; views.ViewAt(i); ++i, ++viewCount) {
        EXPECT_EQ(Text(views.ViewAt(i)->PrintSetup().GetPrintText(6)), Text(text)) << i;
        EXPECT_EQ(Text(views.ViewAt(i)->PrintSetup().GetPrintText(5)), "") << i;
    }
    EXPECT_GE(viewCount, 5);
}

TEST_F(VatReportFixture, VatNumbersMissingCodesAndRowsInError) {
    Type(accounts, 0, kAccountVatNumber, "CHE-1");
    // A code the VAT codes table does not know, and a debit account that does not exist.
    const int unknown = AddTransaction("20240401", "1000", "3000", "122", "X9");
    AddTransaction("20240402", "1999", "3000", "122", "V22");
    ASSERT_TRUE(Build());

    const int first = FindReportRow(kDate, "20240115");
    EXPECT_EQ(Cell(report, first, kVatNumber), "CHE-1");
    EXPECT_EQ(Cell(transactions, 0, kVatNumber), "");
    // The I22 transaction's debit account 4000 has none; its credit 1000 has.
    EXPECT_EQ(Cell(report, FindReportRow(kDate, "20240210"), kVatNumber), "CHE-1");

    EXPECT_EQ(FindReportRow(kDate, "20240401"), -1);
    bool reported = false;
    for (int i = 0; i < messages.GetCount(); ++i) {
        const MessageRecord& message = *messages.GetMessage(i);
        if (message.helpId == 5250 && message.row == unknown && message.column == kVatCode &&
            TextToUtf8(message.subject) == "X9")
            reported = true;
    }
    EXPECT_TRUE(reported);

    const int inError = FindReportRow(kDate, "20240402");
    ASSERT_GE(inError, 0);
    for (int column : {kTaxable, kRecoverable, kDue, kBalance})
        EXPECT_EQ(Cell(report, inError, column), "") << column;
    EXPECT_EQ(Cell(report, FindReportRow(kReportGroup, "_c_V22"), kDue), "66.00");
}

TEST_F(VatReportFixture, AFileWithoutTheReportTablesBuildsNothing) {
    ASSERT_TRUE(Build());
    const std::vector<std::string> before = Lines();
    AddTransaction("20240401", "1000", "3000", "122", "V22");
    ASSERT_TRUE(document->DeleteUnit(ContBase::kVatCodesId));
    logic->BindTables();
    ASSERT_EQ(logic->GetVatCodes(), nullptr);
    EXPECT_FALSE(Build());
    EXPECT_EQ(Lines(), before);
}

TEST_F(VatReportFixture, LoopingGroupsBadTextsAndAHandEditedTableStillGiveAReport) {
    // G1 sums into G2 and G2 into G1.
    AddCodeGroup("G1", "One", "G2");
    AddCodeGroup("G2", "Two", "G1");
    for (int row = 0; row < 2; ++row)
        Type(vatCodes, row, kCodeGr, "G1");
    // A protected row typed into the report by hand goes with the rebuild.
    RowRecord typed;
    typed.SetCellText(kDescription, u"typed by hand");
    typed.SetProtection(RowRecord::kProtected);
    report->GetRows().Append(typed, true);
    // Dates and amounts that do not read as such.
    transactions->GetRows().RowAt(0)->SetCellText(kDate, u"2024x");
    transactions->GetRows().RowAt(1)->SetCellText(1117, u"abc");

    struct Case {
        bool onlyGroup, ownGrouping;
        const char16_t* text;
    } cases[] = {
        {true, true, u"G1"}, {true, false, u";; G1 ;"}, {false, true, u""}, {true, false, u"nothing"}};
    for (const Case& c : cases) {
        SetFlag(RiassuntoIva_Parametri::kOnlyGroup, c.onlyGroup);
        SetFlag(RiassuntoIva_Parametri::kOwnGroupingScheme, c.ownGrouping);
        Stored().codeOrGroup = c.text;
        ASSERT_TRUE(Build()) << Text(CStringW(c.text));
        EXPECT_EQ(FindReportRow(kDescription, "typed by hand"), -1);
        for (int i = 0; i < report->GetRowCount(); ++i)
            EXPECT_EQ(report->GetRows().RowAt(i)->GetProtection(), RowRecord::kProtected);
    }
    // Own grouping over the loop: the totals engine stops and says so.
    EXPECT_GT(CountMessages(TotalsCalculator::kInfiniteLoopText), 0);
}

// The same file with foreign currencies (100.130) and EUR as second currency:
// one CHF buys 0.9525 EUR, amounts in EUR have one decimal and round half-even
// (the document rounds half-up), so 100.00 CHF is 95.25 EUR, shown as 95.2.
class SecondCurrencyVatReportTest : public VatReportFixture {
protected:
    static constexpr int kTaxable2 = 1137;
    static constexpr int kRecoverable2 = 1138;
    static constexpr int kDue2 = 1139;
    static constexpr int kBalance2 = 1140;

    int Kind() const override { return 130; }
    void SetUp() override {
        VatReportFixture::SetUp();
        ASSERT_TRUE(multiCurrency_);
        AccountingProperties& p = logic->GetProperties();
        p.currency2 = u"EUR";
        p.currencyFormat = AmountFormat(2, 1);
        p.currency2Format = AmountFormat(2, 2);
        ODTabDati* rates = logic->GetExchangeRates();
        ASSERT_NE(rates, nullptr);
        ClearRows(rates);
        AddRow(rates, {{1010, "EUR"}, {1014, "0.9525"}, {1022, "1"}});
    }
    // Group, Gr, Date, then the four second-currency columns.
    std::vector<std::string> SecondCurrencyLines() const {
        std::vector<std::string> out;
        for (int i = 0; i < report->GetRowCount(); ++i) {
            std::string line;
            for (int column : {kReportGroup, kReportGr, kDate, kTaxable2, kRecoverable2, kDue2, kBalance2})
                line += TextToUtf8(report->GetRows().RowAt(i)->CellText(column)) + "|";
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(SecondCurrencyVatReportTest, TheSecondCurrencyColumnsAreFilledWithItsDecimalsAndRounding) {
    ASSERT_TRUE(Build());
    // The basic columns are those of the file without currencies.
    EXPECT_EQ(Lines(), kDefaultReport);
    // 100.00 x 0.9525 = 95.25 -> 95.2 (half-even); 22.00 -> 20.955 -> 21.0;
    // 200.00 -> 190.5; 44.00 -> 41.91 -> 41.9; 50.00 -> 47.625 -> 47.6;
    // 11.00 -> 10.4775 -> 10.5. Totals add the rounded rows; the balance runs
    // as in basic currency: -21.0, -62.9; 10.5; 10.5 - 62.9 = -52.4.
    const std::vector<std::string> expected = {
        "|_c_V22|20240115|95.2||21.0|-21.0|",
        "|_c_V22|20240305|190.5||41.9|-62.9|",
        "_c_V22|_due_22.00||285.7||62.9|-62.9|",
        "_due_22.00|_due_||285.7||62.9|-62.9|",
        "_due_|_tot_||285.7||62.9|-62.9|",
        "|_tot_||||||",
        "|_c_I22|20240210|47.6|10.5||10.5|",
        "_c_I22|_rec_22.00||47.6|10.5||10.5|",
        "_rec_22.00|_rec_||47.6|10.5||10.5|",
        "_rec_|_tot_||47.6|10.5||10.5|",
        "|_tot_||||||",
        "_tot_|||333.3|10.5|62.9|-52.4|",
        "|||||||",
    };
    EXPECT_EQ(SecondCurrencyLines(), expected);

    // When the second currency is the basic one, the amounts are the basic amounts.
    logic->GetProperties().currency2 = u"CHF";
    ASSERT_TRUE(Build());
    const int total = FindReportRow(kReportGroup, "_tot_");
    ASSERT_GE(total, 0);
    EXPECT_EQ(Cell(report, total, kTaxable2), "350.0");
    EXPECT_EQ(Cell(report, total, kBalance2), "-55.0");
}

} // namespace

namespace {

// A cash book with VAT (130.110) typed in as a user would: sales of 122.00
// with V22 (due) and purchases of 61.00 with I22 (recoverable), both 22 %
// included, and one row without a code.
class CashBookVatReportTest : public AccountingDocumentFixture {
protected:
    void Type(ODTabDati* table, const Cells& cells) {
        ASSERT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW typed = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, typed)) << column << " " << text;
        }
        document->UpdateAfterChange(true);
    }
};

} // namespace

TEST_F(CashBookVatReportTest, ListsTheCodedTransactionsWithTheirHandWorkedTotals) {
    document = list.NewDocument(NewFileDescriptor(130, 110, 100), false);
    ASSERT_NE(document, nullptr);
    auto* logic = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(logic, nullptr);
    document->GetBaseData().amountFormat = AmountFormat(2, 1);
    ODTabDati* categories = logic->GetCategories();
    ODTabDati* transactions = logic->GetTransactions();
    ODTabDati* codes = logic->GetVatCodes();
    ODTabDati* report = logic->GetVatReport();
    ASSERT_TRUE(categories && transactions && codes && report);
    for (ODTabDati* table : {categories, transactions, codes})
        ClearRows(table);
    Type(categories, {{1011, "VAT"}, {1012, "VAT"}});
    Type(categories, {{1011, "SALES"}, {1012, "Sales"}});
    Type(categories, {{1011, "GOODS"}, {1012, "Goods"}});
    Type(codes, {{1011, "V22"}, {1012, "Sales 22"}, {1016, "22"}, {1017, "VAT"}, {1015, "1"}});
    Type(codes, {{1011, "I22"}, {1012, "Purchases 22"}, {1016, "22"}, {1017, "VAT"}});
    Type(transactions, {{1010, "20240115"}, {1012, "Sale"}, {1350, "SALES"}, {1351, "122"}, {1111, "V22"}});
    Type(transactions,
         {{1010, "20240210"}, {1012, "Purchase"}, {1350, "GOODS"}, {1352, "61"}, {1111, "I22"}});
    Type(transactions, {{1010, "20240320"}, {1012, "Other"}, {1350, "SALES"}, {1351, "50"}});

    RiassuntoIva builder(logic, CStringW());
    ASSERT_TRUE(builder.Build());
    auto row = [&](int column, const char* key) {
        for (int i = 0; i < report->GetRowCount(); ++i)
            if (Cell(report, i, column) == key) return i;
        return -1;
    };
    auto amounts = [&](int at) {
        return Cell(report, at, 1100) + "|" + Cell(report, at, 1132) + "|" + Cell(report, at, 1133) + "|" +
               Cell(report, at, 1134);
    };
    const int sale = row(1010, "20240115");
    const int purchase = row(1010, "20240210");
    ASSERT_GE(sale, 0);
    ASSERT_GE(purchase, 0);
    EXPECT_EQ(row(1010, "20240320"), -1) << "a row without a code is not listed";
    // Taxable, recoverable, due and the balance of its code: 122.00 = 100.00 + 22.00 due;
    // 61.00 = 50.00 + 11.00 recoverable.
    EXPECT_EQ(amounts(sale), "100.00||22.00|-22.00");
    EXPECT_EQ(amounts(purchase), "50.00|11.00||11.00");
    EXPECT_EQ(amounts(row(1135, "_tot_")), "150.00|11.00|22.00|-11.00");
}
