#pragma once
// The page geometry of a printer or screen as its device reports it: the
// printable size, where the printable area starts on the sheet, the sheet
// and the resolution, in device pixels and in whole millimetres. Printouts
// measure in tenths of a millimetre and convert with it; they clip and shift
// their rectangles with it.

class Canvas;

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
    // Printable area in millimetres and pixels.
    int widthMm = 0;
    int heightMm = 0;
    int horizontalResolution = 0;
    int verticalResolution = 0;
    // Distance of the printable area from the sheet's edge.
    int offsetXMm = 0;
    int offsetYMm = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    // The sheet from the printable area's origin to its right and bottom edges.
    int widthBeyondOffsetMm = 0;
    int heightBeyondOffsetMm = 0;
    int widthBeyondOffsetPx = 0;
    int heightBeyondOffsetPx = 0;
    // The whole sheet.
    int physicalWidthPx = 0;
    int physicalHeightPx = 0;
    int physicalWidthMm = 0;
    int physicalHeightMm = 0;
    // Printable pixels over printable millimetres; 0 when the device reports no size.
    double pixelsPerMmX = 0;
    double pixelsPerMmY = 0;
    // Pixels per inch.
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;

    // Every field from the canvas's page. The printable size in millimetres
    // is the nearest whole millimetre; the other millimetre values are
    // truncated.
    void Read(const Canvas& canvas);

    // Tenths of a millimetre at scale percent as pixels, truncated towards
    // zero and held in the int range (a value that is no number gives 0).
    int TenthsMmToPixelsX(double tenthsMm, int scale) const;
    int TenthsMmToPixelsY(double tenthsMm, int scale) const;
    // A distance from the sheet's top edge as a coordinate of the printable area.
    int TenthsMmToPixelsYFromTop(double tenthsMm, int scale) const;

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
