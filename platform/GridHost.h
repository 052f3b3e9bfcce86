#pragma once
// The window a grid view lives in, as the view sees it: its client area, its
// repainting, its two scroll bars, the mouse pointer, capture, focus and tool
// tips. One host per data window; the view drives it and receives its events
// through GridHostClient.
//
// Repainting is retained: Invalidate marks a rectangle, the host later (or at
// UpdateNow) asks the client to paint every marked part from its state. What
// must change on screen at once, such as a moved cursor frame, is done by
// invalidating exactly its old and new rectangles and updating.

#include "platform/Canvas.h"
#include "platform/CursorShape.h"
#include "platform/PixelRect.h"

class GridHostClient;

class GridHost {
public:
    enum ScrollBar { kHorizontal = 0, kVertical = 1 };

    GridHost() = default;
    GridHost(const GridHost&) = delete;
    GridHost& operator=(const GridHost&) = delete;
    virtual ~GridHost() = default;

    // Receives the host's events; not owned, null detaches.
    virtual void SetClient(GridHostClient* client) = 0;

    // The client area; its left and top are 0.
    virtual PixelRect ClientRect() const = 0;
    virtual void Invalidate(const PixelRect& rect) = 0;
    // Paints what is invalid now, before returning.
    virtual void UpdateNow() = 0;
    // Moves the pixels inside clip by (dx, dy) (positive: right and down) and
    // invalidates what the move uncovers (ScrollUncoveredRects).
    virtual void ScrollPixels(int dx, int dy, const PixelRect& clip) = 0;

    // Width of the vertical bar and height of the horizontal one.
    virtual int ScrollBarWidth() const = 0;
    virtual int ScrollBarHeight() const = 0;
    virtual void SetScrollRange(ScrollBar bar, int minimum, int maximum) = 0;
    virtual void GetScrollRange(ScrollBar bar, int& minimum, int& maximum) const = 0;
    // A position outside the range is held to it.
    virtual void SetScrollPos(ScrollBar bar, int position) = 0;
    virtual int GetScrollPos(ScrollBar bar) const = 0;
    virtual void ShowScrollBar(ScrollBar bar, bool show) = 0;
    // Where the bar sits in the client area; the host never moves it itself.
    virtual void PlaceScrollBar(ScrollBar bar, const PixelRect& rect) = 0;
    // Lines one wheel notch scrolls, as the desktop is set.
    virtual int WheelScrollLines() const = 0;

    virtual void SetCursorShape(CursorShape shape) = 0;
    // While captured the client gets every mouse event, also outside the window.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    // A tool tip area: hovering over it asks the client for the hint of id.
    // Setting an id again moves its area.
    virtual void SetTool(int id, const PixelRect& rect) = 0;
    virtual void RemoveTool(int id) = 0;
    virtual void RemoveAllTools() = 0;

    // A device context of the window for measuring outside painting (fonts,
    // text widths). Nothing drawn on it reaches the screen.
    virtual Canvas& MeasureCanvas() = 0;
};
