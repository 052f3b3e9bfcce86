#include "app/frame/QtDesktopFeedback.h"

#include <QApplication>

QtDesktopFeedback::QtDesktopFeedback() {
    SetSound({});
}

void QtDesktopFeedback::SetSound(std::function<void()> sound) {
    sound_ = sound ? std::move(sound) : [] { QApplication::beep(); };
}

void QtDesktopFeedback::Beep(int /*soundKind*/) const {
    sound_();
}
