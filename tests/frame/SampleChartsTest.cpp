// The charts of the sample and example files say in their words which sign a
// profit and a loss take in their totals rows ("Profit (+) or loss (-)"): the
// balances the program computes for those rows carry that sign.
#include "AppWindowFixture.h"

#include "core/AmountDecimal.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "tools/SampleDescription.h"

#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace {

constexpr int kAccountsId = 100;
constexpr int kGroup = 1010;
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kBalance = 1025;

class SampleChartsTest : public AppWindowFixture {};

TEST_F(SampleChartsTest, ProfitAndLossRowsShowTheSignTheirWordsName) {
    Start();
    const std::regex signs(R"(Profit \(([+-])\) or loss \(([+-])\))");
    // Each group's words, the same in every chart.
    std::map<std::string, std::string> wordsOfGroup;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORV_SOURCE_DIR) + "/samples")) {
        if (entry.path().extension() != ".sample") continue;
        SampleDescription description;
        ASSERT_TRUE(description.ReadFile(entry.path().string())) << description.GetError();
        for (int d = 0; d < description.GetDocumentCount(); ++d) {
            SCOPED_TRACE(description.GetFileName(d));
            std::unique_ptr<OrvCartella> document = description.Build(d);
            ASSERT_NE(document, nullptr);
            ODTabDati* accounts = document->GetTable(kAccountsId);
            if (!accounts || !document->GetAction()) continue;
            document->GetAction()->RecheckAll();
            // Expenses (class 3) and revenue (class 4) of a double-entry
            // chart: their sum above zero is a loss.
            AmountDecimal result, amount;
            for (int i = 0; i < accounts->GetRowCount(); ++i) {
                const RowRecord& row = *accounts->GetRows().RowAt(i);
                const CStringW bclass = row.CellText(kBClass);
                if (row.CellText(kAccount).HasText() && (bclass == CStringW(u"3") || bclass == CStringW(u"4")))
                    result += row.CellText(kBalance).ToDecimal(amount);
            }
            for (int i = 0; i < accounts->GetRowCount(); ++i) {
                const RowRecord& row = *accounts->GetRows().RowAt(i);
                const std::string words = TextToUtf8(row.CellText(kDescription));
                std::smatch match;
                if (!std::regex_search(words, match, signs)) continue;
                const std::string group = TextToUtf8(row.CellText(kGroup));
                const std::string pair = match[1].str() + match[2].str();
                auto [known, added] = wordsOfGroup.emplace(group, pair);
                EXPECT_EQ(known->second, pair) << "group " << group << ": " << words;
                if (result.Sign() == 0) continue;
                const int shown = row.CellText(kBalance).ToDecimal(amount).Sign();
                const int named = (result.Sign() > 0 ? match[2].str() : match[1].str()) == "+" ? 1 : -1;
                EXPECT_EQ(shown, named) << "group " << group << " \"" << words << "\" shows "
                                        << TextToUtf8(row.CellText(kBalance)) << " for a "
                                        << (result.Sign() > 0 ? "loss" : "profit");
                ++checked;
            }
        }
    }
    // The company sample has transactions: both of its rows were checked.
    EXPECT_GE(checked, 2);
    EXPECT_FALSE(wordsOfGroup.empty());
}

} // namespace
