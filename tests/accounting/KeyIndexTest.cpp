/*
 * Exercises the lookup used while a key is typed. KeyIndex collects rows of a RigaList whose key
 * starts with the typed text or, when none does, whose searched columns contain it. CopyEntries
 * then hands the found texts out as ContCampo bags. ShowMatchingEntries and ShowEqualEntries send
 * the same results to the info pane and the editor proposal, which the fixture's recording objects
 * capture. The expectations fix the order and uniqueness: later rows come first, a key already
 * found is not added again, and a second Build on the same index adds to what the first one found.
 */
#include "../document/DocumentFixture.h"
#include "RecordingInfoPane.h"

#include "accounting/KeyIndex.h"
#include "services/ProgramSettings.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cell columns of the account rows built below. kVatNumber is filled in by one test only, to show
// that a column outside the search columns is not searched.
constexpr int kKey = 1010;
constexpr int kDescription = 1012;
constexpr int kVatNumber = 1040;

// Converts UTF-8 test literals to the CStringW text the document API takes.
CStringW T(const char* text) {
    return Utf8ToText(text);
}

// Builds one row per pair, in the given order, with the key and description cells set. The tests
// rely on that order, since the expectations show scanning starts from the last row.
RigaList Accounts(const std::vector<std::pair<const char*, const char*>>& accounts) {
    RigaList rows;
    for (const auto& [key, description] : accounts) {
        RowRecord row;
        row.SetCellText(kKey, T(key));
        row.SetCellText(kDescription, T(description));
        rows.Append(row, true);
    }
    return rows;
}

// Reads back what the pane lists as plain strings. The expectations show each entry as the key and
// the description joined by a tab.
std::vector<std::string> Shown(const RecordingInfoPane& pane) {
    std::vector<std::string> out;
    for (int i = 0; i < pane.choices.GetCount(); ++i)
        out.push_back(pane.Choice(i, KeyIndex::kEntryShownKey));
    return out;
}

// Unpacks the kEntryTextKey text of each bag that CopyEntries filled, so the results compare as
// plain strings.
std::vector<std::string> Offered(const ListaContCampo& entries) {
    std::vector<std::string> out;
    for (int i = 0; i < entries.GetCount(); ++i) {
        ContCampo bag;
        entries.GetAt(i, bag);
        CStringW text;
        bag.GetText(KeyIndex::kEntryTextKey, text);
        out.push_back(TextToUtf8(text));
    }
    return out;
}

// pane and editor are never passed to the functions under test. The last test shows GetInfoPane is
// null when no pane is constructed, so these members are what the calls report to.
class KeyIndexTest : public ::testing::Test {
protected:
    RecordingInfoPane pane;
    RecordingEditorProposal editor;
    // Key 1000 appears twice on purpose, to show that a key found again is skipped.
    RigaList rows =
        Accounts({{"1000", "Cash"}, {"1010", "Bank"}, {"2000", "Bank loan"}, {"1000", "Cash desk"}});
};

TEST_F(KeyIndexTest, TypedKeyListsEachMatchingKeyOnceLastRowsFirst) {
    // The typed "1" matches 1000 and 1010 but not 2000, and the pane is cleared exactly once
    // before it is filled.
    ShowMatchingEntries(&rows, T("1"), kKey, kDescription, CStringW(), CStringW(), CStringW());
    EXPECT_EQ(pane.mode, InfoPane::kModeList);
    EXPECT_EQ(pane.clearCount, 1);
    // The later "1000" row is scanned first, so its description is the one shown.
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"1000\tCash desk", "1010\tBank"}));
    EXPECT_EQ(pane.Choice(0, KeyIndex::kEntrySortKey), "1000\tCash desk");
    // Only the first listed key is proposed to the editor.
    EXPECT_EQ(editor.proposals, (std::vector<std::string>{"1000"}));
}

TEST_F(KeyIndexTest, WithoutKeyMatchTheDescriptionIsSearched) {
    // Spaces around the typed text and letter case are ignored: " bank " finds Bank and Bank loan,
    // listed last row first.
    KeyIndex index(&rows, T(" bank "), kKey, kDescription);
    index.Build();
    EXPECT_EQ(index.keyMatches.GetCount(), 0);
    ListaContCampo entries;
    index.CopyEntries(entries);
    EXPECT_EQ(Offered(entries), (std::vector<std::string>{"2000", "1010"}));

    // Only the listed search columns are searched.
    RigaList withVat = rows;
    withVat.SetCellText(0, kVatNumber, T("CHE-123"));
    KeyIndex byVat(&withVat, T("che"), kKey, kDescription);
    byVat.Build();
    EXPECT_EQ(byVat.descriptionMatches.GetCount(), 0);
    // Adding the column to searchColumns and building again finds the row whose VAT number
    // contains "che".
    byVat.searchColumns.push_back(kVatNumber);
    byVat.Build();
    byVat.CopyEntries(entries);
    EXPECT_EQ(Offered(entries), (std::vector<std::string>{"1000"}));
}

TEST_F(KeyIndexTest, OptionsShapeTheOfferedTexts) {
    struct Case {
        const char* name;
        const char* typed;
        int partIndex;
        const char* skip;
        const char* level;
        const char* prefix;
        std::vector<std::pair<const char*, const char*>> rows;
        std::vector<std::string> offered;
    };
    // Each case sets one option. partIndex 0 keeps the key up to the colon. skip drops keys
    // starting with the listed character. A level mark offers ".100" without its mark but neither
    // "..200" nor "300". prefix is put in front of the offered key. Empty keys never appear.
    const std::vector<Case> cases = {
        {"PartIndex", "G", 0, "", "", "", {{"G1:Liquidity", "a"}, {"G2", "b"}, {"H1", "c"}}, {"G2", "G1"}},
        {"Skip", "", -1, "[", "", "", {{"[x", "a"}, {"y", "b"}}, {"y"}},
        {"OneLevelMarkOnly", "", -1, "", ".", "", {{".100", "a"}, {"..200", "b"}, {"300", "c"}}, {"100"}},
        {"TypedLevelMarkIgnoredInDescriptions", ".cost", -1, "", ".", "", {{".1", "Costs"}}, {"1"}},
        {"Prefix", "10", -1, "", "", "-", {{"1000", "a"}, {"2000", "b"}}, {"-1000"}},
        {"EmptyKeysNeverOffered", "", -1, "", "", "", {{"", "a"}}, {}},
    };
    for (const Case& c : cases) {
        RigaList list = Accounts(c.rows);
        KeyIndex index(&list, T(c.typed), kKey, kDescription);
        index.partIndex = c.partIndex;
        index.skipCharacters = T(c.skip);
        index.levelCharacters = T(c.level);
        index.prefix = T(c.prefix);
        index.Build();
        ListaContCampo entries;
        index.CopyEntries(entries);
        EXPECT_EQ(Offered(entries), c.offered) << c.name;
    }
}

TEST_F(KeyIndexTest, OneIndexOverTwoListsOffersATextOnce) {
    RigaList categories = Accounts({{"1010", "Bank again"}, {"1500", "Stock"}});
    // The same index is built over the accounts and then over another list. 1010 is in both lists
    // but is offered once, after the first list's keys.
    KeyIndex index(&rows, T("1"), kKey, kDescription);
    index.Build();
    index.rows = &categories;
    index.Build();
    ListaContCampo entries;
    index.CopyEntries(entries);
    EXPECT_EQ(Offered(entries), (std::vector<std::string>{"1000", "1010", "1500"}));
}

TEST_F(KeyIndexTest, NothingAboveTheSmartFillLimitOrWithoutRows) {
    ProgramSettings& settings = CurrentProgramSettings();
    const int previous = settings.LimitSmartFill;
    // With the limit at 4, this four-row list yields no matches. The limit is restored right after
    // Build so it cannot leak into later tests.
    settings.LimitSmartFill = 4;
    KeyIndex index(&rows, T("1"), kKey, kDescription);
    index.Build();
    settings.LimitSmartFill = previous;
    EXPECT_EQ(index.keyMatches.GetCount(), 0);

    // With no rows nothing is listed, yet an empty proposal still reaches the editor.
    KeyIndex none(nullptr, T("1"), kKey, kDescription);
    none.Build();
    none.ShowInInfoWindow();
    EXPECT_EQ(pane.choices.GetCount(), 0);
    EXPECT_EQ(editor.proposals, (std::vector<std::string>{""}));
}

class EqualEntriesTest : public DocumentFixture {
protected:
    RecordingInfoPane pane;
    RecordingEditorProposal editor;
};

TEST_F(EqualEntriesTest, ListsRowsWhoseKeyEqualsTheTextIgnoringCase) {
    ODTabDati* table = MakeTable(0);
    // "Ab" equals "ab" and "AB" but not "abc". Unlike the prefix search, these rows are listed in
    // table order.
    table->GetRows().Assign(Accounts({{"ab", "first"}, {"abc", "longer"}, {"AB", "second"}}));
    ShowEqualEntries(table, T("Ab"), kKey, kDescription);
    EXPECT_EQ(pane.clearCount, 1);
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"ab\tfirst", "AB\tsecond"}));
    EXPECT_EQ(editor.proposals, (std::vector<std::string>{"ab"}));
}

TEST(KeyIndexWithoutPaneTest, ShowingWithoutAPaneDoesNothing) {
    RigaList rows = Accounts({{"1000", "Cash"}});
    // No recording pane exists here, so both calls, one of them with a null table, must return
    // without showing anything.
    ShowMatchingEntries(&rows, T("1"), kKey, kDescription, CStringW(), CStringW(), CStringW());
    ShowEqualEntries(nullptr, T("1"), kKey, kDescription);
    EXPECT_EQ(GetInfoPane(), nullptr);
}

} // namespace
