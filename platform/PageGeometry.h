#pragma once
// The page of a device as printouts measure it, in device pixels: the whole
// sheet, the printable area and where it starts on the sheet, the resolution
// and how many colours the device shows. A screen or an image is one sheet
// that is all printable.

struct PageGeometry {
    // The whole sheet.
    int sheetWidth = 0;
    int sheetHeight = 0;
    // The printable area and its distance from the sheet's left and top edges.
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // Pixels per inch; 0 when the device reports none.
    int dpiX = 0;
    int dpiY = 0;
    // 2 for a device that prints black only (or grey scale), more for colour.
    int colours = 0;

    bool operator==(const PageGeometry&) const = default;
};
