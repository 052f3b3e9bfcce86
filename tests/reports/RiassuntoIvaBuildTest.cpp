// The report's rows and amounts against amounts worked out by hand:
// V22 is 22 % included in 122.00 and 244.00 (VAT 22.00 and 44.00 on 100.00
// and 200.00), I22 22 % included in 61.00 (VAT 11.00 on 50.00).
#include "VatReportFixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(VatReportFixture, DefaultOptionsGiveTransactionsCodePercentageAndFixedTotals) {
    ASSERT_TRUE(Build());
    const std::vector<std::string> expected = {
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
    EXPECT_EQ(Lines(), expected);
    for (int i = 0; i < report->GetRowCount(); ++i)
        EXPECT_EQ(report->GetRows().RowAt(i)->GetProtection(), RowRecord::kProtected) << i;
    // The copies lead back to their transactions.
    EXPECT_EQ(report->GetRows().RowAt(1)->GetSourceRow(), 2);
    EXPECT_EQ(report->GetDerived(), ContBase::kTransactionsId);
    EXPECT_TRUE(document->IsModified());
}

} // namespace
