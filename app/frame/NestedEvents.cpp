/*
 * Counts running processEvents calls in a file-wide depth, so nested ones count too.
 */
#include "app/frame/NestedEvents.h"

#include <QApplication>

namespace {

int g_depth = 0;

} // namespace

void NestedEvents::Process() {
    ++g_depth;
    QApplication::processEvents();
    --g_depth;
}

bool NestedEvents::IsProcessing() {
    return g_depth > 0;
}
