#pragma once
// A font realised through Qt for one paint device. The program's heights are
// device pixels: a negative height (the character height) becomes Qt's pixel
// size, which is the em box; a positive one (the cell height) is scaled so
// that ascent plus descent come out at that height. Kerning is off, so a
// text's width is the sum of its characters' widths, as the grid's word wrap
// measures them.
//
// Texts of the common alphabets (Latin, Greek, currency signs, typographic
// punctuation) need no shaping; they are measured and drawn glyph by glyph,
// which is several times faster than laying out each cell's text. Any other
// text, or one with a character the font lacks, takes Qt's full text layout.

#include "platform/Font.h"

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

class QGlyphRun;
class QPaintDevice;

class QtFont : public Font {
public:
    // device may be null: then the screen's metrics.
    QtFont(const FontRequest& request, const QPaintDevice* device);

    int TextWidth(std::u16string_view text) const override;
    const QFont& GetQFont() const { return font_; }
    // The glyphs of a text that needs no shaping, placed from x 0 on the
    // baseline; false when the text needs Qt's full layout.
    bool LayOutSimply(std::u16string_view text, QGlyphRun& run) const;

    static QFont ToQFont(const FontRequest& request, const QPaintDevice* device);
    static TextMetrics MeasureQFont(const QFont& font, const QPaintDevice* device);

private:
    QFont font_;
    QFontMetrics metrics_;
    // Null when the font cannot be drawn glyph by glyph.
    QRawFont raw_;
};
