#pragma once
// A grid host with a fixed client area that records what the view asks of it:
// every invalidation, pixel scroll and update in order, the scroll bars' state,
// tools, pointer, capture and focus. Updates paint the invalid area through a
// recording canvas, so a test sees both what was invalidated and what was
// drawn.

#include "platform/GridHost.h"
#include "platform/test/RecordingCanvas.h"

#include <map>
#include <vector>

class RecordingGridHost : public GridHost {
public:
    struct Event {
        enum Kind { kInvalidate, kScroll, kUpdateNow, kPaint };
        Kind kind = kInvalidate;
        // Invalidated rectangle, scroll clip, or painted update rectangle.
        PixelRect rect;
        int dx = 0;
        int dy = 0;
        bool operator==(const Event& o) const {
            return kind == o.kind && rect == o.rect && dx == o.dx && dy == o.dy;
        }
    };
    struct BarState {
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        bool visible = false;
        PixelRect placement;
    };

    RecordingGridHost(int width = 800, int height = 600, int dpi = 96);

    void SetClient(GridHostClient* client) override { client_ = client; }
    PixelRect ClientRect() const override { return {0, 0, width_, height_}; }
    void Invalidate(const PixelRect& rect) override;
    void UpdateNow() override;
    void ScrollPixels(int dx, int dy, const PixelRect& clip) override;

    int ScrollBarWidth() const override { return scrollBarSize_; }
    int ScrollBarHeight() const override { return scrollBarSize_; }
    void SetScrollRange(ScrollBar bar, int minimum, int maximum) override;
    void GetScrollRange(ScrollBar bar, int& minimum, int& maximum) const override;
    void SetScrollPos(ScrollBar bar, int position) override;
    int GetScrollPos(ScrollBar bar) const override { return Bar(bar).position; }
    void ShowScrollBar(ScrollBar bar, bool show) override { MutableBar(bar).visible = show; }
    void PlaceScrollBar(ScrollBar bar, const PixelRect& rect) override { MutableBar(bar).placement = rect; }
    int WheelScrollLines() const override { return wheelLines_; }

    void SetCursorShape(CursorShape shape) override { cursor_ = shape; }
    void SetCapture() override { captured_ = true; }
    void ReleaseCapture() override { captured_ = false; }
    bool HasCapture() const override { return captured_; }
    void SetFocus() override { focused_ = true; }
    bool HasFocus() const override { return focused_; }
    void SetTool(int id, const PixelRect& rect) override { tools_[id] = rect; }
    void RemoveTool(int id) override { tools_.erase(id); }
    void RemoveAllTools() override { tools_.clear(); }
    Canvas& MeasureCanvas() override { return measure_; }

    // Test controls.
    void Resize(int width, int height);
    void SetWheelScrollLines(int lines) { wheelLines_ = lines; }
    void SetScrollBarSize(int size) { scrollBarSize_ = size; }
    // Paints the invalid area now (as the window system would after events).
    void PaintPending();
    // Paints the whole client area.
    void PaintAll();
    void ClearLog() { events_.clear(); }

    const std::vector<Event>& Events() const { return events_; }
    std::vector<Event> EventsOfKind(Event::Kind kind) const;
    const std::vector<PixelRect>& PendingInvalid() const { return pending_; }
    const BarState& Bar(ScrollBar bar) const { return bars_[bar == kVertical ? 1 : 0]; }
    CursorShape Cursor() const { return cursor_; }
    const std::map<int, PixelRect>& Tools() const { return tools_; }
    // The canvas updates paint on; its ops accumulate until cleared.
    RecordingCanvas& PaintCanvas() { return paint_; }

private:
    BarState& MutableBar(ScrollBar bar) { return bars_[bar == kVertical ? 1 : 0]; }
    void Paint(const PixelRect& update);

    int width_;
    int height_;
    int scrollBarSize_ = 17;
    int wheelLines_ = 3;
    GridHostClient* client_ = nullptr;
    std::vector<Event> events_;
    std::vector<PixelRect> pending_;
    BarState bars_[2];
    CursorShape cursor_ = CursorShape::kArrow;
    bool captured_ = false;
    bool focused_ = false;
    std::map<int, PixelRect> tools_;
    RecordingCanvas measure_;
    RecordingCanvas paint_;
};
