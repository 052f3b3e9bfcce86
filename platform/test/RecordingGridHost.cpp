/*
 * Records each host request as an Event and turns invalidations into paints the way a window
 * system would. Invalidate logs the rectangle and queues the part of it inside the client area.
 * UpdateNow and PaintPending merge that queue into one rectangle and paint it through the
 * recording canvas under a clip. ScrollPixels logs the scroll and then invalidates the strips it
 * uncovers. Resize only changes the size and tells the client; it queues no paint.
 */
#include "platform/test/RecordingGridHost.h"

#include "platform/GridHostClient.h"

#include <algorithm>

RecordingGridHost::RecordingGridHost(int width, int height, int dpi)
    : width_(width), height_(height), measure_(dpi), paint_(dpi) {}

void RecordingGridHost::Invalidate(const PixelRect& rect) {
    events_.push_back({Event::kInvalidate, rect, 0, 0});
    // The log keeps the full request, but only the visible part is queued, so a rectangle wholly
    // outside the client area queues nothing.
    const PixelRect visible = rect.Intersection(ClientRect());
    if (!visible.IsEmpty()) pending_.push_back(visible);
}

void RecordingGridHost::UpdateNow() {
    events_.push_back({Event::kUpdateNow, {}, 0, 0});
    PaintPending();
}

void RecordingGridHost::ScrollPixels(int dx, int dy, const PixelRect& clip) {
    events_.push_back({Event::kScroll, clip, dx, dy});
    for (const PixelRect& r : ScrollUncoveredRects(dx, dy, clip))
        Invalidate(r);
}

void RecordingGridHost::SetScrollRange(ScrollBar bar, int minimum, int maximum) {
    BarState& b = MutableBar(bar);
    b.minimum = minimum;
    // A maximum below the minimum collapses to the minimum, so range (5, 2) becomes (5, 5), and
    // the current position is pulled back inside the new range.
    b.maximum = std::max(minimum, maximum);
    b.position = std::clamp(b.position, b.minimum, b.maximum);
}

void RecordingGridHost::GetScrollRange(ScrollBar bar, int& minimum, int& maximum) const {
    minimum = Bar(bar).minimum;
    maximum = Bar(bar).maximum;
}

void RecordingGridHost::SetScrollPos(ScrollBar bar, int position) {
    BarState& b = MutableBar(bar);
    b.position = std::clamp(position, b.minimum, b.maximum);
}

void RecordingGridHost::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    if (client_) client_->Size(width, height);
}

void RecordingGridHost::PaintPending() {
    if (pending_.empty()) return;
    PixelRect update;
    for (const PixelRect& r : pending_)
        update = update.Bounds(r);
    pending_.clear();
    Paint(update);
}

void RecordingGridHost::PaintAll() {
    pending_.clear();
    Paint(ClientRect());
}

void RecordingGridHost::Paint(const PixelRect& update) {
    events_.push_back({Event::kPaint, update, 0, 0});
    // The paint is logged before the client check, so a test sees it even with no view attached.
    if (!client_) return;
    // The clip confines the client's drawing to the update rectangle; popping it afterwards leaves
    // the canvas's clip stack as it was for the next paint.
    paint_.PushClip(update);
    client_->Paint(paint_, update);
    paint_.PopClip();
}

std::vector<RecordingGridHost::Event> RecordingGridHost::EventsOfKind(Event::Kind kind) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}
