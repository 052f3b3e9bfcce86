#include "services/StackNotifyChange.h"

#include "services/MsgMgr.h"
#include "core/Utf8.h"
#include "platform/TextSource.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A unit as the document layer will hand it over: it names itself.
struct FakeUnit {
    DataUnitRef GetUnitRef() const { return ref; }
    DataUnitRef ref;
};

class StackNotifyChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts_.Set(StackNotifyChange::kLoopMessage, u"Infinite loop: impossible to calculate totals");
        previousTexts_ = InstallTextSource(&texts_);
        // Switched off, as a user's "Don't warn" leaves it; the report must switch it on.
        messages_.SetWarningDialogOn(false);
    }
    void TearDown() override { InstallTextSource(previousTexts_); }

    // A handler in the calling pattern of the logic objects: what it does
    // inside its level is given by work.
    bool Handle(const DataUnitRef& unit, int row, int column, bool changing,
                const std::function<void()>& work) {
        if (!guard_.Push(unit, row, column, changing)) {
            ++refused_;
            return false;
        }
        ++worked_;
        if (work) work();
        return guard_.LeaveLevel();
    }

    MapTextSource texts_;
    const TextSource* previousTexts_ = nullptr;
    MsgMgr messages_;
    StackNotifyChange guard_{&messages_};
    int refused_ = 0;
    int worked_ = 0;
};

TEST_F(StackNotifyChangeTest, ReentryIntoTheSameCellIsRefusedAndReportedOnce) {
    const FakeUnit unit{DataUnitRef(3, 103)};
    int countWhenInnerEnded = -1;
    // The cell-changed handler of row 4, column 1020 changes the same cell again.
    const bool outer = Handle(&unit, 4, 1020, false, [&] {
        const bool inner = Handle(&unit, 4, 1020, false, [] { FAIL() << "refused work must not run"; });
        EXPECT_FALSE(inner);
        countWhenInnerEnded = messages_.GetCount();
    });

    EXPECT_FALSE(outer);
    EXPECT_EQ(refused_, 1);
    EXPECT_EQ(worked_, 1);
    EXPECT_EQ(countWhenInnerEnded, 0) << "the report waits for the outermost level";
    ASSERT_EQ(messages_.GetCount(), 1);
    const MessageRecord* record = messages_.GetMessage(0);
    EXPECT_EQ(record->unit, unit.ref);
    EXPECT_EQ(record->row, 4);
    EXPECT_EQ(record->column, 0);
    EXPECT_EQ(record->helpId, StackNotifyChange::kLoopMessage);
    EXPECT_EQ(TextToUtf8(record->text), "Infinite loop: impossible to calculate totals");
    EXPECT_TRUE(messages_.IsWarningDialogOn());
    EXPECT_EQ(guard_.GetDepth(), 0);
    EXPECT_FALSE(guard_.IsLoopFound());

    // The next chain starts clean.
    EXPECT_TRUE(Handle(&unit, 4, 1020, false, nullptr));
    EXPECT_EQ(messages_.GetCount(), 1);
}

TEST_F(StackNotifyChangeTest, DifferentEntriesAreNoLoop) {
    const FakeUnit unit{DataUnitRef(3, 103)};
    const FakeUnit sameNumberOtherDocument{DataUnitRef(4, 103)};
    // Changing then changed of one cell, another row, another column, the
    // same unit number of another document: a deep but finite chain.
    const bool result = Handle(&unit, 4, 1020, true, [&] {
        Handle(&unit, 4, 1020, false, [&] {
            Handle(&unit, 5, 1020, false, [&] {
                Handle(&unit, 4, 1021, false,
                       [&] { Handle(&sameNumberOtherDocument, 4, 1020, false, nullptr); });
            });
        });
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(worked_, 5);
    EXPECT_EQ(refused_, 0);
    EXPECT_EQ(messages_.GetCount(), 0);
    EXPECT_FALSE(messages_.IsWarningDialogOn());
}

TEST_F(StackNotifyChangeTest, SeveralRepetitionsGiveOneReportForTheLast) {
    const DataUnitRef unit(3, 103);
    bool middle = true;
    int countAfterMiddle = -1;
    Handle(unit, 1, 10, false, [&] {
        middle = Handle(unit, 2, 10, false, [&] {
            Handle(unit, 1, 10, false, nullptr); // repeats the outermost
            Handle(unit, 2, 10, false, nullptr); // repeats its parent
        });
        countAfterMiddle = messages_.GetCount();
    });
    // A level left while the loop waits for the outermost one answers false and reports nothing yet.
    EXPECT_FALSE(middle);
    EXPECT_EQ(countAfterMiddle, 0);
    EXPECT_EQ(refused_, 2);
    ASSERT_EQ(messages_.GetCount(), 1);
    EXPECT_EQ(messages_.GetMessage(0)->row, 2);
}

TEST_F(StackNotifyChangeTest, FullGuardIsReportedLikeALoop) {
    const DataUnitRef unit(3, 103);
    // Each level changes the next row: 38 levels are accepted, the 39th is refused.
    std::function<void(int)> chain = [&](int row) {
        Handle(unit, row, 10, false, [&, row] {
            EXPECT_EQ(guard_.GetDepth(), row);
            if (row < 39) chain(row + 1);
        });
    };
    chain(1);
    EXPECT_EQ(worked_, StackNotifyChange::kMaxLevels);
    EXPECT_EQ(refused_, 1);
    EXPECT_EQ(guard_.GetDepth(), 0);
    ASSERT_EQ(messages_.GetCount(), 1);
    EXPECT_EQ(messages_.GetMessage(0)->row, 39);
    EXPECT_TRUE(messages_.IsWarningDialogOn());
}

TEST_F(StackNotifyChangeTest, ReportsToTheProgramWideManagerByDefault) {
    MsgMgr programWide;
    MsgMgr* previous = SetMsgMgr(&programWide);
    StackNotifyChange guard;
    const DataUnitRef unit(9, 100);
    ASSERT_TRUE(guard.Push(unit, 0, 5, true));
    EXPECT_FALSE(guard.Push(unit, 0, 5, true));
    EXPECT_FALSE(guard.LeaveLevel());
    EXPECT_EQ(programWide.GetCount(), 1);
    EXPECT_EQ(messages_.GetCount(), 0);
    // An unbalanced leave does no harm.
    EXPECT_TRUE(guard.LeaveLevel());
    EXPECT_EQ(guard.GetDepth(), 0);
    SetMsgMgr(previous);
}

} // namespace
