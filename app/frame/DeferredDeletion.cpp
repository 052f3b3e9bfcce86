/*
 * Keeps a nesting count of open command scopes and one list of guarded pointers to retired
 * objects. When the outermost scope closes, or an object is retired with no scope open, the list
 * is emptied and each object still alive goes to deleteLater.
 */
#include "app/frame/DeferredDeletion.h"

#include <QAction>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <vector>

namespace {

int g_depth = 0;

std::vector<QPointer<QObject>>& Pending() {
    static std::vector<QPointer<QObject>> pending;
    return pending;
}

// Handed to the main loop: posted after the outermost handler's own events,
// deleteLater runs once that handler has returned to the loop.
void HandOver() {
    std::vector<QPointer<QObject>> objects;
    // Swapping into a local leaves the shared list empty before any deleteLater is called.
    objects.swap(Pending());
    for (const QPointer<QObject>& object : objects)
        if (object) object->deleteLater();
}

} // namespace

DeferredDeletion::Scope::Scope() {
    ++g_depth;
}

DeferredDeletion::Scope::~Scope() {
    if (--g_depth == 0) HandOver();
}

void DeferredDeletion::Retire(QObject* object) {
    if (!object) return;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->hide();
        widget->setEnabled(false);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setEnabled(false);
    } else if (auto* shortcut = qobject_cast<QShortcut*>(object)) {
        shortcut->setEnabled(false);
    }
    // The QPointer turns null if the object is deleted elsewhere meanwhile, so HandOver skips it
    // and PendingCount does not count it.
    Pending().emplace_back(object);
    if (g_depth == 0) HandOver();
}

bool DeferredDeletion::IsCommandRunning() {
    return g_depth > 0;
}

int DeferredDeletion::PendingCount() {
    int n = 0;
    for (const QPointer<QObject>& object : Pending())
        if (object) ++n;
    return n;
}
