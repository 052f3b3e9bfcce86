/*
 * Checks CStringA, the byte text type, through GoogleTest cases. The cases cover empty texts
 * without a buffer, shared buffers that are copied on the first change, zero bytes inside the
 * length, range clamping, searching, comparison, code-page and wide conversions, and field
 * editing. The helpers B and U copy exactly GetLength units into a standard string, so embedded
 * zeros and the buffer-less empty state compare directly. Some cases first empty the shared record
 * pool, because a reused record can be larger than a fresh one and would upset the capacity
 * checks.
 */
#include "core/CStringA.h"

#include "core/ListaCStringRefSalvati.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Reads exactly GetLength bytes rather than stopping at a terminator, so zero bytes inside the
// text stay visible. A null data pointer, which empty texts have, gives the empty string.
std::string B(const CStringA& t) {
    return t.GetData() ? std::string(t.GetData(), t.GetLength()) : std::string();
}

// Wide counterpart of B. It takes CStringWBase so that CStringW values and the results of ToWide
// or EscapeXml can all be compared.
std::u16string U(const CStringWBase& t) {
    return t.GetData() ? std::u16string(t.GetData(), t.GetLength()) : std::u16string();
}

// A text holding exactly these bytes, zero bytes included.
CStringA Bytes(std::string_view s) {
    CStringA t;
    // AppendBytes takes an explicit count, so zero bytes in s are kept. This helper is how the
    // cases build texts with embedded zeros.
    t.AppendBytes(s.data(), unsigned(s.size()));
    return t;
}

// Frees every pooled record, so the next allocation is fresh and its capacity is its own rounded
// request, not that of a reused larger record.
void EmptyPool() {
    ListaCStringRefSalvati::Instance()->FreeAll();
}

} // namespace

// Null, empty-literal and default construction all leave the text with no buffer. GetAt answers 0
// instead of reading memory.
TEST(CStringA, EmptyTextsOwnNoBuffer) {
    const CStringA fromNull(nullptr), fromEmpty(""), byDefault;
    for (const CStringA* t : {&fromNull, &fromEmpty, &byDefault}) {
        EXPECT_EQ(t->GetLength(), 0u);
        EXPECT_EQ(t->GetData(), nullptr);
        EXPECT_EQ(t->GetAt(0), 0);
        // 0u - 1 wraps to the largest unsigned value, so an index far past the end is checked as
        // well as index 0.
        EXPECT_EQ(t->GetAt(0u - 1), 0);
    }
    // With the pool empty, the three-byte text gets a fresh record rounded up to the 64-byte
    // minimum.
    EmptyPool();
    const CStringA abc("abc");
    EXPECT_EQ(B(abc), "abc");
    EXPECT_EQ(abc.GetCapacity(), 64u);
}

// Each change must detach the copy from the buffer it shares with the original before writing. The
// ASSERT proves the two really share a buffer first, so a missed detach would show up as a changed
// original.
TEST(CStringA, ChangingACopyLeavesTheOriginal) {
    const struct {
        const char* name;
        std::function<void(CStringA&)> change;
    } cases[] = {
        {"AppendChar", [](CStringA& t) { t.AppendChar('!', 10); }},
        {"SetAt", [](CStringA& t) { t.SetAt('X', 1); }},
        {"MakeUpper", [](CStringA& t) { t.MakeUpper(); }},
        {"DeleteRange", [](CStringA& t) { t.DeleteRange(1, 3); }},
        {"InsertChar", [](CStringA& t) { t.InsertChar('-', 0); }},
        {"ReplaceChar", [](CStringA& t) { t.ReplaceChar('l', 'L'); }},
        {"SetLength", [](CStringA& t) { t.SetLength(2, ' '); }},
        {"Clear", [](CStringA& t) { t.Clear(); }},
        {"TrimChar", [](CStringA& t) { t.TrimChar('h'); }},
        {"Reverse", [](CStringA& t) { t.Reverse(); }},
        {"MaskBytes", [](CStringA& t) { t.MaskBytes(); }},
        {"ConvertToOem", [](CStringA& t) { t.ConvertToOem(); }},
        {"ConvertToAnsi", [](CStringA& t) { t.ConvertToAnsi(2); }},
        {"SetFromWide", [](CStringA& t) { t.SetFromWide(CStringW(u"x"), 0); }},
        {"GetWritableBuffer", [](CStringA& t) { t.GetWritableBuffer()[0] = 'J'; }},
    };
    for (const auto& c : cases) {
        // The final byte is above 0x7F, so the conversions that leave plain ASCII alone still have
        // a byte to change in the copy.
        const CStringA original("hell\xE9");
        CStringA copy(original);
        ASSERT_EQ(copy.GetData(), original.GetData());
        c.change(copy);
        EXPECT_EQ(B(original), "hell\xE9") << c.name;
        // Confirms that each change really alters the copy; otherwise an unchanged original would
        // prove nothing.
        EXPECT_NE(B(copy), "hell\xE9") << c.name;
    }
}

// Copies inside the type keep the bytes before the first zero byte and zero
// the rest; sharing copies keep everything.
TEST(CStringA, AssignIntoAnOwnedBufferCopiesTheZeroTerminatedForm) {
    const CStringA source = Bytes(std::string_view("abcd\0fghij", 10));
    CStringA owner;
    ASSERT_TRUE(owner.Reserve(64));
    owner.AssignText("x");
    const char* buffer = owner.GetData();
    // owner already holds its own reserved buffer, so the assignment copies into it. The ten-byte
    // length stays, "abcd" is kept, and the six bytes after the first zero come out as zeros.
    owner = source;
    EXPECT_EQ(owner.GetData(), buffer); // copied, not shared
    EXPECT_EQ(B(owner), std::string("abcd\0\0\0\0\0\0", 10));

    // Copy construction shares source's buffer, so all ten bytes come through, including those
    // after the zero.
    const CStringA shared(source);
    EXPECT_EQ(B(shared), std::string("abcd\0fghij", 10));
    CStringA assignedShared;
    assignedShared = source; // no own buffer: shares
    EXPECT_EQ(assignedShared.GetData(), source.GetData());
    EXPECT_EQ(B(assignedShared), std::string("abcd\0fghij", 10));
}

// AppendChar, AppendBytes and InsertAt treat a zero byte as ordinary content, and the length
// counts it.
TEST(CStringA, ByteBuildersKeepZeroBytes) {
    CStringA t;
    for (char c : std::string("a\0b\0", 4))
        EXPECT_TRUE(t.AppendChar(c, 10));
    EXPECT_EQ(B(t), std::string("a\0b\0", 4));
    t.AppendBytes("\0z", 2);
    EXPECT_EQ(B(t), std::string("a\0b\0\0z", 6));
    // Inserting the two bytes at index 1 puts them between "a" and the old tail: "a" + "\0y" +
    // "\0b\0\0z".
    t.InsertAt(Bytes(std::string_view("\0y", 2)), 1);
    EXPECT_EQ(B(t), std::string("a\0y\0b\0\0z", 8));
    // A self-assignment of a text with zero bytes changes nothing.
    const CStringA& same = t;
    // The zero-terminated copy path seen above would cut the bytes after the first zero;
    // self-assignment must keep all eight.
    t = same;
    EXPECT_EQ(B(t), std::string("a\0y\0b\0\0z", 8));
}

// Without room to grow by, AppendChar must still never write past the buffer.
TEST(CStringA, AppendCharWithoutGrowthStillFits) {
    TrimStringPool(); // a pooled record may be larger than the 64 bytes this case needs
    CStringA t;
    // 62 bytes plus the terminator fill a 64-byte record. Three appends with growth step 0 pass
    // that capacity, so AppendChar has to enlarge the buffer anyway.
    ASSERT_TRUE(t.SetLength(62, 'a'));
    ASSERT_EQ(t.GetCapacity(), 64u);
    for (char c : {'b', 'c', 'd'})
        EXPECT_TRUE(t.AppendChar(c, 0));
    EXPECT_EQ(t.GetLength(), 65u);
    EXPECT_EQ(B(t).substr(60), "aabcd");
    // 65 bytes plus the terminator need at least 66.
    EXPECT_GE(t.GetCapacity(), 66u);
}

// Each call reads from the text it writes into. The results show the source is read as it was
// before the write.
TEST(CStringA, AppendAndInsertTheTextItself) {
    CStringA t("ab");
    t.Append(t);
    EXPECT_EQ(B(t), "abab");
    // "abab" with itself inserted at 1 gives "a" + "abab" + "bab" = "aababbab".
    t.InsertAt(t, 1);
    EXPECT_EQ(B(t), "aababbab");
    // The end 100 is clamped to the length, so the whole text is replaced by its own old contents
    // and nothing changes.
    t.ReplaceRange(0, 100, t);
    EXPECT_EQ(B(t), "aababbab");
    CStringA big;
    big.SetLength(63, 'x'); // the append must grow the buffer it reads from
    big.Append(big);
    EXPECT_EQ(B(big), std::string(126, 'x'));
}

// When one operand is empty, operator+ returns a text that shares the other operand's buffer. The
// operands themselves are never changed.
TEST(CStringA, PlusSharesWhenOneSideIsEmpty) {
    const CStringA ab("ab"), empty;
    EXPECT_EQ((ab + empty).GetData(), ab.GetData());
    EXPECT_EQ((empty + ab).GetData(), ab.GetData());
    EXPECT_EQ(B(ab + CStringA("cd")), "abcd");
    EXPECT_EQ(B(ab), "ab");
}

// SetAt and DeleteAt need an index below the length. InsertChar also accepts the length itself,
// which appends. DeleteRange refuses a start past its end.
TEST(CStringA, IndexesOutsideTheTextChangeNothing) {
    CStringA t("hello");
    EXPECT_FALSE(t.SetAt('x', 5));
    EXPECT_FALSE(t.DeleteAt(5));
    EXPECT_FALSE(t.InsertChar('x', 6));
    EXPECT_TRUE(t.InsertChar('!', 5));
    EXPECT_FALSE(t.DeleteRange(3, 1));
    EXPECT_EQ(B(t), "hello!");
    // An end past the length is clamped, so this deletes from index 3 to the end.
    EXPECT_TRUE(t.DeleteRange(3, 100));
    EXPECT_EQ(B(t), "hel");
    EXPECT_FALSE(t.DeleteRange(0u - 1, 0u - 2)); // both taken as the length: empty range
    EXPECT_EQ(B(t), "hel");
    EXPECT_TRUE(t.DeleteLeft(99));
    EXPECT_EQ(t.GetLength(), 0u);
    EXPECT_FALSE(t.DeleteLeft(1));
    EXPECT_FALSE(t.DeleteAt(0));
    // DeleteFirst returns nothing to check here; on the empty text it only has to do no harm.
    t.DeleteFirst();
    EXPECT_EQ(t.GetAt(0u - 1), 0);
}

// GetRange's third argument is an inclusive end: 2..3 gives "cd". An end past the text is clamped.
// An end before the start still yields the character at the start. A start equal to the length
// gives the empty text with true. Only an empty source returns false.
TEST(CStringA, SubTextsClampTheirRanges) {
    const CStringA t("abcdef");
    CStringA out("old");
    EXPECT_TRUE(t.GetRange(out, 2, 3));
    EXPECT_EQ(B(out), "cd");
    EXPECT_TRUE(t.GetRange(out, 4, 100));
    EXPECT_EQ(B(out), "ef");
    EXPECT_TRUE(t.GetRange(out, 5, 1));
    EXPECT_EQ(B(out), "f");
    EXPECT_TRUE(t.GetRange(out, 6, 9));
    EXPECT_EQ(out.GetLength(), 0u);
    EXPECT_FALSE(CStringA().GetRange(out, 0, 1));

    // SplitAt keeps the bytes before the index and moves the rest into tail. The index must be
    // below the length, so 6 fails on six bytes, and splitting a text into itself is refused.
    CStringA split("abcdef"), tail;
    EXPECT_FALSE(split.SplitAt(tail, 6));
    EXPECT_TRUE(split.SplitAt(tail, 2));
    EXPECT_EQ(B(split), "ab");
    EXPECT_EQ(B(tail), "cdef");
    EXPECT_TRUE(split.SplitAt(tail, 0));
    EXPECT_EQ(split.GetLength(), 0u);
    EXPECT_EQ(B(tail), "ab");
    EXPECT_FALSE(tail.SplitAt(tail, 1));
}

// CopyTo writes at most size - 1 bytes plus a zero, so 3 gives "he" and a terminator. A size of 0
// takes the destination as large enough for the whole text.
TEST(CStringA, CopyToRespectsTheDestinationSize) {
    const CStringA t("hello");
    char small[3] = {'x', 'x', 'x'};
    t.CopyTo(small, 3);
    EXPECT_EQ(std::string(small, 3), std::string("he\0", 3));
    char all[6];
    t.CopyTo(all, 0);
    EXPECT_STREQ(all, "hello");
    char one[1] = {'x'};
    // An empty text still writes the terminator.
    CStringA().CopyTo(one, 1);
    EXPECT_EQ(one[0], 0);
}

// GetWritableBuffer gives at least 64 bytes even to an empty text. SyncLength then sets the length
// from the first zero byte.
TEST(CStringA, WritableBufferAndSyncLength) {
    CStringA t;
    char* p = t.GetWritableBuffer();
    ASSERT_NE(p, nullptr);
    EXPECT_GE(t.GetCapacity(), 64u);
    std::memcpy(p, "filled", 7);
    t.SyncLength();
    EXPECT_EQ(B(t), "filled");
    std::memset(p, 'z', t.GetCapacity()); // no terminator at all: cut to capacity - 1
    t.SyncLength();
    EXPECT_EQ(t.GetLength(), t.GetCapacity() - 1);
    // SyncLength also writes a terminator at capacity - 1, so the text stays zero-terminated.
    EXPECT_EQ(t.GetData()[t.GetLength()], 0);
}

// ReplaceFirst changes only the first match, accepts an empty replacement, and returns false when
// nothing matches. ReplaceChar changes every occurrence.
TEST(CStringA, ReplaceFirstAndCharacters) {
    CStringA t("a-b-c");
    EXPECT_TRUE(t.ReplaceFirst(CStringA("-"), CStringA("+-")));
    EXPECT_EQ(B(t), "a+-b-c");
    EXPECT_TRUE(t.ReplaceFirst(CStringA("+"), CStringA()));
    EXPECT_EQ(B(t), "a-b-c");
    EXPECT_FALSE(t.ReplaceFirst(CStringA("x"), CStringA("y")));
    EXPECT_TRUE(t.ReplaceFirstChar('-', '='));
    EXPECT_EQ(B(t), "a=b-c");
    t.ReplaceChar('-', '=');
    EXPECT_EQ(B(t), "a=b=c");
    EXPECT_FALSE(CStringA().ReplaceFirstChar('a', 'b'));
}

TEST(CStringA, FindAndCharacterSearches) {
    const CStringA t("xx \xC4"
                     "BC abcd abc");
    unsigned pos = 0;
    // With the third argument true, the needle is found at index 3 even though its first byte
    // differs from the text's. With it false, the needle is not found.
    EXPECT_TRUE(t.Find(CStringA("\xE4"
                                "bc"),
                       pos, true, false));
    EXPECT_EQ(pos, 3u);
    pos = 0;
    EXPECT_FALSE(t.Find(CStringA("\xE4"
                                 "bc"),
                        pos, false, false));
    // A match inside a word is passed over for a later whole word.
    pos = 4;
    // From 4, the "abc" inside "abcd" at 7 is passed over because the fourth argument asks for
    // whole words, leaving the match at 12.
    EXPECT_TRUE(t.Find(CStringA("abc"), pos, false, true));
    EXPECT_EQ(pos, 12u);
    // Starting at the length leaves nothing to search.
    pos = t.GetLength();
    EXPECT_FALSE(t.Find(CStringA("c"), pos, false, false));

    // Searches stop at the first zero byte.
    const CStringA z = Bytes(std::string_view("ab\0cd", 5));
    pos = 0;
    EXPECT_FALSE(z.Find(CStringA("cd"), pos, false, false));
    pos = 0;
    EXPECT_FALSE(z.FindChar('c', pos));
    pos = 0;
    EXPECT_TRUE(z.FindChar('b', pos));
    EXPECT_EQ(pos, 1u);
    EXPECT_FALSE(z.ContainsChar('d'));
    // ContainsChar(0) is true because a zero byte lies inside z's length. The empty text has no
    // bytes at all.
    EXPECT_TRUE(z.ContainsChar(0));
    EXPECT_FALSE(CStringA().ContainsChar(0));
    EXPECT_FALSE(z.ContainsText("cd"));
    EXPECT_TRUE(z.ContainsText("ab"));
    // EqualsText stops at z's first zero, so z equals "ab". nullptr and "" both equal the empty
    // text.
    EXPECT_TRUE(z.EqualsText("ab"));
    EXPECT_TRUE(CStringA().EqualsText(nullptr));
    EXPECT_TRUE(CStringA().EqualsText(""));
    EXPECT_FALSE(CStringA("a").EqualsText(nullptr));
    EXPECT_TRUE(t.StartsWith(CStringA("xx ")));
    EXPECT_TRUE(t.StartsWith(CStringA()));
    EXPECT_FALSE(CStringA("x").StartsWith(CStringA("xx")));
    EXPECT_TRUE(t.Contains(CStringA("abcd")));
    // StartsWith accepts an empty prefix, while Contains returns false for an empty needle.
    EXPECT_FALSE(t.Contains(CStringA()));
}

// When one side is empty, Compare returns exactly -1 or 1; otherwise only the sign is checked.
// Bytes compare unsigned, so "B" sorts before "a", and 0xE9 sorts after both.
TEST(CStringA, CompareIsUnsignedByteOrder) {
    const CStringA empty, a("a"), b("b"), e("\xE9"), upperB("B");
    EXPECT_EQ(empty.Compare(a), -1);
    EXPECT_EQ(a.Compare(empty), 1);
    EXPECT_EQ(empty.Compare(CStringA()), 0);
    EXPECT_LT(a.Compare(e), 0); // 0x61 before 0xE9
    EXPECT_LT(upperB.Compare(a), 0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(CStringA("ab") > a);
    EXPECT_TRUE(a == CStringA("a"));
    EXPECT_TRUE(a != b);
}

// Digit runs compare by numeric value and letters ignore case. "x007y" equals "x7y" because
// leading zeros do not count, and equal numbers fall through to the next letters, as in "x007a"
// before "x7b".
TEST(CStringA, CompareNatural) {
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"a2", "a10", -1},
        {"a10", "b1", -1},
        {"ABC", "abc", 0},
        {"x007y", "x7y", 0},
        {"x007a", "x7b", -1},
        {"item", "item2", -1},
        {"", "a", -1},
        {"a", "", 1},
        {"99999999999999999999", "100000000000000000000", -1},
        {"n18446744073709551617", "n1", 1},
        {"v4294967296", "v4294967295", 1},
        {"\xE9", "e", 1},
    };
    for (const auto& c : cases) {
        const int r = CStringA(c.a).CompareNatural(CStringA(c.b));
        // (r > 0) - (r < 0) maps any result to -1, 0 or 1. Checking both argument orders requires
        // the sign to flip.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        const int back = CStringA(c.b).CompareNatural(CStringA(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
    }
}

TEST(CStringA, Crc32RunsOverEveryByte) {
    // By these cases, seed 0 starts the register at all ones, and any other seed continues an
    // earlier result. No final inversion is applied, hence the complement of the standard CRC-32
    // check value, and an empty text returns its seed.
    EXPECT_EQ(CStringA("123456789").Crc32(0), ~0xCBF43926u);
    EXPECT_EQ(CStringA().Crc32(0), 0xFFFFFFFFu);
    EXPECT_EQ(CStringA().Crc32(1234), 1234u);
    const CStringA whole("123456789");
    EXPECT_EQ(CStringA("6789").Crc32(CStringA("12345").Crc32(0)), whole.Crc32(0));
    // Bytes after a zero byte still feed the checksum.
    EXPECT_NE(Bytes(std::string_view("a\0b", 3)).Crc32(0), Bytes(std::string_view("a\0c", 3)).Crc32(0));
}

// Dots, slashes and backslashes become underscores, with runs collapsed to one. Spaces are
// dropped. A trailing underscore is removed, a leading one is kept, and parentheses stay. The flag
// upper-cases the result, and out's old contents are replaced.
TEST(CStringA, ToIdentifier) {
    const struct {
        const char* text;
        bool upper;
        const char* expected;
    } cases[] = {
        {"a.b/c\\d", false, "a_b_c_d"},
        {"  my  name  ", false, "myname"},
        {"ab..cd./", false, "ab_cd"},
        {"..ab", false, "_ab"},
        {"Amount (CHF)", false, "Amount(CHF)"},
        {"total.eur", true, "TOTAL_EUR"},
        {"x_", false, "x"},
    };
    for (const auto& c : cases) {
        CStringA out("old");
        CStringA(c.text).ToIdentifier(out, c.upper);
        EXPECT_EQ(B(out), c.expected) << c.text;
    }
}

// TrimChar trims both ends. TrimCharAtSide(true, c) trims only the right end. TrimLeadingChar
// removes every leading copy in one call and returns false when there is none or the byte is zero.
TEST(CStringA, TrimmingRemovingAndKeeping) {
    CStringA t("--a-b--");
    t.TrimChar('-');
    EXPECT_EQ(B(t), "a-b");
    t = CStringA("xxaxx");
    t.TrimCharAtSide(true, 'x');
    EXPECT_EQ(B(t), "xxa");
    EXPECT_TRUE(t.TrimLeadingChar('x'));
    EXPECT_FALSE(t.TrimLeadingChar('x'));
    EXPECT_FALSE(t.TrimLeadingChar(0));
    EXPECT_EQ(B(t), "a");

    // RemoveChar looks only before the first zero byte; the rest is kept.
    CStringA z = Bytes(std::string_view("a,b,\0,c", 7));
    EXPECT_TRUE(z.RemoveChar(','));
    EXPECT_EQ(B(z), std::string("ab\0,c", 5));
    EXPECT_FALSE(z.RemoveChar('q'));

    // Tab, CR and LF are removed, but 0x7F is kept. The second call returns false because nothing
    // is left to remove.
    CStringA c("a\tb\r\nc\x7F");
    EXPECT_TRUE(c.RemoveControlChars());
    EXPECT_EQ(B(c), "abc\x7F");
    EXPECT_FALSE(c.RemoveControlChars());

    // KeepOnlyChars drops every byte outside the set and returns whether anything was dropped.
    CStringA k("12.3a4,5");
    EXPECT_TRUE(k.KeepOnlyChars(CStringA("0123456789.")));
    EXPECT_EQ(B(k), "12.345");
    EXPECT_FALSE(k.KeepOnlyChars(CStringA("0123456789.")));
}

// MakeNegative leaves one leading minus. ToggleSign strips all leading minuses if there are any
// and adds one otherwise. RemoveSign strips them. A lone "-" ends up empty under all three.
TEST(CStringA, Signs) {
    const struct {
        const char* text;
        const char *negative, *toggled, *removed;
    } cases[] = {
        {"0.50", "-0.50", "-0.50", "0.50"},
        {"--3", "-3", "3", "3"},
        {"-", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        CStringA n(c.text), t(c.text), r(c.text);
        n.MakeNegative();
        t.ToggleSign();
        r.RemoveSign();
        EXPECT_EQ(B(n), c.negative) << c.text;
        EXPECT_EQ(B(t), c.toggled) << c.text;
        EXPECT_EQ(B(r), c.removed) << c.text;
    }
}

// Each kind is true at some positions and false at others. Index 99 and kind 9 both give false.
TEST(CStringA, CharacterKinds) {
    const CStringA t("5a\xC9\xE9_");
    EXPECT_TRUE(t.IsCharKindAt(0, 0));
    EXPECT_FALSE(t.IsCharKindAt(1, 0));
    EXPECT_TRUE(t.IsCharKindAt(1, 1));
    EXPECT_TRUE(t.IsCharKindAt(2, 2));
    EXPECT_FALSE(t.IsCharKindAt(4, 2));
    EXPECT_TRUE(t.IsCharKindAt(4, 3));
    EXPECT_TRUE(t.IsCharKindAt(3, 4));
    EXPECT_FALSE(t.IsCharKindAt(2, 4));
    EXPECT_TRUE(t.IsCharKindAt(2, 5));
    EXPECT_FALSE(t.IsCharKindAt(1, 9));
    EXPECT_FALSE(t.IsCharKindAt(99, 3));
}

// Fields are split at ';' and empty fields are kept. A trailing separator yields one more empty
// field. A missing field returns false and empties out. out may also be the source text itself.
TEST(CStringA, GetField) {
    const CStringA t("a;b;;c");
    const char* expected[] = {"a", "b", "", "c"};
    CStringA out;
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(t.GetField(i, ';', out)) << i;
        EXPECT_EQ(B(out), expected[i]) << i;
    }
    out = CStringA("old");
    EXPECT_FALSE(t.GetField(4, ';', out));
    EXPECT_EQ(out.GetLength(), 0u);
    EXPECT_TRUE(CStringA("a;").GetField(1, ';', out));
    EXPECT_EQ(out.GetLength(), 0u);
    EXPECT_FALSE(CStringA().GetField(0, ';', out));
    CStringA self("x;y");
    EXPECT_TRUE(self.GetField(1, ';', self));
    EXPECT_EQ(B(self), "y");
}

// Enclose gives an empty result for an empty text unless the flag asks for the quotes anyway.
TEST(CStringA, Shaping) {
    CStringA out;
    CStringA("ab").Enclose(out, '"', false);
    EXPECT_EQ(B(out), "\"ab\"");
    CStringA().Enclose(out, '"', false);
    EXPECT_EQ(out.GetLength(), 0u);
    CStringA().Enclose(out, '"', true);
    EXPECT_EQ(B(out), "\"\"");

    CStringA p("7");
    // PadTo fills up to the length, on the right when the flag is true. It returns false when the
    // text is already long enough.
    EXPECT_TRUE(p.PadTo('0', 3, false));
    EXPECT_EQ(B(p), "007");
    EXPECT_TRUE(p.PadWithSpaces(5, true));
    EXPECT_EQ(B(p), "007  ");
    EXPECT_FALSE(p.PadTo('x', 3, true));
    // The largest length is refused, and the text stays unchanged.
    EXPECT_FALSE(p.PadTo('x', 0xFFFFFFFFu, true));
    EXPECT_EQ(B(p), "007  ");

    CStringA r("abc");
    EXPECT_TRUE(r.Reverse());
    EXPECT_EQ(B(r), "cba");
    // Drops the prefix shared with the other text, here "ab", leaving "cdef". An empty other text
    // gives the empty result.
    CStringA("abcdef").RemainderAfterCommonPrefix(out, CStringA("abxy"));
    EXPECT_EQ(B(out), "cdef");
    CStringA("abc").RemainderAfterCommonPrefix(out, CStringA("a"));
    EXPECT_EQ(B(out), "bc");
    CStringA("abc").RemainderAfterCommonPrefix(out, CStringA());
    EXPECT_EQ(out.GetLength(), 0u);
}

// Sets field index in a list that always ends with a separator. Missing fields before it are
// padded with "0". dropRest cuts the fields after the index. At most ten fields are kept, so index
// 10 and index -1 change nothing.
TEST(CStringA, ReplaceFieldPadded) {
    const struct {
        const char* text;
        int index;
        const char* value;
        bool dropRest;
        const char* expected;
    } cases[] = {
        {"", 2, "x", false, "0;0;x;"},
        {"1;2;3;4;", 1, "x", false, "1;x;3;4;"},
        {"1;2;3;4;", 1, "x", true, "1;x;"},
        {"1;2;", 3, "x", false, "1;2;0;x;"},
        {"1;;3", 0, "x", false, "x;;3;"},
        {"0;1;2;3;4;5;6;7;8;9;10;11;", 0, "x", false, "x;1;2;3;4;5;6;7;8;9;"},
        {"1;2;", 10, "x", false, "1;2;"},
        {"1;2;", -1, "x", false, "1;2;"},
    };
    for (const auto& c : cases) {
        CStringA t(c.text);
        t.ReplaceFieldPadded(c.index, CStringA(c.value), c.dropRest, ';');
        EXPECT_EQ(B(t), c.expected) << c.text << " @" << c.index;
    }
    CStringA v("5.0.12.");
    // With dropRest set, "12." after the new field is dropped.
    v.SetFieldInt(1, -42, true, '.');
    EXPECT_EQ(B(v), "5.-42.");
}

TEST(CStringA, ConvertToAnsiOnASharedTextChangesOnlyThatText) {
    const CStringA original("\x82t\x9B"); // OEM e acute, t, o slash
    CStringA copy(original);
    // The copy detaches before converting, so only its bytes change.
    EXPECT_TRUE(copy.ConvertToAnsi(2));
    EXPECT_EQ(B(copy), "\xE9t\xF8");
    EXPECT_EQ(B(original), "\x82t\x9B");

    const struct {
        int kind;
        bool result;
    } kinds[] = {{0, true}, {1, true}, {3, false}, {-1, false}};
    for (const auto& k : kinds) {
        CStringA t("\x82");
        EXPECT_EQ(t.ConvertToAnsi(k.kind), k.result) << k.kind;
        EXPECT_EQ(B(t), "\x82") << k.kind;
    }
    CStringA empty;
    EXPECT_TRUE(empty.ConvertToAnsi(7));
}

// ConvertToOem and ConvertFromOem undo each other on these bytes and leave the ASCII bytes alone.
TEST(CStringA, OemConversionsInPlace) {
    CStringA t("caf\xE9 \xF8");
    t.ConvertToOem();
    EXPECT_EQ(B(t), "caf\x82 \x9B");
    t.ConvertFromOem();
    EXPECT_EQ(B(t), "caf\xE9 \xF8");
}

// Only bytes before the first zero are masked, so a second pass restores the text.
TEST(CStringA, MaskBytesStopsAtTheFirstZeroByte) {
    CStringA t = Bytes(std::string_view("AB\0CD", 5));
    t.MaskBytes();
    EXPECT_EQ(B(t), std::string("\x1B\x18\0CD", 5));
    t.MaskBytes();
    EXPECT_EQ(B(t), std::string("AB\0CD", 5));
    // A masked byte that comes out as zero ends the masked part for the next pass.
    CStringA z("aZb");
    z.MaskBytes();
    // All three bytes are masked in this pass, because the zero only appears as a result of
    // masking.
    EXPECT_EQ(B(z), std::string("\x3B\0\x38", 3));
}

// ToWide and AnsiToUtf8 read the bytes in the ANSI code page. SetFromWide writes '?' for a
// character the code page lacks. An unknown code page or an empty source gives the empty text,
// still with true.
TEST(CStringA, WideConversions) {
    const CStringA ansi("\x80 caf\xE9");
    EXPECT_EQ(U(ansi.ToWide()), u"\u20AC caf\u00E9");
    EXPECT_EQ(B(ansi.AnsiToUtf8()), "\xE2\x82\xAC caf\xC3\xA9");
    CStringA t("old");
    EXPECT_TRUE(t.SetFromWide(CStringW(u"\u0178\u0100"), 0));
    EXPECT_EQ(B(t), "\x9F?");
    EXPECT_TRUE(t.SetFromWide(CStringW(u"abc"), 12345));
    EXPECT_EQ(t.GetLength(), 0u);
    t = CStringA("old");
    EXPECT_TRUE(t.SetFromWide(CStringW(), 0));
    EXPECT_EQ(t.GetLength(), 0u);
}

// Both escapers return wide text. EscapeXml escapes <, > and &. EscapeXmlAttribute also escapes
// both quote characters.
TEST(CStringA, XmlEscapingGivesAWideText) {
    const CStringA t("<a b=\"1\">'&'\xE9");
    EXPECT_EQ(U(t.EscapeXml()), u"&lt;a b=\"1\"&gt;'&amp;'\u00E9");
    EXPECT_EQ(U(t.EscapeXmlAttribute()), u"&lt;a b=&quot;1&quot;&gt;&apos;&amp;&apos;\u00E9");
}

// Reserve(1000) rounds to 1024. The copy's first write detaches into a buffer of that capacity,
// not one sized to the one-byte text.
TEST(CStringA, MakingASharedBufferUniqueAsksForItsCapacity) {
    EmptyPool();
    CStringA big;
    ASSERT_TRUE(big.Reserve(1000));
    big.AssignText("x");
    CStringA copy(big);
    copy.SetAt('y', 0);
    EXPECT_GE(copy.GetCapacity(), 1024u);
    EXPECT_EQ(B(big), "x");
    EXPECT_EQ(B(copy), "y");
}

TEST(CStringA, FlagTextAndCaseMapping) {
    CStringA t;
    // SetFlagText writes "1" for true and empties the text for false.
    t.SetFlagText(true);
    EXPECT_EQ(B(t), "1");
    t.SetFlagText(false);
    EXPECT_EQ(t.GetLength(), 0u);
    CStringA m("stra\xDF"
               "e \xFF\x9A");
    // Case mapping also changes bytes above 0x7F, while the byte after "stra" is left alone by
    // both directions.
    m.MakeUpper();
    EXPECT_EQ(B(m), "STRA\xDF"
                    "E \x9F\x8A");
    m.MakeLower();
    EXPECT_EQ(B(m), "stra\xDF"
                    "e \xFF\x9A");
}

TEST(CStringA, LengthAndCapacity) {
    CStringA t("ab");
    // SetLength pads with the fill byte. Truncate only ever shortens.
    EXPECT_TRUE(t.SetLength(5, '*'));
    EXPECT_EQ(B(t), "ab***");
    t.Truncate(9);
    EXPECT_EQ(B(t), "ab***");
    t.Truncate(1);
    EXPECT_EQ(B(t), "a");
    CStringA shared(t);
    // shared holds a reference to t's buffer, so length 0 simply leaves it with no buffer, and t
    // is unaffected.
    EXPECT_TRUE(shared.SetLength(0, ' '));
    EXPECT_EQ(shared.GetData(), nullptr);
    EXPECT_FALSE(t.Reserve(0xFFFFFFFFu));
    EXPECT_FALSE(t.SetLength(0xFFFFFFFFu, 'x'));
    EXPECT_EQ(B(t), "a");
    EXPECT_TRUE(t.AppendCrLf());
    EXPECT_EQ(B(t), "a\r\n");
    // AppendIfBothNonEmpty returns false and appends nothing when the argument is empty.
    EXPECT_FALSE(t.AppendIfBothNonEmpty(CStringA()));
    EXPECT_TRUE(t.AppendIfBothNonEmpty(CStringA("z")));
    EXPECT_EQ(B(t), "a\r\nz");
    const char* buffer = t.GetData();
    t.Clear();
    EXPECT_EQ(t.GetData(), buffer); // an unshared buffer stays
    EXPECT_EQ(t.GetLength(), 0u);
}
