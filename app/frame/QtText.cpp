#include "app/frame/QtText.h"

QString QtText::ToQString(const CStringW& text) {
    const std::u16string_view units = text.Characters();
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

CStringW QtText::FromQString(const QString& text) {
    CStringW out;
    out.SetText(reinterpret_cast<const char16_t*>(text.utf16()), unsigned(text.size()));
    return out;
}

QString QtText::MenuText(std::u16string_view text) {
    QString out = QString::fromUtf16(text.data(), qsizetype(text.size()));
    out.replace(QChar(u'\b'), QChar(u'\t'));
    return out;
}
