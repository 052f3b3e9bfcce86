/*
 * Remembers the main window in a QPointer, which turns null by itself once that widget is
 * destroyed, so Get does not hand out a deleted main window.
 */
#include "platform/qt/DialogOwner.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& MainWindow() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

namespace DialogOwner {

void SetMainWindow(QWidget* window) {
    MainWindow() = window;
}

QWidget* Get() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return MainWindow().data();
}

} // namespace DialogOwner
