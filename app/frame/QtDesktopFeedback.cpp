#include "app/frame/QtDesktopFeedback.h"

#include "platform/Shell.h"

#include <QApplication>
#include <QTimer>

QtDesktopFeedback::QtDesktopFeedback() : lateAnswers_(std::make_unique<QTimer>()) {
    SetSound({});
    QObject::connect(lateAnswers_.get(), &QTimer::timeout, [] { Shell::ReportLateDesktopRefusals(); });
    lateAnswers_->start(250);
}

QtDesktopFeedback::~QtDesktopFeedback() = default;

void QtDesktopFeedback::SetSound(std::function<void()> sound) {
    sound_ = sound ? std::move(sound) : [] { QApplication::beep(); };
}

void QtDesktopFeedback::Beep(int /*soundKind*/) const {
    sound_();
}
