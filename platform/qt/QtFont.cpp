#include "platform/qt/QtFont.h"

#include <QString>
#include <algorithm>

namespace {

QFont::StyleHint HintOfFamily(int pitchAndFamily) {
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

QFontMetrics MetricsOn(const QFont& font, const QPaintDevice* device) {
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

} // namespace

QFont QtFont::ToQFont(const FontSpec& spec, const QPaintDevice* device) {
    QFont font;
    if (!spec.face.empty()) font.setFamily(QString::fromStdU16String(spec.face));
    font.setStyleHint(HintOfFamily(spec.pitchAndFamily));
    font.setWeight(
        QFont::Weight(std::clamp(spec.weight > 0 ? spec.weight : FontSpec::kWeightNormal, 1, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setKerning(false);
    if (spec.height < 0) {
        font.setPixelSize(-spec.height);
    } else if (spec.height > 0) {
        font.setPixelSize(spec.height);
        const QFontMetrics m = MetricsOn(font, device);
        const int cell = m.ascent() + m.descent();
        if (cell > 0 && cell != spec.height) font.setPixelSize(std::max(1, spec.height * spec.height / cell));
    }
    return font;
}

TextMetrics QtFont::MeasureQFont(const QFont& font, const QPaintDevice* device) {
    const QFontMetrics m = MetricsOn(font, device);
    TextMetrics t;
    t.ascent = m.ascent();
    t.descent = m.descent();
    t.height = t.ascent + t.descent;
    const int em = font.pixelSize() > 0 ? font.pixelSize() : t.height;
    t.internalLeading = std::max(0, t.height - em);
    t.externalLeading = std::max(0, m.leading());
    t.averageCharWidth = m.averageCharWidth();
    t.maxCharWidth = m.maxWidth();
    return t;
}

QtFont::QtFont(const FontSpec& spec, const QPaintDevice* device)
    : Font(spec), font_(ToQFont(spec, device)), metrics_(MetricsOn(font_, device)) {
    SetMetrics(MeasureQFont(font_, device));
}

int QtFont::TextWidth(std::u16string_view text) const {
    return metrics_.horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())));
}
