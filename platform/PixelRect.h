#pragma once
// A rectangle of device pixels. Like every rectangle of the drawing layer it
// holds its left and top edges and excludes its right and bottom ones, so the
// width is right - left and two rectangles that share an edge do not overlap.

#include <algorithm>
#include <vector>

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static PixelRect FromSize(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const PixelRect& o) const {
        return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }
    // The common part; an empty rectangle at (0, 0) when there is none.
    PixelRect Intersection(const PixelRect& o) const {
        const PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                          std::min(bottom, o.bottom)};
        return r.IsEmpty() ? PixelRect{} : r;
    }
    // The smallest rectangle holding both; an empty one counts as nothing.
    PixelRect Bounds(const PixelRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    PixelRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const PixelRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// What moving the pixels inside clip by (dx, dy) leaves uncovered: the strip
// the pixels moved away from, or the whole clip when the move is as large as
// the clip. Both hosts invalidate exactly these rectangles after a scroll.
std::vector<PixelRect> ScrollUncoveredRects(int dx, int dy, const PixelRect& clip);
