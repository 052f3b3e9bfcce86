#include "core/DeviceMetrics.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int Clip(int value, int limit) {
    return std::min(std::max(value, 0), std::max(limit, 0));
}

int Shift(int value, int offset) {
    const int64_t r = int64_t(value) - offset;
    return int(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

double PerTenthMm(int pixelsPerInch, double zoomPercent) {
    if (pixelsPerInch <= 0) return 1.0;
    double ratio = pixelsPerInch / 254.0;
    // A zoom below 0 is no zoom: it would give negative sizes to every caller.
    if (zoomPercent > 0) ratio *= zoomPercent / 100.0;
    return ratio;
}

} // namespace

void DeviceMetrics::ClipRect(DeviceRect& out, int left, int top, int right, int bottom) const {
    out.left = Clip(left, horizontalResolution);
    out.right = Clip(right, horizontalResolution);
    out.top = Clip(top, verticalResolution);
    out.bottom = Clip(bottom, verticalResolution);
}

void DeviceMetrics::ToPrintableOrigin(DeviceRect& out, int left, int top, int right, int bottom) const {
    out.left = Shift(left, physicalOffsetX);
    out.right = Shift(right, physicalOffsetX);
    out.top = Shift(top, physicalOffsetY);
    out.bottom = Shift(bottom, physicalOffsetY);
}

double PixelsPerTenthMmX(const DeviceMetrics& device, double zoomPercent) {
    return PerTenthMm(device.pixelsPerInchX, zoomPercent);
}

double PixelsPerTenthMmY(const DeviceMetrics& device, double zoomPercent) {
    return PerTenthMm(device.pixelsPerInchY, zoomPercent);
}
