#pragma once
// The keyboard's lock lights (Caps, Num and Scroll Lock) as the X server's
// keyboard extension keeps them. Only an X11 display tells them: on any other
// (Wayland, offscreen) Open gives nothing, and the window shows no lights.
//
// The server reports every change of its lights; the report reaches this
// filter through the application's event dispatcher and the lights are read
// anew on the next turn of the event loop, so they follow a lock pressed in
// any window. Refresh reads them at once (after a key, on activation).

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

struct _XDisplay;

class XkbLockIndicators : public QAbstractNativeEventFilter {
public:
    enum class Lock { kCaps, kNum, kScroll };
    static constexpr int kLockCount = 3;

    // The lights of the application's X11 display; null when the application
    // has no X11 display or the server has no keyboard extension.
    static std::unique_ptr<XkbLockIndicators> Open();
    ~XkbLockIndicators() override;
    XkbLockIndicators(const XkbLockIndicators&) = delete;
    XkbLockIndicators& operator=(const XkbLockIndicators&) = delete;

    // Whether the server's keymap has the light (a keymap may lack one).
    bool Has(Lock lock) const { return lights_[Index(lock)].present; }
    // The state read last.
    bool IsOn(Lock lock) const { return lights_[Index(lock)].on; }
    // Reads the lights from the server; true when one of them changed.
    bool Refresh();
    // Called after the server reported a change of its lights and the new
    // state differs from the one read before.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Light {
        unsigned long name = 0; // the light's atom
        bool present = false;
        bool on = false;
    };
    XkbLockIndicators(_XDisplay* display, int eventBase);
    static int Index(Lock lock) { return static_cast<int>(lock); }

    _XDisplay* display_;
    int eventBase_;
    std::array<Light, kLockCount> lights_{};
    std::function<void()> onChange_;
    // Reads after a report, outside the dispatcher's filter.
    QTimer reread_;
};
