/*
 * Queues the task on the application's event loop; with no application object the task is dropped.
 */
#include "platform/qt/QtGuiThreadPoster.h"

#include <QCoreApplication>
#include <QMetaObject>

void QtGuiThreadPoster::Post(std::function<void()> task) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
}
