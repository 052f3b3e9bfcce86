// The client's timers on Qt's timers: they fire until stopped, restart with a
// new interval, and a timer may stop (and restart) itself from its own firing.
#include "app/frame/QtTimerScheduler.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Recorder : TimerTarget {
    void OnTimer(int timerId) override {
        fired.push_back(timerId);
        if (onFire) onFire(timerId);
    }
    std::vector<int> fired;
    std::function<void(int)> onFire;
};

// The deadline only ends a wait that would never succeed; a slow machine still passes.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QTest::qWait(5);
    return done();
}

TEST(QtTimerSchedulerTest, ATimerFiresUntilStoppedAndMayStopItself) {
    QtTimerScheduler scheduler;
    Recorder target;
    // Timer 101 stops itself when it fires, as the start-up timer does.
    target.onFire = [&](int id) {
        if (id == 101) scheduler.StopTimer(101);
    };
    scheduler.StartTimer(100, 5, &target);
    scheduler.StartTimer(101, 5, &target);
    EXPECT_TRUE(scheduler.IsTimerRunning(100));
    ASSERT_TRUE(WaitFor([&] { return std::count(target.fired.begin(), target.fired.end(), 100) >= 3; }));
    EXPECT_EQ(std::count(target.fired.begin(), target.fired.end(), 101), 1);
    EXPECT_FALSE(scheduler.IsTimerRunning(101));

    scheduler.StopTimer(100);
    EXPECT_FALSE(scheduler.IsTimerRunning(100));
    const size_t count = target.fired.size();
    QTest::qWait(40);
    EXPECT_EQ(target.fired.size(), count);
    // Stopping a timer that does not run does nothing.
    scheduler.StopTimer(4242);
}

TEST(QtTimerSchedulerTest, RestartingFromTheTimerItselfKeepsOneTimer) {
    QtTimerScheduler scheduler;
    Recorder target;
    target.onFire = [&](int id) {
        if (target.fired.size() < 3) scheduler.StartTimer(id, 5, &target);
    };
    scheduler.StartTimer(7, 5, &target);
    ASSERT_TRUE(WaitFor([&] { return target.fired.size() >= 5; }));
    EXPECT_TRUE(scheduler.IsTimerRunning(7));
    scheduler.StopTimer(7);
}

} // namespace
