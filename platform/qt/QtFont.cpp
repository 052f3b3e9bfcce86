/*
 * Turns a FontRequest into a QFont and measures it for one paint device. When possible it keeps a
 * QRawFont for measuring and drawing text glyph by glyph. ToQFont and MeasureQFont build and
 * measure the font, and the constructor also keeps QFontMetrics for the full layout. TextWidth and
 * LayOutSimply try SimpleGlyphs first. SimpleGlyphs gives up on an invalid raw font, a character
 * outside NeedsNoShaping's ranges, a missing glyph or more than 4096 code units, and then the text
 * goes through QFontMetrics or Qt's layout.
 */
#include "platform/qt/QtFont.h"

#include <QGlyphRun>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace {

QFont::StyleHint HintOfFamily(int pitchAndFamily) {
    // Only the high four bits of pitchAndFamily choose the hint; the low bits are ignored.
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::TypeWriter;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// Characters whose glyphs are drawn one after the other as the font maps
// them: no combining marks, joiners, direction marks or scripts that shape.
bool NeedsNoShaping(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300) || (c >= 0x370 && c < 0x400) ||
           (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20CF);
}

// Glyphs and advances of a text that needs no shaping; false otherwise.
bool SimpleGlyphs(const QRawFont& raw, std::u16string_view text, QVarLengthArray<quint32, 64>& glyphs,
                  QVarLengthArray<QPointF, 64>& advances) {
    // Long texts skip the per-glyph arrays and take the full layout.
    if (!raw.isValid() || text.empty() || text.size() > 4096) return false;
    for (char16_t c : text)
        if (!NeedsNoShaping(c)) return false;
    const int n = int(text.size());
    glyphs.resize(n);
    advances.resize(n);
    int count = n;
    // Every code unit must map to exactly one glyph, or positions and advances would not line up
    // with the text.
    if (!raw.glyphIndexesForChars(reinterpret_cast<const QChar*>(text.data()), n, glyphs.data(), &count) ||
        count != n)
        return false;
    // A glyph the font lacks would need a fallback font.
    for (quint32 g : glyphs)
        if (g == 0) return false;
    // Advances come in font units of the raw font's pixel size, so the caller only adds them up.
    return raw.advancesForGlyphIndexes(glyphs.data(), advances.data(), n);
}

QFontMetrics MetricsOn(const QFont& font, const QPaintDevice* device) {
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

} // namespace

QFont QtFont::ToQFont(const FontRequest& request, const QPaintDevice* device) {
    QFont font;
    if (!request.face.empty()) font.setFamily(QString::fromStdU16String(request.face));
    font.setStyleHint(HintOfFamily(request.pitchAndFamily));
    font.setWeight(
        QFont::Weight(std::clamp(request.weight > 0 ? request.weight : FontRequest::kWeightNormal, 1, 1000)));
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setKerning(false);
    // Latin texts keep one glyph per character (no ligatures), as they are measured.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Negative heights are the em size. A positive height is the cell height: at pixel size 20, an
    // ascent plus descent of 23 gives 20 * 20 / 23 = 17 by integer division.
    if (request.height < 0) {
        font.setPixelSize(-request.height);
    } else if (request.height > 0) {
        font.setPixelSize(request.height);
        const QFontMetrics m = MetricsOn(font, device);
        const int cell = m.ascent() + m.descent();
        if (cell > 0 && cell != request.height) font.setPixelSize(std::max(1, request.height * request.height / cell));
    }
    return font;
}

TextMetrics QtFont::MeasureQFont(const QFont& font, const QPaintDevice* device) {
    const QFontMetrics m = MetricsOn(font, device);
    TextMetrics t;
    t.ascent = m.ascent();
    t.descent = m.descent();
    t.height = t.ascent + t.descent;
    // Without a pixel size (height 0) the em is taken as the whole height, so internal leading is
    // 0. Otherwise pixel size 17 with ascent plus descent 20 gives 3.
    const int em = font.pixelSize() > 0 ? font.pixelSize() : t.height;
    t.internalLeading = std::max(0, t.height - em);
    t.externalLeading = std::max(0, m.leading());
    t.averageCharWidth = m.averageCharWidth();
    t.maxCharWidth = m.maxWidth();
    return t;
}

QtFont::QtFont(const FontRequest& request, const QPaintDevice* device)
    : Font(request), font_(ToQFont(request, device)), metrics_(MetricsOn(font_, device)),
      raw_(QRawFont::fromFont(font_)) {
    SetMetrics(MeasureQFont(font_, device));
    // A face without its own bold or italic is emboldened or slanted by the
    // full layout only.
    const bool bold = font_.weight() >= QFont::DemiBold;
    // If the raw font's weight or slant disagrees with the requested font, raw_ is made invalid,
    // so SimpleGlyphs refuses every text and the full layout draws the synthetic style.
    if (raw_.isValid() && ((raw_.weight() >= QFont::DemiBold) != bold ||
                           (raw_.style() != QFont::StyleNormal) != font_.italic()))
        raw_ = QRawFont();
}

int QtFont::TextWidth(std::u16string_view text) const {
    QVarLengthArray<quint32, 64> glyphs;
    QVarLengthArray<QPointF, 64> advances;
    if (SimpleGlyphs(raw_, text, glyphs, advances)) {
        qreal width = 0;
        for (const QPointF& a : advances)
            width += a.x();
        // Rounding happens once, on the sum, so per-glyph fractions do not add up into an error.
        return int(std::lround(width));
    }
    return metrics_.horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())));
}

bool QtFont::LayOutSimply(std::u16string_view text, QGlyphRun& run) const {
    QVarLengthArray<quint32, 64> glyphs;
    QVarLengthArray<QPointF, 64> advances;
    if (!SimpleGlyphs(raw_, text, glyphs, advances)) return false;
    QList<QPointF> positions;
    positions.reserve(advances.size());
    QPointF pen(0, 0);
    // Each glyph sits where the pen stands before its own advance, so the first one is at x 0.
    for (const QPointF& a : advances) {
        positions.append(pen);
        pen += a;
    }
    run.setRawFont(raw_);
    run.setGlyphIndexes(QList<quint32>(glyphs.begin(), glyphs.end()));
    run.setPositions(positions);
    run.setUnderline(font_.underline());
    return true;
}
