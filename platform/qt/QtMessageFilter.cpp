#include "platform/qt/QtMessageFilter.h"

#include <QMessageLogContext>
#include <QString>

namespace {

QtMessageHandler g_previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!QtMessageFilter::IsPassedOn(type, context.category)) return;
    if (g_previous) g_previous(type, context, message);
}

} // namespace

void QtMessageFilter::Install() {
    const QtMessageHandler previous = qInstallMessageHandler(Filter);
    if (previous != Filter) g_previous = previous;
}

bool QtMessageFilter::IsPassedOn(QtMsgType type, const char* /*category*/) {
    // Every category counts alike: the program logs nothing through Qt, so
    // even the default category carries only Qt's lines.
    return type == QtCriticalMsg || type == QtFatalMsg;
}
