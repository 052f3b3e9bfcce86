// Lists of texts and bags, the text-key table and the pointer list.

#include "core/KeyIterator.h"
#include "core/ListaCStringW.h"
#include "core/ListaContCampo.h"
#include "core/PtrList.h"
#include "core/SeqIterator.h"
#include "core/TipoChiaviContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects every text by calling GetAt with a rising index until it returns false. A text with no
// data becomes an empty string, so the u16string constructor is never handed a null pointer.
std::vector<std::u16string> Texts(const ListaCStringW& list) {
    std::vector<std::u16string> out;
    CStringW text;
    for (int i = 0; list.GetAt(i, text); ++i)
        out.emplace_back(text.GetData() ? text.GetData() : u"", text.GetLength());
    return out;
}

// Converts one text the same way as Texts, with null data read as the empty string.
std::u16string Str(const CStringW& text) {
    return std::u16string(text.GetData() ? text.GetData() : u"", text.GetLength());
}

// Adds the texts in the order given, so index 0 holds the first literal.
ListaCStringW MakeList(std::initializer_list<const char16_t*> texts) {
    ListaCStringW list;
    for (const char16_t* t : texts)
        list.Add(CStringW(t));
    return list;
}

// Both -1 and 3 lie outside a three-text list. Each failing GetAt must also clear the out text.
// The copy and the assigned list are taken before "b" is removed, so they show whether each list
// owns its own texts.
TEST(ListaCStringWTest, GetAtCopiesAndAssignKeepOrderAndIndependence) {
    ListaCStringW list = MakeList({u"a", u"b", u"c"});
    CStringW out(u"stale");
    EXPECT_FALSE(list.GetAt(-1, out));
    EXPECT_FALSE(out.HasText());
    // Reset so the second failing call is seen clearing the text too, not just keeping the state
    // left by the first call.
    out = CStringW(u"stale");
    EXPECT_FALSE(list.GetAt(3, out));
    EXPECT_FALSE(out.HasText());
    ASSERT_TRUE(list.GetAt(2, out));
    EXPECT_EQ(Str(out), u"c");

    ListaCStringW copy(list);
    ListaCStringW assigned = MakeList({u"old"});
    // Assign replaces the old single text "old" rather than appending, so the result is exactly a,
    // b, c.
    assigned.Assign(list);
    list.RemoveText(CStringW(u"b"));
    const std::vector<std::u16string> abc = {u"a", u"b", u"c"};
    EXPECT_EQ(Texts(copy), abc);
    EXPECT_EQ(Texts(assigned), abc);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"a", u"c"}));
    assigned = assigned; // self-assignment keeps the list
    EXPECT_EQ(Texts(assigned), abc);
}

// RemoveText matches the whole text and its case. The two neighbouring "x" at indexes 0 and 1 must
// both go, while "X" stays. A default CStringW removes the entry made from u"", so both count as
// the same empty text.
TEST(ListaCStringWTest, RemoveTextTakesEveryMatchIncludingNeighbours) {
    ListaCStringW list = MakeList({u"x", u"x", u"X", u"y", u"x", u""});
    list.RemoveText(CStringW(u"x"));
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"X", u"y", u""}));
    list.RemoveText(CStringW());
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"X", u"y"}));

    ListaCStringW other = MakeList({u"Abc", u"aBC", u"abd", u"ABC"});
    // The no-case variant removes all three spellings of abc and leaves only "abd".
    other.RemoveTextNoCase(CStringW(u"abc"));
    EXPECT_EQ(Texts(other), (std::vector<std::u16string>{u"abd"}));
}

// Each line ends at "\r\n", at "\n\r", or at a lone "\r" or "\n". "a\n\rb\r" gives two lines,
// while "a\r\rb\n" gives three, one of them empty. Text after the last line end is dropped:
// "a\r\nb" yields only "a". A positive maxLines stops after that many lines, and 0 or -1 sets no
// limit. The list starts with "left over" and is reused, so each call must replace the whole
// content.
TEST(ListaCStringWTest, SplitLinesCutsAtEveryLineEndAndDropsTheUnendedTail) {
    struct Case {
        std::u16string text;
        int maxLines;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"a\r\nb", 0, {u"a"}},
        {u"a\n\nb\n", 0, {u"a", u"", u"b"}},
        {u"a\n\rb\r", 0, {u"a", u"b"}},
        {u"a\r\rb\n", 0, {u"a", u"", u"b"}},
        {u"\r\n\r\n", 0, {u"", u""}},
        {u"1\n2\n3\n4\n5\n", 2, {u"1", u"2"}},
        {u"1\n2\n3\n", -1, {u"1", u"2", u"3"}},
        {u"no line end", 0, {}},
    };
    ListaCStringW list = MakeList({u"left over"});
    for (const Case& c : cases) {
        CStringW text;
        // The length is passed explicitly, so the texts need not end in a terminator.
        text.SetText(c.text.data(), static_cast<unsigned>(c.text.size()));
        list.SplitLines(text, c.maxLines);
        EXPECT_EQ(Texts(list), c.lines) << std::string(c.text.begin(), c.text.end());
    }
}

// Keys count from 1, so key 1 reads the first field of a parsed row.
std::u16string Value(const ContCampo& row, int key) {
    CStringW text;
    row.GetText(key, text);
    return Str(text);
}

// Unlike SplitLines, a last line without a line end is kept. With the separator ';' and the flag
// true, a quoted field keeps its separator and loses its quotes. An empty line becomes a row with
// no fields. Each ParseLines call replaces the rows, giving a count of 3, not 5.
TEST(ListaContCampoTest, ParseLinesKeepsEmptyLinesAndAnUnendedLastLine) {
    ListaContCampo list;
    list.ParseLines(CStringW(u"a\r\nb"), u';', false);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Str(list.GetTextAt(0)), u"a");
    EXPECT_EQ(Str(list.GetTextAt(1)), u"b");

    list.ParseLines(CStringW(u"1;\"x;y\";3\n\n;z\r"), u';', true);
    ASSERT_EQ(list.GetCount(), 3);
    ContCampo row;
    ASSERT_TRUE(list.GetAt(0, row));
    EXPECT_EQ(Value(row, 2), u"x;y");
    EXPECT_EQ(Value(row, 3), u"3");
    ASSERT_TRUE(list.GetAt(1, row));
    EXPECT_TRUE(row.IsEmpty());
    ASSERT_TRUE(list.GetAt(2, row));
    EXPECT_EQ(Value(row, 1), u"");
    EXPECT_EQ(Value(row, 2), u"z");

    CStringW text;
    // ToText ends every row with "\r\n", including the last and the empty one. It puts the quotes
    // back around the field that holds the separator.
    list.ToText(text, u';', true);
    EXPECT_EQ(Str(text), u"1;\"x;y\";3\r\n\r\n;z\r\n");
}

// With two rows, -1 and 2 are the first indexes out of range on each side. Every index call must
// fail without side effects. GetAt must still clear the row, which carried key 7 beforehand.
TEST(ListaContCampoTest, IndexOperationsRefuseOutOfRange) {
    ListaContCampo list;
    EXPECT_EQ(list.FindRow(1, CStringW(u"a")), -1);
    list.AddChoice(CStringW(u"12"));
    list.AddChoice(CStringW(u"Beta"));
    ContCampo row;
    row.SetText(7, CStringW(u"stale"));
    for (int bad : {-1, 2}) {
        EXPECT_FALSE(list.GetAt(bad, row));
        EXPECT_TRUE(row.IsEmpty());
        EXPECT_FALSE(list.SetAt(bad, row));
        EXPECT_FALSE(list.RemoveAt(bad));
        EXPECT_FALSE(list.GetTextAt(bad).HasText());
        EXPECT_EQ(list.GetIntAt(bad), 0);
    }
    // AddChoice stores its text under keys 1, 3 and 4, so the row holds three items. GetIntAt
    // gives 12 for "12" and 0 for the non-numeric "Beta".
    ASSERT_TRUE(list.GetAt(1, row));
    EXPECT_EQ(Value(row, 1), u"Beta");
    EXPECT_EQ(Value(row, 3), u"Beta");
    EXPECT_EQ(Value(row, 4), u"Beta");
    EXPECT_EQ(row.CountItems(), 3);
    EXPECT_EQ(list.GetIntAt(0), 12);
    EXPECT_EQ(list.GetIntAt(1), 0);
    // FindRow compares the text under the given key with its case: "beta" finds nothing.
    EXPECT_EQ(list.FindRow(3, CStringW(u"Beta")), 1);
    EXPECT_EQ(list.FindRow(3, CStringW(u"beta")), -1);

    row.Clear();
    row.SetText(1, CStringW(u"new"));
    // SetAt stores a copy, so changing the row afterwards leaves the list at "new".
    ASSERT_TRUE(list.SetAt(0, row));
    row.SetText(1, CStringW(u"changed after"));
    EXPECT_EQ(Str(list.GetTextAt(0)), u"new");
    // RemoveAt shifts the following rows down, so "Beta" moves to index 0.
    ASSERT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(Str(list.GetTextAt(0)), u"Beta");
    EXPECT_EQ(list.GetCount(), 1);
}

// A null value gives a row with no fields at all; otherwise key 1 holds "r" and key 2 the value.
ListaContCampo RowsWithKey2(std::initializer_list<const char16_t*> values) {
    ListaContCampo list;
    for (const char16_t* v : values) {
        ContCampo row;
        if (v) {
            row.SetText(1, CStringW(u"r"));
            row.SetText(2, CStringW(v));
        }
        list.Add(row);
    }
    return list;
}

// GetMaxText compares as plain text, so "c9" beats "c10" because '9' > '1', and lower case beats
// upper case. GetMinText also compares as text: "12" < "5" < "7", so "12" is the minimum. On an
// empty list, both return an empty text.
TEST(ListaContCampoTest, MaxAndMinTextsAndBulkChanges) {
    ListaContCampo list = RowsWithKey2({u"b", u"B", u"c10", u"c9"});
    EXPECT_EQ(Str(list.GetMaxText(2)), u"c9");
    // Letters sort above the ceiling "999999999", so only digit texts can be the minimum.
    EXPECT_FALSE(list.GetMinText(2, false).HasText());
    EXPECT_EQ(Str(RowsWithKey2({u"5", u"12", u"7"}).GetMinText(2, false)), u"12");
    EXPECT_FALSE(ListaContCampo().GetMaxText(2).HasText());
    EXPECT_FALSE(ListaContCampo().GetMinText(2, true).HasText());

    // An empty bag counts only when asked for; nothing below the ceiling gives empty.
    ListaContCampo withEmpty = RowsWithKey2({u"5", nullptr});
    EXPECT_EQ(Str(withEmpty.GetMinText(2, false)), u"5");
    EXPECT_FALSE(withEmpty.GetMinText(2, true).HasText());
    // A value equal to the ceiling is not taken, so neither value qualifies and the result is
    // empty.
    EXPECT_FALSE(RowsWithKey2({u"999999999", u"A"}).GetMinText(2, false).HasText());

    // SetTextInAll adds key 5 to every row. RemoveRowsNotMatching then keeps only the rows whose
    // key 2 equals "c10" exactly.
    list.SetTextInAll(5, CStringW(u"k"));
    list.RemoveRowsNotMatching(2, CStringW(u"c10"));
    ASSERT_EQ(list.GetCount(), 1);
    ContCampo row;
    ASSERT_TRUE(list.GetAt(0, row));
    EXPECT_EQ(Value(row, 2), u"c10");
    EXPECT_EQ(Value(row, 5), u"k");

    // The copy must not share rows: rewriting key 2 in the source leaves the copy at "c10".
    ListaContCampo copy(list);
    list.SetTextInAll(2, CStringW(u"x"));
    ASSERT_TRUE(copy.GetAt(0, row));
    EXPECT_EQ(Value(row, 2), u"c10");
}

// The key hash, written out: h = length; the first length bytes of the UTF-16
// storage XORed in as little-endian 32-bit words.
unsigned ReferenceHash(const std::u16string& key) {
    const unsigned n = static_cast<unsigned>(key.size());
    unsigned h = n;
    // The loop runs over n bytes, where n counts UTF-16 units, so only the first half of the
    // storage is hashed. Byte b comes from unit b/2: the low byte when b is even, the high byte
    // when b is odd. It lands in byte lane b%4. For "abcde", n=5 and the bytes are 61 00 62 00 63.
    // That gives h = 5 ^ 0x61 ^ 0x62<<16 ^ 0x63, with byte 4 back in lane 0.
    for (unsigned b = 0; b < n; ++b) {
        const char16_t unit = key[b / 2];
        const unsigned byte = b % 2 == 0 ? (unit & 0xFFu) : (unit >> 8);
        h ^= byte << (8 * (b % 4));
    }
    return h;
}

// The table has 101 buckets, and BucketOf must equal ReferenceHash modulo 101. The test keys cover
// lengths 0 to 9 and units above 0xFF, so high bytes count.
TEST(TipoChiaviContainerTest, KeysGoToBucketHashModulo101) {
    TipoChiaviContainer table;
    EXPECT_EQ(table.GetBucketCount(), 101);
    const CStringW five(u"abcde");
    EXPECT_EQ(table.Hash(&five), 5u ^ (0x61u | 0x62u << 16) ^ 0x63u);
    for (const char16_t* k : {u"", u"a", u"ab", u"abc", u"abcd", u"abcdefghi", u"\u20ac\u00e9x"}) {
        const CStringW key(k);
        EXPECT_EQ(table.BucketOf(&key), static_cast<int>(ReferenceHash(k) % 101u)) << Str(key).size();
    }
    const CStringW none;
    EXPECT_EQ(table.Hash(&none), 0u);

    // Walking the table goes bucket by bucket, each chain in insertion order.
    std::vector<std::u16string> keys;
    // Each key is "k", then a digit, then a unit at 0x100+i. All 300 keys are distinct, and their
    // values are their insertion indexes.
    for (int i = 0; i < 300; ++i)
        keys.push_back(u"k" + std::u16string(1, char16_t(u'0' + i % 10)) +
                       std::u16string(1, char16_t(0x100 + i)));
    for (size_t i = 0; i < keys.size(); ++i)
        table.AddIfAbsent(CStringW(keys[i].c_str()), static_cast<int>(i));
    KeyIterator it(table);
    int lastBucket = -1, lastValue = -1, visited = 0;
    // Buckets must never go down, and values must rise within a bucket, which proves insertion
    // order in each chain. The visited count proves each of the 300 entries is reached once.
    for (bool ok = it.First(); ok; ok = it.Next(), ++visited) {
        const KeyIndexEntry* entry = it.GetElementAs<KeyIndexEntry>();
        const int bucket = static_cast<int>(ReferenceHash(keys[entry->value]) % 101u);
        ASSERT_GE(bucket, lastBucket);
        if (bucket == lastBucket) {
            EXPECT_GT(entry->value, lastValue);
        }
        lastBucket = bucket;
        lastValue = entry->value;
    }
    EXPECT_EQ(visited, 300);
}

// AddIfAbsent refuses an existing key and keeps its first value, so "Konto" stays at 1. A default
// CStringW and u"" count as one key, so the table holds 3 entries.
TEST(TipoChiaviContainerTest, LookupIsCaseSensitiveAndTheEmptyKeyIsAKey) {
    TipoChiaviContainer table;
    EXPECT_TRUE(table.AddIfAbsent(CStringW(u"Konto"), 1));
    EXPECT_FALSE(table.AddIfAbsent(CStringW(u"Konto"), 2));
    EXPECT_TRUE(table.AddIfAbsent(CStringW(u"konto"), 3));
    EXPECT_TRUE(table.AddIfAbsent(CStringW(), 4));
    EXPECT_FALSE(table.AddIfAbsent(CStringW(u""), 5));
    EXPECT_EQ(table.GetCount(), 3);

    KeyIterator it(table);
    const CStringW konto(u"Konto"), lower(u"konto"), empty, absent(u"KONTO");
    ASSERT_TRUE(it.Find(&konto));
    EXPECT_EQ(it.GetElementAs<KeyIndexEntry>()->value, 1);
    ASSERT_TRUE(it.Find(&lower));
    EXPECT_EQ(it.GetElementAs<KeyIndexEntry>()->value, 3);
    ASSERT_TRUE(it.Find(&empty));
    EXPECT_EQ(it.GetElementAs<KeyIndexEntry>()->value, 4);
    EXPECT_FALSE(it.Find(&absent));
    EXPECT_EQ(table.FindEntry(absent), nullptr);
    ASSERT_NE(table.FindEntry(lower), nullptr);
    // FindEntry returns the stored entry itself, so writing through it changes what later lookups
    // see.
    table.FindEntry(lower)->value = 30;
    EXPECT_EQ(table.FindEntry(lower)->value, 30);
}

// MarkAll sets every value to -1. Giving an entry any other value keeps it, and RemoveMarked drops
// the rest. Every third of 200 keys, indexes 0 to 198, leaves 67.
TEST(TipoChiaviContainerTest, RemoveMarkedDropsOnlyEntriesStillMarked) {
    TipoChiaviContainer table;
    for (int i = 0; i < 200; ++i)
        table.AddIfAbsent(CStringW(std::u16string(1, char16_t(u'A' + i)).c_str()), i);
    table.MarkAll();
    int marked = 0;
    table.ForEach([&](void* e) { marked += static_cast<KeyIndexEntry*>(e)->value == -1; });
    EXPECT_EQ(marked, 200);
    // Keep every third key, as an index rebuild does for the keys it finds again.
    for (int i = 0; i < 200; i += 3)
        table.FindEntry(CStringW(std::u16string(1, char16_t(u'A' + i)).c_str()))->value = i;
    table.RemoveMarked();
    EXPECT_EQ(table.GetCount(), 67);
    for (int i = 0; i < 200; ++i) {
        const KeyIndexEntry* entry = table.FindEntry(CStringW(std::u16string(1, char16_t(u'A' + i)).c_str()));
        if (i % 3 == 0) {
            ASSERT_NE(entry, nullptr) << i;
            EXPECT_EQ(entry->value, i);
        } else {
            EXPECT_EQ(entry, nullptr) << i;
        }
    }
}

// Walk moves the list's cursor, so any cursor test must come before a walk or set the cursor again
// afterwards.
std::vector<int> Walk(PtrList& list) {
    std::vector<int> out;
    for (void* p = list.First(); p; p = list.Next())
        out.push_back(*static_cast<int*>(p));
    return out;
}

// Pushing 4 down to 0 at the front gives the order 0..4, and the cursor rests on the last node
// pushed. Find moves a hit to the head and puts the cursor on it. A miss returns null and clears
// the cursor, which makes the following RemoveCurrent do nothing.
TEST(PtrListTest, PushFindMoveToFrontAndRemove) {
    int v[5] = {0, 1, 2, 3, 4};
    PtrList list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.MoveToLast(), nullptr);
    for (int i = 4; i >= 0; --i)
        list.PushFront(&v[i]);
    EXPECT_EQ(list.GetCursor()->data, &v[0]);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 5);

    EXPECT_EQ(list.Find(&v[2]), &v[2]); // the third moves to the front
    EXPECT_EQ(list.GetCursor()->data, &v[2]);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 0, 1, 3, 4}));
    EXPECT_EQ(list.Find(&v[2]), &v[2]); // already the head
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 0, 1, 3, 4}));

    int absent = 9;
    EXPECT_EQ(list.Find(&absent), nullptr);
    EXPECT_EQ(list.GetCursor(), nullptr);
    list.RemoveCurrent(); // no cursor: nothing
    list.Remove(&absent);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 0, 1, 3, 4}));
    EXPECT_EQ(list.Count(), 5);

    // Remove goes through the same move-to-head step, then removes the head, so the other nodes
    // keep their order.
    list.Remove(&v[3]); // moved to the head, then removed
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 0, 1, 4}));
    EXPECT_EQ(list.Count(), 4);
}

// RemoveCurrent relinks the previous node to the next one and moves the cursor there. Removing the
// last node leaves no cursor, so Next returns null.
TEST(PtrListTest, RemoveCurrentKeepsTheCursorOnTheFollowingNode) {
    int v[4] = {0, 1, 2, 3};
    PtrList list;
    for (int i = 3; i >= 0; --i)
        list.PushFront(&v[i]);
    list.First();
    list.Advance(); // on 1
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCursor()->data, &v[2]);
    list.RemoveCurrent(); // the node before is unchanged, so 3 links after 0
    EXPECT_EQ(list.GetCursor()->data, &v[3]);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 3}));

    PtrList::Node* last = list.MoveToLast();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->data, &v[3]);
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    list.First();
    list.RemoveCurrent(); // the head: the list is empty now
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    list.PushFront(&v[1]);
    list.PushFront(&v[0]);
    // Nodes left at destruction are freed, the data never.
}

} // namespace
