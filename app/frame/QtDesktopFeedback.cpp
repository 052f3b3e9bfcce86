/*
 * Plays the bell through a replaceable function and polls the shell's late desktop refusals on a
 * 250 ms timer. The timer stops itself once no refusal is pending, and ExpectLateAnswers starts it
 * only when it is idle.
 */
#include "app/frame/QtDesktopFeedback.h"

#include "platform/Shell.h"

#include <QApplication>
#include <QTimer>

QtDesktopFeedback::QtDesktopFeedback() : lateAnswers_(std::make_unique<QTimer>()) {
    SetSound({});
    QTimer* timer = lateAnswers_.get();
    timer->setInterval(250);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        Shell::ReportLateDesktopRefusals();
        // Stopping here is what makes IsLookingForLateAnswers turn false after the last pending
        // refusal has been reported.
        if (!Shell::LateDesktopRefusalsPending()) timer->stop();
    });
}

QtDesktopFeedback::~QtDesktopFeedback() = default;

void QtDesktopFeedback::SetSound(std::function<void()> sound) {
    sound_ = sound ? std::move(sound) : [] { QApplication::beep(); };
}

void QtDesktopFeedback::Beep(int /*soundKind*/) const {
    sound_();
}

void QtDesktopFeedback::ExpectLateAnswers() const {
    if (!lateAnswers_->isActive()) lateAnswers_->start();
}

bool QtDesktopFeedback::IsLookingForLateAnswers() const {
    return lateAnswers_->isActive();
}
