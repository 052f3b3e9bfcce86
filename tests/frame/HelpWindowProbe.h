#pragma once
// What the window tests read of the help window and how they click into it.

#include "app/frame/HelpWindow.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>

// "page#fragment" of where the help window is, "" without window.
inline std::string Where(const HelpWindow* help) {
    if (!help) return std::string();
    const QUrl url = help->GetSource();
    std::string where = QFileInfo(url.toLocalFile()).fileName().toStdString();
    if (url.hasFragment()) where += "#" + url.fragment().toStdString();
    return where;
}

// Clicks the button through the window system's road, where a window a
// modal dialog blocks gets no click.
inline void ClickThroughTheWindow(QWidget& button) {
    QWidget* window = button.window();
    ASSERT_NE(window->windowHandle(), nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button.mapTo(window, button.rect().center()));
}
