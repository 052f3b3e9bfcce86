// Cell reads of a bag find its items through a per-thread index that the
// bag's writes keep up to date and every other change drops. These tests
// drive bags through random mixes of every kind of change, reading between
// the changes so the index is always in use, and compare each bag with a twin
// that got the same changes but is only ever read by walking its items.

#include "core/ContCampo.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string_view>
#include <string>
#include <vector>

namespace {

// Keys that share their low seven bits (5, 133, 1029; 1, 1025) as well as
// far-apart ones, so the index's quick presence test is not enough alone.
constexpr int kKeys[] = {1, 2, 3, 5, 8, 13, 133, 1010, 1011, 1025, 1029, 1100, 1123, 1352, 32700};

// The first item of key, read by walking the twin's items: the value's units
// without its zero units, nothing for a value that does not fit.
std::u16string Walked(const ContCampo& twin, int key) {
    const std::u16string_view units = twin.Units();
    for (unsigned pos = twin.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem; pos = twin.NextItem(pos)) {
        if (units[pos] != key) continue;
        const size_t n = size_t(units[pos + 1]) | size_t(units[pos + 2]) << 16;
        if (pos + 3 + n > units.size()) return {};
        std::u16string value;
        for (char16_t unit : units.substr(pos + 3, n))
            if (unit) value.push_back(unit);
        return value;
    }
    return {};
}

bool WalkedHas(const ContCampo& twin, int key) {
    for (unsigned pos = twin.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem; pos = twin.NextItem(pos))
        if (twin.GetData()[pos] == key) return true;
    return false;
}

class BagDriver {
public:
    explicit BagDriver(unsigned seed) : random_(seed) {}

    int Key() { return kKeys[Pick(std::size(kKeys))]; }
    unsigned Pick(size_t n) { return unsigned(random_() % n); }

    CStringW Value() {
        static const char16_t* const kValues[] = {u"",      u"1",         u"-12.50", u"7",      u"abc",
                                                  u"9.99",  u"long text", u"x",      u"0.01",   u"12345678"};
        CStringW value(kValues[Pick(std::size(kValues))]);
        // Now and then a value with a zero unit inside (stored as zeros from there).
        if (Pick(12) == 0 && value.GetLength() > 1) {
            std::u16string units(value.Units());
            units[1] = 0;
            static_cast<CStringWBase&>(value).SetText(units.data(), unsigned(units.size()));
        }
        return value;
    }

    // The bag's units with one value unit changed in place: same length,
    // same buffer, other content.
    static std::u16string Retouched(const ContCampo& bag, unsigned at) {
        std::u16string units(bag.Units());
        if (units.size() > 3) units[3 + at % (units.size() - 3)] ^= 0x21;
        return units;
    }

    // Applies one random change to both; the twin is never read through the index.
    void Change(ContCampo& bag, ContCampo& twin, const ContCampo& other) {
        const int key = Key();
        switch (Pick(16)) {
        case 0:
        case 1:
        case 2: {
            const CStringW value = Value();
            ASSERT_EQ(bag.SetText(key, value), twin.SetText(key, value));
            break;
        }
        case 3: {
            const int number = int(Pick(2000)) - 1000;
            ASSERT_EQ(bag.SetInt(key, number), twin.SetInt(key, number));
            break;
        }
        case 4:
            ASSERT_EQ(bag.RemoveKey(key), twin.RemoveKey(key));
            break;
        case 5: {
            // May leave a key twice: such a bag is read by the walk.
            const int to = Key();
            bag.RenameKey(key, to);
            twin.RenameKey(key, to);
            break;
        }
        case 6: {
            const CStringW value = Value();
            ASSERT_EQ(bag.AppendNewKey(key, value), twin.AppendNewKey(key, value));
            break;
        }
        case 7:
            bag = other;
            twin = other;
            break;
        case 8: {
            const std::u16string units = Retouched(bag, Pick(1000));
            static_cast<CStringWBase&>(bag).SetText(units.data(), unsigned(units.size()));
            static_cast<CStringWBase&>(twin).SetText(units.data(), unsigned(units.size()));
            break;
        }
        case 9:
            static_cast<CStringWBase&>(bag).Assign(other);
            static_cast<CStringWBase&>(twin).Assign(other);
            break;
        case 10: {
            // Cut inside the last item (a damaged tail the next write drops),
            // at times grown back to the old length with other units.
            const unsigned before = bag.GetLength();
            const unsigned length = before > 0 ? before - 1 - Pick(3) % before : 0;
            const bool regrow = Pick(2) == 0;
            for (ContCampo* b : {&bag, &twin}) {
                static_cast<CStringWBase&>(*b).Truncate(length);
                if (regrow) static_cast<CStringWBase&>(*b).SetLength(before, u'!');
            }
            break;
        }
        case 11: {
            const int last = Key();
            ASSERT_EQ(bag.RemoveKeyRange(std::min(key, last), std::max(key, last)),
                      twin.RemoveKeyRange(std::min(key, last), std::max(key, last)));
            break;
        }
        case 12: {
            CStringW amount(u"2.50"), twinAmount(u"2.50");
            const int op = int(Pick(5));
            ASSERT_EQ(bag.ApplyAmountOp(key, amount, 2, 0, op), twin.ApplyAmountOp(key, twinAmount, 2, 0, op));
            break;
        }
        case 13:
            bag.CopyKeyFrom(key, other);
            twin.CopyKeyFrom(key, other);
            break;
        case 14: {
            // Masking twice gives the same units back through two changes.
            static_cast<CStringWBase&>(bag).MaskAllUnits();
            static_cast<CStringWBase&>(twin).MaskAllUnits();
            if (Pick(2) == 0) {
                static_cast<CStringWBase&>(bag).MaskAllUnits();
                static_cast<CStringWBase&>(twin).MaskAllUnits();
            }
            break;
        }
        default: {
            const CStringW value = Value();
            ASSERT_EQ(bag.SetTextIfChanged(key, value), twin.SetTextIfChanged(key, value));
            bag.ToggleSign(key);
            twin.ToggleSign(key);
            break;
        }
        }
    }

private:
    std::mt19937 random_;
};

// Every read of the bag agrees with the walk over the twin, whose units it holds.
void ExpectSameReads(const ContCampo& bag, const ContCampo& twin, const std::string& where) {
    ASSERT_EQ(bag.Units(), twin.Units()) << where;
    for (int key : kKeys) {
        const std::u16string expected = Walked(twin, key);
        CStringW text;
        bag.GetText(key, text);
        ASSERT_EQ(std::u16string(text.Characters()), expected) << where << " key " << key;
        ASSERT_TRUE(bag.TextEquals(key, CStringW(expected.c_str()))) << where << " key " << key;
        ASSERT_EQ(bag.HasAnyKey(key, 0, 0), WalkedHas(twin, key)) << where << " key " << key;
        ASSERT_EQ(bag.GetLong(key), CStringW(expected.c_str()).ToLong()) << where << " key " << key;
        std::u16string_view view;
        if (bag.ValueView(key, view))
            ASSERT_EQ(std::u16string(view), expected) << where << " key " << key;
        else
            ASSERT_NE(bag.StoredUnits(key).find(u'\0'), std::u16string_view::npos) << where << " key " << key;
    }
    ASSERT_EQ(bag.HasAnyKey({kKeys[0], kKeys[6], kKeys[9], kKeys[13]}),
              WalkedHas(twin, kKeys[0]) || WalkedHas(twin, kKeys[6]) || WalkedHas(twin, kKeys[9]) ||
                  WalkedHas(twin, kKeys[13]))
        << where;
}

TEST(ContCampoIndex, ReadsFollowEveryKindOfChangeAcrossManyBags) {
    // More bags than the index keeps, so indexes are also dropped and built again.
    constexpr int kBags = 7;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        BagDriver driver(seed);
        std::array<ContCampo, kBags> bags, twins;
        for (int step = 0; step < 3000; ++step) {
            const unsigned i = driver.Pick(kBags);
            const unsigned j = driver.Pick(kBags);
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            // A read first, so the change meets a bag with an index.
            CStringW warm;
            bags[i].GetText(driver.Key(), warm);
            ASSERT_NO_FATAL_FAILURE(driver.Change(bags[i], twins[i], twins[j]));
            ASSERT_NO_FATAL_FAILURE(ExpectSameReads(bags[i], twins[i], where));
        }
    }
}

TEST(ContCampoIndex, ABagInTheSamePlaceAsAnEarlierOneIsReadAfresh) {
    // Same address, same length, very likely the same recycled buffer, other
    // item order: nothing of the first bag's index may be read for the second.
    ContCampo other;
    other.SetText(2, CStringW(u"owt"));
    other.SetText(1, CStringW(u"eno"));
    const std::u16string units(other.Units());
    std::optional<ContCampo> bag;
    for (int round = 0; round < 20; ++round) {
        bag.emplace();
        bag->SetText(1, CStringW(u"one"));
        bag->SetText(2, CStringW(u"two"));
        ASSERT_TRUE(bag->TextEquals(2, CStringW(u"two")));
        bag.reset();
        bag.emplace();
        static_cast<CStringWBase&>(*bag).SetText(units.data(), unsigned(units.size()));
        CStringW text;
        bag->GetText(2, text);
        ASSERT_EQ(std::u16string(text.Characters()), u"owt") << "round " << round;
        bag->GetText(1, text);
        ASSERT_EQ(std::u16string(text.Characters()), u"eno") << "round " << round;
        bag.reset();
    }
}

TEST(ContCampoIndex, ABagWithMoreItemsThanTheIndexHoldsIsReadByTheWalk) {
    ContCampo bag, twin;
    for (int key = 1; key <= 80; ++key) {
        const CStringW value(std::u16string(size_t(key % 7 + 1), char16_t(u'a' + key % 26)).c_str());
        bag.SetText(key, value);
        twin.SetText(key, value);
        // Rewrite an early key now and then: it moves to the end.
        if (key % 9 == 0) {
            bag.SetText(key / 3, CStringW(u"moved"));
            twin.SetText(key / 3, CStringW(u"moved"));
        }
        for (int k = 1; k <= key; k += 5) {
            CStringW text;
            bag.GetText(k, text);
            ASSERT_EQ(std::u16string(text.Characters()), Walked(twin, k)) << "key " << k << " of " << key;
        }
        ASSERT_EQ(bag.Units(), twin.Units());
    }
}

TEST(ContCampoView, ViewsReadWhatGetTextReadsOrSayTheyCannot) {
    struct Case {
        const char* name;
        std::vector<char16_t> units; // a bag as read from a file
        int key;
        bool viewed;
        std::u16string text;
    };
    const Case cases[] = {
        {"plain", {1, 3, 0, u'a', u'b', u'c'}, 1, true, u"abc"},
        {"absent", {1, 1, 0, u'a'}, 2, true, u""},
        {"invalid key", {1, 1, 0, u'a'}, 0, true, u""},
        {"zero units at the end", {4, 3, 0, u'x', 0, 0}, 4, true, u"x"},
        {"zero unit inside", {4, 3, 0, u'x', 0, u'y'}, 4, false, u""},
        {"value past the end", {1, 9, 0, u'a'}, 1, true, u""},
        {"second item", {1, 1, 0, u'a', 7, 2, 0, u'4', u'2'}, 7, true, u"42"},
    };
    for (const Case& c : cases) {
        ContCampo bag;
        static_cast<CStringWBase&>(bag).SetText(c.units.data(), unsigned(c.units.size()));
        // Twice: once by the walk, once through the index built by the first read.
        for (int read = 0; read < 2; ++read) {
            std::u16string_view view(u"stale");
            EXPECT_EQ(bag.ValueView(c.key, view), c.viewed) << c.name;
            EXPECT_EQ(std::u16string(view), c.text) << c.name;
            if (c.viewed) {
                CStringW text;
                bag.GetText(c.key, text);
                EXPECT_EQ(std::u16string(text.Characters()), c.text) << c.name;
            }
        }
    }
}

TEST(ContCampoView, CopyingAKeyFromTheBagItselfMovesItToTheEnd) {
    ContCampo bag, expected;
    for (ContCampo* b : {&bag, &expected}) {
        b->SetText(1, CStringW(u"first"));
        b->SetText(2, CStringW(u"second"));
    }
    CStringW text;
    bag.GetText(1, text); // the index is in use
    EXPECT_TRUE(bag.CopyKeyFrom(1, bag));
    expected.SetText(1, CStringW(u"first"));
    EXPECT_EQ(bag.Units(), expected.Units());
    // A copy sharing the buffer: the copied units stay readable while written.
    ContCampo shared(bag);
    EXPECT_TRUE(bag.CopyKeyFrom(2, shared));
    expected.SetText(2, CStringW(u"second"));
    EXPECT_EQ(bag.Units(), expected.Units());
}

} // namespace
