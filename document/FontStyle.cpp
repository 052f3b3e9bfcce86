/*
 * Packs and unpacks the integer style word, and turns it into point sizes, export names and device
 * font heights. MakeFontStyle is the one builder; NormalizeFontStyle and OldRowStyleToFontStyle go
 * through it, so a size it does not accept always ends as 0.
 */
#include "document/FontStyle.h"

#include "platform/Canvas.h"

#include <string>

namespace {

bool IsValidSize(int size) {
    return size == 80 || size == 100 || size == 120 || size == 140;
}

} // namespace

int MakeFontStyle(int sizePercent, bool bold, bool italic) {
    return (IsValidSize(sizePercent) ? sizePercent : 0) | (bold ? kFontStyleBold : 0) |
           (italic ? kFontStyleItalic : 0);
}

int FontStyleSizePercent(int style) {
    // Only the two flags are cleared, so any other bit stays in the result. For 0x1000|120,
    // NormalizeFontStyle therefore sees no valid size and gives 0.
    return style & ~(kFontStyleBold | kFontStyleItalic);
}

bool IsFontStyleBold(int style) {
    return (style & kFontStyleBold) != 0;
}

bool IsFontStyleItalic(int style) {
    return (style & kFontStyleItalic) != 0;
}

int BoldFontStyle() {
    return kFontStyleBold;
}

int NormalizeFontStyle(int style) {
    return MakeFontStyle(FontStyleSizePercent(style), IsFontStyleBold(style), IsFontStyleItalic(style));
}

int FontStylePointSize(int style) {
    switch (FontStyleSizePercent(style)) {
    case 80:
        return 8;
    case 120:
        return 12;
    case 140:
        return 14;
    // 0, 100 and any unlisted value give 10 points.
    default:
        return 10;
    }
}

CStringW FontStyleToText(int style) {
    const int normal = NormalizeFontStyle(style);
    if (normal == 0) return CStringW();
    std::u16string text = u"s";
    // The percent divided by 10 in decimal: 140 italic gives "s14i".
    for (char c : std::to_string(FontStyleSizePercent(normal) / 10))
        text += char16_t(c);
    if (IsFontStyleBold(normal)) text += u'b';
    if (IsFontStyleItalic(normal)) text += u'i';
    return CStringW(text.c_str());
}

int PointSizeToFontHeight(int points, const Canvas* device, int zoomPercent) {
    const int dpi = device ? device->DpiY() : 0;
    if (dpi <= 0) return points;
    // Exact in integers: dpi * points * zoom stays far below the int64 range.
    int64_t scaled = int64_t(dpi) * points;
    int64_t divisor = 72;
    // A zoom below 1 is ignored, so it acts as 100 percent.
    if (zoomPercent >= 1) {
        scaled *= zoomPercent;
        divisor *= 100;
    }
    return -int(scaled / divisor);
}

int PointSizeToScreenFontHeight(int points, int zoomPercent) {
    return PointSizeToFontHeight(points, CurrentScreenCanvas(), zoomPercent);
}

int OldRowStyleToFontStyle(int oldStyle) {
    if (oldStyle < 0 || oldStyle > 11) return 0;
    static constexpr int kSizes[] = {0, 120, 140, 80};
    // oldStyle / 3 picks the size and oldStyle % 3 the flag: 7 gives 140 percent and bold.
    const int variant = oldStyle % 3;
    return MakeFontStyle(kSizes[oldStyle / 3], variant == 1, variant == 2);
}
