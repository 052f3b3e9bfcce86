#pragma once
// A font realised through Qt for one paint device. The program's heights are
// device pixels: a negative height (the character height) becomes Qt's pixel
// size, which is the em box; a positive one (the cell height) is scaled so
// that ascent plus descent come out at that height. Kerning is off, so a
// text's width is the sum of its characters' widths, as the grid's word wrap
// measures them.

#include "platform/Font.h"

#include <QFont>
#include <QFontMetrics>

class QPaintDevice;

class QtFont : public Font {
public:
    // device may be null: then the screen's metrics.
    QtFont(const FontSpec& spec, const QPaintDevice* device);

    int TextWidth(std::u16string_view text) const override;
    const QFont& GetQFont() const { return font_; }

    static QFont ToQFont(const FontSpec& spec, const QPaintDevice* device);
    static TextMetrics MeasureQFont(const QFont& font, const QPaintDevice* device);

private:
    QFont font_;
    QFontMetrics metrics_;
};
