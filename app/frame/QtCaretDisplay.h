#pragma once
// The program's text caret on Qt: a thin blinking mark placed over the window
// that owns it. The window system has no caret of its own for custom drawn
// widgets, so the mark is a small child widget of the owner.
//
// The owner is the CaretWindow handed to the caret controller: a widget that
// is a CaretWindow itself, or a WidgetCaretWindow naming one.

#include "services/CaretDisplay.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QtCaretDisplay : public CaretDisplay {
public:
    QtCaretDisplay();
    ~QtCaretDisplay() override;

    int GetBorderWidth() const override;
    void Create(CaretWindow& window, int width, int height) override;
    void Show(CaretWindow& window) override;
    void SetPosition(int x, int y) override;
    void Hide() override;
    void Destroy() override;

    // The mark as it is now; null when no caret exists.
    QWidget* Mark() const { return mark_; }
    // The widget of a caret window; null when it names none.
    static QWidget* WidgetOf(CaretWindow& window);

private:
    void Blink();

    QPointer<QWidget> mark_;
    QTimer blink_;
    bool shown_ = false;
};
