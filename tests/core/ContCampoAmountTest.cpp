#include "core/AmountDecimal.h"
#include "core/ContCampo.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Value(const ContCampo& bag, int key) {
    CStringW out;
    bag.GetText(key, out);
    return TextToUtf8(out);
}

std::vector<int> Keys(const ContCampo& bag) {
    std::vector<int> keys;
    for (unsigned pos = bag.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem; pos = bag.NextItem(pos))
        keys.push_back(bag.GetData()[pos]);
    return keys;
}

// Key 1 = 10.00, key 2 = x, key 3 = 1.235.
ContCampo SampleBag() {
    ContCampo bag;
    bag.SetText(1, CStringW(u"10.00"));
    bag.SetText(2, CStringW(u"x"));
    bag.SetText(3, CStringW(u"1.235"));
    return bag;
}

} // namespace

TEST(ContCampoAmount, GetAmount) {
    const ContCampo bag = SampleBag();
    AmountDecimal a;
    a.SetInt(7);
    EXPECT_TRUE(bag.GetAmount(a, 9).IsZero()); // absent
    a.SetInt(7);
    EXPECT_TRUE(bag.GetAmount(a, 0).IsZero()); // invalid key
    a.SetInt(7);
    EXPECT_TRUE(bag.GetAmount(a, 32701).IsZero());
    EXPECT_TRUE(bag.GetAmount(a, 2).IsNaN()); // not a number
    AmountDecimal ten;
    ten.SetInt(10);
    EXPECT_TRUE(bag.GetAmount(a, 1) == ten);
}

TEST(ContCampoAmount, ApplyAmountOp) {
    // clang-format off
    struct Case {
        int key;
        const char* amount;
        int op;
        const char* value;       // of key after the operation, "" for absent
        std::vector<int> keys;   // order of the items after it
        const char* amountAfter; // the caller's amount text after it
    } cases[] = {
        {1, "10", 2, "", {2, 3}, "10"}, // exactly zero removes the key
        {1, "2.5", 1, "12.50", {2, 3, 1}, "2.5"}, // stored again, so it moves to the end
        {1, "0.004", 1, "10.00", {2, 3, 1}, "0.004"},
        {9, "-2.5", 1, "-2.50", {1, 2, 3, 9}, "-2.5"}, // absent counts as zero
        {9, "2.5", 2, "-2.50", {1, 2, 3, 9}, "2.5"},
        {1, "1.005", 0, "1.01", {2, 3, 1}, "1.01"}, // op 0 rounds the caller's text too
        {1, "0.001", 0, "", {2, 3}, ""},
        {1, "", 3, "", {2, 3}, ""},
        {3, "99", 7, "1.24", {1, 2, 3}, "99"}, // other ops round the stored value
        {1, "99", 7, "10.00", {2, 3, 1}, "99"},
        {2, "1", 1, "", {1, 3}, "1"}, // a stored non-number gives no amount
    };
    // clang-format on
    for (const Case& c : cases) {
        ContCampo bag = SampleBag();
        CStringW amount = Utf8ToText(c.amount);
        EXPECT_EQ(bag.ApplyAmountOp(c.key, amount, 2, 1, c.op), 0);
        EXPECT_EQ(Value(bag, c.key), c.value) << "key " << c.key << " op " << c.op << " " << c.amount;
        EXPECT_EQ(Keys(bag), c.keys) << "key " << c.key << " op " << c.op << " " << c.amount;
        EXPECT_EQ(TextToUtf8(amount), c.amountAfter) << "key " << c.key << " op " << c.op;
        EXPECT_TRUE(bag.IsWellFormed());
    }
}

TEST(ContCampoAmount, RoundingTypeOfTheCaller) {
    ContCampo bag = SampleBag();
    CStringW amount(u"0.01");
    bag.ApplyAmountOp(3, amount, 2, 2, 2); // 1.225 half to even
    EXPECT_EQ(Value(bag, 3), "1.22");
    bag.ApplyAmountOp(3, amount, 1, 3, 1); // 1.235 with one decimal, half up
    EXPECT_EQ(Value(bag, 3), "1.2");
}

TEST(ContCampoAmount, InvalidKeyChangesNothing) {
    for (int key : {0, -1, 32701}) {
        for (int op = 0; op < 4; ++op) {
            ContCampo bag = SampleBag();
            const CStringW before(bag);
            CStringW amount(u"1.005");
            EXPECT_EQ(bag.ApplyAmountOp(key, amount, 2, 1, op), 0);
            EXPECT_EQ(CStringW(bag), before) << key << " op " << op;
            EXPECT_EQ(TextToUtf8(amount), "1.005");
        }
    }
    ContCampo bag;
    CStringW amount(u"5");
    EXPECT_EQ(bag.ApplyAmountOp(32700, amount, 0, 1, 1), 0);
    EXPECT_EQ(Value(bag, 32700), "5");
}

TEST(ContCampoAmount, SharedCopyKeepsItsValue) {
    ContCampo bag = SampleBag();
    const ContCampo copy(bag);
    CStringW amount(u"10");
    bag.ApplyAmountOp(1, amount, 2, 1, 2);
    EXPECT_EQ(Value(bag, 1), "");
    EXPECT_EQ(Value(copy, 1), "10.00");
}
