/*
 * Hooks Qt's message handler to run a callback once when the X connection breaks. Arm builds a
 * guard only under xcb and only while no other guard is armed. The constructor publishes its Armed
 * record in g_armed and chains the previous handler, to which every line is passed on; the
 * destructor puts that handler back and clears g_armed.
 */
#include "platform/qt/DisplayLossGuard.h"

#include "platform/qt/X11Application.h"

#include <QGuiApplication>

#include <thread>
#include <utility>

#include <xcb/xcb.h>

struct DisplayLossGuard::Armed {
    xcb_connection_t* connection = nullptr;
    std::function<void()> onLoss;
    std::thread::id thread;
    QtMessageHandler previous = nullptr;
};

namespace {

DisplayLossGuard::Armed* g_armed = nullptr;
// Never reset, so the callback runs at most once per process, even across several guards.
bool g_ran = false;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    DisplayLossGuard::Armed* armed = g_armed;
    // previous is copied before the callback runs, so passing the line on does not read the record
    // after the callback.
    const QtMessageHandler previous = armed ? armed->previous : nullptr;
    if (armed && !g_ran && std::this_thread::get_id() == armed->thread &&
        xcb_connection_has_error(armed->connection) != 0) {
        // Once: a line logged by the callback itself finds it done.
        g_ran = true;
        if (armed->onLoss) armed->onLoss();
    }
    if (previous) previous(type, context, message);
}

} // namespace

std::unique_ptr<DisplayLossGuard> DisplayLossGuard::Arm(std::function<void()> onLoss) {
#if QT_CONFIG(xcb)
    auto* x11 = X11Application();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || g_armed) return nullptr;
    return std::unique_ptr<DisplayLossGuard>(new DisplayLossGuard(connection, std::move(onLoss)));
#else
    (void)onLoss;
    return nullptr;
#endif
}

DisplayLossGuard::DisplayLossGuard(xcb_connection_t* connection, std::function<void()> onLoss)
    : armed_(std::make_unique<Armed>(Armed{connection, std::move(onLoss), std::this_thread::get_id()})) {
    g_armed = armed_.get();
    armed_->previous = qInstallMessageHandler(OnQtMessage);
}

DisplayLossGuard::~DisplayLossGuard() {
    // Qt's log goes back to the handler it had, unless another took it since.
    const QtMessageHandler current = qInstallMessageHandler(armed_->previous);
    if (current != OnQtMessage) qInstallMessageHandler(current);
    if (g_armed == armed_.get()) g_armed = nullptr;
}
