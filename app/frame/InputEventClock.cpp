/*
 * Records when the user's last key or mouse-button input happened, on the window system's own
 * millisecond scale. The constructor puts an event filter on the whole application and makes this
 * clock the one that Current returns. Each newer stamp is stored and restarts a timer. Now then
 * gives that stamp plus the milliseconds elapsed since it came.
 */
#include "app/frame/InputEventClock.h"

#include <QCoreApplication>
#include <QInputEvent>

#include <cstdint>

namespace {

InputEventClock* g_current = nullptr;

} // namespace

InputEventClock::InputEventClock() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
    g_current = this;
}

InputEventClock::~InputEventClock() {
    if (g_current == this) g_current = nullptr;
}

const InputEventClock* InputEventClock::Current() {
    return g_current;
}

std::optional<unsigned long> InputEventClock::Now() const {
    if (!stamped_) return std::nullopt;
    return lastStamp_ + static_cast<unsigned long>(sinceLast_.elapsed());
}

// The 32-bit difference is read as signed, so the order holds across a wrap: stamp 0xFFFFFFF0 and
// moment 0x10 differ by 0xFFFFFFE0, which is -32, so the stamp counts as earlier.
bool InputEventClock::IsBefore(unsigned long stamp, unsigned long moment) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(stamp) - static_cast<std::uint32_t>(moment)) <
           0;
}

bool InputEventClock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Events made by the program itself carry no stamp; an event passed
        // on to a parent, or one that waited in a queue, tells nothing new.
        const unsigned long stamp = static_cast<QInputEvent*>(event)->timestamp();
        if (stamp != 0 && (!stamped_ || IsBefore(lastStamp_, stamp))) {
            lastStamp_ = stamp;
            stamped_ = true;
            sinceLast_.start();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
