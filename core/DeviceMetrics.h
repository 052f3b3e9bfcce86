#pragma once
// The page geometry of a printer or screen as its device reports it, in device
// pixels: the printable size, where the printable area starts on the paper and
// the resolution. Printouts clip and shift their rectangles with it.

struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DeviceRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class DeviceMetrics {
public:
    // Printable width and height in pixels.
    int horizontalResolution = 0;
    int verticalResolution = 0;
    // Distance of the printable area from the paper's edge, in pixels.
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    // Pixels per inch.
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;

    // out = the rectangle inside the printable area: negative coordinates
    // become 0, x values at most the printable width, y values at most its height.
    void ClipRect(DeviceRect& out, int left, int top, int right, int bottom) const;
    // out = the rectangle measured from the printable area's origin instead of
    // the paper's edge (saturating at the int range).
    void ToPrintableOrigin(DeviceRect& out, int left, int top, int right, int bottom) const;
};

// Pixels per tenth of a millimetre across and down: pixels per inch / 254,
// times zoomPercent / 100 when the zoom is above 0; 1 when the device reports
// no resolution.
double PixelsPerTenthMmX(const DeviceMetrics& device, double zoomPercent);
double PixelsPerTenthMmY(const DeviceMetrics& device, double zoomPercent);
