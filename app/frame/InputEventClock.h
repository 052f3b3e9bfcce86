#pragma once
// The time of the user's input as the window system stamps it: key and mouse
// button events carry the time they were made, in the window system's own
// milliseconds. The clock watches them as they are delivered and tells the
// present moment on that scale (the last stamp plus the time since it came),
// so that a box can tell a key typed before it showed from one typed after.

#include <QElapsedTimer>
#include <QObject>

#include <optional>

class InputEventClock : public QObject {
public:
    // Watches the application's input from now on; the last clock made is
    // the current one until it goes.
    InputEventClock();
    ~InputEventClock() override;

    static const InputEventClock* Current();

    // Now on the input events' scale; none before the first stamped event.
    std::optional<unsigned long> Now() const;

    // Whether stamp (an input event's) lies before moment; stamps wrap at 32
    // bits as the X server's do.
    static bool IsBefore(unsigned long stamp, unsigned long moment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    unsigned long lastStamp_ = 0;
    bool stamped_ = false;
    QElapsedTimer sinceLast_;
};
