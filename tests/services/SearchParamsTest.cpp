/*
 * Checks how SearchParams starts out, how ForView sets its flags for a view, and how Match finds
 * and replaces the first occurrence of the search text. It also checks that SetSearchText prepares
 * the compare text from the ignore-case flag as it stands at that moment, and that Assign and the
 * copy constructor carry every field across, the histories included. The last test checks the
 * starting values of CellCommandRequest. U8 and W convert between CStringW and UTF-8, so that
 * inputs and expectations can be written as plain literals.
 */
#include "services/SearchParams.h"

#include "services/CellCommandRequest.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives UTF-8 so that results compare with std::string literals and can be streamed into failure
// messages.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

// Builds CStringW inputs from UTF-8 literals, which keeps non-ASCII cases such as "äb" readable.
CStringW W(const std::string& utf8) {
    return Utf8ToText(utf8);
}

// A default object searches ignoring case, with whole words, area and replace mode off, no unit,
// found at (0, 0) and an empty search history.
TEST(SearchParams, InitialValuesAndFreshParametersForAView) {
    const SearchParams params;
    EXPECT_TRUE(params.ignoreCase);
    EXPECT_FALSE(params.wholeWords || params.selectedArea || params.replaceMode);
    EXPECT_TRUE(params.unit.IsNone());
    EXPECT_EQ(params.found, Posizione(0, 0));
    EXPECT_EQ(params.searchHistory.GetCount(), 0);

    // The table shows that ForView sets ignoreCase to the opposite of replaceMode: a find view
    // ignores case and a replace view does not.
    const struct {
        bool replaceMode;
        bool ignoreCase;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        const SearchParams forTable = SearchParams::ForView(DataUnitRef(7, 103), c.replaceMode);
        EXPECT_EQ(forTable.unit, DataUnitRef(7, 103));
        EXPECT_EQ(forTable.replaceMode, c.replaceMode);
        EXPECT_EQ(forTable.ignoreCase, c.ignoreCase);
    }
}

// Cases cover replacing only the first of two occurrences ("abab" gives "Qab"), a longer
// replacement ("a" in "bab" gives "bxyzb") and an empty one that deletes. A whole word is found
// after a partial one, and punctuation counts as a word boundary. Case is folded beyond ASCII. An
// empty search text or an empty text never matches.
TEST(SearchParams, MatchFindsTheFirstOccurrenceAndReplacesOnlyIt) {
    const struct {
        bool ignoreCase, wholeWords, replaceMode;
        const char* search;
        const char* replacement;
        const char* text;
        bool matches;
        const char* replaced; // replace mode only
    } cases[] = {
        {true, false, true, "abc", "Q", "xAbCx", true, "xQx"},
        {false, false, true, "ab", "Q", "xaby", true, "xQy"},
        {false, false, true, "ab", "Q", "abab", true, "Qab"},
        {false, false, false, "ab", "", "xABy", false, ""},
        {false, false, true, "a", "xyz", "bab", true, "bxyzb"},
        {false, false, true, "ab", "", "xaby", true, "xy"},
        // A whole word may come after a part of a word.
        {false, true, true, "ab", "Q", "abc ab", true, "abc Q"},
        {false, true, false, "ab", "", "abc xaby", false, ""},
        {true, true, true, "ab", "Q", "(AB).", true, "(Q)."},
        {true, false, true, "äb", "Q", "xÄBy", true, "xQy"},
        {true, false, false, "", "", "abc", false, ""},
        {true, false, false, "ab", "", "", false, ""},
    };
    for (const auto& c : cases) {
        SearchParams params;
        params.ignoreCase = c.ignoreCase;
        params.wholeWords = c.wholeWords;
        params.replaceMode = c.replaceMode;
        params.replaceText = W(c.replacement);
        // This marker shows that a Match outside replace mode, or one with no match, leaves
        // replacedText as it was.
        params.replacedText = CStringW(u"untouched");
        // Set after the flags, because SetSearchText prepares compareText from the ignoreCase
        // value in force when it is called.
        params.SetSearchText(W(c.search));
        EXPECT_EQ(params.Match(W(c.text)), c.matches) << c.search << " in " << c.text;
        // lastText holds the searched text whether or not it matched.
        EXPECT_EQ(U8(params.lastText), c.text);
        // The expected replaced text is read only for replace mode with a match; otherwise the
        // marker must survive.
        const std::string replaced = c.replaceMode && c.matches ? c.replaced : "untouched";
        EXPECT_EQ(U8(params.replacedText), replaced) << c.search << " in " << c.text;
        EXPECT_EQ(params.Matches(W(c.text)), c.matches);
    }
}

// With ignoreCase on, "abc" is stored as compareText "ABC". Switching the flag off without setting
// the text again makes Match compare case-sensitively against "ABC". Calling SetSearchText again
// then stores "abc".
TEST(SearchParams, CompareTextIsPreparedWhenTheSearchTextIsSet) {
    SearchParams params;
    params.SetSearchText(CStringW(u"abc"));
    EXPECT_EQ(U8(params.searchText), "abc");
    EXPECT_EQ(U8(params.compareText), "ABC");

    // Switching ignore case off later keeps the prepared text: only the upper-case form is found.
    params.ignoreCase = false;
    EXPECT_TRUE(params.Match(CStringW(u"xABCx")));
    EXPECT_FALSE(params.Match(CStringW(u"xabcx")));

    params.SetSearchText(CStringW(u"abc"));
    EXPECT_EQ(U8(params.compareText), "abc");
}

// ForView with replace mode true leaves ignoreCase off, so compareText stays "rent" in lower case;
// the copies must show exactly that.
TEST(SearchParams, CopiesAreComplete) {
    SearchParams params = SearchParams::ForView(DataUnitRef(7, 103), true);
    params.SetSearchText(CStringW(u"rent"));
    params.replaceText = CStringW(u"lease");
    params.areaFirst = Posizione(1, 2);
    params.areaLast = Posizione(30, 4);
    params.current = Posizione(5, 3);
    params.found = Posizione(7, 1);
    params.selectedArea = true;
    params.searchHistory.Add(CStringW(u"rent"));
    params.replaceHistory.Add(CStringW(u"lease"));

    SearchParams copy;
    copy.Assign(params);
    const SearchParams constructed(params);
    // The cast gives the initializer list a single pointer type, so both copies go through the
    // same checks.
    for (const SearchParams* p : {static_cast<const SearchParams*>(&copy), &constructed}) {
        EXPECT_EQ(U8(p->searchText), "rent");
        EXPECT_EQ(U8(p->compareText), "rent");
        EXPECT_EQ(U8(p->replaceText), "lease");
        EXPECT_EQ(p->areaFirst, Posizione(1, 2));
        EXPECT_EQ(p->areaLast, Posizione(30, 4));
        EXPECT_EQ(p->current, Posizione(5, 3));
        EXPECT_EQ(p->found, Posizione(7, 1));
        EXPECT_TRUE(p->selectedArea && p->replaceMode);
        EXPECT_FALSE(p->ignoreCase);
        EXPECT_EQ(p->unit, DataUnitRef(7, 103));
        CStringW entry;
        ASSERT_TRUE(p->searchHistory.GetAt(0, entry));
        EXPECT_EQ(U8(entry), "rent");
        ASSERT_TRUE(p->replaceHistory.GetAt(0, entry));
        EXPECT_EQ(U8(entry), "lease");
    }
    // The histories are the copy's own.
    copy.searchHistory.Add(CStringW(u"more"));
    EXPECT_EQ(params.searchHistory.GetCount(), 1);
}

// Row and result row start at -1, while the other numbers start at zero, the text empty, the view
// null and after false.
TEST(CellCommandRequest, InitialValues) {
    const CellCommandRequest request;
    EXPECT_EQ(request.commandId, 0);
    EXPECT_EQ(request.tableId, 0);
    EXPECT_EQ(request.row, -1);
    EXPECT_EQ(request.column, 0);
    EXPECT_FALSE(request.cellText.HasText());
    EXPECT_EQ(request.view, nullptr);
    EXPECT_EQ(request.resultRow, -1);
    EXPECT_EQ(request.refreshRequest, 0);
    EXPECT_EQ(request.extra, 0);
    EXPECT_EQ(request.targetColumn, 0);
    EXPECT_FALSE(request.after);
}

} // namespace
