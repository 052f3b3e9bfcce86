/*
 * Gives each view an id from a program-wide atomic counter, starting at 1, and empty default
 * cursor and extraction actions.
 */
#include "document/OrvDataView.h"

#include <atomic>

namespace {
std::atomic<uint64_t> lastViewId{0};
}

OrvDataView::OrvDataView(OrvDataUnit* unit, OrvDataWindow* window)
    : unit_(unit), window_(window), viewId_(++lastViewId) {}

OrvDataView::~OrvDataView() = default;

void OrvDataView::PlaceCursor(int, int) {}

void OrvDataView::MoveCursorVisibly(int, int) {}

void OrvDataView::ExtractByValue(int, const CStringW&, int) {}
