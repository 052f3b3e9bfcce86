// "acc_vatreport" in one process on one open document: the report is built
// without a dialog from the stored options and the request's vat_op,
// vat_text and vat_sort, read back with get_tableinfo and get_line, and the
// accounting properties are as before.
#include "AppTestSupport.h"

#include "accounting/ContBase.h"
#include "app/CCmdExecute.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <string>
#include <vector>

namespace {

// Four transactions with document numbers 3, 1, 2, 4, out of date order, so a sort by Doc visibly
// moves rows. Two sales carry V22, one purchase carries I22 and the last row has no VAT code at
// all.
const char kScenario[] = R"(document vat.qv2 100.110
currency CHF
period 20240101 20241231
table Accounts
fields Group | Account | Description | BClass | Gr
row | 1000 | Cash | 1 |
row | 2200 | VAT | 2 |
row | 3000 | Purchases | 3 |
row | 4000 | Sales | 4 |
table VatCodes
fields VatCode | Description | IsDue | AmountType | VatRate | VatAccount
row V22 | Sales 22 | 1 | 0 | 22 | 2200
row I22 | Purchases 22 | | 0 | 22 | 2200
table Transactions
fields Date | Doc | Description | AccountDebit | AccountCredit | Amount | VatCode
row 20240115 | 3 | Sale | 1000 | 3000 | 122.00 | V22
row 20240210 | 1 | Purchase | 4000 | 1000 | 61.00 | I22
row 20240305 | 2 | Sale | 1000 | 3000 | 244.00 | V22
row 20240320 | 4 | Other | 1000 | 3000 | 50.00 |
)";

class VatReportCommandTest : public AppTestBase {
protected:
    // Each test starts from vat.qv2 opened without a window and recalculated. The document, its
    // accounting logic and the VAT report table are cached in the fields below.
    void SetUp() override {
        AppTestBase::SetUp();
        WriteSamples(kScenario);
        // Run keeps its parameters in last_, so the next line reads the opened document from
        // there.
        Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("vat.qv2"));
        document = last_.document;
        ASSERT_NE(document, nullptr);
        // dynamic_cast gives null when the document's action is not a ContBase, and the ASSERT
        // then ends the test before any field is used.
        logic = dynamic_cast<ContBase*>(document->GetAction());
        ASSERT_NE(logic, nullptr);
        Run("cmd=calc_all cmd_file=vat.qv2");
        ASSERT_EQ(last_.errorCode, 0);
        // The table is looked up after calc_all and before any acc_vatreport.
        // TheNameIsComparedExactly relies on it existing and holding no rows until the report
        // command runs.
        report = document->GetTable(ContBase::kVatReportId);
        ASSERT_NE(report, nullptr);
    }

    // The parameters are appended after the fixed command and file name, so several key=value
    // pairs must be separated by blanks.
    CmdExecute_param& Report(const std::string& parameters) {
        return Run("cmd=acc_vatreport cmd_file=vat.qv2 " + parameters);
    }
    // Reads the cached table on each call, so it shows whatever the latest command left in it.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> out;
        for (int i = 0; i < report->GetRowCount(); ++i)
            out.push_back(TextToUtf8(report->GetRows().RowAt(i)->CellText(column)));
        return out;
    }
    // The stored accounting properties as the file keeps them, and the sort name.
    std::string Properties() const {
        RigaList rows;
        // The properties are written into a scratch row list, the form the file keeps, so any
        // change a command makes to them shows as a different text.
        logic->GetProperties().Write(&rows);
        std::string out;
        for (int i = 0; i < rows.GetCount(); ++i) {
            const ContCampo values = rows.RowAt(i)->Values();
            // NextKey(0) yields the first key, and a result of zero or less ends the walk. Each
            // key becomes "key=text;" and each row one line.
            for (int key = values.NextKey(0); key > 0; key = values.NextKey(key)) {
                CStringW text;
                values.GetText(key, text);
                out += std::to_string(key) + "=" + TextToUtf8(text) + ";";
            }
            out += "\n";
        }
        return out + TextToUtf8(logic->GetProperties().vatReportOptions.sortColumn);
    }

    OrvCartella* document = nullptr;
    ContBase* logic = nullptr;
    ODTabDati* report = nullptr;
};

TEST_F(VatReportCommandTest, OptionLettersChangeThisRunOnly) {
    // A snapshot taken before the run, to prove the option letters leave the stored properties
    // untouched.
    const std::string before = Properties();
    Report("vat_op=Bd");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);
    EXPECT_EQ(Properties(), before);

    const std::vector<std::string> groups = Column(1135);
    // A linear search over the group texts of all report rows.
    auto has = [&](const std::string& key) {
        for (const std::string& group : groups)
            if (group == key) return true;
        return false;
    };
    // With these letters the rows keyed by account and code and by code alone appear, while the
    // two keys ending in 22.00 do not.
    EXPECT_TRUE(has("_a_3000_c_V22"));
    EXPECT_TRUE(has("_a_4000_c_I22"));
    EXPECT_TRUE(has("_c_V22"));
    EXPECT_FALSE(has("_due_22.00"));
    EXPECT_FALSE(has("_rec_22.00"));

    // get_tableinfo and get_line read what the command left in table 111.
    const std::string info = Answer(Run("cmd=get_tableinfo cmd_file=vat.qv2 cmd_table=VatReport"));
    EXPECT_NE(info.find("TableNameXml\tVatReport\r\n"), std::string::npos) << info;
    const std::string line =
        Answer(Run("cmd=get_line cmd_file=vat.qv2 cmd_table=VatReport cmd_row=Group=_a_3000_c_V22"));
    // The 22% contained in the two V22 sales is 22.00 from 122.00 and 44.00 from 244.00, together
    // the 66.00 due.
    EXPECT_NE(line.find("VatDue\t66.00\r\n"), std::string::npos) << line;
    const std::string overall =
        Answer(Run("cmd=get_line cmd_file=vat.qv2 cmd_table=VatReport cmd_row=Group=_tot_"));
    // The 61.00 purchase at I22 contains 11.00. 66.00 less 11.00 is 55.00, which the overall row
    // shows as -55.00.
    EXPECT_NE(overall.find("VatBalance\t-55.00\r\n"), std::string::npos) << overall;
}

TEST_F(VatReportCommandTest, SortByANamedColumnAndIgnoreThePeriodOfTheRequest) {
    Report("vat_sort=Doc");
    // Among the sales, Doc 2 (March) comes before Doc 3 (January). The purchase, Doc 1, sits in a
    // later group, and the other cells of that column are empty.
    EXPECT_EQ(Column(1010), (std::vector<std::string>{"20240305", "20240115", "", "", "", "", "20240210", "",
                                                      "", "", "", "", ""}));
    Report("vat_sort=NoSuchColumn");
    // An unknown column name leaves the date order, so January comes first again.
    EXPECT_EQ(Column(1010)[0], "20240115");
    // The period is the stored one (off): January stays.
    Report("period_begin=2024-02-01 period_end=2024-12-31");
    EXPECT_EQ(Column(1010)[0], "20240115");
    // The request's period keys change neither the report nor the stored option.
    EXPECT_FALSE(logic->GetProperties().vatReportOptions.period.periodOn);
}

TEST_F(VatReportCommandTest, TheNameIsComparedExactly) {
    // Request only builds the parameters and runs nothing. The upper-case name must not match
    // acc_vatreport.
    CmdExecute_param request = Request("cmd=ACC_VATREPORT cmd_file=" + PathOf("vat.qv2"));
    // As the program's start-up command, where an unhandled request answers 011.
    request.startupRequest = true;
    // The executor is called directly so that the flag set above takes effect.
    app_->GetExecutor().Execute(request);
    EXPECT_FALSE(request.handled);
    EXPECT_EQ(request.errorCode, 11);
    // Zero rows shows that the report command never ran.
    EXPECT_EQ(report->GetRowCount(), 0);
}

TEST_F(VatReportCommandTest, AFileWithoutVatIsAnsweredWithoutAReport) {
    // A document with no VAT tables. The command must still count as handled, with no error.
    WriteSamples("document plain.qv2 100.100\ncurrency CHF\n");
    Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("plain.qv2"));
    ASSERT_NE(last_.document, nullptr);
    Run("cmd=acc_vatreport cmd_file=plain.qv2");
    EXPECT_TRUE(last_.handled);
    EXPECT_EQ(last_.errorCode, 0);
}

TEST_F(VatReportCommandTest, TheCompanySampleHasNoRowInError) {
    // The company sample description is read from the source tree, and its files are written into
    // the test directory before one of them is opened.
    SampleDescription samples;
    ASSERT_TRUE(samples.ReadFile(std::string(ORV_SOURCE_DIR) + "/samples/company.sample"))
        << samples.GetError();
    ASSERT_TRUE(samples.WriteAll(PathOf(""))) << samples.GetError();
    OrvCartella* company = Run("cmd=file_open cmd_p1=noshow cmd_file=" + PathOf("company.qv2")).document;
    ASSERT_NE(company, nullptr);
    Run("cmd=calc_all cmd_file=company.qv2");
    Run("cmd=acc_vatreport cmd_file=company.qv2");
    EXPECT_EQ(last_.errorCode, 0);
    ODTabDati* table = company->GetTable(ContBase::kVatReportId);
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->GetRowCount(), 0);
    int transactions = 0;
    for (int i = 0; i < table->GetRowCount(); ++i) {
        const RowRecord& row = *table->GetRows().RowAt(i);
        EXPECT_NE(row.GetState(), RowRecord::kStateError) << i;
        // Only rows whose reserved value A is not 2 are counted and checked for text in the cells
        // below.
        if (row.GetReservedA() != 2) {
            ++transactions;
            // A row in error would have lost its amounts.
            if (row.CellText(1117).HasText()) {
                EXPECT_TRUE(row.CellText(1132).HasText() || row.CellText(1133).HasText()) << i;
            }
            EXPECT_TRUE(row.CellText(1100).HasText()) << i;
        }
    }
    // At least one such row must exist, so the loop cannot pass with nothing checked.
    EXPECT_GT(transactions, 0);
}

} // namespace
