/*
 * Checks the reference-counted text records directly: capacity rounding on creation and on resize,
 * and the process-wide pool that keeps released records for reuse. PoolTest empties the pool
 * before and after each case, so counts start at zero and no record carries over from one case to
 * the next.
 */
#include "core/CStringRef.h"
#include "core/ListaCStringRefSalvati.h"

#include <gtest/gtest.h>

#include <vector>

// The request rounds up to a multiple of 64, so 1025 gives 1088. A request of 0 gives no character
// buffer.
TEST(CStringRef, CapacityRoundsUpToMultiplesOf64) {
    const struct {
        uint32_t asked, got;
    } cases[] = {{0, 0}, {1, 64}, {64, 64}, {65, 128}, {1024, 1024}, {1025, 1088}};
    for (const auto& c : cases) {
        CStringRefW* r = MakeRecordWithCapacity<char16_t>(c.asked);
        EXPECT_EQ(r->capacity, c.got) << c.asked;
        EXPECT_EQ(r->chars == nullptr, c.got == 0) << c.asked;
        DeleteRecord(r);
    }
}

TEST(CStringRef, ResizeRefusesTheLargestCapacityAndKeepsContents) {
    CStringRefA* r = MakeRecordWithCapacity<char>(10);
    r->chars[0] = 'x';
    r->chars[1] = 0;
    r->length = 1;
    // The largest value cannot be rounded up, so the resize fails and the record keeps capacity 64
    // and its text.
    EXPECT_FALSE(ResizeRecord(*r, 0xFFFFFFFFu));
    EXPECT_EQ(r->capacity, 64u);
    // 200 rounds up to 256, and the old characters are carried over.
    EXPECT_TRUE(ResizeRecord(*r, 200));
    EXPECT_EQ(r->capacity, 256u);
    EXPECT_EQ(r->chars[0], 'x');
    EXPECT_EQ(r->chars[1], 0);
    DeleteRecord(r);
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = ListaCStringRefSalvati::Instance();
        ASSERT_NE(pool, nullptr);
        pool->FreeAll();
    }
    void TearDown() override { pool->FreeAll(); }
    void Fill(int count, uint32_t capacity) {
        for (int i = 0; i < count; ++i) pool->PutW(MakeRecordWithCapacity<char16_t>(capacity));
    }
    ListaCStringRefSalvati* pool = nullptr;
};

// Records up to capacity 1024 are pooled; a 1088 record is freed instead.
TEST_F(PoolTest, KeepsOnlyBuffersUpTo1024) {
    pool->PutW(MakeRecordWithCapacity<char16_t>(1088));
    EXPECT_EQ(pool->PooledCount(), 0);
    pool->PutW(MakeRecordWithCapacity<char16_t>(1024));
    EXPECT_EQ(pool->PooledCount(), 1);
}

// Past 100 pooled records, a wide record of 64 is freed, while a narrow record of 128 is still
// pooled.
TEST_F(PoolTest, AboveHundredRecordsSmallBuffersAreFreed) {
    Fill(101, 256);
    ASSERT_EQ(pool->PooledCount(), 101);
    pool->PutW(MakeRecordWithCapacity<char16_t>(64));
    EXPECT_EQ(pool->PooledCount(), 101);
    pool->PutA(MakeRecordWithCapacity<char>(128));
    EXPECT_EQ(pool->PooledCount(), 102);
}

// The count stops at 200, so 10 of the 210 records put are freed.
TEST_F(PoolTest, FullPoolFreesEveryRecord) {
    Fill(150, 256);
    for (int i = 0; i < 60; ++i) pool->PutA(MakeRecordWithCapacity<char>(256));
    EXPECT_EQ(pool->PooledCount(), 200);
}

// GetW hands back the first pooled record that is large enough, reset to length 0 with a zero
// first character and reference count 1.
TEST_F(PoolTest, GetTakesFirstFitAndEmptiesIt) {
    CStringRefW* big = MakeRecordWithCapacity<char16_t>(500);
    big->chars[0] = u'z';
    big->length = 1;
    big->refCount = 0;
    pool->PutW(big);
    CStringRefW* r = pool->GetW(100);
    EXPECT_EQ(r, big);
    EXPECT_EQ(r->length, 0u);
    EXPECT_EQ(r->chars[0], 0);
    EXPECT_EQ(r->refCount.load(), 1);
    EXPECT_EQ(pool->PooledCount(), 0);
    DeleteRecord(r);
}

// While the pool is taken through TryTake, GetW allocates instead of waiting and PutW frees
// instead of pooling, so the count stays at 3.
TEST_F(PoolTest, BusyPoolIsBypassedWithoutWaiting) {
    Fill(3, 64);
    ASSERT_TRUE(pool->TryTake());
    CStringRefW* r = pool->GetW(10);
    EXPECT_EQ(pool->PooledCount(), 3);
    pool->PutW(MakeRecordWithCapacity<char16_t>(64));
    EXPECT_EQ(pool->PooledCount(), 3);
    pool->GiveBack();
    DeleteRecord(r);
}

TEST_F(PoolTest, TrimEmptiesThePool) {
    Fill(5, 64);
    TrimStringPool();
    EXPECT_EQ(pool->PooledCount(), 0);
}
