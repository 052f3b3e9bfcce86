#pragma once
// The style word of a row or column: a size percent in the low bits (80, 100,
// 120 or 140; 0 for the document's default size) and two flags, 0x400 bold
// and 0x800 italic. Kept as a plain int, as rows and columns store it.

#include "core/CStringW.h"

class Canvas;

constexpr int kFontStyleBold = 0x400;
constexpr int kFontStyleItalic = 0x800;

// A size other than 80, 100, 120 and 140 becomes 0 (the default size).
int MakeFontStyle(int sizePercent, bool bold, bool italic);
// The style word of a row style of version-2.02 and 3.00 files: 0 to 11 are
// the default size, 120, 140 and 80 percent, each plain, bold and italic;
// any other number gives 0.
int OldRowStyleToFontStyle(int oldStyle);
// The word without the two flags: 80, 100, 120, 140 or 0 for a valid style.
int FontStyleSizePercent(int style);
bool IsFontStyleBold(int style);
bool IsFontStyleItalic(int style);
// Default size, bold.
int BoldFontStyle();
// The style's own size, bold and italic; any other bit dropped.
int NormalizeFontStyle(int style);
// 8, 12 or 14 for 80, 120 and 140 percent; 10 otherwise.
int FontStylePointSize(int style);
// The style's name in the spreadsheet and XML exports: empty for the default
// style, else "s", the size / 10 (0 for the default size), "b" when bold,
// "i" when italic (s12b, s0i).
CStringW FontStyleToText(int style);

// The font height for a point size on a device: the points themselves when the
// device reports no vertical resolution (or there is no device); otherwise
// minus dpi * points (* zoom / 100 for a zoom of 1 or more) / 72, truncated.
// A negative height asks for that character height.
int PointSizeToFontHeight(int points, const Canvas* device, int zoomPercent);
// The same on the screen device (CurrentScreenCanvas).
int PointSizeToScreenFontHeight(int points, int zoomPercent);
