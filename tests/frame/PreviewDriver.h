#pragma once
// Drives the first print preview frame that shows while a command runs it
// modally; a deadline closes the preview when the drive does not end it, so
// that a test never waits for ever.
#include "app/frame/TApxPreviewWin.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

class PreviewDriver {
public:
    // activate: the frame is made the active window before the drive, as
    // keys typed into it need.
    explicit PreviewDriver(std::function<void(TApxPreviewWin&)> drive, int deadlineMs = 30000,
                           bool activate = true)
        : drive_(std::move(drive)), activate_(activate) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* frame = dynamic_cast<TApxPreviewWin*>(widget);
                if (!frame || !frame->isVisible()) continue;
                poll_.stop();
                shown = true;
                if (activate_) {
                    frame->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
                }
                drive_(*frame);
                return;
            }
        });
        poll_.start();
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] {
            timedOut = true;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (dynamic_cast<TApxPreviewWin*>(widget)) widget->close();
        });
        deadline_.start(deadlineMs);
    }
    bool shown = false;
    bool timedOut = false;

private:
    std::function<void(TApxPreviewWin&)> drive_;
    bool activate_;
    QTimer poll_;
    QTimer deadline_;
};
