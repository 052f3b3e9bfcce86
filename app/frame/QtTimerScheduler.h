#pragma once
// The client's timers on Qt's timers (one QTimer per id).

#include "services/TimerScheduler.h"

#include <QObject>
#include <map>
#include <memory>

class QTimer;

class QtTimerScheduler : public TimerScheduler {
public:
    QtTimerScheduler();
    QtTimerScheduler(const QtTimerScheduler&) = delete;
    QtTimerScheduler& operator=(const QtTimerScheduler&) = delete;
    ~QtTimerScheduler() override;

    void StartTimer(int timerId, int intervalMs, TimerTarget* target) override;
    void StopTimer(int timerId) override;
    bool IsTimerRunning(int timerId) const override;

private:
    // Parent of every timer, so that one stopped from its own timeout (and
    // deleted later) never outlives the scheduler.
    std::unique_ptr<QObject> owner_;
    std::map<int, QTimer*> timers_;
};
