/*
 * Unit tests, built on GoogleTest, for CStringW, a text type whose copies share one buffer record
 * until one of them changes. Capacities round up to multiples of 64. Indices past the text are
 * either clamped or make the call fail without touching the text. Tests that check capacities or
 * buffer addresses first call EmptyPool, because a larger pooled record could be handed out and
 * change the numbers they expect. The last test runs in a child process after DestroyCoreGlobals,
 * so texts must still work without the pool and without the shared empty record.
 */
#include "core/CStringW.h"

#include "core/CoreGlobals.h"
#include "core/ListaCStringRefSalvati.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Builds the string from GetLength rather than from a terminator, so embedded zero units are kept.
// A null data pointer, as on every empty text, gives an empty string.
std::u16string U(const CStringWBase& t) {
    return t.GetData() ? std::u16string(t.GetData(), t.GetLength()) : std::u16string();
}

// The pool hands out any record that is large enough; tests that look at
// capacities start from an empty pool.
void EmptyPool() {
    // Releases every pooled record, so the next allocation is sized by the request alone.
    ListaCStringRefSalvati::Instance()->FreeAll();
}

// Grows an empty text through SetLength, so the buffer comes from SetLength's own rounding. For
// example, Repeat(u'q', 63) fills a 64-unit buffer, leaving exactly one unit for the terminator.
CStringW Repeat(char16_t ch, unsigned n) {
    CStringW t;
    t.SetLength(n, ch);
    return t;
}

} // namespace

TEST(CStringW, EmptyTextsOwnNoBuffer) {
    EmptyPool();
    // The cast makes the null pointer pick the const char16_t* constructor.
    const CStringW fromNull(static_cast<const char16_t*>(nullptr));
    const CStringW fromEmpty(u"");
    const CStringW byDefault;
    for (const CStringW* t : {&fromNull, &fromEmpty, &byDefault}) {
        EXPECT_EQ(t->GetLength(), 0u);
        EXPECT_EQ(t->GetData(), nullptr);
        EXPECT_FALSE(t->HasText());
    }
    const CStringW abc(u"abc");
    EXPECT_EQ(U(abc), u"abc");
    // Even a three-unit text gets the smallest capacity, 64, which later tests use as their
    // starting buffer size.
    EXPECT_EQ(abc.GetCapacity(), 64u);
}

// Every change made to one copy must leave the other copy as it was.
TEST(CStringW, ChangingACopyLeavesTheOriginal) {
    // Each case names one mutating call, applies it to a copy of "hello" and gives the copy's
    // expected result.
    const struct {
        const char* name;
        std::function<void(CStringW&)> change;
        std::u16string expected;
    } cases[] = {
        {"SetAt", [](CStringW& t) { t.SetAt(u'j', 0); }, u"jello"},
        {"AppendChar", [](CStringW& t) { t.AppendChar(u'!', 10); }, u"hello!"},
        {"Append", [](CStringW& t) { t.Append(CStringW(u" you")); }, u"hello you"},
        {"InsertChar", [](CStringW& t) { t.InsertChar(u'X', 1); }, u"hXello"},
        {"InsertAt", [](CStringW& t) { t.InsertAt(CStringW(u"--"), 5); }, u"hello--"},
        {"DeleteAt", [](CStringW& t) { t.DeleteAt(0); }, u"ello"},
        {"DeleteRange", [](CStringW& t) { t.DeleteRange(1, 3); }, u"hlo"},
        {"SetLength longer", [](CStringW& t) { t.SetLength(7, u'*'); }, u"hello**"},
        {"SetLength shorter", [](CStringW& t) { t.SetLength(2, u' '); }, u"he"},
        {"Truncate", [](CStringW& t) { t.Truncate(4); }, u"hell"},
        {"ReplaceChar", [](CStringW& t) { t.ReplaceChar(u'l', u'L'); }, u"heLLo"},
        {"ReplaceFirstChar", [](CStringW& t) { t.ReplaceFirstChar(u'l', u'L'); }, u"heLlo"},
        {"MakeUpper", [](CStringW& t) { t.MakeUpper(); }, u"HELLO"},
        {"Clear", [](CStringW& t) { t.Clear(); }, u""},
        {"Reserve", [](CStringW& t) { t.Reserve(500); }, u"hello"},
        {"ReplaceFirst", [](CStringW& t) { t.ReplaceFirst(CStringW(u"ll"), CStringW(u"y")); }, u"heyo"},
        {"TrimChar", [](CStringW& t) { t.TrimChar(u'h'); }, u"ello"},
        {"MaskAllUnits twice",
         [](CStringW& t) {
             // Masking twice returns the original units, so this case checks only that the first
             // call unshared the record before writing.
             t.MaskAllUnits();
             t.MaskAllUnits();
         },
         u"hello"},
        {"writable buffer",
         [](CStringW& t) {
             // Handing out a writable pointer must unshare first. SyncLength then takes the new
             // length from the terminator that is still at unit 5.
             t.GetWritableBuffer()[0] = u'c';
             t.SyncLength();
         },
         u"cello"},
    };
    for (const auto& c : cases) {
        CStringW original(u"hello");
        CStringW copy(original);
        ASSERT_EQ(copy.GetData(), original.GetData()) << c.name;
        c.change(copy);
        EXPECT_EQ(U(original), u"hello") << c.name;
        EXPECT_EQ(U(copy), c.expected) << c.name;
    }
}

TEST(CStringW, MaskAllUnitsCombinesEveryUnitWithTheMask) {
    CStringW t;
    // The explicit count keeps the embedded zero, and the last unit equals the mask itself.
    const char16_t units[] = {u'A', 0, 0xA55A};
    t.SetText(units, 3);
    t.MaskAllUnits();
    // Each unit is XORed with 0xA55A. 0 becomes 0xA55A and 0xA55A becomes 0, yet the length stays
    // 3 because masking never recounts it.
    EXPECT_EQ(U(t), (std::u16string{char16_t(u'A' ^ 0xA55A), 0xA55A, 0}));
}

TEST(CStringW, AssignCopiesIntoOwnBufferOnlyWhenItFits) {
    EmptyPool();
    CStringW target(u"x");
    ASSERT_EQ(target.GetCapacity(), 64u);
    // Kept so later checks can prove that assignments reuse this buffer.
    const char16_t* buffer = target.GetData();

    const CStringW ten = Repeat(u'a', 10);
    target = ten;
    EXPECT_EQ(U(target), U(ten));
    // Ten units fit into the 64-unit buffer, so they are copied into it and nothing is shared.
    EXPECT_NE(target.GetData(), ten.GetData());
    EXPECT_EQ(target.GetData(), buffer);

    // Assigning the empty text keeps the buffer for the next assignment.
    target = CStringW();
    EXPECT_EQ(target.GetLength(), 0u);
    EXPECT_EQ(target.GetData(), buffer);

    const CStringW hundred = Repeat(u'b', 100);
    target = hundred;
    // A hundred units do not fit in 64, so the target drops its buffer and shares hundred's record
    // instead.
    EXPECT_EQ(target.GetData(), hundred.GetData());

    // A shared target never writes into the record it shares.
    const CStringW other(target);
    // The record is now held by target, other and hundred, so the assignment must get a new buffer
    // instead of overwriting it.
    target = ten;
    EXPECT_EQ(U(other), U(hundred));
    EXPECT_EQ(U(target), U(ten));

    const CStringW& self = target;
    // Self-assignment through a reference must leave the text intact.
    target = self;
    EXPECT_EQ(U(target), U(ten));
}

TEST(CStringW, ClearKeepsAnUnsharedBufferAndDropsASharedOne) {
    EmptyPool();
    CStringW t(u"abc");
    t.Clear();
    // An unshared text keeps its 64-unit buffer and just writes a terminator at unit 0.
    EXPECT_EQ(t.GetCapacity(), 64u);
    ASSERT_NE(t.GetData(), nullptr);
    EXPECT_EQ(t.GetData()[0], 0);

    CStringW a(u"abc"), b(a);
    b.Clear();
    // A shared text gives up its reference and becomes the null-data empty text, while a keeps the
    // record.
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(U(a), u"abc");
}

TEST(CStringW, GetAtOutsideTheTextReadsZero) {
    const CStringW empty, abc(u"abc");
    // GetLength() - 1 wraps to UINT_MAX on an empty text. Any index at or past the length reads 0.
    EXPECT_EQ(empty.GetAt(empty.GetLength() - 1), 0);
    EXPECT_EQ(empty.GetAt(0), 0);
    EXPECT_EQ(abc.GetAt(2), u'c');
    EXPECT_EQ(abc.GetAt(3), 0);
    EXPECT_EQ(abc.GetAt(UINT_MAX), 0);
}

TEST(CStringW, CopyToRespectsTheDestinationSize) {
    const CStringW t(u"hello");
    char16_t dest[8];
    std::fill(std::begin(dest), std::end(dest), u'#');
    // A size of 3 writes two units and a terminator, so dest[3] keeps its '#'. A size of 0 copies
    // the whole text with its terminator.
    t.CopyTo(dest, 3);
    EXPECT_EQ(std::u16string(dest), u"he");
    EXPECT_EQ(dest[3], u'#');
    t.CopyTo(dest, 0);
    EXPECT_EQ(std::u16string(dest), u"hello");
    // An empty source with size 0 still writes a terminator at dest[0].
    CStringW().CopyTo(dest, 0);
    EXPECT_EQ(dest[0], 0);
}

TEST(CStringW, WritableBufferAndSyncLength) {
    CStringW t;
    // Even an empty text hands out a real buffer, of at least 64 units.
    char16_t* p = t.GetWritableBuffer();
    ASSERT_NE(p, nullptr);
    EXPECT_GE(t.GetCapacity(), 64u);
    p[0] = u'o';
    p[1] = u'k';
    p[2] = 0;
    t.SyncLength();
    EXPECT_EQ(U(t), u"ok");

    // A writer that left no terminator: the text is cut to capacity - 1 units.
    p = t.GetWritableBuffer();
    const unsigned cap = t.GetCapacity();
    // This overwrites every unit, terminator included. SyncLength then caps the length at cap - 1
    // and writes a zero there, so a 64-unit buffer gives length 63.
    std::fill(p, p + cap, u'z');
    t.SyncLength();
    EXPECT_EQ(t.GetLength(), cap - 1);
    EXPECT_EQ(t.GetData()[cap - 1], 0);

    // A zero at unit 0 gives length 0 without freeing the buffer.
    t.GetWritableBuffer()[0] = 0;
    t.SyncLength();
    EXPECT_EQ(t.GetLength(), 0u);
}

TEST(CStringW, ZeroFillSpareClearsTheUnusedUnits) {
    CStringW t(u"ab");
    // Zeroes every unit from the length up to the capacity, leaving the text unchanged.
    t.ZeroFillSpare();
    for (unsigned i = 2; i < t.GetCapacity(); ++i)
        ASSERT_EQ(t.GetData()[i], 0) << i;
    EXPECT_EQ(U(t), u"ab");
}

TEST(CStringW, SetLengthFillsCutsAndDropsSharedRecords) {
    EmptyPool();
    CStringW t(u"ab");
    // Growing pads with the fill unit, and shrinking cuts without using it.
    EXPECT_TRUE(t.SetLength(5, u'*'));
    EXPECT_EQ(U(t), u"ab***");
    EXPECT_TRUE(t.SetLength(1, u' '));
    EXPECT_EQ(U(t), u"a");

    // Growing past the buffer.
    EXPECT_TRUE(t.SetLength(200, u'x'));
    EXPECT_EQ(t.GetLength(), 200u);
    EXPECT_EQ(t.GetCapacity(), 256u);
    EXPECT_EQ(t.GetAt(199), u'x');
    EXPECT_EQ(t.GetData()[200], 0);

    CStringW shared(t);
    // Length 0 on a shared text drops the record, as Clear does. On an unshared text the buffer is
    // kept.
    EXPECT_TRUE(t.SetLength(0, u' '));
    EXPECT_EQ(t.GetData(), nullptr);
    EXPECT_EQ(shared.GetLength(), 200u);

    CStringW own(u"abc");
    own.SetLength(0, u' ');
    EXPECT_NE(own.GetData(), nullptr);

    // Lengths whose buffer cannot exist fail and leave the text alone.
    CStringW big(u"keep");
    // Both calls return false before anything changes, so "keep" survives.
    EXPECT_FALSE(big.SetLength(UINT_MAX, u'x'));
    EXPECT_FALSE(big.SetLength(UINT_MAX - 1, u'x'));
    EXPECT_EQ(U(big), u"keep");
}

TEST(CStringW, ReserveRoundsAndRefusesImpossibleSizes) {
    EmptyPool();
    CStringW t(u"abc");
    // 65 rounds up to the next multiple of 64, which is 128. A later smaller request never shrinks
    // the buffer.
    EXPECT_TRUE(t.Reserve(65));
    EXPECT_EQ(t.GetCapacity(), 128u);
    EXPECT_EQ(U(t), u"abc");
    EXPECT_TRUE(t.Reserve(10));
    EXPECT_EQ(t.GetCapacity(), 128u);
    // UINT_MAX - 62 is 2^32 - 63, which has no multiple of 64 at or above it within unsigned
    // range.
    for (unsigned n : {UINT_MAX, UINT_MAX - 1, UINT_MAX - 62}) {
        EXPECT_FALSE(t.Reserve(n)) << n;
        EXPECT_EQ(t.GetCapacity(), 128u);
        EXPECT_EQ(U(t), u"abc");
    }
    // The shared empty text gets a buffer of its own.
    CStringW e;
    // Reserve gives the default text a buffer of its own with a terminator, and a new default text
    // afterwards is still null, so the shared empty record was not written.
    EXPECT_TRUE(e.Reserve(1));
    ASSERT_NE(e.GetData(), nullptr);
    EXPECT_EQ(e.GetData()[0], 0);
    EXPECT_EQ(CStringW().GetData(), nullptr);
}

TEST(CStringW, ReserveExtraGrowsByTwiceTheClassSize) {
    const struct {
        int sizeClass;
        unsigned capacity;
    } cases[] = {{0, 64000},   {1, 128000},   {2, 256000}, {3, 1024000},
                 {4, 2048000}, {5, 10240000}, {7, 256000}, {-1, 256000}};
    // Size classes 0 to 5 map to the listed capacities, and 7 and -1, outside that range, get the
    // same capacity as class 2.
    for (const auto& c : cases) {
        CStringW t;
        EXPECT_TRUE(t.ReserveExtra(c.sizeClass)) << c.sizeClass;
        EXPECT_EQ(t.GetCapacity(), c.capacity) << c.sizeClass;
    }
    // Room for length + extra already: nothing changes.
    CStringW t;
    // 40000 is already a multiple of 64, so the capacity is exactly 40000, and that already covers
    // class 0's extra for an empty text.
    t.Reserve(40000);
    const unsigned cap = t.GetCapacity();
    EXPECT_TRUE(t.ReserveExtra(0));
    EXPECT_EQ(t.GetCapacity(), cap);

    // A bulk builder keeps its reserved buffer while it is filled.
    const char16_t* buffer = t.GetData();
    const CStringW part = Repeat(u'p', 1000);
    // 30 appends of 1000 units make 30000, which stays under 40000, so no reallocation happens.
    for (int i = 0; i < 30; ++i)
        t.Append(part);
    EXPECT_EQ(t.GetLength(), 30000u);
    EXPECT_EQ(t.GetData(), buffer);
    EXPECT_EQ(t.GetCapacity(), cap);
}

TEST(CStringW, AssignTextSetTextAndBytes) {
    CStringW t;
    const char16_t units[] = {u'a', 0, u'b'};
    // SetText keeps the embedded zero because of its count. AssignText below stops at the zero and
    // gives just "a", and a null source with a count gives an empty text.
    t.SetText(units, 3);
    EXPECT_EQ(t.GetLength(), 3u);
    EXPECT_EQ(t.GetAt(2), u'b');
    t.AssignText(units);
    EXPECT_EQ(U(t), u"a");
    t.SetText(nullptr, 5);
    EXPECT_EQ(t.GetLength(), 0u);

    // A null buffer returns false and leaves the text empty.
    EXPECT_FALSE(t.SetFromBuffer(nullptr));
    EXPECT_EQ(t.GetLength(), 0u);
    EXPECT_TRUE(t.SetFromBuffer(u"xyz"));
    EXPECT_EQ(U(t), u"xyz");

    const char bytes[] = {'1', 0, '2', '\xE9'};
    // The zero byte is left out and 0xE9 becomes U+00E9, so four bytes give three units.
    t.SetFromBytes(bytes, 4);
    EXPECT_EQ(U(t), u"12\u00E9");
    t.SetFromBytes(nullptr, 3);
    EXPECT_EQ(t.GetLength(), 0u);

    // true gives the text "1", and false gives no text at all.
    t.SetFlagText(true);
    EXPECT_EQ(U(t), u"1");
    t.SetFlagText(false);
    EXPECT_FALSE(t.HasText());
}

TEST(CStringW, SubTextsOfTheOwnTextCanBeTakenInPlace) {
    CStringW t(u"abcdef");
    // The source and destination are the same object, so the units must be read before the text is
    // overwritten. SetText below reads from the text's own buffer in the same way.
    t.Mid(t, 2, 3);
    EXPECT_EQ(U(t), u"cde");
    CStringW u(u"abcdef");
    u.SetText(u.GetData() + 1, 4);
    EXPECT_EQ(U(u), u"bcde");
}

TEST(CStringW, AppendCarriesZeroUnitsAndMayAppendItself) {
    CStringW t(u"ab");
    CStringW z;
    const char16_t units[] = {0, u'c'};
    z.SetText(units, 2);
    // Append goes by length, so z's leading zero unit is copied along with 'c'.
    t.Append(z);
    EXPECT_EQ(U(t), (std::u16string{u'a', u'b', 0, u'c'}));

    CStringW s(u"ab");
    // Appending itself doubles "ab" to "abab". Inserting "abab" at 1 then gives "a" + "abab" +
    // "bab".
    s.Append(s);
    EXPECT_EQ(U(s), u"abab");
    s.InsertAt(s, 1);
    EXPECT_EQ(U(s), u"aabab"
                    u"bab");

    CStringW empty;
    // Returns false and appends nothing when either side is empty.
    EXPECT_FALSE(empty.AppendIfBothNonEmpty(s));
    EXPECT_FALSE(s.AppendIfBothNonEmpty(empty));
    CStringW x(u"x");
    EXPECT_TRUE(x.AppendIfBothNonEmpty(CStringW(u"y")));
    EXPECT_EQ(U(x), u"xy");
}

TEST(CStringW, PlusSharesWhenOneSideIsEmpty) {
    const CStringW a(u"left"), b(u"right"), e;
    // With one side empty, + returns a text that shares the other side's record rather than
    // copying it.
    EXPECT_EQ((e + b).GetData(), b.GetData());
    EXPECT_EQ((a + e).GetData(), a.GetData());
    const CStringW both = a + b;
    EXPECT_EQ(U(both), u"leftright");
    EXPECT_EQ(U(a), u"left");

    CStringW t(u"a");
    t += CStringW(u"b");
    t += u'c';
    EXPECT_EQ(U(t), u"abc");
}

TEST(CStringW, AppendCharGrowsInSteps) {
    CStringW t;
    std::u16string expected;
    for (int i = 0; i < 300; ++i) {
        const char16_t ch = char16_t(u'a' + i % 26);
        // Growing by steps of 10 still keeps the capacity a multiple of 64, and always above the
        // length so the terminator fits.
        ASSERT_TRUE(t.AppendChar(ch, 10));
        expected.push_back(ch);
        ASSERT_EQ(t.GetCapacity() % 64, 0u);
        ASSERT_LT(t.GetLength(), t.GetCapacity());
    }
    EXPECT_EQ(U(t), expected);
    // Appending a zero unit returns true but leaves the length at 300.
    EXPECT_TRUE(t.AppendChar(0, 10));
    EXPECT_EQ(t.GetLength(), 300u);

    // growBy 0 on a full buffer still never writes past it.
    EmptyPool();
    CStringW full = Repeat(u'q', 63);
    ASSERT_EQ(full.GetCapacity(), 64u);
    // With a growth step of 0 on a full 64-unit buffer, the text still grows, since the length
    // becomes 64.
    EXPECT_TRUE(full.AppendChar(u'r', 0));
    EXPECT_EQ(full.GetLength(), 64u);
    EXPECT_EQ(full.GetAt(63), u'r');

    CStringW crlf(u"x");
    EXPECT_TRUE(crlf.AppendCrLf());
    EXPECT_EQ(U(crlf), u"x\r\n");
}

TEST(CStringW, InsertCharAtTheEndAndBeyond) {
    CStringW t(u"abc");
    // An index equal to the length appends, while an index past it returns false and changes
    // nothing.
    EXPECT_TRUE(t.InsertChar(u'd', 3));
    EXPECT_EQ(U(t), u"abcd");
    EXPECT_FALSE(t.InsertChar(u'x', 5));
    EXPECT_EQ(U(t), u"abcd");
    EXPECT_TRUE(t.InsertChar(u'_', 0));
    EXPECT_EQ(U(t), u"_abcd");

    // A full buffer grows.
    EmptyPool();
    CStringW full = Repeat(u'q', 63);
    // Inserting into a full 63-unit text grows the buffer and shifts the tail, so the last 'q'
    // moves to unit 63.
    EXPECT_TRUE(full.InsertChar(u'r', 10));
    EXPECT_EQ(full.GetLength(), 64u);
    EXPECT_EQ(full.GetAt(10), u'r');
    EXPECT_EQ(full.GetAt(63), u'q');

    CStringW e;
    EXPECT_TRUE(e.InsertChar(u'a', 0));
    EXPECT_EQ(U(e), u"a");
}

TEST(CStringW, InsertAtTakesAnIndexBeyondTheEndAsTheEnd) {
    CStringW t(u"abc");
    EXPECT_TRUE(t.InsertAt(CStringW(u"XY"), 1));
    EXPECT_EQ(U(t), u"aXYbc");
    // Index 99 acts as the end. Inserting an empty text returns true and changes nothing.
    EXPECT_TRUE(t.InsertAt(CStringW(u"!"), 99));
    EXPECT_EQ(U(t), u"aXYbc!");
    EXPECT_TRUE(t.InsertAt(CStringW(), 0));
    EXPECT_EQ(U(t), u"aXYbc!");
}

TEST(CStringW, DeleteRangeClampsItsBounds) {
    const struct {
        unsigned first, end;
        bool result;
        std::u16string expected;
    } cases[] = {
        {0, 2, true, u"cde"},    {3, 1, false, u"abcde"},        {3, 100, true, u"abc"},
        {2, 2, false, u"abcde"}, {UINT_MAX, 0, false, u"abcde"}, {1, UINT_MAX, true, u"a"},
        {0, 5, true, u""},
    };
    // The range is half-open [first, end), with end clamped to the length. It fails when first >=
    // end or first is past the text. So (1, UINT_MAX) turns "abcde" into "a", and (2, 2) deletes
    // nothing and returns false.
    for (const auto& c : cases) {
        CStringW t(u"abcde");
        EXPECT_EQ(t.DeleteRange(c.first, c.end), c.result) << c.first << "," << c.end;
        EXPECT_EQ(U(t), c.expected) << c.first << "," << c.end;
    }
    CStringW e;
    EXPECT_FALSE(e.DeleteRange(0, 1));
}

TEST(CStringW, DeletingSingleUnitsAndPrefixes) {
    CStringW t(u"abcde");
    // DeleteAt fails at the length. DeleteLeft(0) fails, and DeleteLeft(10) clamps and removes
    // everything.
    EXPECT_FALSE(t.DeleteAt(5));
    EXPECT_TRUE(t.DeleteAt(4));
    EXPECT_EQ(U(t), u"abcd");
    t.DeleteFirst();
    EXPECT_EQ(U(t), u"bcd");
    EXPECT_FALSE(t.DeleteLeft(0));
    EXPECT_TRUE(t.DeleteLeft(2));
    EXPECT_EQ(U(t), u"d");
    EXPECT_TRUE(t.DeleteLeft(10));
    EXPECT_EQ(t.GetLength(), 0u);
    EXPECT_FALSE(t.DeleteLeft(1));
    EXPECT_FALSE(t.DeleteAt(0));
    // DeleteFirst on an empty text must not fail hard, and SetAt on it returns false.
    t.DeleteFirst();
    EXPECT_FALSE(t.SetAt(u'x', 0));
}

TEST(CStringW, ReplacingUnitsAndRanges) {
    CStringW t(u"a-b-c");
    EXPECT_TRUE(t.ReplaceFirstChar(u'-', u'+'));
    EXPECT_EQ(U(t), u"a+b-c");
    EXPECT_FALSE(t.ReplaceFirstChar(u'#', u'+'));
    t.ReplaceChar(u'-', u'+');
    EXPECT_EQ(U(t), u"a+b+c");

    // [1, 4) of "a+b+c" is "+b+", and replacing it with four units gives "aXYZWc".
    EXPECT_TRUE(t.ReplaceRange(1, 4, CStringW(u"XYZW")));
    EXPECT_EQ(U(t), u"aXYZWc");
    // The end 100 clamps, so everything from unit 4 on is replaced.
    EXPECT_TRUE(t.ReplaceRange(4, 100, CStringW(u"!")));
    EXPECT_EQ(U(t), u"aXYZ!");
    // An end below first removes nothing, so "_" is just inserted at unit 3.
    EXPECT_TRUE(t.ReplaceRange(3, 1, CStringW(u"_")));
    EXPECT_EQ(U(t), u"aXY_Z!");
}

TEST(CStringW, ReplaceFirstReplacesOneOccurrence) {
    const struct {
        std::u16string text, find, replacement;
        bool result;
        std::u16string expected;
    } cases[] = {
        {u"one two one", u"one", u"1", true, u"1 two one"},
        {u"one two one", u"two ", u"", true, u"one one"},
        {u"one two", u"three", u"3", false, u"one two"},
        {u"one", u"", u"x", false, u"one"},
        {u"", u"a", u"x", false, u""},
        {u"aaa", u"a", u"aa", true, u"aaaa"},
    };
    for (const auto& c : cases) {
        CStringW t(c.text.c_str());
        EXPECT_EQ(t.ReplaceFirst(CStringW(c.find.c_str()), CStringW(c.replacement.c_str())), c.result);
        EXPECT_EQ(U(t), c.expected);
    }
}

TEST(CStringW, SplitAt) {
    const struct {
        std::u16string text;
        unsigned pos;
        bool result;
        std::u16string head, tail;
    } cases[] = {
        {u"abcdef", 2, true, u"ab", u"cdef"},
        {u"abcdef", 0, true, u"", u"abcdef"},
        {u"abcdef", 6, false, u"abcdef", u"old"},
        {u"abcdef", 9, false, u"abcdef", u"old"},
        {u"", 0, false, u"", u"old"},
    };
    // SplitAt moves units from pos onward into tail and cuts the text at pos. If pos is at or past
    // the length, or the text is empty, it returns false and both texts, tail included, stay as
    // they were.
    for (const auto& c : cases) {
        CStringW t(c.text.c_str()), tail(u"old");
        EXPECT_EQ(t.SplitAt(tail, c.pos), c.result) << c.pos;
        EXPECT_EQ(U(t), c.head) << c.pos;
        EXPECT_EQ(U(tail), c.tail) << c.pos;
    }
}

TEST(CStringW, SubTextsClampTheirRanges) {
    const CStringW t(u"abcde");
    CStringW out(u"old");
    const struct {
        unsigned start, count;
        std::u16string expected;
    } mids[] = {{1, 2, u"bc"}, {3, 100, u"de"}, {5, 1, u""}, {UINT_MAX, UINT_MAX, u""}, {0, 0, u""}};
    for (const auto& c : mids) {
        out.AssignText(u"old");
        t.Mid(out, c.start, c.count);
        EXPECT_EQ(U(out), c.expected) << c.start << "," << c.count;
    }

    const struct {
        unsigned first, last;
        std::u16string expected;
    } ranges[] = {{1, 3, u"bcd"}, {1, 100, u"bcde"}, {3, 1, u"d"}, {5, 9, u""}, {0, UINT_MAX, u"abcde"}};
    for (const auto& c : ranges) {
        out.AssignText(u"old");
        EXPECT_TRUE(t.GetRange(out, c.first, c.last));
        EXPECT_EQ(U(out), c.expected) << c.first << "," << c.last;
    }
    // An empty source returns false and also clears the output.
    EXPECT_FALSE(CStringW().GetRange(out, 0, 1));
    EXPECT_FALSE(out.HasText());

    // Tail from the index to the end, which is empty at the length.
    t.TailFrom(out, 3);
    EXPECT_EQ(U(out), u"de");
    t.TailFrom(out, 5);
    EXPECT_EQ(U(out), u"");
}

TEST(CStringW, Find) {
    const struct {
        std::u16string text, what;
        unsigned pos;
        bool ignoreCase, wholeWord;
        bool found;
        unsigned at;
    } cases[] = {
        {u"xx ABC", u"abc", 0, true, false, true, 3},
        {u"xx ABC", u"abc", 0, false, false, false, 0},
        {u"x abc", u"abc", 0, false, true, true, 2},
        // The first occurrence is part of a longer word; the later one counts.
        {u"abcd abc", u"abc", 0, false, true, true, 5},
        {u"abcd xabc abc1", u"abc", 0, false, true, false, 0},
        {u"abc-def", u"def", 0, false, true, true, 4},
        {u"abcabc", u"abc", 1, false, false, true, 3},
        {u"abc", u"abc", 3, false, false, false, 0},
        {u"abc", u"abc", UINT_MAX, false, false, false, 0},
        {u"abc", u"", 0, false, false, false, 0},
        {u"", u"a", 0, false, false, false, 0},
        {u"Stra\u00DFe STRASSE", u"strasse", 0, true, true, true, 7},
        {u"\u00E4rger", u"\u00C4R", 0, true, false, true, 0},
    };
    for (const auto& c : cases) {
        unsigned pos = c.pos;
        const bool found =
            CStringW(c.text.c_str()).Find(CStringW(c.what.c_str()), pos, c.ignoreCase, c.wholeWord);
        // &c - cases is the index of the failing case.
        EXPECT_EQ(found, c.found) << "case at " << &c - cases;
        // A failed search leaves pos alone.
        EXPECT_EQ(pos, c.found ? c.at : c.pos) << "case at " << &c - cases;
    }
}

TEST(CStringW, FindStopsAtTheFirstZeroUnit) {
    CStringW t;
    const char16_t units[] = {u'a', 0, u'b'};
    t.SetText(units, 3);
    unsigned pos = 0;
    // Searches and EqualsText all stop at the first zero unit, even though the length is 3.
    EXPECT_FALSE(t.Find(CStringW(u"b"), pos, false, false));
    EXPECT_FALSE(t.ContainsChar(u'b'));
    EXPECT_TRUE(t.EqualsText(u"a"));
}

TEST(CStringW, CharacterSearches) {
    const CStringW t(u"a,b,c");
    unsigned pos = 2;
    // FindChar looks from pos inclusive. From 2 it finds ',' at 3. From 4, and from the length 5,
    // it finds nothing.
    EXPECT_TRUE(t.FindChar(u',', pos));
    EXPECT_EQ(pos, 3u);
    pos = 4;
    EXPECT_FALSE(t.FindChar(u',', pos));
    pos = 5;
    EXPECT_FALSE(t.FindChar(u'a', pos));
    pos = 0;
    EXPECT_FALSE(CStringW().FindChar(u'a', pos));

    EXPECT_TRUE(t.ContainsChar(u'c'));
    EXPECT_FALSE(t.ContainsChar(u'x'));
    // A zero unit matches the terminator of a text that has one, but an empty text has no buffer,
    // so it does not match.
    EXPECT_TRUE(t.ContainsChar(0));
    EXPECT_FALSE(CStringW().ContainsChar(0));

    EXPECT_TRUE(t.ContainsText(u"b,c"));
    EXPECT_FALSE(t.ContainsText(u"c,"));
    EXPECT_FALSE(t.ContainsText(nullptr));
    EXPECT_FALSE(CStringW().ContainsText(u"a"));
    // Contains fails on an empty needle, whereas StartsWith accepts the empty prefix.
    EXPECT_TRUE(t.Contains(CStringW(u",b")));
    EXPECT_FALSE(t.Contains(CStringW()));

    EXPECT_TRUE(t.StartsWith(CStringW(u"a,")));
    EXPECT_TRUE(t.StartsWith(CStringW()));
    EXPECT_FALSE(t.StartsWith(CStringW(u"a,b,c,")));
    EXPECT_FALSE(t.StartsWith(CStringW(u"b")));

    // On an empty text, null and "" both count as equal. On a non-empty text, null does not.
    EXPECT_TRUE(CStringW().EqualsText(nullptr));
    EXPECT_TRUE(CStringW().EqualsText(u""));
    EXPECT_FALSE(CStringW().EqualsText(u"a"));
    EXPECT_FALSE(t.EqualsText(nullptr));
    EXPECT_TRUE(t.EqualsText(u"a,b,c"));
    EXPECT_FALSE(t.EqualsText(u"a,b"));
}

TEST(CStringW, Compare) {
    const struct {
        std::u16string a, b;
        bool caseSensitive;
        int sign;
    } cases[] = {
        {u"", u"a", true, -1},
        {u"a", u"", true, 1},
        {u"", u"", false, 0},
        {u"B", u"a", true, -1},
        {u"B", u"a", false, 1},
        {u"abc", u"ABC", false, 0},
        {u"abc", u"abd", true, -1},
        {u"ab", u"abc", true, -1},
        {u"abc", u"abc", true, 0},
        // Units compare unsigned: a private-use character sorts after every letter.
        {u"\uE000", u"z", true, 1},
        {u"\u00E9", u"\u00C9", false, 0},
    };
    for (const auto& c : cases) {
        const int r = CStringW(c.a.c_str()).Compare(CStringW(c.b.c_str()), c.caseSensitive);
        // Only the sign of Compare's result is checked.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << "case at " << &c - cases;
    }
    const CStringW a(u"a"), b(u"b");
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b && a == CStringW(u"a"));
    EXPECT_FALSE(a == b || a > b);
}

TEST(CStringW, CaseMappingKeepsTheLength) {
    CStringW t(u"\u00E4bc Stra\u00DFe");
    t.MakeUpper();
    // "äbc Straße" is 10 units, and it stays 10, so ß is not expanded to two units.
    EXPECT_EQ(t.GetLength(), 10u);
    EXPECT_EQ(U(t).substr(0, 4), u"\u00C4BC ");
    t.MakeLower();
    EXPECT_EQ(U(t).substr(0, 4), u"\u00E4bc ");
    CStringW e;
    // Case mapping an empty text allocates no buffer.
    e.MakeUpper();
    EXPECT_EQ(e.GetData(), nullptr);
}

// Texts made before the core globals exist (or after they are gone) own
// capacity-0 records and must work all the same.
TEST(CStringWDeathTest, TextsWorkWithoutThePoolAndTheSharedEmptyRecord) {
    // EXPECT_EXIT runs the block in a child process, so DestroyCoreGlobals there cannot affect
    // other tests. The checks are folded into ok and reported through the exit code, because the
    // block ends with std::exit.
    EXPECT_EXIT(
        {
            DestroyCoreGlobals();
            bool ok = true;
            {
                CStringW a;
                ok = ok && a.GetLength() == 0 && a.GetCapacity() == 0;
                CStringW b(a);
                ok = ok && b.AppendChar(u'x', 10);
                ok = ok && a.GetLength() == 0 && b.GetLength() == 1;
                CStringW c(u"hello");
                CStringW d(c);
                d.MakeUpper();
                ok = ok && c.EqualsText(u"hello") && d.EqualsText(u"HELLO");
                a = c;
                c.Clear();
                ok = ok && a.EqualsText(u"hello") && !c.HasText();
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
