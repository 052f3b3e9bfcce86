// The currency list and the rate-date list built from rate rows, and the
// program-wide history file "exchange.qv2" read from the user's data folder or
// the program folder (both pointed at folders of the test).
#include "AccountingDocumentFixture.h"

#include "accounting/ExchangeRateHistory.h"
#include "accounting/StoricoCambi.h"
#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/DocumentSaver.h"
#include "document/ProgramFolderLookup.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Column numbers under which the rate rows store their cells. The same numbers are used to write
// the rows and to check the cells that come back.
constexpr int kCurrency = 1010;
constexpr int kDescription = 1011;
constexpr int kRate = 1014;
constexpr int kReference = 1018;
constexpr int kDate = 1019;

using Cells = std::vector<std::pair<int, std::string>>;

// Builds one row from (column, UTF-8 text) pairs. Columns not given stay unset, which is how the
// tests make rows with no Currency or no Date.
RowRecord RateRow(const Cells& cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        row.SetCellText(column, Utf8ToText(text));
    return row;
}

// Appends the rows in the order given, so the tests can read back row 0 and row 1 in that same
// order.
RigaList RateRows(const std::vector<Cells>& rows) {
    RigaList list;
    for (const auto& cells : rows)
        list.Append(RateRow(cells), true);
    return list;
}

// Reads key `key` of every list item in index order as UTF-8, so one comparison checks both the
// entries and their order. From the expectations below, key 1 holds the code or date, key 3 the
// shown text and key 4 the sort text.
std::vector<std::string> Keys(const ListaContCampo& list, int key) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        ContCampo item;
        list.GetAt(i, item);
        CStringW text;
        item.GetText(key, text);
        out.push_back(TextToUtf8(text));
    }
    return out;
}

// CHF appears only as a reference, yet it is still listed. USD occurs in two rows but is listed
// once. Key 3 joins code and description with a space, so "EUR Euro", and a code without a
// description shows the bare code.
TEST(ExchangeRateListsTest, TheCurrencyListHoldsEachCodeOnceSortedByCode) {
    const RigaList rows = RateRows({{{kReference, "CHF"}, {kCurrency, "USD"}, {kDescription, "Dollar"}},
                                    {{kReference, "CHF"}, {kCurrency, "EUR"}, {kDescription, "Euro"}},
                                    {{kReference, "EUR"}, {kCurrency, "USD"}}});
    ListaContCampo list;
    EXPECT_TRUE(BuildCurrencyList(rows, list));
    EXPECT_EQ(Keys(list, 1), (std::vector<std::string>{"CHF", "EUR", "USD"}));
    EXPECT_EQ(Keys(list, 3), (std::vector<std::string>{"CHF", "EUR Euro", "USD Dollar"}));
    EXPECT_EQ(Keys(list, 4), (std::vector<std::string>{"CHF", "EUR", "USD"}));

    // A code already listed is not added again; the list is not emptied first.
    ListaContCampo more;
    more.AddChoice(u"USD");
    EXPECT_TRUE(BuildCurrencyList(rows, more));
    EXPECT_EQ(Keys(more, 1), (std::vector<std::string>{"CHF", "EUR", "USD"}));
    // The USD that was already there keeps its bare text "USD", so the existing item does not take
    // the "Dollar" description from the rows.
    EXPECT_EQ(Keys(more, 3), (std::vector<std::string>{"CHF", "EUR Euro", "USD"}));
}

// A row with no date becomes the item keyed "" with sort key 99999999, labelled "Most recent
// exchange rates". The date 20240101 comes from two rows but is listed once. Items are ordered by
// sort key from highest down, so "notadate" comes before "99999999", then 20240630, then 20240101.
TEST(ExchangeRateListsTest, TheDateListStartsWithTheMostRecentRatesThenTheNewestDate) {
    const RigaList rows = RateRows({{{kCurrency, "USD"}},
                                    {{kCurrency, "EUR"}, {kDate, "20240101"}},
                                    {{kCurrency, "USD"}, {kDate, "20240630"}},
                                    {{kCurrency, "CHF"}, {kDate, "20240101"}},
                                    {{kReference, "CHF"}, {kDate, "20250101"}},
                                    {{kCurrency, "USD"}, {kDate, "notadate"}}});
    // Rows without a Currency are skipped: 20250101 is not listed.
    ListaContCampo list;
    list.AddChoice(u"old item");
    // The "old item" added above is absent from the result, so this builder empties the list
    // first, unlike the currency list.
    EXPECT_TRUE(BuildRateDateList(rows, list));
    // A text that is no date sorts by its own text (above the digits) and is shown as it stands.
    EXPECT_EQ(Keys(list, 1), (std::vector<std::string>{"notadate", "", "20240630", "20240101"}));
    EXPECT_EQ(Keys(list, 4), (std::vector<std::string>{"notadate", "99999999", "20240630", "20240101"}));
    EXPECT_EQ(Keys(list, 3), (std::vector<std::string>{"notadate", "Most recent exchange rates",
                                                       "30 June 2024", "1 January 2024"}));

    // Empty input returns true and leaves the list empty, with no most-recent item either.
    RigaList none;
    EXPECT_TRUE(BuildRateDateList(none, list));
    EXPECT_EQ(list.GetCount(), 0);
}

// The user's data folder and the program folder of the test.
class ExchangeRateHistoryTest : public AccountingDocumentFixture {
protected:
    // Creates user/ and program/ under the test folder. It then installs a lookup that maps the
    // user-data kind and the program kind to those folders, with a trailing slash, and any other
    // kind to empty text. The previous lookup is kept so TearDown can restore it for later tests.
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        std::filesystem::create_directories(Folder() + "/user");
        std::filesystem::create_directories(Folder() + "/program");
        previousLookup_ = SetProgramFolderLookup([this](int kind) {
            if (kind == kProgramFolderKindUserData) return Utf8ToText(Folder() + "/user/");
            if (kind == kProgramFolderKindProgram) return Utf8ToText(Folder() + "/program/");
            return CStringW();
        });
    }
    void TearDown() override {
        SetProgramFolderLookup(previousLookup_);
        AccountingDocumentFixture::TearDown();
    }

    // Full path of exchange.qv2 inside the given subfolder of the test folder.
    std::string HistoryPath(const std::string& folder) const {
        return Folder() + "/" + folder + "/exchange.qv2";
    }

    // A history file with one current rate of currency in the folder; it stays open when keepOpen.
    OrvCartella* WriteHistory(const std::string& folder, const std::string& currency, bool keepOpen = false) {
        // Makes a fresh document and clears table 105. It then writes two rows for the currency:
        // an undated current rate of 0.9 and a rate of 0.8 dated 20240101. The document is saved
        // under the history name.
        OrvCartella* history = list.NewDocument(NewFileDescriptor(100, 200, 100), false);
        EXPECT_NE(history, nullptr);
        if (!history) return nullptr;
        ODTabDati* rates = history->GetTable(105);
        ClearRows(rates);
        AddRow(rates, {{kReference, "CHF"}, {kCurrency, currency}, {kRate, "0.9"}});
        AddRow(rates, {{kReference, "CHF"}, {kCurrency, currency}, {kRate, "0.8"}, {kDate, "20240101"}});
        EXPECT_TRUE(DocumentSaver::SaveToPath(*history, Utf8ToText(HistoryPath(folder))));
        if (keepOpen) return history;
        // Closing here returns the open count to what it was, which
        // AHistoryFileGivesACopyOfItsRowsAndIsClosedAgain expects to be 0.
        EXPECT_TRUE(list.Close(history, false));
        return nullptr;
    }

    // Saves a document made from another descriptor (100, 100, 100) under the history file name.
    void WriteDoubleEntry(const std::string& folder) {
        OrvCartella* other = list.NewDocument(NewFileDescriptor(100, 100, 100), false);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*other, Utf8ToText(HistoryPath(folder))));
        ASSERT_TRUE(list.Close(other, false));
    }

    enum class BadFile { kDoubleEntry, kTruncated, kForeign };
    // exchange.qv2 in the program folder that is no readable history file.
    void WriteBadFile(BadFile kind) {
        const std::string path = HistoryPath("program");
        switch (kind) {
        case BadFile::kDoubleEntry:
            WriteDoubleEntry("program");
            break;
        case BadFile::kTruncated:
            WriteHistory("program", "USD");
            // Cuts a valid history file to half its size.
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
            break;
        case BadFile::kForeign:
            // Writes plain semicolon-separated text under the history name.
            std::ofstream(path, std::ios::binary) << "Date;Currency;Rate\n20240101;USD;0.9\n";
            break;
        }
    }

    // Number of OK message boxes asked since the last ClearAsked.
    int MessageBoxes() const { return prompts.CountAsked(PromptService::Kind::kMessageOk); }

private:
    ProgramFolderLookup previousLookup_;
};

// The call must empty `out`, which held one row before, even though it returns false. With no
// lookup installed, no path is found at all.
TEST_F(ExchangeRateHistoryTest, NoFileAnswersFalseWithoutAMessage) {
    Answering(true);
    RigaList out = RateRows({{{kCurrency, "XXX"}}});
    EXPECT_FALSE(LoadExchangeRateHistory(out, true));
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(MessageBoxes(), 0);
    // Without any folder lookup nothing is found either.
    const ProgramFolderLookup installed = SetProgramFolderLookup(ProgramFolderLookup());
    EXPECT_FALSE(FindExchangeRateHistoryFile().HasText());
    SetProgramFolderLookup(installed);
}

// The file's rows come back in file order: the undated 0.9 row, then the dated one. The file is
// opened for the read and closed again, so the open count is 0 before and after.
TEST_F(ExchangeRateHistoryTest, AHistoryFileGivesACopyOfItsRowsAndIsClosedAgain) {
    WriteHistory("program", "USD");
    ASSERT_EQ(list.GetCount(), 0);
    RigaList out;
    ASSERT_TRUE(LoadExchangeRateHistory(out, true));
    ASSERT_EQ(out.GetCount(), 2);
    CStringW text;
    out.GetCellText(0, kRate, text);
    EXPECT_EQ(Text(text), "0.9");
    out.GetCellText(1, kDate, text);
    EXPECT_EQ(Text(text), "20240101");
    EXPECT_EQ(list.GetCount(), 0);
    // Neither saved nor put among the recent files.
    EXPECT_FALSE(GetRecentFile(0, 0).HasText());
}

// With a file in both folders, the search returns the user-data path, and the rows read are the
// JPY ones.
TEST_F(ExchangeRateHistoryTest, TheUsersDataFolderWinsOverTheProgramFolder) {
    WriteHistory("program", "USD");
    WriteHistory("user", "JPY");
    EXPECT_EQ(TextToUtf8(FindExchangeRateHistoryFile()), HistoryPath("user"));
    RigaList out;
    ASSERT_TRUE(LoadExchangeRateHistory(out, false));
    CStringW text;
    out.GetCellText(0, kCurrency, text);
    EXPECT_EQ(Text(text), "JPY");
}

// The open document is used as it is. Its unsaved GBP cell shows up in the copy, and afterwards it
// is still the one open document, with its modified flag and both rows unchanged.
TEST_F(ExchangeRateHistoryTest, AnOpenHistoryFileIsReadAsItIsAndStaysOpen) {
    OrvCartella* open = WriteHistory("program", "USD", true);
    ASSERT_NE(open, nullptr);
    // A change not saved yet is what the copy holds.
    ODTabDati* rates = open->GetTable(105);
    CStringW gbp(u"GBP");
    ASSERT_TRUE(rates->SetCellText(0, kCurrency, gbp));
    const bool modified = open->IsModified();
    RigaList out;
    ASSERT_TRUE(LoadExchangeRateHistory(out, false));
    CStringW text;
    out.GetCellText(0, kCurrency, text);
    EXPECT_EQ(Text(text), "GBP");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetDocumentAt(0), open);
    EXPECT_EQ(open->IsModified(), modified);
    EXPECT_EQ(rates->GetRowCount(), 2);
}

// WriteBadFile overwrites the same path on each pass. A message appears only on the third call,
// where both Answering(true) and the second argument true hold. In every case `out` is emptied and
// false is returned.
TEST_F(ExchangeRateHistoryTest, AFileThatIsNoHistoryFileIsReportedWhenAsked) {
    for (const BadFile kind : {BadFile::kDoubleEntry, BadFile::kTruncated, BadFile::kForeign}) {
        SCOPED_TRACE(int(kind));
        WriteBadFile(kind);
        // An open document of another file is left as it was.
        OrvCartella* other = NewTestDocument(3);
        ASSERT_NE(other, nullptr);
        const int openBefore = list.GetCount();
        prompts.ClearAsked();

        Answering(false);
        RigaList out = RateRows({{{kCurrency, "XXX"}}});
        EXPECT_FALSE(LoadExchangeRateHistory(out, true));
        EXPECT_EQ(out.GetCount(), 0);
        EXPECT_EQ(MessageBoxes(), 0);

        Answering(true);
        EXPECT_FALSE(LoadExchangeRateHistory(out, false));
        EXPECT_EQ(MessageBoxes(), 0);
        EXPECT_FALSE(LoadExchangeRateHistory(out, true));
        ASSERT_EQ(MessageBoxes(), 1);
        const PromptService::Question& box = prompts.Asked().back();
        EXPECT_EQ(Text(box.detail), Text(LoadLangString(3201)));
        EXPECT_EQ(Text(box.text),
                  HistoryPath("program") + "\nFile with currency list not found or not valid");

        // The open count is unchanged, so the bad file is not left open, and the other document
        // keeps its 3 rows.
        EXPECT_EQ(list.GetCount(), openBefore);
        EXPECT_TRUE(list.Contains(other));
        EXPECT_EQ(RowCount(other), 3);
        // Closing it lets the next pass start from the same count.
        list.Close(other, false);
    }
}

} // namespace
