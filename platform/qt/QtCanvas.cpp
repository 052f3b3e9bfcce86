/*
 * Draws the program's shapes and text through a QPainter the caller owns, turning rectangles,
 * colours and UTF-16 text into Qt's types. Clip rectangles form a stack applied on top of any clip
 * the painter already had when the canvas was made, and the destructor puts that clip back. Text
 * in a QtFont is drawn with its own QFont. Other fonts are realised on the painter's device once
 * per request and cached. Page geometry is read from the device, with printers and paged devices
 * giving their sheet and printable offsets.
 */
#include "platform/qt/QtCanvas.h"

#include "platform/qt/QtFont.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QVector>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

QColor ToQColor(Colour c) {
    return QColor(c.red, c.green, c.blue);
}

QRect ToQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Gives -1, 0 or 1, used to step one pixel along an axis in either direction.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

// The painter's clip at construction is kept so that ApplyClip can restore it or narrow it, never
// lose it.
QtCanvas::QtCanvas(QPainter& painter, bool printer)
    : painter_(painter), printer_(printer), hadClip_(painter.hasClipping()),
      originalClip_(hadClip_ ? painter.clipRegion() : QRegion()) {}

// Clips still pushed when the canvas goes are dropped, so a painter that outlives the canvas keeps
// only its own clip.
QtCanvas::~QtCanvas() {
    if (!clips_.empty()) {
        clips_.clear();
        ApplyClip();
    }
}

int QtCanvas::DpiX() const {
    const QPaintDevice* device = painter_.device();
    // An inactive painter has no device, and then the resolution reads as 0.
    return device ? device->logicalDpiX() : 0;
}

int QtCanvas::DpiY() const {
    const QPaintDevice* device = painter_.device();
    return device ? device->logicalDpiY() : 0;
}

PageGeometry QtCanvas::GetPageGeometry() const {
    PageGeometry page = DeviceGeometry(painter_.device());
    if (colourLimit_ > 0) page.colours = std::min(page.colours, colourLimit_);
    return page;
}

PageGeometry QtCanvas::DeviceGeometry(QPaintDevice* device) {
    PageGeometry page;
    if (!device) return page;
    page.dpiX = device->logicalDpiX();
    page.dpiY = device->logicalDpiY();
    page.printableWidth = device->width();
    page.printableHeight = device->height();
    page.sheetWidth = page.printableWidth;
    page.sheetHeight = page.printableHeight;
    // When the device has no colour table, its depth decides: depth 8 gives 256, 32 gives 1 << 24,
    // and depth 0 is clamped to 1, giving 2.
    page.colours = device->colorCount();
    // Images without a colour table report none: their depth tells.
    if (page.colours <= 0)
        page.colours = device->depth() >= 24 ? 1 << 24 : 1 << std::clamp(device->depth(), 1, 23);
    // QPrinter is tested before QPagedPaintDevice because a QPrinter is also a paged device; its
    // paper and page rectangles are rounded, so a printable left of 47.6 pixels past the paper's
    // edge gives offsetX 48.
    if (auto* printer = dynamic_cast<QPrinter*>(device)) {
        const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
        const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
        page.sheetWidth = int(std::lround(paper.width()));
        page.sheetHeight = int(std::lround(paper.height()));
        page.offsetX = int(std::lround(printable.left() - paper.left()));
        page.offsetY = int(std::lround(printable.top() - paper.top()));
        if (printer->colorMode() == QPrinter::GrayScale) page.colours = 2;
    } else if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device)) {
        const QPageLayout layout = paged->pageLayout();
        // Both rectangles are converted at the horizontal resolution, dpiX.
        const QRect full = layout.fullRectPixels(page.dpiX);
        const QRect paint = layout.paintRectPixels(page.dpiX);
        page.sheetWidth = full.width();
        page.sheetHeight = full.height();
        page.offsetX = paint.left() - full.left();
        page.offsetY = paint.top() - full.top();
    }
    return page;
}

std::unique_ptr<Font> QtCanvas::CreateFont(const FontRequest& request) {
    return std::make_unique<QtFont>(request, painter_.device());
}

// With nothing pushed, the painter returns to its own clip, or to no clipping if it had none.
void QtCanvas::ApplyClip() {
    if (clips_.empty()) {
        if (hadClip_)
            painter_.setClipRegion(originalClip_);
        else
            painter_.setClipping(false);
        return;
    }
    // A clip the painter had before stays in force under ours.
    if (hadClip_) {
        painter_.setClipRegion(originalClip_);
        // The top of the stack already holds the combination of every push, so only it has to be
        // applied.
        painter_.setClipRect(ToQRect(clips_.back()), Qt::IntersectClip);
    } else {
        painter_.setClipRect(ToQRect(clips_.back()), Qt::ReplaceClip);
    }
}

void QtCanvas::PushClip(const PixelRect& rect) {
    // Each new entry is combined with the one below through Intersection, so a pop returns exactly
    // to the earlier clip.
    clips_.push_back(clips_.empty() ? rect : clips_.back().Intersection(rect));
    ApplyClip();
}

void QtCanvas::PopClip() {
    // Popping an empty stack is ignored and leaves the painter's clip alone.
    if (clips_.empty()) return;
    clips_.pop_back();
    ApplyClip();
}

void QtCanvas::FillRect(const PixelRect& rect, Colour colour) {
    if (rect.IsEmpty()) return;
    painter_.fillRect(ToQRect(rect), ToQColor(colour));
}

void QtCanvas::DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) {
    // With the end point left out, a zero-length line has no pixels; the early return also keeps
    // dx and dy from being divided by zero below.
    if (x1 == x2 && y1 == y2) return;
    // The end point is not part of the line: step back one pixel along the
    // major axis and follow the minor axis proportionally.
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    int ex, ey;
    // From (0,0) to (10,4): dx is the major axis, so ex is 9 and ey is lround(4 * 9 / 10) =
    // lround(3.6) = 4, and the line drawn is (0,0) to (9,4).
    if (std::abs(dx) >= std::abs(dy)) {
        ex = x2 - Sign(dx);
        ey = y1 + int(std::lround(double(dy) * (ex - x1) / dx));
    } else {
        ey = y2 - Sign(dy);
        ex = x1 + int(std::lround(double(dx) * (ey - y1) / dy));
    }
    const QColor colour = ToQColor(pen.colour);
    // Grid lines are solid and straight: filling their pixels is the fast way.
    if (pen.style == Pen::kSolid && (dx == 0 || dy == 0)) {
        // A QRect made from two points includes both corners, so a line from x 2 to 6 (ex 5) fills
        // x 2 to 5.
        painter_.fillRect(
            QRect(QPoint(std::min(x1, ex), std::min(y1, ey)), QPoint(std::max(x1, ex), std::max(y1, ey))),
            colour);
        return;
    }
    if (pen.style == Pen::kDotted && (dx == 0 || dy == 0)) {
        // From (0,0) to (0,7): ey is 6, steps is 6, and points are set at y 0, 2, 4 and 6.
        const int steps = std::max(std::abs(ex - x1), std::abs(ey - y1));
        QVector<QPoint> points;
        points.reserve(steps / 2 + 1);
        for (int i = 0; i <= steps; i += 2)
            points.append(QPoint(x1 + Sign(dx) * i, y1 + Sign(dy) * i));
        painter_.setPen(QPen(colour, 1));
        painter_.drawPoints(points.constData(), int(points.size()));
        return;
    }
    // Slanted lines and any other pen style use a one-pixel pen; a dash pattern of {1, 1}
    // alternates one pixel on and one off.
    QPen qpen(colour, 1);
    if (pen.style == Pen::kDotted) qpen.setDashPattern({1, 1});
    painter_.setPen(qpen);
    painter_.drawLine(x1, y1, ex, ey);
}

// Other fonts are looked up by their request in a linear search, and a miss realises the font on
// the painter's device and adds it to the cache.
const QFont& QtCanvas::QFontOf(const Font& font, int& ascent) {
    if (const auto* qt = dynamic_cast<const QtFont*>(&font)) {
        ascent = qt->Metrics().ascent;
        return qt->GetQFont();
    }
    for (const Realised& r : realised_) {
        if (r.request == font.Request()) {
            ascent = r.ascent;
            return r.font;
        }
    }
    Realised r;
    r.request = font.Request();
    r.font = QtFont::ToQFont(r.request, painter_.device());
    r.ascent = QtFont::MeasureQFont(r.font, painter_.device()).ascent;
    realised_.push_back(r);
    ascent = r.ascent;
    return realised_.back().font;
}

void QtCanvas::DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) {
    if (text.empty()) return;
    painter_.setPen(ToQColor(colour));
    if (const auto* qt = dynamic_cast<const QtFont*>(&font)) {
        QGlyphRun run;
        // A font that lays out simply is drawn as a glyph run; y is the top of the text, so the
        // baseline sits at y plus the ascent.
        if (qt->LayOutSimply(text, run)) {
            painter_.drawGlyphRun(QPointF(x, y + qt->Metrics().ascent), run);
            return;
        }
    }
    int ascent = 0;
    // Otherwise Qt lays out the string itself with the matching QFont, also at y plus the ascent.
    painter_.setFont(QFontOf(font, ascent));
    painter_.drawText(QPoint(x, y + ascent), ToQString(text));
}

void QtCanvas::DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font,
                              Colour colour, const TextFormat& format) {
    if (text.empty() || rect.IsEmpty()) return;
    // Each alignment of the format maps to one Qt flag, and word breaking adds TextWordWrap.
    int flags = 0;
    switch (format.horizontal) {
    case TextFormat::kLeft:
        flags |= Qt::AlignLeft;
        break;
    case TextFormat::kRight:
        flags |= Qt::AlignRight;
        break;
    case TextFormat::kCentre:
        flags |= Qt::AlignHCenter;
        break;
    }
    switch (format.vertical) {
    case TextFormat::kTop:
        flags |= Qt::AlignTop;
        break;
    case TextFormat::kMiddle:
        flags |= Qt::AlignVCenter;
        break;
    case TextFormat::kBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (format.wordBreak) flags |= Qt::TextWordWrap;
    int ascent = 0;
    painter_.setFont(QFontOf(font, ascent));
    painter_.setPen(ToQColor(colour));
    // Kept inside the rectangle whatever the text's size.
    PushClip(rect);
    painter_.drawText(ToQRect(rect), flags, ToQString(text));
    PopClip();
}

void QtCanvas::InvertRect(const PixelRect& rect) {
    if (rect.IsEmpty()) return;
    const QPainter::CompositionMode mode = painter_.compositionMode();
    // RasterOp_NotDestination inverts the pixels already there whatever colour is filled, and the
    // painter's earlier mode is put back afterwards.
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillRect(ToQRect(rect), Qt::black);
    painter_.setCompositionMode(mode);
}

int QtCanvas::MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width) {
    if (text.empty()) return 0;
    int ascent = 0;
    return MeasureWrapped(text, QFontOf(font, ascent), painter_.device(), width);
}

int QtCanvas::MeasureWrapped(std::u16string_view text, const QFont& qfont, const QPaintDevice* device, int width) {
    if (text.empty()) return 0;
    // With no device, the metrics are the default ones for the screen.
    const QFontMetrics metrics = device ? QFontMetrics(qfont, device) : QFontMetrics(qfont);
    // The same flags DrawTextInRect hands to QPainter::drawText.
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(width, 0), INT_MAX / 2),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQString(text));
    // The result is never negative.
    return std::max(0, bounds.height());
}
