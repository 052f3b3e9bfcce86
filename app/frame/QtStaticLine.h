#pragma once
// A start-page link label on the screen ("Open file", "Create new file"): a
// focusable widget over a TStaticLine that paints it through the Qt canvas
// and forwards the mouse, Enter and the focus to it.

#include <QWidget>

class TStaticLine;

class QtStaticLine : public QWidget {
public:
    QtStaticLine(TStaticLine& line, QWidget* parent);
    ~QtStaticLine() override;

    TStaticLine& Line() const { return line_; }
    // The label's text changed (a new language): the accessible name follows.
    void TextChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateCursor();

    TStaticLine& line_;
};
