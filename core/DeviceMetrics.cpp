/*
 * Reads a canvas's page geometry once and derives sizes in millimetres and pixels per millimetre
 * from the printable pixels and dots per inch. The converters then use those stored ratios and
 * offsets to turn tenths of millimetres into device pixels, and to clip or shift rectangles to the
 * printable area. Integer results saturate at the int limits instead of wrapping.
 */
#include "core/DeviceMetrics.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A negative limit counts as 0, which pins every result to 0.
int Clip(int value, int limit) {
    return std::min(std::max(value, 0), std::max(limit, 0));
}

// The subtraction runs in 64 bits, so INT_MIN minus a positive offset saturates.
int Shift(int value, int offset) {
    const int64_t r = int64_t(value) - offset;
    return int(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

double PerTenthMm(int pixelsPerInch, double zoomPercent) {
    // With no resolution there is one pixel per tenth millimetre; otherwise 254 dpi gives 1.0, and
    // 2.0 at 200%.
    if (pixelsPerInch <= 0) return 1.0;
    double ratio = pixelsPerInch / 254.0;
    // A zoom below 0 is no zoom: it would give negative sizes to every caller.
    if (zoomPercent > 0) ratio *= zoomPercent / 100.0;
    return ratio;
}

// Pixels over a resolution as the nearest whole millimetre.
int PixelsToMm(int pixels, int dpi) {
    if (dpi <= 0) return 0;
    // Half the divisor is added first, so the result rounds to the nearest millimetre: 2400 px at
    // 600 dpi gives 612600 / 6000 = 102 (101.6 rounded).
    return int((int64_t(pixels) * 254 + int64_t(dpi) * 5) / (int64_t(dpi) * 10));
}

// pixels / (sizePx / sizeMm), truncated, without the rounding of a double.
int ToMm(int pixels, int sizePx, int sizeMm) {
    if (sizePx <= 0 || sizeMm <= 0) return 0;
    // Multiplying before dividing in 64 bits keeps precision; the result truncates toward zero.
    return int(std::clamp<int64_t>(int64_t(pixels) * sizeMm / sizePx, INT_MIN, INT_MAX));
}

int ToPixels(double tenthsMm, int scale, double pixelsPerMm) {
    // At scale 100 the factor 1/1000 turns tenths into millimetres: 250 tenths at 10 px/mm give
    // 250 pixels.
    const double pixels = scale * tenthsMm / 1000.0 * pixelsPerMm;
    if (std::isnan(pixels)) return 0;
    if (pixels >= double(INT_MAX)) return INT_MAX;
    if (pixels <= double(INT_MIN)) return INT_MIN;
    return int(pixels);
}

} // namespace

void DeviceMetrics::Read(const Canvas& canvas) {
    const PageGeometry page = canvas.GetPageGeometry();
    horizontalResolution = page.printableWidth;
    verticalResolution = page.printableHeight;
    pixelsPerInchX = page.dpiX;
    pixelsPerInchY = page.dpiY;
    widthMm = PixelsToMm(page.printableWidth, page.dpiX);
    heightMm = PixelsToMm(page.printableHeight, page.dpiY);
    // A width that rounds to 0 mm leaves the ratio 0, so every X conversion then gives 0.
    pixelsPerMmX = widthMm > 0 ? double(horizontalResolution) / widthMm : 0;
    pixelsPerMmY = heightMm > 0 ? double(verticalResolution) / heightMm : 0;
    physicalOffsetX = page.offsetX;
    physicalOffsetY = page.offsetY;
    physicalWidthPx = page.sheetWidth;
    physicalHeightPx = page.sheetHeight;
    // The pixels from the printable origin to the sheet's far edge.
    widthBeyondOffsetPx = Shift(physicalWidthPx, physicalOffsetX);
    heightBeyondOffsetPx = Shift(physicalHeightPx, physicalOffsetY);
    offsetXMm = ToMm(physicalOffsetX, horizontalResolution, widthMm);
    offsetYMm = ToMm(physicalOffsetY, verticalResolution, heightMm);
    widthBeyondOffsetMm = ToMm(widthBeyondOffsetPx, horizontalResolution, widthMm);
    heightBeyondOffsetMm = ToMm(heightBeyondOffsetPx, verticalResolution, heightMm);
    physicalWidthMm = ToMm(physicalWidthPx, horizontalResolution, widthMm);
    physicalHeightMm = ToMm(physicalHeightPx, verticalResolution, heightMm);
}

int DeviceMetrics::TenthsMmToPixelsX(double tenthsMm, int scale) const {
    return ToPixels(tenthsMm, scale, pixelsPerMmX);
}

int DeviceMetrics::TenthsMmToPixelsY(double tenthsMm, int scale) const {
    return ToPixels(tenthsMm, scale, pixelsPerMmY);
}

int DeviceMetrics::TenthsMmToPixelsYFromTop(double tenthsMm, int scale) const {
    // A distance from the sheet's top edge becomes a coordinate relative to the printable origin.
    return Shift(TenthsMmToPixelsY(tenthsMm, scale), physicalOffsetY);
}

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
    // This uses the dpi directly, not the rounded-millimetre ratio, so it can differ slightly from
    // pixelsPerMmX.
    return PerTenthMm(device.pixelsPerInchX, zoomPercent);
}

double PixelsPerTenthMmY(const DeviceMetrics& device, double zoomPercent) {
    return PerTenthMm(device.pixelsPerInchY, zoomPercent);
}
