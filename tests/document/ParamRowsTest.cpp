/*
 * Checks the parameter rows of a RigaList. Each row is a ContCampo bag in which the key columns 1
 * to 4 name a parameter and the other items hold its value. The helpers turn char16_t literals
 * into CStringW texts and bags, and Params() builds a six-row table that most tests start from.
 * The tests cover storing with change detection, typed reads by key texts, how key 4 tells rows
 * apart, whole-row get and set, deletion and copying by a key prefix, and updating from a second
 * list.
 */
#include "document/ParamRowKeys.h"
#include "document/RigaList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ASCII view of a test text, for failure messages.
std::string A(const char16_t* text) {
    // Narrows each char16_t unit to a char; this reads correctly for the ASCII texts used here and
    // feeds only failure messages.
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

CStringW W(const char16_t* text) {
    return CStringW(text);
}

// Sets the items in list order; the first test shows the order does not matter, because bags
// holding equal items in another order count as equal.
ContCampo Bag(std::initializer_list<std::pair<int, const char16_t*>> items) {
    ContCampo bag;
    for (const auto& [key, text] : items)
        bag.SetText(key, W(text));
    return bag;
}

// A key the bag lacks comes back as an empty text, and the tests rely on this to check that an
// item is gone.
std::u16string Text(const ContCampo& bag, int key) {
    CStringW out;
    bag.GetText(key, out);
    return std::u16string(out.Units());
}

// A parameter table as the document keeps it.
RigaList Params() {
    // Five rows come from the typed setters, each with three key texts, and a sixth is stored
    // directly with key 4 set; the delete and copy cases count from these 6 rows.
    RigaList list;
    list.SetParamText(W(u"abc"), W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1"));
    // The number is kept as text, so ReadingByKeyTexts reads it back as "2".
    list.SetParamInt(2, W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"DecimaliImporto"));
    list.SetParamInt(0, W(u"MAINWINDOW"), W(u"PLACEMENT"), W(u"IsMaximized"));
    list.SetParamInt(120, W(u"MAINWINDOW"), W(u"PLACEMENT"), W(u"PosLeft"));
    list.SetParamText(W(u"1"), W(u"TABELLA_100"), W(u"PARAMSHOWDATAUNIT"), W(u"vista"));
    // Only the key 4 differs from the Intestazione1 row.
    list.StoreParamRow(Bag({{kParamKey1Column, u"CARTELLA"},
                            {kParamKey2Column, u"DATIBASECARTELLA"},
                            {kParamKey3Column, u"Intestazione1"},
                            {kParamKey4Column, u"en"},
                            {kParamValueColumn, u"english header"}}));
    return list;
}

} // namespace

// StoreParamRow returns true only when it adds or changes a row; the first stored row gets row key
// 1.
TEST(ParamRows, StoringEqualValuesTwiceChangesNothing) {
    RigaList list;
    const ContCampo bag = Bag({{kParamKey1Column, u"EXPORT"}, {kParamKey2Column, u"HTML"}, {15, u"1"}});
    EXPECT_TRUE(list.StoreParamRow(bag));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.RowAt(0)->GetRowKey(), 1);
    // The same bag a second time matches an existing row with equal values, so nothing changes and
    // the call returns false.
    EXPECT_FALSE(list.StoreParamRow(bag));

    // Equal values in another item order are the same values.
    const ContCampo reordered = Bag({{15, u"1"}, {kParamKey2Column, u"HTML"}, {kParamKey1Column, u"EXPORT"}});
    EXPECT_FALSE(list.StoreParamRow(reordered));

    // Keys 1 and 2 match the existing row, so its bag is replaced rather than merged, item 15
    // disappears, and the count stays 1.
    EXPECT_TRUE(list.StoreParamRow(Bag({{kParamKey1Column, u"EXPORT"}, {kParamKey2Column, u"HTML"}})));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(Text(list.RowAt(0)->Values(), 15), u"") << "the whole values bag is replaced";

    // A bag without key 1 is refused and nothing is added.
    EXPECT_FALSE(list.StoreParamRow(Bag({{kParamKey2Column, u"no key 1"}, {kParamValueColumn, u"v"}})));
    EXPECT_EQ(list.GetCount(), 1);

    EXPECT_TRUE(list.SetParamValue(W(u"x"), W(u"S"), W(u"G"), W(u"I")));
    EXPECT_FALSE(list.SetParamValue(W(u"x"), W(u"S"), W(u"G"), W(u"I")));
    // An empty key 1 is refused by the typed setter as well.
    EXPECT_FALSE(list.SetParamInt(7, CStringW(), W(u"G"), W(u"I")));
}

// Lookups need exact key texts, compared with case. A miss returns false and leaves the out value
// empty, as the cases for a lower-case key 1, an empty key 3 and an unknown key 3 show.
TEST(ParamRows, ReadingByKeyTexts) {
    const RigaList list = Params();
    struct Case {
        const char16_t* k1;
        const char16_t* k2;
        const char16_t* k3;
        bool found;
        const char16_t* value;
    } cases[] = {
        {u"CARTELLA", u"DATIBASECARTELLA", u"Intestazione1", true, u"abc"},
        {u"CARTELLA", u"DATIBASECARTELLA", u"DecimaliImporto", true, u"2"},
        {u"MAINWINDOW", u"PLACEMENT", u"IsMaximized", true, u"0"},
        {u"cartella", u"DATIBASECARTELLA", u"Intestazione1", false, u""},
        {u"CARTELLA", u"DATIBASECARTELLA", u"", false, u""},
        {u"", u"DATIBASECARTELLA", u"Intestazione1", false, u""},
        {u"TABELLA_100", u"PARAMSHOWDATAUNIT", u"riga", false, u""},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a miss can be seen to overwrite it with an empty text.
        CStringW value = W(u"stale");
        // GetParamValue and GetParamText report the same found flag for every case.
        EXPECT_EQ(list.GetParamValue(value, W(c.k1), W(c.k2), W(c.k3)), c.found) << A(c.k3);
        EXPECT_EQ(std::u16string(value.Units()), c.value) << A(c.k3);
        EXPECT_EQ(list.GetParamText(value, W(c.k1), W(c.k2), W(c.k3)), c.found);
    }

    // Starts at 99 so the miss below shows the number reset to 0.
    int number = 99;
    EXPECT_TRUE(list.GetParamInt(number, W(u"MAINWINDOW"), W(u"PLACEMENT"), W(u"PosLeft")));
    EXPECT_EQ(number, 120);
    EXPECT_FALSE(list.GetParamInt(number, W(u"MAINWINDOW"), W(u"PLACEMENT"), W(u"PosTop")));
    EXPECT_EQ(number, 0);
    // The row exists, so the call returns true, but its text "abc" converts to 0.
    EXPECT_TRUE(list.GetParamInt(number, W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1")));
    EXPECT_EQ(number, 0) << "a text that is no number reads as 0";

    bool flag = true;
    // GetParamBool checks only whether a text is stored: the stored "0" reads as true, and a miss
    // resets the flag to false.
    EXPECT_TRUE(list.GetParamBool(flag, W(u"MAINWINDOW"), W(u"PLACEMENT"), W(u"IsMaximized")));
    EXPECT_TRUE(flag) << "any stored text, \"0\" too, is a set flag";
    EXPECT_FALSE(list.GetParamBool(flag, W(u"MAINWINDOW"), W(u"PLACEMENT"), W(u"PosTop")));
    EXPECT_FALSE(flag);
}

TEST(ParamRows, TheFourthKeyTellsRowsApart) {
    RigaList list = Params();
    CStringW value;
    // Looking up with three key texts finds the "abc" row, which has no key 4, and not the row
    // whose key 4 is "en".
    EXPECT_TRUE(list.GetParamValue(value, W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1")));
    EXPECT_EQ(value, W(u"abc"));
    // HasParamRow also compares key 4, so "en" is found and "de" is not.
    EXPECT_TRUE(list.HasParamRow(W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1"), W(u"en")));
    EXPECT_FALSE(list.HasParamRow(W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1"), W(u"de")));

    ContCampo bag = Bag({{kParamKey1Column, u"CARTELLA"},
                         {kParamKey2Column, u"DATIBASECARTELLA"},
                         {kParamKey3Column, u"Intestazione1"},
                         {kParamKey4Column, u"en"},
                         {77, u"dropped before the search"}});
    // FindParamRow first cuts the bag down to its key columns, which drops item 77, then searches.
    // On a hit it fills the bag with the row's values, keys included.
    EXPECT_TRUE(list.FindParamRow(bag));
    EXPECT_EQ(Text(bag, kParamValueColumn), u"english header");
    EXPECT_EQ(Text(bag, kParamKey4Column), u"en");

    bag = Bag({{kParamKey1Column, u"CARTELLA"}, {kParamKey4Column, u"fr"}, {77, u"dropped"}});
    // On a miss the bag keeps only keys 1 and 4, so it holds 2 items.
    EXPECT_FALSE(list.FindParamRow(bag));
    EXPECT_EQ(bag.CountItems(), 2) << "the bag is reduced to its keys";
    EXPECT_EQ(Text(bag, 77), u"");
}

TEST(ParamRows, WholeRowsOfValues) {
    RigaList list = Params();
    // Setting the single value replaces the whole row.
    const ContCampo options = Bag({{1, u"3"}, {10, u"text"}, {1101, u"1"}});
    // SetParamRow stores the options together with the three key texts and returns true because
    // the row is new.
    EXPECT_TRUE(list.SetParamRow(options, W(u"EXPORT"), W(u"XML"), CStringW()));
    // The stale key 5 shows that GetParamRow replaces the whole out bag.
    ContCampo out = Bag({{5, u"stale"}});
    EXPECT_TRUE(list.GetParamRow(out, W(u"EXPORT"), W(u"XML"), CStringW()));
    // The bag read back equals the options without any key columns, so key items are stripped on
    // read.
    EXPECT_TRUE(out.Equals(options));
    EXPECT_FALSE(list.SetParamRow(options, W(u"EXPORT"), W(u"XML"), CStringW()));

    // Setting only the value replaces the row's whole bag with the value column.
    EXPECT_TRUE(list.SetParamValue(W(u"v"), W(u"EXPORT"), W(u"XML"), CStringW()));
    EXPECT_TRUE(list.GetParamRow(out, W(u"EXPORT"), W(u"XML"), CStringW()));
    EXPECT_TRUE(out.Equals(Bag({{kParamValueColumn, u"v"}})));

    // A miss leaves the out bag empty.
    EXPECT_FALSE(list.GetParamRow(out, W(u"EXPORT"), W(u"TEXT"), CStringW()));
    EXPECT_TRUE(out.IsEmpty());

    // The bag's own key 4 stays when keys 1-3 are set.
    EXPECT_TRUE(
        list.SetParamRow(Bag({{kParamKey4Column, u"en"}, {1, u"x"}}), W(u"EXPORT"), W(u"XML"), CStringW()));
    // Keys 1 to 3 come from the arguments, but key 4 comes from the bag, so the row is now found
    // under "en".
    EXPECT_TRUE(list.HasParamRow(W(u"EXPORT"), W(u"XML"), CStringW(), W(u"en")));

    ContCampo keys = Bag({{kParamKey1Column, u"a"},
                          {kParamKey2Column, u"b"},
                          {kParamKey3Column, u"c"},
                          {kParamKey4Column, u"d"},
                          {kParamValueColumn, u"v"},
                          {32014, u"kept"}});
    // Only the four key columns are removed; the value and any other item stay.
    ClearParamKeys(keys);
    EXPECT_TRUE(keys.Equals(Bag({{kParamValueColumn, u"v"}, {32014, u"kept"}})));
}

// Each case starts from a fresh six-row table. Empty trailing keys widen the match, so "CARTELLA"
// alone removes its 3 rows and leaves 3. A gap, such as key 3 set with key 2 empty, or an empty
// key 1, is refused and leaves 6. No match still returns true.
TEST(ParamRows, DeleteByKeyTexts) {
    struct Case {
        const char16_t* k1;
        const char16_t* k2;
        const char16_t* k3;
        bool result;
        int left;
    } cases[] = {
        {u"CARTELLA", u"", u"", true, 3},
        {u"CARTELLA", u"DATIBASECARTELLA", u"Intestazione1", true, 4}, // key 4 is not looked at
        {u"MAINWINDOW", u"PLACEMENT", u"PosLeft", true, 5},
        {u"MAINWINDOW", u"", u"PosLeft", false, 6},
        {u"", u"PLACEMENT", u"", false, 6},
        {u"NOSUCH", u"", u"", true, 6},
    };
    for (const Case& c : cases) {
        RigaList list = Params();
        // For example, CARTELLA/DATIBASECARTELLA/Intestazione1 removes both the "abc" row and the
        // "en" row: 6 - 2 = 4 left.
        EXPECT_EQ(list.DeleteParams(W(c.k1), W(c.k2), W(c.k3)), c.result) << A(c.k1) << "/" << A(c.k3);
        EXPECT_EQ(list.GetCount(), c.left) << A(c.k1) << "/" << A(c.k3);
    }
}

// Copying uses the same prefix rule as deletion: all keys empty copies all 6 rows. The call
// returns true only when a row was added or changed, so no match or a key gap gives false with
// nothing copied.
TEST(ParamRows, CopyByKeyTexts) {
    struct Case {
        const char16_t* k1;
        const char16_t* k2;
        const char16_t* k3;
        bool result;
        int copied;
    } cases[] = {
        {u"", u"", u"", true, 6},
        {u"CARTELLA", u"", u"", true, 3},
        {u"MAINWINDOW", u"PLACEMENT", u"", true, 2},
        {u"MAINWINDOW", u"PLACEMENT", u"PosLeft", true, 1},
        {u"NOSUCH", u"", u"", false, 0},
        {u"", u"PLACEMENT", u"", false, 0},
        {u"MAINWINDOW", u"", u"PosLeft", false, 0},
    };
    const RigaList source = Params();
    for (const Case& c : cases) {
        RigaList target;
        EXPECT_EQ(target.CopyParamsFrom(source, W(c.k1), W(c.k2), W(c.k3)), c.result)
            << A(c.k1) << "/" << A(c.k2);
        EXPECT_EQ(target.GetCount(), c.copied) << A(c.k1) << "/" << A(c.k2);
        // A second copy finds every row equal.
        EXPECT_FALSE(target.CopyParamsFrom(source, W(c.k1), W(c.k2), W(c.k3)));
    }

    RigaList target;
    // A copied row keeps its key 4.
    target.CopyParamsFrom(source, W(u"CARTELLA"), CStringW(), CStringW());
    EXPECT_TRUE(target.HasParamRow(W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1"), W(u"en")))
        << "rows keep their key 4";

    RigaList self = Params();
    // Copying a list onto itself finds every row equal, so it returns false and the count stays 6.
    EXPECT_FALSE(self.CopyParamsFrom(self, CStringW(), CStringW(), CStringW()));
    EXPECT_EQ(self.GetCount(), 6);
}

// UpdateParamsFrom takes only the rows whose keys already exist in the target; equal lists give
// false.
TEST(ParamRows, UpdateTakesChangedRowsOnly) {
    RigaList list = Params();
    RigaList other = Params();
    EXPECT_FALSE(list.UpdateParamsFrom(other));

    other.SetParamText(W(u"new header"), W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1"));
    // This row exists only in other, and the update must not add it.
    other.SetParamText(W(u"only there"), W(u"OTHER"), W(u"G"), W(u"I"));
    // The row keys of rows 0 and 5 are saved to show that updated rows keep their identity and are
    // not replaced by new rows.
    const std::vector<int> keysBefore = {list.RowAt(0)->GetRowKey(), list.RowAt(5)->GetRowKey()};
    EXPECT_TRUE(list.UpdateParamsFrom(other));
    CStringW value;
    list.GetParamText(value, W(u"CARTELLA"), W(u"DATIBASECARTELLA"), W(u"Intestazione1"));
    EXPECT_EQ(value, W(u"new header"));
    EXPECT_FALSE(list.HasParamRow(W(u"OTHER"), W(u"G"), W(u"I"), CStringW()));
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(keysBefore, (std::vector<int>{list.RowAt(0)->GetRowKey(), list.RowAt(5)->GetRowKey()}));
    // A repeated update finds nothing changed.
    EXPECT_FALSE(list.UpdateParamsFrom(other));
}
