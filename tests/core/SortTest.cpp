// Multi-key sort of bag lists and of sort records.

#include "core/ElementHandle.h"
#include "core/ListaContCampo.h"
#include "core/SeqIterator.h"
#include "core/SortRow.h"
#include "core/SortValue.h"
#include "core/StruCampiChiaviSort.h"
#include "core/TipoRigaSortContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// MakeRows writes each row's name under this key, and tests read it back with Column to see where
// each input row ended up; the sort keys in these tests use keys 1 to 5, so 20 never collides with
// them.
constexpr int kIdKey = 20; // each test row carries its name under this key

// The length comes from GetLength, so zero units inside the text are kept; a null buffer is
// replaced by an empty literal so the u16string constructor is never handed a null pointer.
std::u16string Str(const CStringW& text) {
    return std::u16string(text.GetData() ? text.GetData() : u"", text.GetLength());
}

// Rows given as their key texts in order (key 1, 2, ...); row i is named "r<i>".
ListaContCampo MakeRows(const std::vector<std::vector<std::u16string>>& rows) {
    // Row i's k-th text goes under key k+1, so key[0] = 1 in a request sorts by the first text of
    // each row.
    ListaContCampo list;
    for (size_t i = 0; i < rows.size(); ++i) {
        ContCampo bag;
        for (size_t k = 0; k < rows[i].size(); ++k)
            bag.SetText(int(k) + 1, CStringW(rows[i][k].c_str()));
        // The name is "r" plus the single unit u'0' + i, which reads as r0 to r9 for the row
        // counts used here, for example row 3 gets "r3".
        bag.SetText(kIdKey, CStringW((u"r" + std::u16string(1, char16_t(u'0' + i))).c_str()));
        list.Add(bag);
    }
    return list;
}

// GetAt is called with rising indexes until it returns false, so the result has one entry per bag
// in the list's current order; one bag and one text are reused for every read.
std::vector<std::u16string> Column(const ListaContCampo& list, int key) {
    std::vector<std::u16string> out;
    ContCampo bag;
    CStringW text;
    for (int i = 0; list.GetAt(i, bag); ++i) {
        bag.GetText(key, text);
        out.push_back(Str(text));
    }
    return out;
}

// Collects each node's storage address in list order; comparing the addresses from before and
// after a sort shows whether the nodes were relinked or their contents rewritten.
std::vector<const void*> Elements(const ListaContCampo& list) {
    std::vector<const void*> out;
    for (const ListNode* node = list.GetFirstNode(); node; node = node->GetNext())
        out.push_back(node->GetStorage());
    return out;
}

using Texts = std::vector<std::u16string>;

// One single-key scenario: ascending, number and decimal go into slot 0 of the request, and
// expected lists the row names in the order the sort must leave them.
struct KeyCase {
    const char* name;
    Texts keyTexts; // key 1 of rows r0, r1, ...
    bool ascending;
    bool number;
    int decimal;
    Texts expected; // row names after the sort
};

// Example for the descending case: keys b, a, b give r0, r2, r1, so equal rows stay in input order
// even when the direction is reversed. With number set, item9 sorts before item10; with it clear,
// the digit '1' sorts before '9'. Comparison by unit puts B before a before b, while the number
// compare treats b and B as a tie and keeps r0 before r1. In the malformed ascending case the
// numbers -3, empty (read as zero) and 10 come first, then abc, 1,5 and x 1 in input order.
TEST(ListaContCampoSortTest, OneKeyOrders) {
    const KeyCase cases[] = {
        {"text ascending keeps equal rows in order",
         {u"b", u"a", u"b"},
         true,
         false,
         0,
         {u"r1", u"r0", u"r2"}},
        {"text descending keeps equal rows in order",
         {u"b", u"a", u"b"},
         false,
         false,
         0,
         {u"r0", u"r2", u"r1"}},
        {"digit runs by value", {u"item10", u"item9"}, true, true, 0, {u"r1", u"r0"}},
        {"digit runs by value, descending", {u"item9", u"item10"}, false, true, 0, {u"r1", u"r0"}},
        {"digit runs as units", {u"item9", u"item10"}, true, false, 0, {u"r1", u"r0"}},
        {"digit runs as units, descending", {u"item10", u"item9"}, false, false, 0, {u"r1", u"r0"}},
        {"case-sensitive by unit", {u"b", u"B", u"a"}, true, false, 0, {u"r1", u"r2", u"r0"}},
        {"number compare folds A-Z", {u"b", u"B", u"a"}, true, true, 0, {u"r2", u"r0", u"r1"}},
        {"empty text first", {u"a", u"", u"0"}, true, false, 0, {u"r1", u"r2", u"r0"}},
        {"decimal ascending", {u"10", u"-2", u"1.5"}, true, false, 1, {u"r1", u"r2", u"r0"}},
        {"decimal descending", {u"10", u"-2", u"1.5"}, false, false, 1, {u"r0", u"r2", u"r1"}},
        {"decimal flag is any non-zero", {u"10", u"9"}, true, false, 7, {u"r1", u"r0"}},
        {"empty decimal is zero", {u"1", u"", u"-1"}, true, false, 1, {u"r2", u"r1", u"r0"}},
        {"equal amounts keep order",
         {u"1.00", u"0.5", u"1", u"1.0"},
         true,
         false,
         1,
         {u"r1", u"r0", u"r2", u"r3"}},
        {"equal amounts keep order, descending",
         {u"1.00", u"0.5", u"1", u"1.0"},
         false,
         false,
         1,
         {u"r0", u"r2", u"r3", u"r1"}},
        // A text that is no number follows every number, in both directions,
        // and such texts keep their input order among themselves.
        {"malformed decimals ascending",
         {u"abc", u"10", u"1,5", u"-3", u"", u"x 1"},
         true,
         false,
         1,
         {u"r3", u"r4", u"r1", u"r0", u"r2", u"r5"}},
        {"malformed decimals descending",
         {u"abc", u"10", u"1,5", u"-3", u"", u"x 1"},
         false,
         false,
         1,
         {u"r1", u"r4", u"r3", u"r0", u"r2", u"r5"}},
    };
    // SCOPED_TRACE tags any failure inside this iteration with the case name, so a mismatch points
    // at the scenario.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::u16string>> rows;
        for (const auto& t : c.keyTexts)
            rows.push_back({t});
        ListaContCampo list = MakeRows(rows);
        // Only slot 0 is filled; the other slots keep their defaults and name no key.
        StruCampiChiaviSort request;
        request.key[0] = 1;
        request.ascending[0] = c.ascending;
        request.number[0] = c.number;
        request.decimal[0] = c.decimal;
        EXPECT_TRUE(list.Sort(request));
        EXPECT_EQ(Column(list, kIdKey), c.expected);
    }
}

// ascending[1] is left at its default, and the expected order shows that default sorts upward:
// after b beats a on the first key, r2's "1" precedes r0's "2".
TEST(ListaContCampoSortTest, DescendingTiesGoToTheSecondKey) {
    ListaContCampo list = MakeRows({{u"b", u"2"}, {u"a", u"1"}, {u"b", u"1"}});
    StruCampiChiaviSort request;
    request.key[0] = 1;
    request.ascending[0] = false;
    request.key[1] = 2;
    ASSERT_TRUE(list.Sort(request));
    EXPECT_EQ(Column(list, kIdKey), (Texts{u"r2", u"r0", u"r1"}));
}

// Trace: key 1 puts r4 (b) last; key 2 descending puts r2 (y) first among the a rows; key 3 puts
// item2 before item10, so the number flag left at its default compares digit runs by value; key 4
// puts r5 (q) after the p rows; key 5 descending by amount orders 7, 7, 5, and r1 stays before its
// twin r6.
TEST(ListaContCampoSortTest, FiveKeysEachDecideInTurn) {
    ListaContCampo list = MakeRows({
        {u"a", u"x", u"item2", u"p", u"5"},  // r0
        {u"a", u"x", u"item2", u"p", u"7"},  // r1
        {u"a", u"y", u"item10", u"p", u"1"}, // r2
        {u"a", u"x", u"item10", u"p", u"3"}, // r3
        {u"b", u"z", u"item1", u"p", u"0"},  // r4
        {u"a", u"x", u"item2", u"q", u"9"},  // r5
        {u"a", u"x", u"item2", u"p", u"7"},  // r6, equal to r1 on every key
    });
    StruCampiChiaviSort request;
    for (int i = 0; i < 5; ++i)
        request.key[i] = i + 1;
    // Directions and the decimal flag are set per slot, so slot 1 and slot 4 reverse while the
    // others stay at their defaults.
    request.ascending[1] = false;
    request.ascending[4] = false;
    request.decimal[4] = 1;
    ASSERT_TRUE(list.Sort(request));
    EXPECT_EQ(Column(list, kIdKey), (Texts{u"r2", u"r1", u"r6", u"r0", u"r5", u"r3", u"r4"}));
}

// The nodes holding a and b were second and third before the sort, so the expected address list
// proves the nodes themselves were reordered.
TEST(ListaContCampoSortTest, MovesTheBagsWithoutCopyingThem) {
    ListaContCampo list = MakeRows({{u"c"}, {u"a"}, {u"b"}});
    const std::vector<const void*> before = Elements(list);
    StruCampiChiaviSort request;
    request.key[0] = 1;
    ASSERT_TRUE(list.Sort(request));
    EXPECT_EQ(Elements(list), (std::vector<const void*>{before[1], before[2], before[0]}));
    EXPECT_EQ(Column(list, 1), (Texts{u"a", u"b", u"c"}));
}

// An empty list and a one-row list both report success and keep their contents.
TEST(ListaContCampoSortTest, SmallListsAndKeysNamingNoFieldChangeNothing) {
    ListaContCampo empty;
    StruCampiChiaviSort request;
    request.key[0] = 1;
    EXPECT_TRUE(empty.Sort(request));
    EXPECT_EQ(empty.GetCount(), 0);

    ListaContCampo one = MakeRows({{u"z"}});
    EXPECT_TRUE(one.Sort(request));
    EXPECT_EQ(Column(one, kIdKey), (Texts{u"r0"}));

    // 0 is no key, and the sort dialog writes -1 for a key it leaves unset.
    ListaContCampo list = MakeRows({{u"c"}, {u"a"}, {u"b"}});
    // Keys -1, 0 and 40000 select no field in any bag, so every row ties and the sort returns true
    // with the input order intact.
    StruCampiChiaviSort none;
    none.key[0] = -1;
    none.key[1] = 0;
    none.key[2] = 40000;
    EXPECT_TRUE(list.Sort(none));
    EXPECT_EQ(Column(list, kIdKey), (Texts{u"r0", u"r1", u"r2"}));
}

// An ElementHandle taken through a SeqIterator pins row 1; while it is held, Sort returns false
// and changes nothing, and after Release the same request sorts normally.
TEST(ListaContCampoSortTest, PinnedRowLeavesTheOrderAlone) {
    ListaContCampo list = MakeRows({{u"c"}, {u"a"}, {u"b"}});
    SeqIterator it(list);
    ASSERT_TRUE(it.Seek(1));
    ElementHandle hold(it);
    StruCampiChiaviSort request;
    request.key[0] = 1;
    EXPECT_FALSE(list.Sort(request));
    EXPECT_EQ(Column(list, kIdKey), (Texts{u"r0", u"r1", u"r2"}));
    hold.Release();
    EXPECT_TRUE(list.Sort(request));
    EXPECT_EQ(Column(list, kIdKey), (Texts{u"r1", u"r2", u"r0"}));
}

// AddChoice fills key 4 with the given text; the expected order alpha, Beta, item9, item10 shows
// the sort ignores case and compares digit runs by value. The descending list is the exact reverse
// because no two entries tie.
TEST(ListaContCampoSortTest, SortByKey4UsesTheSortTextOfChoices) {
    for (bool ascending : {true, false}) {
        ListaContCampo list;
        for (const char16_t* t : {u"item10", u"Beta", u"item9", u"alpha"})
            list.AddChoice(CStringW(t));
        // The shown text (key 3) differs from the sort text, so the sort must use key 4.
        list.SetTextInAll(3, CStringW(u"same"));
        ASSERT_TRUE(list.SortByKey4(ascending));
        const Texts up = {u"alpha", u"Beta", u"item9", u"item10"};
        const Texts down(up.rbegin(), up.rend());
        EXPECT_EQ(Column(list, 4), ascending ? up : down);
    }
}

// 300 rows: every third row gets one of six texts that are no amount, cycled with i / 3 % 6, and
// the others get an amount between -50.25 and 50.25.
TEST(ListaContCampoSortTest, MalformedDecimalsNeverDisturbTheValidOnes) {
    // Enough rows that the sort's merging is exercised; every third key is no number.
    const char16_t* bad[] = {u"n/a", u"1 000", u"NaN", u"sNaN", u"12,5", u"--1"};
    std::vector<std::vector<std::u16string>> rows;
    for (int i = 0; i < 300; ++i) {
        // Ids are "id", then an upper-case unit for i / 26 and a lower-case unit for i % 26; i /
        // 26 never exceeds 11 here, so the ids are unique and sort in the same order as i.
        std::u16string id = u"id" + std::u16string(1, char16_t(u'A' + i / 26 % 26)) +
                            std::u16string(1, char16_t(u'a' + i % 26));
        if (i % 3 == 0) {
            rows.push_back({bad[i / 3 % 6], id});
        } else {
            // Example: for i = 1, 7919 % 101 is 41 and 41 - 50 is -9, so the text is "-9.25"; many
            // rows share a value, which gives the sort ties to keep.
            const int v = (i * 7919) % 101 - 50;
            std::u16string digits;
            for (char ch : std::to_string(v < 0 ? -v : v))
                digits += char16_t(ch);
            rows.push_back({(v < 0 ? u"-" : u"") + digits + u".25", id});
        }
    }
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        ListaContCampo list;
        for (const auto& r : rows) {
            ContCampo bag;
            bag.SetText(1, CStringW(r[0].c_str()));
            bag.SetText(2, CStringW(r[1].c_str()));
            list.Add(bag);
        }
        StruCampiChiaviSort request;
        request.key[0] = 1;
        request.decimal[0] = 1;
        request.ascending[0] = ascending;
        // The bags are rebuilt inside the loop, so each direction starts from the input order.
        ASSERT_TRUE(list.Sort(request));
        const Texts keys = Column(list, 1);
        const Texts ids = Column(list, 2);
        ASSERT_EQ(keys.size(), rows.size());
        // 200 numbers in order, then the 100 others in their input order.
        for (size_t i = 0; i < 200; ++i) {
            // AmountDecimal is the reference reading: each of the first 200 keys must be a number
            // and must not step against the sort direction.
            AmountDecimal value;
            value.SetText(CStringW(keys[i].c_str()));
            ASSERT_FALSE(value.IsNaN()) << i;
            if (i > 0) {
                AmountDecimal previous;
                previous.SetText(CStringW(keys[i - 1].c_str()));
                EXPECT_FALSE(ascending ? value < previous : previous < value) << i;
                // Because ids rise with input position, equal amounts in rising id order prove
                // ties kept their input order in both directions.
                if (value == previous) {
                    EXPECT_LT(ids[i - 1], ids[i]) << i;
                }
            }
        }
        // The non-numbers come from input rows 0, 3, 6 and so on, so output position 200 + j must
        // hold the id of input row 3j.
        for (size_t i = 200; i < rows.size(); ++i)
            EXPECT_EQ(ids[i], rows[(i - 200) * 3][1]) << i;
    }
}

// Every pair and triple of values, numbers and non-numbers, must be ordered
// consistently or the sort's result is undefined.
TEST(SortValueTest, DecimalOrderIsStrictWithNonNumbers) {
    // Indexes used below: 0 abc, 1 "1", 2 "-1", 3 empty, 4 "1,5", 5 Infinity, 6 -Inf, 7 NaN, 8
    // sNaN, 9 "1.0".
    const char16_t* texts[] = {u"abc",      u"1",    u"-1",  u"",     u"1,5",
                               u"Infinity", u"-Inf", u"NaN", u"sNaN", u"1.0"};
    for (bool ascending : {true, false}) {
        std::vector<SortValue> values;
        // Values built from text and direction alone; the checks below and the next decimal test
        // treat them as decimal values.
        for (const char16_t* t : texts)
            values.emplace_back(CStringW(t), ascending);
        const size_t n = values.size();
        for (size_t a = 0; a < n; ++a) {
            // Reflexivity, exact antisymmetry (the result, not just its sign, must negate) and
            // transitivity of both <= 0 and < 0 are checked over every triple, which is what a
            // sort needs from its comparison.
            EXPECT_EQ(values[a].CompareTo(values[a]), 0);
            for (size_t b = 0; b < n; ++b) {
                const int ab = values[a].CompareTo(values[b]);
                EXPECT_EQ(ab, -values[b].CompareTo(values[a])) << a << " " << b;
                for (size_t c = 0; c < n; ++c) {
                    const int bc = values[b].CompareTo(values[c]);
                    const int ac = values[a].CompareTo(values[c]);
                    if (ab <= 0 && bc <= 0) {
                        EXPECT_LE(ac, 0) << a << b << c;
                        if (ab < 0 || bc < 0) {
                            EXPECT_LT(ac, 0) << a << b << c;
                        }
                    }
                }
            }
        }
        // The non-numbers follow every number whatever the direction.
        EXPECT_GT(values[0].CompareTo(values[5]), 0);
        EXPECT_GT(values[7].CompareTo(values[6]), 0);
        // Any two non-numbers compare equal, so abc and sNaN tie, and "1" ties with "1.0" because
        // they are the same amount.
        EXPECT_EQ(values[0].CompareTo(values[8]), 0);
        EXPECT_EQ(values[1].CompareTo(values[9]), 0);
        // Between two numbers the direction flips the sign, and the result is exactly 1 or -1
        // here.
        EXPECT_EQ(values[5].CompareTo(values[6]), ascending ? 1 : -1);
    }
}

// The unit count is passed explicitly rather than relying on a terminator, so texts holding zero
// units are built whole.
CStringW Units(const std::u16string& units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

// The reference comparisons may return any magnitude, so results are reduced to -1, 0 or 1 before
// they are compared.
int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Text values against the text type's own comparisons, over texts built to
// trip a shortcut: case pairs, the units between Z and a, digits at every
// place, zero units inside the length, texts that are prefixes of others.
TEST(SortValueTest, TextOrderIsTheTextComparison) {
    // Includes both cases, the units between Z and a, digits, a space, a non-ASCII letter and a
    // zero unit.
    const std::u16string alphabet = {u'A', u'a', u'Z', u'z', u'_',      u'[', u'`',
                                     u'0', u'1', u'9', u' ', u'\u00e9', 0};
    // A fixed seed makes the 400 random texts, each 0 to 7 units long, the same on every run.
    std::mt19937 random(17);
    std::vector<std::u16string> texts = {u"",      std::u16string(1, 0),
                                         u"a",     u"A",
                                         u"ab",    u"abcd",
                                         u"abcde", u"abcd1",
                                         u"abc1",  u"abc01",
                                         u"item9", u"item10",
                                         u"Item10"};
    for (int i = 0; i < 400; ++i) {
        std::u16string t;
        const int n = int(random() % 8);
        for (int k = 0; k < n; ++k)
            t += alphabet[random() % alphabet.size()];
        texts.push_back(t);
    }
    for (bool number : {false, true}) {
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(testing::Message() << "number " << number << " ascending " << ascending);
            std::vector<SortValue> values;
            values.reserve(texts.size());
            for (const auto& t : texts)
                values.emplace_back(Units(t), ascending, number);
            // 413 texts give about 170,000 ordered pairs per flag combination, so reporting stops
            // after five failures.
            int failures = 0;
            for (size_t a = 0; a < texts.size() && failures < 5; ++a) {
                for (size_t b = 0; b < texts.size() && failures < 5; ++b) {
                    const CStringW ta = Units(texts[a]), tb = Units(texts[b]);
                    // The reference is CompareNatural when number is set and Compare with its flag
                    // set to true otherwise; descending negates it.
                    int expected = Sign(number ? ta.CompareNatural(tb) : ta.Compare(tb, true));
                    if (!ascending) expected = -expected;
                    // QuickCompare works only on the GetQuick summaries and may answer kUndecided;
                    // when it does decide, it must agree with the full comparison and the
                    // reference.
                    const int quick = SortValue::QuickCompare(values[a].GetQuick(), values[b].GetQuick());
                    if (Sign(values[a].CompareTo(values[b])) != expected ||
                        (quick != SortValue::kUndecided && quick != expected)) {
                        ++failures;
                        ADD_FAILURE() << "texts " << a << " and " << b << ": expected " << expected
                                      << ", quick " << quick << ", full " << values[a].CompareTo(values[b]);
                    }
                }
            }
        }
    }
}

// Decimal values against the amounts themselves, over texts the plain reading
// takes and texts it must leave to the decimal library.
TEST(SortValueTest, DecimalOrderIsTheAmountOrder) {
    const std::u16string texts[] = {u"",
                                    u"0",
                                    u"-0",
                                    u"+.5",
                                    u"0.5",
                                    u"5.",
                                    u"5",
                                    u"1E3",
                                    u"1000",
                                    u"1000.000",
                                    u"1000.0000001",
                                    u"999.9999999",
                                    u"999999999999.999999",
                                    u"1000000000000",
                                    u"-999999999999.999999",
                                    u"-1000000000000",
                                    u"007.250",
                                    u"7.25",
                                    u".",
                                    u"-",
                                    u"1.2.3",
                                    u"\u0661",
                                    u"1e-7",
                                    u"0.0000001",
                                    u"0.000001",
                                    std::u16string(u"12\0x", 4),
                                    u"12",
                                    std::u16string(46, u'1'),
                                    std::u16string(48, u'1'),
                                    u"Infinity",
                                    u"NaN",
                                    u"1,5",
                                    u" 1",
                                    u"0.00001",
                                    u"1.999999",
                                    u"1.99999",
                                    u"1.9999991",
                                    u"00000000000001.5"};
    // The expected result is taken from AmountDecimal itself, so whatever amount or NaN it reads
    // for a text is what SortValue must reproduce, for plain texts as well as those needing the
    // decimal library.
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        std::vector<SortValue> values;
        std::vector<AmountDecimal> amounts;
        for (const auto& t : texts) {
            values.emplace_back(Units(t), ascending);
            amounts.emplace_back();
            amounts.back().SetText(Units(t));
        }
        for (size_t a = 0; a < values.size(); ++a) {
            for (size_t b = 0; b < values.size(); ++b) {
                int expected;
                const bool nanA = amounts[a].IsNaN(), nanB = amounts[b].IsNaN();
                // When only one side is NaN it sorts last in both directions, so the expectation
                // ignores ascending; two NaN texts tie.
                if (nanA || nanB)
                    expected = nanA == nanB ? 0 : (nanA ? 1 : -1); // after the numbers, either way
                else
                    expected = (ascending ? 1 : -1) *
                               (amounts[b] < amounts[a] ? 1 : (amounts[a] < amounts[b] ? -1 : 0));
                EXPECT_EQ(Sign(values[a].CompareTo(values[b])), expected) << a << " " << b;
                const int quick = SortValue::QuickCompare(values[a].GetQuick(), values[b].GetQuick());
                if (quick != SortValue::kUndecided) {
                    EXPECT_EQ(quick, expected) << a << " " << b;
                }
            }
        }
    }
}

TEST(SortRowTest, ValuesAndMissingValues) {
    StruCampiChiaviSort request;
    request.decimal[1] = 1;
    // The second constructor argument is the record's input position, which decides the order when
    // the values do not.
    SortRow a(nullptr, 0), b(nullptr, 1);
    // Out-of-range positions are ignored.
    a.SetValue(request, 5, CStringW(u"x"));
    a.SetValue(request, -1, CStringW(u"x"));
    EXPECT_FALSE(a.GetValue(5));
    EXPECT_FALSE(a.ComesAfter(b)); // no values: input positions decide
    EXPECT_TRUE(b.ComesAfter(a));

    a.SetValue(request, 0, CStringW(u"same"));
    // Once a has a value at position 0 and b has none, b comes after a even though b's input
    // position is higher only by chance.
    EXPECT_TRUE(b.ComesAfter(a)) << "a row without the value follows";
    EXPECT_FALSE(a.ComesAfter(b));
    b.SetValue(request, 0, CStringW(u"same"));
    // request.decimal[1] makes position 1 a decimal value, so 9 sorts before 10 as an amount.
    a.SetValue(request, 1, CStringW(u"9"));
    b.SetValue(request, 1, CStringW(u"10"));
    ASSERT_TRUE(a.GetValue(1));
    EXPECT_EQ(a.GetValue(1)->GetKind(), SortValue::kDecimal);
    EXPECT_FALSE(a.ComesAfter(b));
    EXPECT_TRUE(b.ComesAfter(a));
    // Setting again replaces the value.
    a.SetValue(request, 1, CStringW(u"11"));
    EXPECT_TRUE(a.ComesAfter(b));
    EXPECT_FALSE(b.ComesAfter(a));
}

struct RangeCase {
    int first, last;
    const char* expected;
};

// Rows are the units of "edcba" and each record's value is its own letter. Cases show a negative
// first is read as 0 (-5..2 sorts e, d, c), a last of -1 or past the end runs to the last record,
// and a one-record, reversed or out-of-range span leaves the order unchanged, always returning
// true.
TEST(TipoRigaSortContainerTest, SortsTheGivenRangeOnly) {
    const RangeCase cases[] = {
        {1, 3, "ebcda"}, {-5, 2, "cdeba"}, {2, -1, "edabc"}, {2, 99, "edabc"}, {-1, -1, "abcde"},
        {0, 4, "abcde"}, {3, 3, "edcba"},  {4, 2, "edcba"},  {5, 9, "edcba"},  {4, -1, "edcba"},
    };
    const char16_t letters[] = u"edcba";
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        TipoRigaSortContainer records;
        StruCampiChiaviSort request;
        for (int i = 0; i < 5; ++i)
            records.AddRow(const_cast<char16_t*>(&letters[i]), i)
                ->SetValue(request, 0, CStringW(std::u16string(1, letters[i]).c_str()));
        EXPECT_TRUE(records.Sort(c.first, c.last));
        std::string order;
        for (void* row : records.GetRowsInOrder())
            order += char(*static_cast<char16_t*>(row));
        EXPECT_EQ(order, c.expected);
    }
    TipoRigaSortContainer empty;
    // An empty container sorts successfully and yields no rows.
    EXPECT_TRUE(empty.Sort(0, -1));
    EXPECT_TRUE(empty.GetRowsInOrder().empty());
}

TEST(TipoRigaSortContainerTest, RecordsWithoutValuesFollowAndPinsStopTheSort) {
    // Rows are the letters; a record without a first value follows those with one.
    const char16_t letters[] = u"cxbya";
    StruCampiChiaviSort request;
    TipoRigaSortContainer records;
    for (int i = 0; i < 5; ++i) {
        SortRow* record = records.AddRow(const_cast<char16_t*>(&letters[i]), i);
        if (letters[i] < u'x') record->SetValue(request, 0, CStringW(std::u16string(1, letters[i]).c_str()));
    }
    auto order = [&records] {
        std::string out;
        for (void* row : records.GetRowsInOrder())
            out += char(*static_cast<char16_t*>(row));
        return out;
    };
    // GetSortedRows returns the sorted order as a list without reordering the container, as the
    // next check shows.
    std::string sorted;
    for (void* row : records.GetSortedRows(0, -1))
        sorted += char(*static_cast<char16_t*>(row));
    EXPECT_EQ(sorted, "abcxy");
    EXPECT_EQ(order(), "cxbya") << "GetSortedRows leaves the records in place";

    // The handle pins the record at index 3 (y); a sort spanning it returns false, while the span
    // 0..2 (c, x, b) excludes it and becomes b, c, x.
    SeqIterator it(records);
    ASSERT_TRUE(it.Seek(3));
    ElementHandle hold(it);
    EXPECT_FALSE(records.Sort(0, -1));
    EXPECT_EQ(order(), "cxbya");
    EXPECT_TRUE(records.Sort(0, 2)) << "the pinned record is outside the range";
    EXPECT_EQ(order(), "bcxya");
    hold.Release();
    EXPECT_TRUE(records.Sort(0, -1));
    EXPECT_EQ(order(), "abcxy");
}

// Records that come nearly in order: in order by the first key but not by
// the second, in order but for the last one, or wholly in order (ties then
// keep the input order).
TEST(TipoRigaSortContainerTest, RecordsNearlyInOrderAreSortedByEveryKey) {
    // Each case lists two-letter records, first key then second, for example "a2a1b1" is three
    // records that must become a1, a2, b1.
    struct Case {
        const char* keys; // pairs of first and second key, one pair per record
        const char* expected;
    } const cases[] = {
        {"a2a1b1", "a1a2b1"},
        {"a1b1c1a0", "a0a1b1c1"},
        {"a1a1b1b1", "a1a1b1b1"},
        {"a1b2b2c3", "a1b2b2c3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string keys = c.keys;
        std::vector<int> rows(keys.size() / 2);
        StruCampiChiaviSort request;
        TipoRigaSortContainer records;
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i] = int(i);
            SortRow* record = records.AddRow(&rows[i], int(i));
            for (int k = 0; k < 2; ++k)
                record->SetValue(request, k, CStringW(std::u16string(1, char16_t(keys[2 * i + size_t(k)])).c_str()));
        }
        std::vector<int> order;
        for (void* row : records.GetSortedRows(0, -1))
            order.push_back(*static_cast<int*>(row));
        std::string sorted;
        for (const int row : order)
            sorted += keys.substr(size_t(row) * 2, 2);
        EXPECT_EQ(sorted, c.expected);
        // When the sorted keys equal the input, for example a1 a1 b1 b1, the row indexes must
        // still rise, which proves ties were not swapped.
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) || sorted != keys) << "ties keep their input order";
    }
}

// Ties on the first key go to the further keys, which may be missing on some
// records, mixed texts and amounts: the sorted order is the records' own
// ComesAfter order, pair by pair.
TEST(TipoRigaSortContainerTest, FurtherKeysAndMissingValuesFollowComesAfter) {
    // A fixed seed keeps the 300 random records the same on every run.
    std::mt19937 random(29);
    const char16_t* const texts[] = {u"", u"CHF", u"chf", u"EUR", u"EU", u"EURO1", u"item10", u"item9"};
    const char16_t* const amounts[] = {u"", u"1", u"1.0", u"20240101", u"x", u"-3"};
    // Slot 2 is read as amounts, slot 1 sorts downward and slot 3 compares digit runs as units, so
    // one run mixes texts, amounts and both directions.
    StruCampiChiaviSort request;
    request.decimal[2] = 1;
    request.ascending[1] = false;
    request.number[3] = false;
    std::vector<int> rows(300);
    TipoRigaSortContainer records;
    std::vector<const SortRow*> byRow;
    for (int i = 0; i < int(rows.size()); ++i) {
        rows[size_t(i)] = i;
        SortRow* record = records.AddRow(&rows[size_t(i)], i);
        byRow.push_back(record);
        for (int position = 0; position < 4; ++position) {
            // Positions 1 to 3 are skipped about one time in five, so records lack further values;
            // position 0 is always set.
            if (position > 0 && random() % 5 == 0) continue; // missing
            const char16_t* text = position == 2 ? amounts[random() % std::size(amounts)]
                                                 : texts[random() % (position == 0 ? 2 : std::size(texts))];
            record->SetValue(request, position, CStringW(text));
        }
    }
    EXPECT_TRUE(records.Sort(0, -1));
    const std::vector<void*> order = records.GetRowsInOrder();
    ASSERT_EQ(order.size(), rows.size());
    // ComesAfter falls back to input positions, so it decides every distinct pair; each neighbour
    // holding in turn means the sorted order is the records' own order.
    for (size_t i = 1; i < order.size(); ++i) {
        const SortRow* before = byRow[size_t(*static_cast<int*>(order[i - 1]))];
        const SortRow* after = byRow[size_t(*static_cast<int*>(order[i]))];
        EXPECT_TRUE(after->ComesAfter(*before)) << i;
    }
}

} // namespace
