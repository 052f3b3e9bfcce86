#pragma once
// The grid host as a Qt widget: a plain widget with two scroll bars that the
// view places itself (the grid puts them beside its own boxes), paint events
// turned into GridHostClient::Paint through a QtCanvas, and the window
// system's mouse, wheel, key, focus and tool-tip events turned into the
// client's events.
//
// Scroll bars behave as the view expects: an arrow or page click reports the
// action and leaves the thumb where it was until the client sets a position;
// dragging the thumb reports tracking positions, releasing it the final one,
// and letting go of the bar's mouse button the end of scrolling.

#include "platform/GridHost.h"

#include <QRegion>
#include <QWidget>
#include <map>
#include <memory>

class QScrollBar;
class QtImageCanvas;

class QtGridHost : public QWidget, public GridHost {
public:
    explicit QtGridHost(QWidget* parent = nullptr);
    ~QtGridHost() override;

    void SetClient(GridHostClient* client) override { client_ = client; }
    PixelRect ClientRect() const override { return {0, 0, width(), height()}; }
    void Invalidate(const PixelRect& rect) override;
    void UpdateNow() override;
    void ScrollPixels(int dx, int dy, const PixelRect& clip) override;

    int ScrollBarWidth() const override;
    int ScrollBarHeight() const override;
    void SetScrollRange(ScrollBar bar, int minimum, int maximum) override;
    void GetScrollRange(ScrollBar bar, int& minimum, int& maximum) const override;
    void SetScrollPos(ScrollBar bar, int position) override;
    int GetScrollPos(ScrollBar bar) const override;
    void ShowScrollBar(ScrollBar bar, bool show) override;
    void PlaceScrollBar(ScrollBar bar, const PixelRect& rect) override;
    int WheelScrollLines() const override;

    void SetCursorShape(CursorShape shape) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetTool(int id, const PixelRect& rect) override { tools_[id] = rect; }
    void RemoveTool(int id) override { tools_.erase(id); }
    void RemoveAllTools() override { tools_.clear(); }
    Canvas& MeasureCanvas() override;

    QScrollBar* ScrollBarWidget(ScrollBar bar) const;
    // The tool whose area holds the point; -1 for none.
    int ToolAt(int x, int y) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnBarAction(ScrollBar bar, int action);

    GridHostClient* client_ = nullptr;
    QScrollBar* bars_[2];
    std::map<int, PixelRect> tools_;
    // What was invalidated and not painted yet, for UpdateNow.
    QRegion pending_;
    std::unique_ptr<QtImageCanvas> measure_;
};
