/*
 * Runs each timer id on its own repeating QTimer, owned by a hidden parent object; the map holds
 * only the ids that are running.
 */
#include "app/frame/QtTimerScheduler.h"

#include <QTimer>

QtTimerScheduler::QtTimerScheduler() : owner_(std::make_unique<QObject>()) {}

QtTimerScheduler::~QtTimerScheduler() = default;

void QtTimerScheduler::StartTimer(int timerId, int intervalMs, TimerTarget* target) {
    // Starting an id that is already running replaces its timer with one at the new interval and
    // target.
    StopTimer(timerId);
    auto* timer = new QTimer(owner_.get());
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, [target, timerId] {
        // With a null target the timer runs without calling anything.
        if (target) target->OnTimer(timerId);
    });
    timers_[timerId] = timer;
    timer->start();
}

void QtTimerScheduler::StopTimer(int timerId) {
    const auto found = timers_.find(timerId);
    if (found == timers_.end()) return;
    // A timer may stop itself from its own timeout: delete it later.
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

bool QtTimerScheduler::IsTimerRunning(int timerId) const {
    return timers_.count(timerId) != 0;
}
