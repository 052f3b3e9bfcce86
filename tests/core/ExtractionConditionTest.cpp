// Row conditions of the extraction commands.

#include "core/ExtractionCondition.h"

#include "platform/TextSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text with no data gives an empty string rather than building from a null pointer.
std::u16string Str(const CStringW& text) {
    return std::u16string(text.GetData() ? text.GetData() : u"", text.GetLength());
}

// The condition numbers follow the order of the names test: 1 equal, 2 different, 3 greater, 4
// less, 5 greater or equal, 6 less or equal, 7 contains, 8 does not contain, 9 blank, 10 not
// blank. The row is compared against the comparison text, so greater means the row sorts after it.
struct MatchCase {
    int condition;
    bool ignoreCase;
    bool wholeWord;
    const char16_t* comparison;
    const char16_t* row;
    bool expected; // without invert; invert must give the opposite
};

TEST(ExtractionConditionTest, EveryOperatorWithItsFlags) {
    const MatchCase cases[] = {
        {1, false, false, u"abc", u"abc", true},
        {1, false, false, u"abc", u"ABC", false},
        {1, true, false, u"abc", u"ABC", true},
        {1, false, false, u"", u"", true},
        {2, false, false, u"abc", u"abd", true},
        {2, false, false, u"abc", u"abc", false},
        {2, true, false, u"abc", u"aBc", false},
        // Ordering is by text, not by number.
        {3, false, false, u"9", u"10", false},
        {3, false, false, u"a", u"b", true},
        {3, false, false, u"a", u"a", false},
        {4, false, false, u"9", u"10", true},
        {4, false, false, u"a", u"", true},
        {4, false, false, u"a", u"a", false},
        {5, false, false, u"a", u"a", true},
        {5, false, false, u"a", u"A", false},
        {5, true, false, u"a", u"A", true},
        {6, false, false, u"b", u"a", true},
        {6, false, false, u"b", u"b", true},
        {6, false, false, u"b", u"c", false},
        {7, true, false, u"ALP", u"Alpha", true},
        {7, true, true, u"ALP", u"Alpha", false},
        {7, false, false, u"ALP", u"Alpha", false},
        {7, false, true, u"beta", u"Alpha beta", true},
        {7, false, true, u"beta", u"betamax beta", true}, // a later whole word counts
        {7, true, false, u"äp", u"ÄPFEL", true},
        {7, false, false, u"", u"Alpha", false}, // an empty text is never found
        {7, false, false, u"a", u"", false},
        {8, false, false, u"lph", u"Alpha", false},
        {8, false, false, u"xyz", u"Alpha", true},
        {8, false, true, u"Alp", u"Alpha", true},
        {8, true, true, u"alpha", u"ALPHA", false},
        {9, false, false, u"x", u"", true},
        {9, false, false, u"", u"x", false},
        {10, false, false, u"", u"x", true},
        {10, false, false, u"x", u"", false},
        {0, false, false, u"", u"", false},
        {11, false, false, u"", u"", false},
        {-1, false, false, u"a", u"a", false},
    };
    for (const MatchCase& c : cases) {
        // Each case runs both ways with the expectation flipped. As a result the unknown
        // conditions 0, 11 and -1, which never match plainly, match every row when inverted.
        for (bool invert : {false, true}) {
            SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " invert " << invert);
            ExtractionCondition condition;
            condition.SetCondition(c.condition);
            condition.SetIgnoreCase(c.ignoreCase);
            condition.SetWholeWord(c.wholeWord);
            condition.SetComparisonText(CStringW(c.comparison));
            condition.SetInvert(invert);
            EXPECT_EQ(condition.Matches(CStringW(c.row)), c.expected != invert);
        }
    }
}

// A single space and "0" must be judged the same way by inverted blank and by not blank, so
// neither treats them specially.
TEST(ExtractionConditionTest, BlankInvertedIsNotBlank) {
    ExtractionCondition blank, notBlank;
    blank.SetCondition(ExtractionCondition::kBlank);
    blank.SetInvert(true);
    notBlank.SetCondition(ExtractionCondition::kNotBlank);
    for (const char16_t* t : {u"", u"x", u" ", u"0"})
        EXPECT_EQ(blank.Matches(CStringW(t)), notBlank.Matches(CStringW(t)));
}

// A fresh condition has every number at 0, every flag off and both texts empty.
TEST(ExtractionConditionTest, ComparisonTextStaysUpperCasedWhileIgnoringCase) {
    ExtractionCondition condition;
    EXPECT_EQ(condition.GetCondition(), 0);
    EXPECT_EQ(condition.GetColumn(), 0);
    EXPECT_FALSE(condition.IsInverted() || condition.IsIgnoreCase() || condition.IsWholeWord() ||
                 condition.GetSpareFlag() || condition.IsAllRows());
    EXPECT_FALSE(condition.GetName().HasText() || condition.GetComparisonText().HasText());

    condition.SetComparisonText(CStringW(u"Alpha"));
    EXPECT_EQ(Str(condition.GetComparisonText()), u"Alpha");
    // Turning on ignore-case upper-cases the stored comparison text, and texts set while it is on
    // are stored upper-cased too. Turning it off does not restore the original case.
    condition.SetIgnoreCase(true);
    EXPECT_EQ(Str(condition.GetComparisonText()), u"ALPHA");
    condition.SetComparisonText(CStringW(u"beta"));
    EXPECT_EQ(Str(condition.GetComparisonText()), u"BETA");
    condition.SetIgnoreCase(false);
    EXPECT_EQ(Str(condition.GetComparisonText()), u"BETA");

    // Matching never changes the row's text.
    condition.SetIgnoreCase(true);
    condition.SetCondition(ExtractionCondition::kEqual);
    CStringW row(u"beta");
    // The stored "BETA" matches the row "beta" under ignore-case, yet the row passed in keeps its
    // own case.
    EXPECT_TRUE(condition.Matches(row));
    EXPECT_EQ(Str(row), u"beta");
}

// The copy constructor and Assign must both carry all nine settable fields. The comparison text
// comes back as "RENT" because ignore-case was on when it was set.
TEST(ExtractionConditionTest, CopiesCarryEveryField) {
    ExtractionCondition source;
    source.SetName(CStringW(u"Open items"));
    source.SetColumn(7);
    source.SetCondition(ExtractionCondition::kContains);
    source.SetInvert(true);
    source.SetWholeWord(true);
    source.SetIgnoreCase(true);
    source.SetComparisonText(CStringW(u"rent"));
    source.SetSpareFlag(true);
    source.SetAllRows(true);
    ExtractionCondition copy(source);
    ExtractionCondition assigned;
    assigned.Assign(source);
    for (const ExtractionCondition* c : {&copy, &assigned}) {
        EXPECT_EQ(Str(c->GetName()), u"Open items");
        EXPECT_EQ(c->GetColumn(), 7);
        EXPECT_EQ(c->GetCondition(), ExtractionCondition::kContains);
        EXPECT_TRUE(c->IsInverted() && c->IsWholeWord() && c->IsIgnoreCase() && c->GetSpareFlag() &&
                    c->IsAllRows());
        EXPECT_EQ(Str(c->GetComparisonText()), u"RENT");
    }
    // Renaming the source after copying must not reach the copy, so the copy keeps its own name
    // text.
    source.SetName(CStringW(u"changed"));
    EXPECT_EQ(Str(copy.GetName()), u"Open items");
}

// Conditions 1 to 8 take texts 3565 to 3572 and conditions 9 and 10 take 3575 and 3576. The
// "wrong" entries sit at the skipped and neighbouring ids, so reading any of them would show up in
// a result. Out-of-range conditions give an empty name.
TEST(ExtractionConditionTest, ConditionNamesComeFromTheLanguageTexts) {
    MapTextSource texts({{3565, u"= Equal"},
                         {3566, u"<> Different"},
                         {3567, u"> Greater"},
                         {3568, u"< Less"},
                         {3569, u">= Greater or equal"},
                         {3570, u"<= Less or equal"},
                         {3571, u"Contains text"},
                         {3572, u"Does not contain the text"},
                         {3573, u"wrong 3573"},
                         {3574, u"wrong 3574"},
                         {3575, u"Blank"},
                         {3576, u"Not blank"},
                         {3564, u"wrong 3564"},
                         {3577, u"wrong 3577"}});
    // The map is a local object, so the earlier source is saved and reinstalled at the end, before
    // the map is destroyed; EXPECT failures do not leave the test early, so the reinstall always
    // runs.
    const TextSource& previous = CurrentTextSource();
    InstallTextSource(&texts);
    const std::u16string expected[] = {u"",
                                       u"= Equal",
                                       u"<> Different",
                                       u"> Greater",
                                       u"< Less",
                                       u">= Greater or equal",
                                       u"<= Less or equal",
                                       u"Contains text",
                                       u"Does not contain the text",
                                       u"Blank",
                                       u"Not blank",
                                       u""};
    for (int condition = 0; condition <= 11; ++condition)
        EXPECT_EQ(Str(GetConditionName(condition)), expected[condition]) << condition;
    EXPECT_EQ(Str(GetConditionName(-1)), u"");
    // A text id passed as a condition number is not a condition, so it gets no name.
    EXPECT_EQ(Str(GetConditionName(3565)), u"");
    InstallTextSource(&previous);
}

} // namespace
