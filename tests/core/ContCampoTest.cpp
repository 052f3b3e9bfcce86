/*
 * Tests ContCampo, a keyed bag held as one UTF-16 text of items. Each item is a key unit, a value
 * length split into a low and a high unit, and then the value's units. The helpers read a bag back
 * by key through GetText, as the key order NextItem walks, and as little-endian bytes, while
 * RawBag builds a bag from raw units the way a record read from a file would, without going
 * through the keyed writers. The tests cover the layout, the valid key range of 1 to 32700,
 * replacement and removal, damaged and duplicated items, and the old eight-bit form. They also
 * cover numeric reads, copies that share a buffer, and splitting and joining text.
 */
#include "core/ContCampo.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string_view>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

// The output starts as "stale", so an absent or unreadable key must clear it. The tests expect
// GetText to return true even then, invalid keys included.
std::string Value(const ContCampo& bag, int key) {
    CStringW out(u"stale");
    EXPECT_TRUE(bag.GetText(key, out));
    return U8(out);
}

// The keys in the order a reader walks them (duplicates included).
std::vector<int> Keys(const ContCampo& bag) {
    std::vector<int> keys;
    // NextItem starts from kNoItem and returns each item's first position, which holds its key
    // unit.
    for (unsigned pos = bag.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem; pos = bag.NextItem(pos))
        keys.push_back(bag.GetData()[pos]);
    return keys;
}

// The stored units as the document file holds them: little-endian bytes.
std::vector<uint8_t> Bytes(const ContCampo& bag) {
    std::vector<uint8_t> bytes;
    for (unsigned i = 0; i < bag.GetLength(); ++i) {
        // Low byte first, so key 1 shows as 01 00.
        bytes.push_back(uint8_t(bag.GetData()[i] & 0xFF));
        bytes.push_back(uint8_t(bag.GetData()[i] >> 8));
    }
    return bytes;
}

// A bag holding exactly these units, as a record read from disk would.
ContCampo RawBag(const std::vector<char16_t>& units) {
    ContCampo bag;
    // The cast reaches the base class's SetText, which stores the units as given instead of as one
    // keyed value.
    static_cast<CStringWBase&>(bag).SetText(units.data(), unsigned(units.size()));
    return bag;
}

ContCampo BagOf(const std::vector<std::pair<int, std::u16string>>& items) {
    ContCampo bag;
    for (const auto& [key, text] : items)
        EXPECT_EQ(bag.SetText(key, CStringW(text.c_str())), 0);
    return bag;
}

TEST(ContCampo, StoresKeyLengthAndUnitsLittleEndian) {
    ContCampo bag;
    EXPECT_EQ(bag.SetText(1, CStringW(u"A")), 0);
    // Key 1, then the length 1 as a low unit of 1 and a high unit of 0, then 'A' (0x41): four
    // units, or eight bytes.
    EXPECT_EQ(Bytes(bag), (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x41, 0x00}));
    // A zero unit follows the text one position past GetLength.
    EXPECT_EQ(bag.GetData()[bag.GetLength()], 0);

    bag.SetText(32700, CStringW(u"zz"));
    EXPECT_EQ(Keys(bag), (std::vector<int>{1, 32700}));
    EXPECT_EQ(Value(bag, 32700), "zz");
    // Each item takes three header units plus its value: 3 + 1 for key 1 and 3 + 2 for key 32700
    // gives 4 + 5.
    EXPECT_EQ(bag.GetLength(), 4u + 5u);
}

TEST(ContCampo, KeySetAgainMovesToTheEndAndEmptyRemoves) {
    ContCampo bag = BagOf({{5, u"five"}, {2, u"two"}, {5, u"FIVE"}});
    EXPECT_EQ(Keys(bag), (std::vector<int>{2, 5}));
    EXPECT_EQ(Value(bag, 5), "FIVE");
    // "two" takes 3 + 3 units and "FIVE" takes 3 + 4, which shows that the first item of key 5 is
    // gone and not kept beside the new one.
    EXPECT_EQ(bag.GetLength(), 3u + 3u + 3u + 4u);

    // An empty value removes the key instead of storing a zero-length item.
    EXPECT_EQ(bag.SetText(2, CStringW()), 0);
    EXPECT_EQ(Keys(bag), (std::vector<int>{5}));
    EXPECT_EQ(Value(bag, 2), "");
    EXPECT_EQ(bag.GetLength(), 3u + 4u);
    EXPECT_EQ(bag.GetData()[bag.GetLength()], 0);
}

TEST(ContCampo, InvalidKeysAreRefusedByEveryOperation) {
    // 65536 + 1 would become key 1 if cut to 16 bits. The unchanged bytes show that it is refused
    // instead of overwriting key 1.
    for (int key : {0, 32701, -1, 65536 + 1}) {
        ContCampo bag = BagOf({{1, u"one"}});
        const std::vector<uint8_t> before = Bytes(bag);
        EXPECT_EQ(bag.SetText(key, CStringW(u"x")), 0) << key;
        EXPECT_EQ(bag.SetInt(key, 7), 0) << key;
        EXPECT_FALSE(bag.SetTextIfChanged(key, CStringW(u"y"))) << key;
        EXPECT_FALSE(bag.CopyKeyFrom(key, BagOf({{1, u"other"}}))) << key;
        // Renames to or from an invalid key, ranges with one invalid end, and removals or sign
        // toggles of an invalid key must all leave the bytes unchanged.
        bag.RenameKey(1, key);
        bag.RenameKey(key, 1);
        bag.RemoveKeyRange(key, 1);
        bag.RemoveKeyRange(1, key);
        bag.RemoveKey(key);
        bag.ToggleSign(key);
        EXPECT_EQ(Bytes(bag), before) << key;
        EXPECT_EQ(Value(bag, key), "") << key;
        EXPECT_EQ(bag.GetInt(key), 0) << key;
        EXPECT_FALSE(bag.HasAnyKey(key, key, key)) << key;
        // NextKey takes 0 as "from the start".
        EXPECT_EQ(bag.NextKey(key), key == 0 ? 1 : 0) << key;
    }
    ContCampo bag = BagOf({{32700, u"top"}});
    EXPECT_EQ(Value(bag, 32700), "top");
    // In the three-key form, the invalid keys 0 and 32701 are ignored and do not stop 32700 from
    // being found.
    EXPECT_TRUE(bag.HasAnyKey(0, 32701, 32700));
}

// 70000 is 0x11170, so the low unit holds 0x1170 and the high unit holds 1, and the bag has 3 +
// 70000 units.
TEST(ContCampo, LongValueUsesBothLengthHalves) {
    std::u16string big(70000, u'x');
    big.back() = u'y';
    ContCampo bag;
    ASSERT_EQ(bag.SetText(3, CStringW(big.c_str())), 0);
    ASSERT_EQ(bag.GetLength(), 70003u);
    EXPECT_EQ(bag.GetData()[1], 0x1170);
    EXPECT_EQ(bag.GetData()[2], 0x0001);
    CStringW out;
    bag.GetText(3, out);
    EXPECT_EQ(out.GetLength(), 70000u);
    EXPECT_EQ(out.GetAt(69999), u'y');
    EXPECT_TRUE(bag.IsWellFormed());
}

// The stored length stays 5, but every unit from the zero unit on is written as zero, and reads
// stop at the first zero.
TEST(ContCampo, ZeroUnitInValueKeepsLengthButReadsUpToIt) {
    const char16_t units[] = {u'a', u'b', 0, u'c', u'd'};
    CStringW value;
    value.SetText(units, 5);
    ContCampo bag;
    bag.SetText(1, value);
    EXPECT_EQ(bag.GetLength(), 8u);
    EXPECT_EQ(bag.GetData()[1], 5);
    EXPECT_EQ(std::u16string(bag.GetData() + 3, 5), std::u16string(u"ab\0\0\0", 5));
    EXPECT_EQ(Value(bag, 1), "ab");
    EXPECT_TRUE(bag.TextEquals(1, CStringW(u"ab")));
}

// Byte 0x01 starts an item and the next byte is its key. In these cases 0x03 gives key 2 and 0x80
// gives key 127, while 0x81 gives 512 and 0x82 gives 513. The rest of the item is its value,
// decoded from the code page.
TEST(ContCampo, ReadsTheOldEightBitForm) {
    const struct {
        std::string bytes;
        std::vector<std::pair<int, std::string>> items;
    } cases[] = {
        {"\x01\x03x\x01\x82y", {{2, "x"}, {513, "y"}}},
        {"lost\x01\x02kept", {{1, "kept"}}}, // before the first item: dropped
        {"\x01\x02"
         "a\x01\x02"
         "b",
         {{1, "b"}}}, // a key read again replaces
        {"\x01\x01zero\x01\x05"
         "e\x01",
         {{4, "e"}}}, // key byte 1 gives key 0; final byte 1 ends
        {"\x01\x02\xE9\x01\xFF"
         "z",
         {{1, "\xC3\xA9"}, {638, "z"}}},
        {"\x01\x81\x80\x96\x01\x80\x99", {{512, "\xE2\x82\xAC\xE2\x80\x93"}, {127, "\xE2\x84\xA2"}}},
        {"\x01\x02\x81\x9D", {{1, "\xC2\x81\xC2\x9D"}}}, // undefined in windows-1252: kept
        {std::string("\x01\x02"
                     "ab\0\x01\x03"
                     "c",
                     8),
         {{1, "ab"}}}, // reading stops at a zero byte
        {"", {}},
    };
    for (const auto& c : cases) {
        // Each bag starts with key 9 set, so the expected item counts show that the old content is
        // dropped before the legacy text is read.
        ContCampo bag = BagOf({{9, u"old"}});
        bag.FromLegacyText(c.bytes);
        ASSERT_EQ(bag.CountItems(), int(c.items.size())) << c.bytes;
        for (const auto& [key, text] : c.items)
            EXPECT_EQ(Value(bag, key), text) << c.bytes;
    }
    // Another code page decodes the values only: key byte 0xC1 stays key 576.
    ContCampo cyrillic;
    // The second argument changes how values decode but not how key bytes map to keys.
    cyrillic.FromLegacyText("\x01\xC1\xC0\xC1", LegacyCodePage(1251));
    EXPECT_EQ(Value(cyrillic, 576), "\xD0\x90\xD0\x91");
}

TEST(ContCampo, IsWellFormedRejectsDamagedBags) {
    const struct {
        const char* what;
        std::vector<char16_t> units;
        bool wellFormed;
        int items;
        const char* key1;
    } cases[] = {
        {"one item", {1, 1, 0, u'A'}, true, 1, "A"},
        {"two items", {1, 1, 0, u'A', 2, 2, 0, u'B', u'C'}, true, 2, "A"},
        {"empty value", {1, 0, 0}, true, 1, ""},
        {"key 0 ends the list", {1, 1, 0, u'A', 0, 9, 9}, true, 1, "A"},
        {"key only", {1}, false, 0, ""},
        {"key and low half", {1, 1}, false, 0, ""},
        {"value cut short", {1, 5, 0, u'A', u'B'}, false, 1, ""},
        {"high half huge", {1, 1, 0x8000, u'A'}, false, 1, ""},
        {"high half set", {1, 1, 1, u'A'}, false, 1, ""},
        {"second item cut", {1, 1, 0, u'A', 2, 3}, false, 1, "A"},
        {"second value cut", {1, 1, 0, u'A', 2, 3, 0, u'B'}, false, 2, "A"},
    };
    // A zero key ends the list, so units after it are not read. A length that overruns the text,
    // including any high half that is set here, makes the item read empty while it still counts as
    // an item.
    for (const auto& c : cases) {
        // Stale units stay in the buffer behind the text; no reader may see them.
        std::vector<char16_t> withTail = c.units;
        withTail.insert(withTail.end(), {u'Z', u'Z', u'Z', u'Z', u'Z', u'Z'});
        ContCampo bag = RawBag(withTail);
        // Truncate shortens the text but leaves the Z units in the buffer behind it. Key 2 and
        // FindKeyByValue must not reach them.
        bag.Truncate(unsigned(c.units.size()));
        EXPECT_EQ(bag.IsWellFormed(), c.wellFormed) << c.what;
        EXPECT_EQ(bag.CountItems(), c.items) << c.what;
        EXPECT_EQ(Value(bag, 1), c.key1) << c.what;
        EXPECT_EQ(Value(bag, 2).find('Z'), std::string::npos) << c.what;
        EXPECT_EQ(bag.FindKeyByValue(CStringW(u"ZZ")), 0) << c.what;
    }
    EXPECT_TRUE(ContCampo().IsWellFormed());
}

TEST(ContCampo, DamagedItemReadsEmptyAndNeverSeesUnitsBeyondTheText) {
    // The buffer still holds "bc" after the cut, but the text ends at unit 4.
    ContCampo bag = BagOf({{1, u"abc"}});
    // After the cut, item 1 claims three units but only "a" remains, so it reads empty instead of
    // partly.
    bag.Truncate(4);
    EXPECT_FALSE(bag.IsWellFormed());
    EXPECT_EQ(Value(bag, 1), "");
    EXPECT_EQ(bag.FindKeyByValue(CStringW(u"abc")), 0);

    // A new value is written where readers find it, replacing the damaged tail.
    EXPECT_EQ(bag.SetText(2, CStringW(u"new")), 0);
    // The write drops the damaged tail of item 1, so the bag is well formed again.
    EXPECT_EQ(Value(bag, 2), "new");
    EXPECT_TRUE(bag.IsWellFormed());
}

// The list ends at the zero key, yet the new item must come out where the walk finds it, after key
// 1.
TEST(ContCampo, ValueSetAfterAnEndMarkerStaysReadable) {
    ContCampo bag = RawBag({1, 1, 0, u'A', 0, u'?', u'?'});
    ASSERT_TRUE(bag.IsWellFormed());
    EXPECT_EQ(bag.SetText(2, CStringW(u"B")), 0);
    EXPECT_EQ(Keys(bag), (std::vector<int>{1, 2}));
    EXPECT_EQ(Value(bag, 2), "B");
}

TEST(ContCampo, RenameKeyKeepsPlaceAndDuplicates) {
    ContCampo bag = BagOf({{1, u"one"}, {2, u"two"}, {3, u"three"}});
    // The renamed item keeps its place, so key 2 now stands twice and reads the first one, "one".
    bag.RenameKey(1, 2);
    EXPECT_EQ(Keys(bag), (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(Value(bag, 2), "one");
    EXPECT_EQ(Value(bag, 1), "");

    // The copy shares the original's buffer. Renaming in the copy must leave the original's keys
    // as they were.
    ContCampo shared(bag);
    shared.RenameKey(3, 7);
    EXPECT_EQ(Keys(shared), (std::vector<int>{2, 2, 7}));
    EXPECT_EQ(Keys(bag), (std::vector<int>{2, 2, 3}));
}

// A bag from outside may hold a key twice: reading takes the first item, and
// writing or removing the key leaves none of the older ones behind.
TEST(ContCampo, DuplicateKeysFromOutsideAreReplacedOrRemovedTogether) {
    // {2:"a"}{3:"x"}{2:"b"}
    const ContCampo outside = RawBag({2, 1, 0, u'a', 3, 1, 0, u'x', 2, 1, 0, u'b'});
    EXPECT_EQ(Value(outside, 2), "a");

    ContCampo set(outside);
    // Writing key 2 removes both of the old items and appends one, so key 3 comes first.
    EXPECT_EQ(set.SetText(2, CStringW(u"new")), 0);
    EXPECT_EQ(Value(set, 2), "new");
    EXPECT_EQ(Keys(set), (std::vector<int>{3, 2}));
    EXPECT_EQ(Value(set, 3), "x");
    EXPECT_EQ(Value(outside, 2), "a"); // the copy it came from is untouched

    ContCampo removed(outside);
    removed.RemoveKey(2);
    EXPECT_EQ(Value(removed, 2), "");
    EXPECT_EQ(Keys(removed), (std::vector<int>{3}));

    // Three in a row, and a duplicate as the last item.
    ContCampo run = RawBag({5, 1, 0, u'1', 5, 1, 0, u'2', 5, 1, 0, u'3', 6, 1, 0, u'z', 5, 1, 0, u'4'});
    // All four items of key 5 go, including the one after key 6, and a single item is appended.
    run.SetInt(5, 9);
    EXPECT_EQ(Keys(run), (std::vector<int>{6, 5}));
    EXPECT_EQ(run.GetInt(5), 9);
}

TEST(ContCampo, BuiltByAppendingAndReadByKeyInOneWalk) {
    ContCampo bag;
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(bag.AppendNewKey(k, CStringW(k == 2 ? u"" : u"v")), 0);
    EXPECT_EQ(bag.AppendNewKey(0, CStringW(u"v")), 0); // invalid key: nothing
    EXPECT_EQ(Keys(bag), (std::vector<int>{1, 3}));

    const ContCampo outside = RawBag({4, 1, 0, u'a', 2, 1, 0, u'b', 4, 1, 0, u'c'});
    // The vector is indexed by key, five slots for keys up to 4. Each slot holds the first item of
    // its key, and a key with no item gets an empty slot.
    const std::vector<CStringW> values = outside.ValuesByKey();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(U8(values[4]), "a"); // the first item of a key, as GetText reads it
    EXPECT_EQ(U8(values[2]), "b");
    EXPECT_EQ(U8(values[3]), "");
}

// Equals pairs items by key whatever their order, but a missing key, an extra key, or a value
// differing only in case makes it false.
TEST(ContCampo, EqualsIgnoresOrderButNotValuesOrCase) {
    const ContCampo a = BagOf({{1, u"x"}, {2, u"y"}, {3, u"z"}});
    EXPECT_TRUE(a.Equals(BagOf({{3, u"z"}, {1, u"x"}, {2, u"y"}})));
    EXPECT_FALSE(a.Equals(BagOf({{3, u"z"}, {1, u"x"}, {2, u"Y"}})));
    EXPECT_FALSE(a.Equals(BagOf({{1, u"x"}, {2, u"y"}})));
    EXPECT_FALSE(a.Equals(BagOf({{1, u"x"}, {2, u"y"}, {4, u"z"}})));
    EXPECT_TRUE(ContCampo().Equals(ContCampo()));
}

TEST(ContCampo, EqualsReadsARepeatedKeyAsGetTextDoes) {
    // Raw items (key, value): a key may stand twice in a bag read from outside.
    const auto Raw = [](std::vector<std::pair<char16_t, char16_t>> items) {
        std::vector<char16_t> units;
        // Each raw item has a one-unit value: key, length 1, high half 0, then the value.
        for (const auto& [key, value] : items)
            units.insert(units.end(), {key, 1, 0, value});
        return RawBag(units);
    };
    const ContCampo twice = Raw({{2, u'x'}, {2, u'y'}, {1, u'a'}});
    const struct {
        ContCampo other;
        bool equal;
    } cases[] = {
        {twice, true},
        {ContCampo(twice), true},
        {Raw({{1, u'a'}, {2, u'x'}, {2, u'y'}}), true},
        // The second item of a key is never read: only its first counts.
        {Raw({{2, u'x'}, {2, u'z'}, {1, u'a'}}), true},
        {Raw({{2, u'y'}, {2, u'x'}, {1, u'a'}}), false},
        {Raw({{2, u'x'}, {3, u'x'}, {1, u'a'}}), false},
        {Raw({{2, u'x'}, {1, u'a'}}), false},
        {BagOf({{1, u"a"}, {2, u"x"}}), false},
    };
    // Each case is checked both ways, so Equals must give the same answer whichever bag is asked.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(twice.Equals(cases[i].other), cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].other.Equals(twice), cases[i].equal) << "case " << i << " the other way";
    }
    ContCampo renamed = BagOf({{1, u"a"}, {2, u"b"}});
    renamed.RenameKey(1, 2);
    // A bag with key 2 twice must still equal its own copy.
    EXPECT_TRUE(renamed.Equals(ContCampo(renamed)));
}

// The smallest unused key from 1 is returned, 3 for keys 4, 1 and 2. 0 means that every key from 1
// to 32699 is in use.
TEST(ContCampo, FirstFreeKey) {
    EXPECT_EQ(ContCampo().FirstFreeKey(), 1);
    EXPECT_EQ(BagOf({{4, u"d"}, {1, u"a"}, {2, u"b"}}).FirstFreeKey(), 3);

    // 32700 is a valid key but never handed out as a free one.
    std::vector<char16_t> units;
    for (int k = 1; k <= 32699; ++k)
        units.insert(units.end(), {char16_t(k), 1, 0, u'v'});
    EXPECT_EQ(RawBag(units).FirstFreeKey(), 0);
    // Dropping the last item, key 32699, and adding 32700 leaves 32699 as the only free key.
    units.resize(units.size() - 4);
    units.insert(units.end(), {char16_t(32700), 1, 0, u'v'});
    EXPECT_EQ(RawBag(units).FirstFreeKey(), 32699);
}

TEST(ContCampo, RemoveKeyRange) {
    const ContCampo start = BagOf({{3, u"c"}, {1, u"a"}, {5, u"e"}, {2, u"b"}, {6, u"f"}, {4, u"d"}});
    ContCampo bag(start);
    // The range is inclusive: keys 2 to 5 go, and 1 and 6 stay in their order. The start bag,
    // which shared the buffer, keeps all six.
    bag.RemoveKeyRange(2, 5);
    EXPECT_EQ(Keys(bag), (std::vector<int>{1, 6}));
    EXPECT_EQ(Value(bag, 6), "f");
    EXPECT_EQ(Keys(start).size(), 6u);

    // A reversed range, or one with an invalid end, removes nothing.
    for (auto [first, last] : {std::pair{5, 2}, std::pair{0, 5}, std::pair{2, 32701}}) {
        ContCampo untouched(start);
        untouched.RemoveKeyRange(first, last);
        EXPECT_EQ(Keys(untouched), Keys(start)) << first << ".." << last;
    }
}

// One walk removes what removing key by key removes, units for units: keys
// held twice, the units after the last readable item (kept with a kept item,
// gone with a removed one), and a shared copy left as it was.
TEST(ContCampo, RemoveKeyRangeLeavesTheUnitsKeyByKeyRemovalLeaves) {
    const std::vector<char16_t> plain = {3, 1, 0, u'c', 7, 2, 0, u'x', u'y', 4, 1, 0, u'd', 9, 0, 0};
    std::vector<char16_t> twice = plain;
    twice.insert(twice.end(), {4, 1, 0, u'D'});
    std::vector<char16_t> tailAfterKept = plain;
    tailAfterKept.insert(tailAfterKept.end(), {0, u'!', u'!'});
    std::vector<char16_t> tailAfterRemoved = {3, 1, 0, u'c', 4, 1, 0, u'd', 0, u'!'};
    const std::vector<char16_t> valuePastEnd = {3, 1, 0, u'c', 4, 9, 0, u'd'};
    const struct {
        std::vector<char16_t> units;
        int first, last;
    } cases[] = {
        {plain, 4, 7},
        {plain, 1, 3},
        {plain, 1, 32700},
        {plain, 5, 6},
        {twice, 4, 4},
        {tailAfterKept, 3, 4},
        {tailAfterKept, 9, 9},
        {tailAfterRemoved, 4, 4},
        {tailAfterRemoved, 3, 3},
        {valuePastEnd, 4, 4},
        {valuePastEnd, 3, 3},
    };
    for (const auto& c : cases) {
        const ContCampo start = RawBag(c.units);
        ContCampo expected(start);
        for (int key = c.first; key <= c.last; ++key)
            expected.RemoveKey(key);
        ContCampo bag(start);
        bag.RemoveKeyRange(c.first, c.last);
        EXPECT_EQ(Bytes(bag), Bytes(expected)) << c.first << ".." << c.last;
        EXPECT_EQ(Keys(bag), Keys(expected)) << c.first << ".." << c.last;
        EXPECT_EQ(Bytes(start), Bytes(RawBag(c.units)));
    }
}

// The list form agrees with a key-by-key search, for keys close together
// (tested by mask) and far apart.
TEST(ContCampo, HasAnyKeyOfAList) {
    const ContCampo bag = BagOf({{1100, u"a"}, {1163, u"b"}, {5, u"c"}, {32700, u"d"}});
    const struct {
        std::initializer_list<int> keys;
        bool found;
    } cases[] = {
        {{}, false},
        {{0, -1, 32701}, false},
        {{1101, 1102, 1162}, false},
        {{1101, 1163}, true}, // 62 apart: one mask
        {{1100, 1164}, true}, // 64 apart: key by key
        {{1099, 1164, 1165}, false},
        {{0, 5}, true},
        {{6, 32700}, true},
        {{1163}, true},
    };
    for (const auto& c : cases) {
        bool oneByOne = false;
        // The single-key answer uses the three-key form with the same key three times.
        for (int key : c.keys)
            oneByOne = oneByOne || bag.HasAnyKey(key, key, key);
        EXPECT_EQ(oneByOne, c.found);
        EXPECT_EQ(bag.HasAnyKey(c.keys), c.found) << *c.keys.begin();
    }
    EXPECT_FALSE(ContCampo().HasAnyKey({1, 2, 3}));
}

TEST(ContCampo, KeyQueries) {
    const ContCampo bag = BagOf({{7, u"Seven"}, {3, u"three"}, {9, u"seven"}});
    EXPECT_EQ(bag.CountItems(), 3);
    EXPECT_EQ(bag.MaxKey(), 9);
    // NextKey gives the key after the given one in stored order. It gives 0 after the last key or
    // for a key that is absent.
    EXPECT_EQ(bag.NextKey(0), 7);
    EXPECT_EQ(bag.NextKey(7), 3);
    EXPECT_EQ(bag.NextKey(9), 0);
    EXPECT_EQ(bag.NextKey(4), 0);
    EXPECT_EQ(bag.FindKeyByValue(CStringW(u"seven")), 9);
    // The case-insensitive search returns the first match in stored order, 7 before 9. The exact
    // search finds only 9, and an empty value finds nothing.
    EXPECT_EQ(bag.FindKeyByValueNoCase(CStringW(u"SEVEN")), 7);
    EXPECT_EQ(bag.FindKeyByValue(CStringW(u"seve")), 0);
    EXPECT_EQ(bag.FindKeyByValue(CStringW()), 0);
    EXPECT_TRUE(bag.HasAnyKey(1, 2, 3));
    EXPECT_FALSE(bag.HasAnyKey(1, 2, 4));
    // An absent key compares equal to empty text.
    EXPECT_TRUE(bag.TextEquals(4, CStringW()));
    EXPECT_FALSE(bag.TextEquals(3, CStringW(u"Three")));
    EXPECT_EQ(ContCampo().MaxKey(), 0);
    EXPECT_EQ(ContCampo().NextKey(0), 0);
}

// GetInt skips leading blanks, stops at the first character it cannot use, and clamps to INT_MAX
// or INT_MIN. GetDouble also reads fractions and exponents.
TEST(ContCampo, NumbersAndSigns) {
    const struct {
        std::u16string text;
        int asInt;
        double asDouble;
    } cases[] = {
        {u"42", 42, 42.0},
        {u"  -7x", -7, -7.0},
        {u"abc", 0, 0.0},
        {u"+12.75", 12, 12.75},
        {u"-2.5e1", -2, -25.0},
        {u"99999999999", INT_MAX, 99999999999.0},
        {u"-99999999999", INT_MIN, -99999999999.0},
    };
    for (const auto& c : cases) {
        const ContCampo bag = BagOf({{1, c.text}});
        EXPECT_EQ(bag.GetInt(1), c.asInt) << U8(CStringW(c.text.c_str()));
        EXPECT_DOUBLE_EQ(bag.GetDouble(1), c.asDouble) << U8(CStringW(c.text.c_str()));
    }
    ContCampo bag;
    EXPECT_EQ(bag.GetInt(1), 0);
    bag.SetInt(1, -5);
    bag.SetInt(2, 3);
    EXPECT_EQ(Value(bag, 1), "-5");
    // Setting 0 removes the key, as an empty text does.
    bag.SetInt(1, 0);
    EXPECT_EQ(Keys(bag), (std::vector<int>{2}));

    bag = BagOf({{1, u"5"}, {2, u"--3"}, {3, u"x"}});
    bag.ToggleSign(1);
    bag.ToggleSign(2);
    // Key 4 is absent and gains no item. The value "x" is not a number and keeps its place, while
    // the two toggled keys are rewritten and move behind it.
    bag.ToggleSign(4);
    EXPECT_EQ(Value(bag, 1), "-5");
    EXPECT_EQ(Value(bag, 2), "3");
    EXPECT_EQ(Keys(bag), (std::vector<int>{3, 1, 2}));
}

TEST(ContCampo, NumbersReadInOneWalkAgreeWithReadsByKey) {
    // Bags as a file may hold them: duplicates, zero units inside a value, a
    // damaged tail, keys outside the range asked for.
    const std::vector<std::vector<char16_t>> bags = {
        {},
        {1, 1, 0, u'3', 3, 2, 0, u'-', u'7', 8, 5, 0, u'1', u'2', u'3', u'4', u'5'},
        {2, 1, 0, u'4', 2, 1, 0, u'9', 6, 3, 0, u' ', u'+', u'8'},
        {4, 3, 0, u'1', 0, u'2', 5, 11, 0, u'9', u'9', u'9', u'9', u'9', u'9', u'9', u'9', u'9', u'9', u'9'},
        {9, 1, 0, u'5', 1, 2, 0, u'1', u'x', 7, 40, 0, u'1'},
        {3, 1, 0, u'2', 0, 0, 0, 5, 1, 0, u'6'},
    };
    for (size_t b = 0; b < bags.size(); ++b) {
        const ContCampo bag = RawBag(bags[b]);
        int read[8];
        // Every slot starts at -1, so a slot that GetLongs leaves unwritten fails the comparison.
        std::fill(std::begin(read), std::end(read), -1);
        bag.GetLongs(1, 8, read);
        for (int key = 1; key <= 8; ++key)
            EXPECT_EQ(read[key - 1], bag.GetLong(key)) << "bag " << b << " key " << key;
    }
    // The first duplicate wins, as in GetLong; zero units are left out.
    int read[3];
    // Key 1 holds "1", a zero unit and "2", which reads as 12. Key 2 takes its first value, 4, and
    // the absent key 3 gives 0.
    RawBag({2, 1, 0, u'4', 2, 1, 0, u'9', 1, 3, 0, u'1', 0, u'2'}).GetLongs(1, 3, read);
    EXPECT_EQ(read[0], 12);
    EXPECT_EQ(read[1], 4);
    EXPECT_EQ(read[2], 0);
}

TEST(ContCampo, StoredUnitsKeepZeroUnits) {
    const ContCampo bag = RawBag({1, 3, 0, u'a', 0, u'b', 2, 9, 0, u'x'});
    // Unlike GetText, StoredUnits keeps the zero unit. An item whose length runs past the end, an
    // absent key and an invalid key all give an empty view.
    EXPECT_EQ(bag.StoredUnits(1), std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(bag.StoredUnits(2), std::u16string_view()); // runs past the end
    EXPECT_EQ(bag.StoredUnits(3), std::u16string_view());
    EXPECT_EQ(bag.StoredUnits(0), std::u16string_view());
}

TEST(ContCampo, ConditionalAndCopiedWrites) {
    ContCampo bag = BagOf({{1, u"a"}, {2, u"b"}});
    // An unchanged value returns false and keeps its place. A changed value returns true and moves
    // to the end.
    EXPECT_FALSE(bag.SetTextIfChanged(1, CStringW(u"a")));
    EXPECT_EQ(Keys(bag), (std::vector<int>{1, 2}));
    EXPECT_TRUE(bag.SetTextIfChanged(1, CStringW(u"A")));
    EXPECT_EQ(Keys(bag), (std::vector<int>{2, 1}));
    EXPECT_FALSE(bag.SetTextIfChanged(3, CStringW()));

    const ContCampo other = BagOf({{2, u"theirs"}});
    EXPECT_TRUE(bag.CopyKeyFrom(2, other));
    EXPECT_EQ(Value(bag, 2), "theirs");
    // Copying a key the other bag lacks removes it here and still returns true.
    EXPECT_TRUE(bag.CopyKeyFrom(1, other));
    EXPECT_EQ(Keys(bag), (std::vector<int>{2}));
}

TEST(ContCampo, CopiesShareUntilWrittenAndAssignmentReusesOwnBuffer) {
    ContCampo original = BagOf({{1, u"one"}});
    ContCampo copy(original);
    // A copy shares the original's buffer until one of them is written.
    EXPECT_EQ(copy.GetData(), original.GetData());
    copy.SetText(1, CStringW(u"changed"));
    EXPECT_EQ(Value(original, 1), "one");
    EXPECT_EQ(Value(copy, 1), "changed");

    // An unshared buffer large enough takes the units; a fresh bag shares.
    ContCampo roomy = BagOf({{1, std::u16string(100, u'r')}});
    const char16_t* ownBuffer = roomy.GetData();
    // Assigning into an unshared buffer that is large enough keeps that buffer. A bag with no
    // buffer of its own takes the source's shared buffer instead.
    roomy = original;
    EXPECT_EQ(roomy.GetData(), ownBuffer);
    EXPECT_TRUE(roomy.Equals(original));
    ContCampo fresh;
    fresh = original;
    EXPECT_EQ(fresh.GetData(), original.GetData());
    // Self-assignment must keep the value.
    fresh = fresh;
    EXPECT_EQ(Value(fresh, 1), "one");
}

TEST(ContCampo, SplitAndJoinRoundTrip) {
    ContCampo bag;
    // Fields become keys by position from 1, and an empty field leaves no item, so key 3 is
    // missing. The quoted field keeps its separator as part of the value.
    bag.SplitText(CStringW(u"a;\"b;c\";;d"), u';', true);
    EXPECT_EQ(Keys(bag), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Value(bag, 1), "a");
    EXPECT_EQ(Value(bag, 2), "b;c");
    CStringW joined;
    // The join writes fields in key order, leaves the missing key 3 empty, and quotes the value
    // that holds a separator, which gives back the original text.
    bag.JoinValues(joined, u';', true);
    EXPECT_EQ(U8(joined), "a;\"b;c\";;d");

    for (const char16_t* text : {u"x;y;z", u";;last", u"a b;c\\d;e", u"one", u"\u00e9;\u4e2d\u6587"}) {
        bag.SplitText(CStringW(text), u';', true);
        bag.JoinValues(joined, u';', true);
        EXPECT_EQ(U8(joined), U8(CStringW(text)));
    }
    // The two trailing empty fields leave no items, so the join ends after b.
    bag.SplitText(CStringW(u"a;b;;"), u';', true);
    bag.JoinValues(joined, u';', false);
    EXPECT_EQ(U8(joined), "a;b");
}

TEST(ContCampo, SplitTextQuoting) {
    const struct {
        std::u16string text;
        bool quoted;
        std::vector<std::pair<int, std::string>> items;
    } cases[] = {
        {u"a\\\"b;c", true, {{1, "a\"b"}, {2, "c"}}},
        {u"\"open;never closed", true, {{1, "open;never closed"}}},
        {u"ends\\", true, {{1, "ends\\"}}},
        {u"\"a;b\";c", false, {{1, "\"a"}, {2, "b\""}, {3, "c"}}},
        {u"", true, {}},
        {u";;", true, {}},
    };
    // Each bag starts with key 9 set, so an empty text or one with only separators must leave no
    // items.
    for (const auto& c : cases) {
        ContCampo bag = BagOf({{9, u"old"}});
        bag.SplitText(CStringW(c.text.c_str()), u';', c.quoted);
        ASSERT_EQ(bag.CountItems(), int(c.items.size())) << U8(CStringW(c.text.c_str()));
        for (const auto& [key, text] : c.items)
            EXPECT_EQ(Value(bag, key), text);
    }
}

TEST(ContCampo, SplitTextStopsAtTheLastValidKey) {
    // 32699 separators put "last" in field 32700, the highest valid key.
    std::u16string text(32699, u';');
    text += u"last";
    ContCampo bag;
    bag.SplitText(CStringW(text.c_str()), u';', false);
    EXPECT_EQ(Keys(bag), (std::vector<int>{32700}));
    // One more separator pushes "last" to field 32701. It is refused, and every earlier field is
    // empty, so the bag ends up empty.
    text.insert(0, u";");
    bag.SplitText(CStringW(text.c_str()), u';', false);
    EXPECT_TRUE(bag.IsEmpty());
}

} // namespace
