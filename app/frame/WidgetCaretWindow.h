#pragma once
// A widget as a window that can own the caret, for widgets that do not
// implement CaretWindow themselves (the grid's host, the cell editor).

#include "services/CaretWindow.h"

#include <QPointer>
#include <QWidget>

class WidgetCaretWindow : public CaretWindow {
public:
    explicit WidgetCaretWindow(QWidget* widget) : widget_(widget) {}
    // The widget exists and its window was made.
    bool HasWindowHandle() const override;
    QWidget* GetWidget() const { return widget_; }

private:
    QPointer<QWidget> widget_;
};
