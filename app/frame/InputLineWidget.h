#pragma once
// The input line's window: a strip across the main window between the
// toolbar and the data windows, showing the program-wide WindowTestoIns.
// It paints the cell's text in the program's font at the zoom, forwards the
// mouse and the keys it gets while it has the focus, and owns the caret
// while an edit is open.
//
// It owns its WindowTestoIns and makes it the program's input line (and the
// target of completion proposals) while it exists.

#include "grid/WindowTestoIns.h"
#include "grid/WindowTestoInsDisplay.h"
#include "services/CaretWindow.h"

#include <QFont>
#include <QWidget>
#include <memory>

class InputLineWidget : public QWidget, public WindowTestoInsDisplay, public CaretWindow {
public:
    explicit InputLineWidget(QWidget* parent = nullptr);
    ~InputLineWidget() override;

    WindowTestoIns& Editor() { return *editor_; }

    // WindowTestoInsDisplay
    void Repaint() override;
    void Beep() override;
    int TextWidth(const CStringW& text) override;
    int Margin() const override { return margin_; }
    int ClientWidth() const override { return width(); }
    CaretWindow* CaretOwner() override { return this; }
    void SetIBeam(bool iBeam) override;
    void SetCapture(bool capture) override;
    int TrackPopup(const std::vector<int>& commands, int x, int y) override;

    // CaretWindow
    bool HasWindowHandle() const override { return testAttribute(Qt::WA_WState_Created); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A key the line does not edit with goes along the command road as the
    // table window's key would.
    bool RunKeyCommand(QKeyEvent* event);
    // The caret at the editor's caret while an edit is open; placed outside
    // painting, since placing it repaints.
    void PlaceCaret();

    std::unique_ptr<WindowTestoIns> editor_;
    WindowTestoIns* previousEditor_ = nullptr;
    CellEditorProposal* previousProposal_ = nullptr;
    QFont font_;
    int margin_ = 0;
};
