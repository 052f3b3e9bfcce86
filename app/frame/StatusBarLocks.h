#pragma once
// The status bar's lock indicators: "CAP", "NUM" and "SCRL" at its right
// end, greyed while the lock is off, as the keyboard's lights show them. They
// exist only where the display tells the keyboard's state (an X11 display);
// elsewhere Create gives none. The editor always inserts, so there is no
// overtype indicator.

#include "platform/qt/XkbLockIndicators.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QStatusBar;

class StatusBarLocks : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCapsText = 9850;
    static constexpr int kNumText = 9851;
    static constexpr int kScrollText = 9852;

    // The indicators, added to the right end of statusBar; null (nothing
    // added) when the display gives no keyboard state.
    static StatusBarLocks* Create(QStatusBar* statusBar);
    ~StatusBarLocks() override;

    // The indicator of a lock; null when the keymap has no such light.
    QLabel* Indicator(XkbLockIndicators::Lock lock) const;
    // The texts of the current language.
    void RefreshTexts();
    // Reads the lights and shows them.
    void Update();

protected:
    // Lock keys and the program's activation: the lights are read anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StatusBarLocks(std::unique_ptr<XkbLockIndicators> lights, QWidget* parent);
    void Show();

    std::unique_ptr<XkbLockIndicators> lights_;
    std::array<QLabel*, XkbLockIndicators::kLockCount> labels_{};
};
