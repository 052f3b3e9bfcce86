#pragma once
// Types a text into a widget one key event per character, non-ASCII ones
// included (QTest's key clicks know ASCII keys only); and a text typed ahead
// as a fast typist's keys reach the program, stamped as the window system
// stamps them.

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

inline Qt::Key KeyOf(QChar c) {
    if (c == QChar(u'\t')) return Qt::Key_Tab;
    if (c == QChar(u' ')) return Qt::Key_Space;
    return c.unicode() < 128 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
}

inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 128 && c.isLetterOrNumber() ? KeyOf(c) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// The keys of a text ("\t" a Tab), each press stamped stepMs after the one
// before and its release a quarter of the way to the next, queued as the window system queues
// them and delivered one per turn of the event loop to whatever has the
// keyboard then: also to a box that one of them opened, inside its own loop.
// A key waits while a modal box has not got the keyboard yet (as the window
// system gives it to the box before the keys typed after it showed).
class TypedAhead {
public:
    TypedAhead(QWidget& main, const QString& text, unsigned long firstStamp, unsigned long stepMs)
        : main_(&main) {
        unsigned long stamp = firstStamp;
        for (const QChar c : text) {
            events_.push_back({QEvent::KeyPress, KeyOf(c), QString(c), stamp});
            events_.push_back({QEvent::KeyRelease, KeyOf(c), QString(c), stamp + stepMs / 4});
            stamp += stepMs;
        }
    }
    // Starts the delivery; whenDelivered runs in the turn after the last key,
    // inside any box still open then.
    void Start(std::function<void()> whenDelivered) {
        whenDelivered_ = std::move(whenDelivered);
        QTimer::singleShot(0, [this] { Step(); });
    }
    // Whether every key went out (or one found no keyboard in time).
    bool done = false;
    bool timedOut = false;

    // The widget that has the keyboard: none while a modal box is not the
    // active window; the focus widget of the active window; with no window
    // active, that of main (a desktop gives the keyboard back to the main
    // window when a box closes).
    static QWidget* Keyboard(QWidget* main = nullptr) {
        QWidget* active = QApplication::activeWindow();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) return active == modal ? (modal->focusWidget() ? modal->focusWidget() : modal) : nullptr;
        if (active) return QApplication::focusWidget() ? QApplication::focusWidget() : active;
        return main && main->isVisible() ? (main->focusWidget() ? main->focusWidget() : main) : nullptr;
    }
    // Sends one stamped key event to widget as the window system's would
    // arrive: the shortcut check first, then the key.
    static void Deliver(QWidget* widget, QEvent::Type type, Qt::Key key, const QString& text,
                        unsigned long stamp) {
        if (type == QEvent::KeyPress &&
            qt_sendShortcutOverrideEvent(widget, stamp, key, Qt::NoModifier, text))
            return;
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(stamp);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(widget, &event);
    }

private:
    struct Event {
        QEvent::Type type;
        Qt::Key key;
        QString text;
        unsigned long stamp;
    };
    static constexpr int kKeyboardWaitMs = 10000;

    void Step() {
        if (next_ >= events_.size()) {
            done = true;
            if (whenDelivered_) whenDelivered_();
            return;
        }
        QWidget* keyboard = Keyboard(main_);
        if (!keyboard) {
            if (waiting_.isForever()) waiting_.setRemainingTime(kKeyboardWaitMs);
            if (waiting_.hasExpired()) {
                timedOut = done = true;
                return;
            }
            QTimer::singleShot(1, [this] { Step(); });
            return;
        }
        waiting_ = QDeadlineTimer(QDeadlineTimer::Forever);
        const Event event = events_[next_++];
        // The next key is queued before this one is handled: a box this key
        // opens finds it waiting.
        QTimer::singleShot(0, [this] { Step(); });
        Deliver(keyboard, event.type, event.key, event.text, event.stamp);
    }

    QPointer<QWidget> main_;
    std::vector<Event> events_;
    size_t next_ = 0;
    QDeadlineTimer waiting_{QDeadlineTimer::Forever};
    std::function<void()> whenDelivered_;
};
