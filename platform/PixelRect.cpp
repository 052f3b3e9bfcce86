/*
 * Yields at most two strips, one per nonzero axis, or the whole clip.
 */
#include "platform/PixelRect.h"

#include <cstdlib>

std::vector<PixelRect> ScrollUncoveredRects(int dx, int dy, const PixelRect& clip) {
    std::vector<PixelRect> out;
    if (clip.IsEmpty() || (dx == 0 && dy == 0)) return out;
    if (std::abs(dx) >= clip.Width() || std::abs(dy) >= clip.Height()) {
        out.push_back(clip);
        return out;
    }
    // Moving clip (0,0)-(10,10) down by 3 uncovers {0,0,10,3}; up by 3 uncovers {0,7,10,10}; with
    // both axes the strips share a corner.
    if (dy > 0) out.push_back({clip.left, clip.top, clip.right, clip.top + dy});
    if (dy < 0) out.push_back({clip.left, clip.bottom + dy, clip.right, clip.bottom});
    if (dx > 0) out.push_back({clip.left, clip.top, clip.left + dx, clip.bottom});
    if (dx < 0) out.push_back({clip.right + dx, clip.top, clip.right, clip.bottom});
    return out;
}
